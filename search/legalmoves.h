// The walk over the legal moves of a position through the move picker, as
// the root move list, perft and divide, and the book's missing-move report
// take it.
#pragma once

#include "board/attacks.h"
#include "board/board.h"
#include "board/makemove.h"
#include "search/movepicker.h"

// Draws every move from `picker` (prepared for `pos`; threat square a1) and
// makes it; when the mover's king is not attacked, calls visit(move) with the
// move still made. Takes each move back before the next.
template <typename Visit>
inline void ForEachLegalMove(MovePicker* picker, Position* pos, Visit&& visit) {
    const Colour mover = pos->sideToMove;
    MoveClass moveClass;
    UndoRecord undo;
    for (Move move; (move = GetNextMove(picker, 0, &moveClass)) != NoMove;) {
        MakeMove(pos, move, &undo);
        if (!IsSquareAttacked(pos, pos->kingSquare[mover], mover ^ 1)) visit(move);
        UnmakeMove(pos, move, &undo);
    }
}
