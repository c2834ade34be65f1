// Precomputed tables and keys against independent computations and the
// values the engine must reproduce.
#include <gtest/gtest.h>

#include <random>

#include "board/bitboard.h"
#include "board/keys.h"
#include "board/tables.h"
#include "eval/params.h"
#include "tests/support/fixtures.h"

namespace {

// Slider attacks by walking rays square by square.
Bitboard NaiveRay(Square s, Bitboard occ, int df, int dr) {
    Bitboard out = 0;
    int f = FileOf(s) + df, r = RankOf(s) + dr;
    // File and rank are bounded separately, so a ray leaving the h file stops there and does not
    // wrap to the a file of the next rank.
    while (f >= 0 && f < 8 && r >= 0 && r < 8) {
        // The square is added before the blocker test: a ray includes the first occupied square,
        // whichever side's piece stands there, and nothing behind it.
        out |= SquareBit(r * 8 + f);
        if (occ & SquareBit(r * 8 + f)) break;
        f += df, r += dr;
    }
    return out;
}

int LoopCount(Bitboard b) {
    int n = 0;
    for (int i = 0; i < 64; ++i) n += static_cast<int>((b >> i) & 1);
    return n;
}

}  // namespace

TEST(Keys, DrawnFromTheLinearCongruentialSequence) {
    // The sequence starts from 1, so the first key is 1 * 1103515245 + 12345 = 1103527590.
    EXPECT_EQ(pieceKeys[0][0], 1103515245ULL + 12345ULL);
    EXPECT_EQ(pieceKeys[0][1], 0x10E659D4967EB0E7ULL);
    EXPECT_NE(castleKeys[0], 0ULL);
    // The generator's state is its last output, so this holds while the en passant keys are the
    // last ones drawn.
    EXPECT_EQ(randomSeed, epKeys[7]);
    // Independent replay of the whole sequence.
    uint64_t x = 1;
    // The drawing order matters: 12 * 64 piece keys, then 16 castling keys, then 8 en passant
    // keys. Another order would give every table other values.
    for (int code = 0; code < 12; ++code)
        for (int s = 0; s < 64; ++s) {
            x = x * 1103515245ULL + 12345ULL;
            ASSERT_EQ(pieceKeys[code][s], x);
        }
    // ASSERT_EQ evaluates each argument once, so the assignment inside it advances x by one step
    // per key.
    for (int i = 0; i < 16; ++i) ASSERT_EQ(castleKeys[i], x = x * 1103515245ULL + 12345ULL);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(epKeys[i], x = x * 1103515245ULL + 12345ULL);
}

TEST(Tables, BoardConstants) {
    EXPECT_EQ(LightSquares, 0x55AA55AA55AA55AAULL);
    EXPECT_EQ(DarkSquares, 0xAA55AA55AA55AA55ULL);
    EXPECT_EQ(WhiteShortCastle, MakeMoveWord(Sq("e1"), Sq("g1"), Castle));
    EXPECT_EQ(WhiteLongCastle, MakeMoveWord(Sq("e1"), Sq("c1"), Castle));
    EXPECT_EQ(BlackShortCastle, MakeMoveWord(Sq("e8"), Sq("g8"), Castle));
    EXPECT_EQ(BlackLongCastle, MakeMoveWord(Sq("e8"), Sq("c8"), Castle));
    // The from square fills the low six bits and the to square the next six: e1 = 4, g1 = 6 gives
    // 4 + 6 * 64 = 388, and Castle adds 4096.
    EXPECT_EQ(WhiteShortCastle, 4484);
    EXPECT_EQ(BlackLongCastle, 7868);
    for (Square s = 0; s < 64; ++s) {
        // 15 keeps all four rights. A rook's home square clears one bit and a king's clears two:
        // a1 drops 2 and h1 drops 1, so e1 leaves 15 - 3 = 12.
        int expected = 15;
        if (s == Sq("a1")) expected = 13;
        if (s == Sq("e1")) expected = 12;
        if (s == Sq("h1")) expected = 14;
        if (s == Sq("a8")) expected = 7;
        if (s == Sq("e8")) expected = 3;
        if (s == Sq("h8")) expected = 11;
        EXPECT_EQ(castleRightsMask[s], expected) << s;
    }
}

TEST(Tables, LineLookupsMatchRayWalks) {
    std::mt19937_64 rng(12345);
    for (int trial = 0; trial < 3000; ++trial) {
        // The AND of two random words sets about 16 of the 64 bits, which gives a mix of short and
        // long rays.
        Bitboard occ = rng() & rng();
        Square s = static_cast<Square>(rng() % 64);
        Bitboard rook = NaiveRay(s, occ, 1, 0) | NaiveRay(s, occ, -1, 0) | NaiveRay(s, occ, 0, 1) | NaiveRay(s, occ, 0, -1);
        Bitboard bishop = NaiveRay(s, occ, 1, 1) | NaiveRay(s, occ, -1, -1) | NaiveRay(s, occ, 1, -1) | NaiveRay(s, occ, -1, 1);
        ASSERT_EQ(RookLineAttacks(occ, s), rook);
        ASSERT_EQ(BishopLineAttacks(occ, s), bishop);
        ASSERT_EQ(GetLineAttacks(LineRank, occ, s) | GetLineAttacks(LineFile, occ, s), rook);
        ASSERT_EQ(GetLineAttacks(LineDiagonal, occ, s) | GetLineAttacks(LineAntiDiagonal, occ, s), bishop);
    }
    // A rook on a1 with a piece on d1: index 4, attacks b1, c1, d1; d1's own bit has no effect.
    Bitboard occ = SquareBit(Sq("d1"));
    EXPECT_EQ(LineIndex(LineRank, occ, Sq("a1")), 4);
    EXPECT_EQ(GetLineAttacks(LineRank, occ, Sq("a1")), Squares({"b1", "c1", "d1"}));
    // Index 4 is d1 itself here, so a slider left in the occupancy does not block its own line.
    EXPECT_EQ(lineAttacks[LineRank][Sq("d1")][0], lineAttacks[LineRank][Sq("d1")][4]);
}

TEST(Tables, PopulationCounts) {
    std::mt19937_64 rng(7);
    for (int trial = 0; trial < 5000; ++trial) {
        Bitboard b = rng();
        // Every third board is thinned to about 8 bits, to cover sparse boards as well as
        // half-full ones.
        if (trial % 3 == 1) b &= rng() & rng();
        ASSERT_EQ(CountBits(b), LoopCount(b));
        ASSERT_EQ(CountBitsSparse(b), LoopCount(b));
        // CountBitsMax15 is tested within its range, so the lowest set bit is dropped until 15 or
        // fewer remain.
        Bitboard small = b;
        while (LoopCount(small) > 15) small &= small - 1;
        ASSERT_EQ(CountBitsMax15(small), LoopCount(small));
    }
    EXPECT_EQ(CountBits(~0ULL), 64);
    EXPECT_EQ(CountBitsMax15(0x7FFFULL), 15);
}

TEST(Tables, BitScans) {
    Bitboard empty = 0;
    EXPECT_EQ(GetFirstSquare(0), -1);
    EXPECT_EQ(PopFirstSquare(empty), -1);
    EXPECT_EQ(empty, 0ULL);
    Bitboard corners = Squares({"a1", "h8"});
    Bitboard copy = corners;
    EXPECT_EQ(PopFirstSquare(copy), Sq("a1"));
    copy = corners;
    EXPECT_EQ(PopFirstSquareMirrored(copy), Sq("h8"));
    Bitboard top = Squares({"a8", "h8"});
    copy = top;
    EXPECT_EQ(PopFirstSquare(copy), Sq("a8"));
    copy = top;
    // The mirrored scan takes the highest rank first but still runs from the a file within it: a8,
    // not h8, the highest bit.
    EXPECT_EQ(PopFirstSquareMirrored(copy), Sq("a8"));
    Bitboard two = Squares({"c2", "b7"});
    copy = two;
    EXPECT_EQ(PopFirstSquareFor(copy, White), Sq("b7"));
    copy = two;
    EXPECT_EQ(PopFirstSquareFor(copy, Black), Sq("c2"));
}

TEST(Tables, KingKnightPawnTables) {
    // The zone is the king's ring joined with that ring moved one rank forward. From e4 the ring
    // square e3 moves onto e4, so the king's own square is included; e1 has no rank behind it and
    // stays out.
    EXPECT_EQ(kingZone[White][Sq("e1")], Squares({"d1", "f1", "d2", "e2", "f2", "d3", "e3", "f3"}));
    EXPECT_EQ(kingZone[White][Sq("e4")],
              Squares({"d3", "e3", "f3", "d4", "e4", "f4", "d5", "e5", "f5", "d6", "e6", "f6"}));
    EXPECT_EQ(kingZone[Black][Sq("e8")], Squares({"d6", "e6", "f6", "d7", "e7", "f7", "d8", "f8"}));
    EXPECT_EQ(pawnAttacks[White][Sq("a2")], Squares({"b3"}));
    EXPECT_EQ(pawnAttacks[White][Sq("a8")], 0ULL);
    EXPECT_EQ(pawnAttacks[Black][Sq("a1")], 0ULL);
    for (Square s = 0; s < 64; ++s) {
        Bitboard king = 0, knight = 0;
        for (int df = -2; df <= 2; ++df)
            for (int dr = -2; dr <= 2; ++dr) {
                int f = FileOf(s) + df, r = RankOf(s) + dr;
                if (f < 0 || f > 7 || r < 0 || r > 7) continue;
                if (std::abs(df) <= 1 && std::abs(dr) <= 1 && (df || dr)) king |= SquareBit(r * 8 + f);
                // Only the steps (1, 2) and (2, 1) have a product of 2 in size.
                if (std::abs(df * dr) == 2) knight |= SquareBit(r * 8 + f);
            }
        ASSERT_EQ(kingAttacks[s], king);
        ASSERT_EQ(knightAttacks[s], knight);
    }
    // Closeness is 14 minus the file and rank distances: 14 - 7 - 7 = 0 from corner to corner, 14
    // - 1 - 1 = 12 for diagonal neighbours.
    EXPECT_EQ(engineParameters.closeness[Sq("a1")][Sq("h8")], 0);
    EXPECT_EQ(engineParameters.closeness[Sq("e4")][Sq("d5")], 12);
    EXPECT_EQ(engineParameters.closeness[Sq("c3")][Sq("c3")], 14);
    // The a file passes a2, next to a king on b3; neither line from a1 touches g8, g7 or h7.
    EXPECT_EQ(rookReachesKingRing[Sq("a1")][Sq("b3")], 1);
    EXPECT_EQ(rookReachesKingRing[Sq("a1")][Sq("h8")], 0);
}

TEST(Tables, PawnMasksAndBishopBlockers) {
    EXPECT_EQ(adjacentFiles[0], 0x0202020202020202ULL);
    EXPECT_EQ(adjacentFiles[3], 0x1414141414141414ULL);
    EXPECT_EQ(adjacentFiles[7], 0x4040404040404040ULL);
    EXPECT_EQ(passedMask[White][Sq("e6")], Squares({"d7", "e7", "f7", "d8", "e8", "f8"}));
    EXPECT_EQ(passedMask[Black][Sq("a3")], Squares({"a2", "b2", "a1", "b1"}));
    EXPECT_EQ(adjacentFilesAhead[White][Sq("e6")], Squares({"d6", "f6", "d7", "f7", "d8", "f8"}));
    EXPECT_EQ(bishopBlockers[White][Sq("c1")], Squares({"d2"}));
    EXPECT_EQ(bishopBlockers[White][Sq("h3")], Squares({"g4", "f5"}));
    EXPECT_EQ(bishopBlockers[Black][Sq("c8")], Squares({"d7"}));
    EXPECT_EQ(bishopBlockers[White][Sq("e4")], 0ULL);
    // s ^ 56 keeps the file and flips the rank, so c1 (2) becomes c8 (58) and its blocker d2
    // becomes d7.
    for (Square s = 0; s < 64; ++s) ASSERT_EQ(bishopBlockers[Black][s ^ 56], FlipRanks(bishopBlockers[White][s]));
}
