// Search reports, node rates, score texts, and the input poll against a
// scripted input source.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "board/fen.h"
#include "common/outputmode.h"
#include "search/context.h"
#include "search/poll.h"
#include "search/report.h"
#include "search/timecontrol.h"
#include "tests/support/fixtures.h"

namespace {

int64_t fakeNow = 0;
int64_t FakeClock() { return fakeNow; }

std::deque<std::string> scripted;
int32_t ScriptedWaiting() { return scripted.empty() ? 0 : 1; }
bool ScriptedRead(char* buffer, size_t size) {
    if (scripted.empty()) return false;
    std::string line = scripted.front();
    scripted.pop_front();
    std::strncpy(buffer, line.c_str(), size - 1);
    buffer[size - 1] = '\0';
    return true;
}

struct Environment {
    Environment() {
        SetClockSource(FakeClock);
        SetInputSource({ScriptedWaiting, ScriptedRead});
        scripted.clear();
        saved = searchContext;
        savedTime = timeControl;
        savedMode = outputMode;
    }
    ~Environment() {
        SetClockSource(nullptr);
        SetInputSource({[]() -> int32_t { return 0; }, [](char*, size_t) { return false; }});
        searchContext = saved;
        timeControl = savedTime;
        outputMode = savedMode;
        pondering = 0;
    }
    SearchContext saved;
    TimeControl savedTime;
    int32_t savedMode;
};

}  // namespace

TEST(Report, NodeRateAndScoreText) {
    EXPECT_EQ(ComputeNps(5000000, 2000), 2500000);
    EXPECT_EQ(ComputeNps(5000000, 0), 0);
    EXPECT_EQ(ComputeNps(200000000, 2050), 100000000);
    EXPECT_EQ(ComputeNps(100000000, 2050), 48780487);
    struct Case {
        int32_t score;
        const char* word;
        int32_t number;
    } cases[] = {{31999, "mate", 1}, {31998, "mate", 1}, {31997, "mate", 2}, {29999, "cp", 29999},
                 {30000, "mate", 1000}, {-29999, "cp", -29999}, {-30000, "mate", -1000}, {-31998, "mate", -1}};
    for (const Case& c : cases) {
        const char* word;
        int32_t number;
        ScoreText(c.score, &word, &number);
        EXPECT_STREQ(word, c.word) << c.score;
        EXPECT_EQ(number, c.number) << c.score;
    }
}

TEST(Report, LineFormats) {
    Environment env;
    searchContext.rootDepth = 24;
    searchContext.nodeCount = 123456;
    fakeNow = 500000;
    StartClock(&timeControl);
    fakeNow += 12345;
    PvLine line;
    line.moves[0] = MakeMoveWord(Sq("e7"), Sq("e8"), PromoteKnight);
    line.moves[1] = MakeMoveWord(Sq("d7"), Sq("d5"), DoublePush);
    line.moves[2] = NoMove;
    testing::internal::CaptureStdout();
    outputMode = OutputProtocol;
    PrintPvLine(&searchContext, 31999, &line);
    outputMode = OutputTable;
    PrintPvLine(&searchContext, -35, &line);
    ClearPvLine(&line);
    outputMode = OutputProtocol;
    PrintPvLine(&searchContext, 0, &line);
    PrintTableHeader();
    PrintCurrentMove(&searchContext, MakeMoveWord(Sq("a7"), Sq("a8"), PromoteQueen), 3);
    std::string out = testing::internal::GetCapturedStdout();
    const std::string dashes(63, '-');
    EXPECT_EQ(out,
              "info depth 6 time 12345 nodes 123456 nps 10000 score mate 1 pv e7e8n d7d5 \n"
              " 6.  12.3     123456    9  -35 e7e8n d7d5 \n"
              "info depth 6 time 12345 nodes 123456 nps 10000 score cp 0 pv \n" +
                  dashes + "\nply  time      nodes knps  score pv\n" + dashes +
                  "\ninfo currmove a7a8q currmovenumber 3 \ninfo time 12345 nodes 123456 nps 10000 \n");
}

TEST(Report, RatioLines) {
    Environment env;
    ClearSearchStats(&searchContext);
    searchContext.nodeCount = 0;
    testing::internal::CaptureStdout();
    PrintSearchRatios(&searchContext);
    searchContext.failHighs = 8;
    searchContext.firstMoveFailHighs = 7;
    searchContext.qNodes = 250;
    searchContext.nodeCount = 1000;
    PrintSearchRatios(&searchContext);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Fail high ratio : 0 percent \nQuiescence ratio: 0 percent \n"
              "Fail high ratio : 87 percent \nQuiescence ratio: 25 percent \n");
}

TEST(Poll, StopPonderhitQuitIsReadyAndDroppedLines) {
    Environment env;
    ResetTimeControl(&timeControl);
    searchContext.stopFlag = 0;
    searchContext.quitFlag = 0;
    searchContext.rootDepth = 8;
    scripted = {"quit ", "quit\r", "position startpos", "stop\r", "stop ", "isready", "ponderhit", "stop"};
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
    scripted = {"quit"};
    PollInput(&searchContext);
    EXPECT_EQ(searchContext.stopFlag, 1);
    EXPECT_EQ(searchContext.quitFlag, 1);
}

TEST(Poll, NodeHookPollsEvery4096NodesAfterTheFirstIteration) {
    Environment env;
    ResetTimeControl(&timeControl);
    searchContext.stopFlag = 0;
    scripted = {"stop"};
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
    Environment env;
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
    fakeNow = 1000;
    StartClock(&timeControl);
    fakeNow += 150;
    pondering = 1;  // pondering: no time limit
    PollInput(&searchContext);
    EXPECT_EQ(searchContext.stopFlag, 0);
    pondering = 0;
    PollInput(&searchContext);
    EXPECT_EQ(searchContext.stopFlag, 1);
}
