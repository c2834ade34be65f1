// The reduced-strength filter: exemptions by Elo, bands by ply, the final test.
#include <gtest/gtest.h>

#include "board/fen.h"
#include "eval/params.h"
#include "search/strength.h"
#include "tests/support/fixtures.h"

namespace {

// Sets a playing strength for one scope. The member initialisers save the old global parameters
// before the constructor body overwrites them, and the destructor puts them back, so tests that
// follow are not affected. Blocks that need another Elo open a new scope.
struct StrengthGuard {
    int32_t elo = engineParameters.elo, limit = engineParameters.limitStrength;
    explicit StrengthGuard(int32_t newElo) {
        engineParameters.elo = newElo;
        engineParameters.limitStrength = 1;
    }
    ~StrengthGuard() {
        engineParameters.elo = elo;
        engineParameters.limitStrength = limit;
    }
};

// A position "after the move" with a chosen key; only the key and the board are read.
Position After(const char* fen, uint64_t key) {
    Position pos = PositionFromFen(fen);
    // Replaces any key that came with the FEN. The filter takes its noise from remainders of the
    // key, so a chosen key makes each outcome repeatable.
    pos.key = key;
    return pos;
}

int32_t Skipped(const Position& pos, int32_t ply, int32_t depth, MoveClass c, Move m, Move last, int32_t check) {
    // The context is passed as null, so these cases hold only while the filter does not need it on
    // the paths tested.
    return IsSkippedForStrength(nullptr, &pos, ply, depth, c, m, last, check);
}

}  // namespace

TEST(Strength, OffOrFullStrengthNeverDrops) {
    Position pos = After("4k3/8/8/8/8/8/8/4K3 b - -", 1);
    {
        StrengthGuard g(600);
        // Elo 600 stays set, so the switch alone must turn the filter off. The guard still
        // restores the value it saved earlier.
        engineParameters.limitStrength = 0;
        EXPECT_EQ(Skipped(pos, 6, 4, Quiet, M("e1", "e2"), NoMove, 0), 0);
    }
    StrengthGuard g(2600);
    EXPECT_EQ(Skipped(pos, 6, 4, Quiet, M("e1", "e2"), NoMove, 0), 0);
}

TEST(Strength, ExemptionsByElo) {
    const Move quiet = M("e1", "e2");
    // Recapture on the last move's square: from 1000.
    Position pos = After("4k3/8/8/8/8/8/4K3/8 b - -", 999 * 1000 + 5);
    {
        // The key 999005 leaves 5 modulo both 999 and 1000, so the noise is the same in both
        // blocks and just the exemption differs. Without it the final test drops the move: 4 + 5
        // is below 2600 - 999 = 1601.
        StrengthGuard g(999);
        EXPECT_EQ(Skipped(pos, 6, 4, Quiet, quiet, M("d3", "e2"), 0), 1);
    }
    {
        StrengthGuard g(1000);
        EXPECT_EQ(Skipped(pos, 6, 4, Quiet, quiet, M("d3", "e2"), 0), 0);
    }
    // White pawn capture from 1200; a black one goes on to the later tests.
    Position white = After("4k3/8/8/3P4/8/8/8/4K3 b - -", 7);
    Position black = After("4k3/8/8/8/3p4/8/8/4K3 w - -", 7);
    {
        StrengthGuard g(1250);
        EXPECT_EQ(Skipped(white, 6, 4, GoodCapture, M("e4", "d5"), NoMove, 0), 0);
        // The move word holds no colour, so the pawn's side has to come from the board after the
        // move. With no exemption the move falls to the final test: 4 + 7 < 2600 - 1250 = 1350.
        EXPECT_EQ(Skipped(black, 6, 4, GoodCapture, M("e5", "d4"), NoMove, 0), 1);
    }
    {
        StrengthGuard g(1300);  // short captures protected, unless offered as the hash move
        EXPECT_EQ(Skipped(black, 6, 4, GoodCapture, M("e5", "d4"), NoMove, 0), 0);
        EXPECT_EQ(Skipped(black, 6, 4, GoodCapture, M("f5", "d4"), NoMove, 0), 0);  // knight distance
        EXPECT_EQ(Skipped(black, 6, 4, HashMove, M("e5", "d4"), NoMove, 0), 1);
        EXPECT_EQ(Skipped(black, 6, 4, GoodCapture, M("d8", "d3"), NoMove, 0), 1);  // five squares away: closeness 9
    }
    {
        StrengthGuard g(1400);
        // The board has no piece on d1, so the exemption rests on the promotion type in the move
        // word.
        EXPECT_EQ(Skipped(black, 6, 4, Quiet, M("d2", "d1", PromoteQueen), NoMove, 0), 0);
        EXPECT_EQ(Skipped(black, 6, 4, Quiet, M("d2", "d1", PromoteRook), NoMove, 0), 1);
    }
    {
        StrengthGuard g(1500);
        // Neither king is attacked on this board, so the exemption follows the check argument
        // alone.
        EXPECT_EQ(Skipped(black, 6, 4, Quiet, quiet, NoMove, 1), 0);
        EXPECT_EQ(Skipped(black, 6, 4, Quiet, quiet, NoMove, 0), 1);
    }
}

TEST(Strength, BandsByPlyAndTheFinalTest) {
    const Move quiet = M("e1", "e2");
    {
        StrengthGuard g(1600);
        Position pos = After("4k3/8/8/8/8/8/8/4K3 b - -", 1);
        // The final test would drop these two as well, with the same 4 + 1 < 1000, so the results
        // of 0 show that plies 1 and 2 are exempt at this Elo.
        EXPECT_EQ(Skipped(pos, 1, 4, Quiet, quiet, NoMove, 0), 0);
        EXPECT_EQ(Skipped(pos, 2, 4, Quiet, quiet, NoMove, 0), 0);
        EXPECT_EQ(Skipped(pos, 3, 4, Quiet, quiet, NoMove, 0), 1);  // faces the final test: 4 + 1 < 1000
    }
    {
        StrengthGuard g(1700);
        // r300 = 250 > 200: searched.
        uint64_t key = 250;
        while (key % 1700 != 250) key += 300;
        // The key is 250, and the final test would drop the move, as 12 + 250 < 2600 - 1700 = 900.
        // A result of 0 therefore proves that the r300 band decided first.
        Position pos = After("4k3/8/8/8/8/8/8/4K3 b - -", key);
        EXPECT_EQ(Skipped(pos, 3, 12, Quiet, quiet, NoMove, 0), 0);
        // r300 = 100: to the final test; rElo 900 searched (912 >= 900), 500 dropped.
        auto keyWith = [](uint64_t r300, uint64_t rElo) {
            // Each step of 1700 keeps k % 1700 and shifts k % 300 by 200, so a match exists only
            // if r300 and rElo agree modulo 100. The calls below end at 4300 and 2200; a pair that
            // disagrees would keep the loop running.
            for (uint64_t k = rElo;; k += 1700)
                if (k % 300 == r300) return k;
        };
        Position searched = After("4k3/8/8/8/8/8/8/4K3 b - -", keyWith(100, 900));
        Position dropped = After("4k3/8/8/8/8/8/8/4K3 b - -", keyWith(100, 500));
        EXPECT_EQ(Skipped(searched, 3, 12, Quiet, quiet, NoMove, 0), 0);
        EXPECT_EQ(Skipped(dropped, 3, 12, Quiet, quiet, NoMove, 0), 1);
    }
    {
        StrengthGuard g(1400);  // hash moves and killers: noise 2 * rE * E / 2600
        Position pos1000 = After("4k3/8/8/8/8/8/8/4K3 b - -", 1000);
        Position pos1300 = After("4k3/8/8/8/8/8/8/4K3 b - -", 1300);
        // The noise is 2 * 1000 * 1400 / 2600 = 1076 and the limit 2600 - 1400 = 1200, so depth
        // 123 gives 1199 and is dropped, while 124 reaches 1200 and is searched. A quiet move uses
        // the plain remainder 1000, which moves the same edge to depths 199 and 200.
        EXPECT_EQ(Skipped(pos1000, 6, 123, HashMove, quiet, NoMove, 0), 1);
        EXPECT_EQ(Skipped(pos1000, 6, 124, HashMove, quiet, NoMove, 0), 0);
        EXPECT_EQ(Skipped(pos1300, 6, 4, Killer, quiet, NoMove, 0), 0);
        EXPECT_EQ(Skipped(pos1000, 6, 199, Quiet, quiet, NoMove, 0), 1);
        EXPECT_EQ(Skipped(pos1000, 6, 200, Quiet, quiet, NoMove, 0), 0);
    }
    {
        StrengthGuard g(600);
        Position pos = After("4k3/8/8/8/8/8/8/4K3 b - -", 599);
        // At 600 even ply 1 is not exempt. The noise is at its maximum, 599, yet 400 + 599 = 999
        // stays below 2600 - 600 = 2000.
        EXPECT_EQ(Skipped(pos, 1, 400, Quiet, quiet, NoMove, 0), 1);
    }
}
