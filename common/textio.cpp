/*
 * Splits text into blank-separated words and turns them into numbers without reporting malformed
 * input. ReadToken returns where it stopped, so callers walk a line by passing that pointer back
 * in until a word comes out empty.
 */
#include "common/textio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/saturate.h"

const char* ReadToken(const char* text, char* word, size_t capacity) {
    while (*text == ' ') ++text;
    size_t n = 0;
    while (*text && *text != ' ') {
        // One place is kept for the terminator: with capacity 4, "e2e4" is stored as "e2e", yet
        // the text still advances past all four characters.
        if (n + 1 < capacity) word[n++] = *text;
        ++text;
    }
    if (capacity > 0) word[n] = '\0';
    return text;
}

int32_t ParseNumber(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        // Digits are dropped once the value reaches ten thousand million. That is already beyond
        // 32 bits, so the saturated result is the same and the 64-bit value cannot overflow.
        if (value < 10000000000LL) value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative) value = -value;
    return SaturateToInt32(value);
}

uint64_t ParseKeyDigits(const char* text) {
    uint64_t value = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == ',' || *p == ' ') continue;
        // Characters below '0' give a negative digit that wraps; "12a" gives 12 * 10 + 49 = 169.
        value = value * 10 + static_cast<uint64_t>(static_cast<int64_t>(*p) - 48);
    }
    return value;
}

int32_t ReadKeyAndTwoNumbers(const char* text, uint64_t* key, int32_t* first, int32_t* second) {
    // Longer than the pieces in which either file is read, so no word is cut.
    char word[256];
    text = ReadToken(text, word, sizeof word);
    if (!word[0]) return 0;
    *key = ParseKeyDigits(word);
    text = ReadToken(text, word, sizeof word);
    if (!word[0]) return 1;
    *first = ParseNumber(word);
    ReadToken(text, word, sizeof word);
    if (!word[0]) return 2;
    *second = ParseNumber(word);
    return 3;
}

void ReadInputLine(char* buffer, size_t size) {
    if (!std::fgets(buffer, static_cast<int>(size), stdin)) std::exit(0);
    // Without a line feed the line was longer than the buffer, and its rest is returned by the
    // next call.
    char* newline = std::strchr(buffer, '\n');
    if (newline) *newline = '\0';
}
