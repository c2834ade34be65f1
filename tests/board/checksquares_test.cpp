// The quick check test of quiet moves against making each move.
#include <gtest/gtest.h>

#include <vector>

#include "board/attacks.h"
#include "board/checksquares.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movetext.h"
#include "tests/support/fixtures.h"

// Every legal quiet move that checks, made on the board, along random games
// and in positions with lines open and shut on both kings, must pass
// MayGiveCheck; and QuietMoveGivesCheck must never say check where it says no,
// legal or not. Most quiet moves should be cleared, or the test is no use.
TEST(CheckSquares, NeverMissesACheckOfAQuietMove) {
    std::vector<Position> positions = RandomGamePositions(4242, 6, 120);
    for (const char* fen : {"4k3/4n3/8/8/1B6/8/4R3/4K3 w - -", "4k3/8/2N5/1B6/8/8/8/4K3 w - -",
                            "k7/1p6/1P6/3B4/8/8/6Q1/4K2R w K -", "3qk3/8/8/8/Q2N3b/8/3R4/3K4 b - -",
                            "7k/7p/5P2/8/3B4/8/1Q6/K6R w - -", "8/8/8/KP5r/8/8/8/7k w - -"})
        positions.push_back(PositionFromFen(fen));
    int64_t quiet = 0, checks = 0, cleared = 0;
    for (Position& pos : positions) {
        CheckSquares squares;
        FindCheckSquares(&pos, &squares);
        const Colour side = pos.sideToMove;
        Move list[MoveListSize];
        const Move* end = GenerateQuietMoves(&pos, list);
        for (const Move* m = list; m != end; ++m) {
            if (MoveKindOf(*m) == Castle) continue;
            const Square from = MoveFrom(*m), to = MoveTo(*m);
            const bool may = MayGiveCheck(&squares, TypeOf(pos.board[from]), from, to);
            ++quiet;
            cleared += !may;
            if (!may) {
                ASSERT_FALSE(QuietMoveGivesCheck(&pos, *m)) << MoveText(*m);
            }
            UndoRecord undo;
            MakeMove(&pos, *m, &undo);
            const bool legal = !IsSquareAttacked(&pos, pos.kingSquare[side], side ^ 1);
            const bool check = IsSquareAttacked(&pos, pos.kingSquare[side ^ 1], side) != 0;
            UnmakeMove(&pos, *m, &undo);
            if (legal && check) {
                ++checks;
                ASSERT_TRUE(may) << MoveText(*m);
            }
        }
    }
    EXPECT_GT(quiet, 50000);
    EXPECT_GT(checks, 1000);
    EXPECT_GT(cleared, quiet * 3 / 4);
}
