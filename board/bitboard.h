// Bit operations on bitboards and the geometric tables built once at start-up.
#pragma once

#include "board/board.h"

// Line numbers: the first index of lineMask and lineAttacks.
constexpr int32_t LineRank = 0;
constexpr int32_t LineFile = 1;
constexpr int32_t LineDiagonal = 2;      // a1-h8 direction
constexpr int32_t LineAntiDiagonal = 3;  // a8-h1 direction

extern Bitboard kingAttacks[64];
extern Bitboard knightAttacks[64];
extern Bitboard pawnAttacks[2][64];
extern Bitboard kingZone[2][64];
extern Bitboard lineMask[4][64];
extern Bitboard lineAttacks[4][64][64];
extern Bitboard bishopEmptyAttacks[64];
extern Bitboard rookEmptyAttacks[64];
extern uint8_t bishopReachesKingRing[64][64];
extern uint8_t rookReachesKingRing[64][64];
extern uint8_t queenReachesKingRing[64][64];
extern Bitboard passedMask[2][64];
extern Bitboard adjacentFiles[8];
extern Bitboard adjacentFilesAhead[2][64];
extern Bitboard bishopBlockers[2][64];
extern int32_t castleRightsMask[64];

// --- population counts -----------------------------------------------------
#if defined(VELKOR_USE_POPCNT)
inline int32_t CountBits(Bitboard b) { return __builtin_popcountll(b); }
inline int32_t CountBitsMax15(Bitboard b) { return __builtin_popcountll(b); }
inline int32_t CountBitsSparse(Bitboard b) { return __builtin_popcountll(b); }
#else
// SWAR count, any number of squares.
inline int32_t CountBits(Bitboard x) {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    return static_cast<int32_t>((((x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL) * 0x0101010101010101ULL) >> 56);
}
// Works on the two 32-bit halves at once; exact only for sets of at most 15
// squares (the nibble sum would overflow beyond that).
inline int32_t CountBitsMax15(Bitboard b) {
    uint32_t lo = static_cast<uint32_t>(b);
    uint32_t hi = static_cast<uint32_t>(b >> 32);
    lo = lo - ((lo >> 1) & 0x55555555U);
    hi = hi - ((hi >> 1) & 0x55555555U);
    uint32_t w = (lo & 0x33333333U) + ((lo >> 2) & 0x33333333U);
    w += (hi & 0x33333333U) + ((hi >> 2) & 0x33333333U);
    return static_cast<int32_t>((w * 0x11111111U) >> 28);
}
// Clears the lowest bit until the set is empty: cheap for few squares.
inline int32_t CountBitsSparse(Bitboard b) {
    int32_t n = 0;
    while (b) {
        b &= b - 1;
        ++n;
    }
    return n;
}
#endif

// --- bit scans ----------------------------------------------------------------
inline Square GetFirstSquare(Bitboard b) { return b ? __builtin_ctzll(b) : -1; }
inline Square PopFirstSquare(Bitboard& b) {
    if (!b) return -1;
    Square s = __builtin_ctzll(b);
    b &= b - 1;
    return s;
}
inline Bitboard FlipRanks(Bitboard b) { return __builtin_bswap64(b); }
// First square when ranks are read from 8 down to 1, files a to h; set must not be empty.
inline Square PopFirstSquareMirrored(Bitboard& b) {
    Square s = __builtin_ctzll(FlipRanks(b)) ^ 56;
    b ^= SquareBit(s);
    return s;
}
// The square farthest forward for the side: rank 8 first for White, rank 1 first for Black.
inline Square PopFirstSquareFor(Bitboard& b, Colour side) {
    return side == White ? PopFirstSquareMirrored(b) : PopFirstSquare(b);
}

// --- fills and shifts -----------------------------------------------------------
inline Bitboard FillNorth(Bitboard b) {
    b |= b << 8;
    b |= b << 16;
    b |= b << 32;
    return b;
}
inline Bitboard FillSouth(Bitboard b) {
    b |= b >> 8;
    b |= b >> 16;
    b |= b >> 32;
    return b;
}
inline Bitboard SpanNorth(Bitboard b) { return FillNorth(b << 8); }
inline Bitboard SpanSouth(Bitboard b) { return FillSouth(b >> 8); }
inline Bitboard SpanForward(Bitboard b, Colour side) { return side == White ? SpanNorth(b) : SpanSouth(b); }
inline Bitboard ShiftForward(Bitboard b, Colour side) { return side == White ? b << 8 : b >> 8; }
inline Bitboard GetWhitePawnAttacks(Bitboard pawns) { return ((pawns & NotFileA) << 7) | ((pawns & NotFileH) << 9); }
inline Bitboard GetBlackPawnAttacks(Bitboard pawns) { return ((pawns & NotFileA) >> 9) | ((pawns & NotFileH) >> 7); }

// --- line lookups --------------------------------------------------------------
// Six bits telling which inner squares of the line through s are occupied.
inline int32_t LineIndex(int32_t line, Bitboard occ, Square s) {
    switch (line) {
        case LineRank:
            return static_cast<int32_t>((occ >> (8 * RankOf(s) + 1)) & 63);
        case LineFile:
            return static_cast<int32_t>((((occ >> FileOf(s)) & FileA) * 0x0204081020408000ULL) >> 58);
        default:
            return static_cast<int32_t>(((occ & lineMask[line][s]) * 0x0202020202020202ULL) >> 58);
    }
}
inline Bitboard GetLineAttacks(int32_t line, Bitboard occ, Square s) { return lineAttacks[line][s][LineIndex(line, occ, s)]; }
inline Bitboard RankAttacks(Bitboard occ, Square s) { return lineAttacks[LineRank][s][(occ >> (8 * RankOf(s) + 1)) & 63]; }
inline Bitboard FileAttacks(Bitboard occ, Square s) {
    return lineAttacks[LineFile][s][(((occ >> FileOf(s)) & FileA) * 0x0204081020408000ULL) >> 58];
}
inline Bitboard DiagonalAttacks(Bitboard occ, Square s) {
    return lineAttacks[LineDiagonal][s][((occ & lineMask[LineDiagonal][s]) * 0x0202020202020202ULL) >> 58];
}
inline Bitboard AntiDiagonalAttacks(Bitboard occ, Square s) {
    return lineAttacks[LineAntiDiagonal][s][((occ & lineMask[LineAntiDiagonal][s]) * 0x0202020202020202ULL) >> 58];
}
inline Bitboard BishopLineAttacks(Bitboard occ, Square s) { return DiagonalAttacks(occ, s) | AntiDiagonalAttacks(occ, s); }
inline Bitboard RookLineAttacks(Bitboard occ, Square s) { return RankAttacks(occ, s) | FileAttacks(occ, s); }

// --- builders ------------------------------------------------------------------
// Fills every table of the board and draws the position keys; start-up runs it
// once, before the evaluation builds its tables.
void InitBoardTables();
void InitLineTables();
void InitPawnAttacks();
void InitKnightAttacks();
void InitKingTables();
void InitPassedMasks();
void InitAdjacentFiles();
void InitReachTables();
void InitAdjacentFilesAhead();
void InitBishopBlockers();
void AddBishopBlocker(Square bishop, Square pawn);
void InitCastleRightsMask();
