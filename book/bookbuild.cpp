/*
 * Turns annotated move lines into weighted main-book entries, and walks the book for places that
 * need attention. A feed replays each line on the given position and enters a move under the key
 * of the position before it is made; the book is sorted and written once the three files are
 * through. The doctor lets ProbeBook pick the moves instead, until it finds none, the
 * reversible-move limit is met or a decision is flagged.
 */
#include "book/bookbuild.h"

#include <cstdio>
#include <cstring>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movetext.h"
#include "book/bookprobe.h"
#include "book/fixeddepth.h"
#include "book/guidebook.h"
#include "common/textio.h"

int32_t feedRefusedEntries = 0;

namespace {

FeedCheckFunction checkFeedMove = SearchFixedDepth;

// Longer than a line piece, so even a piece without blanks fits as one word.
constexpr size_t FeedWordCapacity = FeedLineBuffer + 8;

}  // namespace

void SetFeedCheckFunction(FeedCheckFunction check) { checkFeedMove = check ? check : SearchFixedDepth; }

int32_t GetFeedChange(const char* word) {
    if (std::strstr(word, "xx")) return DeleteBookMark;
    return GetGuideWeight(word);
}

void FeedBookLine(BookStore* store, Position* pos, const char* text, int32_t excludedSide, int32_t checkDepth) {
    SetPositionFromFen(pos, StartPositionFen);
    char word[FeedWordCapacity];
    for (;;) {
        text = ReadToken(text, word, sizeof word);
        if (!word[0]) return;
        const Move move = ParseGuideWord(pos, word);
        if (move == NoMove) return;  // the rest of the line is dropped without a word
        int32_t change = GetFeedChange(word);
        const uint64_t key = GetBookKey(pos);
        // The excluded side's moves are still played below, since the later moves need the
        // positions they lead to.
        const bool entered = pos->sideToMove != excludedSide;
        // The cheap tests stand before the search, which thus runs only for an unmarked move that
        // the book lacks. A score of -75 leaves the change at 1; -76 makes it -100.
        if (change == 1 && entered && checkDepth != 0 && !HasBookEntry(store, key, move) &&
            checkFeedMove(&searchContext, pos, checkDepth, move) < -75)
            change = -100;
        if (entered && !UpdateBookEntry(store, key, move, change)) ++feedRefusedEntries;
        UndoRecord undo;
        MakeMove(pos, move, &undo);
        RestartKeyHistoryAfterMove(pos);
    }
}

void FeedBookFile(BookStore* store, Position* pos, const char* fileName, int32_t excludedSide, int32_t checkDepth) {
    FILE* file = std::fopen(fileName, "r");
    if (!file) {
        std::printf("File %s not found!\n", fileName);
        return;
    }
    static char line[FeedLineBuffer];
    int32_t count = 0;
    while (std::fgets(line, sizeof line, file)) {
        ++count;
        if (count % 100 == 0) std::printf("Adding line no. %d\r", count);
        if (line[0] != ';') FeedBookLine(store, pos, line, excludedSide, checkDepth);
    }
    std::printf("Adding line no. %d\r", count);
    std::fclose(file);
}

void RunFeedBook(BookStore* store, Position* pos, int32_t checkDepth) {
    feedRefusedEntries = 0;
    std::printf("Feeding book moves for both sides\n");
    FeedBookFile(store, pos, "feed.txt", EnterBothSides, checkDepth);
    std::printf("\nFeeding book moves for white only\n");
    // The side passed is the one left out: Black here, so this file enters White's moves.
    FeedBookFile(store, pos, "feed_white.txt", Black, checkDepth);
    std::printf("\nFeeding book moves for black only\n");
    FeedBookFile(store, pos, "feed_black.txt", White, checkDepth);
    std::printf("\nSorting book moves\n");
    if (feedRefusedEntries > 0) std::printf("Main book full: %d entries could not be added\n", feedRefusedEntries);
    // ProbeBook skips and scans by key order, so sorting comes before the book is written.
    SortBook(store);
    WriteBookFile(store, "newbook.wtf");
}

void RunBookDoctor(BookStore* store, Position* pos) {
    FILE* file = std::fopen("doctor.txt", "a");
    if (!file) {
        std::printf("File %s cannot be written!\n", "doctor.txt");
        return;
    }
    int32_t decision = 0;
    std::printf("First line that might need Your decision will be saved to doctor.txt\n");
    for (int32_t lineNumber = 0; lineNumber < DoctorLineLimit && !decision; ++lineNumber) {
        SetPositionFromFen(pos, StartPositionFen);
        std::fputs("\n", stdout);
        std::fputs("\n", file);
        for (;;) {
            // At the limit the book is not asked at all, and NoMove ends the line just as a
            // position without a book move does.
            const Move move =
                pos->halfmoveClock >= DoctorReversibleLimit ? NoMove : ProbeBook(store, pos, 0, &decision);
            if (move == NoMove) break;
            UndoRecord undo;
            MakeMove(pos, move, &undo);
            RestartKeyHistoryAfterMove(pos);
            if (decision) break;  // the move that leads to the decision is not written
            FormatMove(move, store->moveText);
            std::printf("%s ", store->moveText);
            std::fprintf(file, "%s ", store->moveText);
        }
    }
    // Read before fclose, after which the stream may no longer be used. fclose can still fail by
    // itself while writing out buffered text, so both results count.
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed) std::printf("File %s cannot be written!\n", "doctor.txt");
}
