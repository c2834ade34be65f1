// Transposition table sizing, probing, storing, replacement and mate scores.
#include <gtest/gtest.h>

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
