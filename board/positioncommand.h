// The "position" command and the move lists it plays.
#pragma once

#include "board/board.h"

// The "position" command: the start position or a FEN, then the moves after
// the word "moves".
void HandlePosition(Position* pos, const char* text);

// Plays each blank-separated move in turn; the first word that is not a legal
// move ends the list (earlier moves stay played).
void ApplyMoveList(Position* pos, const char* text);
