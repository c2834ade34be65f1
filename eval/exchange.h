// Static exchange evaluation: the material outcome of a series of captures on
// one square, with its own fixed piece values (a pawn is 80 here).
#pragma once

#include "board/board.h"
#include "board/tables.h"
#include "eval/params.h"

// The exchange's own piece values, by type (a pawn is 80; the king and an
// empty square count nothing).
constexpr int32_t ExchangeValue[7] = {80, 325, 335, 500, 975, 0, 0};

// Balance, in exchange values, of moving the piece on `from` to `to` and
// letting both sides recapture while it pays; positive is good for the side
// to move. The piece on `from` counts as the side to move's whatever its
// colour. A king stepping onto an attacked square gives -32765.
int32_t EvaluateExchange(const Position* pos, Square from, Square to);
// EvaluateExchange(pos, from, to) < bound, the exchange played only as far as
// the comparison needs.
bool ExchangeIsBelow(const Position* pos, Square from, Square to, int32_t bound);

// 1 when the capture of the side to move is judged to lose material: never
// for a pawn, nor for a knight or bishop taking more than a pawn, nor when the
// victim is worth as much as the mover in the evaluation's values; else when
// an enemy pawn guards the square, or the exchange there loses more than the
// margin. The picker and the quiescence search ask it for nearly every capture
// they try, so it is inlined into them
// (Exchange.AgreesWithTheDefinitionAlongRandomGames checks it too).
inline int32_t IsBadCapture(const Position* pos, Move move) {
    const Square from = MoveFrom(move), to = MoveTo(move);
    const PieceType mover = TypeOf(pos->board[from]);
    const PieceType victim = TypeOf(pos->board[to]);
    if (mover == Pawn) return 0;
    if ((mover == Knight || mover == Bishop) && victim != Pawn) return 0;
    if (engineParameters.pieceValue[victim] >= engineParameters.pieceValue[mover]) return 0;
    const Colour side = pos->sideToMove;
    if (pawnAttacks[side][to] & PiecesOf(pos, side ^ 1, Pawn)) return 1;
    // An enemy knight or bishop that attacks the square takes back first or
    // after a cheaper man, so the exchange is worth at most victim - mover +
    // that man (either side may stop, the other side takes on): where that
    // already loses more than the margin, the exchange need not be played out.
    // A bishop that sees the square now still sees it once the mover has left
    // (Exchange.AgreesWithTheDefinitionAlongRandomGames).
    const int32_t limit = -engineParameters.badCaptureMargin;
    const int32_t afterRecapture = ExchangeValue[victim] - ExchangeValue[mover];
    if (afterRecapture + ExchangeValue[Knight] < limit && (knightAttacks[to] & PiecesOf(pos, side ^ 1, Knight)))
        return 1;
    if (afterRecapture + ExchangeValue[Bishop] < limit) {
        const Bitboard bishops = PiecesOf(pos, side ^ 1, Bishop) & bishopEmptyAttacks[to];
        if (bishops && (bishops & BishopLineAttacks(Occupied(pos), to))) return 1;
    }
    return ExchangeIsBelow(pos, from, to, limit);
}
