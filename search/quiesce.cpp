/*
 * Resolves captures at the end of the main search by a negamax recursion. The static evaluation is
 * the floor of the score: it returns at once if it reaches beta, and otherwise raises alpha before
 * any capture is tried. Captures arrive untested for legality, so a move that passes the pruning
 * tests is made, checked and taken back. Results found by trying captures go to the transposition
 * table at depth 1, and a stopped search stores nothing.
 */
#include "search/quiesce.h"

#include "board/attacks.h"
#include "board/draw.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "eval/evalrecord.h"
#include "eval/evaluate.h"
#include "eval/exchange.h"
#include "eval/params.h"
#include "search/movepicker.h"
#include "search/poll.h"
#include "search/transtable.h"

int32_t Quiesce(SearchContext* ctx, Position* pos, int32_t ply, int32_t testRepetition, int32_t alpha, int32_t beta,
                PvLine* line) {
    line->moves[0] = NoMove;
    ++ctx->qNodes;
    ++ctx->nodeCount;
    RunNodeHook(ctx);

    Move hashMove = NoMove;
    int32_t hashScore;
    if (ProbeTransTable(&transTable, pos->key, &hashMove, &hashScore, alpha, beta, 1, ply)) return hashScore;
    if (ctx->stopFlag) return 0;
    if (testRepetition && IsRepetition(pos)) return 0;
    // From ply 63 on the evaluation is returned as it stands, which bounds the recursion.
    if (ply > 62) return EvaluateCached(&evalRecord, pos, alpha, beta);

    int32_t best = EvaluateCached(&evalRecord, pos, alpha, beta);
    if (best >= beta) return best;
    if (best > alpha) alpha = best;

    Move moves[MoveListSize];
    int32_t scores[MoveListSize];
    const int32_t count = static_cast<int32_t>(GenerateCaptures(pos, moves) - moves);
    // Scored and sorted in one pass: SortByScoreStable's insertions, each made
    // as the capture is scored (Bench.CountOfThisBuildIsStable). This is
    // ScoreAndSortStable written out: through the template g++ gives this
    // recursive function more instructions per capture.
    for (int32_t i = 0; i < count; ++i) {
        const Move move = moves[i];
        const int32_t score = GetCaptureOrderScore(pos, move) + (move == hashMove ? 1000 : 0);
        int32_t j = i;
        // The strict comparison leaves captures of equal score in generation order.
        for (; j > 0 && scores[j - 1] < score; --j) {
            scores[j] = scores[j - 1];
            moves[j] = moves[j - 1];
        }
        scores[j] = score;
        moves[j] = move;
    }
    const Colour mover = pos->sideToMove;
    PvLine child;
    UndoRecord undo;
    for (int32_t next = 0; next < count; ++next) {
        const Move move = moves[next];
        if (move == NoMove) break;
        // A capture is skipped if even the margin for its victim leaves it under alpha: with best
        // 100, margin 200 and alpha 350, 300 < 350 drops it.
        if (best + engineParameters.deltaMargin[TypeOf(pos->board[MoveTo(move)])] < alpha) continue;
        if (IsBadCapture(pos, move)) continue;
        MakeMove(pos, move, &undo);
        PrefetchTransBucket(&transTable, pos->key);
        PrefetchEvalCacheEntry(pos->key);
        if (IsSquareAttacked(pos, pos->kingSquare[mover], mover ^ 1)) {
            UnmakeMove(pos, move, &undo);
            continue;
        }
        const int32_t score = -Quiesce(ctx, pos, ply + 1, 0, -beta, -alpha, &child);
        UnmakeMove(pos, move, &undo);
        // Tested after the move is taken back, so that pos is restored, and before the score is
        // used, since a stopped child returns a meaningless 0.
        if (ctx->stopFlag) return 0;
        if (score >= beta) {
            StoreTransEntry(&transTable, pos->key, move, score, BoundLower, 1, ply);
            return score;
        }
        if (score > best) {
            if (score > alpha) {
                alpha = score;
                BuildPvLine(line, &child, move);
            }
            best = score;
        }
    }
    // The line was emptied on entry, so a move in it means that some capture raised alpha.
    if (line->moves[0] != NoMove) {
        StoreTransEntry(&transTable, pos->key, line->moves[0], best, BoundExact, 1, ply);
    } else {
        StoreTransEntry(&transTable, pos->key, NoMove, best, BoundUpper, 1, ply);
    }
    return best;
}
