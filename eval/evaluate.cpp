#include "eval/evaluate.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "board/bitboard.h"
#include "eval/king.h"
#include "eval/material.h"
#include "eval/params.h"
#include "eval/patterns.h"
#include "eval/pawns.h"
#include "eval/pieces.h"

namespace {

constexpr int32_t Tempo = 5;

// Everything is summed from White's side. The driver's own sums come in two
// kinds. Wide sums are kept in 64 bits and brought back into 32 by
// saturation, which gives the defined result whatever the option values. The
// search's evaluations use narrow sums, 32 bits without saturation, whenever
// the range checks below show that no sum can leave 32 bits; then both kinds
// give the same results (EvalDriver.NarrowSumsMatchTheWideOnes).
struct WideSums {
    using Sum = int64_t;
    static int32_t ToInt32(int64_t value) { return SaturateToInt32(value); }
};
struct NarrowSums {
    using Sum = int32_t;
    static int32_t ToInt32(int32_t value) { return value; }
};

// The narrow sums hold when every evaluation parameter (and the free-push
// table) lies within +-ParameterBound and the side weights within
// +-WeightBound, checked once per generation, and when, per evaluation, the
// start score (material, pawnless drive, tempo, trapped pieces) and the two
// phase totals after the pawn structure and square tables lie below
// PositionSumBound in size, with a phase weight of 0 to 24: they come from the
// position's running sums and the pawn hash, which can hold what earlier
// values gave. The bounds: at most 64 men, each adding at most one mobility
// entry and three parameter entries to its side's positional sums, give
// mobility within 2^20 (2^23.4 once weighted) and positional sums within
// 2^22, so a phase total stays below 2^25.5 and its product with a weight of
// at most 24 below 2^30.1; the final score stays below 2^27.
constexpr int32_t ParameterBound = 1 << 14;
constexpr int32_t WeightBound = 1 << 10;
constexpr int64_t PositionSumBound = 1 << 24;

bool narrowSumsAllowed = false;  // by the parameters of the current generation
// The search's generation, never 0 (the memos' empty entries), so that the
// cache's entries, which start at 0, are none of them valid.
uint32_t evalCacheGeneration = 1;


// Whether every parameter of the evaluation lies within the bounds above.
bool EvalParametersAllowNarrowSums(const EvalParameters& params) {
    static_assert(sizeof(EvalParameters) % sizeof(int32_t) == 0, "a record of 32-bit parameters");
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&params);
    int32_t chunk[256];
    for (size_t offset = 0; offset < sizeof params; offset += sizeof chunk) {
        const size_t n = sizeof params - offset < sizeof chunk ? sizeof params - offset : sizeof chunk;
        std::memcpy(chunk, bytes + offset, n);
        for (size_t i = 0; i < n / sizeof(int32_t); ++i)
            if (chunk[i] < -ParameterBound || chunk[i] > ParameterBound) return false;
    }
    for (Colour c = White; c <= Black; ++c) {
        if (params.mobilityWeight[c] < -WeightBound || params.mobilityWeight[c] > WeightBound) return false;
        if (params.attackWeight[c] < -WeightBound || params.attackWeight[c] > WeightBound) return false;
    }
    return FreePushTableWithin(ParameterBound);
}

// Material, the pawnless drive and tempo as the start score; the phase
// weights, and the pawn structure and square tables as the phase totals.
// The pawn hash entry of the position's pawns is handed back for the terms.
[[gnu::always_inline]] inline int64_t StartEvaluation(EvalRecord* record, const Position* pos,
                                                      uint32_t memoGeneration, PawnHashEntry** pawnsOut) {
    int64_t score = MaterialBalance(pos);
    score += PawnlessTerm(pos);
    score += pos->sideToMove == White ? Tempo : -Tempo;
    record->scale = 64;
    SetPhaseWeights(record, pos);
    PawnHashEntry* pawns = PawnStructureEntry(record, pos, memoGeneration);
    *pawnsOut = pawns;
    record->mgScore = pawns->mg + (pos->pstMg[White] - pos->pstMg[Black]);
    record->egScore = pawns->eg + (pos->pstEg[White] - pos->pstEg[Black]);
    return score;
}

// Whether this evaluation may go on in narrow sums (the bounds above). A value
// v lies below the bound in size when v + bound, taken unsigned, stays below
// twice the bound, a power of two: one test for the three values together,
// and for a phase weight of 0 or more, which stays below the bound as well.
// The 32-bit values are offset in 32 bits, where the sum wraps exactly as
// their range maps one to one on to the unsigned one.
inline bool NarrowSumsHold(const EvalRecord* record, int64_t start) {
    const uint32_t bound = static_cast<uint32_t>(PositionSumBound);
    const uint32_t offsets32 = (static_cast<uint32_t>(record->mgScore) + bound) |
                               (static_cast<uint32_t>(record->egScore) + bound) |
                               static_cast<uint32_t>(record->mgWeight);
    const uint64_t offsets = (static_cast<uint64_t>(start) + PositionSumBound) | offsets32;
    return narrowSumsAllowed && offsets < 2 * PositionSumBound;
}

// BlendPhases and ScalePercent (the record's operations) in the given sums.
template <typename Sums>
inline int32_t BlendPhasesIn(const EvalRecord* record) {
    using Sum = typename Sums::Sum;
    const Sum mg = static_cast<Sum>(record->mgScore) * record->mgWeight / 24;
    const Sum eg = static_cast<Sum>(record->egScore) * record->egWeight / 24;
    return Sums::ToInt32(mg + eg);
}

template <typename Sums>
inline void ScalePercentIn(int32_t* value, int32_t percentage) {
    if (percentage == 100) return;
    *value = Sums::ToInt32(static_cast<typename Sums::Sum>(*value) * percentage / 100);
}

// Draw scale, strength noise, clamp and the turn to the side to move's view.
// The scale is left at 64 for a level score; clamping the 64-bit score at
// once gives what saturating it to 32 bits first would.
[[gnu::always_inline]] inline int32_t FinishEvaluation(EvalRecord* record, const Position* pos, int64_t score,
                                                       int32_t noiseDivisor) {
    if (score != 0 && !DrawScaleIsFull(pos)) {
        record->scale = DrawScaleComputed(pos, score > 0 ? White : Black);
        score = score * record->scale / 64;
    }
    // Reduced strength: a fixed offset per position, taken from its key, so
    // that the same position always reads the same.
    if (engineParameters.limitStrength && engineParameters.elo < 2600) {
        const int64_t d = (2600 - static_cast<int64_t>(engineParameters.elo)) / noiseDivisor;
        if (d >= 1) score += d / 2 - static_cast<int64_t>(pos->key % static_cast<uint64_t>(d));
    }
    const int32_t result = static_cast<int32_t>(score > EvalScoreLimit    ? EvalScoreLimit
                                                : score < -EvalScoreLimit ? -EvalScoreLimit
                                                                          : score);
    return pos->sideToMove == White ? result : -result;
}

// The piece, king, threat and passed-pawn terms, in the order in which they
// build on one another's attack maps: a colour's king term reads what its
// pieces gathered, its threats the finished map of its attacks, the passed
// pawns both maps; the two colours' terms touch only their own sums. One body
// for both kinds of sums, out of line, so that the terms are inlined into it
// once.
[[gnu::noinline]] void EvaluateTerms(EvalRecord* record, const Position* pos, PawnHashEntry* pawns) {
    InitEvalAttacksFrom(record, pos, pawns);
    EvaluatePiecesOf(record, pos, White);
    EvaluateKingSafetyWith(record, pos, White, pawns);
    EvaluateThreatsAndSpace(record, pos, White);
    EvaluatePiecesOf(record, pos, Black);
    EvaluateKingSafetyWith(record, pos, Black, pawns);
    EvaluateThreatsAndSpace(record, pos, Black);
    EvaluateBothPassedPawns(record, pos);
}

// The terms, weighted by the side weights and added to the phase totals.
template <typename Sums>
inline void EvaluatePieces(EvalRecord* record, const Position* pos, PawnHashEntry* pawns) {
    using Sum = typename Sums::Sum;
    EvaluateTerms(record, pos, pawns);
    for (Colour c = White; c <= Black; ++c) {
        ScalePercentIn<Sums>(&record->mobilityMg[c], engineParameters.mobilityWeight[c]);
        ScalePercentIn<Sums>(&record->mobilityEg[c], engineParameters.mobilityWeight[c]);
        ScalePercentIn<Sums>(&record->kingAttackScore[c], engineParameters.attackWeight[c]);
    }
    const Sum mg = static_cast<Sum>(record->mgScore) + record->mobilityMg[White] - record->mobilityMg[Black] +
                   record->positionalMg[White] - record->positionalMg[Black];
    const Sum eg = static_cast<Sum>(record->egScore) + record->mobilityEg[White] - record->mobilityEg[Black] +
                   record->positionalEg[White] - record->positionalEg[Black];
    record->mgScore = Sums::ToInt32(mg);
    record->egScore = Sums::ToInt32(eg);
}

// Whether the full evaluation adds the piece terms: the preliminary score
// (White's view) lies less than lazyMargin outside alpha..beta.
bool IsInsideLazyWindow(const Position* pos, int64_t preliminary, int32_t alpha, int32_t beta) {
    const int64_t view = pos->sideToMove == White ? preliminary : -preliminary;
    const int64_t margin = engineParameters.lazyMargin;
    return alpha - margin < view && view < beta + margin;
}

// The full evaluation from its start score (trapped pieces included, square
// tables in the totals), also handing back the preliminary score and whether
// the piece terms were added (the lazy test let them in).
template <typename Sums>
int32_t EvaluateFrom(EvalRecord* record, const Position* pos, PawnHashEntry* pawns, int32_t alpha, int32_t beta,
                     int64_t start, int64_t* preliminaryOut, bool* fullOut) {
    using Sum = typename Sums::Sum;
    Sum score = static_cast<Sum>(start);
    const Sum preliminary = score + BlendPhasesIn<Sums>(record);
    *preliminaryOut = preliminary;
    *fullOut = IsInsideLazyWindow(pos, preliminary, alpha, beta);
    if (*fullOut) {
        EvaluatePieces<Sums>(record, pos, pawns);
        // King attacks count at full value in every phase.
        score += BlendPhasesIn<Sums>(record);
        score += static_cast<Sum>(record->kingAttackScore[White]) - record->kingAttackScore[Black];
        score += KnightBlocksCPawn(pos, White) - KnightBlocksCPawn(pos, Black);
    } else {
        score = preliminary;
    }
    return FinishEvaluation(record, pos, score, 10);
}

// The full evaluation; the search's (with the memo generation, never 0), in
// narrow sums where they hold.
template <bool Search>
[[gnu::always_inline]] inline int32_t EvaluateInParts(EvalRecord* record, const Position* pos, int32_t alpha,
                                                      int32_t beta, int64_t* preliminaryOut, bool* fullOut) {
    PawnHashEntry* pawns;
    int64_t start = StartEvaluation(record, pos, Search ? evalCacheGeneration : 0, &pawns);
    start += TrappedPieces(pos);
    if (Search && NarrowSumsHold(record, start))
        return EvaluateFrom<NarrowSums>(record, pos, pawns, alpha, beta, start, preliminaryOut, fullOut);
    return EvaluateFrom<WideSums>(record, pos, pawns, alpha, beta, start, preliminaryOut, fullOut);
}

// The quick evaluation, likewise.
template <bool Search>
int32_t EvaluateQuickWith(EvalRecord* record, const Position* pos) {
    PawnHashEntry* pawns;
    const int64_t start = StartEvaluation(record, pos, Search ? evalCacheGeneration : 0, &pawns);
    if (Search && NarrowSumsHold(record, start))
        return FinishEvaluation(record, pos, static_cast<int32_t>(start) + BlendPhasesIn<NarrowSums>(record), 15);
    return FinishEvaluation(record, pos, start + BlendPhasesIn<WideSums>(record), 15);
}

// A result not met yet in this generation (no result lies outside +-29999).
constexpr int64_t NotKnown64 = INT64_MIN;
constexpr int32_t NotKnown = INT32_MIN;

// The entry of the position. A position may sit in either entry of a pair
// (one cache line); one not found takes an entry of an earlier generation if
// the pair has one, else one without a full evaluation (the dearest result
// to find again), else the one its key's last bit names, emptied first.
inline EvalCacheEntry* EvalCacheSlot(const Position* pos) {
    EvalCacheEntry* pair = &evalCache[pos->key & EvalCacheMask & ~1ULL];
    const uint32_t generation = evalCacheGeneration;
    if (pair[0].key == pos->key && pair[0].generation == generation) return &pair[0];
    if (pair[1].key == pos->key && pair[1].generation == generation) return &pair[1];
    EvalCacheEntry* entry = pair[0].generation != generation   ? &pair[0]
                            : pair[1].generation != generation ? &pair[1]
                            : pair[0].full == NotKnown         ? &pair[0]
                            : pair[1].full == NotKnown         ? &pair[1]
                                                               : &pair[pos->key & 1];
    entry->key = pos->key;
    entry->generation = generation;
    entry->preliminary = NotKnown64;
    entry->full = entry->lazy = entry->quick = NotKnown;
    return entry;
}

}  // namespace

alignas(64) EvalCacheEntry evalCache[EvalCacheMask + 1];

int32_t Evaluate(EvalRecord* record, const Position* pos, int32_t alpha, int32_t beta) {
    int64_t preliminary;
    bool full;
    return EvaluateInParts<false>(record, pos, alpha, beta, &preliminary, &full);
}

void StartEvalCacheGeneration() {
    if (++evalCacheGeneration == 0) evalCacheGeneration = 1;
    narrowSumsAllowed = EvalParametersAllowNarrowSums(engineParameters);
}

bool NarrowSumsAllowed() { return narrowSumsAllowed; }

int32_t EvaluateCached(EvalRecord* record, const Position* pos, int32_t alpha, int32_t beta) {
    EvalCacheEntry* entry = EvalCacheSlot(pos);
    if (entry->preliminary != NotKnown64) {
        // The window decides between the two results, as in Evaluate.
        const bool inside = IsInsideLazyWindow(pos, entry->preliminary, alpha, beta);
        const int32_t known = inside ? entry->full : entry->lazy;
        if (known != NotKnown) return known;
    }
    int64_t preliminary;
    bool full;
    const int32_t result = EvaluateInParts<true>(record, pos, alpha, beta, &preliminary, &full);
    entry->preliminary = preliminary;
    (full ? entry->full : entry->lazy) = result;
    return result;
}

int32_t EvaluateQuick(EvalRecord* record, const Position* pos) { return EvaluateQuickWith<false>(record, pos); }

int32_t EvaluateQuickCached(EvalRecord* record, const Position* pos) {
    EvalCacheEntry* entry = EvalCacheSlot(pos);
    if (entry->quick == NotKnown) {
        // Evaluate's preliminary score less the trapped pieces (EvalDriver.CachedEvaluationsMatchTheDirectOnes).
        entry->quick = entry->preliminary != NotKnown64
                           ? FinishEvaluation(record, pos, entry->preliminary - TrappedPieces(pos), 15)
                           : EvaluateQuickWith<true>(record, pos);
    }
    return entry->quick;
}

void PrintRecalculatedPst(const Position* pos) {
    int32_t mg = 0, eg = 0;
    for (PieceType t = Pawn; t <= King; ++t) {
        for (Bitboard b = PiecesOf(pos, White, t); b;) {
            const Square s = PopFirstSquare(b);
            mg += engineParameters.pieceSquareMg[White][t][s];
            eg += engineParameters.pieceSquareEg[White][t][s];
        }
        for (Bitboard b = PiecesOf(pos, Black, t); b;) {
            const Square s = PopFirstSquare(b);
            mg -= engineParameters.pieceSquareMg[Black][t][s];
            eg -= engineParameters.pieceSquareEg[Black][t][s];
        }
    }
    printf("Recalculated pst : mg %d eg %d\n", mg, eg);
}
