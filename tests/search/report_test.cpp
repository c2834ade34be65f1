// Search reports: node rates, score texts, the lines in both output modes,
// and the statistics.
#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "common/outputmode.h"
#include "search/context.h"
#include "search/report.h"
#include "search/timecontrol.h"
#include "tests/support/fixtures.h"
#include "tests/support/search_state.h"

TEST(Report, NodeRateAndScoreText) {
    EXPECT_EQ(ComputeNps(5000000, 2000), 2500000);
    // Zero elapsed time has to yield a rate of 0, since it would otherwise be the divisor.
    EXPECT_EQ(ComputeNps(5000000, 0), 0);
    // The exact rate would be 97560975. For a count this large the time is cut to whole seconds
    // first, so 2050 ms counts as 2 s and the result is 100000000. The next case is still exact,
    // 100000000 * 1000 / 2050 = 48780487 with the fraction dropped, so the switch lies between
    // these two node counts.
    EXPECT_EQ(ComputeNps(200000000, 2050), 100000000);
    EXPECT_EQ(ComputeNps(100000000, 2050), 48780487);
    // Mate scores count plies down from 32000, and the text gives them as moves, rounded up: 31997
    // is 3 plies away, so mate 2, and 30000 is 2000 plies away, so mate 1000. 29999 is still a
    // plain score. Negative scores mirror this with a negative number.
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
    SearchStateGuard guard;
    // Depth is kept in quarter plies, so 24 must appear as 6 in both output modes.
    searchContext.rootDepth = 24;
    searchContext.nodeCount = 123456;
    SearchStateGuard::SetNow(500000);
    StartClock(&timeControl);
    SearchStateGuard::Advance(12345);
    PvLine line;
    line.moves[0] = MakeMoveWord(Sq("e7"), Sq("e8"), PromoteKnight);
    line.moves[1] = MakeMoveWord(Sq("d7"), Sq("d5"), DoublePush);
    // NoMove ends the line, so just the two moves before it are printed.
    line.moves[2] = NoMove;
    testing::internal::CaptureStdout();
    outputMode = OutputProtocol;
    PrintPvLine(&searchContext, 31999, &line);
    outputMode = OutputTable;
    // The table shows 12345 ms as 12.3 and the score unconverted. Its knps column reads 9,
    // although the protocol line's nps of 10000 divided by 1000 would be 10, so the two figures
    // are not interchangeable.
    PrintPvLine(&searchContext, -35, &line);
    ClearPvLine(&line);
    outputMode = OutputProtocol;
    PrintPvLine(&searchContext, 0, &line);
    // The header is printed although the mode is OutputProtocol here, so choosing when to print it
    // is up to the caller.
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

TEST(Report, EachStatisticCountsOnItsOwnCounter) {
    SearchStateGuard guard;
    ClearSearchStats(&searchContext);
    EXPECT_EQ(searchContext.failHighs, 0u);
    EXPECT_EQ(searchContext.firstMoveFailHighs, 0u);
    EXPECT_EQ(searchContext.qNodes, 0u);
    // The three counters get different totals (8, 7 and 250), so a count that lands on the wrong
    // one shows up.
    for (int i = 0; i < 8; ++i) CountSearchStat(&searchContext, 0);
    EXPECT_EQ(searchContext.failHighs, 8u);
    EXPECT_EQ(searchContext.firstMoveFailHighs, 0u);
    EXPECT_EQ(searchContext.qNodes, 0u);
    for (int i = 0; i < 7; ++i) CountSearchStat(&searchContext, 1);
    EXPECT_EQ(searchContext.failHighs, 8u);
    EXPECT_EQ(searchContext.firstMoveFailHighs, 7u);
    EXPECT_EQ(searchContext.qNodes, 0u);
    for (int i = 0; i < 250; ++i) CountSearchStat(&searchContext, 2);
    EXPECT_EQ(searchContext.failHighs, 8u);
    EXPECT_EQ(searchContext.firstMoveFailHighs, 7u);
    EXPECT_EQ(searchContext.qNodes, 250u);
    // The counters are 64 bits wide.
    searchContext.qNodes = 0xFFFFFFFFu;
    // A 32-bit counter would wrap to 0 here.
    CountSearchStat(&searchContext, 2);
    EXPECT_EQ(searchContext.qNodes, 0x100000000u);
    searchContext.qNodes = 250;
    searchContext.nodeCount = 1000;
    testing::internal::CaptureStdout();
    PrintSearchRatios(&searchContext);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Fail high ratio : 87 percent \nQuiescence ratio: 25 percent \n");
    ClearSearchStats(&searchContext);
    EXPECT_EQ(searchContext.failHighs + searchContext.firstMoveFailHighs + searchContext.qNodes, 0u);
}

TEST(Report, RatioLines) {
    SearchStateGuard guard;
    ClearSearchStats(&searchContext);
    // Both ratios now have a zero divisor, failHighs and nodeCount, and must print 0 percent. The
    // later values give 7 * 100 / 8 = 87, cut from 87.5, and 250 * 100 / 1000 = 25.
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
