// Console commands for testing: print, eval, signature and bench.
#pragma once

#include <cstdint>

#include "board/board.h"

void PrintBoard(const Position* pos);
void PrintEvaluation(const Position* pos);
void PrintSignature();
void RunBench(int32_t depth);
