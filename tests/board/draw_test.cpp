// The draw rules the search scores without searching: one repetition inside
// the half-move window, the fifty-move rule, and the known draws by material
// and by a king blocking a lone pawn.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/draw.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/movetext.h"
#include "board/positioncommand.h"
#include "eval/params.h"
#include "tests/support/fixtures.h"

namespace {

// The position after "position <text>".
Position Handled(const std::string& text) {
    Position pos = PositionFromFen(StartPositionFen);
    HandlePosition(&pos, text.c_str());
    return pos;
}

std::string Repeat(const std::string& moves, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += " " + moves;
    return out;
}

// Plays a move without any legality test, as the search's make does.
void Play(Position* pos, const char* move) {
    UndoRecord undo;
    MakeMove(pos, ParseMove(pos, move), &undo);
}

// A position whose history holds `count` keys that differ from its own, its
// clock set to `clock` and its own key placed `distance` half-moves back
// (0: nowhere).
Position WithHistory(int32_t count, int32_t clock, int32_t distance) {
    Position pos = PositionFromFen("4k3/8/8/8/8/8/8/R3K3 w - -");
    for (int32_t i = 0; i < KeyHistorySize; ++i) pos.keyHistory[i] = pos.key ^ (0x9E3779B97F4A7C15ULL * (i + 1));
    pos.keyHistoryCount = count;
    pos.halfmoveClock = clock;
    if (distance > 0) pos.keyHistory[count - distance] = pos.key;
    // The two keys in front of the history in the record equal the key too,
    // so that a look-back past the first entry would be seen.
    pos.pawnKey = pos.key;
    return pos;
}

}  // namespace

TEST(DrawRepetition, PlayedLines) {
    struct Case {
        const char* text;
        int32_t repetition;
    } cases[] = {
        // One repetition is enough: the start position comes back.
        {"startpos moves g1f3 g8f6 f3g1 f6g8", 1},
        // Three half-moves after the start: nothing can have come back.
        {"startpos moves g1f3 g8f6 f3g1", 0},
        // The position after g1f3 comes back, four half-moves later.
        {"startpos moves g1f3 g8f6 f3g1 f6g8 g1f3", 1},
        // A pawn move: the earlier positions can never recur.
        {"startpos moves g1f3 g8f6 f3g1 f6g8 e2e4", 0},
        {"startpos moves e2e4 e7e5 g1f3 g8f6 f3g1 f6g8", 1},
        {"startpos moves g1f3 g8f6 f3g1 f6g8 e2e4 e7e5 g1f3 g8f6", 0},
        // Kings walking triangles: the position comes back after six half-moves.
        {"fen 4k3/8/8/8/8/8/8/4K3 w - - moves e1d1 e8d8 d1d2 d8d7 d2e1 d7e8", 1},
        {"fen 4k3/8/8/8/8/8/8/4K3 w - - moves e1d1 e8d8 d1d2 d8d7 d2e1", 0},
        // Same placement, other side to move: no repetition.
        {"fen 4k3/8/8/8/8/8/8/4K3 w - - moves e1d1 e8d8 d1e1 d8d7 e1d1 d7e8 d1e1", 0},
    };
    for (const Case& c : cases) {
        const Position pos = Handled(c.text);
        EXPECT_EQ(IsRepetition(&pos), c.repetition) << c.text;
    }
}

TEST(DrawRepetition, LookBackIsBoundByTheClockAndByTheKeysHeld) {
    struct Case {
        int32_t count, clock, distance, repetition;
    } cases[] = {
        {8, 3, 4, 0},     // the clock below 4 answers 0 whatever the keys
        {8, 4, 4, 1},
        {10, 5, 6, 0},    // six half-moves back lies before the last capture or pawn move
        {10, 6, 6, 1},
        {10, 10, 2, 0},   // two half-moves back is never compared
        {10, 10, 5, 0},   // odd distances: the other side was to move
        {10, 10, 3, 0},
        {100, 99, 100, 0},
        {100, 100, 100, 1},
        {8, 8, 8, 1},     // the oldest key held
        {8, 20, 8, 1},    // a clock above the keys held (a long run was cut) ...
        {2, 4, 0, 0},     // ... never reads in front of the first key
        {4, 8, 0, 0},
        {0, 50, 0, 0},
        {256, 200, 200, 1},  // a full history
        {256, 200, 4, 1},
    };
    for (const Case& c : cases) {
        const Position pos = WithHistory(c.count, c.clock, c.distance);
        EXPECT_EQ(IsRepetition(&pos), c.repetition)
            << "keys " << c.count << " clock " << c.clock << " distance " << c.distance;
    }
}

TEST(DrawRepetition, PositionsOnBothSidesOfNullMovesAreCompared) {
    Position pos = PositionFromFen(StartPositionFen);
    UndoRecord undo[4];
    MakeMove(&pos, ParseMove(&pos, "g1f3"), &undo[0]);
    MakeNullMove(&pos, &undo[1]);
    EXPECT_EQ(pos.halfmoveClock, 2);
    MakeMove(&pos, ParseMove(&pos, "f3g1"), &undo[2]);
    EXPECT_EQ(IsRepetition(&pos), 0);
    MakeNullMove(&pos, &undo[3]);
    // The start position again, four half-moves later, two of them null moves.
    EXPECT_EQ(pos.halfmoveClock, 4);
    EXPECT_EQ(IsRepetition(&pos), 1);
    UnmakeNullMove(&pos, &undo[3]);
    EXPECT_EQ(IsRepetition(&pos), 0);
}

TEST(DrawRepetition, LongReversibleRunKeepsTheNewestKeys) {
    // 150 half-moves without a capture or pawn move; positions come back
    // after 80.
    const int run = 150;
    const std::string moves = ReversibleMoves(run);
    Position pos = Handled("startpos moves " + moves);
    EXPECT_EQ(pos.halfmoveClock, run);
    ASSERT_GT(pos.keyHistoryCount, 80);
    ASSERT_LE(pos.keyHistoryCount, KeyHistorySize);
    // Entry count - n holds the position n half-moves earlier.
    for (int32_t n = 1; n <= pos.keyHistoryCount; ++n)
        ASSERT_EQ(pos.keyHistory[pos.keyHistoryCount - n], Handled("startpos moves " + ReversibleMoves(run - n)).key) << n;
    EXPECT_EQ(IsRepetition(&pos), 1);
    EXPECT_EQ(IsFiftyMoveDraw(&pos), 1);
    // Nothing repeats within 80 half-moves.
    const Position before = Handled("startpos moves " + ReversibleMoves(79));
    EXPECT_EQ(IsRepetition(&before), 0);
    const Position first = Handled("startpos moves " + ReversibleMoves(80));
    EXPECT_EQ(IsRepetition(&first), 1);
}

TEST(DrawFiftyMoves, FromTheHundredAndFirstHalfMoveOn) {
    struct Case {
        int32_t clock, draw;
    } cases[] = {{0, 0}, {99, 0}, {100, 0}, {101, 1}, {102, 1}, {255, 1}};
    for (const Case& c : cases) {
        Position pos = PositionFromFen("4k3/8/8/8/8/8/8/R3K3 w - -");
        pos.halfmoveClock = c.clock;
        EXPECT_EQ(IsFiftyMoveDraw(&pos), c.draw) << c.clock;
    }
    const std::string round = " g1f3 g8f6 f3g1 f6g8";
    const Position hundred = Handled("startpos moves" + Repeat(round, 25));
    EXPECT_EQ(hundred.halfmoveClock, 100);
    EXPECT_EQ(IsFiftyMoveDraw(&hundred), 0);
    const Position next = Handled("startpos moves" + Repeat(round, 25) + " g1f3");
    EXPECT_EQ(next.halfmoveClock, 101);
    EXPECT_EQ(IsFiftyMoveDraw(&next), 1);
    // A pawn move starts the count again.
    const Position pawn = Handled("startpos moves" + Repeat(round, 25) + " g1f3 e7e5");
    EXPECT_EQ(pawn.halfmoveClock, 0);
    EXPECT_EQ(IsFiftyMoveDraw(&pawn), 0);
}

TEST(DrawKnown, MaterialAndPawnBlockades) {
    struct Case {
        const char* fen;
        int32_t draw;
    } cases[] = {
        // No pawns: at most 399 in all is a draw wherever the kings stand.
        {"4k3/8/8/8/8/8/8/4K3 w - -", 1},
        {"k7/8/8/8/8/8/8/7K b - -", 1},
        {"4k3/8/8/8/8/8/8/2B1K3 w - -", 1},
        {"4k3/8/8/8/8/8/8/1N2K3 b - -", 1},
        {"1n2k3/8/8/8/8/8/8/4K3 w - -", 1},
        {"7k/8/8/8/8/8/8/B6K b - -", 1},  // the side to move may stand in check
        // Two knights, a rook, a queen, or two minor pieces on one side: never.
        {"4k3/8/8/8/8/8/8/1NN1K3 w - -", 0},
        {"1nn1k3/8/8/8/8/8/8/4K3 w - -", 0},
        {"4k3/8/8/8/8/8/8/1NB1K3 w - -", 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 0},
        {"4k3/8/8/8/8/8/8/3QK3 b - -", 0},
        {"8/8/2k1n3/8/8/2K5/8/R7 w - -", 0},
        {"8/8/2k1r3/8/8/2K5/5N2/8 w - -", 0},
        // One minor piece each: a draw while both kings are off the edge.
        {"7b/8/2k5/8/8/3K4/5N2/8 w - -", 1},
        {"5b2/8/2k5/8/8/2KB4/8/8 w - -", 1},
        {"7n/8/2k5/8/8/2K5/8/B7 b - -", 1},  // minor pieces on the edge do not matter
        {"7b/8/2k5/8/8/8/5N2/3K4 w - -", 0},  // the white king on the first rank
        {"7b/8/8/8/8/3K4/5N2/k7 w - -", 0},   // the black king in a corner
        {"7b/8/1k6/8/8/3K4/5N2/8 w - -", 1},
        {"7b/8/k7/8/8/3K4/5N2/8 w - -", 0},   // ... and on the a-file
        {"8/8/2k5/8/5N2/7K/8/7b w - -", 0},   // ... the white king on the h-file
        // Pawns: only a lone pawn against a bare king can be a known draw.
        {"4k3/4p3/8/8/8/8/4P3/4K3 w - -", 0},
        {"8/p7/8/4k3/4P3/4K3/8/8 w - -", 0},  // blocked, but the defender has a pawn
        {"8/8/8/4k3/4P3/4K3/3P4/8 w - -", 0},
        {"8/8/8/4k3/4P3/4K3/8/7B w - -", 0},
        {"8/8/8/4k3/4P3/4K3/8/n7 w - -", 0},
        {"k7/8/8/8/4P3/4K3/8/8 w - -", 0},
        // The pawn side to move: the defending king in front, its own behind.
        {"8/8/8/4k3/4P3/4K3/8/8 w - -", 1},
        {"8/8/8/8/8/4k3/4P3/4K3 w - -", 1},
        {"8/8/8/k7/P7/K7/8/8 w - -", 1},
        {"8/8/8/7k/7P/7K/8/8 w - -", 1},
        {"8/8/8/4k3/4P3/3K4/8/8 w - -", 0},  // own king not behind the pawn
        {"8/8/3k4/8/4P3/4K3/8/8 w - -", 0},  // defender only next to the square in front
        // The defender to move: its king steps in front of the pawn.
        {"8/8/3k4/8/4P3/4K3/8/8 b - -", 1},
        {"8/8/5k2/8/4P3/4K3/8/8 b - -", 1},
        {"8/8/8/4k3/4P3/4K3/8/8 b - -", 0},  // already in front: no step leads there
        {"8/8/3k4/8/4P3/3K4/8/8 b - -", 0},  // the pawn side's king not behind
        {"8/8/2k5/8/4P3/4K3/8/8 b - -", 0},  // too far to step in front
    };
    for (const Case& c : cases) {
        const Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(IsKnownDraw(&pos), c.draw) << c.fen;
        // The rules know no colour: the mirrored position gives the same answer.
        const Position mirror = PositionFromFen(MirrorFen(c.fen));
        EXPECT_EQ(IsKnownDraw(&mirror), c.draw) << MirrorFen(c.fen);
    }
}

TEST(DrawKnown, TheSideNotToMoveMustNotBeAttacked) {
    // Each line ends with a move into attack (no legality test, as in the
    // search's make) and, for comparison, with a move that stays safe.
    struct Case {
        const char* fen;
        const char* unsafe;
        const char* safe;
    } cases[] = {
        {"8/8/8/3k4/8/4K3/8/8 w - -", "e3e4", "e3f3"},      // bare kings
        {"4k3/8/8/8/8/B7/8/4K3 b - -", "e8f8", "e8d8"},     // a lone bishop
        {"8/8/3k4/8/8/B2K4/8/7n b - -", "d6e7", "d6e6"},    // a minor piece each
        {"8/8/8/8/3kP3/8/4K3/8 w - -", "e2e3", nullptr},    // the blockade, defender to move
        {"8/8/3k4/8/4P3/8/4K3/8 w - -", nullptr, "e2e3"},
    };
    for (const Case& c : cases) {
        if (c.unsafe) {
            Position pos = PositionFromFen(c.fen);
            Play(&pos, c.unsafe);
            EXPECT_EQ(IsKnownDraw(&pos), 0) << c.fen << " " << c.unsafe;
        }
        if (c.safe) {
            Position pos = PositionFromFen(c.fen);
            Play(&pos, c.safe);
            EXPECT_EQ(IsKnownDraw(&pos), 1) << c.fen << " " << c.safe;
        }
    }
}

TEST(DrawKnown, MaterialIsCountedWithThePieceValuesInForce) {
    const int32_t saved = engineParameters.pieceValue[Knight];
    struct Case {
        int32_t knight;
        const char* fen;
        int32_t draw;
    } cases[] = {
        {399, "4k3/8/8/8/8/8/8/1N2K3 w - -", 1},
        {400, "4k3/8/8/8/8/8/8/1N2K3 w - -", 0},
        {400, "1n2k3/8/8/8/8/8/8/4K3 w - -", 0},
        {199, "4k3/8/8/8/8/8/8/1NN1K3 w - -", 1},  // two knights of 398 in all
        {200, "4k3/8/8/8/8/8/8/1NN1K3 w - -", 0},
        {399, "8/8/2k1n3/8/8/2K5/5N2/8 w - -", 1},
        {400, "8/8/2k1n3/8/8/2K5/5N2/8 w - -", 0},
    };
    for (const Case& c : cases) {
        engineParameters.pieceValue[Knight] = c.knight;
        const Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(IsKnownDraw(&pos), c.draw) << "knight " << c.knight << " in " << c.fen;
    }
    engineParameters.pieceValue[Knight] = saved;
}

// The quick exit against the full test: random boards with few men (bare
// kings, minor pieces, lone pawns, a mix of both), each with either side to
// move, and running material sums set by hand.
TEST(DrawKnown, QuickExitAgreesWithTheFullTest) {
    std::mt19937 random(1618);
    const char men[] = "PpNnBbRrQq";
    int32_t checked = 0, draws = 0;
    for (int32_t trial = 0; trial < 30000; ++trial) {
        std::string board(64, '.');
        const int32_t wk = static_cast<int32_t>(random() % 64), bk = static_cast<int32_t>(random() % 64);
        if (wk == bk) continue;
        board[wk] = 'K';
        board[bk] = 'k';
        const int32_t count = static_cast<int32_t>(random() % 4);
        for (int32_t n = 0; n < count; ++n) {
            const int32_t sq = static_cast<int32_t>(random() % 64);
            const char man = men[random() % (random() % 2 ? 2 : 10)];
            if (board[sq] != '.' || ((man == 'P' || man == 'p') && (sq < 8 || sq >= 56))) continue;
            board[sq] = man;
        }
        const std::string fen = FenOfBoard(board, random() % 2 != 0);
        Position pos;
        if (!SetPositionFromFen(&pos, fen.c_str())) continue;
        ASSERT_EQ(IsKnownDraw(&pos), IsKnownDrawComputed(&pos)) << fen;
        draws += IsKnownDraw(&pos);
        ++checked;
        if (trial % 3 == 0) {
            pos.material[random() % 2] = random() % 2 ? 0 : static_cast<int32_t>(random() % 2000) - 1000;
            ASSERT_EQ(IsKnownDraw(&pos), IsKnownDrawComputed(&pos)) << fen << " material changed";
        }
    }
    EXPECT_GT(checked, 20000);
    EXPECT_GT(draws, 3000);
}
