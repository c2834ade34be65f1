// Pawn structure terms, the pawn hash, and the passed-pawn terms of the full
// evaluation.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/bitboard.h"
#include "board/fen.h"
#include "board/tables.h"
#include "eval/pawns.h"
#include "tests/eval/eval_helpers.h"

using namespace evaltest;

namespace {

struct StructureCase {
    const char* fen;
    int32_t mg, eg;  // White's structure, central patterns included
};

void StructureOf(EvalRecord* r, const Position* pos, Colour c) {
    ResetEvalScores(r);
    EvaluatePawns(r, pos, c);
    AddCentralPawnBonus(r, pos, c);
}

}  // namespace

TEST(EvalPawns, StructureTermsByHand) {
    const StructureCase cases[] = {
        // e2 doubled (-20, -10); both passed (10, 12) and isolated (-12, -22)
        // with the open-file extra -15.
        {"4k3/8/8/8/8/4P3/4P3/K7 w - -", -54, -30},
        // d4 phalanx 15; both passed (30, 38).
        {"4k3/8/8/8/3PP3/8/8/K7 w - -", 75, 76},
        // e4 backward (-10, -12) and open (-15), d3 neither; both passed;
        // central pair e4 + d3 +5.
        {"4k3/8/8/8/4P3/3P4/8/K7 w - -", 20, 38},
        // d5 candidate (16, 21), e5 passed (50, 63).
        {"4k3/8/2p5/3PP3/8/8/8/K7 w - -", 66, 84},
        // Two sentries: d5 is no candidate; e5 is opposed.
        {"4k3/8/2p1p3/3PP3/8/8/8/K7 w - -", 0, 0},
        // Backward but opposed: no open-file extra; d3 not passed (e7 guards
        // e4); central pair +5.
        {"4k3/4p3/8/8/4P3/3P4/8/K7 w - -", -5, -12},
        // c3, d4, e3: d4 is backward (both neighbours behind), open; both
        // central pairs with d4.
        {"4k3/8/8/8/3P4/2P1P3/8/K7 w - -", 35, 50},
        // Rook pawn: passed (10, 12), isolated on the a-file (-8, -16), open.
        {"4k3/8/8/8/8/8/P7/K7 w - -", -13, -4},
        // A lone pawn on its last rank: passed and isolated entries are 0
        // there; only the open-file extra remains.
        {"4P3/8/8/8/8/8/8/k3K3 w - -", -15, 0},
    };
    auto r = FreshRecord();
    for (const StructureCase& c : cases) {
        Position pos = PositionFromFen(c.fen);
        StructureOf(r.get(), &pos, White);
        EXPECT_EQ(r->pawnMg[White], c.mg) << c.fen;
        EXPECT_EQ(r->pawnEg[White], c.eg) << c.fen;
        EXPECT_EQ(r->pawnMg[Black] | r->pawnEg[Black], 0) << c.fen;
        Position mirror = PositionFromFen(MirrorFen(c.fen));
        StructureOf(r.get(), &mirror, Black);
        EXPECT_EQ(r->pawnMg[Black], c.mg) << c.fen;
        EXPECT_EQ(r->pawnEg[Black], c.eg) << c.fen;
    }
}

TEST(EvalPawns, IsolatedSentryOfACandidate) {
    // The black c6 pawn is isolated and unopposed: -10 - 15 mg, -20 eg.
    Position pos = PositionFromFen("4k3/8/2p5/3PP3/8/8/8/K7 w - -");
    auto r = FreshRecord();
    StructureOf(r.get(), &pos, Black);
    EXPECT_EQ(r->pawnMg[Black], -25);
    EXPECT_EQ(r->pawnEg[Black], -20);
}

TEST(EvalPawns, CentralPatterns) {
    struct Case {
        const char* fen;
        int32_t white, black;
    } cases[] = {
        {"4k3/8/8/8/3P4/4P3/8/4K3 w - -", 5, 0},           // d4 + e3
        {"4k3/8/8/8/3P4/2P1P3/8/4K3 w - -", 10, 0},        // d4 + c3 and d4 + e3
        {"4k3/8/8/8/4P3/3P4/8/4K3 w - -", 5, 0},           // e4 + d3
        {"4k3/8/3pp3/3p4/8/8/8/4K3 w - -", 0, 5},          // d5 + e6 (e5 absent)
        {"4k3/8/2p1p3/3p4/8/8/8/4K3 w - -", 0, 10},        // d5 + c6, d5 + e6
        {"4k3/8/3p4/4p3/8/8/8/4K3 w - -", 0, 5},           // e5 + d6
        {"4k3/8/8/8/3P4/8/4P3/4K3 w - -", 0, 0},           // d4 + e2 is no pattern
    };
    auto r = FreshRecord();
    for (const auto& c : cases) {
        Position pos = PositionFromFen(c.fen);
        ResetEvalScores(r.get());
        AddCentralPawnBonus(r.get(), &pos, White);
        AddCentralPawnBonus(r.get(), &pos, Black);
        EXPECT_EQ(r->pawnMg[White], c.white) << c.fen;
        EXPECT_EQ(r->pawnMg[Black], c.black) << c.fen;
        EXPECT_EQ(r->pawnEg[White] | r->pawnEg[Black], 0) << c.fen;
    }
}

TEST(EvalPawns, TheStructureTableHasARowForEachColour) {
    const auto& table = engineParameters.pawnTable;
    EXPECT_EQ(table[PawnPassed][StageMg][Black][Sq("a2")], 120);  // Black's seventh rank
    EXPECT_EQ(table[PawnPassed][StageEg][Black][Sq("a2")], 150);
    EXPECT_EQ(table[PawnPassed][StageMg][White][Sq("a2")], 10);
    EXPECT_EQ(table[PawnCandidate][StageMg][White][Sq("e7")], 40);
    EXPECT_EQ(table[PawnCandidate][StageEg][White][Sq("e7")], 50);
    EXPECT_EQ(table[PawnCandidate][StageMg][Black][Sq("e2")], 40);
}

TEST(EvalPawns, StructureIsStoredAndFoundInThePawnHash) {
    Position pos = PositionFromFen("4k3/pp3ppp/2p5/3PP3/8/8/PP3PPP/4K3 w - -");
    auto r = FreshRecord();
    StructureOf(r.get(), &pos, White);
    const int32_t whiteMg = r->pawnMg[White], whiteEg = r->pawnEg[White];
    StructureOf(r.get(), &pos, Black);
    const int32_t blackMg = r->pawnMg[Black], blackEg = r->pawnEg[Black];

    ResetEvalScores(r.get());
    EvaluatePawnStructure(r.get(), &pos);
    EXPECT_EQ(r->mgScore, whiteMg - blackMg);
    EXPECT_EQ(r->egScore, whiteEg - blackEg);
    const PawnHashEntry& e = r->pawnHash[pos.pawnKey & 511];
    EXPECT_EQ(e.pawnKey, pos.pawnKey);
    EXPECT_EQ(e.mg, whiteMg - blackMg);
    EXPECT_EQ(e.eg, whiteEg - blackEg);

    // A second probe takes the entry as it stands and adds to the totals.
    r->pawnHash[pos.pawnKey & 511].mg = 1234;
    r->pawnHash[pos.pawnKey & 511].eg = -4321;
    ResetEvalScores(r.get());
    r->mgScore = 1;
    EvaluatePawnStructure(r.get(), &pos);
    EXPECT_EQ(r->mgScore, 1235);
    EXPECT_EQ(r->egScore, -4321);
    EXPECT_EQ(r->pawnMg[White] | r->pawnMg[Black], 0);  // nothing computed
}

TEST(EvalPawns, AnEntryMatchesOnlyOnAllKeyBits) {
    Position pos = PositionFromFen("4k3/pp3ppp/2p5/3PP3/8/8/PP3PPP/4K3 w - -");
    auto r = FreshRecord();
    ResetEvalScores(r.get());
    EvaluatePawnStructure(r.get(), &pos);
    const int32_t mg = r->mgScore, eg = r->egScore;

    // Same slot, key differing only in its top bit: a miss that overwrites.
    PawnHashEntry& e = r->pawnHash[pos.pawnKey & 511];
    e.pawnKey = pos.pawnKey ^ (1ULL << 63);
    e.mg = 999;
    e.eg = 999;
    ResetEvalScores(r.get());
    EvaluatePawnStructure(r.get(), &pos);
    EXPECT_EQ(r->mgScore, mg);
    EXPECT_EQ(r->egScore, eg);
    EXPECT_EQ(e.pawnKey, pos.pawnKey);
    EXPECT_EQ(e.mg, mg);
}

namespace {

// One colour's structure terms the plain way, pawn by pawn: each pawn's own
// tests against the pawn sets and the square tables.
std::pair<int32_t, int32_t> StructurePawnByPawn(const Position* pos, Colour c) {
    const EvalParameters& p = engineParameters;
    const Bitboard own = PiecesOf(pos, c, Pawn);
    const Bitboard enemy = PiecesOf(pos, c ^ 1, Pawn);
    int32_t mg = 0, eg = 0;
    for (Square s = 0; s < 64; ++s) {
        const Bitboard bit = SquareBit(s);
        if (!(own & bit)) continue;
        const Bitboard front = SpanForward(bit, c);
        const bool unopposed = (front & enemy) == 0;
        const bool partner = s % 8 != 7 && (own & SquareBit(s + 1));
        if (front & own) mg += p.doubledMg, eg += p.doubledEg;
        if (partner) mg += p.pawnTable[PawnPhalanx][StageMg][c][s];
        const Bitboard stoppers = passedMask[c][s] & enemy;
        int32_t sentries = 0;
        for (Bitboard b = stoppers; b; b &= b - 1) ++sentries;
        if (unopposed && !stoppers) {
            mg += p.pawnTable[PawnPassed][StageMg][c][s], eg += p.pawnTable[PawnPassed][StageEg][c][s];
        } else if (unopposed && partner && sentries == 1) {
            mg += p.pawnTable[PawnCandidate][StageMg][c][s], eg += p.pawnTable[PawnCandidate][StageEg][c][s];
        }
        bool neighbour = false, neighbourLevelOrAhead = false;
        for (Square t = 0; t < 64; ++t) {
            const int32_t fileGap = t % 8 - s % 8;
            if (!(own & SquareBit(t)) || (fileGap != 1 && fileGap != -1)) continue;
            neighbour = true;
            if (c == White ? t / 8 >= s / 8 : t / 8 <= s / 8) neighbourLevelOrAhead = true;
        }
        if (!neighbour) {
            mg += p.pawnTable[PawnIsolated][StageMg][c][s], eg += p.pawnTable[PawnIsolated][StageEg][c][s];
            if (unopposed) mg += p.isolatedOpenMg;
        } else if (!neighbourLevelOrAhead) {
            mg += p.pawnTable[PawnBackward][StageMg][c][s], eg += p.pawnTable[PawnBackward][StageEg][c][s];
            if (unopposed) mg += p.backwardOpenMg;
        }
    }
    return {mg, eg};
}

}  // namespace

// EvaluatePawns finds each kind of pawn for all pawns at once: against the
// pawn-by-pawn tests on the positions of random games and on boards of pawns
// strewn at random, the first and last ranks included.
TEST(EvalPawns, StructureSetsMatchThePawnByPawnTests) {
    std::vector<Position> positions = RandomGamePositions(17, 2, 120);
    std::mt19937 random(23);
    for (int32_t n = 0; n < 4000; ++n) {
        std::string board(64, '.');
        board[random() % 64] = 'K';
        board[random() % 64] = 'k';
        // Up to eight of each colour, as a FEN may hold them.
        const int32_t counts[2] = {static_cast<int32_t>(random() % 9), static_cast<int32_t>(random() % 9)};
        for (Colour c = White; c <= Black; ++c)
            for (int32_t placed = 0; placed < counts[c];) {
                char& square = board[random() % 64];
                if (square != '.') continue;
                square = c == White ? 'P' : 'p';
                ++placed;
            }
        Position pos;
        if (SetPositionFromFen(&pos, FenOfBoard(board, true).c_str())) positions.push_back(pos);
    }
    ASSERT_GT(positions.size(), 3000u);
    auto r = FreshRecord();
    for (const Position& pos : positions)
        for (Colour c = White; c <= Black; ++c) {
            ResetEvalScores(r.get());
            EvaluatePawns(r.get(), &pos, c);
            ASSERT_EQ(std::make_pair(r->pawnMg[c], r->pawnEg[c]), StructurePawnByPawn(&pos, c))
                << c << " " << std::hex << PiecesOf(&pos, White, Pawn) << " " << PiecesOf(&pos, Black, Pawn);
        }
}

// The search's memo behind the pawn hash against the computed structure: each
// probe finds its pawn-hash slot taken by another key, so that the memo is
// asked (and filled) every time; within one generation the answers must be
// those of computing, and after the parameters change, a new generation must
// not bring back what the old parameters gave.
TEST(EvalPawns, RememberedStructuresMatchTheComputedOnes) {
    ParamsGuard guard;
    std::vector<std::string> fens = {StartPositionFen, "4k3/pp3ppp/2p5/3PP3/8/8/PP3PPP/4K3 w - -",
                                     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                                     "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -"};
    const std::vector<Position> positions = PositionsAlongRandomGames(fens, 120, 0x2545F4914F6CDD1DULL);
    ASSERT_GT(positions.size(), 300u);
    auto r = FreshRecord();
    auto structure = [&r](const Position& pos, uint32_t generation) {
        r->pawnHash[pos.pawnKey & PawnHashMask].pawnKey = ~pos.pawnKey;
        ResetEvalScores(r.get());
        EvaluatePawnStructure(r.get(), &pos, generation);
        return std::make_pair(r->mgScore, r->egScore);
    };
    // Generations of their own, far from those the search tests reach.
    const uint32_t first = 0xC0000000u;
    for (uint32_t generation = first; generation < first + 3; ++generation) {
        if (generation == first + 1) engineParameters.doubledMg -= 17;
        if (generation == first + 2) engineParameters.pawnTable[PawnIsolated][StageEg][Black][Sq("d6")] += 23;
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (const Position& pos : positions) {
                const auto computed = structure(pos, 0);
                ASSERT_EQ(structure(pos, generation), computed) << generation - first << " " << pass;
            }
        }
    }
}

TEST(EvalPawns, PawnlessPositionMeetsTheZeroedEntry) {
    Position pos = PositionFromFen("4k3/8/8/3q4/8/8/8/R3K3 w - -");
    ASSERT_EQ(pos.pawnKey, 0u);
    auto r = FreshRecord();
    ResetEvalScores(r.get());
    EvaluatePawnStructure(r.get(), &pos);
    EXPECT_EQ(r->mgScore, 0);
    EXPECT_EQ(r->egScore, 0);
}

TEST(EvalPawns, PassedPawnTermsOfTheFullEvaluation) {
    struct Case {
        const char* fen;
        int32_t mg, eg;  // White's positional gain from EvaluatePassedPawns
    } cases[] = {
        // e7, e8 free, not attacked by Black, covered by the rook on a8:
        // free push 5 / 5 and 10 / 5, then three times 120 / 5 and 150 / 5.
        {"R7/4P3/8/8/8/7k/8/K7 w - -", 1 + 72, 2 + 90},
        {"8/4P3/8/8/8/7k/8/K7 w - -", 1 + 48, 2 + 60},     // e8 not covered
        {"8/4Pk2/8/8/8/8/8/K7 w - -", 1 + 24, 2 + 30},     // e8 attacked by the king
        {"4k3/4P3/8/8/8/8/8/K7 w - -", 0, 0},               // blocked, -24 then +24
        {"R3n3/4P3/8/8/8/7k/8/K7 w - -", 24, 30},           // blocked, e8 covered by the rook
        {"8/5p1k/8/4P3/8/8/8/K7 w - -", 3, 2},              // not passed: free push only
        {"4k3/8/8/8/P7/8/8/4K3 w - -", 2 + 12, 1 + 14},     // a4: table value -15, so +2 / +1
        {"4P3/8/8/8/8/8/8/k3K3 w - -", 0, 0},               // last rank: no stop square
    };
    auto r = FreshRecord();
    for (const auto& c : cases) {
        for (Colour side = White; side <= Black; ++side) {
            Position pos = PositionFromFen(side == White ? std::string(c.fen) : MirrorFen(c.fen));
            BuildEvalAttackMaps(r.get(), &pos);
            const int32_t mg = r->positionalMg[side], eg = r->positionalEg[side];
            EvaluatePassedPawns(r.get(), &pos, side);
            EXPECT_EQ(r->positionalMg[side] - mg, c.mg) << c.fen << " side " << side;
            EXPECT_EQ(r->positionalEg[side] - eg, c.eg) << c.fen << " side " << side;
        }
    }
}

// The passed-pawn terms with the pawns' part from its memo against the pawn
// by pawn computation: positions of random games (pieces stopping pawns,
// pawns stopping pawns, passers made and lost), pawns on their last rank, each
// position asked twice, for each colour alone and for both at once.
TEST(EvalPawns, PassedPawnTermsFromTheMemoMatchTheComputedOnes) {
    std::vector<std::string> fens = {StartPositionFen, "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
                                     "8/2P3k1/8/1p6/4K3/8/6p1/2R5 w - -", "4P3/8/8/8/8/8/8/k3K3 w - -",
                                     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                                     "4k3/p1p1p1p1/1p1p1p1p/8/8/P1P1P1P1/1P1P1P1P/4K3 w - -"};
    const std::vector<Position> positions = PositionsAlongRandomGames(fens, 140, 0x5DEECE66DULL);
    ASSERT_GT(positions.size(), 400u);
    auto r = FreshRecord();
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (const Position& pos : positions) {
            BuildEvalAttackMaps(r.get(), &pos);
            const EvalRecord start = *r;
            EvalRecord computed = start, single = start, both = start;
            for (Colour c = White; c <= Black; ++c) {
                EvaluatePassedPawnsComputed(&computed, &pos, c);
                EvaluatePassedPawns(&single, &pos, c);
            }
            EvaluateBothPassedPawns(&both, &pos);
            for (Colour c = White; c <= Black; ++c) {
                ASSERT_EQ(single.positionalMg[c], computed.positionalMg[c]) << pass << " " << c;
                ASSERT_EQ(single.positionalEg[c], computed.positionalEg[c]) << pass << " " << c;
                ASSERT_EQ(both.positionalMg[c], computed.positionalMg[c]) << pass << " " << c;
                ASSERT_EQ(both.positionalEg[c], computed.positionalEg[c]) << pass << " " << c;
            }
        }
    }
}
