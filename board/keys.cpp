/*
 * Draws the key tables from one seeded sequence, then hashes a position from scratch by XORing the
 * table entries for its features.
 */
#include "board/keys.h"

#include "board/bitboard.h"

uint64_t pieceKeys[12][64];
uint64_t castleKeys[16];
uint64_t epKeys[8];
uint64_t randomSeed = 1;

namespace {

// One step of the linear congruential sequence that every key is drawn from.
uint64_t NextRandom() {
    randomSeed = randomSeed * 1103515245ULL + 12345ULL;
    return randomSeed;
}

}  // namespace

// Must run before any key is computed, since the tables start zeroed. The draw order fixes the
// keys, so reordering the loops changes them.
void InitPositionKeys() {
    for (PieceCode code = 0; code < 12; ++code)
        for (Square s = 0; s < 64; ++s) pieceKeys[code][s] = NextRandom();
    for (int32_t flags = 0; flags < 16; ++flags) castleKeys[flags] = NextRandom();
    for (int32_t file = 0; file < 8; ++file) epKeys[file] = NextRandom();
}

uint64_t ComputePositionKey(const Position* pos) {
    uint64_t key = 0;
    for (Square s = 0; s < 64; ++s)
        if (pos->board[s] != EmptySquare) key ^= pieceKeys[pos->board[s]][s];
    key ^= castleKeys[pos->castleFlags];
    if (pos->epSquare != NoSquare) key ^= epKeys[pos->epSquare & 7];
    // Complementing equals XOR with all ones, so a second complement restores the key.
    if (pos->sideToMove == Black) key = ~key;
    return key;
}

uint64_t ComputePawnKey(const Position* pos) {
    uint64_t key = 0;
    Bitboard pawns = pos->typeBitboard[Pawn];
    while (pawns) {
        Square s = PopFirstSquare(pawns);
        // The board code supplies the colour, which the pawn set lacks.
        key ^= pieceKeys[pos->board[s]][s];
    }
    return key;
}
