// Moves as coordinate text: square names, reading and writing moves.
#include <gtest/gtest.h>

#include <string>

#include "board/movetext.h"
#include "tests/support/fixtures.h"

TEST(MoveText, SquareNames) {
    struct Case {
        const char* text;
        // The first flag says the text begins with a square name, the second that two names stand
        // in a row. Later characters do not matter, so e2e4q passes both, while e2e9 has only its
        // first square right. The backtick is the character just before 'a'.
        bool square, move;
    } cases[] = {
        {"a1h8", true, true}, {"h8a1", true, true}, {"e2e4q", true, true}, {"e2", true, false},
        {"e2e", true, false}, {"e2e9", true, false}, {"i2e4", false, false}, {"e0e4", false, false},
        {"`1a1", false, false}, {"E2E4", false, false}, {"", false, false}, {"e", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasSquareName(c.text), c.square) << c.text;
        EXPECT_EQ(HasMoveSquares(c.text), c.move) << c.text;
    }
    // Corners h1 and a8 would trade places if file and rank were swapped.
    EXPECT_EQ(SquareFromName("a1"), A1);
    EXPECT_EQ(SquareFromName("h1"), H1);
    EXPECT_EQ(SquareFromName("e4"), E4);
    EXPECT_EQ(SquareFromName("a8"), A8);
    EXPECT_EQ(SquareFromName("h8"), H8);
}

TEST(MoveText, FormatAndParse) {
    EXPECT_EQ(MoveText(MakeMoveWord(E7, E8, PromoteQueen)), "e7e8q");
    EXPECT_EQ(MoveText(MakeMoveWord(E7, E8, PromoteKnight)), "e7e8n");
    EXPECT_EQ(MoveText(WhiteShortCastle), "e1g1");
    EXPECT_EQ(MoveText(NoMove), "a1a1");
    // The black king on e8 blocks the e7 pawn and White has no castling rights, yet the parses
    // below still give move words, so ParseMove does not judge legality. An upper-case Q reads
    // like no promotion letter at all.
    Position pos = PositionFromFen("4k3/4P3/8/8/8/8/4P3/4K3 w - -");
    EXPECT_EQ(ParseMove(&pos, "e7e8Q"), MakeMoveWord(E7, E8, Normal));
    EXPECT_EQ(ParseMove(&pos, "e7e8"), MakeMoveWord(E7, E8, Normal));
    EXPECT_EQ(ParseMove(&pos, "e7e8r"), MakeMoveWord(E7, E8, PromoteRook));
    EXPECT_EQ(ParseMove(&pos, "e7e8b"), MakeMoveWord(E7, E8, PromoteBishop));
    EXPECT_EQ(ParseMove(&pos, "e2e4"), MakeMoveWord(E2, E4, DoublePush));
    // The low six bits are 4 (e1), the next six 2 (c1), and 1 is left above them: 4 + 2 * 64 +
    // 0x1000 = 0x1084.
    EXPECT_EQ(ParseMove(&pos, "e1c1"), 0x1084);
    Move line[] = {MakeMoveWord(E2, E4, DoublePush), MakeMoveWord(E7, E5, DoublePush), NoMove};
    char buffer[400];
    FormatPvLine(line, buffer);
    EXPECT_STREQ(buffer, "e2e4 e7e5 ");
    // Starting on NoMove gives an empty string: the end mark is not written as a1a1.
    FormatPvLine(line + 2, buffer);
    EXPECT_STREQ(buffer, "");
}

TEST(MoveText, PrintMoveWritesTheTextWithoutALineEnd) {
    struct Case {
        Move move;
        const char* text;
    } cases[] = {
        {MakeMoveWord(Sq("e2"), Sq("e4"), DoublePush), "e2e4"},
        {MakeMoveWord(Sq("g8"), Sq("f6"), Normal), "g8f6"},
        {MakeMoveWord(Sq("e5"), Sq("d6"), EnPassant), "e5d6"},
        {WhiteShortCastle, "e1g1"},
        {BlackLongCastle, "e8c8"},
        {MakeMoveWord(Sq("b2"), Sq("a1"), PromoteKnight), "b2a1n"},
        {MakeMoveWord(Sq("b7"), Sq("b8"), PromoteBishop), "b7b8b"},
        {MakeMoveWord(Sq("h7"), Sq("g8"), PromoteRook), "h7g8r"},
        {MakeMoveWord(Sq("a7"), Sq("a8"), PromoteQueen), "a7a8q"},
        {MakeMoveWord(Sq("h8"), Sq("a1"), Normal), "h8a1"},
        {NoMove, "a1a1"},
    };
    std::string expected;
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        PrintMove(c.move);
        expected += c.text;
        // Room for the five characters of a promotion such as b2a1n and the closing null.
        char buffer[6];
        FormatMove(c.move, buffer);
        EXPECT_STREQ(buffer, c.text);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
}
