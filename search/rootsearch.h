// The root search of one iteration, the root move list it walks, and the
// fixed-depth analysis used to check book moves.
#pragma once

#include "board/board.h"
#include "search/context.h"

void BuildRootMoveList(RootMoveList* list, Position* pos);
int32_t SearchRoot(SearchContext* ctx, Position* pos, int32_t alpha, int32_t beta, int32_t depth, PvLine* line);
// Plays `move` (unless NoMove), searches to `plies` with the full window and
// returns the score from the point of view of the side that played it. The
// times it reports count from its own start.
int32_t SearchFixedDepth(SearchContext* ctx, Position* pos, int32_t plies, Move move);
