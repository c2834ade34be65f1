// Text primitives shared by every line-oriented reader: words, numbers and
// input lines.
#pragma once

#include <cstddef>
#include <cstdint>

// Skips blanks (" " only), copies the next word into `word` (at most
// capacity - 1 characters; the rest of an over-long word is skipped) and
// returns the position just after the whole word. An empty word marks the end
// of the text. Tabs, carriage returns and line feeds are word characters.
const char* ReadToken(const char* text, char* word, size_t capacity);

// Decimal integer as the engine reads every number: optional white space and
// sign, digits up to the first other character, 0 without digits. Parsed in
// 64 bits and saturated to the 32-bit signed range.
int32_t ParseNumber(const char* text);

// Decimal value of a key word in a book or learning file: commas and blanks
// are skipped, every other character counts as a digit (code - 48), modulo
// 2^64.
uint64_t ParseKeyDigits(const char* text);

// Reads a line "key, number, number" of the book and learning files: the
// first word by ParseKeyDigits, the next two by ParseNumber (a word's trailing
// comma is ignored by both). Reading stops at the first missing word, which
// leaves that output and the ones after it as they were. Returns how many of
// the three were read; further words carry nothing.
int32_t ReadKeyAndTwoNumbers(const char* text, uint64_t* key, int32_t* first, int32_t* second);

// Reads one line of standard input (at most size - 1 characters), removing the
// first line feed. Ends the program with exit code 0 at end of input.
void ReadInputLine(char* buffer, size_t size);

// Whole-word, case-sensitive comparison.
inline bool WordIs(const char* word, const char* expected) {
    while (*word && *word == *expected) ++word, ++expected;
    return *word == *expected;
}
