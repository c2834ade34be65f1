// Bit operations on bitboards: population counts, bit scans, fills and shifts.
#pragma once

#include "board/board.h"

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
