// Move-ordering memory kept between searches: history scores of quiet moves,
// killer moves per ply and the from-to scores that gate reductions.
#pragma once

#include "board/board.h"

struct HistoryTables {
    int32_t history[12][64];      // by piece code and target square
    int32_t fromToScore[64 * 64];  // by FromToIndex of the move's from-square and to-square
    Move killers[64][2];          // by ply; slot 0 is the more recent
};

extern HistoryTables historyTables;

// to * 64 + from: the low twelve bits of a move word, so a move indexes the
// from-to scores by one mask.
constexpr int32_t FromToIndex(Square from, Square to) { return to * 64 + from; }
constexpr int32_t FromToIndex(Move move) { return move & 4095; }
static_assert(FromToIndex(MakeMoveWord(A1, H8, PromoteQueen)) == FromToIndex(A1, H8), "a move word's low bits");

void ClearHistoryTables(HistoryTables* tables);
void AgeHistoryTables(HistoryTables* tables);
void HalveHistory(HistoryTables* tables);

// Reads a history score; an entry above 32768 halves the whole table after
// the read (the value returned is the one read).
inline int32_t GetHistoryScore(HistoryTables* tables, PieceCode code, Square to) {
    const int32_t value = tables->history[code][to];
    if (value > 32768) HalveHistory(tables);
    return value;
}

// Rewards a quiet move that refuted a position or was best in it; the move is
// not made. Captures, promotions and en passant change nothing.
void UpdateHistoryTables(HistoryTables* tables, const Position* pos, Move move, int32_t weight, int32_t ply);

inline Move GetKiller(const HistoryTables* tables, int32_t ply, int32_t slot) { return tables->killers[ply][slot]; }
inline int32_t GetFromToScore(const HistoryTables* tables, Move move) { return tables->fromToScore[FromToIndex(move)]; }
inline void DecreaseFromToScore(HistoryTables* tables, Move move) { --tables->fromToScore[FromToIndex(move)]; }
inline void MarkMoveReduced(HistoryTables* tables, Move move) { tables->fromToScore[FromToIndex(move)] = 51; }
inline int32_t IsFromToScoreLow(const HistoryTables* tables, Move move) {
    return tables->fromToScore[FromToIndex(move)] <= 59;
}
