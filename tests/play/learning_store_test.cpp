// The iterative deepening stores the root's score in the learning table after
// every finished iteration, under the conditions of position learning.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "common/outputmode.h"
#include "eval/params.h"
#include "play/think.h"
#include "search/context.h"
#include "search/learning.h"
#include "search/timecontrol.h"
#include "tests/support/fixtures.h"
#include "tests/support/search_state.h"

namespace {

// The search sets the side weights in the parameter record: put it back.
struct ParameterRecordGuard {
    std::unique_ptr<EngineParameters> saved{new EngineParameters(engineParameters)};
    ~ParameterRecordGuard() { engineParameters = *saved; }
};

// Searches the position to `plies` with the iterative deepening and returns
// the scores of the "info" lines it printed, in order.
std::vector<int32_t> Deepen(const char* fen, int32_t plies) {
    Position pos = PositionFromFen(fen);
    ResetTimeControl(&timeControl);
    timeControl.depthLimit = plies;
    StartClock(&timeControl);
    searchContext.stopFlag = 0;
    searchContext.nodeCount = 0;
    outputMode = OutputProtocol;
    PvLine line;
    testing::internal::CaptureStdout();
    RunIterativeDeepening(&searchContext, &pos, &line);
    std::istringstream out(testing::internal::GetCapturedStdout());
    std::vector<int32_t> scores;
    for (std::string l; std::getline(out, l);) {
        const size_t at = l.find(" score cp ");
        if (at != std::string::npos) scores.push_back(std::stoi(l.substr(at + 10)));
    }
    return scores;
}

}  // namespace

TEST(LearningStore, EachFinishedIterationStoresTheRootScore) {
    LearningGuard learning;
    SearchStateGuard state;
    ParameterRecordGuard parameters;
    engineParameters.positionLearning = 1;
    engineParameters.limitStrength = 0;
    learningTable.count = 0;
    const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -";
    const std::vector<int32_t> scores = Deepen(fen, 3);
    ASSERT_FALSE(scores.empty());
    ASSERT_EQ(learningTable.count, 1);  // one entry, improved by each iteration
    const Position pos = PositionFromFen(fen);
    EXPECT_EQ(learningTable.entries[0].key, pos.key >> 2);
    EXPECT_EQ(learningTable.entries[0].depth, 12);  // three plies in quarter plies
    EXPECT_EQ(learningTable.entries[0].score, scores.back());
}

TEST(LearningStore, NothingIsStoredWithoutLearningWithLimitedStrengthOrWithLittleMaterial) {
    LearningGuard learning;
    SearchStateGuard state;
    ParameterRecordGuard parameters;
    const char* start = StartPositionFen;
    // Four rooks are 2000, not above it; queen, rook, bishop and knight 2135.
    const char* fourRooks = "1rbnk2q/pppppppp/8/8/8/8/PPPPPP2/RR2K1RR w - -";
    const char* bothAbove = "1rbnk2q/pppppppp/8/8/8/8/PPPPPPPP/1RBNK2Q w - -";
    const char* queenTwoRooks = "r2qk2r/pppppppp/8/8/8/8/PPPPPPPP/R2QK2R w - -";  // 1975 each
    struct Case {
        std::string fen;
        int32_t learning, limit, stored;
    } cases[] = {
        {start, 1, 0, 1},
        {start, 0, 0, 0},
        {start, 1, 1, 0},
        {bothAbove, 1, 0, 1},
        {fourRooks, 1, 0, 0},
        {MirrorFen(fourRooks), 1, 0, 0},
        {queenTwoRooks, 1, 0, 0},
    };
    for (const Case& c : cases) {
        engineParameters.positionLearning = c.learning;
        engineParameters.limitStrength = c.limit;
        learningTable.count = 0;
        Deepen(c.fen.c_str(), 2);
        EXPECT_EQ(learningTable.count, c.stored) << c.fen << " learning " << c.learning << " limit " << c.limit;
    }
}
