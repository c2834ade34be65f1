/*
 * Keeps the ordering scores that successive searches share. A quiet move that proves good raises
 * its from-to and history scores and becomes the first killer of its ply; ageing fades the history
 * and shifts the killers.
 */
#include "search/history.h"

HistoryTables historyTables;

void ClearHistoryTables(HistoryTables* t) {
    for (int32_t& v : t->fromToScore) v = 100;
    for (auto& row : t->history)
        for (int32_t& v : row) v = 0;
    // Plies 62 and 63 keep their killers.
    for (int32_t ply = 0; ply < 62; ++ply) t->killers[ply][0] = t->killers[ply][1] = NoMove;
}

void AgeHistoryTables(HistoryTables* t) {
    for (int32_t& v : t->fromToScore) v = 100;
    for (auto& row : t->history)
        for (int32_t& v : row) v /= 16;
    // Ply 2 of the last search becomes ply 0 of this one. Going upwards reads each slot before it
    // is overwritten, and stopping at 61 keeps ply + 2 inside the table.
    for (int32_t ply = 0; ply < 62; ++ply) {
        t->killers[ply][0] = t->killers[ply + 2][0];
        t->killers[ply][1] = t->killers[ply + 2][1];
    }
}

void HalveHistory(HistoryTables* t) {
    for (auto& row : t->history)
        for (int32_t& v : row) v /= 2;
}

void UpdateHistoryTables(HistoryTables* t, const Position* pos, Move move, int32_t weight, int32_t ply) {
    const Square from = MoveFrom(move), to = MoveTo(move);
    const MoveKind kind = MoveKindOf(move);
    if (pos->board[to] != EmptySquare || IsPromotion(move) || kind == EnPassant) return;
    t->fromToScore[FromToIndex(from, to)] += 8;
    // Squaring favours deep results: weight 5 adds 25, weight 2 only 4.
    t->history[pos->board[from]][to] += weight * weight;
    // A move that is already the first killer is not entered again, so it cannot push out the
    // second one.
    if (t->killers[ply][0] != move) {
        t->killers[ply][1] = t->killers[ply][0];
        t->killers[ply][0] = move;
    }
}
