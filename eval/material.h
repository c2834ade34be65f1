// Material and imbalance, the pawnless-ending drive, and the scale that
// shrinks an advantage when the stronger side's material may not win.
#pragma once

#include <cstdint>
#include <cstring>

#include "board/board.h"
#include "common/saturate.h"
#include "eval/params.h"

// Indexed by a side's pawn count, 0 to 8 (larger counts read entry 8).
extern const int32_t pawnValueByCount[9];
extern const int32_t knightAdjustment[9];  // per knight
extern const int32_t rookAdjustment[9];    // per rook
// [major difference + 4][minor difference + 4], both White minus Black.
extern const int32_t imbalanceTable[9][9];
// By the defending king's square; the light table is 0 in the light corners.
extern const int32_t lightBishopCorner[64];
extern const int32_t darkBishopCorner[64];

// MaterialBalance computed term by term, without the memo of the count-only part.
int32_t MaterialBalanceComputed(const Position* pos);
// The part that depends on the piece counts alone: pawn values by count, the
// knight and rook adjustments and the imbalance table.
int64_t CountBalance(const Position* pos);

// CountBalance by the piece counts, filled as counts are met: a search meets
// few material sets. The key holds all twelve counts, four bits each, so it
// names the counts exactly; all ones, which no counts give, marks an empty
// entry.
struct CountBalanceEntry {
    uint64_t key;
    int32_t value;
};
constexpr int32_t CountBalanceBits = 9;
constexpr uint64_t NoCountKey = ~0ULL;
struct CountBalanceMemo {
    CountBalanceEntry entries[1 << CountBalanceBits];
};
extern CountBalanceMemo countBalanceMemo;
// Stores the counts' balance in the entry under the key and returns it.
[[gnu::noinline]] int32_t FillCountBalanceEntry(CountBalanceEntry* entry, uint64_t key, const Position* pos);

// Two neighbouring counts of a side, the type's and the next one's, as one word.
inline uint64_t CountPair(const Position* pos, Colour side, PieceType type) {
    uint64_t pair;
    std::memcpy(&pair, &pos->pieceCount[side][type], sizeof pair);
    return pair;
}

// White view: the material, the bishop pairs and the count balance, from its
// memo. The counts read as six words of two counts each
// (EvalMaterial.CachedBalanceMatchesTheComputedOne).
[[gnu::always_inline]] inline int32_t MaterialBalance(const Position* pos) {
    const uint64_t w[6] = {CountPair(pos, White, Pawn), CountPair(pos, White, Bishop), CountPair(pos, White, Queen),
                           CountPair(pos, Black, Pawn), CountPair(pos, Black, Bishop), CountPair(pos, Black, Queen)};
    // Piece values are options and unchecked: their sums in 64 bits.
    int64_t score = static_cast<int64_t>(pos->material[White]) - pos->material[Black];
    if (pos->pieceCount[White][Bishop] >= 2) score += engineParameters.bishopPair;
    if (pos->pieceCount[Black][Bishop] >= 2) score -= engineParameters.bishopPair;
    // Counts of 16 or more (a FEN or a test can give them) are computed each time.
    if ((w[0] | w[1] | w[2] | w[3] | w[4] | w[5]) & 0xFFFFFFF0FFFFFFF0ULL)
        return SaturateToInt32(score + CountBalance(pos));
    const uint64_t key = w[0] | w[1] << 4 | w[2] << 8 | w[3] << 12 | w[4] << 16 | w[5] << 20;
    CountBalanceEntry* entry = &countBalanceMemo.entries[(key * 0x9E3779B97F4A7C15ULL) >> (64 - CountBalanceBits)];
    return SaturateToInt32(score + (entry->key == key ? entry->value : FillCountBalanceEntry(entry, key, pos)));
}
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
