// FEN set-up, the position command, and moves as coordinate text.
#pragma once

#include <string>

#include "board/board.h"

constexpr const char* StartPositionFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Sets every field of the position from FEN text. The text is checked first:
// on any fault the position is left untouched and false is returned. The
// half-move clock and move number are not read.
bool SetPositionFromFen(Position* pos, const char* fen);

// The "position" command: the start position or a FEN, then the moves after
// the word "moves".
void HandlePosition(Position* pos, const char* text);

// Plays each blank-separated move in turn; the first word that is not a legal
// move ends the list (earlier moves stay played).
void ApplyMoveList(Position* pos, const char* text);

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
