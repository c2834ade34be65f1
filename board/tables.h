// The geometric tables of the board (attacks, lines, masks), built once at
// start-up and read-only afterwards, and the line lookups that read them.
#pragma once

#include "board/board.h"
#include "board/sliderattacks.h"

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

// A bishop's and a rook's attacks for the occupancy: the union of its two line
// lookups, or where the build has them one read of the slider tables
// (board/sliderattacks.h), which give the same sets.
#if VELKOR_SLIDER_TABLES
inline Bitboard BishopLineAttacks(Bitboard occ, Square s) { return BishopTableAttacks(occ, s); }
inline Bitboard RookLineAttacks(Bitboard occ, Square s) { return RookTableAttacks(occ, s); }
#else
inline Bitboard BishopLineAttacks(Bitboard occ, Square s) { return DiagonalAttacks(occ, s) | AntiDiagonalAttacks(occ, s); }
inline Bitboard RookLineAttacks(Bitboard occ, Square s) { return RankAttacks(occ, s) | FileAttacks(occ, s); }
#endif

// Fills every table above and the slider tables (board/sliderattacks.h), and
// draws the position keys; start-up runs it once, before the evaluation builds
// its tables.
void InitBoardTables();
