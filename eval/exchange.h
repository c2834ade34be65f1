// Static exchange evaluation: the material outcome of a series of captures on
// one square, with its own fixed piece values (a pawn is 80 here).
#pragma once

#include "board/board.h"

// Balance, in exchange values, of moving the piece on `from` to `to` and
// letting both sides recapture while it pays; positive is good for the side
// to move. The piece on `from` counts as the side to move's whatever its
// colour. A king stepping onto an attacked square gives -32765.
int32_t EvaluateExchange(const Position* pos, Square from, Square to);

// 1 when the capture of the side to move is judged to lose material.
int32_t IsBadCapture(const Position* pos, Move move);
