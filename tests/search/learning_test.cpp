// Position learning: the "lrn.dat" file read and written, the probe and the
// store of the table, and the probe two plies below the root of a search.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "board/fen.h"
#include "eval/params.h"
#include "search/context.h"
#include "search/history.h"
#include "search/learning.h"
#include "search/mainsearch.h"
#include "search/transtable.h"
#include "tests/support/fixtures.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/search_state.h"

namespace {

std::unique_ptr<LearningTable> EmptyTable() {
    std::unique_ptr<LearningTable> table(new LearningTable());
    table->count = 0;
    return table;
}

uint64_t KeyOf(const char* fen) { return PositionFromFen(fen).key; }

const char* const FenA = StartPositionFen;
const char* const FenB = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -";
const char* const FenC = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -";

std::string Line(uint64_t positionKey, int32_t depth, int32_t score) {
    return std::to_string(positionKey >> 2) + ", " + std::to_string(depth) + ", " + std::to_string(score) + " \n";
}

}  // namespace

TEST(Learning, FileRoundTrip) {
    LearningGuard guard;
    ScratchDirectory dir;
    const uint64_t a = KeyOf(FenA), b = KeyOf(FenB), c = KeyOf(FenC);
    const std::string text = Line(a, 40, 25) + Line(b, 12, -130) + Line(c, 4, 31990);
    WriteTextFile("lrn.dat", text);

    auto table = EmptyTable();
    LoadLearningFile(table.get(), "lrn.dat");
    ASSERT_EQ(table->count, 3);
    EXPECT_EQ(ProbeLearning(table.get(), a, 40), 25);  // the first line
    EXPECT_EQ(ProbeLearning(table.get(), b, 12), -130);
    EXPECT_EQ(ProbeLearning(table.get(), c, 4), 31990);  // the last line
    EXPECT_EQ(table->entries[0].key, a >> 2);

    // Written back in the same line form, in table order; key 0 is left out.
    table->entries[table->count++] = {0, 8, 1};
    engineParameters.positionLearning = 1;
    SaveLearningFile(table.get(), "saved.dat");
    EXPECT_EQ(ReadTextFile("saved.dat"), text);
    auto again = EmptyTable();
    LoadLearningFile(again.get(), "saved.dat");
    ASSERT_EQ(again->count, 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(again->entries[i].key, table->entries[i].key) << i;
        EXPECT_EQ(again->entries[i].depth, table->entries[i].depth) << i;
        EXPECT_EQ(again->entries[i].score, table->entries[i].score) << i;
    }
    // Saving replaces what the file held.
    table->count = 1;
    SaveLearningFile(table.get(), "saved.dat");
    EXPECT_EQ(ReadTextFile("saved.dat"), Line(a, 40, 25));
}

TEST(Learning, SaveWritesNothingWithLearningOffOrWhereNoFileCanBeMade) {
    LearningGuard guard;
    ScratchDirectory dir;
    auto table = EmptyTable();
    StoreLearning(table.get(), KeyOf(FenA), 8, 17);
    engineParameters.positionLearning = 0;
    SaveLearningFile(table.get(), "lrn.dat");
    EXPECT_FALSE(FileExists("lrn.dat"));
    WriteTextFile("kept.dat", "what it held\n");
    SaveLearningFile(table.get(), "kept.dat");
    EXPECT_EQ(ReadTextFile("kept.dat"), "what it held\n");
    engineParameters.positionLearning = 1;
    SaveLearningFile(table.get(), "no-such-folder/lrn.dat");
    EXPECT_FALSE(FileExists("no-such-folder"));
}

TEST(Learning, LoadTakesEveryPieceOfTheFileAsAnEntry) {
    LearningGuard guard;
    ScratchDirectory dir;
    const uint64_t a = KeyOf(FenA), b = KeyOf(FenB);
    auto table = EmptyTable();

    // A missing file leaves the table empty, whatever it held.
    StoreLearning(table.get(), a, 8, 1);
    LoadLearningFile(table.get(), "lrn.dat");
    EXPECT_EQ(table->count, 0);

    // An empty line is an entry whose key no position has; a line of more
    // than 255 characters is read as two.
    const std::string longLine = std::to_string(b >> 2) + ", 16, 44" + std::string(260, ' ') + "\n";
    WriteTextFile("lrn.dat", Line(a, 8, 5) + "\n" + longLine + "77");
    table->entries[4] = {1, 7, 9};  // what the slot held before
    LoadLearningFile(table.get(), "lrn.dat");
    ASSERT_EQ(table->count, 5);
    EXPECT_EQ(table->entries[1].key, 0 - static_cast<uint64_t>(38));
    EXPECT_EQ(ProbeLearning(table.get(), b, 16), 44);
    EXPECT_EQ(table->entries[3].key, 0 - static_cast<uint64_t>(38));  // the line feed after the blanks
    // A last line without depth and score keeps what its slot held.
    EXPECT_EQ(table->entries[4].key, 77u);
    EXPECT_EQ(table->entries[4].depth, 7);
    EXPECT_EQ(table->entries[4].score, 9);

    // The parse of one line: a missing field keeps what the entry held.
    LearnEntry& e = table->entries[0];
    e = {5, 6, 7};
    ParseLearningLine(table.get(), "88, 12", 0);
    EXPECT_EQ(e.key, 88u);
    EXPECT_EQ(e.depth, 12);
    EXPECT_EQ(e.score, 7);
    ParseLearningLine(table.get(), "   ", 0);
    EXPECT_EQ(e.key, 88u);
    ParseLearningLine(table.get(), "99, 4, -12, 1000, extra", 0);
    EXPECT_EQ(e.key, 99u);
    EXPECT_EQ(e.depth, 4);
    EXPECT_EQ(e.score, -12);
}

TEST(Learning, LoadKeepsScoresInTheSearchRangeAndNoScoreAsItIs) {
    LearningGuard guard;
    auto table = EmptyTable();
    struct Case {
        const char* score;
        int32_t expected;
    } cases[] = {
        {"25", 25},           {"32000", 32000},   {"-32000", -32000}, {"32001", 32000},
        {"40000", 32000},     {"-40000", -32000}, {"-32766", -32000}, {"-32767", NoLearnedScore},
        {"-32768", -32000},   {"2147483647", 32000}, {"99999999999", 32000}, {"-99999999999", -32000},
    };
    for (const Case& c : cases) {
        ParseLearningLine(table.get(), (std::string("12345, 8, ") + c.score + " \n").c_str(), 0);
        EXPECT_EQ(table->entries[0].score, c.expected) << c.score;
    }
    // Depths are numbers like any other: saturated, not clamped.
    ParseLearningLine(table.get(), "12345, 99999999999, 1 \n", 0);
    EXPECT_EQ(table->entries[0].depth, INT32_MAX);
}

TEST(Learning, LoadStopsAtTheCapacityOfTheTable) {
    LearningGuard guard;
    ScratchDirectory dir;
    std::string text;
    for (int32_t i = 1; i <= LearningCapacity + 5; ++i) text += std::to_string(i) + ", 4, " + std::to_string(i % 100) + " \n";
    WriteTextFile("lrn.dat", text);
    auto table = EmptyTable();
    LoadLearningFile(table.get(), "lrn.dat");
    ASSERT_EQ(table->count, LearningCapacity);
    EXPECT_EQ(table->entries[0].key, 1u);
    EXPECT_EQ(table->entries[LearningCapacity - 1].key, static_cast<uint64_t>(LearningCapacity));
}

TEST(Learning, ProbeTakesTheFirstEntryDeepEnough) {
    auto table = EmptyTable();
    const uint64_t a = KeyOf(FenA), b = KeyOf(FenB), c = KeyOf(FenC);
    table->entries[table->count++] = {a >> 2, 40, 25};
    table->entries[table->count++] = {b >> 2, 8, 10};
    table->entries[table->count++] = {b >> 2, 40, 20};  // the same key, deeper
    table->entries[table->count++] = {c >> 2, 40, NoLearnedScore};
    table->entries[table->count++] = {c >> 2, 40, 30};
    struct Case {
        uint64_t key;
        int32_t depth, expected;
    } cases[] = {
        {a, 40, 25}, {a, 36, 25}, {a, 0, 25}, {a, 44, NoLearnedScore},
        {a ^ 3, 40, 25},                      // the two low bits are not kept
        {a ^ 4, 40, NoLearnedScore},
        {b, 8, 10}, {b, 12, 20}, {b, 40, 20}, {b, 41, NoLearnedScore},
        // No score stands in the way of a later entry that would fit.
        {c, 40, NoLearnedScore},
    };
    for (const Case& k : cases) EXPECT_EQ(ProbeLearning(table.get(), k.key, k.depth), k.expected) << k.key << " " << k.depth;
    table->count = 0;
    EXPECT_EQ(ProbeLearning(table.get(), a, 0), NoLearnedScore);
}

TEST(Learning, StoreAddsOrImprovesAndStopsAddingWhenFull) {
    auto table = EmptyTable();
    const uint64_t a = KeyOf(FenA), b = KeyOf(FenB);
    StoreLearning(table.get(), a, 8, 11);
    StoreLearning(table.get(), a, 12, 22);
    ASSERT_EQ(table->count, 1);
    EXPECT_EQ(table->entries[0].key, a >> 2);
    EXPECT_EQ(table->entries[0].depth, 12);
    EXPECT_EQ(table->entries[0].score, 22);
    StoreLearning(table.get(), a, 8, 33);  // shallower: unchanged
    EXPECT_EQ(table->entries[0].depth, 12);
    EXPECT_EQ(table->entries[0].score, 22);
    StoreLearning(table.get(), a, 12, 44);  // as deep: replaced
    EXPECT_EQ(table->entries[0].score, 44);
    StoreLearning(table.get(), a ^ 1, 16, 55);  // the same book key
    EXPECT_EQ(table->count, 1);
    EXPECT_EQ(table->entries[0].score, 55);
    StoreLearning(table.get(), b, 4, -5);
    EXPECT_EQ(table->count, 2);
    EXPECT_EQ(ProbeLearning(table.get(), b, 4), -5);

    // Full: a new key is not added, a known one still improves.
    for (int32_t i = table->count; i < LearningCapacity; ++i) table->entries[i] = {static_cast<uint64_t>(i) + 1000, 4, 0};
    table->count = LearningCapacity;
    const uint64_t c = KeyOf(FenC);
    StoreLearning(table.get(), c, 40, 66);
    EXPECT_EQ(table->count, LearningCapacity);
    EXPECT_EQ(ProbeLearning(table.get(), c, 0), NoLearnedScore);
    StoreLearning(table.get(), b, 40, 77);
    EXPECT_EQ(ProbeLearning(table.get(), b, 40), 77);
}

namespace {

// One main-search node of the given ply and depth (quarter plies) on a fresh
// transposition table and the same move-ordering memory each time, so that
// two runs differ only by what the learning table adds.
int32_t SearchAtPly(const char* fen, int32_t ply, int32_t depth, int32_t alpha = -32765, int32_t beta = 32765) {
    const HistoryTables savedHistory = historyTables;
    ClearTransTable(&transTable);
    Position pos = PositionFromFen(fen);
    searchContext.stopFlag = 0;
    searchContext.rootDepth = 4;  // no input poll
    searchContext.nodeCount = 0;
    PvLine line;
    const int32_t score = SearchNode(&searchContext, &pos, ply, alpha, beta, depth, 1, 0, NoMove, &line);
    historyTables = savedHistory;
    return score;
}

}  // namespace

TEST(Learning, TheSearchTakesTheLearnedScoreTwoPliesBelowTheRoot) {
    LearningGuard guard;
    SearchStateGuard state;
    const char* quiet = "r3k3/pp3ppp/8/8/8/8/PP3PPP/R3K3 w - -";
    const char* inCheck = "r3k3/pp3ppp/8/8/8/8/PP3PPP/4K2r w - -";
    const char* bareKings = "4k3/8/8/8/8/8/8/4K3 w - -";
    const int32_t learned = 4321;
    struct Case {
        const char* fen;
        int32_t ply, depth, learning, limit, entryDepth;
        bool takesLearned;
    } cases[] = {
        {quiet, 2, 8, 1, 0, 8, true},
        {quiet, 2, 8, 1, 0, 12, true},
        {quiet, 2, 8, 1, 0, 4, false},   // the entry is too shallow
        {quiet, 2, 4, 1, 0, 4, true},    // one ply left: still probed
        {quiet, 2, 3, 1, 0, 0, false},   // below one ply the quiescence search answers
        {quiet, 1, 8, 1, 0, 40, false},  // only two plies below the root
        {quiet, 3, 8, 1, 0, 40, false},
        {quiet, 2, 8, 0, 0, 40, false},  // PositionLearning off
        {quiet, 2, 8, 1, 1, 40, false},  // UCI_LimitStrength on
        // In check the extension counts: depth 0 becomes one ply, and two
        // plies become three, more than an entry of two plies holds.
        {inCheck, 2, 0, 1, 0, 4, true},
        {inCheck, 2, 8, 1, 0, 12, true},
        {inCheck, 2, 8, 1, 0, 8, false},
        // The draw tests come first.
        {bareKings, 2, 8, 1, 0, 40, false},
    };
    for (const Case& c : cases) {
        engineParameters.positionLearning = c.learning;
        engineParameters.limitStrength = c.limit;
        learningTable.count = 0;
        const int32_t plain = SearchAtPly(c.fen, c.ply, c.depth);
        StoreLearning(&learningTable, KeyOf(c.fen), c.entryDepth, learned);
        const int32_t withEntry = SearchAtPly(c.fen, c.ply, c.depth);
        EXPECT_EQ(withEntry, c.takesLearned ? learned : plain)
            << c.fen << " ply " << c.ply << " depth " << c.depth << " learning " << c.learning << " limit " << c.limit
            << " entry " << c.entryDepth;
    }
    // Whatever the window, the learned score is the node's score.
    engineParameters.positionLearning = 1;
    engineParameters.limitStrength = 0;
    learningTable.count = 0;
    StoreLearning(&learningTable, KeyOf(quiet), 8, learned);
    EXPECT_EQ(SearchAtPly(quiet, 2, 8, -10, -9), learned);
    StoreLearning(&learningTable, KeyOf(quiet), 8, -learned);
    EXPECT_EQ(SearchAtPly(quiet, 2, 8, 100, 101), -learned);
    // An entry without a score lets the search go on.
    StoreLearning(&learningTable, KeyOf(quiet), 8, NoLearnedScore);
    learningTable.count = 0;
    const int32_t plain = SearchAtPly(quiet, 2, 8);
    StoreLearning(&learningTable, KeyOf(quiet), 8, NoLearnedScore);
    EXPECT_EQ(SearchAtPly(quiet, 2, 8), plain);
}
