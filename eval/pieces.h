// Knight, bishop, rook and queen terms of one colour (attacks, mobility,
// placement, king-zone pressure), and the threat and space terms that read
// the finished attack maps.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/evalrecord.h"

void EvaluateKnights(EvalRecord* record, const Position* pos, Colour c);
void EvaluateBishops(EvalRecord* record, const Position* pos, Colour c);
void EvaluateRooks(EvalRecord* record, const Position* pos, Colour c);
void EvaluateQueens(EvalRecord* record, const Position* pos, Colour c);
// The four above for one colour, knights to queens, in one pass that keeps
// its sums in locals (EvalPieces.OnePassAddsWhatTheFourTermsAdd).
void EvaluatePiecesOf(EvalRecord* record, const Position* pos, Colour c);
void EvaluateThreatsAndSpace(EvalRecord* record, const Position* pos, Colour c);

// By king square, the squares from which a bishop or a rook reaches a square
// next to that king on an empty board: the board's bishopReachesKingRing and
// rookReachesKingRing read by king square, one bit per piece square
// (EvalPieces.KingRingReachMatchesTheBoardTables).
struct KingRingReachTable {
    Bitboard bishop[64];
    Bitboard rook[64];
};
extern const KingRingReachTable kingRingReach;

// Whether the queen of colour c on s can step to t, a square next to the enemy
// king, without losing the exchange there: EvaluateExchange(pos, s, t) >= 0,
// answered at once where no other man of c could join the exchange
// (EvalPieces.QueenContactMatchesTheExchange).
bool QueenContactIsSafe(const Position* pos, Colour c, Square s, Square t);

// The outpost term of one piece, which the unit tests check apart from the
// piece terms that call it: the base for a square no enemy pawn can ever
// attack, and the outpost table's value when an own pawn defends it.
void EvaluateOutpost(EvalRecord* record, Colour c, PieceType type, Square s);
// The squares in front of s on its file as colour c sees forward, from a
// table: SpanForward of the square (EvalPieces.SquaresAheadOnFileAreTheForwardSpan).
Bitboard SquaresAheadOnFile(Colour c, Square s);
