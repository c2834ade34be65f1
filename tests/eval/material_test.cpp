// Material balance with its imbalance corrections, the pawnless-ending drive
// and the drawish-material scale.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "board/fen.h"
#include "eval/material.h"
#include "tests/eval/eval_helpers.h"

using namespace evaltest;

namespace {

struct FenValue {
    const char* fen;
    int32_t expected;
};

}  // namespace

TEST(EvalMaterial, BalanceMatchesHandComputedCases) {
    ParamsGuard guard;
    const FenValue cases[] = {
        {StartPositionFen, 0},
        // Bishop pair against one bishop: 335 + pair 50 + imbalance (0, 1) 40.
        {"2b1k3/8/8/8/8/8/8/2B1KB2 w - -", 425},
        // Eight pawns against none: 720 - (-40).
        {"4k3/8/8/8/8/8/PPPPPPPP/4K3 w - -", 760},
        // Knight against bishop with eight pawns each: -10 + 24 for the knight.
        {"1b2k3/pppppppp/8/8/8/8/PPPPPPPP/1N2K3 w - -", 14},
        // Rook against knight and bishop, no pawns: -160, rook +12, the
        // black knight's -24 counts for White, imbalance (1, -2) -60.
        {"3nkb2/8/8/8/8/8/8/R3K3 w - -", -184},
        // Queen against two rooks: -25, black rooks 2 x 12, imbalance (0, 0).
        {"r3k2r/8/8/8/8/8/8/3QK3 w - -", -49},
        // Three queens: the major difference 6 is limited to 4, entry 50.
        {"4k3/8/8/8/8/8/8/QQQ1K3 w - -", 2975},
        {"4k3/8/8/8/8/8/8/4K3 w - -", 0},
    };
    for (const FenValue& c : cases) {
        Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(MaterialBalance(&pos), c.expected) << c.fen;
        Position mirror = PositionFromFen(MirrorFen(c.fen));
        EXPECT_EQ(MaterialBalance(&mirror), -c.expected) << c.fen;
    }
}

// The memo of the count-only part against the term-by-term routine: the
// positions of random games (captures and promotions change the counts), the
// same positions with counts set by hand around the memo's limit of 15, and
// extreme material and bishop-pair values.
TEST(EvalMaterial, CachedBalanceMatchesTheComputedOne) {
    ParamsGuard guard;
    std::vector<std::string> fens = {StartPositionFen,
                                     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                                     "1n5k/PPP5/8/8/8/8/ppp5/1N5K w - -", "4k3/8/8/8/8/8/8/QQQ1K3 w - -",
                                     "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -"};
    std::vector<Position> positions = PositionsAlongRandomGames(fens, 160, 0x9E3779B97F4A7C15ULL);
    ASSERT_GT(positions.size(), 400u);
    std::mt19937 random(99);
    const int32_t countChoices[] = {0, 1, 2, 3, 7, 8, 9, 14, 15, 16, 17, 31, 40};
    for (size_t i = 0, n = positions.size(); i < n; ++i) {
        Position pos = positions[i];
        for (int32_t k = 0; k < 3; ++k) {
            pos.pieceCount[random() % 2][random() % 6] = countChoices[random() % std::size(countChoices)];
            positions.push_back(pos);
        }
    }
    const int32_t pairValues[] = {50, 0, -7, INT32_MAX, INT32_MIN};
    const int32_t materialValues[] = {0, 2000, INT32_MAX, INT32_MIN, -1};
    for (int32_t round = 0; round < 4; ++round) {
        engineParameters.bishopPair = pairValues[round == 0 ? 0 : random() % std::size(pairValues)];
        for (Position pos : positions) {
            if (round >= 2) pos.material[random() % 2] = materialValues[random() % std::size(materialValues)];
            ASSERT_EQ(MaterialBalance(&pos), MaterialBalanceComputed(&pos))
                << round << " " << pos.pieceCount[White][Pawn] << " " << pos.material[White];
        }
    }
}

// DrawScale's quick exit against the full rules: endings of random games
// (few men, few pawns), with the material and pawn counts also moved around
// the limits of the exit (1400 and 2).
TEST(EvalMaterial, DrawScaleQuickExitAgreesWithTheFullRules) {
    std::vector<std::string> fens = {"8/8/3b4/4k3/8/8/8/R3K3 b - -", "7r/8/4k3/8/4P3/8/8/R3K3 w - -",
                                     "2b5/5k2/8/8/4P3/8/4K3/2B5 b - -", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
                                     "4k3/8/8/3q4/8/8/8/R3K3 w - -", "8/8/8/4k3/8/8/8/1NB1K3 w - -",
                                     "6k1/5ppp/8/8/8/8/5PPP/3QR1K1 w - -", "2b5/5k2/8/8/3PP3/8/4K3/2B5 b - -",
                                     "4k3/8/8/3q4/8/8/8/3QKB2 w - -"};
    std::vector<Position> positions = PositionsAlongRandomGames(fens, 60, 0xDEADBEEFULL);
    std::mt19937 random(5);
    const int32_t materials[] = {0, 325, 400, 1399, 1400, 1401, 2000};
    for (size_t i = 0, n = positions.size(); i < n; ++i) {
        Position pos = positions[i];
        pos.material[random() % 2] = materials[random() % std::size(materials)];
        pos.pieceCount[random() % 2][Pawn] = static_cast<int32_t>(random() % 5);
        positions.push_back(pos);
    }
    for (const Position& pos : positions)
        for (Colour strong = White; strong <= Black; ++strong)
            ASSERT_EQ(DrawScale(&pos, strong), DrawScaleComputed(&pos, strong)) << strong;
}

TEST(EvalMaterial, StartPositionAdjustmentsCancel) {
    // With eight pawns each knight gains 24 and each rook loses 12.
    EXPECT_EQ(knightAdjustment[8], 24);
    EXPECT_EQ(rookAdjustment[8], -12);
    EXPECT_EQ(pawnValueByCount[0], -40);
    EXPECT_EQ(pawnValueByCount[8], 720);
}

TEST(EvalMaterial, PawnCountsAboveEightReadEntryEight) {
    Position pos = PositionFromFen(StartPositionFen);
    pos.pieceCount[White][Pawn] = 9;
    EXPECT_EQ(MaterialBalance(&pos), 0);
    pos.pieceCount[White][Pawn] = 40;
    EXPECT_EQ(MaterialBalance(&pos), 0);
}

TEST(EvalMaterial, ImbalanceTableIsAntisymmetric) {
    for (int32_t i = 0; i < 9; ++i)
        for (int32_t j = 0; j < 9; ++j) EXPECT_EQ(imbalanceTable[i][j], -imbalanceTable[8 - i][8 - j]) << i << j;
    EXPECT_EQ(imbalanceTable[4][4], 0);
}

TEST(EvalMaterial, BalanceSaturatesWithExtremeOptionValues) {
    ParamsGuard guard;
    engineParameters.bishopPair = INT32_MAX;
    Position pos = PositionFromFen("2b1k3/8/8/8/8/8/8/2B1KB2 w - -");
    EXPECT_EQ(MaterialBalance(&pos), INT32_MAX);
    engineParameters.bishopPair = INT32_MIN;
    EXPECT_EQ(MaterialBalance(&pos), INT32_MIN + 335 + 40);  // fits: no saturation needed
    engineParameters.bishopPair = 50;
    // Queen worth the most, rook the least: the difference needs 33 bits.
    engineParameters.pieceValue[Queen] = INT32_MAX;
    engineParameters.pieceValue[Rook] = INT32_MIN;
    Position queenRook = PositionFromFen("r3k3/8/8/8/8/8/8/3QK3 w - -");
    EXPECT_EQ(MaterialBalance(&queenRook), INT32_MAX);
    Position mirror = PositionFromFen(MirrorFen("r3k3/8/8/8/8/8/8/3QK3 w - -"));
    EXPECT_EQ(MaterialBalance(&mirror), INT32_MIN);
}

TEST(EvalMaterial, CornerTablesMirrorEachOther) {
    for (Square s = 0; s < 64; ++s) EXPECT_EQ(darkBishopCorner[s], lightBishopCorner[s ^ 56]) << s;
    EXPECT_EQ(lightBishopCorner[Sq("a1")], 100);
    EXPECT_EQ(lightBishopCorner[Sq("h8")], 100);
    EXPECT_EQ(lightBishopCorner[Sq("h1")], 0);
    EXPECT_EQ(lightBishopCorner[Sq("a8")], 0);
    EXPECT_EQ(lightBishopCorner[Sq("d4")], 100);
    EXPECT_EQ(lightBishopCorner[Sq("g7")], 100);
    EXPECT_EQ(darkBishopCorner[Sq("a1")], 0);
    EXPECT_EQ(darkBishopCorner[Sq("h1")], 100);
}

TEST(EvalMaterial, PawnlessEndingDrive) {
    ParamsGuard guard;
    const FenValue cases[] = {
        // B + N, light bishop, defending king a1 (a dark corner): 50 + 40
        // + closeness 10 + 72 (edge) - 2 x 100.
        {"8/8/8/8/8/2K5/4N3/k2B4 w - -", -28},
        // The same with the king in the light corner h1: no corner charge.
        {"8/8/8/8/8/2K5/4N3/3B3k w - -", 169},
        // Dark bishop, king on a1, a dark corner: no corner charge.
        {"8/8/8/8/8/2K5/4N3/k1B5 w - -", 172},
        // Dark bishop, king on h1: -200.
        {"8/8/8/8/8/2K5/4N3/2B4k w - -", 50 + 40 + 7 + 72 - 200},
        // Rook against bare king: 50 + 40 + closeness(e1, e8) 7 + 24.
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 121},
        // Queen against rook: no bare-king bonus, 40 + 7 + 24.
        {"r3k3/8/8/8/8/8/8/Q3K3 w - -", 71},
        // Equal rooks, and a defender above 599: nothing.
        {"r3k3/8/8/8/8/8/8/R3K3 w - -", 0},
        {"q3k3/8/8/8/8/8/8/QR2K3 w - -", 0},
        {"4k3/8/8/8/8/8/8/4K3 w - -", 0},
    };
    for (const FenValue& c : cases) {
        Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(EvaluatePawnlessEnding(&pos), c.expected) << c.fen;
        EXPECT_EQ(PawnlessTerm(&pos), c.expected) << c.fen;
        Position mirror = PositionFromFen(MirrorFen(c.fen));
        EXPECT_EQ(EvaluatePawnlessEnding(&mirror), -c.expected) << c.fen;
    }
}

TEST(EvalMaterial, PawnlessTermIsZeroWithAnyPawn) {
    for (const char* fen : {"4k3/8/8/8/8/8/P7/R3K3 w - -", "4k3/p7/8/8/8/8/8/R3K3 w - -"}) {
        Position pos = PositionFromFen(fen);
        EXPECT_EQ(PawnlessTerm(&pos), 0) << fen;
        EXPECT_NE(EvaluatePawnlessEnding(&pos), 0) << fen;
    }
}

TEST(EvalMaterial, DrawScaleTable) {
    ParamsGuard guard;
    const FenValue cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - -", 0},        // bare kings
        {"4k3/8/8/8/8/8/8/1NN1K3 w - -", 0},     // two knights
        {"4k3/8/8/8/8/8/8/2B1K3 w - -", 0},      // below 400
        {"r3k3/8/8/8/8/8/8/R3K3 w - -", 8},      // R v R
        {"q3k3/8/8/8/8/8/8/Q3K3 w - -", 8},      // Q v Q
        {"2b1k3/8/8/8/8/8/8/1NB1K3 w - -", 8},   // B+N v B
        {"1n2k3/8/8/8/8/8/8/1NB1K3 w - -", 8},   // B+N v N
        {"r3k3/8/8/8/8/8/8/1NB1K3 w - -", 8},    // B+N v R
        {"4k3/8/8/8/8/8/8/1NB1K3 w - -", 64},    // B+N v bare king: a win
        {"2b1k3/8/8/8/8/8/8/2B1KB2 w - -", 8},   // 2B v B
        {"r3k3/8/8/8/8/8/8/2B1KB2 w - -", 8},    // 2B v R
        {"1n2k3/8/8/8/8/8/8/2B1KB2 w - -", 64},  // 2B v N is not listed
        {"2b1k3/8/8/8/8/8/8/R3K3 w - -", 16},    // R v B
        {"1n2k3/8/8/8/8/8/8/R3K3 w - -", 16},    // R v N
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 64},      // R v bare king
        {"4k3/p7/8/8/8/8/8/R3K3 w - -", 64},     // R v pawn: no material to scale by
        {"r3k3/8/8/8/8/8/8/R1B1K3 w - -", 16},   // R+B v R
        {"r3k3/8/8/8/8/8/8/RN2K3 w - -", 16},    // R+N v R
        {"q3k3/8/8/8/8/8/8/QN2K3 w - -", 32},    // Q+N v Q
        {"q3k3/8/8/8/8/8/8/Q1B1K3 w - -", 32},   // Q+B v Q
        {"4k3/8/8/8/8/8/8/QQ2K3 w - -", 64},     // more than 1400
        {"4k3/8/8/8/8/8/PPP5/R3K3 w - -", 64},   // three pawns
        // Rook and pawn against rook.
        {"7r/8/4k3/8/4P3/8/8/R3K3 w - -", 32},   // defending king in front of the pawn
        {"7r/8/3k4/8/4P3/8/8/R3K3 w - -", 64},
        {"7r/8/4k3/8/4PP2/8/8/R3K3 w - -", 64},  // two pawns
        {"R7/P5k1/8/8/8/r7/4K3/8 w - -", 0},     // rook in front of the a-pawn
        {"R7/P6k/8/8/8/r7/4K3/8 w - -", 0},
        {"R7/P4k2/8/8/8/r7/4K3/8 w - -", 64},    // king on f7 does not qualify
        {"R7/P5k1/8/8/8/1r6/4K3/8 w - -", 64},   // defending rook off the a-file
        {"7R/1k5P/8/8/8/8/7r/4K3 w - -", 0},     // the h-pawn twin
        {"7R/k6P/8/8/8/8/7r/4K3 w - -", 0},
        {"7R/2k4P/8/8/8/8/7r/4K3 w - -", 64},
        // Bishop and pawn against bishop or knight.
        {"2b5/8/k7/8/4P3/8/8/2B1K3 w - -", 32},  // opposite bishops
        {"2b5/8/4k3/8/4P3/8/8/2B1K3 w - -", 0},  // king in front on a light square, dark bishop
        {"2b5/8/8/4k3/4P3/8/8/2B1K3 w - -", 32}, // king in front on a dark square
        {"5b2/8/k7/8/4P3/8/8/2B1K3 w - -", 64},  // bishops of one colour
        {"1n6/8/4k3/8/4P3/8/8/2B1K3 w - -", 0},  // knight defends, king on the light square
        {"1n6/8/k7/8/4P3/8/8/2B1K3 w - -", 64},
        {"2b5/8/4k3/8/4PP2/8/8/2B1K3 w - -", 32},  // two pawns: only the colour rule
    };
    for (const FenValue& c : cases) {
        Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(DrawScale(&pos, White), c.expected) << c.fen;
        Position mirror = PositionFromFen(MirrorFen(c.fen));
        EXPECT_EQ(DrawScale(&mirror, Black), c.expected) << c.fen;
    }
}

TEST(EvalMaterial, MaterialPredicates) {
    // Order: knight, bishop, minor, rook, rook+minor, queen, queen+minor,
    // two knights, two bishops, bishop+knight.
    struct Case {
        const char* fen;
        const char* expected;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/1N2K3 w - -", "1010000000"},   {"4k3/8/8/8/8/8/8/2B1K3 w - -", "0110000000"},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", "0001000000"},    {"4k3/8/8/8/8/8/8/R1B1K3 w - -", "0000100000"},
        {"4k3/8/8/8/8/8/8/RN2K3 w - -", "0000100000"},   {"4k3/8/8/8/8/8/8/3QK3 w - -", "0000010000"},
        {"4k3/8/8/8/8/8/8/2BQK3 w - -", "0000001000"},   {"4k3/8/8/8/8/8/8/1N1QK3 w - -", "0000001000"},
        {"4k3/8/8/8/8/8/8/1NN1K3 w - -", "0000000100"},  {"4k3/8/8/8/8/8/8/2B1KB2 w - -", "0000000010"},
        {"4k3/8/8/8/8/8/8/1NB1K3 w - -", "0000000001"},  {"4k3/8/8/8/8/8/PPPP4/1N2K3 w - -", "1010000000"},
        {"4k3/8/8/8/8/8/8/4K3 w - -", "0000000000"},
    };
    bool (*const predicates[10])(const Position*, Colour) = {
        IsKnightMaterial,     IsBishopMaterial,     IsMinorMaterial,      IsRookMaterial,
        IsRookMinorMaterial,  IsQueenMaterial,      IsQueenMinorMaterial, IsTwoKnightsMaterial,
        IsTwoBishopsMaterial, IsBishopKnightMaterial,
    };
    for (const auto& c : cases) {
        Position pos = PositionFromFen(c.fen);
        std::string got;
        for (auto* p : predicates) got += p(&pos, White) ? '1' : '0';
        EXPECT_EQ(got, c.expected) << c.fen;
        Position mirror = PositionFromFen(MirrorFen(c.fen));
        std::string gotBlack;
        for (auto* p : predicates) gotBlack += p(&mirror, Black) ? '1' : '0';
        EXPECT_EQ(gotBlack, c.expected) << c.fen;
    }
}

TEST(EvalMaterial, PredicatesCompareWithTheValuesInForce) {
    ParamsGuard guard;
    Position before = PositionFromFen("4k3/8/8/8/8/8/8/1N2K3 w - -");
    engineParameters.pieceValue[Knight] = 300;
    // The position keeps the material it was set up with.
    EXPECT_FALSE(IsKnightMaterial(&before, White));
    Position after = PositionFromFen("4k3/8/8/8/8/8/8/1N2K3 w - -");
    EXPECT_TRUE(IsKnightMaterial(&after, White));
}

TEST(EvalMaterial, BishopColours) {
    struct Case {
        const char* fen;
        bool opposite;
    } cases[] = {
        {"2b1k3/8/8/8/8/8/8/2B1K3 w - -", true},   // c8 light, c1 dark
        {"5bk1/8/8/8/8/8/8/2B1K3 w - -", false},   // both dark
        {"4k3/8/8/8/8/8/8/2B1K3 w - -", false},    // one side has none
        {"2bbk3/8/8/8/8/8/8/3BK3 w - -", true},    // light d1 against dark d8
        {"3bk3/8/8/8/8/8/8/3BK3 w - -", true},     // d1 light, d8 dark
        {"4kb2/8/8/8/8/8/8/2B1K3 w - -", false},   // f8 and c1 both dark
    };
    for (const auto& c : cases) {
        Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(HaveOppositeBishops(&pos), c.opposite) << c.fen;
    }
    Position pos = PositionFromFen("4k3/8/8/8/8/8/8/2B1K3 w - -");  // dark bishop
    EXPECT_FALSE(BishopMissesColour(&pos, White, Sq("a1")));
    EXPECT_TRUE(BishopMissesColour(&pos, White, Sq("h1")));
    EXPECT_TRUE(BishopMissesColour(&pos, White, Sq("e6")));
    EXPECT_FALSE(BishopMissesColour(&pos, White, Sq("e5")));
    EXPECT_TRUE(BishopMissesColour(&pos, Black, Sq("e5")));  // Black has no bishop at all
}
