// The transposition table: buckets of four 16-byte entries, aged by a search
// date that advances once per search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// The store reads date to depth as one little-endian word.
static_assert(offsetof(TransEntry, date) == 8 && offsetof(TransEntry, depth) == 15, "date to depth fill bytes 8-15");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the date is the word's low byte, the depth its high one");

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

// 1 when the stored bound decides the node; writes the stored move whenever
// the key is present and the score when the depth suffices (a mate score read
// back counts from the node that reads it). Every node probes, so it is
// inlined into the search.
__attribute__((always_inline)) inline int32_t ProbeTransTable(TransTable* t, uint64_t key, Move* move, int32_t* score,
                                                              int32_t alpha, int32_t beta, int32_t depth, int32_t ply) {
    TransEntry* e = t->entries + (key & static_cast<uint64_t>(static_cast<uint32_t>(t->mask)));
    for (int32_t i = 0; i < 4; ++i, ++e) {
        if (e->key != key) continue;
        *move = e->move;
        if (e->depth < depth) return 0;
        int32_t s = e->score;
        if (s <= -30000)
            s += ply;
        else if (s >= 30000)
            s -= ply;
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

// Stores a result into the slot that holds the key, else into the slot with
// the largest ((date - slot date) mod 256) * 256 + 255 - slot depth / 4, the
// lowest index on ties. Nearly every node ends in a store, so it is inlined
// into the search and chooses the slot without a branch: each slot's value,
// less 192 (the same for all four), goes into bits 2 and up of one word with
// 3 - index in bits 0 and 1, and the largest word names the slot
// (TransTable.StoreMatchesThePlainReplacementRule).
__attribute__((always_inline)) inline void StoreTransEntry(TransTable* t, uint64_t key, Move move, int32_t score,
                                                           int32_t bound, int32_t depth, int32_t ply) {
    // Mate scores are held relative to the node that stores them.
    if (score <= -30000)
        score -= ply;
    else if (score >= 30000)
        score += ply;
    TransEntry* bucket = t->entries + (key & static_cast<uint64_t>(static_cast<uint32_t>(t->mask)));
    const uint32_t date = t->date;
    TransEntry* target;
    if (bucket[0].key == key || bucket[1].key == key || bucket[2].key == key || bucket[3].key == key) {
        target = bucket[0].key == key   ? bucket
                 : bucket[1].key == key ? bucket + 1
                 : bucket[2].key == key ? bucket + 2
                                        : bucket + 3;
        if (move == NoMove) move = target->move;
    } else {
        // The complement of a slot's second word holds 255 - its date in the
        // low byte (a date never passes 255) and 255 - its depth in the high
        // one: (date + 1 + 255 - slot date) mod 256 is the age, and the high
        // byte without its two low bits is (63 - depth / 4) * 4.
        const uint32_t nextDate = date + 1;
#if defined(__SSE2__)
        // The four words side by side: the same ranks, with the age in bits
        // 8 to 15, so that each fits 16 bits and the largest is found by
        // saturating steps (TransTable.StoreMatchesThePlainReplacementRule).
        const __m128i allOnes = _mm_set1_epi32(-1);
        const __m128i w01 = _mm_xor_si128(
            _mm_unpackhi_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bucket)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(bucket + 1))),
            allOnes);
        const __m128i w23 = _mm_xor_si128(
            _mm_unpackhi_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bucket + 2)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(bucket + 3))),
            allOnes);
        const __m128i low = _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(w01), _mm_castsi128_ps(w23), _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i high = _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(w01), _mm_castsi128_ps(w23), _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128i age = _mm_and_si128(_mm_add_epi32(low, _mm_set1_epi32(static_cast<int32_t>(nextDate))),
                                          _mm_set1_epi32(255));
        const __m128i depthPart = _mm_and_si128(_mm_srli_epi32(high, 24), _mm_set1_epi32(0xFC));
        __m128i rank = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(age, 8), depthPart), _mm_setr_epi32(3, 2, 1, 0));
        // max(a, b) of unsigned 16-bit lanes is (a - b saturated at 0) + b.
        __m128i other = _mm_shuffle_epi32(rank, _MM_SHUFFLE(1, 0, 3, 2));
        rank = _mm_adds_epu16(_mm_subs_epu16(rank, other), other);
        other = _mm_shuffle_epi32(rank, _MM_SHUFFLE(2, 3, 0, 1));
        rank = _mm_adds_epu16(_mm_subs_epu16(rank, other), other);
        target = bucket + (3 - (static_cast<uint32_t>(_mm_cvtsi128_si32(rank)) & 3));
#else
        auto rank = [&](uint32_t i) {
            uint64_t w;
            std::memcpy(&w, &bucket[i].date, sizeof w);
            const uint64_t z = ~w;
            const uint32_t age = (static_cast<uint32_t>(z) + nextDate) & 255;
            return (age << 10) + (static_cast<uint32_t>(z >> 56) & 0xFC) + (3 - i);
        };
        const uint32_t a = rank(0), b = rank(1), c = rank(2), d = rank(3);
        const uint32_t ab = a > b ? a : b, cd = c > d ? c : d;
        target = bucket + (3 - ((ab > cd ? ab : cd) & 3));
#endif
    }
    *target = TransEntry{key, static_cast<uint16_t>(date), static_cast<int16_t>(move), static_cast<int16_t>(score),
                         static_cast<uint8_t>(bound), static_cast<uint8_t>(depth)};
}
