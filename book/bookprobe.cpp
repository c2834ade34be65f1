/*
 * Picks a book move at random, favouring heavier entries. ProbeBook gathers the playable
 * candidates in store->foundMoves, with their weights in a parallel array, and turns to the main
 * book only when the guide book yields none. Candidates with a positive weight then roll a number
 * whose range grows with that weight, and the highest roll wins. ReportMissingMoves compares
 * against foundMoves, so it must run after the gathering. *decision is only ever set to 1 here;
 * clearing it is up to the caller.
 */
#include "book/bookprobe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "board/movegen.h"
#include "board/movetext.h"
#include "common/saturate.h"
#include "eval/params.h"
#include "search/legalmoves.h"
#include "search/timecontrol.h"

namespace {

void SeedWithLibrary(uint32_t seed) { std::srand(seed); }
int32_t DrawFromLibrary() { return std::rand(); }

BookSeedFunction seedBookRandom = SeedWithLibrary;
BookDrawFunction drawBookRandom = DrawFromLibrary;

void SeedFromClock() { seedBookRandom(static_cast<uint32_t>(GetTimeMs())); }

// 1 + a draw modulo the range (the range is above 0).
int64_t RollUpTo(int64_t range) {
    // Held in 64 bits, so that negating the lowest 32-bit value cannot overflow. A draw of 47 with
    // range 20 gives 47 % 20 + 1 = 8.
    int64_t draw = drawBookRandom();
    if (draw < 0) draw = -draw;  // the seam promises non-negative draws; keep the roll in range regardless
    return draw % range + 1;
}

// The text lives in the store's single buffer and lasts only until another move is formatted
// there.
const char* MoveTextOf(BookStore* store, Move move) {
    FormatMove(move, store->moveText);
    return store->moveText;
}

bool IsFoundMove(const BookStore* store, Move move) {
    for (int32_t i = 0; i < store->foundCount; ++i)
        if (store->foundMoves[i] == move) return true;
    return false;
}

bool IsKnownPosition(const BookStore* store, uint64_t key) {
    if (key == 0) return false;  // the key of deleted entries
    const BookEntry* entries = store->mainEntries;
    // Halving needs the whole book in key order; when the counts differ, the plain scan below does
    // the work.
    if (store->mainSortedCount == store->mainCount) {
        // In key order: halve the range down to the first entry not below the key.
        const BookEntry* first = std::lower_bound(entries, entries + store->mainCount, key,
                                                  [](const BookEntry& e, uint64_t k) { return e.key < k; });
        return first != entries + store->mainCount && first->key == key;
    }
    for (int32_t i = 0; i < store->mainCount; ++i)
        if (entries[i].key == key) return true;
    return false;
}

void AddCandidate(BookStore* store, int32_t* drawWeights, Move move, int32_t drawWeight) {
    if (store->foundCount >= MaxBookCandidates) return;
    drawWeights[store->foundCount] = drawWeight;
    store->foundMoves[store->foundCount++] = move;
}

// The guide book's choice among its candidates (there is at least one).
Move ChooseGuideMove(BookStore* store, const int32_t* drawWeights, int32_t verbose) {
    SeedFromClock();
    if (verbose) std::fputs("info string ", stdout);
    // Stays 0 when no weight is positive, so the guide book then plays its first candidate rather
    // than none.
    int32_t chosen = 0;
    int64_t best = 0;
    for (int32_t i = 0; i < store->foundCount; ++i) {
        const int32_t w = drawWeights[i];
        if (verbose) std::fputs(" ", stdout);
        std::fputs(MoveTextOf(store, store->foundMoves[i]), stdout);
        if (verbose) {
            if (w == -1) {
                std::fputs("? ", stdout);
            } else {
                std::printf(" %d ", w);
            }
        }
        if (w > 0) {
            const int64_t r = RollUpTo(w);
            // Equal rolls leave the earlier candidate in place. With weights 100 and 20, the first
            // wins outright on any roll above 20, about four draws in five.
            if (r > best) {
                best = r;
                chosen = i;
            }
        }
    }
    if (verbose) std::fputs(" guide \n", stdout);
    return store->foundMoves[chosen];
}

// The main book's choice; NoMove when no candidate could be drawn.
Move ChooseMainMove(BookStore* store, Position* pos, int32_t* drawWeights, int32_t verbose, int32_t* decision) {
    // Found before the draw, because IsInfrequent takes each weight together with the largest.
    int32_t largest = 0;
    for (int32_t i = 0; i < store->foundCount; ++i)
        if (drawWeights[i] > largest) largest = drawWeights[i];
    SeedFromClock();
    int32_t chosen = 0;
    int64_t best = 0;
    for (int32_t i = 0; i < store->foundCount; ++i) {
        const int32_t w = drawWeights[i];
        const char* text = MoveTextOf(store, store->foundMoves[i]);
        if (verbose) std::printf("info string %s", text);
        if (w <= 0) {
            if (verbose) std::fputs("? \n", stdout);
        } else if (IsInfrequent(w, largest)) {
            drawWeights[i] = 0;
            *decision = 1;
            if (verbose) {
                std::printf(" infrequent  %d \n", 0);
            } else {
                std::printf("%s infrequent ", text);
            }
        } else {
            if (verbose) std::printf(" %d ", w);
            // Widened before the addition, so a weight near the 32-bit limit cannot overflow.
            // Weight 1 rolls from 1 to 6.
            const int64_t r = RollUpTo(static_cast<int64_t>(w) + 5);
            if (r > best) {
                best = r;
                chosen = i;
            }
            if (verbose) std::fputs("\n", stdout);
        }
    }
    if (ReportMissingMoves(store, pos)) *decision = 1;
    // Rolls start at 1, so best is still 0 only if no candidate rolled, each being infrequent or
    // without a positive weight.
    return best > 0 ? store->foundMoves[chosen] : NoMove;
}

}  // namespace

void SetBookRandom(BookSeedFunction seed, BookDrawFunction draw) {
    seedBookRandom = seed ? seed : SeedWithLibrary;
    drawBookRandom = draw ? draw : DrawFromLibrary;
}

// A move word has fifteen bits: six for from, six for to and three for the kind.
bool IsPlayableBookMove(Position* pos, Move move) {
    // Moves in book files are bare numbers: only real move words that are
    // legal here can be offered.
    if (move <= 0 || move > 0x7FFF) return false;
    return IsPseudoLegal(pos, move) && IsLegalMove(pos, move);
}

Move ProbeBook(BookStore* store, Position* pos, int32_t verbose, int32_t* decision) {
    store->foundCount = 0;
    if (engineParameters.analyse) return NoMove;
    const uint64_t key = GetBookKey(pos);
    int32_t drawWeights[MaxBookCandidates];

    for (int32_t i = 0; i < store->guideCount; ++i) {
        const BookEntry& e = store->guideEntries[i];
        // A positive guide weight gets 20 added, 1 becoming 21; any other becomes -1 and never
        // rolls. Even such a candidate keeps the main book from being asked.
        if (e.key == key && IsPlayableBookMove(pos, e.move))
            AddCandidate(store, drawWeights, e.move, e.weight > 0 ? SaturatingAdd(e.weight, 20) : -1);
    }
    if (store->foundCount > 0) return ChooseGuideMove(store, drawWeights, verbose);

    // A coarse skip through the sorted main book, then a scan of the run of
    // entries that carry the key.
    const BookEntry* entries = store->mainEntries;
    int32_t i = 0;
    for (int32_t s = 10000; s < store->mainCount; s += 10000) {
        // Stops at an equal key too, because the run of that key may begin before s. So i stays at
        // 0 or on an entry with a smaller key, and the scan below cannot miss the start of the
        // run.
        if (key <= entries[s].key) break;
        i = s;
    }
    for (; i < store->mainCount && key >= entries[i].key; ++i)
        if (key == entries[i].key && key != 0 && IsPlayableBookMove(pos, entries[i].move))
            AddCandidate(store, drawWeights, entries[i].move, entries[i].weight);

    if (store->foundCount == 0) {
        if (ReportMissingMoves(store, pos)) *decision = 1;
        return NoMove;
    }
    return ChooseMainMove(store, pos, drawWeights, verbose, decision);
}

int32_t ReportMissingMoves(BookStore* store, Position* pos) {
    MovePicker picker;
    InitMovePicker(&picker, pos, NoMove, 0);
    picker.killer1 = NoMove;
    picker.killer2 = NoMove;
    int32_t printed = 0;
    ForEachLegalMove(&picker, pos, [&](Move move) {
        // An empty main book ends the test at once. When ProbeBook found no candidates,
        // IsFoundMove is false for each move, so the known-position test alone decides.
        if (store->mainCount > 0 && IsKnownPosition(store, GetBookKey(pos)) && !IsFoundMove(store, move)) {
            std::printf("info string missing %s\n", MoveTextOf(store, move));
            printed = 1;
        }
    });
    return printed;
}
