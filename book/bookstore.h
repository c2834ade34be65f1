// The opening book in memory: the sorted main book and the guide book, the
// book key, the book text format and the operations the loaders, the probe
// and the book-building commands share.
#pragma once

#include <cstdint>

#include "board/board.h"

constexpr int32_t MainBookCapacity = 1024000;
constexpr int32_t GuideBookCapacity = 48000;
constexpr int32_t MaxBookCandidates = 100;

// The weight change of a feed word marked "xx": remove the pair from the book.
constexpr int32_t DeleteBookMark = 888;
// Plain counting (a change of 1) stops once a weight has passed this.
constexpr int32_t MaxCountedWeight = 20000;
// Lines of book files are read in pieces of at most 249 characters.
constexpr int32_t BookLineBuffer = 250;

struct BookEntry {
    uint64_t key;  // book key of the position before the move; 0 = deleted
    Move move;
    int32_t weight;
};

// Slots of the guide book's lookup index: a power of two well above the
// guide capacity, so that probes stay short.
constexpr int32_t GuideIndexSize = 1 << 17;

struct BookStore {
    BookEntry mainEntries[MainBookCapacity];
    BookEntry guideEntries[GuideBookCapacity];
    int32_t mainCount;
    // Equal to mainCount while the main book is known to be in ascending key
    // order (loaded from a file in that order, or just sorted); any other
    // value after an edit. Lookups by key search in halves only then.
    int32_t mainSortedCount;
    int32_t guideCount;
    Move foundMoves[MaxBookCandidates];
    int32_t foundCount;
    char moveText[6];
    // Finds a (key, move) pair of the guide book without scanning it: entry
    // index + 1 by hash, 0 for an empty slot. It describes the entries
    // 0 .. guideIndexed - 1 and is rebuilt whenever guideCount no longer
    // agrees with that.
    int32_t guideIndex[GuideIndexSize];
    int32_t guideIndexed;
};

extern BookStore bookStore;

// Position key shifted right by two bits: the key of books and learning.
inline uint64_t GetBookKey(const Position* pos) { return pos->key >> 2; }

// Fills mainEntries[index] from one line "key, move, weight "; a missing word
// leaves its field as it was.
void ParseBookLine(BookStore* store, const char* text, int32_t index);
// Replaces the main book by the lines of the file, in file order, as far as
// the book has room; 1 if the file could be opened.
int32_t LoadBookFile(BookStore* store, const char* fileName);
// Appends every main entry that is not deleted to the file; 1 when written,
// 0 (with a message naming the file) when it could not be.
int32_t WriteBookFile(const BookStore* store, const char* fileName);
// Stable bidirectional bubble sort by key, then weight, with a pass counter.
void SortBook(BookStore* store);
// Applies a weight change (or DeleteBookMark) to the main entry of the pair,
// appending it when new. 0 when a new entry found no room, else 1.
int32_t UpdateBookEntry(BookStore* store, uint64_t key, Move move, int32_t change);
// Adds the weight to the guide entry of the pair, appending it when new (and
// when the guide book has room).
void AddGuideEntry(BookStore* store, uint64_t key, Move move, int32_t weight);
int32_t HasBookEntry(const BookStore* store, uint64_t key, Move move);
// A weight below 100 and below a fifteenth of the largest weight.
int32_t IsInfrequent(int32_t weight, int32_t largestWeight);
