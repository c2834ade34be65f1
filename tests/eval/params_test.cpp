// The evaluation's parameter record after start-up: the default tables, the
// king-danger formula, the colour mirror of every square table, the side
// weights, and the settings that ride behind the tables in the same record.
#include <gtest/gtest.h>

#include <cmath>

#include "eval/params.h"
#include "tests/support/fixtures.h"

// The literal list pins all 256 entries, so an edit to the table or to the code that fills it
// fails at the first index that differs. The king tests expect the same numbers as attack scores:
// weight 20 gives 51 and weight 255 gives 232.
TEST(EvalDefaults, KingDangerTableAndFormula) {
    static const int printed[256] = {
        0,   0,   0,   1,   1,   1,   2,   2,   2,   3,   5,   7,   14,  22,  29,  34,  38,  41,  45,  47,  51,  52,
        55,  57,  59,  61,  63,  64,  66,  67,  69,  70,  72,  73,  75,  76,  78,  78,  80,  81,  83,  83,  85,  85,
        87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 101, 103, 103, 105, 105, 106, 107,
        108, 108, 110, 110, 111, 112, 113, 113, 115, 115, 116, 117, 118, 118, 119, 120, 121, 121, 123, 123, 124, 124,
        126, 126, 127, 127, 129, 129, 130, 130, 132, 132, 133, 133, 134, 135, 136, 136, 137, 138, 139, 139, 140, 140,
        142, 142, 143, 143, 144, 145, 146, 146, 147, 147, 149, 149, 150, 150, 151, 151, 153, 153, 154, 154, 155, 155,
        157, 157, 158, 158, 159, 159, 161, 161, 162, 162, 163, 163, 164, 165, 166, 166, 167, 167, 168, 168, 170, 170,
        171, 171, 172, 172, 173, 174, 175, 175, 176, 176, 177, 177, 178, 179, 180, 180, 181, 181, 182, 182, 183, 184,
        185, 185, 186, 186, 187, 187, 188, 189, 190, 190, 191, 191, 192, 192, 193, 193, 195, 195, 196, 196, 197, 197,
        198, 198, 199, 200, 201, 201, 202, 202, 203, 203, 204, 204, 205, 206, 207, 207, 208, 208, 209, 209, 210, 210,
        211, 212, 213, 213, 214, 214, 215, 215, 216, 216, 217, 217, 219, 219, 220, 220, 221, 221, 222, 222, 223, 223,
        224, 225, 226, 226, 227, 227, 228, 228, 229, 229, 230, 230, 231, 232};
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(engineParameters.kingDanger[i], printed[i]) << i;
        // The formula holds only from index 12. At 10 the logarithm would be of zero and below
        // that of a negative number, and at 11 the formula gives 0 while the list has 7, so the
        // lower entries are checked against the list alone.
        if (i >= 12) {
            // The shift drops the odd half and the cast cuts off the fraction of the sum. For i =
            // 12 that is 1 + 13.86 = 14.86, stored as 14; for i = 255 it is 122 + 110.03, stored
            // as 232.
            ASSERT_EQ(printed[i], static_cast<int>(((i - 10) >> 1) + 20 * std::log(i - 10.0))) << i;
        }
    }
}

TEST(EvalDefaults, PieceTablesAndColourMirror) {
    const EngineParameters& p = engineParameters;
    // Each delta is the piece value plus 150, as in 325 + 150 = 475, except at index 5, where both
    // are 0.
    const int values[7] = {0, 325, 335, 500, 975, 0, 0}, deltas[7] = {150, 475, 485, 650, 1125, 0, 150},
              phases[7] = {0, 1, 1, 2, 4, 0, 0};
    for (int t = 0; t < 7; ++t) {
        EXPECT_EQ(p.pieceValue[t], values[t]);
        EXPECT_EQ(p.deltaMargin[t], deltas[t]);
        EXPECT_EQ(p.phaseWeight[t], phases[t]);
    }
    // Single values anchor the tables to real squares. The mirror loop further down compares the
    // two colours only with each other, so it would still pass if both were wrong in the same way.
    EXPECT_EQ(p.pieceSquareMg[Black][Knight][Sq("a1")], -135);
    EXPECT_EQ(p.pieceSquareMg[White][Knight][Sq("h8")], -135);
    EXPECT_EQ(p.pieceSquareMg[Black][Pawn][Sq("d5")], 25);
    EXPECT_EQ(p.pieceSquareMg[White][Bishop][Sq("c1")], -16);
    EXPECT_EQ(p.pieceSquareMg[White][King][Sq("b1")], 50);
    EXPECT_EQ(p.pieceSquareEg[White][King][Sq("d4")], 24);
    // Black's a2 corresponds to White's a7, one step from promotion.
    EXPECT_EQ(p.pawnTable[PawnPassed][StageEg][Black][Sq("a2")], 150);
    EXPECT_EQ(p.pawnTable[PawnCandidate][StageMg][White][Sq("c7")], 40);
    EXPECT_EQ(p.pawnTable[PawnCandidate][StageEg][White][Sq("c7")], 50);
    EXPECT_EQ(p.pawnTable[PawnCandidate][StageMg][White][Sq("c4")], 10);
    EXPECT_EQ(p.pawnTable[PawnCandidate][StageEg][White][Sq("c4")], 12);
    EXPECT_EQ(p.pawnTable[PawnIsolated][StageEg][White][Sq("d1")], 0);
    EXPECT_EQ(p.pawnTable[PawnIsolated][StageEg][White][Sq("d2")], -22);
    EXPECT_EQ(p.pawnTable[PawnPhalanx][StageMg][White][Sq("d4")], 15);
    EXPECT_EQ(p.outpost[White][Knight][Sq("d6")], 12);
    EXPECT_EQ(p.outpost[White][Rook][Sq("a6")], 10);
    EXPECT_EQ(p.blockedBishop[White][Sq("c1")], -20);
    EXPECT_EQ(p.mobilityMg[Queen][22], 5);
    EXPECT_EQ(p.mobilityEg[Queen][22], 10);
    EXPECT_EQ(p.mobilityMg[Queen][25], 0);
    EXPECT_EQ(p.mobilityMg[Knight][3], 0);
    EXPECT_EQ(p.mobilityMg[Knight][8], 16);
    // XOR with 56 flips the rank and keeps the file: a2 is 8, and 8 ^ 56 = 48 is a7. A change to
    // one colour's table needs the matching change in the other.
    for (Square s = 0; s < 64; ++s) {
        for (int t = 0; t < 6; ++t) {
            ASSERT_EQ(p.pieceSquareMg[Black][t][s], p.pieceSquareMg[White][t][s ^ 56]);
            ASSERT_EQ(p.pieceSquareEg[Black][t][s], p.pieceSquareEg[White][t][s ^ 56]);
            ASSERT_EQ(p.outpost[Black][t][s], p.outpost[White][t][s ^ 56]);
        }
        for (int k = 0; k < 5; ++k)
            for (int st = 0; st < 2; ++st) ASSERT_EQ(p.pawnTable[k][st][Black][s], p.pawnTable[k][st][White][s ^ 56]);
        ASSERT_EQ(p.blockedBishop[Black][s], p.blockedBishop[White][s ^ 56]);
    }
}

TEST(EvalDefaults, SideWeightsAndSettings) {
    // Working on a local record keeps the altered mobility settings out of engineParameters, which
    // the checks below and other tests read.
    EngineParameters copy = engineParameters;
    copy.ownMobility = 150;
    copy.oppMobility = 50;
    // The colour passed in receives ownMobility and the other side oppMobility. The two inputs
    // differ, so swapped sides would show.
    SetSideWeights(&copy, Black);
    EXPECT_EQ(copy.mobilityWeight[White], 50);
    EXPECT_EQ(copy.mobilityWeight[Black], 150);
    const EngineParameters& p = engineParameters;
    EXPECT_EQ(p.aspirationWindow, 30);
    EXPECT_EQ(p.nullMoveEnabled, 1);
    EXPECT_EQ(p.nullQsearchDepth, 4);
    EXPECT_EQ(p.lmrMinDepth, 8);
    EXPECT_EQ(p.lmrBase, 6);
    EXPECT_EQ(p.lmrStep, 4);
    EXPECT_EQ(p.futilityBase, 100);
    EXPECT_EQ(p.futilityStep, 20);
    EXPECT_EQ(p.futilityDepth, 4);
    EXPECT_EQ(p.badCaptureMargin, 30);
    EXPECT_EQ(p.lazyMargin, 180);
    EXPECT_EQ(p.useBook, 1);
    EXPECT_EQ(p.elo, 2600);
    EXPECT_EQ(p.ownMobility, 110);
    // The hand-computed material balances rest on this default, for example 335 + 50 + 40 = 425
    // for the bishop pair against one bishop.
    EXPECT_EQ(p.bishopPair, 50);
}
