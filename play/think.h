// The think driver of one "go" and the iterative deepening it runs.
#pragma once

#include "board/board.h"
#include "search/context.h"

void Think(SearchContext* ctx, Position* pos, PvLine* line);
void RunIterativeDeepening(SearchContext* ctx, Position* pos, PvLine* line);
