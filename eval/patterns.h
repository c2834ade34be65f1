// Patterns of pieces shut in on the edge or behind their own pawns: the
// trapped rook, bishops and knights, and the knight in front of the c-pawn.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "board/board.h"

int32_t TrappedRook(const Position* pos, Colour c);
int32_t TrappedBishops(const Position* pos, Colour c);
int32_t TrappedKnights(const Position* pos);  // White view, both colours
int32_t KnightBlocksCPawn(const Position* pos, Colour c);

constexpr int32_t TrappedRookPenalty = -50;

// By colour and king square, the squares where a rook of that colour stands
// shut in by its own king (TrappedRook): none for most king squares.
struct TrappedRookTable {
    Bitboard rooks[2][64];
};
extern const TrappedRookTable trappedRookSquares;
// The squares where a bishop of White can be trapped (TrappedBishops), which
// hold those of the knights (TrappedKnights); Black's are the same with the
// ranks mirrored.
constexpr Bitboard MinorTrapSquares =
    SquareBit(A7) | SquareBit(B8) | SquareBit(H7) | SquareBit(G8) | SquareBit(A6) | SquareBit(H6);
// TrappedKnights plus White's minus Black's TrappedBishops.
int32_t TrappedMinorPieces(const Position* pos);

// The trapped knights, bishops and rooks of both colours, White view:
// TrappedKnights, plus White's minus Black's TrappedBishops and TrappedRook,
// with quick exits for the usual case (EvalPatterns.TrappedPiecesAreTheSumOfTheTerms).
[[gnu::always_inline]] inline int32_t TrappedPieces(const Position* pos) {
    const TrappedRookTable& rooks = trappedRookSquares;
    int32_t score = 0;
    if (PiecesOf(pos, White, Rook) & rooks.rooks[White][pos->kingSquare[White]]) score += TrappedRookPenalty;
    if (PiecesOf(pos, Black, Rook) & rooks.rooks[Black][pos->kingSquare[Black]]) score -= TrappedRookPenalty;
    // Most positions have no bishop and no knight on a trap square.
    const Bitboard minors = pos->typeBitboard[Bishop] | pos->typeBitboard[Knight];
    const Bitboard white = minors & pos->colourBitboard[White];
    const Bitboard black = FlipRanks(minors & pos->colourBitboard[Black]);
    if (!((white | black) & MinorTrapSquares)) return score;
    return score + TrappedMinorPieces(pos);
}
