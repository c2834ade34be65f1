/*
 * Prepares the evaluation record for a position: clears the sums kept per colour, sets the pawn
 * attack maps and works out the lines seen from both king squares. The pawn maps are either
 * computed from the position or copied from a pawn hash entry that SetPawnMaps has filled; both
 * ways give the same record for the same pawns.
 */
#include "eval/evalrecord.h"

#include "board/bitboard.h"
#include "board/tables.h"

EvalRecord evalRecord;

namespace {

[[gnu::always_inline]] inline void ResetPieceSums(EvalRecord* record) {
    for (Colour c = White; c <= Black; ++c) {
        record->kingAttackScore[c] = 0;
        record->kingAttackWeight[c] = 0;
        record->kingAttackers[c] = 0;
        record->mobilityMg[c] = 0;
        record->mobilityEg[c] = 0;
        record->positionalMg[c] = 0;
        record->positionalEg[c] = 0;
    }
}

// Straight from the line tables: these lookups would only churn the attack
// cache entries of the king squares.
[[gnu::always_inline]] inline void SetKingLines(EvalRecord* record, const Position* pos) {
    // Both colours' pieces block these lines, which are the squares a bishop or rook standing on
    // the king's square would attack.
    const Bitboard occ = Occupied(pos);
    for (Colour c = White; c <= Black; ++c) {
        record->kingDiagonals[c] = BishopLineAttacks(occ, pos->kingSquare[c]);
        record->kingStraights[c] = RookLineAttacks(occ, pos->kingSquare[c]);
    }
}

}  // namespace

// The fills are built from the attack maps, so those must be set first. White fills north and
// Black south, each in the direction its pawns advance.
void SetPawnMaps(PawnHashEntry* entry, const Position* pos) {
    entry->pawnAttackMap[White] = GetWhitePawnAttacks(PiecesOf(pos, White, Pawn));
    entry->pawnAttackMap[Black] = GetBlackPawnAttacks(PiecesOf(pos, Black, Pawn));
    entry->pawnAttackFill[White] = FillNorth(entry->pawnAttackMap[White]);
    entry->pawnAttackFill[Black] = FillSouth(entry->pawnAttackMap[Black]);
}

// The entry must have been filled for this position's pawns, as nothing here compares them. King
// lines depend on all pieces, so they are worked out anew.
void InitEvalAttacksFrom(EvalRecord* record, const Position* pos, const PawnHashEntry* pawns) {
    ResetPieceSums(record);
    for (Colour c = White; c <= Black; ++c) {
        record->pawnAttackMap[c] = pawns->pawnAttackMap[c];
        record->allAttacks[c] = pawns->pawnAttackMap[c];
        record->pawnAttackFill[c] = pawns->pawnAttackFill[c];
    }
    SetKingLines(record, pos);
}

void InitEvalAttacks(EvalRecord* record, const Position* pos) {
    ResetPieceSums(record);
    record->pawnAttackMap[White] = GetWhitePawnAttacks(PiecesOf(pos, White, Pawn));
    record->pawnAttackMap[Black] = GetBlackPawnAttacks(PiecesOf(pos, Black, Pawn));
    // The union of attacks starts with the pawns alone; the king lines set below are not added to
    // it.
    record->allAttacks[White] = record->pawnAttackMap[White];
    record->allAttacks[Black] = record->pawnAttackMap[Black];
    record->pawnAttackFill[White] = FillNorth(record->pawnAttackMap[White]);
    record->pawnAttackFill[Black] = FillSouth(record->pawnAttackMap[Black]);
    SetKingLines(record, pos);
}
