#include "eval/exchange.h"

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/tables.h"
#include "eval/params.h"

namespace {

constexpr int32_t ExchangeValue[7] = {80, 325, 335, 500, 975, 0, 0};

// Sliders of both colours that reach `to` through the given occupancy.
inline Bitboard DiagonalAttackers(const Position* pos, Bitboard occ, Square to) {
    return (pos->typeBitboard[Bishop] | pos->typeBitboard[Queen]) & BishopLineAttacks(occ, to);
}
inline Bitboard StraightAttackers(const Position* pos, Bitboard occ, Square to) {
    return (pos->typeBitboard[Rook] | pos->typeBitboard[Queen]) & RookLineAttacks(occ, to);
}

// Removing a piece of this type from the line to `to` may uncover sliders behind it.
inline Bitboard Uncovered(const Position* pos, PieceType type, Bitboard occ, Square to) {
    Bitboard more = 0;
    if (type == Pawn || type == Bishop || type == Queen) more |= DiagonalAttackers(pos, occ, to);
    if (type == Rook || type == Queen) more |= StraightAttackers(pos, occ, to);
    return more;
}

}  // namespace

int32_t EvaluateExchange(const Position* pos, Square from, Square to) {
    // Every capture removes one attacker, so 32 men bound the list.
    int32_t gain[40];
    Bitboard attackers = GetAttackers(pos, to);
    Bitboard occ = Occupied(pos) ^ SquareBit(from);
    const PieceType mover = TypeOf(pos->board[from]);
    gain[0] = ExchangeValue[TypeOf(pos->board[to])];
    attackers |= Uncovered(pos, mover, occ, to);
    attackers &= occ;

    Colour side = pos->sideToMove ^ 1;
    if (!(attackers & pos->colourBitboard[side])) return gain[0];
    if (mover == King) return -32765;

    PieceType onSquare = mover;
    int32_t k = 1, n;
    for (;;) {
        gain[k] = ExchangeValue[onSquare] - gain[k - 1];
        // The side's least valuable attacker, lowest square first.
        const Bitboard own = attackers & pos->colourBitboard[side];
        PieceType type = Pawn;
        Bitboard set = 0;
        for (; type <= King; ++type)
            if ((set = own & pos->typeBitboard[type])) break;
        const Square s = GetFirstSquare(set);
        occ ^= SquareBit(s);
        attackers |= Uncovered(pos, type, occ, to);
        onSquare = type;
        attackers &= occ;
        side ^= 1;
        if (!(attackers & pos->colourBitboard[side])) {
            n = k;
            break;
        }
        if (type == King) {
            gain[k + 1] = 32765;
            n = k + 1;
            break;
        }
        ++k;
    }
    for (int32_t i = n; i >= 1; --i) gain[i - 1] = -(-gain[i - 1] > gain[i] ? -gain[i - 1] : gain[i]);
    return gain[0];
}

int32_t IsBadCapture(const Position* pos, Move move) {
    const Square from = MoveFrom(move), to = MoveTo(move);
    const PieceType mover = TypeOf(pos->board[from]);
    const PieceType victim = TypeOf(pos->board[to]);
    if (mover == Pawn) return 0;
    if ((mover == Knight || mover == Bishop) && victim != Pawn) return 0;
    if (engineParameters.pieceValue[victim] >= engineParameters.pieceValue[mover]) return 0;
    const Colour side = pos->sideToMove;
    if (pawnAttacks[side][to] & PiecesOf(pos, side ^ 1, Pawn)) return 1;
    return EvaluateExchange(pos, from, to) < -engineParameters.badCaptureMargin;
}
