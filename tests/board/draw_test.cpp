// The known-draw test the search asks at every node.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/draw.h"
#include "board/fen.h"
#include "tests/support/fixtures.h"

// The quick exit against the full test: random boards with few men (bare
// kings, minor pieces, lone pawns, a mix of both), each with either side to
// move, and running material sums set by hand.
TEST(Draw, KnownDrawQuickExitAgreesWithTheFullTest) {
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
        std::string fen;
        for (int32_t rank = 7; rank >= 0; --rank) {
            int32_t empty = 0;
            for (int32_t file = 0; file < 8; ++file) {
                const char sq = board[rank * 8 + file];
                if (sq == '.') {
                    ++empty;
                    continue;
                }
                if (empty) fen += static_cast<char>('0' + empty);
                empty = 0;
                fen += sq;
            }
            if (empty) fen += static_cast<char>('0' + empty);
            if (rank) fen += '/';
        }
        fen += random() % 2 ? " w - -" : " b - -";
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
