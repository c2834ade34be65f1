// Material and imbalance, the pawnless-ending drive, and the scale that
// shrinks an advantage when the stronger side's material may not win.
#pragma once

#include <cstdint>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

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

// The memo's key of the piece counts, in *key, or false when a count lies
// outside 0 to 15 (a FEN or a test can give such counts). Count k of the
// twelve (White's pawn to king, then Black's) takes bits 4 * (k / 4) + 16 *
// (k % 4) of the key.
[[gnu::always_inline]] inline bool CountKey(const Position* pos, uint64_t* key) {
    const int32_t* count = &pos->pieceCount[0][0];
#if defined(__SSE2__) && defined(__x86_64__)
    // Four counts to a register: the three registers shifted into one, and
    // the high bits of all twelve, packed into 16-bit lanes side by side.
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(count));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(count + 4));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(count + 8));
    const __m128i high = _mm_srli_epi32(_mm_or_si128(_mm_or_si128(a, b), c), 4);
    const __m128i keys = _mm_or_si128(a, _mm_or_si128(_mm_slli_epi32(b, 4), _mm_slli_epi32(c, 8)));
    // A lane that is not 0 stays so when saturated to 16 bits.
    const __m128i packed = _mm_packs_epi32(keys, high);
    *key = static_cast<uint64_t>(_mm_cvtsi128_si64(packed));
    return _mm_cvtsi128_si64(_mm_unpackhi_epi64(packed, packed)) == 0;
#else
    uint32_t lanes[4], high = 0;
    for (int32_t k = 0; k < 4; ++k) {
        const uint32_t a = static_cast<uint32_t>(count[k]), b = static_cast<uint32_t>(count[k + 4]),
                       c = static_cast<uint32_t>(count[k + 8]);
        high |= (a | b | c) >> 4;
        lanes[k] = a | b << 4 | c << 8;
    }
    *key = lanes[0] | static_cast<uint64_t>(lanes[1]) << 16 | static_cast<uint64_t>(lanes[2]) << 32 |
           static_cast<uint64_t>(lanes[3]) << 48;
    return high == 0;
#endif
}

// White view: the material, the bishop pairs and the count balance, from its
// memo (EvalMaterial.CachedBalanceMatchesTheComputedOne).
[[gnu::always_inline]] inline int32_t MaterialBalance(const Position* pos) {
    // Piece values are options and unchecked: their sums in 64 bits.
    int64_t score = static_cast<int64_t>(pos->material[White]) - pos->material[Black];
    if (pos->pieceCount[White][Bishop] >= 2) score += engineParameters.bishopPair;
    if (pos->pieceCount[Black][Bishop] >= 2) score -= engineParameters.bishopPair;
    uint64_t key;
    if (!CountKey(pos, &key)) return SaturateToInt32(score + CountBalance(pos));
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
