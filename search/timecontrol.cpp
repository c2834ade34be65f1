/*
 * Turns the limits of a search request into times to stop at, and compares them with the clock.
 * After ResetTimeControl and the filling in of the request, SelectOwnClock must come before
 * SetMoveBudget, and that before ComputeSoftLimit, as each reads what the one before wrote. While
 * searching, IsTimeUp judges by the budget, hard and easy limits, and IsIterationTimeUp by the
 * soft limit.
 */
#include "search/timecontrol.h"

#include <sys/time.h>

#include "common/saturate.h"
#include "eval/params.h"

TimeControl timeControl;
int32_t pondering;

namespace {

ClockSource clockSource = SystemClockMs;

// Short shares are cut harder than long ones.
int64_t CutShortShare(int64_t d) {
    // 100 ms becomes 71, 300 becomes 243 and 1000 becomes 906.
    if (d < 200) return d * 23 / 32;
    if (d < 400) return (d * 26) >> 5;
    if (d < 1200) return (d * 29) >> 5;
    return d;
}

}  // namespace

int64_t SystemClockMs() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

void SetClockSource(ClockSource source) { clockSource = source ? source : SystemClockMs; }

int32_t GetTimeMs() { return static_cast<int32_t>(static_cast<uint32_t>(clockSource())); }

int32_t GetElapsedMs(const TimeControl* tc) {
    return static_cast<int32_t>(static_cast<uint32_t>(GetTimeMs()) - static_cast<uint32_t>(tc->startTime));
}

void ResetTimeControl(TimeControl* tc) {
    tc->softLimit = 2147483646;
    tc->depthLimit = 64;
    tc->budget = -1;
    tc->hardLimit = -1;
    tc->whiteTime = -1;
    tc->blackTime = -1;
    tc->whiteInc = 0;
    tc->blackInc = 0;
    tc->moveTime = 0;
    tc->nodeLimit = 0;
    tc->movesToGo = 40;
}

void SelectOwnClock(TimeControl* tc, int32_t side) {
    tc->ownTime = side == 0 ? tc->whiteTime : tc->blackTime;
    tc->ownInc = side == 0 ? tc->whiteInc : tc->blackInc;
}

void SetMoveBudget(TimeControl* tc) {
    if (tc->moveTime != 0) {
        tc->budget = tc->hardLimit = tc->moveTime;
        // The easy limit follows from this move's time, as a clock share would.
        tc->easyLimit = SaturateToInt32(2 * static_cast<int64_t>(tc->moveTime) / 3 - 5);
        return;
    }
    ComputeTimeBudget(tc);
}

void ComputeTimeBudget(TimeControl* tc) {
    int64_t t = tc->ownTime;
    tc->easyLimit = 0;
    // A negative clock means none was given: budget and hardLimit keep the -1 of the reset, which
    // stands for no limit.
    if (t < 0) return;
    if (tc->movesToGo < 1) tc->movesToGo = 40;
    const int64_t movesToGo = tc->movesToGo, inc = tc->ownInc;
    if (movesToGo == 1) {
        // The last move before the time control holds back a tenth of the clock, at most 1000 ms.
        // The reduced clock is written back, so a second call would cut it again.
        t -= t > 10009 ? 1000 : t / 10;
        tc->ownTime = SaturateToInt32(t);
    }
    // 60000 ms, 40 moves and an increment of 1000 give d = 99000 / 40 = 2475, hence budget 2465,
    // hard limit 3702 and easy limit 1645.
    int64_t d = (t + (movesToGo - 1) * inc) / movesToGo;
    d = CutShortShare(d);
    if (inc > d) d = d - (4 * inc) / 5;
    const int64_t h = d <= 2000 ? d : (3 * d) >> 1;
    const int64_t e = (2 * d) / 3;
    int64_t budget = (d < t ? d : t) - 10;
    int64_t hard = (h < t ? h : t) - 10;
    const int64_t easy = (e < t ? e : t) - 5;
    // A large increment on an almost empty clock can push d below 0, and a negative budget would
    // read as no limit.
    if (budget < 0) budget = 0;
    if (hard < budget) hard = budget;
    tc->budget = SaturateToInt32(budget);
    tc->hardLimit = SaturateToInt32(hard);
    tc->easyLimit = SaturateToInt32(easy);
}

void ComputeSoftLimit(TimeControl* tc) {
    if (tc->budget <= 0) {
        tc->softLimit = 999999000;
        return;
    }
    // A budget of 1200 gives 900, cut to 815.
    tc->softLimit = SaturateToInt32(CutShortShare((3 * static_cast<int64_t>(tc->budget)) >> 2));
}

void StartClock(TimeControl* tc) { tc->startTime = GetTimeMs(); }

int32_t GetRemainingMs(const TimeControl* tc) { return SaturateToInt32(static_cast<int64_t>(tc->budget) - GetElapsedMs(tc)); }

int32_t HasNoTimeLimit(const TimeControl* tc) { return tc->budget < 0; }

int32_t IsIterationTimeUp(const TimeControl* tc) {
    if (pondering) return 0;
    const int32_t elapsed = GetElapsedMs(tc);
    // Widened because the soft limit after a reset, 2147483646, would overflow when doubled.
    if (tc->easyMove == 1) return elapsed >= (2 * static_cast<int64_t>(tc->softLimit)) / 3;
    return elapsed >= tc->softLimit;
}

// With a budget of -1 the final comparison holds at once, so HasNoTimeLimit has to be asked first.
int32_t IsTimeUp(const TimeControl* tc) {
    if (engineParameters.analyse) return 0;
    const int32_t elapsed = GetElapsedMs(tc);
    if ((tc->failLow == 1 || tc->firstRootMove == 1) && tc->budget > 2000) return elapsed >= tc->hardLimit;
    if (tc->easyMove == 1) return (2 * static_cast<int64_t>(elapsed)) / 3 >= tc->easyLimit;
    return elapsed >= tc->budget;
}
