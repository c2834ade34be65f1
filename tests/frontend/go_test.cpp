// The engine plays through a real UCI exchange: every "go" answers one legal
// "bestmove", under every kind of limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movetext.h"
#include "board/positioncommand.h"
#include "tests/support/engine_process.h"
#include "tests/support/fixtures.h"

namespace {

// With the book on, which is the default, a reply could come from a book line without any search,
// and the limits, scores and depths checked below would mean nothing.
const char* BookOff = "setoption name UseBook value false";

// Counts words from 0 and gives "" when the line is too short. In "bestmove e2e4 ponder e7e5",
// word 2 is "ponder" and word 3 is e7e5; in a bare "bestmove e2e4", word 2 is empty and so never
// equals "ponder".
std::string Word(const std::string& line, int index) {
    std::istringstream in(line);
    std::string w;
    for (int i = 0; i <= index; ++i)
        if (!(in >> w)) return "";
    return w;
}

// The position after "position <text>", for legality checks of the reply.
Position After(const std::string& positionText) {
    // The board is built inside the test process from the same text the engine receives, without
    // the leading "position ". HandlePosition starts from a valid start position and applies that
    // text to it.
    Position pos = PositionFromFen(StartPositionFen);
    HandlePosition(&pos, positionText.c_str());
    return pos;
}

// A failed ASSERT leaves only this helper, so the calling test goes on with its next command.
void ExpectLegalReply(const std::string& bestmoveLine, const std::string& positionText) {
    ASSERT_EQ(Word(bestmoveLine, 0), "bestmove") << bestmoveLine;
    Position pos = After(positionText);
    Move move = ParseLegalMove(&pos, Word(bestmoveLine, 1).c_str());
    EXPECT_NE(move, NoMove) << bestmoveLine << " in " << positionText;
    if (Word(bestmoveLine, 2) == "ponder") {
        UndoRecord undo;
        // The ponder move is the opponent's expected answer, so it is legal only after the best
        // move has been played. Checked on the old board, it would be tried for the wrong side.
        MakeMove(&pos, move, &undo);
        EXPECT_NE(ParseLegalMove(&pos, Word(bestmoveLine, 3).c_str()), NoMove) << bestmoveLine;
    }
}

}  // namespace

TEST(Go, LimitsOfEveryKindGiveOneLegalBestMove) {
    EngineProcess engine;
    engine.Start();
    engine.Send("uci");
    engine.WaitForLine("uciok");
    engine.Send(BookOff);
    engine.Send("isready");
    engine.WaitForLine("readyok");
    // Black is to move here, so the e2e4 named by searchmoves in the list below is not a legal
    // move, and the engine must still come back with a legal one.
    const std::string position = "startpos moves e2e4";
    engine.Send("position " + position);
    // "go depth 0" searches no iteration; the reply is still a legal move.
    const char* goes[] = {"go depth 6", "go movetime 300", "go wtime 1000 btime 1000", "go depth 3 searchmoves e2e4",
                          "go depth 0"};
    for (const char* go : goes) {
        engine.Send(go);
        auto lines = engine.WaitForLine("bestmove", 60);
        ExpectLegalReply(lines.back(), position);
        int bestmoves = 0;
        for (const auto& l : lines) bestmoves += Word(l, 0) == "bestmove";
        EXPECT_EQ(bestmoves, 1) << go;
    }
    engine.Send("go nodes 5000");
    auto lines = engine.WaitForLine("bestmove", 60);
    ASSERT_FALSE(lines.empty());
    // A node limit is announced before any search output, so it must be the first line read after
    // the go command.
    EXPECT_EQ(lines.front(), "5000 node limit");
    ExpectLegalReply(lines.back(), position);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(Go, PonderInfiniteStopAndIsReadyDuringASearch) {
    EngineProcess engine;
    engine.Start();
    engine.Send("uci");
    engine.WaitForLine("uciok");
    engine.Send(BookOff);
    engine.Send("position startpos moves d2d4 d7d5");
    // An infinite search answers isready and ends on stop.
    engine.Send("go infinite");
    // Gives the search time to get going and takes its output so far, so that isready really
    // arrives while it is running.
    engine.ReadFor(0.3);
    engine.Send("isready");
    engine.WaitForLine("readyok", 10);
    engine.Send("stop");
    ExpectLegalReply(engine.WaitForLine("bestmove", 10).back(), "startpos moves d2d4 d7d5");
    // A ponder search that reaches its depth holds the reply until ponderhit.
    engine.Send("go ponder depth 2");
    // Depth 2 should be finished long before this second is over, so a reply held back until
    // ponderhit is told apart from a search that is merely still busy.
    auto early = engine.ReadFor(1.0);
    for (const auto& l : early) EXPECT_NE(Word(l, 0), "bestmove") << l;
    engine.Send("ponderhit");
    ExpectLegalReply(engine.WaitForLine("bestmove", 10).back(), "startpos moves d2d4 d7d5");
    // A ponder search with a clock, ended by ponderhit and then the clock.
    engine.Send("go ponder wtime 2000 btime 2000");
    engine.ReadFor(0.3);
    engine.Send("ponderhit");
    ExpectLegalReply(engine.WaitForLine("bestmove", 10).back(), "startpos moves d2d4 d7d5");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(Go, MatesNoMovesAndForcedMoves) {
    EngineProcess engine;
    engine.Start();
    engine.Send("uci");
    engine.WaitForLine("uciok");
    engine.Send(BookOff);
    // Mate in one and mate in two.
    engine.Send("position fen 6k1/8/6K1/8/8/8/8/R7 w - -");
    engine.Send("go depth 4");
    auto lines = engine.WaitForLine("bestmove");
    // Ra8 checks along the back rank while the king on g6 covers f7, g7 and h7, so this is the
    // only reply accepted.
    EXPECT_EQ(lines.back(), "bestmove a1a8");
    bool mate1 = false;
    for (const auto& l : lines) mate1 |= l.find("score mate 1 pv a1a8") != std::string::npos;
    EXPECT_TRUE(mate1);
    engine.Send("position fen k7/8/2K5/8/8/8/8/7R w - -");
    engine.Send("go depth 6");
    lines = engine.WaitForLine("bestmove");
    const std::string best = Word(lines.back(), 1);
    // Both king moves mate next move: Kb6 Kb8, Rh8 or Kc7 Ka7, Ra1. Which one is chosen depends on
    // search order, so the test fixes the mate distance and not the move.
    EXPECT_TRUE(best == "c6b6" || best == "c6c7") << lines.back();
    bool mate2 = false;
    for (const auto& l : lines) mate2 |= l.find("score mate 2 ") != std::string::npos;
    EXPECT_TRUE(mate2);
    // Stalemate and checkmate: the protocol's null move.
    engine.Send("position fen 7k/5Q2/6K1/8/8/8/8/8 b - -");
    // The black king is not in check but g8, g7 and h7 are all covered, which is stalemate. In the
    // next position the queen on g7 gives mate, and the reply must be the same.
    engine.Send("go depth 3");
    EXPECT_EQ(engine.WaitForLine("bestmove").back(), "bestmove 0000");
    engine.Send("position fen 7k/6Q1/6K1/8/8/8/8/8 b - -");
    engine.Send("go depth 3");
    EXPECT_EQ(engine.WaitForLine("bestmove").back(), "bestmove 0000");
    // One legal move: four plies are searched whatever the depth limit.
    engine.Send("position fen 7k/8/8/8/8/8/1q6/K7 w - -");
    // The queen on b2 gives check and covers a2 and b1 but has no protection, so capturing it is
    // the one legal move.
    engine.Send("go depth 1");
    lines = engine.WaitForLine("bestmove");
    EXPECT_EQ(Word(lines.back(), 1), "a1b2");
    int deepest = 0;
    // Word 2 is converted only on lines that begin "info depth", because stoi throws on text that
    // is not a number.
    for (const auto& l : lines)
        if (Word(l, 0) == "info" && Word(l, 1) == "depth") deepest = std::max(deepest, std::stoi(Word(l, 2)));
    EXPECT_EQ(deepest, 4);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(Go, SelfPlayRepliesAreLegal) {
    EngineProcess engine;
    engine.Start();
    engine.Send("uci");
    engine.WaitForLine("uciok");
    engine.Send(BookOff);
    std::string moves;
    for (int ply = 0; ply < 40; ++ply) {
        // moves carries a leading blank before each move, so it can be put straight after "
        // moves": "startpos moves e2e4 e7e5". At ply 0 the keyword is left out altogether.
        const std::string position = "startpos" + (moves.empty() ? "" : " moves" + moves);
        engine.Send("position " + position);
        engine.Send("go movetime 30");
        auto reply = engine.WaitForLine("bestmove", 10).back();
        // The null move means that the game has ended on the board. It must be caught before the
        // legality check, which would reject it.
        if (reply == "bestmove 0000") break;
        ExpectLegalReply(reply, position);
        // The reply joins the list only after it has been checked against the position it was
        // given in. One process plays both sides, so tables from earlier plies stay in use through
        // the game.
        moves += " " + Word(reply, 1);
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// "quit" during a search, or while a finished ponder or infinite search holds
// its reply, ends the search as "stop" does: the one "bestmove" goes out, then
// the program ends with exit code 0 and answers nothing more.
TEST(Go, QuitEndsARunningOrHeldSearchAfterItsReply) {
    struct Case {
        const char* go;
        const char* waitFor;  // the line after which "quit" is sent
    } cases[] = {
        {"go infinite", "info depth 3 "},             // searching
        {"go ponder", "info depth 3 "},               // pondering
        {"go ponder depth 2", "Quiescence ratio"},    // ponder result held
        {"go infinite depth 2", "Quiescence ratio"},  // infinite result held
    };
    const std::string position = "startpos moves e2e4 e7e5";
    for (const Case& c : cases) {
        EngineProcess engine;
        engine.Start();
        engine.Send("uci");
        engine.WaitForLine("uciok");
        engine.Send(BookOff);
        engine.Send("position " + position);
        engine.Send(c.go);
        auto lines = engine.WaitForLine(c.waitFor, 30);
        for (const auto& l : lines) ASSERT_NE(Word(l, 0), "bestmove") << c.go << ": " << l;
        engine.SendRaw("quit\nisready\n");  // one write: the engine may be gone right after
        lines = engine.WaitForLine("bestmove", 10);
        ASSERT_FALSE(lines.empty()) << c.go;
        ExpectLegalReply(lines.back(), position);
        EXPECT_EQ(engine.WaitForExit(10), 0) << c.go;
        for (const auto& l : engine.ReadFor(0)) EXPECT_NE(l, "readyok") << c.go;
    }
}

TEST(Go, AMateThatEndsTheHundredthReversibleHalfMoveStandsAndOneAfterItIsADraw) {
    // Black's knight and White's king shuffle; Re8 mates whenever White is
    // to move. The shuffle is played as the moves of the position command.
    struct Case {
        char firstToMove;
        int halfMoves;
        const char* expected;  // the score of the last iteration
    } cases[] = {
        {'b', 99, "score mate 1 pv e1e8"},  // the mate is the 100th half-move
        {'w', 98, "score mate 1 pv e1e8"},
        {'w', 100, "score cp 0 "},          // every move is the 101st: a draw
    };
    EngineProcess engine;
    engine.Start();
    engine.Send("uci");
    engine.WaitForLine("uciok");
    engine.Send(BookOff);
    for (const Case& c : cases) {
        std::string position = std::string("fen 7k/6pp/n7/8/8/8/8/K3R3 ") + c.firstToMove + " - - moves";
        const char* knight[2] = {"a6b8", "b8a6"};
        const char* king[2] = {"a1b1", "b1a1"};
        int knightMoves = 0, kingMoves = 0;
        bool black = c.firstToMove == 'b';
        for (int i = 0; i < c.halfMoves; ++i, black = !black)
            position += std::string(" ") + (black ? knight[knightMoves++ % 2] : king[kingMoves++ % 2]);
        engine.Send("position " + position);
        EXPECT_EQ(After(position).halfmoveClock, c.halfMoves);
        engine.Send("go depth 4");
        const auto lines = engine.WaitForLine("bestmove");
        ExpectLegalReply(lines.back(), position);
        std::string last;
        for (const auto& l : lines)
            if (Word(l, 0) == "info" && Word(l, 1) == "depth") last = l;
        EXPECT_NE(last.find(c.expected), std::string::npos) << c.halfMoves << " half-moves: " << last;
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(Go, DepthLimitsAtTheEndsOfTheNumberRange) {
    EngineProcess engine;
    engine.Start();
    engine.Send("uci");
    engine.WaitForLine("uciok");
    engine.Send(BookOff);
    const std::string position = "startpos moves e2e4 e7e5";
    engine.Send("position " + position);
    // Limits too large for any search: it runs until it is stopped. The
    // last one is read as the largest 32-bit number.
    for (const char* go : {"go depth 2147483647", "go depth 536870912", "go depth 99999999999"}) {
        engine.Send(go);
        const auto lines = engine.WaitForLine("info depth 3 ", 60);
        for (const auto& l : lines) EXPECT_NE(Word(l, 0), "bestmove") << go << ": " << l;
        engine.Send("stop");
        ExpectLegalReply(engine.WaitForLine("bestmove", 10).back(), position);
    }
    // Limits below 0 search no iteration, as 0 does; the reply is still legal.
    for (const char* go : {"go depth -2147483648", "go depth -99999999999", "go depth -1"}) {
        engine.Send(go);
        ExpectLegalReply(engine.WaitForLine("bestmove", 10).back(), position);
    }
    engine.Send("isready");
    engine.WaitForLine("readyok");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}
