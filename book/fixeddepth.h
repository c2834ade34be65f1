// The fixed-depth analysis with which book building checks a new feed move.
// Like the iterative deepening of the think driver (play/think), it drives
// the root search from above, so it stands beside its one user.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/context.h"

// Plays `move` (unless NoMove), searches to `plies` with the full window and
// returns the score from the point of view of the side that played it. Runs
// with engineParameters.analyse set and leaves it 0; lifts timeControl's node
// limit and the poll's reading of input meanwhile, and starts timeControl's
// clock, so that the times it reports count from its own start.
int32_t SearchFixedDepth(SearchContext* ctx, Position* pos, int32_t plies, Move move);
