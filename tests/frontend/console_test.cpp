// Console commands through the real binary: the bench signature, perft and
// divide, print and eval.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/bench.h"
#include "tests/support/engine_process.h"

namespace {

// Picks the bench summary by the text between the node count and the time. The empty string for a
// missing summary fails the callers' prefix checks, so a bench that prints no summary shows up as
// a failed expectation.
std::string NodesLine(const std::vector<std::string>& lines) {
    for (const auto& l : lines)
        if (l.find(" nodes searched in ") != std::string::npos) return l;
    return "";
}

// "bench 8" three times: in a fresh process, then in a second process after a
// game search has left tables, side weights and a best move behind, and once
// more in that process. Returns the three summary lines.
std::vector<std::string> BenchSummaries() {
    std::vector<std::string> summaries;
    {
        auto lines = RunEngineScript({"signature", "bench 8"}, "Quiescence ratio", 300);
        EXPECT_EQ(lines.front(), " Command \"bench 8\" should search " + std::to_string(BenchSignature) + " nodes ");
        summaries.push_back(NodesLine(lines));
    }
    EngineProcess engine;
    engine.Start();
    engine.Send("setoption name UseBook value false");
    engine.Send("position startpos moves e2e4 c7c5");
    engine.Send("go depth 7");
    engine.WaitForLine("bestmove", 120);
    for (int i = 0; i < 2; ++i) {
        engine.Send("bench 8");
        summaries.push_back(NodesLine(engine.WaitForLine("Quiescence ratio", 300)));
    }
    return summaries;
}

}  // namespace

TEST(Bench, SignatureInAFreshProcessAndAfterEarlierSearches) {
    for (const auto& summary : BenchSummaries())
        EXPECT_EQ(summary.rfind(std::to_string(BenchSignature) + " nodes searched in ", 0), 0u) << summary;
}

// The count this build searches (VELKOR_BENCH8_NODES in CMakeLists.txt; see
// the signature test above): optimisations and refactoring must leave it
// exactly as it is.
TEST(Bench, CountOfThisBuildIsStable) {
    for (const auto& summary : BenchSummaries())
        EXPECT_EQ(summary.rfind(std::to_string(VELKOR_BENCH8_NODES) + " nodes searched in ", 0), 0u) << summary;
}

// "quit" during the bench ends it as "stop" does (the rest of the positions
// search nothing), its summary still printed, and then the program.
TEST(Bench, QuitEndsTheBenchAfterItsSummary) {
    EngineProcess engine;
    engine.Start();
    engine.Send("bench 40");
    engine.WaitForLine(" 3. ", 60);
    engine.SendRaw("quit\nisready\n");  // one write: the engine may be gone right after
    auto lines = engine.WaitForLine("Quiescence ratio", 30);
    EXPECT_NE(NodesLine(lines), "");
    EXPECT_EQ(engine.WaitForExit(10), 0);
    for (const auto& l : engine.ReadFor(0)) EXPECT_NE(l, "readyok");
}

TEST(PerftCommand, CountsAndFormatsThroughTheCommandLoop) {
    EngineProcess engine;
    engine.Start();
    struct Case {
        const char* position;
        std::vector<long> counts;
    } cases[] = {
        {"startpos", {20, 400, 8902, 197281, 4865609}},
        {"fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", {48, 2039, 97862, 4085603}},
        {"fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", {14, 191, 2812, 43238, 674624}},
    };
    for (const auto& c : cases) {
        engine.Send(std::string("position ") + c.position);
        for (size_t d = 0; d < c.counts.size(); ++d) {
            engine.Send("perft " + std::to_string(d + 1));
            auto line = engine.WaitForLine("perft ", 120).back();
            char expected[64];
            std::snprintf(expected, sizeof expected, "perft %zu: %12ld ", d + 1, c.counts[d]);
            EXPECT_EQ(line.substr(0, std::string(expected).size()), expected);
            EXPECT_EQ(line.back(), ' ');
        }
    }
    engine.Send("position startpos");
    engine.Send("perft 0");
    EXPECT_EQ(engine.WaitForLine("perft ").back().substr(0, 22), "perft 0:            1 ");
    engine.Send("divide 2");
    auto lines = engine.WaitForLine("total:");
    ASSERT_EQ(lines.size(), 21u);
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(lines[i].substr(4), ": 20") << lines[i];
    EXPECT_EQ(lines.back(), "total: 400");
    engine.Send("isready");
    lines = engine.WaitForLine("readyok");
    ASSERT_EQ(lines.size(), 2u);  // the time line, then readyok
    EXPECT_EQ(lines[0].back(), ' ');
    engine.Send("divide 1");
    lines = engine.WaitForLine("total:");
    EXPECT_EQ(lines, std::vector<std::string>{"total: 20"});
    engine.Send("divide 0");
    EXPECT_EQ(engine.WaitForLine("total:").back(), "total: 1");
    engine.Send("isready");
    engine.WaitForLine("readyok");
    engine.Send("perft 65");  // refused without output
    engine.Send("isready");
    lines = engine.WaitForLine("readyok");
    EXPECT_EQ(lines, std::vector<std::string>{"readyok"});
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(Print, StartPositionAndConsistencyAfterMoves) {
    EngineProcess engine;
    engine.Start();
    engine.Send("print");
    // The dashed line both opens and closes the printout, so waiting for it directly would stop at
    // the first line. Waiting for the last pst line first makes the next dashed line the closing
    // one.
    auto lines = engine.WaitForLine("Recalculated pst");
    for (const auto& l : engine.WaitForLine("--------------------------------------------")) lines.push_back(l);
    const std::vector<std::string> expected = {
        "--------------------------------------------",
        "r n b q k b n r  8",
        "p p p p p p p p  7",
        ". . . . . . . .  6",
        ". . . . . . . .  5",
        ". . . . . . . .  4",
        ". . . . . . . .  3",
        "P P P P P P P P  2",
        "R N B Q K B N R  1",
        "",
        "a b c d e f g h",
        "Incremental  hash: 7067525353723961521 pawn: 13867309496462062528 ",
        "Recalculated hash: 7067525353723961521 pawn: 13867309496462062528 ",
        "Incremental  pst : mg 0 eg 0",
        "Recalculated pst : mg 0 eg 0",
        "",
        "--------------------------------------------",
    };
    EXPECT_EQ(lines, expected);
    // The moves include double pawn steps, captures on both sides and castling, so the
    // incrementally kept values pass through several kinds of update before they are compared with
    // a fresh calculation.
    engine.Send("position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5c6 d7c6 e1g1 c8g4");
    engine.Send("print");
    lines = engine.WaitForLine("Recalculated pst");
    ASSERT_GE(lines.size(), 4u);
    const size_t n = lines.size();
    // Both labels, "Incremental  hash: " and "Recalculated hash: ", are 19 characters long, so
    // substr(19) leaves just the values. Counted from the end, the four lines are the hash pair
    // and then the pst pair.
    EXPECT_EQ(lines[n - 4].substr(19), lines[n - 3].substr(19));
    EXPECT_EQ(lines[n - 2].substr(19), lines[n - 1].substr(19));
    engine.Send("eval");
    engine.Send("position startpos");
    engine.Send("eval");
    lines = engine.WaitForLine(" 5 ");
    EXPECT_EQ(lines.back(), " 5 ");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}
