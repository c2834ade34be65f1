// Counting move paths: perft and divide.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/context.h"

// Legal move sequences of length depth (at least 1) from the position, walked
// with the search's own move picker, every move made and taken back, the last
// ply's too; `ctx` is only passed on, no counter of the search changes. The
// commands count more quickly; this walk is what their tests compare with.
uint64_t CountPerftNodes(SearchContext* ctx, Position* pos, int32_t ply, int32_t depth);
// The perft and divide commands.
void RunPerft(Position* pos, int32_t depth);
void RunDivide(Position* pos, int32_t depth);
