// Counting move paths with the search's own move picker: perft and divide.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/context.h"

// Legal move sequences of length depth (at least 1) from the position; `ctx`
// is only passed on, no counter of the search changes.
uint64_t CountPerftNodes(SearchContext* ctx, Position* pos, int32_t ply, int32_t depth);
void RunPerft(Position* pos, int32_t depth);
void RunDivide(Position* pos, int32_t depth);
