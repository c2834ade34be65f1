// Knight, bishop, rook and queen terms, threats and space.
#include <gtest/gtest.h>

#include <string>

#include "board/bitboard.h"
#include "board/tables.h"
#include "eval/exchange.h"
#include "eval/king.h"
#include "eval/pieces.h"
#include "tests/eval/eval_helpers.h"

using namespace evaltest;

namespace {

using PieceTerm = void (*)(EvalRecord*, const Position*, Colour);

// What one piece function adds for one colour, on a prepared record.
struct TermResult {
    int32_t positionalMg, positionalEg, mobilityMg, mobilityEg, weight, attackers;
};

TermResult RunTerm(EvalRecord* r, const Position* pos, PieceTerm term, Colour c, int32_t priorWeight = 0) {
    ResetEvalScores(r);
    InitEvalAttacks(r, pos);
    r->kingAttackWeight[c] = priorWeight;
    term(r, pos, c);
    return {r->positionalMg[c], r->positionalEg[c], r->mobilityMg[c],
            r->mobilityEg[c],   r->kingAttackWeight[c], r->kingAttackers[c]};
}

// The term for White on the position and for Black on its mirror must agree.
TermResult RunBothColours(EvalRecord* r, const char* fen, PieceTerm term, int32_t priorWeight = 0) {
    Position pos = PositionFromFen(fen);
    const TermResult white = RunTerm(r, &pos, term, White, priorWeight);
    Position mirror = PositionFromFen(MirrorFen(fen));
    const TermResult black = RunTerm(r, &mirror, term, Black, priorWeight);
    EXPECT_EQ(white.positionalMg, black.positionalMg) << fen;
    EXPECT_EQ(white.positionalEg, black.positionalEg) << fen;
    EXPECT_EQ(white.mobilityMg, black.mobilityMg) << fen;
    EXPECT_EQ(white.mobilityEg, black.mobilityEg) << fen;
    EXPECT_EQ(white.weight, black.weight) << fen;
    EXPECT_EQ(white.attackers, black.attackers) << fen;
    return white;
}

}  // namespace

TEST(EvalPieces, MobilityTableReadings) {
    struct Case {
        PieceType type;
        int32_t count, mg, eg;
    } cases[] = {
        {Knight, 0, -20, -20}, {Knight, 3, 0, 0},   {Knight, 8, 16, 16},  {Bishop, 13, 14, 14},
        {Bishop, 14, 16, 16},  {Rook, 0, -10, -16}, {Rook, 14, 15, 30},   {Queen, 22, 5, 10},
        {Queen, 23, 0, 0},     {Queen, 25, 0, 0},   {Queen, 27, 0, 0},    {Queen, 0, -10, -16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engineParameters.mobilityMg[c.type][c.count], c.mg) << c.type << " " << c.count;
        EXPECT_EQ(engineParameters.mobilityEg[c.type][c.count], c.eg) << c.type << " " << c.count;
    }
}

TEST(EvalPieces, OutpostNeedsASquareNoEnemyPawnCanReach) {
    auto r = FreshRecord();
    const Square d5 = Sq("d5");
    struct Case {
        PieceType type;
        bool enemyCanReach, defended;
        int32_t expected;
    } cases[] = {
        {Knight, false, true, 4 + 9}, {Knight, false, false, 4}, {Knight, true, true, 0},
        {Bishop, false, true, 4 + 6}, {Rook, false, true, 4},    {Rook, false, false, 0},
    };
    for (const Case& c : cases) {
        r->positionalMg[White] = r->positionalEg[White] = 0;
        r->pawnAttackFill[Black] = c.enemyCanReach ? SquareBit(d5) : 0;
        r->pawnAttackMap[White] = c.defended ? SquareBit(d5) : 0;
        EvaluateOutpost(r.get(), White, c.type, d5);
        EXPECT_EQ(r->positionalMg[White], c.expected) << c.type;
        EXPECT_EQ(r->positionalEg[White], c.expected) << c.type;
    }
}

TEST(EvalPieces, MinorPiecePlacement) {
    struct Case {
        const char* fen;
        PieceTerm term;
        int32_t positional;  // mg and eg alike
    } cases[] = {
        {"4k3/8/2p5/3N4/8/8/8/4K3 w - -", EvaluateKnights, -10},       // hit by c6
        {"4k3/7p/8/3N4/4P3/8/8/4K3 w - -", EvaluateKnights, 2 + 4 + 9}, // defended outpost
        {"4k3/2p5/8/3N4/4P3/8/8/4K3 w - -", EvaluateKnights, 2},       // c7 can still come to c6
        {"4k3/8/8/3N4/8/8/8/4K3 w - -", EvaluateKnights, 4},           // safe but undefended
        {"4k3/8/8/8/8/N7/1P6/4K3 w - -", EvaluateKnights, 2 + 4},      // a3 outpost entry is 0
        {"6k1/8/8/4NN2/8/8/8/3Q2K1 w - -", EvaluateKnights, 4 + 4},    // two safe squares add up
        {"4k3/8/8/8/8/8/3P4/2B1K3 w - -", EvaluateBishops, 4 - 20},    // c1 shut in by d2
        {"4k3/8/8/8/3P4/4B3/3P4/4K3 w - -", EvaluateBishops, 2 + 4 - 5},  // e3 behind d4, defended by d2
        {"4k3/8/8/8/3P4/8/5B2/4K3 w - -", EvaluateBishops, 4 - 5},        // f2 behind d4
    };
    auto r = FreshRecord();
    for (const auto& c : cases) {
        const TermResult t = RunBothColours(r.get(), c.fen, c.term);
        EXPECT_EQ(t.positionalMg, c.positional) << c.fen;
        EXPECT_EQ(t.positionalEg, c.positional) << c.fen;
    }
}

TEST(EvalPieces, MobilityCountsDifferByPiece) {
    auto r = FreshRecord();
    // Knight d3: own b2 and e1 and the square b4 (hit by c5) do not count:
    // c1, c5, e5, f2, f4 remain.
    TermResult t = RunBothColours(r.get(), "4k3/8/8/2p5/8/3N4/1P6/4K3 w - -", EvaluateKnights);
    EXPECT_EQ(t.mobilityMg, 8);
    // Bishop d3: the own pawn c2 counts, c4 and e4 (hit by d5) do not: 8.
    t = RunBothColours(r.get(), "4k3/8/8/3p4/8/3B4/2P5/4K3 w - -", EvaluateBishops);
    EXPECT_EQ(t.mobilityMg, 6);
    // Rooks see through each other: a1 counts 11 squares, a2 14.
    t = RunBothColours(r.get(), "4k3/8/8/8/8/8/R7/R3K3 w - -", EvaluateRooks);
    EXPECT_EQ(t.mobilityMg, 12 + 15);
    EXPECT_EQ(t.mobilityEg, 24 + 30);
    // A queen in the middle of an empty board attacks 27 squares: 0.
    t = RunBothColours(r.get(), "7k/8/8/8/3Q4/8/8/K7 b - -", EvaluateQueens);
    EXPECT_EQ(t.mobilityMg, 0);
    EXPECT_EQ(t.mobilityEg, 0);
}

TEST(EvalPieces, SlidersLookThroughTheirOwnHeavyPieces) {
    auto r = FreshRecord();
    Position pos = PositionFromFen("4k3/8/8/8/4Q3/3B4/8/4K3 b - -");
    RunTerm(r.get(), &pos, EvaluateBishops, White);
    for (const char* s : {"e4", "f5", "g6", "h7"}) EXPECT_TRUE(r->allAttacks[White] & SquareBit(Sq(s))) << s;
    // An enemy queen stops the bishop.
    pos = PositionFromFen("4k3/8/8/8/4q3/3B4/8/4K3 w - -");
    RunTerm(r.get(), &pos, EvaluateBishops, White);
    EXPECT_TRUE(r->allAttacks[White] & SquareBit(Sq("e4")));
    EXPECT_FALSE(r->allAttacks[White] & SquareBit(Sq("f5")));
    // The bishop adds to what the pawns attack.
    EXPECT_EQ(r->allAttacks[White], r->pawnAttackMap[White] | BishopLineAttacks(Occupied(&pos), Sq("d3")));
}

TEST(EvalPieces, RookFilesAndSeventhRank) {
    struct Case {
        const char* fen;
        int32_t positional;  // mg and eg alike
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4RK2 b - -", 10},      // open file
        {"4k3/8/4p3/8/8/8/8/4RK2 w - -", 5},     // half-open
        {"4k3/8/8/8/8/8/4P3/4RK2 w - -", 0},     // own pawn in front
        {"4k3/8/8/8/8/8/3P4/4RK2 b - -", 10},    // own pawn beside, not in front
        {"4k3/p2R4/8/8/8/8/8/4K3 w - -", 30},    // seventh with a pawn there
        {"6k1/3R4/8/8/8/8/8/4K3 w - -", 30},     // seventh with the king on the eighth
        {"8/3R4/6k1/8/8/8/8/4K3 w - -", 10},     // seventh without a target
        {"4k3/8/3R4/2P5/8/8/8/4K3 w - -", 16},   // outpost d6, defended by c5
        {"R7/8/8/8/8/8/8/1k2K3 w - -", 10},      // last rank: open
        {"R7/8/8/8/8/p7/P7/1k2K3 w - -", 10},    // pawns behind do not count
    };
    auto r = FreshRecord();
    for (const auto& c : cases) {
        const TermResult t = RunBothColours(r.get(), c.fen, EvaluateRooks);
        EXPECT_EQ(t.positionalMg, c.positional) << c.fen;
        EXPECT_EQ(t.positionalEg, c.positional) << c.fen;
    }
}

TEST(EvalPieces, SquaresAheadOnFileAreTheForwardSpan) {
    for (Colour c = White; c <= Black; ++c)
        for (Square s = 0; s < 64; ++s)
            ASSERT_EQ(SquaresAheadOnFile(c, s), SpanForward(SquareBit(s), c)) << c << " " << s;
    EXPECT_EQ(SquaresAheadOnFile(White, Sq("e2")), FileE & ~(Rank1 | Rank2));
    EXPECT_EQ(SquaresAheadOnFile(Black, Sq("e2")), SquareBit(Sq("e1")));
    EXPECT_EQ(SquaresAheadOnFile(White, Sq("a8")), 0u);
}

TEST(EvalPieces, KingAttackWeights) {
    struct Case {
        const char* fen;
        PieceTerm term;
        int32_t priorWeight, weight, attackers;
    } cases[] = {
        // Knight f5 hits g7 in the zone of g8: counted only with a queen.
        {"6k1/8/8/5N2/8/8/8/3Q2K1 w - -", EvaluateKnights, 0, 4, 1},
        {"6k1/8/8/5N2/8/8/8/6K1 w - -", EvaluateKnights, 0, 0, 0},
        // With e5 hitting f7 as well: two attackers, their weights added.
        {"6k1/8/8/4NN2/8/8/8/3Q2K1 w - -", EvaluateKnights, 0, 8, 2},
        // Rook e1: open file into the zone 10, check line 4; as an attacker
        // (e7 and e8 in the zone, rook weight 11) only with a queen.
        {"4k3/8/8/8/8/8/8/4RK2 b - -", EvaluateRooks, 0, 14, 0},
        {"4k3/8/8/8/8/8/8/Q3RK2 b - -", EvaluateRooks, 0, 25, 1},
        // Half-open file 5 plus check line 4.
        {"4k3/8/4p3/8/8/8/8/4RK2 w - -", EvaluateRooks, 0, 9, 0},
        // Queen a3: check lines a8 and e7 (20); taking on e7 loses the queen;
        // zone hit e7 (9).
        {"4k3/3ppp2/8/8/8/Q7/8/7K w - -", EvaluateQueens, 0, 29, 1},
        // Without e7: lines a8, e3, e7, f8 (40); both contact squares lose
        // the queen; zone hits e7, f8 (15).
        {"4k3/3p1p2/8/8/8/Q7/8/7K w - -", EvaluateQueens, 0, 55, 1},
        // Queen c5 with the bishop a3 behind it: lines c8, e3, e5, e7, f8
        // (50); on e7 the king cannot recapture (30); zone e7, f8 (15).
        {"4k3/3p1p2/8/2Q5/8/B7/8/7K w - -", EvaluateQueens, 0, 95, 1},
        // Queen h5 behind its own rook h6: no check line, so no zone weight
        // for a lone queen ...
        {"6rk/6pp/7R/7Q/8/8/8/K7 w - -", EvaluateQueens, 0, 0, 0},
        // ... but once other weight is there it x-rays to h7 (9) ...
        {"6rk/6pp/7R/7Q/8/8/8/K7 w - -", EvaluateQueens, 1, 10, 1},
        // ... and with a second queen it always counts.
        {"6rk/6pp/7R/7Q/8/8/8/K1Q5 w - -", EvaluateQueens, 0, 9, 1},
    };
    auto r = FreshRecord();
    for (const auto& c : cases) {
        const TermResult t = RunBothColours(r.get(), c.fen, c.term, c.priorWeight);
        EXPECT_EQ(t.weight, c.weight) << c.fen;
        EXPECT_EQ(t.attackers, c.attackers) << c.fen;
    }
}

TEST(EvalPieces, QueenMobilityOfTheAttackCases) {
    auto r = FreshRecord();
    EXPECT_EQ(RunBothColours(r.get(), "4k3/3ppp2/8/8/8/Q7/8/7K w - -", EvaluateQueens).mobilityEg, 10);  // 20
    EXPECT_EQ(RunBothColours(r.get(), "4k3/3p1p2/8/2Q5/8/B7/8/7K w - -", EvaluateQueens).mobilityMg, 0);  // 25
    EXPECT_EQ(RunBothColours(r.get(), "6rk/6pp/7R/7Q/8/8/8/K7 w - -", EvaluateQueens).mobilityEg, 9);  // 19
}

TEST(EvalPieces, NoPieceHitsMoreThanElevenZoneSquares) {
    for (Colour c = White; c <= Black; ++c)
        for (Square k = 0; k < 64; ++k)
            for (Square s = 0; s < 64; ++s) {
                const Bitboard zone = kingZone[c][k];
                ASSERT_LE(CountBits(knightAttacks[s] & zone), 11);
                ASSERT_LE(CountBits((bishopEmptyAttacks[s] | rookEmptyAttacks[s]) & zone), 11);
            }
}

// Every square next to the enemy king that a queen attacks, on positions
// along random games with either side to move: the quick answers where no
// other man of the queen's side could join agree with the exchange itself.
TEST(EvalPieces, QueenContactMatchesTheExchange) {
    int32_t safe = 0, lost = 0, unsupported = 0;
    for (Position pos : RandomGamePositions(5, 3, 60)) {
        for (int32_t turn = 0; turn < 2; ++turn, pos.sideToMove ^= 1) {
            for (Colour c = White; c <= Black; ++c) {
                const Square ek = pos.kingSquare[c ^ 1];
                for (Bitboard queens = PiecesOf(&pos, c, Queen); queens;) {
                    const Square s = PopFirstSquare(queens);
                    const Bitboard a = BishopLineAttacks(Occupied(&pos), s) | RookLineAttacks(Occupied(&pos), s);
                    for (Bitboard contact = a & kingAttacks[ek]; contact;) {
                        const Square t = PopFirstSquare(contact);
                        const bool expected = EvaluateExchange(&pos, s, t) >= 0;
                        ASSERT_EQ(QueenContactIsSafe(&pos, c, s, t), expected) << c << " " << s << " " << t;
                        ++(expected ? safe : lost);
                        const Bitboard onLines = bishopEmptyAttacks[t] | rookEmptyAttacks[t] | knightAttacks[t] |
                                                 kingAttacks[t] | pawnAttacks[c ^ 1][t];
                        if (!(onLines & pos.colourBitboard[c] & ~SquareBit(s))) ++unsupported;
                    }
                }
            }
        }
    }
    EXPECT_GT(safe, 1000);
    EXPECT_GT(lost, 1000);
    EXPECT_GT(unsupported, 150);
}

// The one pass the evaluation runs per colour against the four terms run one
// after another, on positions along random games with either side to move.
TEST(EvalPieces, OnePassAddsWhatTheFourTermsAdd) {
    auto one = FreshRecord();
    auto four = FreshRecord();
    int32_t queenPositions = 0;
    for (const Position& pos : RandomGamePositions(11, 2, 60)) {
        if (PiecesOf(&pos, White, Queen) | PiecesOf(&pos, Black, Queen)) ++queenPositions;
        for (Colour c = White; c <= Black; ++c) {
            for (EvalRecord* r : {one.get(), four.get()}) {
                ResetEvalScores(r);
                InitEvalAttacks(r, &pos);
            }
            EvaluatePiecesOf(one.get(), &pos, c);
            EvaluateKnights(four.get(), &pos, c);
            EvaluateBishops(four.get(), &pos, c);
            EvaluateRooks(four.get(), &pos, c);
            EvaluateQueens(four.get(), &pos, c);
            for (Colour side = White; side <= Black; ++side) {
                ASSERT_EQ(one->allAttacks[side], four->allAttacks[side]) << c;
                ASSERT_EQ(one->mobilityMg[side], four->mobilityMg[side]) << c;
                ASSERT_EQ(one->mobilityEg[side], four->mobilityEg[side]) << c;
                ASSERT_EQ(one->positionalMg[side], four->positionalMg[side]) << c;
                ASSERT_EQ(one->positionalEg[side], four->positionalEg[side]) << c;
                ASSERT_EQ(one->kingAttackWeight[side], four->kingAttackWeight[side]) << c;
                ASSERT_EQ(one->kingAttackers[side], four->kingAttackers[side]) << c;
            }
        }
    }
    EXPECT_GT(queenPositions, 500);
}

TEST(EvalPieces, KingRingReachMatchesTheBoardTables) {
    for (Square k = 0; k < 64; ++k)
        for (Square s = 0; s < 64; ++s) {
            ASSERT_EQ((kingRingReach.bishop[k] >> s) & 1, bishopReachesKingRing[s][k]) << s << " " << k;
            ASSERT_EQ((kingRingReach.rook[k] >> s) & 1, rookReachesKingRing[s][k]) << s << " " << k;
        }
}

TEST(EvalPieces, ThreatsAndSpace) {
    struct Case {
        const char* fen;
        int32_t mg, eg;  // White's positional gain from EvaluateThreatsAndSpace
    } cases[] = {
        // Rook e5 hit by the knight, no pawn guards it: 15 + 5, 15 + 10;
        // space d4, h4, g5.
        {"7k/8/8/4r3/8/5N2/8/K7 w - -", 3 + 20, 25},
        // Guarded by d6: no threat.
        {"7k/8/3p4/4r3/8/5N2/8/K7 w - -", 3, 0},
        // Guarded, but a white pawn hits it too; d4 is no longer empty.
        {"7k/8/3p4/4r3/3P4/5N2/8/K7 w - -", 2 + 20, 25},
        // The king is a target: 5, 10; space f8, e7, e5, f4, h4.
        {"7k/8/6N1/8/8/8/8/K7 b - -", 5 + 5, 10},
        // Queen d8 hit by the rook: 30 + 5, 30 + 10; space d4 to d7.
        {"3q3k/8/8/8/8/8/8/K2R4 w - -", 4 + 35, 40},
    };
    auto r = FreshRecord();
    for (const auto& c : cases) {
        for (Colour side = White; side <= Black; ++side) {
            Position pos = PositionFromFen(side == White ? std::string(c.fen) : MirrorFen(c.fen));
            BuildEvalAttackMaps(r.get(), &pos);
            const int32_t mg = r->positionalMg[side], eg = r->positionalEg[side];
            EvaluateThreatsAndSpace(r.get(), &pos, side);
            EXPECT_EQ(r->positionalMg[side] - mg, c.mg) << c.fen << " side " << side;
            EXPECT_EQ(r->positionalEg[side] - eg, c.eg) << c.fen << " side " << side;
        }
    }
}
