// The exchange evaluator: the material balance of a capture sequence on one
// square, and the bad-capture test the picker sorts by.
#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/board.h"
#include "board/movegen.h"
#include "board/tables.h"
#include "eval/exchange.h"
#include "eval/params.h"
#include "tests/eval/eval_helpers.h"
#include "tests/support/fixtures.h"

namespace {

constexpr int32_t ReferenceValue[7] = {80, 325, 335, 500, 975, 0, 0};

// The exchange by its definition: all attackers of both colours from
// GetAttackers, and after each man that leaves the square's lines every
// slider of that line kind looked up again through the board as it then is.
Bitboard ReferenceUncovered(const Position* pos, PieceType type, Bitboard occ, Square to) {
    const Bitboard* t = pos->typeBitboard;
    Bitboard more = 0;
    if (type == Pawn || type == Bishop || type == Queen) more |= (t[Bishop] | t[Queen]) & BishopLineAttacks(occ, to);
    if (type == Rook || type == Queen) more |= (t[Rook] | t[Queen]) & RookLineAttacks(occ, to);
    return more;
}

int32_t ReferenceExchange(const Position* pos, Square from, Square to) {
    int32_t gain[40];
    Bitboard occ = Occupied(pos) ^ SquareBit(from);
    const PieceType mover = TypeOf(pos->board[from]);
    gain[0] = ReferenceValue[TypeOf(pos->board[to])];
    Bitboard attackers = (GetAttackers(pos, to) | ReferenceUncovered(pos, mover, occ, to)) & occ;
    Colour side = pos->sideToMove ^ 1;
    if (!(attackers & pos->colourBitboard[side])) return gain[0];
    if (mover == King) return -32765;
    PieceType onSquare = mover;
    int32_t k = 1, n;
    for (;;) {
        gain[k] = ReferenceValue[onSquare] - gain[k - 1];
        const Bitboard own = attackers & pos->colourBitboard[side];
        PieceType type = Pawn;
        Bitboard set = 0;
        for (; type <= King; ++type)
            if ((set = own & pos->typeBitboard[type])) break;
        occ ^= SquareBit(GetFirstSquare(set));
        attackers = (attackers | ReferenceUncovered(pos, type, occ, to)) & occ;
        onSquare = type;
        side ^= 1;
        if (!(attackers & pos->colourBitboard[side])) {
            n = k;
            break;
        }
        if (type == King) {
            gain[k + 1] = 32765;
            n = k + 1;
            break;
        }
        ++k;
    }
    for (int32_t i = n; i >= 1; --i) gain[i - 1] = gain[i - 1] < -gain[i] ? gain[i - 1] : -gain[i];
    return gain[0];
}

}  // namespace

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
        {"4k3/3n4/8/4p3/8/8/8/4RK2 w - -", M("e1", "e5"), 1},      // rook x pawn defended by a knight
        {"4k3/2b5/8/4p3/8/8/8/4RK2 w - -", M("e1", "e5"), 1},      // ... by a bishop
        {"4k3/2b5/8/4n3/8/8/4R3/4RK2 w - -", M("e2", "e5"), 0},    // rook x knight, the bishop's recapture answered
        {"4k3/8/8/3b4/8/1Q6/8/4K3 w - -", M("b3", "d5"), 0},       // queen x bishop, nothing takes back
        {"4k3/8/5n2/3b4/8/1Q6/8/4K3 w - -", M("b3", "d5"), 1},     // queen x bishop defended by a knight
        {"4k3/8/2p5/3p4/4P3/8/8/4K3 w - -", M("e4", "d5"), 0},     // pawn captures are never bad
    };
    for (const Case& c : cases) {
        Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(IsBadCapture(&pos, c.move), c.bad) << c.fen;
    }
}

// EvaluateExchange looks the lines up only while a slider that could still
// join stands on them; it must give what the definition gives for any man on
// any square moving to any other, the side to move's or not.
TEST(Exchange, AgreesWithTheDefinitionAlongRandomGames) {
    int64_t compared = 0, exchanges = 0;
    for (const Position& pos : RandomGamePositions(18, 8, 90)) {
        for (Bitboard men = Occupied(&pos); men;) {
            const Square from = PopFirstSquare(men);
            for (Square to = 0; to < 64; ++to) {
                if (to == from) continue;
                const int32_t expected = ReferenceExchange(&pos, from, to);
                ASSERT_EQ(EvaluateExchange(&pos, from, to), expected) << from << " " << to;
                ++compared;
                if (expected != ReferenceValue[TypeOf(pos.board[to])]) ++exchanges;
            }
        }
        Move list[MoveListSize];
        for (Move* m = list, *end = GenerateCaptures(&pos, list); m < end; ++m) {
            const Square from = MoveFrom(*m), to = MoveTo(*m);
            const PieceType mover = TypeOf(pos.board[from]), victim = TypeOf(pos.board[to]);
            const int32_t* value = engineParameters.pieceValue;
            const bool bad = mover != Pawn && !((mover == Knight || mover == Bishop) && victim != Pawn) &&
                             value[victim] < value[mover] &&
                             ((pawnAttacks[pos.sideToMove][to] & PiecesOf(&pos, pos.sideToMove ^ 1, Pawn)) ||
                              ReferenceExchange(&pos, from, to) < -engineParameters.badCaptureMargin);
            ASSERT_EQ(IsBadCapture(&pos, *m), bad) << MoveFrom(*m) << " " << MoveTo(*m);
        }
    }
    // Enough exchanges that go beyond the first capture to mean something.
    EXPECT_GT(compared, 2000000);
    EXPECT_GT(exchanges, 100000);
}

// ExchangeIsBelow leaves the exchange as soon as its bounds settle the
// comparison; for every man, target and bound (the bad-capture margin among
// them) it must answer what the full exchange answers, both ways often.
TEST(Exchange, DecidedComparisonsAgreeWithTheFullExchange) {
    const int32_t bounds[] = {-32766, -32765, -900, -500, -100, -31, -30, -29, 0, 1, 80, 245, 500, 976};
    int64_t below = 0, notBelow = 0;
    for (const Position& pos : RandomGamePositions(18, 8, 90)) {
        for (Bitboard men = Occupied(&pos); men;) {
            const Square from = PopFirstSquare(men);
            for (Square to = 0; to < 64; ++to) {
                if (to == from) continue;
                const int32_t value = EvaluateExchange(&pos, from, to);
                for (const int32_t bound : bounds) {
                    const bool expected = value < bound;
                    ASSERT_EQ(ExchangeIsBelow(&pos, from, to, bound), expected) << from << " " << to << " " << bound;
                    ++(expected ? below : notBelow);
                }
            }
        }
    }
    EXPECT_GT(below, 1000000);
    EXPECT_GT(notBelow, 1000000);
}
