// Rook and bishop attack sets by one table read per set.
//
// The attacks of a slider on s depend only on the occupancy of its occupancy
// mask: the squares of its lines without s and without the last square of each
// ray (a piece on the board's edge hides nothing behind it). That masked
// occupancy becomes an index into the square's block of a shared table: by the
// bit-extract instruction where the build enables it (VELKOR_BMI2), else by one
// multiplication with the square's magic and a shift, the magics being chosen
// (tools/magics) so that occupancies with different attack sets never share an
// index. The blocks are packed, 2^(mask size) sets per square: 800 KB for the
// rooks, 41 KB for the bishops.
// SliderTables.EveryOccupancyMatchesTheLineTables guards their sets.
//
// 32-bit x86 uses the tables too: one 64-bit multiplication (three 32-bit
// ones there) and one read still cost less than two line lookups. On 32-bit
// ARM the line lookups of board/tables.h and the bishop memo stay
// (VELKOR_SLIDER_TABLES is 0): its processors have small caches, which the
// 840 KB would crowd.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/board.h"

#if UINTPTR_MAX > 0xFFFFFFFFu || defined(__i386__)
#define VELKOR_SLIDER_TABLES 1
#else
#define VELKOR_SLIDER_TABLES 0
#endif

// The bit-extract instruction has a 64-bit form on x86-64 only.
#if VELKOR_SLIDER_TABLES && defined(VELKOR_USE_PEXT) && defined(__x86_64__)
#define VELKOR_SLIDER_PEXT 1
#include <immintrin.h>
#else
#define VELKOR_SLIDER_PEXT 0
#endif

// Occupancy masks: the squares whose occupancy decides the slider's attacks from s.
Bitboard RookOccupancyMask(Square s);
Bitboard BishopOccupancyMask(Square s);

// The magics, by square (board/magics.cpp, written by tools/magics).
extern const Bitboard rookMagics[64];
extern const Bitboard bishopMagics[64];

// Rook and bishop tables: 102400 and 5248 sets, the sum over the squares of
// 2^(mask size).
constexpr size_t RookTableSize = 102400;
constexpr size_t BishopTableSize = 5248;

#if VELKOR_SLIDER_TABLES
// What one square's lookup reads: one aligned 32-byte record, so that it never
// straddles two cache lines.
struct alignas(32) SliderSquare {
    Bitboard mask;            // the occupancy mask
    Bitboard magic;           // the square's magic (not read with the bit-extract instruction)
    const Bitboard* attacks;  // the square's block of the shared table
    uint32_t shift;           // 64 minus the number of squares in the mask
};

extern SliderSquare rookSquares[64];
extern SliderSquare bishopSquares[64];

inline size_t SliderIndex(const SliderSquare& entry, Bitboard occ) {
#if VELKOR_SLIDER_PEXT
    return static_cast<size_t>(_pext_u64(occ, entry.mask));
#else
    return static_cast<size_t>(((occ & entry.mask) * entry.magic) >> entry.shift);
#endif
}

inline Bitboard RookTableAttacks(Bitboard occ, Square s) {
    const SliderSquare& entry = rookSquares[s];
    return entry.attacks[SliderIndex(entry, occ)];
}
inline Bitboard BishopTableAttacks(Bitboard occ, Square s) {
    const SliderSquare& entry = bishopSquares[s];
    return entry.attacks[SliderIndex(entry, occ)];
}
#endif

// Fills the rook and bishop tables from the line tables, which must be filled
// already; does nothing where VELKOR_SLIDER_TABLES is 0.
void InitSliderTables();
