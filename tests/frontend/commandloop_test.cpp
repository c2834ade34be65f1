// The command loop through the real binary: replies, word rules, line
// lengths and how the program ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_process.h"

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
}

}  // namespace

TEST(CommandLoop, AnswersIsReadyAndSwitchesModes) {
    EngineProcess engine;
    engine.Start();
    engine.Send("isready");
    EXPECT_EQ(engine.WaitForLine("readyok").back(), "readyok");
    engine.Send("uci");
    auto lines = engine.WaitForLine("uciok");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "id name Velkor 1.00");
    EXPECT_EQ(lines[1].rfind("id author ", 0), 0u);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(CommandLoop, WordRulesDecideWhatIsACommand) {
    EngineProcess engine;
    engine.Start();
    // None of these is a command: capitals, a carriage return in the word, a tab.
    engine.Send("UCI");
    engine.Send("uci\r");
    engine.Send("go\tdepth 1");
    engine.Send("isready2");
    engine.Send("");
    engine.Send("      ");
    engine.Send("isready");
    auto lines = engine.WaitForLine("readyok");
    EXPECT_EQ(lines, std::vector<std::string>{"readyok"});
    engine.Send("   uci");  // leading blanks are skipped
    lines = engine.WaitForLine("uciok");
    EXPECT_EQ(lines.front(), "id name Velkor 1.00");
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(CommandLoop, LongLinesArriveInPieces) {
    EngineProcess engine;
    engine.Start();
    engine.SendRaw(std::string(5000, ' ') + "isready\n");
    engine.Send("isready");
    auto lines = engine.WaitForLine("readyok");
    lines = engine.WaitForLine("readyok");
    engine.Send("quit");
    auto rest = engine.ReadFor(0.5);
    EXPECT_EQ(Count(rest, "readyok"), 0);
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(CommandLoop, ExactlyOneReadyOkAfterFiveThousandBlanks) {
    auto lines = RunEngineScript({std::string(5000, ' '), "isready", "quit"}, "readyok");
    EXPECT_EQ(Count(lines, "readyok"), 1);
}

TEST(CommandLoop, EndOfInputEndsWithExitCodeZero) {
    EngineProcess engine;
    engine.Start();
    engine.Send("isready");
    engine.WaitForLine("readyok");
    engine.SendRaw("isready");  // a last line without line feed still runs
    engine.CloseInput();
    auto lines = engine.ReadFor(1.0);
    EXPECT_TRUE(Contains(lines, "readyok"));
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(CommandLoop, PrescanSwitchesCheckOptionsOnAnyLine) {
    // The isready line switches UseBook off and still answers.
    auto lines = RunEngineScript({"isready setoption name UseBook value false", "position startpos", "go depth 1"},
                                 "bestmove");
    EXPECT_TRUE(Contains(lines, "readyok"));
    // With the book off, a search ran: its table rows are there.
    bool sawTable = false;
    for (const auto& l : lines) sawTable |= l == "ply  time      nodes knps  score pv";
    EXPECT_TRUE(sawTable);
}
