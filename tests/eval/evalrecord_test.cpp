// The work record's small operations: reset, phase weights, blend, percent
// scaling, clamp and the attack maps prepared for a full evaluation.
#include <gtest/gtest.h>

#include <climits>

#include "board/bitboard.h"
#include "board/fen.h"
#include "eval/evalrecord.h"
#include "eval/pawns.h"
#include "tests/support/fixtures.h"
#include "tests/eval/eval_helpers.h"

using namespace evaltest;

TEST(EvalRecord, ResetSetsScaleBackTo64AndClearsTheSums) {
    auto r = FreshRecord();
    // The record starts zeroed, so the fields need other values first, or a reset that did nothing
    // would pass for the sums.
    r->scale = 0;
    r->mgScore = 11;
    r->egScore = -12;
    r->pawnMg[White] = 3;
    r->pawnMg[Black] = 4;
    r->pawnEg[White] = 5;
    r->pawnEg[Black] = 6;
    r->positionalMg[White] = 77;  // not the reset's business
    ResetEvalScores(r.get());
    EXPECT_EQ(r->scale, 64);
    EXPECT_EQ(r->mgScore, 0);
    EXPECT_EQ(r->egScore, 0);
    // The OR of the four is 0 only if each of them is 0.
    EXPECT_EQ(r->pawnMg[White] | r->pawnMg[Black] | r->pawnEg[White] | r->pawnEg[Black], 0);
    EXPECT_EQ(r->positionalMg[White], 77);
}

TEST(EvalRecord, PhaseWeightsCapTheMiddleGameAt24) {
    // The middle game weight is the phase, at most 24, and the end game weight is the rest up to
    // 24. A phase of 30 thus gives 24 and 0, never a negative weight.
    struct Case {
        int32_t phase, mg, eg;
    } cases[] = {{0, 0, 24}, {1, 1, 23}, {12, 12, 12}, {24, 24, 0}, {30, 24, 0}};
    auto r = FreshRecord();
    Position pos = PositionFromFen(StartPositionFen);
    for (const Case& c : cases) {
        pos.phase = c.phase;
        SetPhaseWeights(r.get(), &pos);
        EXPECT_EQ(r->mgWeight, c.mg) << c.phase;
        EXPECT_EQ(r->egWeight, c.eg) << c.phase;
    }
}

TEST(EvalRecord, BlendTruncatesEachQuotientTowardZero) {
    // Each score is multiplied by its weight and divided by 24 on its own before the two are
    // added. In the last case INT32_MAX * 12 / 24 is 1073741823 after truncation, and twice that
    // is 2147483646.
    struct Case {
        int32_t mg, eg, mgWeight, expected;
    } cases[] = {
        {7, 7, 12, 6},        // 3 + 3, not 7
        {-7, -7, 12, -6},     // truncation toward zero, not floor (-4 + -4)
        {100, -50, 24, 100},  // pure middle game
        {100, -50, 0, -50},   // pure end game
        {25, 1, 23, 23},      // 575 / 24 = 23, 1 / 24 = 0
        {-25, 0, 1, -1},      // -25 / 24 = -1
        {INT32_MAX, INT32_MAX, 12, 2147483646},  // 64-bit products: no wrap-around
    };
    auto r = FreshRecord();
    for (const Case& c : cases) {
        r->mgScore = c.mg;
        r->egScore = c.eg;
        r->mgWeight = c.mgWeight;
        // The two weights add up to 24, as SetPhaseWeights leaves them.
        r->egWeight = 24 - c.mgWeight;
        EXPECT_EQ(BlendPhases(r.get()), c.expected) << c.mg << " " << c.eg << " " << c.mgWeight;
    }
}

TEST(EvalRecord, ScalePercentTruncatesAndSaturates) {
    // 16 * 110 / 100 is 17.6 and becomes 17; -7 * 50 / 100 is -3.5 and becomes -3. -2000000000 at
    // 300 percent would be -6000000000 and stops at INT32_MIN.
    struct Case {
        int32_t value, percent, expected;
    } cases[] = {
        {16, 110, 17},   {-16, 110, -17}, {7, 0, 0},     {-7, 50, -3}, {51, 100, 51},
        {232, 150, 348}, {INT32_MAX, 200, INT32_MAX},   {-2000000000, 300, INT32_MIN},
        {5, INT32_MAX, 107374182},  // 5 * 2147483647 / 100 in 64 bits
    };
    for (const Case& c : cases) {
        // ScalePercent changes its argument in place, so it works on a copy.
        int32_t v = c.value;
        ScalePercent(&v, c.percent);
        EXPECT_EQ(v, c.expected) << c.value << " x " << c.percent;
    }
}

TEST(EvalRecord, ClampScoreLimitsBothWays) {
    EXPECT_EQ(ClampScore(-40000, 29999), -29999);
    EXPECT_EQ(ClampScore(40000, 29999), 29999);
    EXPECT_EQ(ClampScore(29999, 29999), 29999);
    EXPECT_EQ(ClampScore(-29999, 29999), -29999);
    EXPECT_EQ(ClampScore(123, 29999), 123);
    EXPECT_EQ(ClampScore(INT32_MIN, 29999), -29999);
}

TEST(EvalRecord, InitEvalAttacksBuildsPawnMapsFillsAndKingLines) {
    // White pawns a2, e4, h5; black pawns b7, d5.
    Position pos = PositionFromFen("4k3/1p6/8/3p3P/4P3/8/P7/4K2R w - -");
    auto r = FreshRecord();
    for (Colour c = White; c <= Black; ++c) {
        // Leftovers that InitEvalAttacks has to clear, as the sums of an evaluation start from 0.
        r->kingAttackScore[c] = r->kingAttackWeight[c] = r->kingAttackers[c] = 9;
        r->mobilityMg[c] = r->mobilityEg[c] = r->positionalMg[c] = r->positionalEg[c] = 9;
    }
    InitEvalAttacks(r.get(), &pos);
    for (Colour c = White; c <= Black; ++c) {
        EXPECT_EQ(r->kingAttackScore[c] | r->kingAttackWeight[c] | r->kingAttackers[c], 0);
        EXPECT_EQ(r->mobilityMg[c] | r->mobilityEg[c] | r->positionalMg[c] | r->positionalEg[c], 0);
    }
    // a2 attacks b3, e4 attacks d5 and f5, h5 attacks g6. Pawns on the edge files have one target
    // each, and nothing may wrap round to the other side of the board.
    EXPECT_EQ(r->pawnAttackMap[White], Squares({"b3", "d5", "f5", "g6"}));
    EXPECT_EQ(r->pawnAttackMap[Black], Squares({"a6", "c6", "c4", "e4"}));
    // At this stage the full attack map holds the pawn attacks only, although White has a rook on
    // the board.
    EXPECT_EQ(r->allAttacks[White], r->pawnAttackMap[White]);
    EXPECT_EQ(r->allAttacks[Black], r->pawnAttackMap[Black]);
    // The fill includes the attacked squares themselves and runs forward from there: on the b-file
    // from b3 to b8, but not b2.
    EXPECT_EQ(r->pawnAttackFill[White], FillNorth(Squares({"b3", "d5", "f5", "g6"})));
    EXPECT_EQ(r->pawnAttackFill[Black], FillSouth(Squares({"a6", "c6", "c4", "e4"})));
    EXPECT_TRUE(r->pawnAttackFill[White] & SquareBit(Sq("b8")));
    EXPECT_FALSE(r->pawnAttackFill[White] & SquareBit(Sq("b2")));
    // White king e1: the rook on h1 and the pawn e4 stop the straight lines.
    EXPECT_EQ(r->kingStraights[White], Squares({"a1", "b1", "c1", "d1", "f1", "g1", "h1", "e2", "e3", "e4"}));
    EXPECT_EQ(r->kingDiagonals[White], Squares({"d2", "c3", "b4", "a5", "f2", "g3", "h4"}));
    // The line down the e-file ends on e4: the first piece met belongs to the line, whichever side
    // it is on.
    EXPECT_EQ(r->kingStraights[Black],
              Squares({"a8", "b8", "c8", "d8", "f8", "g8", "h8", "e7", "e6", "e5", "e4"}));
    EXPECT_EQ(r->kingDiagonals[Black], Squares({"d7", "c6", "b5", "a4", "f7", "g6", "h5"}));
}

// The full evaluation copies the pawn maps from the pawn hash entry, which its
// fill builds from the pawns: on positions along random games, with entries
// found and entries filled afresh, the record must be what building it gives.
TEST(EvalRecord, PawnMapsFromThePawnHashMatchTheBuiltOnes) {
    const std::vector<Position> positions = RandomGamePositions(0x5EEDu, 6, 80);
    ASSERT_GT(positions.size(), 500u);
    auto built = FreshRecord();
    // This record is kept for all positions, so its pawn hash fills up along the way and later
    // positions can find their entry.
    auto copied = FreshRecord();
    int32_t found = 0;
    for (const Position& pos : positions) {
        InitEvalAttacks(built.get(), &pos);
        PawnHashEntry* entry = &copied->pawnHash[pos.pawnKey & PawnHashMask];
        // Has to be counted before EvaluatePawnStructure, which leaves the entry with this
        // position's key in either case.
        found += entry->pawnKey == pos.pawnKey;
        ResetEvalScores(copied.get());
        EvaluatePawnStructure(copied.get(), &pos);
        // Entries share slots by the masked key. The full key must match before the maps are
        // copied, or they would be those of other pawns.
        ASSERT_EQ(entry->pawnKey, pos.pawnKey);
        // Set to 7 so that the check for 0 below shows that InitEvalAttacksFrom clears them too.
        for (Colour c = White; c <= Black; ++c) copied->positionalMg[c] = copied->kingAttackers[c] = 7;
        InitEvalAttacksFrom(copied.get(), &pos, entry);
        for (Colour c = White; c <= Black; ++c) {
            ASSERT_EQ(copied->pawnAttackMap[c], built->pawnAttackMap[c]);
            ASSERT_EQ(copied->pawnAttackFill[c], built->pawnAttackFill[c]);
            ASSERT_EQ(copied->allAttacks[c], built->allAttacks[c]);
            ASSERT_EQ(copied->kingDiagonals[c], built->kingDiagonals[c]);
            ASSERT_EQ(copied->kingStraights[c], built->kingStraights[c]);
            ASSERT_EQ(copied->positionalMg[c] | copied->kingAttackers[c], 0);
        }
    }
    EXPECT_GT(found, 100);  // entries met again as well as filled
}

TEST(EvalRecord, PositionWithoutPawnsHasEmptyPawnMaps) {
    Position pos = PositionFromFen("4k3/8/8/3q4/8/8/8/R3K3 w - -");
    auto r = FreshRecord();
    // Set bits to begin with: the maps must be overwritten even when there are no pawns to enter.
    r->pawnAttackMap[White] = r->pawnAttackFill[Black] = ~0ULL;
    InitEvalAttacks(r.get(), &pos);
    for (Colour c = White; c <= Black; ++c) {
        EXPECT_EQ(r->pawnAttackMap[c], 0u);
        EXPECT_EQ(r->pawnAttackFill[c], 0u);
        // Empty in spite of the rook and the queen, whose attacks are not added by this call.
        EXPECT_EQ(r->allAttacks[c], 0u);
    }
}
