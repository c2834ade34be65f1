// The limits of one search request and the clock arithmetic that turns a
// chess clock into a budget, a hard limit, an easy limit and a soft limit.
#pragma once

#include <cstdint>

struct TimeControl {
    int32_t whiteTime;
    int32_t blackTime;
    int32_t whiteInc;
    int32_t blackInc;
    int32_t ownTime;
    int32_t ownInc;
    int32_t movesToGo;
    int32_t moveTime;
    int32_t nodeLimit;
    int32_t depthLimit;
    int32_t easyMove;
    int32_t failLow;
    int32_t firstRootMove;
    int32_t startTime;
    int32_t softLimit;
    int32_t budget;  // negative: no time limit
    int32_t hardLimit;
    int32_t easyLimit;
};

extern TimeControl timeControl;
// 1 while the running search ponders: no time limit ends it.
extern int32_t pondering;

// The wall clock in milliseconds, replaceable by tests.
using ClockSource = int64_t (*)();
int64_t SystemClockMs();
void SetClockSource(ClockSource source);

void ResetTimeControl(TimeControl* tc);
void SelectOwnClock(TimeControl* tc, int32_t side);
void SetMoveBudget(TimeControl* tc);
void ComputeTimeBudget(TimeControl* tc);
void ComputeSoftLimit(TimeControl* tc);
void StartClock(TimeControl* tc);
// Milliseconds held in 32 bits: the 64-bit reading truncated, so that
// differences stay right across a wrap.
int32_t GetTimeMs();
int32_t GetElapsedMs(const TimeControl* tc);
int32_t GetRemainingMs(const TimeControl* tc);
int32_t HasNoTimeLimit(const TimeControl* tc);
int32_t IsIterationTimeUp(const TimeControl* tc);
int32_t IsTimeUp(const TimeControl* tc);
