// The think driver of one "go" and the iterative deepening it runs.
#pragma once

#include "board/board.h"
#include "search/context.h"

// Ages historyTables, advances transTable's date and starts timeControl's
// clock, then plays from bookStore or runs the deepening.
void Think(SearchContext* ctx, Position* pos, PvLine* line);
// Writes timeControl's soft limit, failLow and easyMove, the evaluation's side
// weights in engineParameters, and learningTable after each iteration.
void RunIterativeDeepening(SearchContext* ctx, Position* pos, PvLine* line);
