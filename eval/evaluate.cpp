#include "eval/evaluate.h"

#include <cstdint>
#include <cstdio>

#include "board/bitboard.h"
#include "eval/king.h"
#include "eval/material.h"
#include "eval/params.h"
#include "eval/patterns.h"
#include "eval/pawns.h"
#include "eval/pieces.h"

namespace {

constexpr int32_t Tempo = 5;

// Everything is summed from White's side; the running score is kept in 64
// bits so that unchecked option values cannot overflow it before the clamp.

// Material, the pawnless drive, tempo, and the pawn structure into the totals.
int64_t StartEvaluation(EvalRecord* record, const Position* pos, uint32_t memoGeneration) {
    int64_t score = MaterialBalance(pos);
    score += PawnlessTerm(pos);
    score += pos->sideToMove == White ? Tempo : -Tempo;
    ResetEvalScores(record);
    SetPhaseWeights(record, pos);
    EvaluatePawnStructure(record, pos, memoGeneration);
    return score;
}

inline void AddPieceSquareSums(EvalRecord* record, const Position* pos) {
    record->mgScore += pos->pstMg[White] - pos->pstMg[Black];
    record->egScore += pos->pstEg[White] - pos->pstEg[Black];
}

// The trapped-piece patterns of both sides, White's view: what the
// preliminary score of Evaluate holds beyond EvaluateQuick's.
inline int32_t TrappedPieces(const Position* pos) {
    return TrappedKnights(pos) + TrappedBishops(pos, White) - TrappedBishops(pos, Black) + TrappedRook(pos, White) -
           TrappedRook(pos, Black);
}

// Draw scale, strength noise, clamp and the turn to the side to move's view.
int32_t FinishEvaluation(EvalRecord* record, const Position* pos, int64_t score, int32_t noiseDivisor) {
    if (score > 0) {
        record->scale = DrawScale(pos, White);
    } else if (score < 0) {
        record->scale = DrawScale(pos, Black);
    }
    score = score * record->scale / 64;
    // Reduced strength: a fixed offset per position, taken from its key, so
    // that the same position always reads the same.
    if (engineParameters.limitStrength && engineParameters.elo < 2600) {
        const int64_t d = (2600 - static_cast<int64_t>(engineParameters.elo)) / noiseDivisor;
        if (d >= 1) score += d / 2 - static_cast<int64_t>(pos->key % static_cast<uint64_t>(d));
    }
    const int32_t result = ClampScore(SaturateToInt32(score), EvalScoreLimit);
    return pos->sideToMove == White ? result : -result;
}

// The piece, king, threat and passed-pawn terms, in the order in which they
// build on one another's attack maps.
void EvaluatePieces(EvalRecord* record, const Position* pos) {
    InitEvalAttacks(record, pos);
    EvaluateKnights(record, pos, White);
    EvaluateKnights(record, pos, Black);
    EvaluateBishops(record, pos, White);
    EvaluateBishops(record, pos, Black);
    EvaluateRooks(record, pos, White);
    EvaluateRooks(record, pos, Black);
    EvaluateQueens(record, pos, White);
    EvaluateQueens(record, pos, Black);
    EvaluateBothKingsSafety(record, pos);
    EvaluateThreatsAndSpace(record, pos, White);
    EvaluateThreatsAndSpace(record, pos, Black);
    EvaluatePassedPawns(record, pos, White);
    EvaluatePassedPawns(record, pos, Black);

    for (Colour c = White; c <= Black; ++c) {
        ScalePercent(&record->mobilityMg[c], engineParameters.mobilityWeight[c]);
        ScalePercent(&record->mobilityEg[c], engineParameters.mobilityWeight[c]);
        ScalePercent(&record->kingAttackScore[c], engineParameters.attackWeight[c]);
    }
    const int64_t mg = static_cast<int64_t>(record->mgScore) + record->mobilityMg[White] -
                       record->mobilityMg[Black] + record->positionalMg[White] - record->positionalMg[Black];
    const int64_t eg = static_cast<int64_t>(record->egScore) + record->mobilityEg[White] -
                       record->mobilityEg[Black] + record->positionalEg[White] - record->positionalEg[Black];
    record->mgScore = SaturateToInt32(mg);
    record->egScore = SaturateToInt32(eg);
}

// Whether the full evaluation adds the piece terms: the preliminary score
// (White's view) lies less than lazyMargin outside alpha..beta.
bool IsInsideLazyWindow(const Position* pos, int64_t preliminary, int32_t alpha, int32_t beta) {
    const int64_t view = pos->sideToMove == White ? preliminary : -preliminary;
    const int64_t margin = engineParameters.lazyMargin;
    return alpha - margin < view && view < beta + margin;
}

// The full evaluation, also handing back the preliminary score and whether
// the piece terms were added (the lazy test let them in).
int32_t EvaluateInParts(EvalRecord* record, const Position* pos, int32_t alpha, int32_t beta, int64_t* preliminaryOut,
                        bool* fullOut, uint32_t memoGeneration) {
    int64_t score = StartEvaluation(record, pos, memoGeneration);
    score += TrappedPieces(pos);
    AddPieceSquareSums(record, pos);

    const int64_t preliminary = score + BlendPhases(record);
    *preliminaryOut = preliminary;
    *fullOut = IsInsideLazyWindow(pos, preliminary, alpha, beta);
    if (*fullOut) {
        EvaluatePieces(record, pos);
        // King attacks count at full value in every phase.
        score += BlendPhases(record);
        score += static_cast<int64_t>(record->kingAttackScore[White]) - record->kingAttackScore[Black];
        score += KnightBlocksCPawn(pos, White) - KnightBlocksCPawn(pos, Black);
    } else {
        score = preliminary;
    }
    return FinishEvaluation(record, pos, score, 10);
}

// A result not met yet in this generation (no result lies outside +-29999).
constexpr int64_t NotKnown64 = INT64_MIN;
constexpr int32_t NotKnown = INT32_MIN;
uint32_t evalCacheGeneration = 1;  // entries start at 0: none valid

// The entry of the position, emptied first when it holds another position or
// an earlier generation.
inline EvalCacheEntry* EvalCacheSlot(const Position* pos) {
    EvalCacheEntry* entry = &evalCache[pos->key & EvalCacheMask];
    if (entry->key != pos->key || entry->generation != evalCacheGeneration) {
        entry->key = pos->key;
        entry->generation = evalCacheGeneration;
        entry->preliminary = NotKnown64;
        entry->full = entry->lazy = entry->quick = NotKnown;
    }
    return entry;
}

}  // namespace

alignas(64) EvalCacheEntry evalCache[EvalCacheMask + 1];

int32_t Evaluate(EvalRecord* record, const Position* pos, int32_t alpha, int32_t beta) {
    int64_t preliminary;
    bool full;
    return EvaluateInParts(record, pos, alpha, beta, &preliminary, &full, 0);
}

void StartEvalCacheGeneration() { ++evalCacheGeneration; }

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
    const int32_t result = EvaluateInParts(record, pos, alpha, beta, &preliminary, &full, evalCacheGeneration);
    entry->preliminary = preliminary;
    (full ? entry->full : entry->lazy) = result;
    return result;
}

namespace {

int32_t EvaluateQuickWith(EvalRecord* record, const Position* pos, uint32_t memoGeneration) {
    int64_t score = StartEvaluation(record, pos, memoGeneration);
    AddPieceSquareSums(record, pos);
    score += BlendPhases(record);
    return FinishEvaluation(record, pos, score, 15);
}

}  // namespace

int32_t EvaluateQuick(EvalRecord* record, const Position* pos) { return EvaluateQuickWith(record, pos, 0); }

int32_t EvaluateQuickCached(EvalRecord* record, const Position* pos) {
    EvalCacheEntry* entry = EvalCacheSlot(pos);
    if (entry->quick == NotKnown) {
        // Evaluate's preliminary score less the trapped pieces (EvalDriver.CachedEvaluationsMatchTheDirectOnes).
        entry->quick = entry->preliminary != NotKnown64
                           ? FinishEvaluation(record, pos, entry->preliminary - TrappedPieces(pos), 15)
                           : EvaluateQuickWith(record, pos, evalCacheGeneration);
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
