/*
 * Turns annotated move lines into weighted guide entries by replaying each line on the caller's
 * position, which is overwritten and left where the last line stopped. File lines and built-in
 * lines take the same path through ParseGuideLine, and a bad word costs only the rest of its line.
 */
#include "book/guidebook.h"

#include <cstdio>
#include <cstring>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movetext.h"
#include "common/textio.h"

namespace {

// Room for any word of a line read into the largest line buffer of the book
// readers (feed lines of 2039 characters).
constexpr size_t LineWordCapacity = 2048;

void PrintGuideError(const char* line) {
    std::fputs("Guide book error: ", stdout);
    std::fputs(line, stdout);
    std::fputs("\n", stdout);
}

}  // namespace

// The double marks are tested first because a word with "!!" also contains '!'. A mixed mark such
// as "?!" gives 100, since '!' is tested before '?'.
int32_t GetGuideWeight(const char* word) {
    if (std::strstr(word, "!!")) return 900;
    if (std::strstr(word, "??")) return -4900;
    if (std::strchr(word, '!')) return 100;
    if (std::strchr(word, '?')) return -100;
    return 1;
}

Move ParseGuideWord(Position* pos, const char* word) {
    if (!HasMoveSquares(word)) return NoMove;
    const Move move = ParseMove(pos, word);
    // A line is only text: its moves must be real moves of the position.
    if (!IsPseudoLegal(pos, move) || !IsLegalMove(pos, move)) return NoMove;
    return move;
}

int32_t ParseGuideLine(BookStore* store, Position* pos, const char* text, int32_t excludedSide) {
    SetPositionFromFen(pos, StartPositionFen);
    char word[LineWordCapacity];
    for (;;) {
        text = ReadToken(text, word, sizeof word);
        if (!word[0]) return 0;
        const Move move = ParseGuideWord(pos, word);
        if (move == NoMove) return 1;
        // The key must be taken before MakeMove, as an entry belongs to the position the move is
        // played from. Moves of the excluded side are still played, so that the following words
        // fit the position.
        if (pos->sideToMove != excludedSide) AddGuideEntry(store, GetBookKey(pos), move, GetGuideWeight(word));
        UndoRecord undo;
        MakeMove(pos, move, &undo);
        RestartKeyHistoryAfterMove(pos);
    }
}

int32_t LoadGuideFile(BookStore* store, Position* pos, const char* fileName, int32_t excludedSide) {
    FILE* file = std::fopen(fileName, "r");
    // A file that does not open leaves the present guide book as it was; the count is reset only
    // after this.
    if (!file) return 0;
    store->guideCount = 0;
    char line[BookLineBuffer];
    while (std::fgets(line, sizeof line, file)) {
        if (line[0] == ';') continue;
        if (ParseGuideLine(store, pos, line, excludedSide)) PrintGuideError(line);
    }
    std::fclose(file);
    return 1;
}

void LoadBuiltInGuide(BookStore* store, Position* pos) {
    store->guideCount = 0;
    for (const char* const* line = builtInGuideLines; *line; ++line)
        if (ParseGuideLine(store, pos, *line, EnterBothSides)) PrintGuideError(*line);
}

void LoadBooks(BookStore* store, Position* pos) {
    store->mainCount = 0;
    store->guideCount = 0;
    const int32_t mainOpened = LoadBookFile(store, "bigbook.wtf");
    const int32_t guideOpened = LoadGuideFile(store, pos, "guidebook.txt", EnterBothSides);
    // An opened main book alone is enough to keep the built-in guide out, even if it holds no
    // entries.
    if (!mainOpened && !guideOpened) LoadBuiltInGuide(store, pos);
}
