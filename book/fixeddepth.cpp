#include "book/fixeddepth.h"

#include "board/makemove.h"
#include "eval/params.h"
#include "search/poll.h"
#include "search/rootsearch.h"
#include "search/timecontrol.h"

int32_t SearchFixedDepth(SearchContext* ctx, Position* pos, int32_t plies, Move move) {
    // These checks run to their depth: no node limit left from an earlier
    // "go nodes", and no input read meanwhile (root list included).
    const int32_t nodeLimit = timeControl.nodeLimit;
    timeControl.nodeLimit = 0;
    SetPollReadsInput(false);
    // Each check is a search of its own: the times it reports count from here.
    StartClock(&timeControl);
    UndoRecord undo;
    if (move != NoMove) MakeMove(pos, move, &undo);
    BuildRootMoveList(&ctx->rootMoves, pos);
    engineParameters.analyse = 1;
    ctx->stopFlag = 0;
    PvLine line;
    ClearPvLine(&line);
    int32_t score = 0;
    for (ctx->rootDepth = 4; ctx->rootDepth <= 4 * plies; ctx->rootDepth += 4) {
        score = SearchRoot(ctx, pos, -32765, 32765, ctx->rootDepth, &line);
        ctx->rootMoves.prevBest = line.moves[0];
    }
    engineParameters.analyse = 0;
    SetPollReadsInput(true);
    timeControl.nodeLimit = nodeLimit;
    if (move != NoMove) {
        UnmakeMove(pos, move, &undo);
        return -score;
    }
    return score;
}
