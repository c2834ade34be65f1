/*
 * Tells who attacks a square and what a piece attacks, joining the pawn, knight and king tables
 * with slider lookups on the current occupancy. The three queries read those tables directly and
 * leave the bishop memo alone. InitBoardTables must have run first, or they find empty sets.
 */
#include "board/attacks.h"

// Zero is a genuine key, that of empty diagonals, so a zeroed entry would count as a hit and
// return no attacks.
AttackCache attackCache = [] {
    AttackCache cache{};
    for (Square s = 0; s < 64; ++s) cache.bishopKey[s] = UnfilledCacheKey;
    return cache;
}();

int32_t IsSquareAttacked(const Position* pos, Square s, Colour side) {
    Bitboard attackers = pos->colourBitboard[side];
    // Looks back from s: white pawns hitting e4 stand on d3 and f3, the squares a black pawn on e4
    // attacks.
    if (attackers & pos->typeBitboard[Pawn] & pawnAttacks[side ^ 1][s]) return 1;
    if (attackers & pos->typeBitboard[Knight] & knightAttacks[s]) return 1;
    Bitboard occ = Occupied(pos);
    // Sliders are looked up only when one stands on a line through the square.
    Bitboard diagonal = attackers & (pos->typeBitboard[Bishop] | pos->typeBitboard[Queen]) & bishopEmptyAttacks[s];
    if (diagonal && (diagonal & BishopLineAttacks(occ, s))) return 1;
    Bitboard straight = attackers & (pos->typeBitboard[Rook] | pos->typeBitboard[Queen]) & rookEmptyAttacks[s];
    if (straight && (straight & RookLineAttacks(occ, s))) return 1;
    return (attackers & pos->typeBitboard[King] & kingAttacks[s]) != 0;
}

Bitboard GetAttackers(const Position* pos, Square s) {
    Bitboard occ = Occupied(pos);
    const Bitboard* t = pos->typeBitboard;
    return (PiecesOf(pos, Black, Pawn) & pawnAttacks[White][s]) | (PiecesOf(pos, White, Pawn) & pawnAttacks[Black][s]) |
           (t[Knight] & knightAttacks[s]) | (t[King] & kingAttacks[s]) |
           ((t[Bishop] | t[Queen]) & BishopLineAttacks(occ, s)) | ((t[Rook] | t[Queen]) & RookLineAttacks(occ, s));
}

Bitboard GetPieceAttacks(const Position* pos, Square s) {
    PieceCode code = pos->board[s];
    Bitboard occ = Occupied(pos);
    switch (TypeOf(code)) {
        case Pawn:
            return pawnAttacks[ColourOf(code)][s];
        case Knight:
            return knightAttacks[s];
        case Bishop:
            return BishopLineAttacks(occ, s);
        case Rook:
            return RookLineAttacks(occ, s);
        case Queen:
            return BishopLineAttacks(occ, s) | RookLineAttacks(occ, s);
        case King:
            return kingAttacks[s];
        // EmptySquare is 12, and 12 >> 1 gives NoPieceType, which ends here.
        default:
            return 0;
    }
}
