// Transposition table sizing, probing, storing, replacement and mate scores.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "search/transtable.h"

namespace {

// A small private table; the global one stays as the other tests expect it.
struct TableFixture {
    TransTable table{};
    TableFixture() { AllocateTransTable(&table, 1); }
    ~TableFixture() { std::free(table.entries); }
};

}  // namespace

TEST(TransTable, SizesArePowersOfTwoWithinLimits) {
    struct Case {
        int32_t request, megabytes;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {1023, 512}, {1024, 1024}, {2047, 1024}, {-5, 1}, {4096, 1024}};
    for (const Case& c : cases) EXPECT_EQ(TransTableMegabytes(c.request), c.megabytes) << c.request;
    TableFixture f;
    EXPECT_EQ(f.table.entryCount, 65536);
    EXPECT_EQ(f.table.mask, 65532);
    EXPECT_EQ(f.table.date, 0u);
    f.table.date = 9;
    AllocateTransTable(&f.table, 1);  // same size again: emptied, date 0
    EXPECT_EQ(f.table.date, 0u);
}

TEST(TransTable, ProbeAndStore) {
    TableFixture f;
    TransTable* t = &f.table;
    const uint64_t key = 0x123456789ABCDEF0ULL;
    StoreTransEntry(t, key, 1234, 50, BoundExact, 20, 3);
    Move move = NoMove;
    int32_t score = 7;
    // Too small a depth: the move only, score untouched.
    EXPECT_EQ(ProbeTransTable(t, key, &move, &score, 40, 60, 24, 3), 0);
    EXPECT_EQ(move, 1234);
    EXPECT_EQ(score, 7);
    EXPECT_EQ(ProbeTransTable(t, key, &move, &score, 60, 80, 20, 3), 1);  // 50 <= alpha
    EXPECT_EQ(ProbeTransTable(t, key, &move, &score, 20, 40, 20, 3), 1);  // 50 >= beta
    EXPECT_EQ(ProbeTransTable(t, key, &move, &score, 40, 60, 20, 3), 0);
    EXPECT_EQ(score, 50);
    // A store of NoMove for a known key keeps the old move; a shallower store overwrites.
    StoreTransEntry(t, key, NoMove, -10, BoundUpper, 4, 0);
    GetTransMove(t, key, &move);
    EXPECT_EQ(move, 1234);
    EXPECT_EQ(ProbeTransTable(t, key, &move, &score, 0, 10, 4, 0), 1);
    EXPECT_EQ(score, -10);
    // Depth and score are stored in their low bits.
    StoreTransEntry(t, key, 99, 0, BoundLower, 260, 0);
    EXPECT_EQ(ProbeTransTable(t, key, &move, &score, 0, 0, 4, 0), 1);
    EXPECT_EQ(ProbeTransTable(t, key, &move, &score, 0, 0, 5, 0), 0);
    // Refining an evaluation: upper bound raises, lower bound lowers.
    StoreTransEntry(t, key, 0, 150, BoundUpper, 4, 0);
    EXPECT_EQ(RefineEvalFromTransTable(t, key, 100), 150);
    StoreTransEntry(t, key, 0, 150, BoundLower, 4, 0);
    EXPECT_EQ(RefineEvalFromTransTable(t, key, 100), 100);
    StoreTransEntry(t, key, 0, 50, BoundLower, 4, 0);
    EXPECT_EQ(RefineEvalFromTransTable(t, key, 100), 50);
    EXPECT_EQ(RefineEvalFromTransTable(t, key ^ 16, 100), 100);
}

TEST(TransTable, MateScoresAreRelativeToTheNode) {
    TableFixture f;
    const uint64_t key = 77;
    StoreTransEntry(&f.table, key, 0, -(32000 - 10), BoundExact, 8, 5);
    EXPECT_EQ(f.table.entries[key & f.table.mask].score, -(32000 - 5));
    Move move;
    int32_t score;
    ProbeTransTable(&f.table, key, &move, &score, -32000, 32000, 8, 7);
    EXPECT_EQ(score, -(32000 - 12));
    StoreTransEntry(&f.table, key, 0, 29999, BoundExact, 8, 5);
    EXPECT_EQ(f.table.entries[key & f.table.mask].score, 29999);
}

TEST(TransTable, ReplacementPrefersOldAndShallowSlots) {
    TableFixture f;
    TransTable* t = &f.table;
    // Four keys of one bucket (they differ only in the low two bits and above the mask).
    const uint64_t base = 0x40;
    auto slot = [&](int i) { return &t->entries[base + i]; };
    t->date = 5;
    slot(0)->key = 1000 << 20 | base;
    slot(0)->date = 5;
    slot(0)->depth = 40;  // R = 245
    slot(1)->key = 1001 << 20 | base;
    slot(1)->date = 4;
    slot(1)->depth = 200;  // R = 256 + 255 - 50 = 461
    slot(2)->key = 1002 << 20 | base;
    slot(2)->date = 5;
    slot(2)->depth = 4;  // R = 254
    slot(3)->key = 0;    // empty: R = 5 * 256 + 255
    StoreTransEntry(t, 2000ULL << 20 | base, 1, 0, BoundExact, 8, 0);
    EXPECT_EQ(slot(3)->key, 2000ULL << 20 | base);
    StoreTransEntry(t, 2001ULL << 20 | base, 1, 0, BoundExact, 8, 0);
    EXPECT_EQ(slot(1)->key, 2001ULL << 20 | base);
    // Same date, depths 8 and 9 (both two plies) tie: the lower index goes.
    slot(0)->depth = 8;
    slot(2)->depth = 9;
    slot(1)->depth = 100;
    slot(3)->depth = 100;
    StoreTransEntry(t, 2002ULL << 20 | base, 1, 0, BoundExact, 8, 0);
    EXPECT_EQ(slot(0)->key, 2002ULL << 20 | base);
    // A key already present is overwritten whatever the others' values.
    StoreTransEntry(t, 1002ULL << 20 | base, 3, 0, BoundExact, 0, 0);
    EXPECT_EQ(slot(2)->move, 3);
    // The date wraps after 256 searches.
    t->date = 0;
    for (int i = 0; i < 256; ++i) AdvanceTransDate(t);
    EXPECT_EQ(t->date, 0u);
}

// The store against the plain rule, over random buckets: a slot holding the
// key is the target (keeping its move for NoMove), else the first slot of the
// largest ((date - slot date) mod 256) * 256 + 255 - slot depth / 4; the mate
// score is held relative to the node.
TEST(TransTable, StoreMatchesThePlainReplacementRule) {
    TableFixture f;
    TransTable* t = &f.table;
    std::mt19937 engine(3107);
    auto rng = [&engine] { return static_cast<uint32_t>(engine()); };
    const uint64_t base = 0x1230;
    for (int trial = 0; trial < 200000; ++trial) {
        TransEntry* bucket = &t->entries[base];
        t->date = rng() % 256;
        // Few distinct dates and depths, so that ties come often.
        for (int i = 0; i < 4; ++i) {
            const uint32_t r = rng();
            bucket[i].key = r % 5 == 0 ? 0 : (static_cast<uint64_t>(r % 7) << 20 | base | (r >> 3 & 3));
            bucket[i].date = static_cast<uint16_t>(r % 3 == 0 ? t->date : (r >> 5) % 4 == 0 ? (t->date + 1) % 256 : (r >> 8) % 256);
            bucket[i].depth = static_cast<uint8_t>(r % 2 ? (r >> 9) % 12 : (r >> 9) % 256);
            bucket[i].move = static_cast<int16_t>((r >> 17) % 2 ? (r >> 18) % 0x8000 : NoMove);
            bucket[i].score = static_cast<int16_t>(rng() % 65536 - 32768);
            bucket[i].bound = static_cast<uint8_t>(rng() % 4);
        }
        const uint32_t r = rng();
        const uint64_t key = static_cast<uint64_t>(r % 7) << 20 | base | (r >> 3 & 3);
        const Move move = (r >> 5) % 3 == 0 ? NoMove : static_cast<Move>((r >> 7) % 0x8000);
        const int32_t scores[] = {0, 29999, -29999, 30000, -30000, 31990, -31990, static_cast<int32_t>(r % 1000) - 500};
        const int32_t score = scores[(r >> 22) % 8];
        const int32_t bound = static_cast<int32_t>(1 + (r >> 25) % 3), depth = static_cast<int32_t>(rng() % 300);
        const int32_t ply = static_cast<int32_t>(rng() % 64);

        TransEntry expected[4];
        std::memcpy(expected, bucket, sizeof expected);
        int target = -1;
        for (int i = 0; i < 4 && target < 0; ++i)
            if (expected[i].key == key) target = i;
        Move kept = move;
        if (target >= 0) {
            if (move == NoMove) kept = expected[target].move;
        } else {
            int32_t best = -1;
            for (int i = 0; i < 4; ++i) {
                const int32_t value = static_cast<int32_t>((t->date - expected[i].date) & 255) * 256 + 255 - expected[i].depth / 4;
                if (value > best) best = value, target = i;
            }
        }
        const int32_t held = score <= -30000 ? score - ply : score >= 30000 ? score + ply : score;
        expected[target] = TransEntry{key, static_cast<uint16_t>(t->date), static_cast<int16_t>(kept), static_cast<int16_t>(held),
                                      static_cast<uint8_t>(bound), static_cast<uint8_t>(depth)};
        StoreTransEntry(t, key, move, score, bound, depth, ply);
        ASSERT_EQ(std::memcmp(bucket, expected, sizeof expected), 0) << trial << " slot " << target;
    }
}
