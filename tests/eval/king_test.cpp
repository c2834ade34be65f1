// King shelter and the king-attack score.
#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/tables.h"
#include "eval/king.h"
#include "eval/pawns.h"
#include "tests/eval/eval_helpers.h"

using namespace evaltest;

namespace {

struct FenValue {
    const char* fen;
    int32_t expected;
};

// The shelter that EvaluateKingSafety adds for White, seen from White.
int32_t WhiteShelter(EvalRecord* r, const Position* pos, Colour c) {
    ResetEvalScores(r);
    InitEvalAttacks(r, pos);
    EvaluateKingSafety(r, pos, c);
    return c == White ? r->mgScore : -r->mgScore;
}

}  // namespace

TEST(EvalKing, ShieldOfOneFile) {
    struct Case {
        const char* squares;  // own pawns on the g-file
        Colour colour;
        int32_t flank, central;
    } cases[] = {
        {"", White, -36, -18},     {"g2", White, 0, 0},        {"g3", White, -11, -5},
        {"g4", White, -20, -10},   {"g5", White, -27, -13},    {"g6", White, -32, -16},
        {"g7", White, -35, -17},   {"g3 g5", White, -11, -5},  {"g1", White, 0, 0},
        {"g8", White, 0, 0},       {"g7", Black, 0, 0},        {"g2", Black, -35, -17},
        {"g6", Black, -11, -5},    {"g6 g2", Black, -11, -5},  {"", Black, -36, -18},
    };
    for (const auto& c : cases) {
        Bitboard pawns = 0;
        for (const char* p = c.squares; *p; p += (p[2] == ' ' ? 3 : 2)) pawns |= SquareBit(Sq(p));
        EXPECT_EQ(KingShieldOnFile(pawns & FileG, c.colour, FlankFile), c.flank) << c.squares << " " << c.colour;
        EXPECT_EQ(KingShieldOnFile(pawns & FileG, c.colour, CentralFile), c.central) << c.squares;
    }
    EXPECT_EQ(NoEnemyPawnPenalty(0), -10);
    EXPECT_EQ(NoEnemyPawnPenalty(SquareBit(Sq("g7"))), 0);
}

// The table read by the shelter loop against the rank walk it replaces: every
// pattern of own pawns on every file, for both colours, with pawns of both
// sides scattered on the other files and enemy pawns on the file or not.
TEST(EvalKing, ShelterOfFileMatchesTheRankWalk) {
    uint64_t seed = 0x9E3779B97F4A7C15ULL;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (Colour c = White; c <= Black; ++c)
        for (int32_t file = 0; file < 8; ++file) {
            const Bitboard fileMask = FileA << file;
            const int32_t kind = file >= 2 && file <= 5 ? CentralFile : FlankFile;
            for (uint32_t byte = 0; byte < 256; ++byte) {
                Bitboard onFile = 0;
                for (int32_t rank = 0; rank < 8; ++rank)
                    if (byte >> rank & 1) onFile |= SquareBit(8 * rank + file);
                for (int32_t trial = 0; trial < 4; ++trial) {
                    const Bitboard own = onFile | (next() & ~fileMask);
                    Bitboard enemy = next() & ~own;
                    if (trial & 1) enemy &= ~fileMask;
                    const int32_t expected =
                        KingShieldOnFile(own & fileMask, c, kind) + NoEnemyPawnPenalty(enemy & fileMask);
                    ASSERT_EQ(ShelterOfFile(own, enemy, c, file), expected) << c << " " << file << " " << byte;
                }
            }
        }
}

TEST(EvalKing, ShelterByHand) {
    const FenValue cases[] = {
        {"k7/5ppp/8/8/8/8/5PPP/6K1 w - -", 0},
        {"k7/5ppp/8/8/8/6P1/5P1P/6K1 w - -", -11},
        {"k7/8/8/8/8/8/8/6K1 w - -", -28 - 46 - 46},
        // Kingside corner: h2 is measured from g1, on the f-, g- and h-files.
        {"k7/5ppp/8/8/8/7P/5PPK/8 w - -", -11},
        // King d1: files c, d, e, all central, nothing on them.
        {"k7/8/8/8/8/8/8/3K4 w - -", -28 * 3},
        // Queenside corner: a1 counts as b1, files a, b, c.
        {"7k/8/8/8/8/8/8/K7 w - -", -46 - 46 - 28},
        // Outside the corners on the a-file: only two files.
        {"7k/8/8/8/K7/8/8/8 w - -", -46 - 46},
        // Own pawns on the second rank but no enemy pawns on those files.
        {"k7/8/8/8/8/8/3PPP2/4K3 w - -", -30},
        // The nearest own pawn counts however far it has gone: g6 is worth
        // -32; a pawn on the first rank is not looked at.
        {"k7/5ppp/6P1/8/8/8/5P1P/6K1 w - -", -32},
        {"k7/5ppp/8/8/8/8/5P1P/6KP w - -", -36},
    };
    auto r = FreshRecord();
    for (const FenValue& c : cases) {
        Position pos = PositionFromFen(c.fen);
        EXPECT_EQ(WhiteShelter(r.get(), &pos, White), c.expected) << c.fen;
        Position mirror = PositionFromFen(MirrorFen(c.fen));
        EXPECT_EQ(WhiteShelter(r.get(), &mirror, Black), c.expected) << c.fen;
    }
}

// The shelter kept in the pawn hash entry equals the one computed afresh: for
// a few pawn structures and every square of each king, first with no entry
// for the structure, then with the entry just stored, then read back.
TEST(EvalKing, ShelterFromThePawnHashMatchesTheComputedOne) {
    const char* structures[] = {
        "8/pp3ppp/2p5/3pP3/3P4/2N5/PP3PPP/8",
        "8/5p1p/6p1/p7/P7/6P1/5P1P/8",
        "8/8/8/8/8/8/8/8",
        "8/1p3p2/p3p1p1/2p4p/P1P4P/4P1P1/1P3P2/8",
        "8/pppppppp/8/8/8/8/PPPPPPPP/8",
    };
    for (const char* structure : structures) {
        // The structure as 64 squares, rank 8 first.
        std::string cells;
        for (const char* p = structure; *p; ++p) {
            if (*p == '/') continue;
            if (*p >= '1' && *p <= '8') cells.append(*p - '0', '.');
            else cells.push_back(*p);
        }
        for (int32_t wk = 0; wk < 64; ++wk)
            for (int32_t bk : {4, 27, 58, 63}) {
                if (wk == bk || cells[wk] != '.' || cells[bk] != '.') continue;
                std::string board = cells;
                board[wk] = 'K';
                board[bk] = 'k';
                // The cells run from a8; FenOfBoard reads from a1.
                std::string fromA1;
                for (int32_t row = 7; row >= 0; --row) fromA1 += board.substr(static_cast<size_t>(8 * row), 8);
                const std::string fen = FenOfBoard(fromA1, true);
                Position pos;
                if (!SetPositionFromFen(&pos, fen.c_str())) continue;  // kings in contact, a king in check
                for (Colour c = White; c <= Black; ++c) {
                    auto fresh = FreshRecord();
                    const int32_t expected = WhiteShelter(fresh.get(), &pos, c);
                    auto hashed = FreshRecord();
                    ResetEvalScores(hashed.get());
                    EvaluatePawnStructure(hashed.get(), &pos);
                    EXPECT_EQ(WhiteShelter(hashed.get(), &pos, c), expected) << fen << " " << c;
                    EXPECT_EQ(WhiteShelter(hashed.get(), &pos, c), expected) << fen << " " << c << " again";
                }
            }
    }
}

TEST(EvalKing, AttackWeightBecomesTheScore) {
    struct Case {
        int32_t attackers, weight, score, weightAfter;
    } cases[] = {
        {0, 0, 0, 0},        {1, 40, 0, 0},       {1, 300, 0, 0},   {2, 20, 51, 20},
        {2, 300, 232, 255},  {3, 255, 232, 255},  {2, 12, 14, 12},  {5, 0, 0, 0},
    };
    Position pos = PositionFromFen("k7/8/8/8/8/8/8/7K w - -");
    auto r = FreshRecord();
    for (const auto& c : cases) {
        for (Colour side = White; side <= Black; ++side) {
            ResetEvalScores(r.get());
            InitEvalAttacks(r.get(), &pos);
            r->kingAttackers[side] = c.attackers;
            r->kingAttackWeight[side] = c.weight;
            EvaluateKingSafety(r.get(), &pos, side);
            EXPECT_EQ(r->kingAttackScore[side], c.score) << c.attackers << " " << c.weight;
            EXPECT_EQ(r->kingAttackWeight[side], c.weightAfter) << c.attackers << " " << c.weight;
        }
    }
}

TEST(EvalKing, KingAttacksJoinAllAttacks) {
    Position pos = PositionFromFen("k7/8/8/8/8/8/8/7K w - -");
    auto r = FreshRecord();
    ResetEvalScores(r.get());
    InitEvalAttacks(r.get(), &pos);
    EvaluateKingSafety(r.get(), &pos, White);
    EXPECT_EQ(r->allAttacks[White], kingAttacks[Sq("h1")]);
    EXPECT_EQ(r->allAttacks[Black], 0u);
}
