// Where a quiet move of the side to move could check the enemy king: a quick
// first test, worked out once for a position, that clears most quiet moves
// before QuietMoveGivesCheck looks at them one by one.
#pragma once

#include "board/attacks.h"
#include "board/board.h"
#include "board/tables.h"

struct CheckSquares {
    Bitboard direct[6];   // by the mover's type: target squares that reach the enemy king as the men stand
    Bitboard uncovering;  // men of the side whose leaving may open a line of one of its sliders onto that king
};

inline void FindCheckSquares(const Position* pos, CheckSquares* squares) {
    const Colour side = pos->sideToMove, enemy = side ^ 1;
    const Square king = pos->kingSquare[enemy];
    const Bitboard occ = Occupied(pos), own = pos->colourBitboard[side];
    const Bitboard* t = pos->typeBitboard;
    const Bitboard diagonal = BishopLineAttacks(occ, king), straight = RookLineAttacks(occ, king);
    squares->direct[Pawn] = pawnAttacks[enemy][king];
    squares->direct[Knight] = knightAttacks[king];
    squares->direct[Bishop] = diagonal;
    squares->direct[Rook] = straight;
    squares->direct[Queen] = diagonal | straight;
    squares->direct[King] = kingAttacks[king];
    Bitboard uncovering = 0;
    if (own & (t[Bishop] | t[Queen]) & bishopEmptyAttacks[king]) uncovering |= diagonal & own;
    if (own & (t[Rook] | t[Queen]) & rookEmptyAttacks[king]) uncovering |= straight & own;
    squares->uncovering = uncovering;
}

// For a quiet move (nothing taken, neither castling nor en passant nor a
// promotion): false only where QuietMoveGivesCheck is false. The mover
// reaches the king from its new square along a line open now, unless the
// square it leaves lies on that line: then it is the first man from the king
// there and in `uncovering`, or a man in between keeps the line shut. Any
// other check runs through the square it leaves, the first man from the king
// on a line that a slider of the side could take
// (CheckSquares.NeverMissesACheckOfAQuietMove).
inline bool MayGiveCheck(const CheckSquares* squares, PieceType type, Square from, Square to) {
    return ((squares->direct[type] & SquareBit(to)) | (squares->uncovering & SquareBit(from))) != 0;
}
