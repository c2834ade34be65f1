/*
 * Hands out the moves of one position in stages, so that a caller which stops early never pays for
 * generating or scoring the later groups. InitMovePicker must run before the first GetNextMove,
 * which keeps its place between calls in stage and next and falls through any stage with nothing
 * to give. Captures and quiet moves share the moves array one after the other, while losing
 * captures wait in badCaptures. Quiet scores come from the shared historyTables.
 * GenerateAndScoreCaptures with SelectBestMove is a separate route that ignores the stages.
 */
#include "search/movepicker.h"

#include "board/movegen.h"
#include "eval/exchange.h"
#include "search/history.h"

// Leaves next, last, badEnd and the lists unset; GetNextMove fills them in when it generates
// captures. The killers are copied, so later changes to historyTables.killers don't reach this
// picker.
void InitMovePicker(MovePicker* picker, const Position* pos, Move hashMove, int32_t ply) {
    picker->position = pos;
    picker->stage = StageHashMove;
    picker->hashMove = hashMove;
    picker->killer1 = historyTables.killers[ply][0];
    picker->killer2 = historyTables.killers[ply][1];
    picker->pauseAtQuiets = 0;
}

namespace {

// The capture-order score of a capture by the piece codes on its target and
// origin squares (MovePicker.CaptureOrderScoresOfEveryPairOfMen).
struct CaptureOrderTable {
    int8_t score[13][13];
};
const CaptureOrderTable captureOrder = [] {
    CaptureOrderTable table{};
    // The factor 6 lets the victim outweigh the mover while mover types differ by at most 5:
    // victim type 3 scores 23 against mover type 0 and 18 against type 5, still above the 17 that
    // is the best for victim type 2. The row for EmptySquare stays zero and is not read.
    for (PieceCode victim = 0; victim < EmptySquare; ++victim)
        for (PieceCode mover = 0; mover <= EmptySquare; ++mover)
            table.score[victim][mover] = static_cast<int8_t>(TypeOf(victim) * 6 + 5 - TypeOf(mover));
    return table;
}();

}  // namespace

int32_t GetCaptureOrderScore(const Position* pos, Move move) {
    const PieceCode victim = pos->board[MoveTo(move)];
    if (victim != EmptySquare) return captureOrder.score[victim][pos->board[MoveFrom(move)]];
    // Reached only with an empty target, so a promotion that captures is scored by its victim
    // alone.
    if (IsPromotion(move)) return MoveKindOf(move) - 8;
    return 5;  // en passant
}

void ScoreCaptures(MovePicker* picker, Move bonusMove) {
    for (int32_t i = 0; i < picker->last; ++i) {
        picker->scores[i] = GetCaptureOrderScore(picker->position, picker->moves[i]);
        // 1000 exceeds whatever an int8_t table entry can hold, so the bonus move is picked first.
        if (picker->moves[i] == bonusMove) picker->scores[i] += 1000;
    }
}

void GenerateAndScoreCaptures(MovePicker* picker, const Position* pos, Move bonusMove) {
    picker->position = pos;
    picker->last = static_cast<int32_t>(GenerateCaptures(pos, picker->moves) - picker->moves);
    ScoreCaptures(picker, bonusMove);
    picker->next = 0;
}

void ScoreQuietMoves(MovePicker* picker, Square threatSquare) {
    const Position* pos = picker->position;
    for (int32_t i = 0; i < picker->last; ++i) {
        const Move m = picker->moves[i];
        const Square from = MoveFrom(m), to = MoveTo(m);
        int32_t score = GetHistoryScore(&historyTables, pos->board[from], to);
        // The exchange is evaluated only for moves of the threatened piece. One that loses at most
        // 100 goes ahead by a wide margin: a history score of 300 becomes 10600, and 0 becomes
        // 10000.
        if (from == threatSquare && EvaluateExchange(pos, from, to) >= -100) score = 2 * score + 10000;
        picker->scores[i] = score;
    }
}

void SkipQuietMoves(MovePicker* picker) {
    const Position* pos = picker->position;
    // Includes the table move and killers, because ScoreAndSortQuietMoves reads their history too.
    for (int32_t i = 0; i < picker->last; ++i) {
        const Move m = picker->moves[i];
        GetHistoryScore(&historyTables, pos->board[MoveFrom(m)], MoveTo(m));
    }
    picker->stage = StageBadCaptures;
    // From here next indexes badCaptures, not moves.
    picker->next = 0;
}

void ScoreAndSortQuietMoves(MovePicker* picker, Square threatSquare) {
    const Position* pos = picker->position;
    const Move hash = picker->hashMove, k1 = picker->killer1, k2 = picker->killer2;
    // last shrinks to the moves kept: 30 generated with the table move and two different killers
    // among them leaves 27.
    picker->last = ScoreAndSortSplitAtZero(
        picker->moves, picker->scores, picker->last,
        [pos, threatSquare](Move m, int32_t) {
            const Square from = MoveFrom(m), to = MoveTo(m);
            int32_t score = GetHistoryScore(&historyTables, pos->board[from], to);
            if (from == threatSquare && EvaluateExchange(pos, from, to) >= -100) score = 2 * score + 10000;
            return score;
        },
        [hash, k1, k2](Move m) { return m != hash && m != k1 && m != k2; });
}

// Needs next < last, which SelectBestMove checks first; each call brings one best move to the
// front of the remainder and steps past it.
Move SelectBestMoveDirect(MovePicker* picker) {
    SelectionPass(picker->moves, picker->scores, picker->next, picker->last);
    return picker->moves[picker->next++];
}

Move SelectBestMove(MovePicker* picker) {
    if (picker->next >= picker->last) return NoMove;
    return SelectBestMoveDirect(picker);
}

Move GetNextMove(MovePicker* picker, Square threatSquare, MoveClass* moveClass) {
    const Position* pos = picker->position;
    switch (picker->stage) {
        case StageHashMove:
            if (picker->hashMove != NoMove && IsPseudoLegal(pos, picker->hashMove)) {
                picker->stage = StageGenerateCaptures;
                *moveClass = HashMove;
                return picker->hashMove;
            }
            [[fallthrough]];
        case StageGenerateCaptures:
        {
            // GenerateAndScoreCaptures without a bonus move, then
            // SortByScoreStable: each capture is put in order as it is scored
            // (Bench.CountOfThisBuildIsStable).
            Move* moves = picker->moves;
            const int32_t count = static_cast<int32_t>(GenerateCaptures(pos, moves) - moves);
            ScoreAndSortStable(moves, picker->scores, count,
                               [pos](Move move, int32_t) { return GetCaptureOrderScore(pos, move); });
            picker->last = count;
            picker->next = 0;
        }
            picker->badEnd = 0;
            picker->stage = StageGoodCaptures;
            [[fallthrough]];
        case StageGoodCaptures:
            while (picker->next < picker->last) {
                // Stepping on before the tests keeps skipped and postponed captures from being
                // looked at again.
                const Move m = picker->moves[picker->next++];
                if (m == picker->hashMove) continue;
                if (IsBadCapture(pos, m)) {
                    // Appended in sorted order, so the last stage needs no sort of its own.
                    picker->badCaptures[picker->badEnd++] = m;
                    continue;
                }
                *moveClass = GoodCapture;
                return m;
            }
            [[fallthrough]];
        case StageKiller1: {
            const Move k = picker->killer1;
            // A killer was stored for a ply, not for this position, so it must be tested here.
            // With an occupied target it would be a capture, which the capture stages already
            // cover.
            if (k != NoMove && k != picker->hashMove && pos->board[MoveTo(k)] == EmptySquare && IsPseudoLegal(pos, k)) {
                picker->stage = StageKiller2;
                *moveClass = Killer;
                return k;
            }
        }
            [[fallthrough]];
        case StageKiller2: {
            const Move k = picker->killer2;
            if (k != NoMove && k != picker->hashMove && pos->board[MoveTo(k)] == EmptySquare && IsPseudoLegal(pos, k)) {
                picker->stage = StageGenerateQuiets;
                *moveClass = Killer;
                return k;
            }
        }
            [[fallthrough]];
        case StageGenerateQuiets:
            // Overwrites the captures, which are finished with by now.
            picker->last = static_cast<int32_t>(GenerateQuietMoves(pos, picker->moves) - picker->moves);
            if (picker->pauseAtQuiets) {
                picker->stage = StageSortQuiets;
                // moveClass is not written here. threatSquare has not been used yet either, so the
                // caller may settle it during the pause.
                return QuietsGenerated;
            }
            [[fallthrough]];
        case StageSortQuiets:
            ScoreAndSortQuietMoves(picker, threatSquare);
            picker->next = 0;
            picker->stage = StageQuiets;
            [[fallthrough]];
        case StageQuiets:
            if (picker->next < picker->last) {
                // The class is worked out afresh from threatSquare, so it matches the sorting only
                // if the caller keeps passing the same square.
                const Move m = picker->moves[picker->next++];
                *moveClass = MoveFrom(m) == threatSquare ? QuietFromThreat : Quiet;
                return m;
            }
            picker->stage = StageBadCaptures;
            picker->next = 0;
            [[fallthrough]];
        case StageBadCaptures:
            // The stage does not change, so further calls keep returning NoMove.
            if (picker->next >= picker->badEnd) return NoMove;
            *moveClass = BadCapture;
            return picker->badCaptures[picker->next++];
        default:
            return NoMove;
    }
}
