/*
 * Keeps the opening book in one store: a main book that is scanned and edited in place, and a
 * guide book reached through a hash index. Main entries come from text lines, take weight changes
 * or deletions, and can be sorted and appended to a file. Code that adds or deletes main entries
 * must also keep mainSortedCount right. Guide entries go through AddGuideEntry, which rebuilds the
 * index when the entry count was changed elsewhere.
 */
#include "book/bookstore.h"

#include <cstring>

#include <cstdio>

#include "common/saturate.h"
#include "common/textio.h"

BookStore bookStore;

void ParseBookLine(BookStore* store, const char* text, int32_t index) {
    BookEntry& e = store->mainEntries[index];
    ReadKeyAndTwoNumbers(text, &e.key, &e.move, &e.weight);
}

int32_t LoadBookFile(BookStore* store, const char* fileName) {
    store->mainCount = 0;
    FILE* file = std::fopen(fileName, "r");
    if (!file) return 0;
    char line[BookLineBuffer];
    while (store->mainCount < MainBookCapacity && std::fgets(line, sizeof line, file)) {
        ParseBookLine(store, line, store->mainCount);
        ++store->mainCount;
    }
    std::fclose(file);
    store->mainSortedCount = store->mainCount;
    // Equal neighbouring keys count as ordered, since one position can have several moves. One
    // descending pair is enough for -1, which no count can equal.
    for (int32_t i = 1; i < store->mainCount; ++i)
        if (store->mainEntries[i].key < store->mainEntries[i - 1].key) {
            store->mainSortedCount = -1;
            break;
        }
    return 1;
}

int32_t WriteBookFile(const BookStore* store, const char* fileName) {
    FILE* file = std::fopen(fileName, "a");
    bool ok = file != nullptr;
    if (file) {
        for (int32_t i = 0; i < store->mainCount && ok; ++i) {
            const BookEntry& e = store->mainEntries[i];
            if (e.key == 0) continue;
            // ParseBookLine reads this layout back: the key parser skips its comma, the move's
            // number ends at the next one, and the blank keeps the line feed out of the weight.
            ok = std::fprintf(file, "%llu, %d, %d \n", static_cast<unsigned long long>(e.key), e.move, e.weight) > 0;
        }
        // Output is buffered, so a failed write may show only at closing.
        if (std::fclose(file) != 0) ok = false;
    }
    if (!ok) std::printf("File %s cannot be written!\n", fileName);
    return ok ? 1 : 0;
}

namespace {

// Entry b belongs before entry a.
inline bool IsOutOfOrder(const BookEntry& a, const BookEntry& b) {
    // The comparison is strict: (5, 10) before (5, 3) is swapped, but two entries (5, 3) are not,
    // which keeps the sort stable.
    return b.key < a.key || (b.key == a.key && b.weight < a.weight);
}

inline bool SortPair(BookEntry* entries, int32_t k) {
    if (!IsOutOfOrder(entries[k], entries[k + 1])) return false;
    const BookEntry t = entries[k];
    entries[k] = entries[k + 1];
    entries[k + 1] = t;
    return true;
}

}  // namespace

void SortBook(BookStore* store) {
    const int32_t count = store->mainCount;
    // However the passes end below, the entries are then in key order.
    store->mainSortedCount = count;
    if (count < 2) return;
    BookEntry* entries = store->mainEntries;
    for (int32_t pass = 0; pass < count - 1; ++pass) {
        if (pass % 100 == 0) std::printf("%d   \r", pass);
        bool swapped = false;
        // Each forward pass carries the largest remaining entry to the end, so the next can stop
        // one pair earlier.
        for (int32_t k = 0; k < count - 1 - pass; ++k) swapped |= SortPair(entries, k);
        if (!swapped) return;
        // The way back stops short of the front (BookStore.SortOrdersByKeyThenWeightStablyWithDeletedEntriesFirst).
        for (int32_t j = count - 2; j >= 2; --j) SortPair(entries, j);
    }
}

int32_t UpdateBookEntry(BookStore* store, uint64_t key, Move move, int32_t change) {
    for (int32_t i = 0; i < store->mainCount; ++i) {
        BookEntry& e = store->mainEntries[i];
        if (e.key != key || e.move != move) continue;
        if (change == DeleteBookMark) {
            // The entry keeps its place with key 0, which can break the ascending order.
            e.key = 0;
            store->mainSortedCount = -1;
        } else if (change != 1 || e.weight <= MaxCountedWeight) {
            // Counting by 1 lifts 20000 to 20001 and then stops; other changes still apply. The
            // key order is untouched, so mainSortedCount stays valid.
            e.weight = SaturatingAdd(e.weight, change);
        }
        return 1;
    }
    // Deleting an absent pair succeeds; going on would store the mark 888 as a weight.
    if (change == DeleteBookMark) return 1;
    if (store->mainCount >= MainBookCapacity) return 0;
    store->mainEntries[store->mainCount++] = {key, move, change};
    store->mainSortedCount = -1;
    return 1;
}

namespace {

inline uint32_t GuideSlot(uint64_t key, Move move) {
    uint64_t h = (key ^ (static_cast<uint64_t>(static_cast<uint32_t>(move)) * 0x9E3779B97F4A7C15ULL)) * 0xD6E8FEB86659FD93ULL;
    return static_cast<uint32_t>(h >> 32) & (GuideIndexSize - 1);
}

// The slot that holds the pair, or the empty slot where it would go.
inline int32_t* FindGuideSlot(BookStore* store, uint64_t key, Move move) {
    // Linear probing, wrapping at the end of the table. It ends because at most 48000 of the
    // 131072 slots are filled, so an empty one is always met.
    for (uint32_t slot = GuideSlot(key, move);; slot = (slot + 1) & (GuideIndexSize - 1)) {
        int32_t* cell = &store->guideIndex[slot];
        if (*cell == 0) return cell;
        const BookEntry& e = store->guideEntries[*cell - 1];
        if (e.key == key && e.move == move) return cell;
    }
}

void RebuildGuideIndex(BookStore* store) {
    std::memset(store->guideIndex, 0, sizeof store->guideIndex);
    store->guideIndexed = 0;
    // In order, keeping the first entry of a pair (BookStore.GuideIndexFindsWhatAScanFinds).
    for (int32_t i = 0; i < store->guideCount; ++i) {
        const BookEntry& e = store->guideEntries[i];
        int32_t* cell = FindGuideSlot(store, e.key, e.move);
        if (*cell == 0) *cell = i + 1;
        store->guideIndexed = i + 1;
    }
}

}  // namespace

void AddGuideEntry(BookStore* store, uint64_t key, Move move, int32_t weight) {
    // What a scan for the first matching pair finds (BookStore.GuideIndexFindsWhatAScanFinds).
    if (store->guideIndexed != store->guideCount) RebuildGuideIndex(store);
    int32_t* cell = FindGuideSlot(store, key, move);
    if (*cell != 0) {
        BookEntry& e = store->guideEntries[*cell - 1];
        e.weight = SaturatingAdd(e.weight, weight);
        return;
    }
    if (store->guideCount < GuideBookCapacity) {
        // The count after the increment is the entry index + 1 that the slot must hold: the first
        // entry has index 0 and stores 1.
        store->guideEntries[store->guideCount++] = {key, move, weight};
        *cell = store->guideCount;
        store->guideIndexed = store->guideCount;
    }
}

int32_t HasBookEntry(const BookStore* store, uint64_t key, Move move) {
    for (int32_t i = 0; i < store->mainCount; ++i)
        if (store->mainEntries[i].key == key && store->mainEntries[i].move == move) return 1;
    return 0;
}

// The division drops the remainder: with a largest weight of 1000 the bound is 66, so 65 is
// infrequent and 66 is not. From 1500 upwards the limit of 100 decides.
int32_t IsInfrequent(int32_t weight, int32_t largestWeight) { return weight < 100 && weight < largestWeight / 15 ? 1 : 0; }
