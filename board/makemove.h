// Playing and taking back moves and null moves, keeping every field of the
// position up to date incrementally.
#pragma once

#include "board/board.h"

void MakeMove(Position* pos, Move move, UndoRecord* undo);
void UnmakeMove(Position* pos, Move move, const UndoRecord* undo);
void MakeNullMove(Position* pos, UndoRecord* undo);
void UnmakeNullMove(Position* pos, const UndoRecord* undo);

// After a move played outside the search (position command, step, book lines):
// once a capture or pawn move has reset the half-move clock, earlier positions
// can never recur, so the key history starts again. When a long run of
// reversible moves fills the history, only the newest half is kept so that a
// search always has room to append its own line.
void RestartKeyHistoryAfterMove(Position* pos);
