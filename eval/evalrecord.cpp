#include "eval/evalrecord.h"

#include "board/bitboard.h"
#include "board/tables.h"

EvalRecord evalRecord;

void InitEvalAttacks(EvalRecord* record, const Position* pos) {
    for (Colour c = White; c <= Black; ++c) {
        record->kingAttackScore[c] = 0;
        record->kingAttackWeight[c] = 0;
        record->kingAttackers[c] = 0;
        record->mobilityMg[c] = 0;
        record->mobilityEg[c] = 0;
        record->positionalMg[c] = 0;
        record->positionalEg[c] = 0;
    }
    record->pawnAttackMap[White] = GetWhitePawnAttacks(PiecesOf(pos, White, Pawn));
    record->pawnAttackMap[Black] = GetBlackPawnAttacks(PiecesOf(pos, Black, Pawn));
    record->allAttacks[White] = record->pawnAttackMap[White];
    record->allAttacks[Black] = record->pawnAttackMap[Black];
    record->pawnAttackFill[White] = FillNorth(record->pawnAttackMap[White]);
    record->pawnAttackFill[Black] = FillSouth(record->pawnAttackMap[Black]);
    // Straight from the line tables: these lookups would only churn the
    // attack cache entries of the king squares.
    const Bitboard occ = Occupied(pos);
    for (Colour c = White; c <= Black; ++c) {
        record->kingDiagonals[c] = BishopLineAttacks(occ, pos->kingSquare[c]);
        record->kingStraights[c] = RookLineAttacks(occ, pos->kingSquare[c]);
    }
}
