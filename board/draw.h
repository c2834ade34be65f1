// Repetition, fifty-move and known-draw tests that let the search score a
// node as a draw without searching it.
#pragma once

#include "board/board.h"

// One repetition of the current position within the half-move window.
inline int32_t IsRepetition(const Position* pos) {
    const int32_t clock = pos->halfmoveClock;
    if (clock < 4) return 0;
    const int32_t count = pos->keyHistoryCount;
    for (int32_t n = 4; n <= clock && n <= count; n += 2) {
        const int32_t index = count - n;
        if (index < KeyHistorySize && pos->keyHistory[index] == pos->key) return 1;
    }
    return 0;
}

inline int32_t IsFiftyMoveDraw(const Position* pos) { return pos->halfmoveClock > 100; }

// The material and blocked-pawn draws, worked out in full.
int32_t IsKnownDrawComputed(const Position* pos);
// The same, at once 0 while the board holds both pawns and men other than
// pawns and kings, where no known draw applies
// (DrawKnown.QuickExitAgreesWithTheFullTest).
[[gnu::always_inline]] inline int32_t IsKnownDraw(const Position* pos) {
    if ((pos->pieceCount[White][Pawn] | pos->pieceCount[Black][Pawn]) && (pos->material[White] | pos->material[Black]))
        return 0;
    return IsKnownDrawComputed(pos);
}
