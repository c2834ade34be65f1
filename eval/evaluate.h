// The two evaluations the search calls, and a debugging print of the
// piece-square sums recomputed from the board.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/evalrecord.h"

constexpr int32_t EvalScoreLimit = 29999;

// Full evaluation, side-to-move view, within +-29999. The piece, king,
// threat and passed-pawn terms are skipped when the cheap preliminary score
// lies lazyMargin or more outside the window alpha..beta.
int32_t Evaluate(EvalRecord* record, const Position* pos, int32_t alpha, int32_t beta);
// Material, piece-square sums and pawn structure only; for pruning.
int32_t EvaluateQuick(EvalRecord* record, const Position* pos);

// The two evaluations for the search, remembered by position key until the
// next generation starts: the same values as Evaluate and EvaluateQuick (the
// record is left as it is when the value is known already). A new generation
// must start whenever the parameters may have changed: the root list of every
// search starts one, and so does the search once it has set the side weights.
void StartEvalCacheGeneration();
// Whether the parameters of the current generation let the search's
// evaluations sum in 32 bits (EvalDriver.NarrowSumsMatchTheWideOnes).
bool NarrowSumsAllowed();

// The search's evaluations of one generation, by key, in pairs of entries
// (EvalDriver.CachedEvaluationsMatchTheDirectOnes, EvalDriver.CachedEvaluationsSurviveCollidingKeys).
struct EvalCacheEntry {
    uint64_t key;
    int64_t preliminary;
    int32_t full;
    int32_t lazy;
    int32_t quick;
    uint32_t generation;
};
static_assert(sizeof(EvalCacheEntry) == 32, "two entries to a cache line");

constexpr uint64_t EvalCacheMask = (1u << 16) - 1;
extern EvalCacheEntry evalCache[EvalCacheMask + 1];

// Starts loading the cache entry of a position that is about to be evaluated,
// beside the transposition-table bucket: the cache is too large to stay in
// the processor's caches, and most entries are met once.
inline void PrefetchEvalCacheEntry(uint64_t key) { __builtin_prefetch(&evalCache[key & EvalCacheMask]); }
int32_t EvaluateCached(EvalRecord* record, const Position* pos, int32_t alpha, int32_t beta);
int32_t EvaluateQuickCached(EvalRecord* record, const Position* pos);
// Prints "Recalculated pst : mg %d eg %d\n", White minus Black.
void PrintRecalculatedPst(const Position* pos);
