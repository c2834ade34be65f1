/*
 * Scores a position by negamax search: each child's score is negated and its window swapped, with
 * depth counted in quarter plies. SearchNodeEntry settles draws and sends shallow nodes to
 * quiescence; SearchNodeBody tries stored scores and pruning without a move, then loops over the
 * picker's moves and calls the entry again for each child. The transposition, history and
 * evaluation tables are shared by all nodes, so the result of one steers the next. Once the stop
 * flag is set, scores mean nothing: the loop takes its move back first and then returns 0 without
 * storing.
 */
#include "search/mainsearch.h"

#include "board/attacks.h"
#include "board/checksquares.h"
#include "board/draw.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "common/saturate.h"
#include "eval/evalrecord.h"
#include "eval/evaluate.h"
#include "eval/params.h"
#include "search/history.h"
#include "search/learning.h"
#include "search/poll.h"
#include "search/quiesce.h"
#include "search/strength.h"
#include "search/transtable.h"

constexpr int32_t NoScore = -32767;

// Depth 28 gives 16 - 4 = 12. Depth 16 gives 4 - 1 = 3, which SearchNodeEntry sends to quiescence.
int32_t GetNullMoveDepth(int32_t depth) { return (depth - 12) - (depth - 12) / 4; }

int32_t GetFutilityMargin(int32_t depth) { return depth * engineParameters.futilityStep + engineParameters.futilityBase; }

// The result runs from 5 to 9 quarter plies, one more for each of four thresholds passed. With
// base 3 and step 5 these are 8, 13, 18 and 23, so move 14 gets 7.
int32_t GetLateMoveReduction(int32_t moveCount) {
    int32_t r = 5;
    for (int32_t j = 1; j <= 4; ++j)
        if (moveCount > engineParameters.lmrBase + j * engineParameters.lmrStep) ++r;
    return r;
}

namespace {

// GetLateMoveReduction of every move count, for the LMR parameters it was
// filled for.
struct LateMoveReductions {
    int32_t base = -1;
    int32_t step = -1;
    uint8_t reduction[MoveListSize + 1];
};
LateMoveReductions lateMoveReductions;

[[gnu::noinline]] void FillLateMoveReductions() {
    lateMoveReductions.base = engineParameters.lmrBase;
    lateMoveReductions.step = engineParameters.lmrStep;
    // The upper end is included because a move count can equal the size of the list.
    for (int32_t n = 0; n <= MoveListSize; ++n)
        lateMoveReductions.reduction[n] = static_cast<uint8_t>(GetLateMoveReduction(n));
}

}  // namespace

// Expects a move count from 0 to MoveListSize. Comparing both parameters on each call lets a
// changed setting take effect without anyone resetting the table.
int32_t LookUpLateMoveReduction(int32_t moveCount) {
    if (lateMoveReductions.base != engineParameters.lmrBase || lateMoveReductions.step != engineParameters.lmrStep)
        FillLateMoveReductions();
    return lateMoveReductions.reduction[moveCount];
}

namespace {

int32_t SearchNodeBody(SearchContext* ctx, Position* pos, int32_t ply, int32_t alpha, int32_t beta, int32_t depth,
                       int32_t nodeType, int32_t nullFlag, Move lastMove, PvLine* line, int32_t inCheck);

// The steps before the node is counted, which most calls end in (a draw, or
// the quiescence search below one ply), kept apart from the body with its
// large frame so that the node's callers in this file take them in their own.
[[gnu::always_inline]] inline int32_t SearchNodeEntry(SearchContext* ctx, Position* pos, int32_t ply, int32_t alpha,
                                                      int32_t beta, int32_t depth, int32_t nodeType, int32_t nullFlag,
                                                      Move lastMove, PvLine* line, int32_t knownInCheck = -1) {
    // Cleared before any return, so a parent that copies this line after an early exit copies an
    // empty one.
    line->moves[0] = NoMove;
    const Colour side = pos->sideToMove;
    // A caller that has already tested the check passes 0 or 1 and saves the attack test; -1 asks
    // for it here.
    const int32_t inCheck = knownInCheck >= 0 ? knownInCheck : IsSquareAttacked(pos, pos->kingSquare[side], side ^ 1);
    // The extension of one ply comes before the depth test below: a checked side arriving with
    // depth 0 gets a node of depth 4 with all its evasions, not the quiescence search.
    if (inCheck) depth += 4;
    if (ctx->stopFlag) return 0;
    if (IsRepetition(pos) || IsFiftyMoveDraw(pos)) return 0;
    if (!inCheck && IsKnownDraw(pos)) return 0;
    // The repetition just tested: the quiescence search need not test it again.
    if (depth <= 3) return Quiesce(ctx, pos, ply, 0, alpha, beta, line);
    return SearchNodeBody(ctx, pos, ply, alpha, beta, depth, nodeType, nullFlag, lastMove, line, inCheck);
}

}  // namespace

int32_t SearchNode(SearchContext* ctx, Position* pos, int32_t ply, int32_t alpha, int32_t beta, int32_t depth,
                   int32_t nodeType, int32_t nullFlag, Move lastMove, PvLine* line, int32_t knownInCheck) {
    return SearchNodeEntry(ctx, pos, ply, alpha, beta, depth, nodeType, nullFlag, lastMove, line, knownInCheck);
}

namespace {

// Relies on SearchNodeEntry having emptied the line, ruled out draws and extended checks, so depth
// is at least 4 here. Node type 0 marks the nodes that build the principal variation; the others
// may be pruned. The score returned can lie outside alpha and beta.
[[gnu::noinline]] int32_t SearchNodeBody(SearchContext* ctx, Position* pos, int32_t ply, int32_t alpha, int32_t beta,
                                         int32_t depth, int32_t nodeType, int32_t nullFlag, Move lastMove,
                                         PvLine* line, int32_t inCheck) {
    const Colour side = pos->sideToMove;
    ++ctx->rootMoveNodes;
    ++ctx->nodeCount;
    RunNodeHook(ctx);

    const EngineParameters& params = engineParameters;
    // The deepening stores root scores as the side to move sees them, which is also how a node
    // returns its score, so a hit needs no change of sign.
    if (ply == 2 && params.positionLearning && !params.limitStrength) {
        const int32_t learned = ProbeLearning(&learningTable, pos->key, depth);
        if (learned != NoLearnedScore) return learned;
    }

    // No result here can be worse than being mated at once or better than mating at once. At ply 5
    // that limits the window to -31995 to 31995, so if a quicker mate has already raised alpha to
    // 31996 the node ends here.
    if (alpha < ply - 32000) alpha = ply - 32000;
    if (beta > 32000 - ply) beta = 32000 - ply;
    if (alpha >= beta) return alpha;

    const uint64_t key = pos->key;
    Move hashMove = NoMove;
    int32_t hashScore;
    // A probe that brings no cutoff can still supply hashMove, which the picker tries for
    // ordering.
    if (ProbeTransTable(&transTable, key, &hashMove, &hashScore, alpha, beta, depth, ply)) return hashScore;
    // Keeps the ply that indexes the killers at 62 or less in the move loop, within their 64
    // slots.
    if (ply > 62) return EvaluateCached(&evalRecord, pos, alpha, beta);

    int32_t estimate = NoScore;
    int32_t pruneFlag = 0;
    Square threatSquare = NoSquare;
    PvLine child;
    UndoRecord undo;

    // What follows can return without searching a single move of this node, so nodes of type 0,
    // which must deliver a line, and positions in check are left out.
    if (nodeType != 0 && beta <= 29998 && !inCheck) {
        if (depth <= 12) {
            estimate = EvaluateQuickCached(&evalRecord, pos);
            // With depth 12, an estimate of 600 and a beta of 100, 600 - 480 = 120 still reaches
            // beta and is returned. The margin shrinks with the depth.
            if (estimate - 40 * depth >= beta) return estimate - 40 * depth;
        }
        if (params.nullMoveEnabled) {
            // Passing proves something only if having to move is not itself the drawback, as it
            // often is with few pieces left. The side to move must therefore own more than a
            // knight's worth.
            const bool enoughMaterial = pos->material[side] > params.pieceValue[Knight];
            if (depth <= params.nullQsearchDepth) {
                // nullFlag is set in the child of a null move, so two passes never follow each
                // other directly.
                if (!nullFlag && enoughMaterial) {
                    MakeNullMove(pos, &undo);
                    PrefetchTransBucket(&transTable, pos->key);
                    PrefetchEvalCacheEntry(pos->key);
                    const int32_t score = -Quiesce(ctx, pos, ply, 1, -beta, -beta + 1, &child);
                    UnmakeNullMove(pos, &undo);
                    if (score >= beta) return score;
                }
            } else if (!nullFlag && enoughMaterial && EvaluateCached(&evalRecord, pos, alpha, beta) >= beta) {
                MakeNullMove(pos, &undo);
                // The key is already that of the passed position, so its table entries can be on
                // their way while the search starts.
                PrefetchTransBucket(&transTable, pos->key);
                PrefetchEvalCacheEntry(pos->key);
                const int32_t reduced = GetNullMoveDepth(depth);
                int32_t score =
                    -SearchNodeEntry(ctx, pos, ply + 1, -beta, -beta + 1, reduced, -nodeType, 1, NoMove, &child);
                // The table move of the null-moved position shows what the opponent threatens.
                Move threat = NoMove;
                // The probe has to precede UnmakeNullMove, while pos->key still belongs to the
                // passed position. Only the move is wanted, not the score.
                int32_t ignored;
                ProbeTransTable(&transTable, pos->key, &threat, &ignored, alpha, beta, depth, ply);
                if (threat != NoMove) threatSquare = MoveTo(threat);
                UnmakeNullMove(pos, &undo);
                if (ctx->stopFlag) return 0;
                if (score >= beta) {
                    bool confirmed = true;
                    // With little material the cutoff is checked by a real search of this same
                    // position, one ply shallower than the null search: at depth 28 that is 12 for
                    // the null search and 8 for this one. Its score replaces the null score if it
                    // also reaches beta.
                    if (pos->material[side] <= 1599) {
                        const int32_t v =
                            SearchNodeEntry(ctx, pos, ply, alpha, beta, reduced - 4, 1, 0, NoMove, &child, inCheck);
                        // A stopped verification proves nothing: no store, back at once.
                        if (ctx->stopFlag) return 0;
                        if (v < beta) {
                            confirmed = false;
                        } else {
                            score = v;
                        }
                    }
                    if (confirmed) {
                        // Stored without a move, and only when the table offered none, so a known
                        // move is not given up for an entry that has nothing to try first.
                        if (hashMove == NoMove) StoreTransEntry(&transTable, key, NoMove, score, BoundLower, depth, ply);
                        // A mate found after a pass is no proven mate of this position, so the
                        // returned score is held below the mate scores, which lie close to 32000.
                        return ClampScore(score, 29999);
                    }
                }
            }
        }
        // Records that the node met the conditions above without being cut off; futility below
        // depends on it.
        pruneFlag = 1;
    }

    // A type 0 node without a table move is first searched two plies shallower, to have a good
    // move to start with. The line goes to child, so this node's own line stays empty; if nothing
    // was stored, hashMove remains NoMove.
    if (nodeType == 0 && hashMove == NoMove && depth > 15 && !inCheck) {
        SearchNodeEntry(ctx, pos, ply, alpha, beta, depth - 8, 0, 0, NoMove, &child, inCheck);
        GetTransMove(&transTable, key, &hashMove);
    }

    // With the strength limit off, IsSkippedForStrength never skips a move.
    const bool fullStrength = !IsStrengthFilterActive();

    MovePicker picker;
    InitMovePicker(&picker, pos, hashMove, ply);
    // Makes the picker hand out QuietsGenerated ahead of the quiet moves. That value is a signal
    // and must never reach MakeMove.
    picker.pauseAtQuiets = 1;
    // Only these men can expose the king (MoveGen.MovesOfMenOutsideTheKingAndPinCandidatesKeepTheKingSafe).
    const Bitboard needsKingTest = inCheck ? ~0ULL : KingAndPinCandidates(pos);
    int32_t best = NoBest;
    // moveCount counts legal moves, including those dropped by pruning, because the limits for
    // reducing and pruning are set against it. Illegal moves and those skipped for strength stay
    // out.
    int32_t moveCount = 0, skipCount = 0, futility = 0;
    // Where a quiet move could check, found when late-move pruning first asks.
    CheckSquares checkSquares;
    const CheckSquares* foundCheckSquares = nullptr;
    MoveClass moveClass;
    Move move;
    while ((move = GetNextMoveInline(&picker, threatSquare, &moveClass)) != NoMove) {
        if (move == QuietsGenerated) {
            // Futility is decided as the first quiet move comes: nothing that
            // it reads changes while the quiet moves are scored and sorted.
            bool anyQuiet = false;
            for (int32_t i = 0; i < picker.last && !anyQuiet; ++i) {
                const Move m = picker.moves[i];
                anyQuiet = m != picker.hashMove && m != picker.killer1 && m != picker.killer2;
            }
            if (anyQuiet && depth < params.futilityDepth * 4 && alpha >= -29998 && pruneFlag) {
                // The estimate may already exist from the test at depth 12 or less. As an example,
                // with a step of 10 and a base of 50 the margin at depth 8 is 130; an estimate of
                // -20 then reaches 110, which is futile against a beta of 120.
                if (estimate == NoScore) estimate = EvaluateQuickCached(&evalRecord, pos);
                estimate = RefineEvalFromTransTable(&transTable, key, estimate);
                futility = estimate + GetFutilityMargin(depth) < beta;
            }
            // Futility then drops every quiet move but a castling, and a
            // castling is searched among them in the sorted order: without
            // one (the generators put castling first) the order is of no
            // account, and the moves are only counted, unsorted
            // (Bench.CountOfThisBuildIsStable).
            if (futility && moveCount >= 1 && fullStrength && nodeType != 0 && !inCheck &&
                !(picker.last > 0 && MoveKindOf(picker.moves[0]) == Castle)) {
                // The dropped moves still get the bookkeeping of moves that were made: legal ones
                // are counted and lose a from-to point. Later moves are reduced by moveCount, so
                // leaving this out would change the search.
                for (int32_t i = 0; i < picker.last; ++i) {
                    const Move m = picker.moves[i];
                    if (m == picker.hashMove || m == picker.killer1 || m == picker.killer2) continue;
                    if (!(needsKingTest & SquareBit(MoveFrom(m))) || QuietMoveKeepsKingSafe(pos, m)) {
                        ++moveCount;
                        DecreaseFromToScore(&historyTables, m);
                    }
                }
                SkipQuietMoves(&picker);
            }
            continue;
        }
        const int32_t quiet = IsQuietClass(moveClass);

        // Futility drops this and later quiet moves up to a castling: only counted (Bench.CountOfThisBuildIsStable).
        if (futility && quiet && moveCount >= 1 && fullStrength && nodeType != 0 && !inCheck &&
            CanReduceMove(move, moveClass)) {
            if (!(needsKingTest & SquareBit(MoveFrom(move))) || QuietMoveKeepsKingSafe(pos, move)) {
                ++moveCount;
                DecreaseFromToScore(&historyTables, move);
            }
            // Eats the picker's remaining quiet moves directly. The castling test comes before
            // next is advanced, so a castling is still there for the picker to hand out.
            while (picker.next < picker.last) {
                const Move m = picker.moves[picker.next];
                if (MoveKindOf(m) == Castle) break;
                ++picker.next;
                if (!(needsKingTest & SquareBit(MoveFrom(m))) || QuietMoveKeepsKingSafe(pos, m)) {
                    ++moveCount;
                    DecreaseFromToScore(&historyTables, m);
                }
            }
            continue;
        }
        // Late-move pruning drops this quiet move unless it checks: only counted (Bench.CountOfThisBuildIsStable).
        if (quiet && depth <= params.lmrMinDepth && moveCount >= 12 && fullStrength && nodeType != 0 && !inCheck &&
            CanReduceMove(move, moveClass) &&
            (moveCount >= 20 || GetFromToScore(&historyTables, move) <= 60)) {
            // A move that exposes the king is illegal and leaves without being counted.
            if ((needsKingTest & SquareBit(MoveFrom(move))) && !QuietMoveKeepsKingSafe(pos, move)) continue;
            // Worked out at most once per node, and only in nodes that get this far.
            if (!foundCheckSquares) {
                FindCheckSquares(pos, &checkSquares);
                foundCheckSquares = &checkSquares;
            }
            // The square lookup rules out most moves cheaply; only a move that passes it needs the
            // exact test. A checking move falls through and is made.
            if (!MayGiveCheck(foundCheckSquares, TypeOf(pos->board[MoveFrom(move)]), MoveFrom(move), MoveTo(move)) ||
                !QuietMoveGivesCheck(pos, move)) {
                ++moveCount;
                DecreaseFromToScore(&historyTables, move);
                continue;
            }
        }

        // Moves exposing the king dropped unmade (MoveGen.QuietMoveLegalityAndChecksWithoutMakingTheMove).
        const bool testedBefore = MoveKindOf(move) != Castle && MoveKindOf(move) != EnPassant;
        if (testedBefore && (needsKingTest & SquareBit(MoveFrom(move))) && MoveLeavesKingAttacked(pos, move)) continue;
        MakeMove(pos, move, &undo);
        PrefetchTransBucket(&transTable, pos->key);
        PrefetchEvalCacheEntry(pos->key);
        // Castling and en passant change more than a from-square and a target, so they are judged
        // on the board after the move. The side to move has changed by now, hence the colour saved
        // at the start.
        if (!testedBefore && IsSquareAttacked(pos, pos->kingSquare[side], side ^ 1)) {
            UnmakeMove(pos, move, &undo);
            continue;
        }
        if (!fullStrength && IsSkippedForStrength(ctx, pos, ply, depth, moveClass, move, lastMove, inCheck)) {
            // Two moves may be skipped freely. From the third on, a skip needs two counted moves
            // first, otherwise the move is searched after all.
            if (skipCount <= 1 || moveCount > 1) {
                ++skipCount;
                UnmakeMove(pos, move, &undo);
                continue;
            }
        }
        ++moveCount;
        // Every try costs a point and success as a quiet move brings 8. From the starting value of
        // 100, 41 tries without success lead to 59, where the move counts as low and may be
        // reduced.
        DecreaseFromToScore(&historyTables, move);

        int32_t reduction = 0;
        // Whether the move checks, once asked: the child's in-check test (-1 not asked).
        int32_t givesCheck = -1;
        if (nodeType != 0 && !inCheck && CanReduceMove(move, moveClass)) {
            // The first legal move is searched even when futile. Without it best would stay NoBest
            // and the node would be scored as stalemate.
            if (futility && quiet && moveCount != 1) {
                UnmakeMove(pos, move, &undo);
                continue;
            }
            if (depth > params.lmrMinDepth) {
                if (moveCount > params.lmrBase) {
                    givesCheck = IsSquareAttacked(pos, pos->kingSquare[side ^ 1], side);
                    if (!givesCheck && IsFromToScoreLow(&historyTables, move)) {
                        if (quiet) {
                            reduction = LookUpLateMoveReduction(moveCount);
                            // Sets the score to 51: one success lifts it to 59, still low, and a
                            // second is needed to end the reductions.
                            MarkMoveReduced(&historyTables, move);
                        } else if (moveClass == BadCapture) {
                            // A losing capture is reduced by only half a ply.
                            reduction = 2;
                        }
                    }
                }
            } else if (moveCount > 12 && (moveCount > 20 || IsFromToScoreLow(&historyTables, move))) {
                givesCheck = IsSquareAttacked(pos, pos->kingSquare[side ^ 1], side);
                if (!givesCheck) {
                    UnmakeMove(pos, move, &undo);
                    continue;
                }
            }
        }

        int32_t score;
        for (;;) {
            // Depth 24 with a reduction of 6 leaves 14 for the child.
            const int32_t newDepth = depth - 4 - reduction;
            // The first move searched sets the standard with the whole window. Later ones are only
            // asked whether they beat alpha, and a score strictly inside the window is then
            // searched again as type 0. In a window one point wide no score lies inside, so that
            // repeat does not occur.
            if (best == NoBest) {
                score = -SearchNodeEntry(ctx, pos, ply + 1, -beta, -alpha, newDepth, -nodeType, 0, move, &child,
                                         givesCheck);
            } else {
                score = -SearchNodeEntry(ctx, pos, ply + 1, -alpha - 1, -alpha, newDepth, 1, 0, move, &child,
                                         givesCheck);
                if (!ctx->stopFlag && alpha < score && score < beta)
                    score = -SearchNodeEntry(ctx, pos, ply + 1, -beta, -alpha, newDepth, 0, 0, move, &child,
                                             givesCheck);
            }
            // With the reduction cleared the loop can run only once more.
            if (reduction && score > alpha) {
                reduction = 0;  // the reduced search found something: search it again in full
                continue;
            }
            break;
        }

        UnmakeMove(pos, move, &undo);
        // Tested after the move is taken back, so the board is whole, and before the score can
        // reach any table.
        if (ctx->stopFlag) return 0;

        if (score >= beta) {
            ++ctx->failHighs;
            if (moveCount == 1) ++ctx->firstMoveFailHighs;
            // The move must already be unmade, since the update reads the moving piece from its
            // from-square and looks for a capture on the target. The weight is in whole plies:
            // depth 20 gives 5.
            UpdateHistoryTables(&historyTables, pos, move, depth >> 2, ply);
            // The remaining moves were not searched, so the true score may be higher still.
            StoreTransEntry(&transTable, key, move, score, BoundLower, depth, ply);
            return score;
        }
        if (score > best) {
            best = score;
            if (score > alpha) {
                alpha = score;
                if (nodeType == 0) BuildPvLine(line, &child, move);
            }
        }
    }

    // No move was searched. Mate is scored by its distance from the root, -31997 at ply 3 and
    // -31995 at ply 5, so the losing side prefers the longer way; otherwise it is stalemate.
    if (best == NoBest) return inCheck ? ply - 32000 : 0;
    // A line exists only if a type 0 node raised alpha without reaching beta, which makes the
    // score exact.
    if (line->moves[0] != NoMove) {
        UpdateHistoryTables(&historyTables, pos, line->moves[0], depth >> 2, ply);
        StoreTransEntry(&transTable, key, line->moves[0], best, BoundExact, depth, ply);
        return best;
    }
    // Nothing beat alpha, so best is only a ceiling and no move deserves to be remembered.
    StoreTransEntry(&transTable, key, NoMove, best, BoundUpper, depth, ply);
    return best;
}

}  // namespace
