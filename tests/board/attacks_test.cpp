// The attack queries against rays walked square by square on the board of
// piece codes, over the positions of random games.
#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/board.h"
#include "tests/support/fixtures.h"

namespace {

bool OnBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// The squares a man of the given type and colour on s attacks, from the board:
// steps for pawns, knights and kings, rays up to the first man for sliders.
Bitboard WalkedAttacks(const Position& pos, Square s, PieceType type, Colour colour) {
    static constexpr int Jumps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    static constexpr int Lines[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    const int file = FileOf(s), rank = RankOf(s);
    Bitboard out = 0;
    auto step = [&](int df, int dr) {
        if (OnBoard(file + df, rank + dr)) out |= SquareBit((rank + dr) * 8 + file + df);
    };
    switch (type) {
        case Pawn:
            step(-1, colour == White ? 1 : -1);
            step(1, colour == White ? 1 : -1);
            break;
        case Knight:
            for (const auto& d : Jumps) step(d[0], d[1]);
            break;
        case King:
            for (const auto& d : Lines) step(d[0], d[1]);
            break;
        default:
            for (int i = type == Bishop ? 4 : 0; i < (type == Rook ? 4 : 8); ++i) {
                const int df = Lines[i][0], dr = Lines[i][1];
                for (int f = file + df, r = rank + dr; OnBoard(f, r); f += df, r += dr) {
                    out |= SquareBit(r * 8 + f);
                    if (pos.board[r * 8 + f] != EmptySquare) break;
                }
            }
    }
    return out;
}

}  // namespace

// IsSquareAttacked, GetAttackers and GetPieceAttacks say what the rays say,
// for every square, both colours, along random games.
TEST(Attacks, QueriesAgreeWithRaysWalkedOnTheBoard) {
    int64_t attacked = 0, queries = 0;
    for (const Position& pos : RandomGamePositions(104, 6, 100)) {
        Bitboard attackers[64] = {};
        for (Square from = 0; from < 64; ++from) {
            const PieceCode code = pos.board[from];
            const Bitboard attacks = code == EmptySquare ? 0 : WalkedAttacks(pos, from, TypeOf(code), ColourOf(code));
            ASSERT_EQ(GetPieceAttacks(&pos, from), attacks) << from;
            for (Bitboard b = attacks; b; b &= b - 1) attackers[__builtin_ctzll(b)] |= SquareBit(from);
        }
        for (Square s = 0; s < 64; ++s) {
            ASSERT_EQ(GetAttackers(&pos, s), attackers[s]) << s;
            for (Colour side = White; side <= Black; ++side) {
                const int32_t expected = (attackers[s] & pos.colourBitboard[side]) != 0;
                ASSERT_EQ(IsSquareAttacked(&pos, s, side), expected) << s << " " << side;
                attacked += expected;
                ++queries;
            }
        }
    }
    EXPECT_GT(queries, 1000000);
    EXPECT_GT(attacked, queries / 5);
    EXPECT_LT(attacked, queries - queries / 5);
}
