// Quiescence search: stand pat, then captures and promotions, best victim
// first, with delta pruning and the bad-capture test.
#pragma once

#include "board/board.h"
#include "search/context.h"

// Writes transTable and, evaluating, evalRecord. With testRepetition set a
// repeated position scores 0; the captures below never repeat one, and a
// caller that has just tested the position itself passes 0.
int32_t Quiesce(SearchContext* ctx, Position* pos, int32_t ply, int32_t testRepetition, int32_t alpha, int32_t beta,
                PvLine* line);
