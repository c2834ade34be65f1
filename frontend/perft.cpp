#include "frontend/perft.h"

#include <cstdio>

#include "board/legalgen.h"
#include "board/makemove.h"
#include "board/movetext.h"
#include "search/history.h"
#include "search/legalmoves.h"
#include "search/movepicker.h"
#include "search/timecontrol.h"

namespace {

// Depths above this are refused: the killer table that seeds the picker has
// 64 plies.
constexpr int32_t MaxPerftDepth = 64;

// The picker's walk over the legal moves at `ply`, each one's subtree counted
// by count() while it is made.
template <typename CountSubtree>
uint64_t CountThroughPicker(Position* pos, int32_t ply, CountSubtree&& count) {
    MovePicker picker;
    InitMovePicker(&picker, pos, NoMove, ply);
    uint64_t total = 0;
    ForEachLegalMove(&picker, pos, [&](Move) { total += count(); });
    return total;
}

// The same count with the legal-move generator: the moves of the last ply
// are counted without being made (Perft.QuickCountMatchesThePickerWalk).
uint64_t CountLegalPaths(Position* pos, int32_t depth) {
    if (depth == 1) return static_cast<uint64_t>(CountLegalMoves(pos));
    Move list[MoveListSize];
    const Move* end = GenerateLegalMoves(pos, list);
    uint64_t total = 0;
    UndoRecord undo;
    for (const Move* m = list; m < end; ++m) {
        MakeMove(pos, *m, &undo);
        total += CountLegalPaths(pos, depth - 1);
        UnmakeMove(pos, *m, &undo);
    }
    return total;
}

// Reading a history score above 32768 halves the whole table, and the picker
// reads the score of every quiet move it sorts. While no score is that high
// its reads change nothing, and nothing but the picker's order depends on
// them, so the generator may count instead.
bool PickerMayHalveHistory() {
    for (const auto& row : historyTables.history)
        for (const int32_t score : row)
            if (score > 32768) return true;
    return false;
}

// What CountPerftNodes counts, and the history tables left as it leaves them
// (Perft.HighHistoryScoresAreHalvedAsThePickerWalkHalvesThem).
uint64_t CountPaths(Position* pos, int32_t ply, int32_t depth) {
    if (!PickerMayHalveHistory()) return CountLegalPaths(pos, depth);
    return CountThroughPicker(pos, ply, [&] { return depth == 1 ? 1 : CountPaths(pos, ply + 1, depth - 1); });
}

}  // namespace

uint64_t CountPerftNodes(SearchContext* ctx, Position* pos, int32_t ply, int32_t depth) {
    return CountThroughPicker(pos, ply, [&] { return depth == 1 ? 1 : CountPerftNodes(ctx, pos, ply + 1, depth - 1); });
}

void RunPerft(Position* pos, int32_t depth) {
    if (depth > MaxPerftDepth) return;
    StartClock(&timeControl);
    // Depth 0 counts the one empty sequence.
    const uint64_t count = depth < 1 ? 1 : CountPaths(pos, 0, depth);
    std::printf("perft %d: %12llu ", depth, static_cast<unsigned long long>(count));
    std::printf("%d \n", GetElapsedMs(&timeControl));
}

void RunDivide(Position* pos, int32_t depth) {
    if (depth > MaxPerftDepth) return;
    StartClock(&timeControl);
    uint64_t total = 0;
    if (depth < 1) {
        total = 1;
    } else {
        // The first ply stays with the picker: its order is the order of the lines.
        MovePicker picker;
        InitMovePicker(&picker, pos, NoMove, 0);
        ForEachLegalMove(&picker, pos, [&](Move move) {
            if (depth == 1) {
                ++total;
                return;
            }
            const uint64_t n = CountPaths(pos, 1, depth - 1);
            char text[6];
            FormatMove(move, text);
            std::printf("%s: %llu\n", text, static_cast<unsigned long long>(n));
            total += n;
        });
    }
    std::printf("total: %llu\n", static_cast<unsigned long long>(total));
    std::printf("%d \n", GetElapsedMs(&timeControl));
}
