// The root search of one iteration and the root move list it walks.
#pragma once

#include "board/board.h"
#include "search/context.h"

// The legal moves and their quiescence scores, searched on searchContext (its
// counters and statistics); callers pass searchContext.rootMoves.
void BuildRootMoveList(RootMoveList* list, Position* pos);
// Writes timeControl.firstRootMove and easyMove, transTable and historyTables.
int32_t SearchRoot(SearchContext* ctx, Position* pos, int32_t alpha, int32_t beta, int32_t depth, PvLine* line);
