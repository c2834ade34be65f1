/*
 * Drives one search from resetting the counters to printing the ratios. Think readies the shared
 * tables and the clock, tries the book, and otherwise passes control to the deepening loop. That
 * loop searches the root one ply deeper at a time, each score becoming the centre of the next
 * window. The result travels back in the caller's PvLine, while the stop flag, counters and root
 * moves live in the SearchContext.
 */
#include "play/think.h"

#include <cstdint>
#include <cstdio>

#include "board/movegen.h"
#include "book/bookprobe.h"
#include "common/outputmode.h"
#include "eval/evaluate.h"
#include "eval/params.h"
#include "search/history.h"
#include "search/learning.h"
#include "search/report.h"
#include "search/rootsearch.h"
#include "search/timecontrol.h"
#include "search/transtable.h"

void Think(SearchContext* ctx, Position* pos, PvLine* line) {
    ctx->rootMoveNodes = 0;
    ctx->rootMoves.prevBest = NoMove;
    ctx->nodeCount = 0;
    ctx->stopFlag = 0;
    AgeHistoryTables(&historyTables);
    AdvanceTransDate(&transTable);
    StartClock(&timeControl);
    ClearSearchStats(ctx);
    // A depth limit below one ply can end the deepening before any line is written; the caller
    // then finds NoMove here, not the move of an older search.
    line->moves[0] = line->moves[1] = NoMove;

    if (engineParameters.useBook) {
        int32_t decision = 0;
        const Move bookMove = ProbeBook(&bookStore, pos, 1, &decision);
        // Book words are only numbers in a file: play one only if it is legal here.
        if (bookMove != NoMove && IsPseudoLegal(pos, bookMove) && IsLegalMove(pos, bookMove)) {
            line->moves[0] = bookMove;
            line->moves[1] = NoMove;
            PrintSearchRatios(ctx);
            return;
        }
    }
    if (outputMode == OutputTable) PrintTableHeader();
    RunIterativeDeepening(ctx, pos, line);
    if (engineParameters.userMode == 0) PrintLevelAndStyle();
    PrintSearchRatios(ctx);
}

void RunIterativeDeepening(SearchContext* ctx, Position* pos, PvLine* line) {
    RootMoveList& root = ctx->rootMoves;
    BuildRootMoveList(&root, pos);
    // The depth limit in quarter plies; a limit of plies too large to be counted
    // so is no limit at all, and one below 0 is as good as 0.
    const int32_t plies = timeControl.depthLimit;
    // A limit of 6 plies becomes 24. A single root move gets 16 whatever the limit, which makes
    // four iterations: 4, 8, 12 and 16.
    const int32_t maxDepth = root.count == 1 ? 16 : plies > INT32_MAX / 4 ? INT32_MAX : plies < 0 ? 0 : plies * 4;
    ComputeSoftLimit(&timeControl);
    timeControl.failLow = 0;
    timeControl.easyMove = 1;
    SetSideWeights(&engineParameters, pos->sideToMove);
    // The root list was evaluated with the weights of before.
    StartEvalCacheGeneration();
    // The move stays easy only while every rival is more than 219 below the best: with a best of
    // 50, another move at -169 or higher clears the flag.
    for (int32_t i = 0; i < root.count; ++i)
        if (root.moves[i] != root.bestMove && root.scores[i] >= root.bestScore - 219) {
            timeControl.easyMove = 0;
            break;
        }

    ctx->rootDepth = 4;
    if (maxDepth < 4) return;
    const int32_t window = engineParameters.aspirationWindow;
    int32_t previous = 0;
    for (;;) {
        PrintDepthAndTime(ctx);
        // The first six iterations, up to depth 24, use the full window. After that, a previous
        // score of 30 with a window of 40 gives -10 to 70.
        int32_t alpha = -32765, beta = 32765;
        if (ctx->rootDepth > 24) {
            alpha = previous - window;
            beta = previous + window;
        }
        int32_t score = SearchRoot(ctx, pos, alpha, beta, ctx->rootDepth, line);
        root.prevBest = line->moves[0];
        if (ctx->stopFlag) return;
        if (score <= alpha || score >= beta) {
            if (score < previous) timeControl.failLow = 1;
            // Only the side that failed is widened, to three windows from the previous score: in
            // the same example beta goes from 70 to 150. A second failure opens the window fully.
            if (score >= beta) {
                beta = previous + 3 * window;
            } else {
                alpha = previous - 3 * window;
            }
            score = SearchRoot(ctx, pos, alpha, beta, ctx->rootDepth, line);
            root.prevBest = line->moves[0];
            if (ctx->stopFlag) return;
            if (score <= alpha || score >= beta) {
                score = SearchRoot(ctx, pos, -32765, 32765, ctx->rootDepth, line);
                root.prevBest = line->moves[0];
                if (ctx->stopFlag) return;
            }
        }
        // Reached once the re-searches have settled the score, and ahead of the time test, so the
        // last finished iteration is learned too. Scores of a strength-limited search are kept
        // out.
        if (engineParameters.positionLearning && !ctx->stopFlag && !engineParameters.limitStrength &&
            pos->material[White] > 2000 && pos->material[Black] > 2000)
            StoreLearning(&learningTable, pos->key, ctx->rootDepth, score);
        if (IsIterationTimeUp(&timeControl)) {
            if (engineParameters.verbose) {
                PrintTimeSaved();
                if (timeControl.easyMove == 1) std::printf("info string This iteration was easy!\n");
            }
            return;
        }
#ifdef VELKOR_BENCH_TRACE
        std::printf("trace depth %d nodes %u score %d\n", ctx->rootDepth / 4, ctx->nodeCount, score);
#endif
        ctx->rootDepth += 4;
        previous = score;
        if (ctx->rootDepth > maxDepth) return;
    }
}
