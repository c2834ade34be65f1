// Helpers shared by the unit tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/board.h"

struct EvalRecord;

// The square of a name such as "e4".
constexpr Square Sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

// The set of the named squares.
Bitboard Squares(std::initializer_list<const char*> names);

// The move word from one named square to another.
constexpr Move M(const char* from, const char* to, MoveKind kind = Normal) { return MakeMoveWord(Sq(from), Sq(to), kind); }

// Builds the engine's tables once and replaces every outside input (standard
// input, the clock where a test asks) by test doubles.
void InitTestEngine();

// The input source of the test binary: no line ever waits and reading finds
// the end. CI has no standard input, so no unit test may read the real one.
void UseSilentInput();

// A position from FEN; the test fails when the FEN is refused.
Position PositionFromFen(const std::string& fen);

// The same position with ranks mirrored and colours swapped.
std::string MirrorFen(const std::string& fen);

// The first `halfMoves` moves of a long game from the start position without
// a capture or pawn move: the knights of both sides walk rounds of different
// lengths, so that a position comes back only after 80 half-moves.
std::string ReversibleMoves(int halfMoves);

// The moves of [begin, end) that leave the mover's king safe, in their order.
std::vector<Move> MovesThatKeepTheKingSafe(Position* pos, const Move* begin, const Move* end);

// The FEN of a board written square by square from a1 to h8 ('.' for an
// empty square), with the side to move and no castling or en passant.
std::string FenOfBoard(const std::string& board, bool whiteToMove);

// Every pseudo-legal move from the two generators, as text, in their order.
std::string GeneratedMoves(const Position& pos);

// The positions along random games, for tests that hold a fast routine to a
// straightforward one: from each of the sixteen bench positions, `games` games
// of up to `plies` random legal moves (a capture every third move where
// there is one, so that the material comes off the board), each position
// listed before its move is made.
std::vector<Position> RandomGamePositions(uint32_t seed, int games, int plies);

// Runs every term of the evaluation that fills the attack maps (allAttacks
// and the king-zone counts), in the evaluation's own order, on a reset record.
void BuildEvalAttackMaps(EvalRecord* r, const Position* pos);
