// The patterns of trapped pieces and of the knight in front of the c-pawn.
#include <gtest/gtest.h>

#include "eval/patterns.h"
#include "tests/support/fixtures.h"

namespace {

struct FenValue {
    const char* fen;
    int32_t expected;
};

}  // namespace

TEST(EvalPatterns, TrappedRook) {
    const FenValue cases[] = {
        {"4k3/8/8/8/8/8/8/6KR w - -", -50}, {"4k3/8/8/8/8/8/8/5KR1 w - -", -50},
        {"4k3/8/8/8/8/8/7R/6K1 w - -", -50}, {"4k3/8/8/8/8/8/8/4K2R w - -", 0},
        {"4k3/8/8/8/8/8/8/RK6 w - -", -50},  {"4k3/8/8/8/8/8/R7/2K5 w - -", -50},
        {"4k3/8/8/8/8/8/8/1RK5 w - -", -50}, {"4k3/8/8/8/8/8/8/R2K4 w - -", 0},
        {"4k3/8/8/8/8/8/8/R5KR w - -", -50}, {"4k3/8/8/8/8/8/8/7K w - -", 0},
    };
    for (const FenValue& c : cases) {
        Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(TrappedRook(&pos, White), c.expected) << c.fen;
        EXPECT_EQ(TrappedRook(&pos, Black), 0) << c.fen;
        Position mirror = PositionFromFen(MirrorFen(c.fen));
        EXPECT_EQ(TrappedRook(&mirror, Black), c.expected) << c.fen;
    }
}

TEST(EvalPatterns, TrappedBishops) {
    const FenValue cases[] = {
        {"4k3/B7/1p6/8/8/8/8/4K3 w - -", -150},  {"1B2k3/2p5/8/8/8/8/8/4K3 w - -", -150},
        {"4k3/7B/6p1/8/8/8/8/4K3 w - -", -150},  {"4k1B1/5p2/8/8/8/8/8/4K3 w - -", -150},
        {"4k3/8/B7/1p6/8/8/8/4K3 w - -", -50},   {"4k3/8/7B/6p1/8/8/8/4K3 w - -", -50},
        {"4k3/B6B/1p4p1/8/8/8/8/4K3 w - -", -300},
        {"4k3/B7/8/1p6/8/8/8/4K3 w - -", 0},     // b5 does not cut off a7
        {"4k3/B7/1P6/8/8/8/8/4K3 w - -", 0},     // own pawn
    };
    for (const FenValue& c : cases) {
        Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(TrappedBishops(&pos, White), c.expected) << c.fen;
        Position mirror = PositionFromFen(MirrorFen(c.fen));
        EXPECT_EQ(TrappedBishops(&mirror, Black), c.expected) << c.fen;
        EXPECT_EQ(TrappedBishops(&mirror, White), 0) << c.fen;
    }
}

TEST(EvalPatterns, TrappedKnights) {
    const FenValue cases[] = {
        {"4k3/N7/p7/8/8/8/8/4K3 w - -", -75},      {"4k3/Np6/p7/8/8/8/8/4K3 w - -", -150},
        {"4k3/7N/7p/8/8/8/8/4K3 w - -", -75},      {"4k3/6pN/7p/8/8/8/8/4K3 w - -", -150},
        {"4k3/8/6pN/7p/8/8/8/4K3 w - -", -75},     {"4k3/8/Np6/p7/8/8/8/4K3 w - -", -75},
        {"4k3/8/N7/p7/8/8/8/4K3 w - -", 0},        // a6 needs b6 as well
        {"4k3/8/8/8/8/7P/6Pn/4K3 w - -", 150},     // black knight h2
        {"4k3/8/8/8/8/P7/n7/4K3 w - -", 75},
        {"4k3/8/8/8/7P/6Pn/8/4K3 w - -", 75},
        {"4k3/8/8/8/P7/nP6/8/4K3 w - -", 75},
        {"4k3/N6N/p6p/8/8/P7/n7/4K3 w - -", -75},  // all matches add up: -75 - 75 + 75
        {"4k3/N6N/p6p/8/8/8/n7/P3K3 w - -", -150}, // a2 needs a white pawn on a3
    };
    for (const FenValue& c : cases) {
        Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(TrappedKnights(&pos), c.expected) << c.fen;
        Position mirror = PositionFromFen(MirrorFen(c.fen));
        EXPECT_EQ(TrappedKnights(&mirror), -c.expected) << c.fen;
    }
}

TEST(EvalPatterns, KnightBlocksCPawn) {
    const FenValue cases[] = {
        {"4k3/8/8/8/3P4/2N5/2P5/4K3 w - -", -15},
        {"4k3/8/8/8/3PP3/2N5/2P5/4K3 w - -", 0},   // e4 played
        {"4k3/8/8/8/3Pp3/2N5/2P5/4K3 w - -", -15},  // an enemy pawn on e4 is not ours
        {"4k3/8/8/8/8/2N5/2P5/4K3 w - -", 0},      // no d4
        {"4k3/8/8/8/3P4/2N5/8/4K3 w - -", 0},      // no c2
        {"4k3/8/8/8/3p4/2N5/2P5/4K3 w - -", 0},    // d4 is the enemy's
        {"4k3/8/8/8/3P4/2n5/2P5/4K3 w - -", 0},    // the knight is the enemy's
    };
    for (const FenValue& c : cases) {
        Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(KnightBlocksCPawn(&pos, White), c.expected) << c.fen;
        Position mirror = PositionFromFen(MirrorFen(c.fen));
        EXPECT_EQ(KnightBlocksCPawn(&mirror, Black), c.expected) << c.fen;
    }
}
