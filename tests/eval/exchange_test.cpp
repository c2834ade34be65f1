// The exchange evaluator: the material balance of a capture sequence on one
// square, and the bad-capture test the picker sorts by.
#include <gtest/gtest.h>

#include "board/board.h"
#include "eval/exchange.h"
#include "tests/eval/eval_helpers.h"
#include "tests/support/fixtures.h"

TEST(Exchange, Examples) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        int32_t expected;
    } cases[] = {
        {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - -", "e4", "d5", 245},     // pawn takes knight defended by a pawn
        {"4k3/8/2p5/3p4/8/8/8/3RK3 w - -", "d1", "d5", -420},     // rook takes pawn defended by a pawn
        {"4r1k1/8/8/4p3/8/8/4R3/6K1 w - -", "e2", "e5", -420},    // rook takes pawn defended by a rook
        {"4r1k1/8/8/4p3/8/8/4R3/4Q1K1 w - -", "e2", "e5", 80},    // the queen joins through e2
        {"4k3/8/8/3r4/8/8/8/3K4 w - -", "d1", "d2", -32765},      // the king steps into attack
        {"4k3/8/8/8/8/8/8/3K4 w - -", "d1", "d2", 0},
        {"4k3/8/8/8/8/8/3p4/3K4 w - -", "d1", "d2", 80},
        {"4k3/8/8/8/2q5/8/8/B3K3 w - -", "a1", "c3", -335},       // moving onto an empty attacked square
    };
    for (const Case& c : cases) {
        Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(EvaluateExchange(&pos, Sq(c.from), Sq(c.to)), c.expected) << c.fen;
    }
}

TEST(Exchange, BadCaptureTest) {
    struct Case {
        const char* fen;
        Move move;
        int32_t bad;
    } cases[] = {
        {"4k3/8/2p5/3p4/8/8/8/3RK3 w - -", M("d1", "d5"), 1},      // rook x pawn defended by a pawn
        {"4k3/8/8/3p4/8/8/8/3QK3 w - -", M("d1", "d5"), 0},        // queen x undefended pawn
        {"4k3/8/2p5/3n4/8/8/B7/4K3 w - -", M("a2", "d5"), 0},      // bishop x knight is never bad
        {"4k3/8/2p5/3p4/8/8/8/Q2K4 w - -", M("d1", "d5"), 0},      // the king's value is 0: never bad
        {"4k3/4r3/8/4n3/8/8/8/4RK2 w - -", M("e1", "e5"), 1},      // rook x knight defended by a rook
        {"4k3/8/8/4n3/8/8/8/4RK2 w - -", M("e1", "e5"), 0},
        {"4k3/8/2p5/3p4/4P3/8/8/4K3 w - -", M("e4", "d5"), 0},     // pawn captures are never bad
    };
    for (const Case& c : cases) {
        Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(IsBadCapture(&pos, c.move), c.bad) << c.fen;
    }
}
