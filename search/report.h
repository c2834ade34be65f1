// Everything the search prints about its progress, and its statistics.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/context.h"

void ClearSearchStats(SearchContext* ctx);
// Adds 1 to a statistic by number: 0 failHighs, 1 firstMoveFailHighs, 2 qNodes
// (any other number changes nothing). The searches count in place, so nothing
// calls it.
void CountSearchStat(SearchContext* ctx, int32_t counter);
void PrintSearchRatios(const SearchContext* ctx);

// Node rate: nodes * 1000 / ms, or nodes * 10 / (ms / 100) above 100,000,000
// nodes; 0 when no time has passed.
int32_t ComputeNps(uint32_t nodes, int32_t elapsed);

// "mate" and a move count for mate scores, else "cp" and the score.
void ScoreText(int32_t score, const char** word, int32_t* number);

void PrintDepth(const SearchContext* ctx);
void PrintTimeAndNodes(const SearchContext* ctx);
void PrintDepthAndTime(const SearchContext* ctx);
void PrintCurrentMove(const SearchContext* ctx, Move move, int32_t number);
void PrintTimeSaved();
void PrintPvLine(const SearchContext* ctx, int32_t score, const PvLine* line);
void PrintTableHeader();
void PrintLevelAndStyle();
