// Setting up a position from FEN text.
#pragma once

#include "board/board.h"

constexpr const char* StartPositionFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Sets every field of the position from FEN text. The text is checked first:
// on any fault the position is left untouched and false is returned. The
// half-move clock and move number are not read.
bool SetPositionFromFen(Position* pos, const char* fen);
