// The root search of one iteration and the root move list it walks.
#pragma once

#include "board/board.h"
#include "search/context.h"

void BuildRootMoveList(RootMoveList* list, Position* pos);
int32_t SearchRoot(SearchContext* ctx, Position* pos, int32_t alpha, int32_t beta, int32_t depth, PvLine* line);
