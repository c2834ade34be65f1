// Material and imbalance, the pawnless-ending drive, and the scale that
// shrinks an advantage when the stronger side's material may not win.
#pragma once

#include <cstdint>

#include "board/board.h"

// Indexed by a side's pawn count, 0 to 8 (larger counts read entry 8).
extern const int32_t pawnValueByCount[9];
extern const int32_t knightAdjustment[9];  // per knight
extern const int32_t rookAdjustment[9];    // per rook
// [major difference + 4][minor difference + 4], both White minus Black.
extern const int32_t imbalanceTable[9][9];
// By the defending king's square; the light table is 0 in the light corners.
extern const int32_t lightBishopCorner[64];
extern const int32_t darkBishopCorner[64];

// White view.
int32_t MaterialBalance(const Position* pos);
// The same computed term by term, without the memo of the count-only part.
int32_t MaterialBalanceComputed(const Position* pos);
// The part that depends on the piece counts alone: pawn values by count, the
// knight and rook adjustments and the imbalance table.
int64_t CountBalance(const Position* pos);
int32_t PawnlessTerm(const Position* pos);
int32_t EvaluatePawnlessEnding(const Position* pos);
// 0 to 64, a multiplier over 64 for the side that is ahead.
int32_t DrawScaleComputed(const Position* pos, Colour strong);
// Whether either side has more than 1400 of material or more than two pawns:
// then the scale is 64 whichever side is ahead, the first of its rules and
// the usual case (EvalMaterial.DrawScaleQuickExitAgreesWithTheFullRules).
[[gnu::always_inline]] inline bool DrawScaleIsFull(const Position* pos) {
    return pos->material[White] > 1400 || pos->pieceCount[White][Pawn] > 2 || pos->material[Black] > 1400 ||
           pos->pieceCount[Black][Pawn] > 2;
}
// The same as DrawScaleComputed, with that quick exit.
[[gnu::always_inline]] inline int32_t DrawScale(const Position* pos, Colour strong) {
    return DrawScaleIsFull(pos) ? 64 : DrawScaleComputed(pos, strong);
}

// The tests DrawScale is made of; the unit tests check each one on its own.
bool HaveOppositeBishops(const Position* pos);
bool BishopMissesColour(const Position* pos, Colour side, Square s);

// The side's non-pawn material equals exactly the named set of pieces.
bool IsKnightMaterial(const Position* pos, Colour side);
bool IsBishopMaterial(const Position* pos, Colour side);
bool IsMinorMaterial(const Position* pos, Colour side);
bool IsRookMaterial(const Position* pos, Colour side);
bool IsRookMinorMaterial(const Position* pos, Colour side);
bool IsQueenMaterial(const Position* pos, Colour side);
bool IsQueenMinorMaterial(const Position* pos, Colour side);
bool IsTwoKnightsMaterial(const Position* pos, Colour side);
bool IsTwoBishopsMaterial(const Position* pos, Colour side);
bool IsBishopKnightMaterial(const Position* pos, Colour side);
