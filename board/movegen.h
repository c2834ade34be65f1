// Pseudo-legal move generation in a fixed, colour-symmetric order, and the
// pseudo-legality test of a single move word.
#pragma once

#include "board/board.h"

// Captures and all promotions of the side to move; returns the end written.
Move* GenerateCaptures(const Position* pos, Move* list);
// Every other move, castling included.
Move* GenerateQuietMoves(const Position* pos, Move* list);

// The castling rules of the generators: the right held, king and rook on
// their home squares, the squares between them empty, and neither the king's
// square nor the one it passes attacked (the square it lands on is left to
// the legality test).
bool CanCastleShort(const Position* pos, Colour side);
bool CanCastleLong(const Position* pos, Colour side);

// 1 when a move word (a hash move, a killer, a book move) passes the tests
// below. Every move the generators write passes them; they fall short of the
// rules of piece movement where noted, and leave the safety of the mover's
// king aside. The mover's man must stand on from and no man of its own on to;
// then, by kind:
// - en passant: a pawn moving onto epSquare, from any square;
// - double push: a pawn moving onto an empty square numbered above from (below
//   for Black) whose square to ^ 8 is empty too; neither the distance, nor the
//   file, nor the start rank is looked at;
// - castling: from the king's home square, by the generators' castling rules
//   for the side of it that to lies on (the exact to-square is not looked at);
// - any other pawn move: one step forward onto an empty square or one step
//   diagonally forward onto an enemy man, a promotion kind being needed from
//   the seventh rank but allowed from any;
// - any other man: a square it attacks, without a promotion kind.
int32_t IsPseudoLegal(const Position* pos, Move move);

// What making the move and asking IsSquareAttacked would tell, without making
// it (MoveGen.QuietMoveLegalityAndChecksWithoutMakingTheMove). For a move that
// captures nothing and is neither castling nor en passant, the side to move
// not in check: its king stays unattacked.
bool QuietMoveKeepsKingSafe(const Position* pos, Move move);
// For the same kind of move, in a legal position: the enemy king is attacked.
bool QuietMoveGivesCheck(const Position* pos, Move move);
// For any move but castling and en passant: the mover's king is attacked.
bool MoveLeavesKingAttacked(const Position* pos, Move move);

// The side to move's king and each first man of that side on a line from the
// king with an enemy slider of the line's kind next behind it: a set that
// holds every pinned man, and perhaps a few more. Out of check, a move by a man
// outside it (castling and en passant aside) keeps the king safe
// (MoveGen.MovesOfMenOutsideTheKingAndPinCandidatesKeepTheKingSafe).
Bitboard KingAndPinCandidates(const Position* pos);

// Strict test for move words that come from text or files: the word must equal
// a move the generators produce here, and must not leave the mover's king
// attacked.
bool IsLegalMove(Position* pos, Move move);
