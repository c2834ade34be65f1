// Moves as coordinate text ("e2e4", "e7e8q"): reading and writing them.
#pragma once

#include <string>

#include "board/board.h"

// The text names a square in its first two characters ("a1" to "h8").
bool HasSquareName(const char* text);
// The square that the first two characters name; they must name one.
Square SquareFromName(const char* text);

// The move that the text denotes in the position, by the rules of coordinate
// notation; no legality test. The text must hold at least four characters.
Move ParseMove(const Position* pos, const char* text);

// Reads a word as a move and accepts it only if it is legal in the position;
// NoMove otherwise.
Move ParseLegalMove(Position* pos, const char* word);

// The word names two squares in its first four characters.
bool HasMoveSquares(const char* word);

void FormatMove(Move move, char* buffer);  // buffer of at least 6 characters
void PrintMove(Move move);
// Text of each move up to the first NoMove, each followed by one blank.
void FormatPvLine(const Move* moves, char* buffer);
std::string MoveText(Move move);
