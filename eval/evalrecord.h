// The evaluation's work record: per-colour partial sums and attack maps that
// the terms fill, the phase weights and totals that the driver combines, and
// the pawn hash, the one part of it that outlives a call.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "common/saturate.h"

// One cached pawn structure: its key, each colour's pawn attacks and their
// fills forward (what InitEvalAttacks builds from the pawns alone), and the
// White-minus-Black sums. The king shelter depends on the pawns and the
// king's file alone, so it is kept here too, by colour and the file the
// shelter is centred on (0 = a-file), filled in as the full evaluation meets
// it, as the shelter plus ShelterOffset, so that 0, as in an entry never
// filled, marks one not met yet. Three files of at most 46 each fit in
// eight bits. One entry to a cache line.
constexpr int32_t ShelterOffset = 128;
struct PawnHashEntry {
    uint64_t pawnKey;
    int32_t mg;
    int32_t eg;
    // Kept beside the sums, as they depend on the pawns alone.
    Bitboard pawnAttackMap[2];
    Bitboard pawnAttackFill[2];
    uint8_t shelter[2][8];
};
static_assert(sizeof(PawnHashEntry) == 64, "one entry to a cache line");

constexpr int32_t PawnHashSize = 512;
constexpr uint64_t PawnHashMask = PawnHashSize - 1;

// Per-colour fields are seen from that colour's side; the totals mgScore and
// egScore from White's.
struct EvalRecord {
    int32_t kingAttackScore[2];
    int32_t mobilityMg[2];
    int32_t mobilityEg[2];
    int32_t positionalMg[2];
    int32_t positionalEg[2];
    int32_t pawnMg[2];
    int32_t pawnEg[2];
    Bitboard pawnAttackMap[2];
    Bitboard pawnAttackFill[2];  // squares the pawns attack now or after advancing
    Bitboard kingDiagonals[2];
    Bitboard kingStraights[2];
    Bitboard allAttacks[2];
    int32_t kingAttackWeight[2];
    int32_t kingAttackers[2];
    int32_t mgWeight;
    int32_t egWeight;
    int32_t mgScore;
    int32_t egScore;
    int32_t scale;
    PawnHashEntry pawnHash[PawnHashSize];
};

extern EvalRecord evalRecord;

inline void ResetEvalScores(EvalRecord* record) {
    record->mgScore = 0;
    record->egScore = 0;
    record->pawnMg[White] = record->pawnMg[Black] = 0;
    record->pawnEg[White] = record->pawnEg[Black] = 0;
    record->scale = 64;
}

// 24 is the phase of a full set of pieces; promotions can push it higher.
inline void SetPhaseWeights(EvalRecord* record, const Position* pos) {
    record->mgWeight = pos->phase < 24 ? pos->phase : 24;
    record->egWeight = 24 - record->mgWeight;
}

// The two quotients are truncated separately: 7, 7 at weight 12 gives 3 + 3.
inline int32_t BlendPhases(const EvalRecord* record) {
    const int64_t mg = static_cast<int64_t>(record->mgScore) * record->mgWeight / 24;
    const int64_t eg = static_cast<int64_t>(record->egScore) * record->egWeight / 24;
    return SaturateToInt32(mg + eg);
}

inline void ScalePercent(int32_t* value, int32_t percentage) {
    // At 100 (the default of the attack weights) the value stands as it is.
    if (percentage == 100) return;
    *value = SaturateToInt32(static_cast<int64_t>(*value) * percentage / 100);
}

// Zeroes the piece sums and builds the pawn attack maps and the king lines
// that every piece term reads; runs at the start of each full evaluation.
void InitEvalAttacks(EvalRecord* record, const Position* pos);
// The same with the pawn maps copied from the pawn hash entry of the
// position's pawns (EvalRecord.PawnMapsFromThePawnHashMatchTheBuiltOnes).
void InitEvalAttacksFrom(EvalRecord* record, const Position* pos, const PawnHashEntry* pawns);
// Stores the pawn attack maps and their fills of the position's pawns into the entry.
void SetPawnMaps(PawnHashEntry* entry, const Position* pos);
