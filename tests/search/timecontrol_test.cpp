// Clock arithmetic: budget, hard, easy and soft limits, and the two time tests.
#include <gtest/gtest.h>

#include "eval/params.h"
#include "search/timecontrol.h"
#include "tests/support/search_state.h"

namespace {

TimeControl Budget(int32_t clock, int32_t inc, int32_t movesToGo) {
    TimeControl tc{};
    ResetTimeControl(&tc);
    tc.whiteTime = clock;
    tc.whiteInc = inc;
    tc.movesToGo = movesToGo;
    SelectOwnClock(&tc, 0);
    SetMoveBudget(&tc);
    ComputeSoftLimit(&tc);
    return tc;
}

}  // namespace

TEST(TimeControl, BudgetTable) {
    struct Row {
        int32_t t, i, m, budget, hard, easy, soft;
    } rows[] = {
        {60000, 0, 40, 1490, 1490, 995, 1012},   {180000, 2000, 40, 6440, 9665, 4295, 4830},
        {10000, 100, 40, 271, 271, 182, 164},    {1000, 0, 40, 7, 7, 6, 3},
        {100, 1000, 40, 75, 75, 51, 40},         {500, 1000, 40, 84, 84, 57, 45},
        {5000, 0, 1, 4490, 4490, 2995, 3367},    {0, 0, 40, 0, 0, -5, 999999000},
    };
    for (const Row& r : rows) {
        TimeControl tc = Budget(r.t, r.i, r.m);
        EXPECT_EQ(tc.budget, r.budget) << r.t << " " << r.i << " " << r.m;
        EXPECT_EQ(tc.hardLimit, r.hard) << r.t;
        EXPECT_EQ(tc.easyLimit, r.easy) << r.t;
        EXPECT_EQ(tc.softLimit, r.soft) << r.t;
    }
    EXPECT_EQ(Budget(5000, 0, 1).ownTime, 4500);
    EXPECT_EQ((2 * Budget(60000, 0, 40).softLimit) / 3, 674);
    EXPECT_EQ((2 * Budget(180000, 2000, 40).softLimit) / 3, 3220);
}

TEST(TimeControl, MoveTimeNoClockAndOverflow) {
    TimeControl tc{};
    ResetTimeControl(&tc);
    tc.moveTime = 2000;
    tc.whiteTime = 100000;
    SelectOwnClock(&tc, 0);
    SetMoveBudget(&tc);
    ComputeSoftLimit(&tc);
    EXPECT_EQ(tc.budget, 2000);
    EXPECT_EQ(tc.hardLimit, 2000);
    EXPECT_EQ(tc.softLimit, 1500);
    EXPECT_EQ(tc.easyLimit, 2 * 2000 / 3 - 5);  // derived from the move time, not an old clock

    // A clock given only for the side not to move: no time limit.
    ResetTimeControl(&tc);
    tc.blackTime = 5000;
    SelectOwnClock(&tc, 0);
    SetMoveBudget(&tc);
    ComputeSoftLimit(&tc);
    EXPECT_LT(tc.budget, 0);
    EXPECT_EQ(tc.softLimit, 999999000);
    EXPECT_EQ(HasNoTimeLimit(&tc), 1);

    // Huge clocks and increments do not overflow; a move count below 1 counts as 40.
    TimeControl huge = Budget(2147483647, 2147483647, 40);
    EXPECT_GT(huge.budget, 0);
    EXPECT_GE(huge.hardLimit, huge.budget);
    EXPECT_EQ(Budget(60000, 0, 0).budget, 1490);
    EXPECT_EQ(Budget(60000, 0, -3).budget, 1490);
}

TEST(TimeControl, InSearchAndIterationTests) {
    SearchStateGuard guard;
    TimeControl tc = Budget(180000, 2000, 40);  // budget 6440, hard 9665, easy 4295
    SearchStateGuard::SetNow(1000000);
    StartClock(&tc);
    tc.easyMove = 0;
    tc.failLow = 0;
    tc.firstRootMove = 0;
    SearchStateGuard::Advance(6439);
    EXPECT_EQ(IsTimeUp(&tc), 0);
    SearchStateGuard::Advance(1);
    EXPECT_EQ(IsTimeUp(&tc), 1);
    tc.firstRootMove = 1;  // the first root move may run to the hard limit
    EXPECT_EQ(IsTimeUp(&tc), 0);
    SearchStateGuard::SetNow(1000000 + 9665);
    EXPECT_EQ(IsTimeUp(&tc), 1);
    tc.firstRootMove = 0;
    tc.easyMove = 1;  // two thirds of the elapsed time against the easy limit
    SearchStateGuard::SetNow(1000000 + 6442);
    EXPECT_EQ(IsTimeUp(&tc), 0);
    SearchStateGuard::SetNow(1000000 + 6443);
    EXPECT_EQ(IsTimeUp(&tc), 1);
    engineParameters.analyse = 1;
    EXPECT_EQ(IsTimeUp(&tc), 0);
    engineParameters.analyse = 0;

    // A budget of 2000 never uses the hard limit; 2001 does.
    TimeControl small{};
    ResetTimeControl(&small);
    small.moveTime = 2000;
    SetMoveBudget(&small);
    small.hardLimit = 5000;
    small.firstRootMove = 1;
    small.easyMove = 0;
    StartClock(&small);
    SearchStateGuard::Advance(2000);
    EXPECT_EQ(IsTimeUp(&small), 1);
    small.budget = 2001;
    EXPECT_EQ(IsTimeUp(&small), 0);

    // Between iterations: the soft limit, two thirds of it for an easy move, never while pondering.
    tc.softLimit = 3000;
    StartClock(&tc);
    tc.easyMove = 0;
    SearchStateGuard::Advance(2000);
    EXPECT_EQ(IsIterationTimeUp(&tc), 0);
    tc.easyMove = 1;
    EXPECT_EQ(IsIterationTimeUp(&tc), 1);
    pondering = 1;
    EXPECT_EQ(IsIterationTimeUp(&tc), 0);
    pondering = 0;
}

TEST(TimeControl, ElapsedTimeAcrossTheClockWrap) {
    SearchStateGuard guard;
    TimeControl tc{};
    SearchStateGuard::SetNow(0xFFFFFFFFLL - 5);  // the 32-bit reading is about to wrap
    StartClock(&tc);
    SearchStateGuard::Advance(20);
    EXPECT_EQ(GetElapsedMs(&tc), 20);
}
