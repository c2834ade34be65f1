// Attack queries on a position, and the per-square memo of slider attacks.
#pragma once

#include "board/board.h"
#include "board/tables.h"

// The last bishop attack set computed for each square, with the occupancy
// (masked to the square's empty-board diagonals) it was computed for: it saves
// the two line lookups where the build has no slider tables (32-bit ARM).
// Where it has them, one table read costs less than testing the memo, and the
// memo stays unused. Rook attacks are never kept: the rank lookup is a shift
// and the file lookup one multiplication, cheaper than testing and filling a
// memo entry.
struct AttackCache {
    Bitboard bishopKey[64];
    Bitboard bishopAttacks[64];
};

extern AttackCache attackCache;

// A masked key never holds the square itself, so all ones marks an unfilled entry.
constexpr Bitboard UnfilledCacheKey = ~0ULL;

#if VELKOR_SLIDER_TABLES
inline Bitboard GetBishopAttacks(AttackCache*, Bitboard occ, Square s) { return BishopLineAttacks(occ, s); }
#else
inline Bitboard GetBishopAttacks(AttackCache* cache, Bitboard occ, Square s) {
    Bitboard key = occ & bishopEmptyAttacks[s];
    if (cache->bishopKey[s] == key) return cache->bishopAttacks[s];
    Bitboard attacks = BishopLineAttacks(occ, s);
    cache->bishopKey[s] = key;
    cache->bishopAttacks[s] = attacks;
    return attacks;
}
#endif

inline Bitboard GetQueenAttacks(AttackCache* cache, Bitboard occ, Square s) {
    Bitboard diagonal = GetBishopAttacks(cache, occ, s);
    return diagonal | RookLineAttacks(occ, s);
}

// 1 when a piece of `side` attacks square s. The search asks it at every node
// and after moves, so it is inlined into its callers: pawns, knights and the
// king in one test, then the sliders, each kind looked up only when one
// stands on a line through the square. The answer does not depend on the
// order of the tests (Attacks.QueriesAgreeWithRaysWalkedOnTheBoard).
__attribute__((always_inline)) inline int32_t IsSquareAttacked(const Position* pos, Square s, Colour side) {
    const Bitboard* t = pos->typeBitboard;
    const Bitboard attackers = pos->colourBitboard[side];
    const Bitboard steppers = (t[Pawn] & pawnAttacks[side ^ 1][s]) | (t[Knight] & knightAttacks[s]) | (t[King] & kingAttacks[s]);
    if (attackers & steppers) return 1;
    const Bitboard occ = pos->colourBitboard[White] | pos->colourBitboard[Black];
    const Bitboard diagonal = attackers & (t[Bishop] | t[Queen]) & bishopEmptyAttacks[s];
    if (diagonal && (diagonal & BishopLineAttacks(occ, s))) return 1;
    const Bitboard straight = attackers & (t[Rook] | t[Queen]) & rookEmptyAttacks[s];
    return straight && (straight & RookLineAttacks(occ, s));
}
// Every piece of either colour attacking s.
Bitboard GetAttackers(const Position* pos, Square s);
// The squares the piece on s attacks (empty for an empty square).
Bitboard GetPieceAttacks(const Position* pos, Square s);
