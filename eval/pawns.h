// Pawn structure, cached by pawn key, and the passed-pawn terms that depend
// on pieces and attacks and are computed afresh in every full evaluation.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/evalrecord.h"

// The pawn hash entry of the position's pawns, computed and stored there
// first when it holds other pawns (then pawnMg and pawnEg hold each colour's
// part). With a generation other than 0 (the search's evaluation-cache
// generation) a miss first looks in a larger memo of the structures met in
// that generation.
PawnHashEntry* FillPawnHashEntry(EvalRecord* record, const Position* pos, uint32_t memoGeneration);
// The hit, the usual case, inline at the evaluation's call sites.
[[gnu::always_inline]] inline PawnHashEntry* PawnStructureEntry(EvalRecord* record, const Position* pos,
                                                               uint32_t memoGeneration) {
    PawnHashEntry* entry = &record->pawnHash[pos->pawnKey & PawnHashMask];
    if (entry->pawnKey == pos->pawnKey) return entry;
    return FillPawnHashEntry(record, pos, memoGeneration);
}
// Adds White's minus Black's structure to mgScore and egScore, from the pawn
// hash entry above.
inline void EvaluatePawnStructure(EvalRecord* record, const Position* pos, uint32_t memoGeneration = 0) {
    const PawnHashEntry* entry = PawnStructureEntry(record, pos, memoGeneration);
    record->mgScore += entry->mg;
    record->egScore += entry->eg;
}
// The two parts of one colour's structure that EvaluatePawnStructure adds up
// on a miss; the unit tests check them apart from the hash.
// One colour's structure terms, into its pawnMg and pawnEg.
void EvaluatePawns(EvalRecord* record, const Position* pos, Colour c);
// The central pawn pairs d4+e3, d4+c3 and e4+d3 (mirrored for Black), +5 each.
void AddCentralPawnBonus(EvalRecord* record, const Position* pos, Colour c);
// Builds the free-push bonus table from the pawn square tables; run once by
// InitEvalTables, after the parameter defaults.
void InitFreePushTable();
// Whether every entry of that table lies within -bound .. bound.
bool FreePushTableWithin(int32_t bound);
// Free pushes and the passed-pawn extras; needs the finished allAttacks.
void EvaluatePassedPawns(EvalRecord* record, const Position* pos, Colour c);
// EvaluatePassedPawns for White, then for Black.
void EvaluateBothPassedPawns(EvalRecord* record, const Position* pos);
// The same computed pawn by pawn, without the memo of the pawns' own part.
void EvaluatePassedPawnsComputed(EvalRecord* record, const Position* pos, Colour c);
