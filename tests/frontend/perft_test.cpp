// The perft and divide commands against the walk through the move picker
// that makes every move, the last ply's too (CountPerftNodes): the same
// lines, the same counts, the history tables left the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movetext.h"
#include "frontend/bench.h"
#include "frontend/perft.h"
#include "search/history.h"
#include "search/legalmoves.h"
#include "search/movepicker.h"
#include "tests/support/fixtures.h"

namespace {

// Restores the global history tables after a test changes them.
struct HistoryGuard {
    HistoryTables saved = historyTables;
    ~HistoryGuard() { historyTables = saved; }
};

// What a command prints, without its last line (the milliseconds it took).
template <typename Command>
std::string OutputWithoutTime(Command&& command) {
    testing::internal::CaptureStdout();
    command();
    const std::string out = testing::internal::GetCapturedStdout();
    if (out.size() < 3 || out.substr(out.size() - 2) != " \n") return "no time line: " + out;
    const size_t lastLine = out.rfind('\n', out.size() - 2);
    return lastLine == std::string::npos ? std::string() : out.substr(0, lastLine + 1);
}

// What "perft" and "divide" print (time aside), told by the picker walk.
std::string ExpectedPerft(Position* pos, int32_t depth) {
    char line[64];
    const unsigned long long n = depth < 1 ? 1 : CountPerftNodes(&searchContext, pos, 0, depth);
    std::snprintf(line, sizeof line, "perft %d: %12llu ", depth, n);
    return line;
}

std::string ExpectedDivide(Position* pos, int32_t depth) {
    std::string out;
    unsigned long long total = depth < 1 ? 1 : 0;
    if (depth >= 1) {
        MovePicker picker;
        InitMovePicker(&picker, pos, NoMove, 0);
        ForEachLegalMove(&picker, pos, [&](Move move) {
            if (depth == 1) {
                ++total;
                return;
            }
            const unsigned long long n = CountPerftNodes(&searchContext, pos, 1, depth - 1);
            out += MoveText(move) + ": " + std::to_string(n) + "\n";
            total += n;
        });
    }
    return out + "total: " + std::to_string(total) + "\n";
}

// The whole perft line, its time cut off at the last blank but one.
std::string PerftLineWithoutTime(Position* pos, int32_t depth) {
    testing::internal::CaptureStdout();
    RunPerft(pos, depth);
    std::string out = testing::internal::GetCapturedStdout();
    if (out.size() < 2 || out.substr(out.size() - 2) != " \n") return "unended: " + out;
    const size_t timeStart = out.rfind(' ', out.size() - 3);
    return out.substr(0, timeStart + 1);
}

void ExpectPerftAndDivideAsThePickerWalk(Position* pos, int32_t depth, const std::string& what) {
    const Position before = *pos;
    EXPECT_EQ(PerftLineWithoutTime(pos, depth), ExpectedPerft(pos, depth)) << what << " depth " << depth;
    EXPECT_EQ(OutputWithoutTime([&] { RunDivide(pos, depth); }), ExpectedDivide(pos, depth)) << what << " depth " << depth;
    EXPECT_EQ(std::memcmp(pos, &before, offsetof(Position, keyHistory)), 0) << what;
}

// Positions along random games from the FEN, one every few plies.
std::vector<Position> PositionsAlongRandomGames(const char* fen, int games, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<Position> out;
    for (int game = 0; game < games; ++game) {
        Position pos = PositionFromFen(fen);
        for (int ply = 0; ply < 120; ++ply) {
            Move list[2 * MoveListSize];
            Move* end = GenerateQuietMoves(&pos, GenerateCaptures(&pos, list));
            std::vector<Move> legal;
            for (Move* m = list; m < end; ++m) {
                UndoRecord undo;
                const Colour mover = pos.sideToMove;
                MakeMove(&pos, *m, &undo);
                if (!IsSquareAttacked(&pos, pos.kingSquare[mover], mover ^ 1)) legal.push_back(*m);
                UnmakeMove(&pos, *m, &undo);
            }
            if (legal.empty()) break;
            UndoRecord undo;
            MakeMove(&pos, legal[rng() % legal.size()], &undo);
            if (ply % 9 == 4) out.push_back(pos);
        }
    }
    return out;
}

}  // namespace

// The published counts of the classic perft positions, through the command.
TEST(Perft, QuickCountMatchesThePickerWalk) {
    HistoryGuard guard;
    ClearHistoryTables(&historyTables);
    struct Case {
        const char* fen;
        std::vector<unsigned long long> counts;
    } cases[] = {
        {StartPositionFen, {20, 400, 8902, 197281, 4865609}},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", {48, 2039, 97862, 4085603}},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", {14, 191, 2812, 43238, 674624, 11030083}},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", {6, 264, 9467, 422333, 15833292}},
        {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ -", {6, 264, 9467, 422333, 15833292}},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", {44, 1486, 62379, 2103487}},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", {46, 2079, 89890, 3894594}},
    };
    for (const Case& c : cases) {
        Position pos = PositionFromFen(c.fen);
        for (size_t d = 0; d < c.counts.size(); ++d) {
            char expected[64];
            const int32_t depth = static_cast<int32_t>(d + 1);
            std::snprintf(expected, sizeof expected, "perft %d: %12llu ", depth, c.counts[d]);
            EXPECT_EQ(PerftLineWithoutTime(&pos, depth), expected) << c.fen;
            // The walk that makes every leaf, where it takes no more than a moment.
            if (c.counts[d] < 500000) ExpectPerftAndDivideAsThePickerWalk(&pos, depth, c.fen);
        }
    }
    for (const char* fen : BenchPositions) {
        Position pos = PositionFromFen(fen);
        for (int32_t depth = 1; depth <= 3; ++depth) ExpectPerftAndDivideAsThePickerWalk(&pos, depth, fen);
    }
    int positions = 0;
    for (const char* fen : {StartPositionFen, BenchPositions[1], BenchPositions[2], BenchPositions[7], BenchPositions[10]}) {
        for (Position& pos : PositionsAlongRandomGames(fen, 12, 5)) {
            const std::string what = std::string("along a game from ") + fen;
            for (int32_t depth = 1; depth <= 3; ++depth) ExpectPerftAndDivideAsThePickerWalk(&pos, depth, what);
            ++positions;
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(positions, 500);
    // Depths the count refuses or answers itself.
    Position start = PositionFromFen(StartPositionFen);
    EXPECT_EQ(PerftLineWithoutTime(&start, 0), "perft 0:            1 ");
    EXPECT_EQ(PerftLineWithoutTime(&start, -3), "perft -3:            1 ");
    EXPECT_EQ(OutputWithoutTime([&] { RunDivide(&start, 0); }), "total: 1\n");
    testing::internal::CaptureStdout();
    RunPerft(&start, 65);
    RunDivide(&start, 65);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// History scores above 32768 are halved by the picker's reads, which also
// set the order of divide's lines; killers only change that order. With such
// scores in the tables both commands must print what the picker walk prints
// and leave the tables as it leaves them.
TEST(Perft, HighHistoryScoresAreHalvedAsThePickerWalkHalvesThem) {
    HistoryGuard guard;
    std::mt19937 rng(12);
    // Killers as the search stores them: quiet moves of positions of the games.
    std::vector<Move> quiets;
    for (const Position& p : PositionsAlongRandomGames(BenchPositions[1], 4, 9)) {
        Move list[MoveListSize];
        for (Move* m = list, *end = GenerateQuietMoves(&p, list); m < end; ++m)
            if (MoveKindOf(*m) != Castle || rng() % 4 == 0) quiets.push_back(*m);
    }
    ASSERT_GT(quiets.size(), 100u);
    int rounds = 0, cooled = 0;
    for (const char* fen : {StartPositionFen, BenchPositions[1], BenchPositions[4], BenchPositions[10]}) {
        for (int round = 0; round < 6; ++round) {
            HistoryTables start{};
            ClearHistoryTables(&start);
            // A few high scores among ordinary ones; the higher they are,
            // the more reads it takes to bring them down.
            for (auto& row : start.history)
                for (int32_t& score : row) score = static_cast<int32_t>(rng() % 3000);
            for (int i = 0; i < 1 + round * 3; ++i)
                start.history[rng() % 12][rng() % 64] = 32769 + static_cast<int32_t>(rng() % (1u << (10 + 2 * round)));
            for (auto& pair : start.killers) {
                pair[0] = quiets[rng() % quiets.size()];
                do pair[1] = quiets[rng() % quiets.size()];
                while (pair[1] == pair[0]);
            }
            Position pos = PositionFromFen(fen);
            for (int32_t depth = 1; depth <= 3; ++depth) {
                historyTables = start;
                const std::string expectedPerft = ExpectedPerft(&pos, depth);
                const HistoryTables afterPerft = historyTables;
                historyTables = start;
                EXPECT_EQ(PerftLineWithoutTime(&pos, depth), expectedPerft) << fen;
                EXPECT_EQ(std::memcmp(&historyTables, &afterPerft, sizeof afterPerft), 0) << fen << " depth " << depth;

                historyTables = start;
                const std::string expectedDivide = ExpectedDivide(&pos, depth);
                const HistoryTables afterDivide = historyTables;
                historyTables = start;
                EXPECT_EQ(OutputWithoutTime([&] { RunDivide(&pos, depth); }), expectedDivide) << fen;
                EXPECT_EQ(std::memcmp(&historyTables, &afterDivide, sizeof afterDivide), 0) << fen << " depth " << depth;

                bool high = false;
                for (const auto& row : afterDivide.history)
                    for (int32_t score : row) high |= score > 32768;
                cooled += !high;
                ++rounds;
            }
        }
    }
    // Some walks end with every score brought down, so the quick count took over.
    EXPECT_GT(cooled, rounds / 10);
    EXPECT_LT(cooled, rounds);
}
