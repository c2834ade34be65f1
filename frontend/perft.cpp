#include "frontend/perft.h"

#include <cstdio>

#include "board/movetext.h"
#include "search/legalmoves.h"
#include "search/movepicker.h"
#include "search/timecontrol.h"

namespace {

// Depths above this are refused: the killer table that seeds the picker has
// 64 plies.
constexpr int32_t MaxPerftDepth = 64;

}  // namespace

uint64_t CountPerftNodes(SearchContext* ctx, Position* pos, int32_t ply, int32_t depth) {
    MovePicker picker;
    InitMovePicker(&picker, pos, NoMove, ply);
    uint64_t count = 0;
    ForEachLegalMove(&picker, pos,
                     [&](Move) { count += depth == 1 ? 1 : CountPerftNodes(ctx, pos, ply + 1, depth - 1); });
    return count;
}

void RunPerft(Position* pos, int32_t depth) {
    if (depth > MaxPerftDepth) return;
    StartClock(&timeControl);
    // Depth 0 counts the one empty sequence.
    const uint64_t count = depth < 1 ? 1 : CountPerftNodes(&searchContext, pos, 0, depth);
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
        MovePicker picker;
        InitMovePicker(&picker, pos, NoMove, 0);
        ForEachLegalMove(&picker, pos, [&](Move move) {
            if (depth == 1) {
                ++total;
                return;
            }
            const uint64_t n = CountPerftNodes(&searchContext, pos, 1, depth - 1);
            char text[6];
            FormatMove(move, text);
            std::printf("%s: %llu\n", text, static_cast<unsigned long long>(n));
            total += n;
        });
    }
    std::printf("total: %llu\n", static_cast<unsigned long long>(total));
    std::printf("%d \n", GetElapsedMs(&timeControl));
}
