/*
 * Finds attacks in both directions, onto a square and from it, by combining fixed step tables with
 * line lookups that depend on the occupancy.
 */
#include "board/attacks.h"

AttackCache attackCache = [] {
    AttackCache cache{};
    // A zeroed key would match a square whose diagonals are empty and return the zeroed attack
    // set.
    for (Square s = 0; s < 64; ++s) cache.bishopKey[s] = UnfilledCacheKey;
    return cache;
}();

Bitboard GetAttackers(const Position* pos, Square s) {
    Bitboard occ = Occupied(pos);
    const Bitboard* t = pos->typeBitboard;
    // Looks outward from s, so the pawn tables take the opposite colour: black pawns attacking e4
    // stand on d5 and f5, which a white pawn on e4 would attack.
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
        default:
            return 0;
    }
}
