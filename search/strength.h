// The reduced-strength move filter: at a lower Elo, more moves are left out of
// the search, decided by the Elo, the move, the node and the key after the move.
#pragma once

#include "board/board.h"
#include "eval/params.h"
#include "search/context.h"
#include "search/movepicker.h"

// Whether the filter can leave out any move at all: only with the strength
// limit on and an Elo below the top.
inline bool IsStrengthFilterActive() { return engineParameters.limitStrength && engineParameters.elo != 2600; }

// `pos` is the position after the move; `ply` and `depth` are those of the
// node; `ctx` is not read.
int32_t IsSkippedForStrength(const SearchContext* ctx, const Position* pos, int32_t ply, int32_t depth,
                             MoveClass moveClass, Move move, Move lastMove, int32_t inCheck);
