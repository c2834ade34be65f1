// Pseudo-legal move generation in a fixed, colour-symmetric order, and the
// pseudo-legality test of a single move word.
#pragma once

#include "board/board.h"

// Captures and all promotions of the side to move; returns the end written.
Move* GenerateCaptures(const Position* pos, Move* list);
// Every other move, castling included.
Move* GenerateQuietMoves(const Position* pos, Move* list);
// 1 when the move follows the rules of piece movement in the position (own-king
// safety aside).
int32_t IsPseudoLegal(const Position* pos, Move move);

// For a move of the side to move that captures nothing and is neither
// castling nor en passant, in a position where that side is not in check:
// whether its king stays unattacked after the move, exactly as making the move
// and asking IsSquareAttacked would tell, without making it.
bool QuietMoveKeepsKingSafe(const Position* pos, Move move);

// For the same kind of move, in a legal position: whether the enemy king is
// attacked after the move, exactly as making the move and asking
// IsSquareAttacked would tell, without making it.
bool QuietMoveGivesCheck(const Position* pos, Move move);

// For any move of the side to move but castling and en passant: whether its
// king is attacked after the move, exactly as making the move and asking
// IsSquareAttacked would tell, without making it.
bool MoveLeavesKingAttacked(const Position* pos, Move move);

// The side to move's king and every man of that side that may be pinned to
// it: each first man of the side on a line from the king that an enemy
// slider of that line's kind, next behind it, attacks. In a position where
// the side is not in check, a move (castling and en passant aside) by a man
// outside this set cannot leave the king attacked: only the from-square is
// emptied, and a slider that would look through it stands behind a man of
// the set. The set may hold more men than are pinned.
Bitboard KingAndPinCandidates(const Position* pos);

// Strict test for move words that come from text or files: the word must equal
// a move the generators produce here, and must not leave the mover's king
// attacked.
bool IsLegalMove(Position* pos, Move move);
