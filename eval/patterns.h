// Patterns of pieces shut in on the edge or behind their own pawns: the
// trapped rook, bishops and knights, and the knight in front of the c-pawn.
#pragma once

#include <cstdint>

#include "board/board.h"

int32_t TrappedRook(const Position* pos, Colour c);
int32_t TrappedBishops(const Position* pos, Colour c);
int32_t TrappedKnights(const Position* pos);  // White view, both colours
int32_t KnightBlocksCPawn(const Position* pos, Colour c);
// The trapped knights, bishops and rooks of both colours, White view:
// TrappedKnights, plus White's minus Black's TrappedBishops and TrappedRook,
// with quick exits for the usual case (EvalPatterns.TrappedPiecesAreTheSumOfTheTerms).
int32_t TrappedPieces(const Position* pos);
