// The patterns of trapped pieces and of the knight in front of the c-pawn.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/fen.h"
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

// The quick exits of TrappedPieces against the sum of the terms: random
// boards crowded around the trap squares (rooks, bishops, knights, pawns and
// kings near the corners and the rims), of both colours.
TEST(EvalPatterns, TrappedPiecesAreTheSumOfTheTerms) {
    std::mt19937 random(2718);
    const char pieces[] = "RrBbNnPp";
    int32_t checked = 0, trapped = 0;
    for (int32_t trial = 0; trial < 40000; ++trial) {
        std::string board(64, '.');
        // Kings where they shut rooks in, or anywhere.
        const int32_t kingSquares[] = {1, 2, 5, 6, 57, 58, 61, 62};
        const int32_t wk = random() % 2 ? kingSquares[random() % 4] : static_cast<int32_t>(random() % 64);
        const int32_t bk = random() % 2 ? kingSquares[4 + random() % 4] : static_cast<int32_t>(random() % 64);
        if (wk == bk) continue;
        board[wk] = 'K';
        board[bk] = 'k';
        // The edge files and the ranks next to the last ones, mostly.
        for (int32_t n = 0; n < 12; ++n) {
            const int32_t file = random() % 3 == 0 ? static_cast<int32_t>(random() % 8) : random() % 2 ? 0 : 7;
            const int32_t rank = static_cast<int32_t>(random() % 8);
            const int32_t sq = rank * 8 + (random() % 4 == 0 ? (file ^ 1) : file);
            if (board[sq] != '.') continue;
            const char piece = pieces[random() % 8];
            if ((piece == 'P' || piece == 'p') && (rank == 0 || rank == 7)) continue;
            board[sq] = piece;
        }
        const std::string fen = FenOfBoard(board, random() % 2 != 0);
        Position pos;
        if (!SetPositionFromFen(&pos, fen.c_str())) continue;
        const int32_t sum = TrappedKnights(&pos) + TrappedBishops(&pos, White) - TrappedBishops(&pos, Black) +
                            TrappedRook(&pos, White) - TrappedRook(&pos, Black);
        ASSERT_EQ(TrappedPieces(&pos), sum) << fen;
        ++checked;
        trapped += sum != 0;
    }
    EXPECT_GT(checked, 10000);
    EXPECT_GT(trapped, 1000);
}
