// The principal-variation alpha-beta search below the root.
#pragma once

#include "board/board.h"
#include "search/context.h"
#include "search/movepicker.h"

// One node below the root (node type 0 a principal-variation node, any other
// value not). Writes transTable, historyTables and, evaluating, evalRecord.
// A caller that has already asked whether the side to move is in check passes
// the answer (0 or 1) in knownInCheck, which spares the node asking again.
int32_t SearchNode(SearchContext* ctx, Position* pos, int32_t ply, int32_t alpha, int32_t beta, int32_t depth,
                   int32_t nodeType, int32_t nullFlag, Move lastMove, PvLine* line, int32_t knownInCheck = -1);

int32_t GetNullMoveDepth(int32_t depth);
int32_t GetFutilityMargin(int32_t depth);
int32_t GetLateMoveReduction(int32_t moveCount);
// The same for 0 <= moveCount <= MoveListSize (a node never counts more moves
// than a list holds), read from a table that is filled again whenever the LMR
// parameters have changed (MainSearch.LateMoveReductionTableFollowsTheParameters).
int32_t LookUpLateMoveReduction(int32_t moveCount);
inline int32_t IsQuietClass(MoveClass c) { return c == Quiet || c == QuietFromThreat; }
inline int32_t CanReduceMove(Move move, MoveClass c) {
    return MoveKindOf(move) != Castle && c != HashMove && c != Killer;
}
