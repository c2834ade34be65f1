// Zobrist keys of positions.
#pragma once

#include "board/board.h"

extern uint64_t pieceKeys[12][64];
extern uint64_t castleKeys[16];
extern uint64_t epKeys[8];
// Each draw advances it, so repeating InitPositionKeys without resetting it yields different keys.
extern uint64_t randomSeed;

void InitPositionKeys();
uint64_t ComputePositionKey(const Position* pos);
uint64_t ComputePawnKey(const Position* pos);
