#include "eval/exchange.h"

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/tables.h"
#include "eval/params.h"

namespace {

constexpr int32_t ExchangeValue[7] = {80, 325, 335, 500, 975, 0, 0};

// Taking a man of this type off a line through `to` may uncover sliders behind
// it: pawns, bishops and queens along the diagonals, rooks and queens along
// the ranks and files (a knight or king uncovers nothing).
constexpr bool OpensDiagonals(PieceType type) { return type == Pawn || type == Bishop || type == Queen; }
constexpr bool OpensStraights(PieceType type) { return type == Rook || type == Queen; }

}  // namespace

// Exchange.AgreesWithTheDefinitionAlongRandomGames holds it to the plain form:
// GetAttackers, and every line looked up again after each man that leaves it.
int32_t EvaluateExchange(const Position* pos, Square from, Square to) {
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

    Colour side = pos->sideToMove ^ 1;
    if (!(attackers & pos->colourBitboard[side])) return taken;
    if (mover == King) return -32765;

    // Every capture removes one attacker, so 32 men bound the list.
    int32_t gain[40];
    gain[0] = taken;
    PieceType onSquare = mover;
    int32_t k = 1, n;
    for (;;) {
        gain[k] = ExchangeValue[onSquare] - gain[k - 1];
        // The side's least valuable attacker, lowest square first.
        const Bitboard own = attackers & pos->colourBitboard[side];
        PieceType type = Pawn;
        Bitboard set;
        while (!(set = own & t[type])) ++type;
        occ ^= set & (0 - set);
        // Sliders behind it join; the lookup is needed only while some slider
        // on the lines is still standing and not yet counted.
        if (OpensDiagonals(type) && (diagonal & occ & ~attackers))
            attackers |= diagonal & BishopLineAttacks(occ, to);
        if (OpensStraights(type) && (straight & occ & ~attackers))
            attackers |= straight & RookLineAttacks(occ, to);
        attackers &= occ;
        onSquare = type;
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
