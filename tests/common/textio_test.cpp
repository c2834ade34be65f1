// Reading words and numbers: the word splitter of every command and file
// reader, its buffer capacity, and numbers saturated to 32 bits.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/textio.h"

namespace {

// Every word of the text, as ReadToken splits it with a buffer of `capacity`.
std::vector<std::string> Words(const char* text, size_t capacity = 80) {
    std::vector<std::string> words;
    std::vector<char> word(capacity);
    for (;;) {
        text = ReadToken(text, word.data(), capacity);
        if (!word[0]) return words;
        words.push_back(word.data());
    }
}

}  // namespace

TEST(ReadToken, OnlyTheBlankSeparatesWords) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"go depth 5", {"go", "depth", "5"}},
        {"   position   startpos  ", {"position", "startpos"}},
        {"go\tdepth 5", {"go\tdepth", "5"}},  // a tab is part of the word
        {"uci\r", {"uci\r"}},                  // so is a carriage return
        {"e2e4\n", {"e2e4\n"}},                // and a line feed
        {"\n", {"\n"}},
        {"", {}},
        {"     ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Words(c.text), c.words) << '"' << c.text << '"';
}

TEST(ReadToken, ReturnsThePositionJustAfterTheWord) {
    const char* text = "  go depth";
    char word[80];
    const char* rest = ReadToken(text, word, sizeof word);
    EXPECT_STREQ(word, "go");
    EXPECT_EQ(rest, text + 4);  // on the blank that ended the word
    rest = ReadToken(rest, word, sizeof word);
    EXPECT_STREQ(word, "depth");
    EXPECT_EQ(rest, text + 10);  // on the end of the text
    rest = ReadToken(rest, word, sizeof word);
    EXPECT_STREQ(word, "");
    EXPECT_EQ(rest, text + 10);
    const char* blanks = "   ";
    EXPECT_EQ(ReadToken(blanks, word, sizeof word), blanks + 3);
    EXPECT_STREQ(word, "");
}

TEST(ReadToken, AWordLongerThanTheBufferIsCutAndItsRestSkipped) {
    const std::string fits(79, 'a'), tooLong(100, 'b');
    EXPECT_EQ(Words((fits + " x").c_str()), (std::vector<std::string>{fits, "x"}));
    // Only the first 79 characters are kept; the rest of the word never comes
    // back as a word of its own, and the next word is read as usual.
    const std::string text = tooLong + " e2e4 " + tooLong;
    EXPECT_EQ(Words(text.c_str()), (std::vector<std::string>{std::string(79, 'b'), "e2e4", std::string(79, 'b')}));
    char word[8];
    const char* rest = ReadToken(text.c_str(), word, sizeof word);
    EXPECT_STREQ(word, "bbbbbbb");
    EXPECT_EQ(rest, text.c_str() + 100);
    // The characters after the end mark are untouched.
    char guarded[12];
    std::fill(guarded, guarded + 12, '#');
    ReadToken(text.c_str(), guarded, 8);
    EXPECT_EQ(std::string(guarded + 8, 4), "####");
}

TEST(ReadToken, WholeWordComparison) {
    EXPECT_TRUE(WordIs("go", "go"));
    EXPECT_TRUE(WordIs("", ""));
    EXPECT_FALSE(WordIs("Go", "go"));
    EXPECT_FALSE(WordIs("go2", "go"));
    EXPECT_FALSE(WordIs("g", "go"));
    EXPECT_FALSE(WordIs("go\r", "go"));
    EXPECT_FALSE(WordIs("", "go"));
}

TEST(ParseNumber, DecimalWithSignAndLeadingWhiteSpace) {
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"0", 0},          {"42", 42},      {"-42", -42},   {"+42", 42},      {"007", 7},
        {"  17", 17},      {"\t\n\v\f\r 9", 9},              {"12abc", 12},    {"1000,", 1000},
        {"-35 ", -35},     {"abc", 0},      {"", 0},        {"-", 0},         {"+", 0},
        {"- 5", 0},        {"--5", 0},      {"+-5", 0},     {"0x1F", 0},      {"3.9", 3},
        {"1e5", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ParseNumber, SaturatesToTheThirtyTwoBitRange) {
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"4294967296", INT32_MAX},  // not wrapped round to 0
        {"4294967297", INT32_MAX},  // nor to 1
        {"-4294967295", INT32_MIN},  // nor to 1
        {"99999999999999999999999999999999", INT32_MAX},
        {"-99999999999999999999999999999999", INT32_MIN},
        {"00000000000000000000000000000012", 12},  // leading zeros are no overflow
        {"18446744073709551617", INT32_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.expected) << c.text;
}

TEST(ParseKeyDigits, EveryCharacterButCommaAndBlankIsADigitModulo2To64) {
    struct Case {
        const char* text;
        uint64_t expected;
    } cases[] = {
        {"0", 0},
        {"12345,", 12345},
        {"1 2,3", 123},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", 0},                  // one past 2^64 - 1 wraps
        {"", 0},
        {"\n", 0 - static_cast<uint64_t>(38)},         // line feed: 10 - 48
        {"1a", 10 + 49},                              // 'a' counts as 97 - 48
    };
    for (const Case& c : cases) EXPECT_EQ(ParseKeyDigits(c.text), c.expected) << '"' << c.text << '"';
}
