// The input poll of the search against scripted input: what each waiting
// line does, when the node hook polls, and the node and time limits.
#include <gtest/gtest.h>

#include "search/context.h"
#include "search/poll.h"
#include "search/timecontrol.h"
#include "tests/support/search_state.h"

TEST(Poll, StopPonderhitQuitIsReadyAndDroppedLines) {
    SearchStateGuard guard;
    ResetTimeControl(&timeControl);
    searchContext.stopFlag = 0;
    searchContext.quitFlag = 0;
    searchContext.rootDepth = 8;
    SearchStateGuard::Script({"quit ", "quit\r", "position startpos", "stop\r", "stop ", "isready", "ponderhit", "stop"});
    pondering = 1;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 6; ++i) {
        PollInput(&searchContext);
        EXPECT_EQ(searchContext.stopFlag, 0) << i;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "readyok\n");
    EXPECT_EQ(searchContext.quitFlag, 0);
    EXPECT_EQ(pondering, 1);
    PollInput(&searchContext);
    EXPECT_EQ(pondering, 0);
    PollInput(&searchContext);
    EXPECT_EQ(searchContext.stopFlag, 1);
    EXPECT_EQ(searchContext.quitFlag, 0);

    // "quit" stops the search as "stop" does and leaves the end of the
    // program to the command loop, also while pondering.
    searchContext.stopFlag = 0;
    pondering = 1;
    SearchStateGuard::Script({"quit"});
    PollInput(&searchContext);
    EXPECT_EQ(searchContext.stopFlag, 1);
    EXPECT_EQ(searchContext.quitFlag, 1);
}

TEST(Poll, NodeHookPollsEvery4096NodesAfterTheFirstIteration) {
    SearchStateGuard guard;
    ResetTimeControl(&timeControl);
    searchContext.stopFlag = 0;
    SearchStateGuard::Script({"stop"});
    searchContext.rootDepth = 4;  // first iteration: no poll
    for (searchContext.nodeCount = 1; searchContext.nodeCount <= 9000; ++searchContext.nodeCount) RunNodeHook(&searchContext);
    EXPECT_EQ(searchContext.stopFlag, 0);
    searchContext.rootDepth = 8;
    for (searchContext.nodeCount = 1; searchContext.nodeCount < 4096; ++searchContext.nodeCount) RunNodeHook(&searchContext);
    EXPECT_EQ(searchContext.stopFlag, 0);
    RunNodeHook(&searchContext);  // node 4096
    EXPECT_EQ(searchContext.stopFlag, 1);
}

TEST(Poll, NodeAndTimeLimits) {
    SearchStateGuard guard;
    ResetTimeControl(&timeControl);
    searchContext.stopFlag = 0;
    timeControl.nodeLimit = 5000;
    searchContext.nodeCount = 4096;
    PollInput(&searchContext);
    EXPECT_EQ(searchContext.stopFlag, 0);
    searchContext.nodeCount = 8192;
    PollInput(&searchContext);
    EXPECT_EQ(searchContext.stopFlag, 1);

    searchContext.stopFlag = 0;
    ResetTimeControl(&timeControl);
    timeControl.moveTime = 100;
    SetMoveBudget(&timeControl);
    timeControl.easyMove = timeControl.failLow = timeControl.firstRootMove = 0;
    SearchStateGuard::SetNow(1000);
    StartClock(&timeControl);
    SearchStateGuard::Advance(150);
    pondering = 1;  // pondering: no time limit
    PollInput(&searchContext);
    EXPECT_EQ(searchContext.stopFlag, 0);
    pondering = 0;
    PollInput(&searchContext);
    EXPECT_EQ(searchContext.stopFlag, 1);
}
