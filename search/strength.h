// The reduced-strength move filter: at a lower Elo, more moves are left out of
// the search, decided by the Elo, the move, the node and the key after the move.
#pragma once

#include "board/board.h"
#include "search/context.h"
#include "search/movepicker.h"

// `pos` is the position after the move; `ply` and `depth` are those of the node.
int32_t IsSkippedForStrength(const SearchContext* ctx, const Position* pos, int32_t ply, int32_t depth,
                             MoveClass moveClass, Move move, Move lastMove, int32_t inCheck);
