// The rook and bishop tables against the line tables, for every occupancy
// that can matter, and the slider lookups that callers use.
#include <gtest/gtest.h>

#include <random>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/sliderattacks.h"
#include "board/tables.h"

namespace {

Bitboard RookByLines(Bitboard occ, Square s) { return RankAttacks(occ, s) | FileAttacks(occ, s); }
Bitboard BishopByLines(Bitboard occ, Square s) { return DiagonalAttacks(occ, s) | AntiDiagonalAttacks(occ, s); }

bool OnBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// Slider attacks by walking rays square by square.
Bitboard Ray(Square s, Bitboard occ, int df, int dr) {
    Bitboard out = 0;
    for (int f = FileOf(s) + df, r = RankOf(s) + dr; OnBoard(f, r); f += df, r += dr) {
        out |= SquareBit(r * 8 + f);
        if (occ & SquareBit(r * 8 + f)) break;
    }
    return out;
}
// The ray's squares up to, not including, its last one.
Bitboard InnerRay(Square s, int df, int dr) {
    Bitboard out = 0;
    for (int f = FileOf(s) + df, r = RankOf(s) + dr; OnBoard(f + df, r + dr); f += df, r += dr) out |= SquareBit(r * 8 + f);
    return out;
}

constexpr int RookSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int BishopSteps[4][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};

Bitboard RookByRays(Bitboard occ, Square s) {
    Bitboard out = 0;
    for (const auto& d : RookSteps) out |= Ray(s, occ, d[0], d[1]);
    return out;
}
Bitboard BishopByRays(Bitboard occ, Square s) {
    Bitboard out = 0;
    for (const auto& d : BishopSteps) out |= Ray(s, occ, d[0], d[1]);
    return out;
}

}  // namespace

TEST(SliderTables, OccupancyMasksAreTheRaysWithoutTheirLastSquares) {
    size_t rookSets = 0, bishopSets = 0;
    for (Square s = 0; s < 64; ++s) {
        Bitboard rook = 0, bishop = 0;
        for (const auto& d : RookSteps) rook |= InnerRay(s, d[0], d[1]);
        for (const auto& d : BishopSteps) bishop |= InnerRay(s, d[0], d[1]);
        ASSERT_EQ(RookOccupancyMask(s), rook) << s;
        ASSERT_EQ(BishopOccupancyMask(s), bishop) << s;
        rookSets += static_cast<size_t>(1) << CountBits(rook);
        bishopSets += static_cast<size_t>(1) << CountBits(bishop);
    }
    // The tables hold one block of 2^(mask size) sets per square.
    EXPECT_EQ(rookSets, RookTableSize);
    EXPECT_EQ(bishopSets, BishopTableSize);
    EXPECT_EQ(CountBits(RookOccupancyMask(0)), 12);   // a1
    EXPECT_EQ(CountBits(RookOccupancyMask(27)), 10);  // d4
    EXPECT_EQ(CountBits(BishopOccupancyMask(0)), 6);
    EXPECT_EQ(CountBits(BishopOccupancyMask(27)), 9);
}

// Every subset of every square's mask, alone and with random pieces off the
// mask (the slider's own square among them), gives the line tables' set.
TEST(SliderTables, EveryOccupancyMatchesTheLineTables) {
#if VELKOR_SLIDER_TABLES
    std::mt19937_64 rng(2024);
    for (Square s = 0; s < 64; ++s) {
        const Bitboard rookMask = RookOccupancyMask(s), bishopMask = BishopOccupancyMask(s);
        Bitboard subset = 0;
        do {
            const Bitboard occ = subset | (rng() & ~rookMask);
            ASSERT_EQ(RookTableAttacks(subset, s), RookByLines(subset, s)) << s << " " << subset;
            ASSERT_EQ(RookTableAttacks(occ, s), RookByLines(subset, s)) << s << " " << occ;
            subset = (subset - rookMask) & rookMask;
        } while (subset);
        do {
            const Bitboard occ = subset | (rng() & ~bishopMask);
            ASSERT_EQ(BishopTableAttacks(subset, s), BishopByLines(subset, s)) << s << " " << subset;
            ASSERT_EQ(BishopTableAttacks(occ, s), BishopByLines(subset, s)) << s << " " << occ;
            subset = (subset - bishopMask) & bishopMask;
        } while (subset);
    }
#else
    GTEST_SKIP() << "this build looks slider attacks up in the line tables";
#endif
}

// The lookups the generators, the evaluation and the attack queries call, on
// random boards and on full and empty ones, against ray walks; the bishop
// lookup goes through the memo where the build keeps one, so each square is
// asked again and again with changing occupancies.
TEST(SliderTables, LookupsOfTheCallersMatchRayWalks) {
    std::mt19937_64 rng(99);
    for (int trial = 0; trial < 20000; ++trial) {
        Bitboard occ = rng() & rng();
        if (trial % 5 == 0) occ = 0;
        if (trial % 7 == 0) occ = ~0ULL;
        const Square s = static_cast<Square>(rng() % 64);
        const Bitboard rook = RookByRays(occ, s), bishop = BishopByRays(occ, s);
        ASSERT_EQ(RookLineAttacks(occ, s), rook);
        ASSERT_EQ(BishopLineAttacks(occ, s), bishop);
        ASSERT_EQ(GetBishopAttacks(&attackCache, occ, s), bishop);
        ASSERT_EQ(GetQueenAttacks(&attackCache, occ, s), rook | bishop);
    }
}
