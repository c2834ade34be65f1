// Helpers shared by the unit tests.
#pragma once

#include <string>

#include "board/board.h"

// Builds the engine's tables once and replaces every outside input (standard
// input, the clock where a test asks) by test doubles.
void InitTestEngine();

// A position from FEN; the test fails when the FEN is refused.
Position PositionFromFen(const std::string& fen);

// The same position with ranks mirrored and colours swapped.
std::string MirrorFen(const std::string& fen);

// Every pseudo-legal move from the two generators, as text, in their order.
std::string GeneratedMoves(const Position& pos);
