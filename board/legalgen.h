// The legal moves of a position, listed or only counted, found without making
// any of them: perft's quick path.
#pragma once

#include "board/board.h"

// The moves of GenerateCaptures and GenerateQuietMoves that keep the mover's
// king safe, in an order of their own; returns the end written
// (MoveGen.LegalGeneratorListsTheGeneratedMovesThatKeepTheKingSafe).
Move* GenerateLegalMoves(const Position* pos, Move* list);
// How many moves GenerateLegalMoves would write (the same test).
int32_t CountLegalMoves(const Position* pos);
