/*
 * Formats the progress and statistics of a search and writes them to standard output. Node counts
 * and depth come from the context, times from the global timeControl, whose clock must have been
 * started first. PrintPvLine builds on ScoreText and ComputeNps and chooses between protocol and
 * table form by outputMode.
 */
#include "search/report.h"

#include <cstdio>

#include "board/movetext.h"
#include "common/outputmode.h"
#include "eval/params.h"
#include "search/timecontrol.h"

// nodeCount is left alone, since the node hook and the rates depend on it.
void ClearSearchStats(SearchContext* ctx) { ctx->failHighs = ctx->firstMoveFailHighs = ctx->qNodes = 0; }

void CountSearchStat(SearchContext* ctx, int32_t counter) {
    if (counter == 0) ++ctx->failHighs;
    if (counter == 1) ++ctx->firstMoveFailHighs;
    if (counter == 2) ++ctx->qNodes;
}

void PrintSearchRatios(const SearchContext* ctx) {
    // A count of zero is replaced by 1, so that neither division fails before anything was
    // counted.
    const uint64_t highs = ctx->failHighs ? ctx->failHighs : 1;
    const uint64_t nodes = ctx->nodeCount > 0 ? ctx->nodeCount : 1;
    std::printf("Fail high ratio : %d percent \n", static_cast<int32_t>(ctx->firstMoveFailHighs * 100 / highs));
    std::printf("Quiescence ratio: %d percent \n", static_cast<int32_t>(ctx->qNodes * 100 / nodes));
}

int32_t ComputeNps(uint32_t nodes, int32_t elapsed) {
    if (elapsed <= 0) return 0;
    // In 32 bits, nodes * 1000 would wrap from 4,294,968 nodes on.
    const uint64_t n = nodes, ms = static_cast<uint64_t>(elapsed);
    if (n > 100000000ULL) {
        // Below 100 ms the coarse divisor would be 0; no engine reaches that rate.
        if (ms / 100 == 0) return 0;
        return static_cast<int32_t>(n * 10 / (ms / 100));
    }
    return static_cast<int32_t>(n * 1000 / ms);
}

void ScoreText(int32_t score, const char** word, int32_t* number) {
    // Mate scores are 32000 less the plies to the mate and become full moves here: 31997, a mate
    // at ply 3, gives (32001 - 31997) / 2 = 2; -31998 gives -1, and -32000, already mated, gives
    // 0.
    if (score <= -30000) {
        *word = "mate";
        *number = (-32000 - score) / 2;
    } else if (score >= 30000) {
        *word = "mate";
        *number = (32001 - score) / 2;
    } else {
        *word = "cp";
        *number = score;
    }
}

// rootDepth counts quarter plies, so 24 prints as 6.
void PrintDepth(const SearchContext* ctx) { std::printf("info depth %d \n", ctx->rootDepth / 4); }

void PrintTimeAndNodes(const SearchContext* ctx) {
    const int32_t elapsed = GetElapsedMs(&timeControl);
    std::printf("info time %d nodes %u nps %d \n", elapsed, ctx->nodeCount, ComputeNps(ctx->nodeCount, elapsed));
}

void PrintDepthAndTime(const SearchContext* ctx) {
    if (!engineParameters.verbose) return;
    PrintDepth(ctx);
    PrintTimeAndNodes(ctx);
}

void PrintCurrentMove(const SearchContext* ctx, Move move, int32_t number) {
    char text[6];
    FormatMove(move, text);
    std::printf("info currmove %s currmovenumber %d \n", text, number);
    PrintTimeAndNodes(ctx);
}

// The figure is budget minus elapsed time, so it turns negative once the budget is overrun.
void PrintTimeSaved() { std::printf(" info string saving %d ms \n", GetRemainingMs(&timeControl)); }

void PrintPvLine(const SearchContext* ctx, int32_t score, const PvLine* line) {
    const int32_t elapsed = GetElapsedMs(&timeControl);
    const char* word;
    int32_t number;
    ScoreText(score, &word, &number);
    char text[64 * 6 + 1];
    FormatPvLine(line->moves, text);
    const int32_t depth = ctx->rootDepth / 4;
    if (outputMode == OutputProtocol) {
        std::printf("info depth %d time %d nodes %u nps %d score %s %d pv %s\n", depth, elapsed, ctx->nodeCount,
                    ComputeNps(ctx->nodeCount, elapsed), word, number, text);
    } else {
        // Nodes per millisecond equal thousands per second; the added 1 avoids a division by zero
        // in the first millisecond.
        const int32_t knps = static_cast<int32_t>(ctx->nodeCount) / (elapsed + 1);
        // 12345 ms shows as 12.3. The word from ScoreText is not printed, so a mate in 2 shows as
        // a bare 2.
        std::printf("%2d. %3d.%1d %10u %4d %4d %s\n", depth, elapsed / 1000, (elapsed / 100) % 10, ctx->nodeCount,
                    knps, number, text);
    }
}

void PrintTableHeader() {
    static const char* dashes = "---------------------------------------------------------------";
    std::printf("%s\n", dashes);
    std::printf("ply  time      nodes knps  score pv\n");
    std::printf("%s\n", dashes);
}

void PrintLevelAndStyle() {
    std::printf("info string Searched by Velkor, level %s", engineParameters.strengthName);
    std::printf(", style %s\n", engineParameters.styleName);
}
