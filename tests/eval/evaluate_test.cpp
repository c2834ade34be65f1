// The evaluation driver: colour symmetry, the lazy exit, the draw scale,
// the strength noise, the clamp and the side weights.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <iterator>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "eval/evaluate.h"
#include "eval/king.h"
#include "eval/patterns.h"
#include "frontend/bench.h"
#include "tests/eval/eval_helpers.h"

using namespace evaltest;

namespace {

// A window bound beyond 29999, the limit scores are clamped to, so any result lies strictly inside
// -Wide to Wide.
constexpr int32_t Wide = 32000;

// The positions "bench" searches.
std::vector<std::string> BenchFens() { return {std::begin(BenchPositions), std::end(BenchPositions)}; }

// Positions of our own that exercise the rarer terms.
const char* const OwnFens[] = {
    "8/2P3k1/8/1p6/4K3/8/6p1/2R5 w - -",                               // passed pawns
    "r4rk1/ppp2ppp/2n5/3qN1B1/3P4/2Q5/PP3PPP/R4RK1 w - -",             // pieces near the king
    "6k1/5ppp/8/8/8/8/5PPP/3QR1K1 w - -",                              // heavy pieces on open files
    "r5k1/5ppp/8/3Q4/8/8/5PPP/6K1 b - -",
    "rn1qkbnr/Bpp1pppp/1p6/3p4/8/8/PPPPPPPP/RN1QKBNR w KQkq -",        // trapped bishop
    "r1bqkbnr/Np1ppppp/p7/8/8/8/PPPPPPPP/R1BQKBNR b KQkq -",           // trapped knight
    "rnbq1bnr/ppppkppp/8/4p3/4P3/8/PPPP1PPP/RNBQ1KNR w - -",           // trapped rook
    "rnbqkb1r/ppp1pppp/5n2/3p4/3P4/2N5/PPP1PPPP/R1BQKBNR w KQkq -",    // knight before the c-pawn
    "8/8/8/4k3/8/8/8/1NB1K3 w - -",                                    // bishop and knight
    "8/8/3b4/4k3/8/8/8/R3K3 b - -",                                    // rook against bishop
    "7r/8/4k3/8/4P3/8/8/R3K3 w - -",                                   // rook and pawn
    "2b5/5k2/8/8/4P3/8/4K3/2B5 b - -",                                 // opposite bishops
    "4k3/8/8/8/8/8/8/QQQ1K3 w - -",                                    // phase above 24
    "r1bq1rk1/pp3ppp/2n2n2/3p2B1/1bPP4/2N2N2/PP2BPPP/R2QK2R w KQ -",
    "6rk/6pp/7R/7Q/8/8/8/K1Q5 w - -",
    "4P3/8/8/8/8/8/8/k3K3 w - -",                                      // pawn on its last rank
};

std::vector<std::string> SymmetryFens() {
    std::vector<std::string> fens = BenchFens();
    fens.insert(fens.end(), std::begin(OwnFens), std::end(OwnFens));
    return fens;
}

// Trapped pieces seen from the side to move: what Evaluate's preliminary
// score holds beyond EvaluateQuick's.
int32_t TrappedTerms(const Position* pos) {
    // TrappedKnights already returns White's balance over both colours. The bishop and rook
    // functions return the penalty of one colour, so Black's is subtracted: a trapped black rook,
    // -50, counts as +50 for White.
    const int32_t white = TrappedKnights(pos) + TrappedBishops(pos, White) - TrappedBishops(pos, Black) +
                          TrappedRook(pos, White) - TrappedRook(pos, Black);
    return pos->sideToMove == White ? white : -white;
}

}  // namespace

// Many tests below loop over these positions and would pass without checking anything if the list
// were empty, so the count is pinned here.
TEST(EvalDriver, BenchPositionsAreAvailable) { EXPECT_EQ(BenchFens().size(), 16u); }

TEST(EvalDriver, StartPositionIsTheTempo) {
    ParamsGuard guard;
    auto r = FreshRecord();
    for (const std::string& fen : {std::string(StartPositionFen), MirrorFen(StartPositionFen)}) {
        Position pos = PositionFromFen(fen);
        // Everything but the tempo cancels in a symmetric position. The mirrored one has Black to
        // move and still gives +5, because scores are seen from the side to move.
        EXPECT_EQ(Evaluate(r.get(), &pos, -Wide, Wide), 5) << fen;
        EXPECT_EQ(EvaluateQuick(r.get(), &pos), 5) << fen;
        EXPECT_EQ(Evaluate(&evalRecord, &pos, -Wide, Wide), 5) << fen;
    }
}

TEST(EvalDriver, BareKingsAndDeadDrawsAreZero) {
    ParamsGuard guard;
    // The guard has set the weights to 0, so they are raised after it. The zero must then come
    // from the scale, not from silenced terms.
    ParamsGuard::SetWeights(110, 100);
    auto r = FreshRecord();
    for (const char* fen : {"4k3/8/8/8/8/8/8/4K3 w - -", "4k3/8/8/8/8/8/8/4K3 b - -",
                            "4k3/8/8/8/8/8/8/1NN1K3 w - -", "1k6/8/8/8/8/8/8/1NN1K3 b - -",
                            "4k3/8/8/8/8/8/8/2B1K3 w - -", "4k3/4p3/8/8/8/8/8/1N2K3 w - -"}) {
        Position pos = PositionFromFen(fen);
        EXPECT_EQ(Evaluate(r.get(), &pos, -Wide, Wide), 0) << fen;
        EXPECT_EQ(EvaluateQuick(r.get(), &pos), 0) << fen;
        // The scale read here was left by EvaluateQuick, the last of the two calls to write the
        // record.
        EXPECT_EQ(r->scale, 0) << fen;
    }
}

// The mirror swaps the colours and also the side to move, so the same window serves both positions
// without negating or swapping its bounds. The narrow and off-centre windows make the lazy exit
// part of the comparison too.
TEST(EvalDriver, ColourMirrorGivesTheSameScore) {
    ParamsGuard guard;
    const int32_t windows[][2] = {{-Wide, Wide}, {-50, 50}, {0, 1}, {200, 260}, {-900, -700}};
    auto r = FreshRecord();
    for (int32_t weight : {0, 1}) {
        // The first pass keeps the zero weights of the guard; the second brings mobility and king
        // attacks into the score.
        if (weight) ParamsGuard::SetWeights(110, 100);
        for (const std::string& fen : SymmetryFens()) {
            Position pos = PositionFromFen(fen);
            Position mirror = PositionFromFen(MirrorFen(fen));
            for (const auto& w : windows)
                EXPECT_EQ(Evaluate(r.get(), &pos, w[0], w[1]), Evaluate(r.get(), &mirror, w[0], w[1]))
                    << fen << " window " << w[0] << " " << w[1] << " weights " << weight;
            EXPECT_EQ(EvaluateQuick(r.get(), &pos), EvaluateQuick(r.get(), &mirror)) << fen;
        }
    }
}

TEST(EvalDriver, LazyExitThresholds) {
    ParamsGuard guard;
    // White has the bishop pair and Black not, so the option moves the
    // preliminary score one for one; with this much material the scale is
    // 64 and nothing is trapped, so EvaluateQuick shows the preliminary
    // score exactly.
    const char* fen = "r1bqk1nr/pppp1ppp/2n5/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R w KQkq -";
    struct Case {
        int32_t preliminary;
        bool fullPart;
    } cases[] = {{181, false}, {180, true}, {-180, false}, {-179, true}, {0, true}};
    // For the window 0 to 1 these cases put the margin at 180: the full part is skipped from 1 +
    // 180 = 181 upwards and from 0 - 180 = -180 downwards. 180 and -179 are the last values that
    // still reach it.
    auto r = FreshRecord();
    for (const std::string& f : {std::string(fen), MirrorFen(fen)}) {
        Position pos = PositionFromFen(f);
        engineParameters.bishopPair = 0;
        // With the option at 0 this is the score of all other terms. Setting the option to the
        // wanted value minus this base then lands exactly on that value, which the assertion below
        // confirms before the threshold is tested.
        const int32_t base = EvaluateQuick(r.get(), &pos);
        for (const Case& c : cases) {
            engineParameters.bishopPair = c.preliminary - base;
            ASSERT_EQ(EvaluateQuick(r.get(), &pos), c.preliminary);
            // -7 is no possible attacker count. The full part zeroes the field and then counts up
            // from there, so the mark survives only when that part was skipped.
            r->kingAttackers[White] = -7;  // only the full part's preparation clears it
            const int32_t score = Evaluate(r.get(), &pos, 0, 1);
            EXPECT_EQ(r->kingAttackers[White] != -7, c.fullPart) << f << " " << c.preliminary;
            if (!c.fullPart) {
                // On the lazy exit the preliminary score itself is returned, not the window bound
                // it passed.
                EXPECT_EQ(score, c.preliminary) << f;
            }
            // The console's window always reaches the full part.
            r->kingAttackers[White] = -7;
            Evaluate(r.get(), &pos, -Wide, Wide);
            EXPECT_NE(r->kingAttackers[White], -7) << f;
        }
    }
}

TEST(EvalDriver, TrappedPiecesCountBeforeTheLazyTestButNotInTheQuickScore) {
    ParamsGuard guard;
    auto r = FreshRecord();
    int32_t trappedSeen = 0;
    for (const std::string& fen : SymmetryFens()) {
        Position pos = PositionFromFen(fen);
        const int32_t quick = EvaluateQuick(r.get(), &pos);
        // The scale has to be copied now, because the next Evaluate call writes its own into the
        // same record.
        const int32_t quickScale = r->scale;
        // A window far above the score: the full part is skipped.
        const int32_t lazy = Evaluate(r.get(), &pos, 20000, 20001);
        // With a scale other than 64 the two scores are no longer plain sums, and their difference
        // would not equal the trapped terms.
        if (quickScale != 64 || r->scale != 64) continue;
        EXPECT_EQ(lazy - quick, TrappedTerms(&pos)) << fen;
        // The comparison adds 1 for each position whose trapped terms do not cancel out. The final
        // check on this count keeps the test from passing on zeros alone.
        trappedSeen += TrappedTerms(&pos) != 0;
    }
    EXPECT_GE(trappedSeen, 3);
}

TEST(EvalDriver, SideWeightsScaleEachColourAndFieldOnItsOwn) {
    ParamsGuard guard;
    auto r = FreshRecord();
    for (const std::string& fen : BenchFens()) {
        Position pos = PositionFromFen(fen);
        // At 100 percent the record holds the unscaled sums. They are copied out because the
        // second evaluation overwrites the same fields.
        ParamsGuard::SetWeights(100, 100);
        Evaluate(r.get(), &pos, -Wide, Wide);
        int32_t mobMg[2], mobEg[2], attack[2];
        for (Colour c = White; c <= Black; ++c) {
            mobMg[c] = r->mobilityMg[c];
            mobEg[c] = r->mobilityEg[c];
            attack[c] = r->kingAttackScore[c];
        }
        // Four different percentages, so that a mix-up of the colours, or of mobility with attack,
        // shows in at least one field. The expected values truncate toward zero: 16 at 110 percent
        // is 17.
        engineParameters.mobilityWeight[White] = 110;
        engineParameters.mobilityWeight[Black] = 37;
        engineParameters.attackWeight[White] = 3;
        engineParameters.attackWeight[Black] = 150;
        Evaluate(r.get(), &pos, -Wide, Wide);
        EXPECT_EQ(r->mobilityMg[White], mobMg[White] * 110 / 100) << fen;
        EXPECT_EQ(r->mobilityEg[White], mobEg[White] * 110 / 100) << fen;
        EXPECT_EQ(r->mobilityMg[Black], mobMg[Black] * 37 / 100) << fen;
        EXPECT_EQ(r->mobilityEg[Black], mobEg[Black] * 37 / 100) << fen;
        EXPECT_EQ(r->kingAttackScore[White], attack[White] * 3 / 100) << fen;
        EXPECT_EQ(r->kingAttackScore[Black], attack[Black] * 150 / 100) << fen;
    }
}

TEST(EvalDriver, WeightsZeroSilenceMobilityAndKingAttacks) {
    ParamsGuard guard;
    auto r = FreshRecord();
    // No weights are set here: the zeros come from the guard, and the record fields themselves
    // must end up 0, not just their share of the score.
    Position pos = PositionFromFen(BenchFens()[1]);
    Evaluate(r.get(), &pos, -Wide, Wide);
    for (Colour c = White; c <= Black; ++c) {
        EXPECT_EQ(r->mobilityMg[c], 0);
        EXPECT_EQ(r->mobilityEg[c], 0);
        EXPECT_EQ(r->kingAttackScore[c], 0);
    }
}

TEST(EvalDriver, StrengthNoiseComesFromTheKey) {
    ParamsGuard guard;
    auto r = FreshRecord();
    for (const std::string& fen : SymmetryFens()) {
        Position pos = PositionFromFen(fen);
        engineParameters.limitStrength = 0;
        const int32_t full = Evaluate(r.get(), &pos, -Wide, Wide);
        const int32_t quick = EvaluateQuick(r.get(), &pos);
        // The noise is added from White's view while scores are seen from the side to move, so the
        // difference is turned back with this sign.
        const int32_t sign = pos.sideToMove == White ? 1 : -1;
        // Evaluates once with the limit on and returns what it added compared with the unlimited
        // score of the same kind. The limit is switched off again before returning, so the calls
        // don't affect one another.
        auto noiseAt = [&](int32_t elo, bool quickEval) {
            engineParameters.limitStrength = 1;
            engineParameters.elo = elo;
            const int32_t v = quickEval ? EvaluateQuick(r.get(), &pos) : Evaluate(r.get(), &pos, -Wide, Wide);
            engineParameters.limitStrength = 0;
            return sign * (v - (quickEval ? quick : full));
        };
        // Divisor 0: nothing added.
        EXPECT_EQ(noiseAt(2595, false), 0) << fen;
        EXPECT_EQ(noiseAt(2595, true), 0) << fen;
        // The expected values fit a divisor of (2600 - elo) / 10 for the full evaluation and (2600
        // - elo) / 15 for the quick one, both truncated: here 9 / 10 = 0, and 14 / 15 = 0 in the
        // next check.
        EXPECT_EQ(noiseAt(2591, false), 0) << fen;
        EXPECT_EQ(noiseAt(2586, true), 0) << fen;
        EXPECT_EQ(noiseAt(2600, false), 0) << fen;
        // Above 2600 the difference is negative, and this also adds nothing.
        EXPECT_EQ(noiseAt(2900, true), 0) << fen;
        // elo 2580: d = 2 for the full evaluation, d = 1 for the quick one.
        EXPECT_EQ(noiseAt(2580, false), 1 - static_cast<int32_t>(pos.key % 2)) << fen;
        // With d = 1 half the divisor is 0 and the key's remainder is 0 as well, so the noise
        // vanishes although the divisor does not.
        EXPECT_EQ(noiseAt(2580, true), 0) << fen;
        // elo 2000: d = 60 and 40.
        EXPECT_EQ(noiseAt(2000, false), 30 - static_cast<int32_t>(pos.key % 60)) << fen;
        // The noise is half the divisor minus the key's remainder. With d = 40 the remainder runs
        // from 0 to 39, so the noise runs from 20 down to -19.
        EXPECT_EQ(noiseAt(2000, true), 20 - static_cast<int32_t>(pos.key % 40)) << fen;
        // The same position always gets the same noise.
        EXPECT_EQ(noiseAt(1234, false), noiseAt(1234, false)) << fen;
    }
}

TEST(EvalDriver, NoiseWithAnExtremeEloStaysInRange) {
    ParamsGuard guard;
    auto r = FreshRecord();
    engineParameters.limitStrength = 1;
    // 2600 minus INT32_MIN does not fit in 32 bits. At -1000000 the full divisor is 100260 and
    // half of it is 50130, so the noise alone can pass 29999 and the clamp has to come after it.
    for (int32_t elo : {INT32_MIN, -1000000, 0}) {
        engineParameters.elo = elo;
        for (const std::string& fen : BenchFens()) {
            Position pos = PositionFromFen(fen);
            const int32_t full = Evaluate(r.get(), &pos, -Wide, Wide);
            const int32_t quick = EvaluateQuick(r.get(), &pos);
            EXPECT_LE(std::abs(full), 29999);
            EXPECT_LE(std::abs(quick), 29999);
        }
    }
}

TEST(EvalDriver, ScoresAreClampedAndNeverOverflow) {
    ParamsGuard guard;
    auto r = FreshRecord();
    for (int32_t value : {INT32_MAX, 100000, INT32_MIN, -100000}) {
        // Only White has a queen in both positions, so a huge value pushes the score past the
        // limit on White's side and a hugely negative one on Black's.
        engineParameters.pieceValue[Queen] = value;
        const int32_t expected = value > 0 ? 29999 : -29999;
        // The same board with each side to move, so both signs of the limit are reached for every
        // value.
        for (const char* fen : {"r3k3/ppp5/8/8/8/8/PPP5/3QK3 w - -", "r3k3/ppp5/8/8/8/8/PPP5/3QK3 b - -"}) {
            Position pos = PositionFromFen(fen);
            const int32_t sign = pos.sideToMove == White ? 1 : -1;
            EXPECT_EQ(Evaluate(r.get(), &pos, -Wide, Wide), sign * expected) << value << " " << fen;
            EXPECT_EQ(EvaluateQuick(r.get(), &pos), sign * expected) << value << " " << fen;
        }
    }
    // The queen goes back to an ordinary value, so that the extremes below come from the bishop
    // pair and the side weights. Their exact results aren't predicted, only the range is checked.
    engineParameters.pieceValue[Queen] = 975;
    engineParameters.bishopPair = INT32_MAX;
    for (int32_t weight : {INT32_MAX, INT32_MIN}) {
        ParamsGuard::SetWeights(weight, weight);
        for (const std::string& fen : SymmetryFens()) {
            Position pos = PositionFromFen(fen);
            EXPECT_LE(std::abs(Evaluate(r.get(), &pos, -Wide, Wide)), 29999) << fen;
        }
    }
}

TEST(EvalDriver, ResultsDependOnlyOnThePosition) {
    ParamsGuard guard;
    ParamsGuard::SetWeights(110, 100);
    std::vector<int32_t> first;
    auto r = FreshRecord();
    const std::vector<std::string> fens = SymmetryFens();
    for (const std::string& fen : fens) {
        Position pos = PositionFromFen(fen);
        // The scores are stored in the order of the list, so the reverse pass can find each one by
        // the same index.
        first.push_back(Evaluate(r.get(), &pos, -Wide, Wide));
    }
    // Again in reverse order, on the shared record with its warm pawn hash.
    for (size_t i = fens.size(); i-- > 0;) {
        Position pos = PositionFromFen(fens[i]);
        EXPECT_EQ(Evaluate(&evalRecord, &pos, -Wide, Wide), first[i]) << fens[i];
        // Asked twice in a row, so the second call meets whatever the first one left in the
        // record, including its pawn hash entry.
        EXPECT_EQ(Evaluate(&evalRecord, &pos, -Wide, Wide), first[i]) << fens[i];
    }
}

// The remembered evaluations of the search against Evaluate and EvaluateQuick:
// positions along random games from the bench and our own positions, each
// asked several times with windows on both sides of the lazy margin, in both
// orders (lazy first, full first), the quick score before and after them,
// then again in a new generation after the side weights and the strength
// limit have changed.
TEST(EvalDriver, CachedEvaluationsMatchTheDirectOnes) {
    ParamsGuard guard;
    const std::vector<Position> positions = PositionsAlongRandomGames(SymmetryFens(), 40, 0x2545F4914F6CDD1DULL);
    ASSERT_GT(positions.size(), 500u);
    std::mt19937_64 next(0x2545F4914F6CDD1DULL);  // the search windows
    for (int32_t round = 0; round < 3; ++round) {
        if (round == 1) ParamsGuard::SetWeights(110, 100);
        if (round == 2) {
            ParamsGuard::SetWeights(90, 130);
            engineParameters.limitStrength = 1;
            engineParameters.elo = 1500;
        }
        auto direct = FreshRecord();
        auto cached = FreshRecord();
        // Pass 0 asks for the quick score last (it is then derived from the
        // preliminary score), pass 1 first; pass 2 finds everything known.
        for (int32_t pass = 0; pass < 3; ++pass) {
            if (pass < 2) StartEvalCacheGeneration();
            for (const Position& pos : positions) {
                if (pass == 1) {
                    ASSERT_EQ(EvaluateQuickCached(cached.get(), &pos), EvaluateQuick(direct.get(), &pos));
                }
                for (int32_t ask = 0; ask < 4; ++ask) {
                    const int32_t alpha = static_cast<int32_t>(next() % 3000) - 1500;
                    const int32_t beta = alpha + 1 + static_cast<int32_t>(next() % (ask & 1 ? 2 : 600));
                    ASSERT_EQ(EvaluateCached(cached.get(), &pos, alpha, beta),
                              Evaluate(direct.get(), &pos, alpha, beta))
                        << round << " " << alpha << " " << beta;
                }
                ASSERT_EQ(EvaluateCached(cached.get(), &pos, -Wide, Wide), Evaluate(direct.get(), &pos, -Wide, Wide));
                ASSERT_EQ(EvaluateQuickCached(cached.get(), &pos), EvaluateQuick(direct.get(), &pos));
            }
        }
    }
}

// Positions whose keys share one pair of cache entries, asked in random
// order, push one another out: each answer must still be the direct one.
TEST(EvalDriver, CachedEvaluationsSurviveCollidingKeys) {
    ParamsGuard guard;
    ParamsGuard::SetWeights(110, 100);
    StartEvalCacheGeneration();
    std::vector<Position> positions;
    const std::vector<std::string> fens = SymmetryFens();
    for (size_t i = 0; i < 7; ++i) {
        Position pos = PositionFromFen(fens[i]);
        // The same pair for all, either entry of it by the last bit.
        pos.key = (static_cast<uint64_t>(i + 1) << 40) | 0x2468u | (i & 1);
        positions.push_back(pos);
    }
    std::mt19937 random(77);
    auto direct = FreshRecord();
    auto cached = FreshRecord();
    for (int32_t ask = 0; ask < 3000; ++ask) {
        const Position& pos = positions[random() % positions.size()];
        if (random() % 3 == 0) {
            ASSERT_EQ(EvaluateQuickCached(cached.get(), &pos), EvaluateQuick(direct.get(), &pos)) << ask;
        } else {
            const int32_t alpha = static_cast<int32_t>(random() % 3000) - 1500;
            const int32_t beta = alpha + 1 + static_cast<int32_t>(random() % 400);
            ASSERT_EQ(EvaluateCached(cached.get(), &pos, alpha, beta), Evaluate(direct.get(), &pos, alpha, beta))
                << ask;
        }
        if (ask == 1500) StartEvalCacheGeneration();
    }
}

// The search's evaluations sum in 32 bits without saturating when the
// parameters and the position's own sums are small enough; they must give
// what the direct evaluations give in 64 bits. Parameters drawn at random up
// to the limit of the narrow sums, all at the limit in either direction, and
// just past it; side weights at their limit; positions of random games set
// up with those values, some with their running sums pushed to the edge of
// the per-evaluation check and beyond.
TEST(EvalDriver, NarrowSumsMatchTheWideOnes) {
    ParamsGuard guard;
    const EngineParameters defaults = engineParameters;
    std::mt19937 random(4242);
    constexpr int32_t Limit = 1 << 14;
    std::vector<std::string> fens = SymmetryFens();
    fens.push_back("k7/8/8/8/8/QQQ5/QQQQQQ2/RRNNBBK1 b - -");
    fens.push_back("rnbqkbnr/qqqqqqqq/8/8/8/8/QQQQQQQQ/RNBQKBNR w - -");
    auto setAll = [&](auto valueOf) {
        static_assert(sizeof(EvalParameters) % sizeof(int32_t) == 0, "32-bit parameters");
        EvalParameters& params = engineParameters;
        std::vector<int32_t> values(sizeof(EvalParameters) / sizeof(int32_t));
        for (int32_t& v : values) v = valueOf();
        std::memcpy(&params, values.data(), sizeof(EvalParameters));
        // The open-file king-attack weights index the king-danger table
        // through the attack weight: they stay at 0 or more.
        for (int32_t i : {RookOpenAttack, RookHalfOpenAttack}) params.rookFile[i] = std::abs(params.rookFile[i]);
    };
    int32_t narrowRounds = 0;
    for (int32_t round = 0; round < 9; ++round) {
        engineParameters = defaults;
        if (round == 1 || round == 2 || round == 3)
            setAll([&] { return static_cast<int32_t>(random() % (2 * Limit + 1)) - Limit; });
        if (round == 4) setAll([] { return Limit; });
        if (round == 5) setAll([] { return -Limit; });
        if (round == 6) setAll([] { return Limit + 1; });
        const int32_t weight = round == 5 ? -1024 : round == 7 ? 1025 : round == 0 ? 110 : 1024;
        engineParameters.mobilityWeight[White] = weight;
        engineParameters.mobilityWeight[Black] = round % 2 ? weight : 100;
        engineParameters.attackWeight[White] = round % 2 ? 100 : weight;
        engineParameters.attackWeight[Black] = weight;
        if (round == 8) {
            engineParameters.limitStrength = 1;
            engineParameters.elo = 1000;
        }
        StartEvalCacheGeneration();
        if (NarrowSumsAllowed()) ++narrowRounds;
        std::vector<Position> positions = PositionsAlongRandomGames(fens, 24, 0x1234567u + round);
        // Running sums at the edge of the check (2^24) and past it, under keys of their own.
        for (size_t i = 0, n = positions.size(); i < n; i += 7) {
            for (int32_t edge : {(1 << 24) - 40, (1 << 24) + 1, INT32_MAX / 2}) {
                Position pos = positions[i];
                pos.key ^= static_cast<uint64_t>(edge) * 0x9E3779B97F4A7C15ULL;
                (random() % 2 ? pos.pstMg[White] : pos.pstEg[Black]) = (random() % 2 ? edge : -edge);
                positions.push_back(pos);
                pos.key ^= 1;
                pos.material[random() % 2] = edge;
                positions.push_back(pos);
            }
        }
        auto direct = FreshRecord();
        auto cached = FreshRecord();
        for (const Position& pos : positions) {
            ASSERT_EQ(EvaluateQuickCached(cached.get(), &pos), EvaluateQuick(direct.get(), &pos)) << round;
            for (int32_t ask = 0; ask < 3; ++ask) {
                const int32_t alpha = ask == 2 ? -Wide : static_cast<int32_t>(random() % 4000) - 2000;
                const int32_t beta = ask == 2 ? Wide : alpha + 1 + static_cast<int32_t>(random() % 300);
                ASSERT_EQ(EvaluateCached(cached.get(), &pos, alpha, beta), Evaluate(direct.get(), &pos, alpha, beta))
                    << round << " " << alpha << " " << beta;
            }
        }
    }
    EXPECT_EQ(narrowRounds, 7);  // all but the two rounds past the limits
    StartEvalCacheGeneration();
}

TEST(EvalDriver, PrintRecalculatedPst) {
    Position start = PositionFromFen(StartPositionFen);
    testing::internal::CaptureStdout();
    PrintRecalculatedPst(&start);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Recalculated pst : mg 0 eg 0\n");

    for (const std::string& fen : BenchFens()) {
        Position pos = PositionFromFen(fen);
        // Capturing has to begin before the call that prints, and fetching the text ends it, so
        // each position needs its own pair.
        testing::internal::CaptureStdout();
        PrintRecalculatedPst(&pos);
        // The expected text comes from the sums stored in the position, White minus Black, so this
        // checks that recalculating them from the board gives the same totals.
        const std::string expected = "Recalculated pst : mg " + std::to_string(pos.pstMg[White] - pos.pstMg[Black]) +
                                     " eg " + std::to_string(pos.pstEg[White] - pos.pstEg[Black]) + "\n";
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected) << fen;
    }
}
