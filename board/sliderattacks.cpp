#include "board/sliderattacks.h"

#include "board/bitboard.h"
#include "board/tables.h"

namespace {

constexpr Bitboard EdgeFiles = FileA | FileH;
constexpr Bitboard EdgeRanks = Rank1 | Rank8;

}  // namespace

// A rank's squares on files a and h, and a file's on ranks 1 and 8, end its
// rays; so do all edge squares for the diagonals.
Bitboard RookOccupancyMask(Square s) {
    Bitboard rank = lineMask[LineRank][s] & ~EdgeFiles;
    Bitboard file = lineMask[LineFile][s] & ~EdgeRanks;
    return (rank | file) & ~SquareBit(s);
}

Bitboard BishopOccupancyMask(Square s) {
    Bitboard lines = lineMask[LineDiagonal][s] | lineMask[LineAntiDiagonal][s];
    return lines & ~(EdgeFiles | EdgeRanks) & ~SquareBit(s);
}

#if VELKOR_SLIDER_TABLES

SliderSquare rookSquares[64];
SliderSquare bishopSquares[64];

namespace {

Bitboard rookTable[RookTableSize];
Bitboard bishopTable[BishopTableSize];

Bitboard RookReference(Bitboard occ, Square s) { return RankAttacks(occ, s) | FileAttacks(occ, s); }
Bitboard BishopReference(Bitboard occ, Square s) { return DiagonalAttacks(occ, s) | AntiDiagonalAttacks(occ, s); }

// Lays the squares' blocks out one after the other and stores, for every
// subset of each square's mask, the line-table attack set at its index.
void FillSliderTable(SliderSquare* squares, Bitboard* table, const Bitboard* magics, Bitboard (*mask)(Square),
                     Bitboard (*reference)(Bitboard, Square)) {
    Bitboard* block = table;
    for (Square s = 0; s < 64; ++s) {
        SliderSquare& entry = squares[s];
        entry.mask = mask(s);
        entry.magic = magics[s];
        entry.shift = static_cast<uint32_t>(64 - CountBits(entry.mask));
        entry.attacks = block;
        // Every subset of the mask, the empty one first.
        Bitboard subset = 0;
        do {
            block[SliderIndex(entry, subset)] = reference(subset, s);
            subset = (subset - entry.mask) & entry.mask;
        } while (subset);
        block += static_cast<size_t>(1) << CountBits(entry.mask);
    }
}

}  // namespace

void InitSliderTables() {
    FillSliderTable(rookSquares, rookTable, rookMagics, RookOccupancyMask, RookReference);
    FillSliderTable(bishopSquares, bishopTable, bishopMagics, BishopOccupancyMask, BishopReference);
}

#else

void InitSliderTables() {}

#endif
