// State shared by the levels of one search: stop flag, counters, statistics,
// the iteration depth and the root move list; and the principal variation.
#pragma once

#include <cstdint>

#include "board/board.h"

struct RootMoveList {
    Move moves[MoveListSize];
    int32_t scores[MoveListSize];
    int32_t searched[MoveListSize];
    Move bestMove;
    int32_t bestScore;
    int32_t count;
    int32_t current;
    Move prevBest;
};

struct SearchContext {
    int32_t stopFlag;
    int32_t quitFlag;  // "quit" read during the command: the program ends after it
    uint64_t failHighs;
    uint64_t firstMoveFailHighs;
    uint64_t qNodes;
    uint32_t rootMoveNodes;  // main-search nodes below the current root move
    uint32_t nodeCount;      // all nodes; unsigned so that it wraps defined
    int32_t rootDepth;       // quarter plies; 4 is the first iteration
    RootMoveList rootMoves;
};

extern SearchContext searchContext;

// The search's minus infinity: the best score of a node before a move has
// been searched, and of a root move list before a move has been entered.
constexpr int32_t NoBest = -32765;

// 64 slots: at most 63 moves followed by NoMove.
struct PvLine {
    Move moves[64];
};

inline void ClearPvLine(PvLine* line) { line->moves[0] = NoMove; }

// The move followed by the child line up to and including its NoMove.
inline void BuildPvLine(PvLine* line, const PvLine* child, Move move) {
    line->moves[0] = move;
    for (int32_t i = 0; i < 62; ++i) {
        line->moves[i + 1] = child->moves[i];
        if (child->moves[i] == NoMove) return;
    }
    line->moves[63] = NoMove;
}
