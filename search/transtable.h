// The transposition table: buckets of four 16-byte entries, aged by a search
// date that advances once per search.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/board.h"

using Bound = uint8_t;
constexpr Bound BoundUpper = 1;
constexpr Bound BoundLower = 2;
constexpr Bound BoundExact = 3;

struct TransEntry {
    uint64_t key;
    uint16_t date;
    int16_t move;
    int16_t score;
    uint8_t bound;
    uint8_t depth;
};
static_assert(sizeof(TransEntry) == 16, "a bucket of four entries fills 64 bytes");

struct TransTable {
    int32_t entryCount;
    int32_t mask;
    uint32_t date;
    TransEntry* entries;
};

extern TransTable transTable;

// Megabytes that a Hash request gives: the largest power of two not above the
// request, clamped to 1..1024.
int32_t TransTableMegabytes(int32_t requested);
// Frees the old array and allocates a cleared one of the requested size; when
// memory is short the size halves down to 1 MB, and the old table is kept
// (cleared) if not even that can be had.
void AllocateTransTable(TransTable* table, int32_t megabytes);
void ClearTransTable(TransTable* table);
uint32_t AdvanceTransDate(TransTable* table);

// Starts loading the bucket of a position that is about to be probed, so that
// the memory access overlaps with the work before the probe.
inline void PrefetchTransBucket(const TransTable* table, uint64_t key) {
    __builtin_prefetch(table->entries + (key & static_cast<uint64_t>(static_cast<uint32_t>(table->mask))));
}

// The bucket of a key: four entries from the index the mask leaves.
inline TransEntry* TransBucket(const TransTable* t, uint64_t key) {
    return t->entries + (key & static_cast<uint64_t>(static_cast<uint32_t>(t->mask)));
}

// Mate scores are held relative to the node that stores them.
inline int32_t ScoreToTable(int32_t score, int32_t ply) {
    if (score <= -30000) return score - ply;
    if (score >= 30000) return score + ply;
    return score;
}

inline int32_t ScoreFromTable(int32_t score, int32_t ply) {
    if (score <= -30000) return score + ply;
    if (score >= 30000) return score - ply;
    return score;
}

// 1 when the stored bound decides the node; writes the stored move whenever
// the key is present and the score when the depth suffices. Inline: every
// node asks it.
inline int32_t ProbeTransTable(TransTable* t, uint64_t key, Move* move, int32_t* score, int32_t alpha, int32_t beta,
                               int32_t depth, int32_t ply) {
    TransEntry* e = TransBucket(t, key);
    for (int32_t i = 0; i < 4; ++i, ++e) {
        if (e->key != key) continue;
        *move = e->move;
        if (e->depth < depth) return 0;
        const int32_t s = ScoreFromTable(e->score, ply);
        *score = s;
        if (((e->bound & BoundUpper) && s <= alpha) || ((e->bound & BoundLower) && s >= beta)) {
            e->date = static_cast<uint16_t>(t->date);
            return 1;
        }
        return 0;
    }
    return 0;
}
void GetTransMove(const TransTable* table, uint64_t key, Move* move);
int32_t RefineEvalFromTransTable(const TransTable* table, uint64_t key, int32_t eval);
void StoreTransEntry(TransTable* table, uint64_t key, Move move, int32_t score, int32_t bound, int32_t depth,
                     int32_t ply);
