// The staged move picker: the table move, good captures best victim first,
// the two killers, quiet moves by history, and last the losing captures.
#pragma once

#include "board/board.h"

using MoveClass = int32_t;
constexpr MoveClass Quiet = 0;
constexpr MoveClass QuietFromThreat = 1;
constexpr MoveClass HashMove = 2;
constexpr MoveClass Killer = 3;
constexpr MoveClass GoodCapture = 4;
constexpr MoveClass BadCapture = 5;

constexpr int32_t StageHashMove = 0;
constexpr int32_t StageGenerateCaptures = 1;
constexpr int32_t StageGoodCaptures = 2;
constexpr int32_t StageKiller1 = 3;
constexpr int32_t StageKiller2 = 4;
constexpr int32_t StageGenerateQuiets = 5;
constexpr int32_t StageQuiets = 6;
constexpr int32_t StageBadCaptures = 7;
constexpr int32_t StageSortQuiets = 8;  // quiet moves generated, not yet scored

// What GetNextMove hands out, when asked to, once the quiet moves have been
// generated and before they are scored: never a move word.
constexpr Move QuietsGenerated = -1;

struct MovePicker {
    const Position* position;
    int32_t stage;
    Move hashMove;
    Move killer1;
    Move killer2;
    int32_t next;  // index into moves (into badCaptures in the last stage)
    int32_t last;
    int32_t pauseAtQuiets;  // hand out QuietsGenerated before the quiet moves are scored
    Move moves[MoveListSize];
    int32_t scores[MoveListSize];
    int32_t badEnd;
    Move badCaptures[MoveListSize];
};

// Takes the killers of `ply` from historyTables; no pause at the quiet moves.
void InitMovePicker(MovePicker* picker, const Position* pos, Move hashMove, int32_t ply);
// The next move with its class, or NoMove when every move has been handed out.
// Scoring the quiet moves may halve the history scores of historyTables.
// With pauseAtQuiets set, once between the killers and the first quiet move
// it hands out QuietsGenerated instead (moves[0..last) then holds the quiet
// moves in the generators' order, castling first); the next call scores and
// sorts them and goes on, unless SkipQuietMoves has been called.
Move GetNextMove(MovePicker* picker, Square threatSquare, MoveClass* moveClass);
// At the pause: the quiet moves are not handed out; their history scores are
// read as scoring them would read them (for the halving a read may cause) and
// the picker goes on to the losing captures
// (MovePicker.ScoreAndSortQuietMovesIsScoringThenSorting).
void SkipQuietMoves(MovePicker* picker);

// GetNextMove with its quiet and losing-capture stages inline
// (MovePicker.InlineQuietStageHandsOutWhatGetNextMoveDoes).
inline Move GetNextMoveInline(MovePicker* picker, Square threatSquare, MoveClass* moveClass) {
    if (picker->stage == StageQuiets) {
        if (picker->next < picker->last) {
            const Move m = picker->moves[picker->next++];
            *moveClass = MoveFrom(m) == threatSquare ? QuietFromThreat : Quiet;
            return m;
        }
    } else if (picker->stage == StageBadCaptures) {
        if (picker->next >= picker->badEnd) return NoMove;
        *moveClass = BadCapture;
        return picker->badCaptures[picker->next++];
    }
    return GetNextMove(picker, threatSquare, moveClass);
}

// Capture-order score: victim * 6 + 5 - mover; promotions without capture
// kind - 8; en passant 5.
int32_t GetCaptureOrderScore(const Position* pos, Move move);
void GenerateAndScoreCaptures(MovePicker* picker, const Position* pos, Move bonusMove);
void ScoreCaptures(MovePicker* picker, Move bonusMove);
// By historyTables, whose history scores a read may halve.
void ScoreQuietMoves(MovePicker* picker, Square threatSquare);
// ScoreQuietMoves and then SortByScoreStableSplitAtZero, in one pass
// (MovePicker.ScoreAndSortQuietMovesIsScoringThenSorting); the table move and
// the killers, handed out before, are scored (their history read) but left
// out of the sorted list, which the quiet stage then hands out as it stands.
void ScoreAndSortQuietMoves(MovePicker* picker, Square threatSquare);

// One stable bubble pass from the end of a list towards `next`, swapping
// neighbours when the later score is strictly greater; afterwards moves[next]
// holds a highest score, the earliest of equal ones.
inline void SelectionPass(Move* moves, int32_t* scores, int32_t next, int32_t last) {
    for (int32_t j = last - 1; j > next; --j)
        if (scores[j] > scores[j - 1]) {
            const int32_t s = scores[j];
            scores[j] = scores[j - 1];
            scores[j - 1] = s;
            const Move m = moves[j];
            moves[j] = moves[j - 1];
            moves[j - 1] = m;
        }
}
// Stable descending sort: one SelectionPass per pick (MovePicker.SortsHandOutWhatRepeatedSelectionPassesWould).
inline void SortByScoreStable(Move* moves, int32_t* scores, int32_t next, int32_t last) {
    for (int32_t i = next + 1; i < last; ++i) {
        const int32_t score = scores[i];
        const Move move = moves[i];
        int32_t j = i;
        for (; j > next && scores[j - 1] < score; --j) {
            scores[j] = scores[j - 1];
            moves[j] = moves[j - 1];
        }
        scores[j] = score;
        moves[j] = move;
    }
}
// Scores moves[0..count) with score(move, i) and sorts them as
// SortByScoreStable would, each move inserted in place as its score comes
// (score(move, i) is asked before any entry from i on is written).
template <typename ScoreFn>
[[gnu::always_inline]] inline void ScoreAndSortStable(Move* moves, int32_t* scores, int32_t count, ScoreFn score) {
    for (int32_t i = 0; i < count; ++i) {
        const Move move = moves[i];
        const int32_t s = score(move, i);
        int32_t j = i;
        for (; j > 0 && scores[j - 1] < s; --j) {
            scores[j] = scores[j - 1];
            moves[j] = moves[j - 1];
        }
        scores[j] = s;
        moves[j] = move;
    }
}
// The same, quicker where most scores are 0: the positive scores are
// inserted at the front as they come (the list's own entries there have all
// been read, as positive never passes i), the rest kept aside in their order
// and sorted only if one is negative. A move that keep(move) turns down is
// scored but left out of the list; returns the count of the moves kept.
template <typename ScoreFn, typename KeepFn>
[[gnu::always_inline]] inline int32_t ScoreAndSortSplitAtZero(Move* moves, int32_t* scores, int32_t count,
                                                              ScoreFn score, KeepFn keep) {
    Move restMoves[MoveListSize];
    int32_t restScores[MoveListSize];
    int32_t positive = 0, rest = 0;
    int32_t negative = 0;  // nonzero once a score below 0 has come
    for (int32_t i = 0; i < count; ++i) {
        const Move move = moves[i];
        const int32_t s = score(move, i);
        if (!keep(move)) continue;
        if (s > 0) {
            int32_t j = positive++;
            for (; j > 0 && scores[j - 1] < s; --j) {
                scores[j] = scores[j - 1];
                moves[j] = moves[j - 1];
            }
            scores[j] = s;
            moves[j] = move;
        } else {
            negative |= s;
            restMoves[rest] = move;
            restScores[rest] = s;
            ++rest;
        }
    }
    for (int32_t i = 0; i < rest; ++i) {
        moves[positive + i] = restMoves[i];
        scores[positive + i] = restScores[i];
    }
    if (negative) SortByScoreStable(moves, scores, positive, positive + rest);
    return positive + rest;
}
// SortByScoreStable over scored moves, quicker where most scores are 0 (MovePicker.SplitAtZeroSortsLikeTheStableSort).
inline void SortByScoreStableSplitAtZero(Move* moves, int32_t* scores, int32_t count) {
    ScoreAndSortSplitAtZero(
        moves, scores, count, [scores](Move, int32_t i) { return scores[i]; }, [](Move) { return true; });
}

Move SelectBestMove(MovePicker* picker);
Move SelectBestMoveDirect(MovePicker* picker);
