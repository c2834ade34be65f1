#include "eval/exchange.h"

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/tables.h"
#include "eval/params.h"

namespace {

// Taking a man of this type off a line through `to` may uncover sliders behind
// it: pawns, bishops and queens along the diagonals, rooks and queens along
// the ranks and files (a knight or king uncovers nothing).
constexpr bool OpensDiagonals(PieceType type) { return type == Pawn || type == Bishop || type == Queen; }
constexpr bool OpensStraights(PieceType type) { return type == Rook || type == Queen; }

// The exchange of EvaluateExchange. With Decide, it is left as soon as the
// bounds reached settle how its value compares with `bound`, and what is
// returned then compares with `bound` as the value would: a ceiling below it,
// a floor at or above it.
template <bool Decide>
int32_t PlayExchange(const Position* pos, Square from, Square to, int32_t bound) {
    const Bitboard* t = pos->typeBitboard;
    const Bitboard occAll = Occupied(pos);
    const PieceType mover = TypeOf(pos->board[from]);
    const int32_t taken = ExchangeValue[TypeOf(pos->board[to])];
    Bitboard occ = occAll ^ SquareBit(from);

    // The sliders of both colours on the empty-board lines through `to`, the
    // mover aside: only they can ever join along a line, so where there are
    // none the line lookups are left out, and where every one still standing
    // is counted already a new lookup could add nothing.
    const Bitboard diagonal = (t[Bishop] | t[Queen]) & bishopEmptyAttacks[to] & occ;
    const Bitboard straight = (t[Rook] | t[Queen]) & rookEmptyAttacks[to] & occ;

    // Every attacker of `to` once the mover has left `from`. A line set only
    // grows as men leave it, so one lookup, through the board without the
    // mover where its leaving opens lines of that kind and through the full
    // board where not, gives what a lookup before and one after it would.
    Bitboard attackers = (PiecesOf(pos, Black, Pawn) & pawnAttacks[White][to]) |
                         (PiecesOf(pos, White, Pawn) & pawnAttacks[Black][to]) | (t[Knight] & knightAttacks[to]) |
                         (t[King] & kingAttacks[to]);
    if (diagonal) attackers |= diagonal & BishopLineAttacks(OpensDiagonals(mover) ? occ : occAll, to);
    if (straight) attackers |= straight & RookLineAttacks(OpensStraights(mover) ? occ : occAll, to);
    attackers &= occ;

    const Colour us = pos->sideToMove, them = us ^ 1;
    if (!(attackers & pos->colourBitboard[them])) return taken;
    if (mover == King) return -32765;

    // The balance after each capture, from the mover's side: b0 = taken,
    // b1 = b0 - the mover, b2 = b1 + the first recapturer, and so on. Either
    // side may stop before any capture of its own, so the exchange is worth
    // min(b0, max(b1, min(b2, ...))). Read from the outside in, that is the
    // innermost balance held between a floor and a ceiling: each balance the
    // mover's side reaches lowers the ceiling, each the other side reaches
    // raises the floor, and a balance beyond the other bound decides the value
    // whatever follows. A king does not take where the other side can take it
    // back: the value is then the bound that other side's last capture set.
    int32_t floor = -65536, ceiling = taken, balance = taken;
    PieceType onSquare = mover;
    // The side's least valuable attacker, lowest square first, leaves its
    // square (the types tested one by one, the king last without a test: it
    // is all that is left); sliders behind it join. The lookup is needed only
    // while some slider on the lines is still standing and not yet counted.
    auto take = [&](Colour side) {
        const Bitboard own = attackers & pos->colourBitboard[side];
        PieceType type;
        Bitboard set;
        if ((set = own & t[Pawn]))
            type = Pawn;
        else if ((set = own & t[Knight]))
            type = Knight;
        else if ((set = own & t[Bishop]))
            type = Bishop;
        else if ((set = own & t[Rook]))
            type = Rook;
        else if ((set = own & t[Queen]))
            type = Queen;
        else
            type = King, set = own;
        occ ^= set & (0 - set);
        if (OpensDiagonals(type) && (diagonal & occ & ~attackers)) attackers |= diagonal & BishopLineAttacks(occ, to);
        if (OpensStraights(type) && (straight & occ & ~attackers)) attackers |= straight & RookLineAttacks(occ, to);
        attackers &= occ;
        return type;
    };
    for (;;) {
        balance -= ExchangeValue[onSquare];
        if (balance >= ceiling) return ceiling;
        onSquare = take(them);
        if (!(attackers & pos->colourBitboard[us])) return balance > floor ? balance : floor;
        if (onSquare == King) return ceiling;
        if (balance > floor) floor = balance;
        // The value is now at least the floor, and at most the floor or the
        // balance once the mover's side takes back, whatever follows: with
        // the floor below the bound, that balance below it settles it too.
        // (Leaving later, after the mover's side has taken back, saves less
        // than the tests cost.)
        if (Decide && floor >= bound) return floor;
        if (Decide && balance + ExchangeValue[onSquare] < bound) return balance + ExchangeValue[onSquare];

        balance += ExchangeValue[onSquare];
        if (balance <= floor) return floor;
        onSquare = take(us);
        if (!(attackers & pos->colourBitboard[them])) return balance < ceiling ? balance : ceiling;
        if (onSquare == King) return floor;
        if (balance < ceiling) ceiling = balance;
    }
}

}  // namespace

// Exchange.AgreesWithTheDefinitionAlongRandomGames holds it to the plain form:
// GetAttackers, and every line looked up again after each man that leaves it.
int32_t EvaluateExchange(const Position* pos, Square from, Square to) { return PlayExchange<false>(pos, from, to, 0); }

// Exchange.DecidedComparisonsAgreeWithTheFullExchange holds it to EvaluateExchange.
bool ExchangeIsBelow(const Position* pos, Square from, Square to, int32_t bound) {
    return PlayExchange<true>(pos, from, to, bound) < bound;
}
