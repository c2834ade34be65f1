// Book moves through the real binary: "go" answers from the guide book at
// once, without a ponder move and with both statistics lines at 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/book/book_test_support.h"
#include "tests/support/engine_process.h"

using namespace booktest;

namespace {

// Each test writes book files, starts an engine process, then sends UCI commands and checks the
// lines that come back up to an awaited one. The book files are written before the start, because
// the guide book is read at start-up. Each test ends by closing the engine's input and expecting
// exit code 0, with no quit command sent.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(BookPlay, GoAnswersWithTheGuideMove) {
    EngineProcess engine;
    engine.WriteFile("guidebook.txt", "d2d4 g8f6\n");
    engine.Start();
    struct Step {
        const char* position;
        const char* go;
        const char* bestmove;
        const char* info;
    };
    // The three steps reach the book by startpos, by a move list and by FEN, each with a different
    // kind of limit. The 21 is the draw weight, an entry weight of 1 plus 20.
    const Step steps[] = {
        {"position startpos", "go depth 20", "bestmove d2d4", "info string  d2d4 21  guide "},
        {"position startpos moves d2d4", "go wtime 1000 btime 1000", "bestmove g8f6", "info string  g8f6 21  guide "},
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "go movetime 5000", "bestmove d2d4",
         "info string  d2d4 21  guide "},
    };
    for (const Step& s : steps) {
        engine.Send(s.position);
        engine.Send(s.go);
        const auto lines = engine.WaitForLine("bestmove");
        EXPECT_EQ(lines.back(), s.bestmove);  // no ponder move after a book move
        EXPECT_TRUE(Has(lines, s.info)) << s.position;
        EXPECT_TRUE(Has(lines, "Fail high ratio : 0 percent "));
        EXPECT_TRUE(Has(lines, "Quiescence ratio: 0 percent "));
        // The four lines are the guide line, the two statistics lines and bestmove, so a single
        // search info line would break the count.
        EXPECT_EQ(lines.size(), 4u) << s.position;  // nothing but the book: no search
    }
    // Out of the book, or with the book off, the engine searches.
    engine.Send("position startpos moves e2e4");
    engine.Send("go depth 1");
    auto lines = engine.WaitForLine("bestmove");
    EXPECT_GT(lines.size(), 4u);
    engine.Send("setoption name UseBook value false");
    engine.Send("position startpos");
    engine.Send("go depth 1");
    lines = engine.WaitForLine("bestmove");
    // Only the guide line must be absent: the search may pick d2d4 by itself, so bestmove proves
    // nothing here.
    EXPECT_FALSE(Has(lines, "info string  d2d4 21  guide "));
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(BookPlay, TheBookOptionReplacesTheGuideBookWhenItsFileExists) {
    EngineProcess engine;
    engine.WriteFile("guidebook.txt", "d2d4\n");
    engine.WriteFile("books/gambit.txt", "; a gambit\ne2e4 e7e5 f2f4\n");
    engine.Start();
    // No file has this name, so the guide book stays loaded and still answers d2d4.
    engine.Send("setoption name Book value nosuchbook");
    engine.Send("go depth 3");
    EXPECT_EQ(engine.WaitForLine("bestmove").back(), "bestmove d2d4");
    engine.Send("setoption name Book value gambit");
    engine.Send("go depth 3");
    EXPECT_EQ(engine.WaitForLine("bestmove").back(), "bestmove e2e4");
    engine.Send("position startpos moves e2e4 e7e5");
    engine.Send("go depth 3");
    EXPECT_EQ(engine.WaitForLine("bestmove").back(), "bestmove f2f4");
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(BookPlay, TheMainBookAnswersWhenTheGuideBookIsSilent) {
    EngineProcess engine;
    const uint64_t key = KeyAfter("e2e4");
    // The key belongs to the position before the reply. With one candidate, the random draw cannot
    // change the answer.
    engine.WriteFile("bigbook.wtf", BookLine(key, MoveAfter("e2e4", "c7c5"), 300));
    engine.Start();
    engine.Send("position startpos moves e2e4");
    engine.Send("go depth 5");
    const auto lines = engine.WaitForLine("bestmove");
    EXPECT_EQ(lines.back(), "bestmove c7c5");
    // Main book lines show the stored weight, 300, without the 20 added for guide moves.
    EXPECT_TRUE(Has(lines, "info string c7c5 300 "));
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(BookPlay, GuideBookErrorsAppearAtStartUp) {
    EngineProcess engine;
    // The second line fails at e4e5, since Black's pawn already stands on e5.
    engine.WriteFile("guidebook.txt", "e2e4 e7e5\ne2e4 e7e5 e4e5\n");
    engine.Start();
    engine.Send("isready");
    const auto lines = engine.WaitForLine("readyok");
    // Comparing the whole output also shows that the valid first line reports nothing.
    EXPECT_EQ(lines, (std::vector<std::string>{"Guide book error: e2e4 e7e5 e4e5", "", "readyok"}));
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(), 0);
}
