/*
 * Prepares the root moves of a search and runs one iteration over them. BuildRootMoveList gives
 * each legal move a first ordering score by quiescence and has to run before SearchRoot, which
 * walks the list in ctx->rootMoves. There the previous best move goes first, and the nodes spent
 * on a move are added to its score, which orders the next iteration. On the way SearchRoot sets
 * the flags in timeControl that decide how much time the search may take.
 */
#include "search/rootsearch.h"

#include "board/attacks.h"
#include "board/makemove.h"
#include "common/saturate.h"
#include "eval/evaluate.h"
#include "eval/params.h"
#include "search/history.h"
#include "search/legalmoves.h"
#include "search/mainsearch.h"
#include "search/movepicker.h"
#include "search/poll.h"
#include "search/quiesce.h"
#include "search/report.h"
#include "search/timecontrol.h"
#include "search/transtable.h"

namespace {

// One below the int32 maximum, so that the move held in prevBest is picked ahead of ordinary
// ordering scores.
constexpr int32_t PreviousBestValue = 2147483646;

}  // namespace

// Both root functions stay out of line: they run once per iteration, and
// tools/speed counts the search work as what is spent inside them.
[[gnu::noinline]] void BuildRootMoveList(RootMoveList* list, Position* pos) {
    // Whatever the parameters were set to since the last search, the
    // evaluations remembered from then no longer count.
    StartEvalCacheGeneration();
    MovePicker picker;
    InitMovePicker(&picker, pos, NoMove, 0);
    list->count = 0;
    list->bestMove = NoMove;
    list->bestScore = NoBest;
    PvLine scratch;
    ForEachLegalMove(&picker, pos, [&](Move move) {
        const int32_t score = -Quiesce(&searchContext, pos, 0, 1, -32765, 32765, &scratch);
        if (score > list->bestScore) {
            list->bestScore = score;
            list->bestMove = move;
        }
        list->moves[list->count] = move;
        list->scores[list->count] = score;
        ++list->count;
    });
}

[[gnu::noinline]] int32_t SearchRoot(SearchContext* ctx, Position* pos, int32_t alpha, int32_t beta, int32_t depth,
                                     PvLine* line) {
    const Colour side = pos->sideToMove;
    const int32_t inCheck = IsSquareAttacked(pos, pos->kingSquare[side], side ^ 1);
    // A check extends the search by one ply (4 units): depth 24 becomes 28, and the replies still
    // get 24.
    if (inCheck) depth += 4;
    // Set before the node hook can poll: while the first move is unfinished, IsTimeUp grants the
    // hard limit if the budget is above 2000 ms.
    timeControl.firstRootMove = 1;
    ++ctx->nodeCount;
    RunNodeHook(ctx);
    if (ctx->stopFlag) return 0;

    if (alpha < -32000) alpha = -32000;
    if (beta > 32000) beta = 32000;

    const uint64_t key = pos->key;
    Move hashMove = NoMove;
    int32_t hashScore;
    if (ProbeTransTable(&transTable, key, &hashMove, &hashScore, alpha, beta, depth, 0)) return hashScore;

    PvLine child;
    // With no table move at four plies or more, a search two plies shallower runs first. Its score
    // is dropped and the table is not probed again here, so only its side effects count.
    if (hashMove == NoMove && depth > 15 && !inCheck) SearchNode(ctx, pos, 0, alpha, beta, depth - 8, 0, 0, NoMove, &child);

    RootMoveList& root = ctx->rootMoves;
    for (int32_t i = 0; i < root.count; ++i) root.searched[i] = 0;
    int32_t best = NoBest, searchedMoves = 0;
    bool raised = false;
    const int32_t childDepth = depth - 4;
    UndoRecord undo;

    // Picks the highest unsearched entry each time instead of sorting, so moves, scores and flags
    // keep their common index. On ties the lowest index wins.
    for (;;) {
        int32_t pick = -1, highest = NoBest;
        for (int32_t i = 0; i < root.count; ++i) {
            if (root.searched[i]) continue;
            const int32_t value = root.moves[i] == root.prevBest ? PreviousBestValue : root.scores[i];
            if (value > highest) {
                highest = value;
                pick = i;
            }
        }
        if (pick < 0) break;
        root.current = pick;
        root.searched[pick] = 1;
        const Move move = root.moves[pick];

        MakeMove(pos, move, &undo);
        ++searchedMoves;
        // Zeroed for each move, so that the amount added to its ordering score below is its own
        // subtree alone.
        ctx->rootMoveNodes = 0;
        if (engineParameters.verbose && !pondering) PrintCurrentMove(ctx, move, searchedMoves);
        DecreaseFromToScore(&historyTables, move);

        int32_t score;
        // The first move gets the full window. Later ones need only be shown no better: with alpha
        // 20 and beta 60 they are searched with (-21, -20), and only a result from 21 to 59 is
        // searched again for its exact score.
        if (best == NoBest) {
            score = -SearchNode(ctx, pos, 1, -beta, -alpha, childDepth, 0, 0, move, &child);
        } else {
            score = -SearchNode(ctx, pos, 1, -alpha - 1, -alpha, childDepth, 1, 0, move, &child);
            if (!ctx->stopFlag && alpha < score && score < beta)
                score = -SearchNode(ctx, pos, 1, -beta, -alpha, childDepth, 0, 0, move, &child);
        }
        UnmakeMove(pos, move, &undo);
        // Ordering scores add up node counts over a whole search: they stop at
        // the top of the range instead of wrapping.
        for (int32_t i = 0; i < root.count; ++i)
            if (root.moves[i] == move) root.scores[i] = SaturatingAdd(root.scores[i], ctx->rootMoveNodes);
        timeControl.firstRootMove = 0;
        // The move is already taken back, so pos is intact; the broken-off score is dropped, and
        // `line` keeps what an earlier move wrote.
        if (ctx->stopFlag) return 0;

        if (score >= beta) {
            ++ctx->failHighs;
            if (searchedMoves == 1) ++ctx->firstMoveFailHighs;
            // A later move overtaking the first beyond two plies shows that the choice is not
            // easy, so IsIterationTimeUp goes back to the whole soft limit.
            if (searchedMoves > 1 && depth > 8) timeControl.easyMove = 0;
            UpdateHistoryTables(&historyTables, pos, move, depth / 4, 0);
            StoreTransEntry(&transTable, key, move, score, BoundLower, depth, 0);
            return score;
        }
        if (score > best) {
            if (searchedMoves > 1 && depth > 8) timeControl.easyMove = 0;
            best = score;
            if (score > alpha) {
                BuildPvLine(line, &child, move);
                PrintPvLine(ctx, score, line);
                alpha = score;
                raised = true;
            }
        }
    }

    // No legal move: mated at ply 0, or stalemate.
    if (best == NoBest) return inCheck ? -32000 : 0;
    if (raised) {
        UpdateHistoryTables(&historyTables, pos, line->moves[0], depth / 4, 0);
        StoreTransEntry(&transTable, key, line->moves[0], best, BoundExact, depth, 0);
    } else {
        // No move was proven best, so NoMove is passed; the store then keeps a move already held
        // for this key.
        StoreTransEntry(&transTable, key, NoMove, best, BoundUpper, depth, 0);
    }
    return best;
}
