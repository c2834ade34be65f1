// Book move choice with scripted draws: the highest roll wins, ties keep the
// earlier candidate, the guide book answers before the main book, and the
// main book reports infrequent and missing moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/movegen.h"
#include "book/bookprobe.h"
#include "eval/params.h"
#include "search/timecontrol.h"
#include "tests/book/book_test_support.h"

using namespace booktest;

namespace {

std::vector<int32_t> scriptedDraws;
size_t drawsTaken = 0;
std::vector<uint32_t> seeds;

void RecordSeed(uint32_t seed) { seeds.push_back(seed); }
int32_t ScriptedDraw() {
    const size_t i = drawsTaken++;
    return i < scriptedDraws.size() ? scriptedDraws[i] : 0;
}
int64_t FixedClock() { return 0x1234567890LL; }

struct Candidate {
    const char* move;
    int32_t weight;
};

class BookProbe : public testing::Test {
protected:
    void SetUp() override {
        ClearGlobalStore();
        analyse_ = engineParameters.analyse;
        engineParameters.analyse = 0;
        scriptedDraws.clear();
        drawsTaken = 0;
        seeds.clear();
        SetBookRandom(RecordSeed, ScriptedDraw);
        SetClockSource(FixedClock);
    }
    void TearDown() override {
        SetBookRandom(nullptr, nullptr);
        SetClockSource(nullptr);
        engineParameters.analyse = analyse_;
        ClearGlobalStore();
    }

    // Guide entries for the position after `moves`, in this order.
    static void AddGuide(const std::string& moves, const std::vector<Candidate>& candidates) {
        for (const Candidate& c : candidates)
            bookStore.guideEntries[bookStore.guideCount++] = {KeyAfter(moves), MoveWord(moves, c.move), c.weight};
    }
    // Main entries; the caller keeps the main book sorted where it matters.
    static void AddMain(const std::string& moves, const std::vector<Candidate>& candidates) {
        for (const Candidate& c : candidates)
            bookStore.mainEntries[bookStore.mainCount++] = {KeyAfter(moves), MoveWord(moves, c.move), c.weight};
    }
    static void AddMainWord(uint64_t key, Move move, int32_t weight) {
        bookStore.mainEntries[bookStore.mainCount++] = {key, move, weight};
    }
    // The move word of a coordinate text, whether or not it is legal there.
    static Move MoveWord(const std::string& moves, const char* text) {
        Position pos = PositionAfter(moves);
        return ParseMove(&pos, text);
    }

    struct Result {
        std::string move;
        std::string output;
        int32_t decision;
    };
    static Result Probe(const std::string& moves, int32_t verbose, int32_t decision = 0) {
        Position pos = PositionAfter(moves);
        const Position before = pos;
        testing::internal::CaptureStdout();
        const Move move = ProbeBook(&bookStore, &pos, verbose, &decision);
        Result r{move == NoMove ? "none" : MoveText(move), testing::internal::GetCapturedStdout(), decision};
        EXPECT_EQ(pos.key, before.key);
        EXPECT_EQ(pos.keyHistoryCount, before.keyHistoryCount);
        return r;
    }

    int32_t analyse_ = 0;
};

}  // namespace

TEST_F(BookProbe, GuideTakesTheHighestRollAndTiesKeepTheEarlier) {
    // Draw weights: e2e4 10 + 20 = 30, d2d4 none (weight 0), c2c4 5 + 20 = 25.
    struct Case {
        std::vector<int32_t> draws;
        const char* expected;
    };
    const Case cases[] = {
        {{3, 7}, "c2c4"},    // rolls 4 and 8
        {{29, 24}, "e2e4"},  // 30 and 25
        {{9, 9}, "e2e4"},    // 10 and 10: a tie keeps the earlier
        {{30, 0}, "e2e4"},   // 1 and 1
        {{0, 1}, "c2c4"},    // 1 and 2
        {{59, 48}, "e2e4"},  // 30 and 24
    };
    AddGuide("", {{"e2e4", 10}, {"d2d4", 0}, {"c2c4", 5}});
    for (const Case& c : cases) {
        scriptedDraws = c.draws;
        drawsTaken = 0;
        seeds.clear();
        const Result r = Probe("", 0);
        EXPECT_EQ(r.move, c.expected) << c.draws[0] << " " << c.draws[1];
        EXPECT_EQ(r.output, "e2e4d2d4c2c4");
        EXPECT_EQ(drawsTaken, 2u);  // one per drawn candidate
        EXPECT_EQ(seeds, std::vector<uint32_t>{0x34567890u});  // seeded once, from the clock
        EXPECT_EQ(r.decision, 0);
    }
}

TEST_F(BookProbe, VerboseGuideChoiceIsOneLine) {
    AddGuide("", {{"e2e4", 10}, {"d2d4", -100}, {"c2c4", 1}});
    scriptedDraws = {0, 5};
    const Result r = Probe("", 1);
    EXPECT_EQ(r.output, "info string  e2e4 30  d2d4?  c2c4 21  guide \n");
    EXPECT_EQ(r.move, "c2c4");
}

TEST_F(BookProbe, GuideWithoutPositiveWeightsGivesItsFirstCandidate) {
    AddGuide("", {{"d2d4", -100}, {"e2e4", 0}, {"g1f3", -4900}});
    const Result r = Probe("", 1);
    EXPECT_EQ(r.move, "d2d4");
    EXPECT_EQ(r.output, "info string  d2d4?  e2e4?  g1f3?  guide \n");
    EXPECT_EQ(drawsTaken, 0u);
    EXPECT_EQ(seeds.size(), 1u);
}

TEST_F(BookProbe, GuideBookAnswersBeforeTheMainBook) {
    AddGuide("", {{"g1f3", 1}});
    AddMain("", {{"e2e4", 1500}, {"d2d4", 99}});
    AddMain("e2e4", {{"c7c5", 300}});  // a known position behind a move the main book lacks
    AddMain("b2b3", {{"e7e5", 300}});
    const Result r = Probe("", 1, 0);
    EXPECT_EQ(r.move, "g1f3");
    EXPECT_EQ(r.output, "info string  g1f3 21  guide \n");
    EXPECT_EQ(r.decision, 0);  // neither infrequent nor missing moves are looked for
    EXPECT_EQ(drawsTaken, 1u);
}

TEST_F(BookProbe, GuideEntriesThatAreNoMoveHereLeaveTheChoiceToTheMainBook) {
    AddGuide("", {{"e7e5", 100}, {"e2e5", 100}});  // not moves of this position
    bookStore.guideEntries[bookStore.guideCount++] = {KeyAfter(""), 14092 | 0x10000, 100};  // no move word
    AddMain("", {{"d2d4", 300}});
    const Result r = Probe("", 1);
    EXPECT_EQ(r.move, "d2d4");
    EXPECT_EQ(r.output, "info string d2d4 300 \n");
}

TEST_F(BookProbe, MainBookDrawsAmongWeightsPlusFive) {
    struct Case {
        std::vector<Candidate> book;
        std::vector<int32_t> draws;
        const char* expected;
        size_t drawsUsed;
    };
    const Case cases[] = {
        {{{"e2e4", 100}, {"d2d4", 100}}, {4, 4}, "e2e4", 2},           // 5 and 5: tie
        {{{"e2e4", 100}, {"d2d4", 100}}, {4, 5}, "d2d4", 2},           // 5 and 6
        {{{"e2e4", 100}, {"d2d4", 100}}, {104, 103}, "e2e4", 2},       // 105 and 104
        {{{"e2e4", 100}, {"d2d4", 100}}, {105, 0}, "e2e4", 2},         // 1 and 1
        {{{"e2e4", 1499}, {"d2d4", 99}}, {0, 200}, "d2d4", 2},         // 1 and 97: nothing infrequent
        {{{"e2e4", 1500}, {"d2d4", 99}}, {0, 200}, "e2e4", 1},         // d2d4 is infrequent
        {{{"e2e4", 0}, {"d2d4", 7}, {"g1f3", -5}}, {3}, "d2d4", 1},    // only positive weights are drawn
    };
    for (const Case& c : cases) {
        ClearGlobalStore();
        AddMain("", c.book);
        scriptedDraws = c.draws;
        drawsTaken = 0;
        seeds.clear();
        const Result r = Probe("", 1);
        EXPECT_EQ(r.move, c.expected) << c.book[0].weight << "/" << c.book[1].weight;
        EXPECT_EQ(drawsTaken, c.drawsUsed);
        EXPECT_EQ(seeds, std::vector<uint32_t>{0x34567890u});
    }
}

TEST_F(BookProbe, MainBookOutputAndTheDecisionFlag) {
    struct Case {
        std::vector<Candidate> book;
        int32_t verbose;
        const char* output;
        int32_t decision;
        const char* move;
    };
    const Case cases[] = {
        {{{"g1f3", 120}}, 1, "info string g1f3 120 \n", 0, "g1f3"},
        {{{"g1f3", 120}}, 0, "", 0, "g1f3"},
        {{{"e2e4", 1500}, {"d2d4", 99}}, 1, "info string e2e4 1500 \ninfo string d2d4 infrequent  0 \n", 1, "e2e4"},
        {{{"e2e4", 1500}, {"d2d4", 99}}, 0, "d2d4 infrequent ", 1, "e2e4"},
        {{{"e2e4", 1499}, {"d2d4", 99}}, 1, "info string e2e4 1499 \ninfo string d2d4 99 \n", 0, "e2e4"},
        {{{"e2e4", 0}, {"d2d4", -100}}, 1, "info string e2e4? \ninfo string d2d4? \n", 0, "none"},
        {{{"e2e4", 0}, {"d2d4", -100}}, 0, "", 0, "none"},
    };
    for (const Case& c : cases) {
        ClearGlobalStore();
        AddMain("", c.book);
        const Result r = Probe("", c.verbose);
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(r.decision, c.decision);
        EXPECT_EQ(r.move, c.move);
    }
    // The probe sets the flag but never clears it.
    ClearGlobalStore();
    AddMain("", {{"g1f3", 120}});
    EXPECT_EQ(Probe("", 0, 1).decision, 1);
}

TEST_F(BookProbe, MissingMovesAreReportedOnceForEveryMainProbe) {
    // After 1.e2e4 the main book offers c7c5 only, but knows the positions
    // after e7e5 (and after c7c5, which is offered).
    AddMain("e2e4", {{"c7c5", 300}});
    AddMain("e2e4 e7e5", {{"g1f3", 300}});
    AddMain("e2e4 c7c5", {{"g1f3", 300}});
    Result r = Probe("e2e4", 1);
    EXPECT_EQ(r.output, "info string c7c5 300 \ninfo string missing e7e5\n");
    EXPECT_EQ(r.decision, 1);
    EXPECT_EQ(r.move, "c7c5");

    // Printed without verbose too; with no candidate every legal move into a
    // known position is missing.
    r = Probe("e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4", 0);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.decision, 0);
    AddMain("e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6", {{"e1g1", 300}});
    AddMain("e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 b7b5", {{"a4b3", 300}});
    r = Probe("e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4", 0);
    // Quiet moves come in the picker's order: by history, then generation order.
    EXPECT_TRUE(r.output == "info string missing b7b5\ninfo string missing g8f6\n" ||
                r.output == "info string missing g8f6\ninfo string missing b7b5\n")
        << r.output;
    EXPECT_EQ(r.decision, 1);
    EXPECT_EQ(r.move, "none");

    // Weights of 0 or less: no move, and one report.
    ClearGlobalStore();
    AddMain("", {{"e2e4", 0}, {"d2d4", -100}});
    AddMain("g1f3", {{"g8f6", 1}});
    r = Probe("", 0);
    EXPECT_EQ(r.output, "info string missing g1f3\n");
    EXPECT_EQ(r.move, "none");
    EXPECT_EQ(r.decision, 1);
}

TEST_F(BookProbe, MissingMovesFromABookFileInKeyOrderAsFromAScan) {
    // A book file in key order: the known positions after 1.e2e4 are looked up
    // by halving; the answers must be those of a scan of every entry.
    ScratchDirectory dir;
    std::vector<BookEntry> entries;
    for (const char* reply : {"e7e5", "c7c5", "g8f6", "d7d5", "a7a6"})
        entries.push_back({KeyAfter(std::string("e2e4 ") + reply), MoveWord("", "g1f3"), 50});
    entries.push_back({KeyAfter("e2e4"), MoveWord("e2e4", "c7c5"), 300});
    for (uint64_t i = 1; i <= 500; ++i) entries.push_back({(i * 0x9E3779B97F4A7C15ULL) >> 2, 1234, 7});
    std::sort(entries.begin(), entries.end(), [](const BookEntry& a, const BookEntry& b) { return a.key < b.key; });
    std::string text;
    for (const BookEntry& e : entries)
        text += std::to_string(e.key) + ", " + std::to_string(e.move) + ", " + std::to_string(e.weight) + " \n";
    WriteTextFile("sorted.wtf", text);
    ASSERT_EQ(LoadBookFile(&bookStore, "sorted.wtf"), 1);
    ASSERT_EQ(bookStore.mainCount, static_cast<int32_t>(entries.size()));
    ASSERT_EQ(bookStore.mainSortedCount, bookStore.mainCount);
    const Result halved = Probe("e2e4", 0);
    bookStore.mainSortedCount = -1;  // the same book, scanned
    const Result scanned = Probe("e2e4", 0);
    EXPECT_EQ(halved.output, scanned.output);
    for (const char* missing : {"e7e5", "g8f6", "d7d5", "a7a6"})
        EXPECT_NE(halved.output.find(std::string("missing ") + missing + "\n"), std::string::npos) << missing;
    EXPECT_EQ(halved.output.find("missing c7c5"), std::string::npos);

    // A file out of key order is never searched by halving.
    std::reverse(entries.begin(), entries.end());
    text.clear();
    for (const BookEntry& e : entries)
        text += std::to_string(e.key) + ", " + std::to_string(e.move) + ", " + std::to_string(e.weight) + " \n";
    WriteTextFile("unsorted.wtf", text);
    ASSERT_EQ(LoadBookFile(&bookStore, "unsorted.wtf"), 1);
    EXPECT_NE(bookStore.mainSortedCount, bookStore.mainCount);
}

TEST_F(BookProbe, IllegalMovesIntoKnownPositionsAreNotMissing) {
    // Black is in check from the queen on h5: only g7g6 is legal.
    const std::string line = "e2e4 f7f6 d1h5";
    Position pos = PositionAfter(line);
    UndoRecord undo;
    const Move a7a6 = ParseMove(&pos, "a7a6");
    ASSERT_TRUE(IsPseudoLegal(&pos, a7a6));
    MakeMove(&pos, a7a6, &undo);
    AddMainWord(GetBookKey(&pos), MoveWord("", "g1f3"), 100);  // the position after the illegal move
    AddMain(line + " g7g6", {{"h5g6", 100}});
    const Result r = Probe(line, 0);
    EXPECT_EQ(r.output, "info string missing g7g6\n");
    EXPECT_EQ(r.decision, 1);
}

TEST_F(BookProbe, AnalyseTurnsTheBookOff) {
    AddGuide("", {{"e2e4", 100}});
    AddMain("", {{"d2d4", 99}, {"e2e4", 1500}});
    engineParameters.analyse = 1;
    const Result r = Probe("", 1, 0);
    EXPECT_EQ(r.move, "none");
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.decision, 0);
    EXPECT_TRUE(seeds.empty());
    EXPECT_EQ(bookStore.foundCount, 0);
}

TEST_F(BookProbe, TheSkipScanFindsEveryPartOfALargeSortedBook) {
    const uint64_t key = KeyAfter("");
    ASSERT_GT(key, 100000u);
    const Move e2e4 = MoveWord("", "e2e4");
    for (int32_t at : {0, 1, 9999, 10000, 10001, 15000, 19999, 20000, 29999}) {
        ClearGlobalStore();
        for (int32_t i = 0; i < 20000; ++i) AddMainWord(key - at + i, e2e4, 300);
        const Result r = Probe("", 0);
        if (at < 20000) {
            EXPECT_EQ(r.move, "e2e4") << at;
            EXPECT_EQ(bookStore.foundCount, 1) << at;
        } else {
            EXPECT_EQ(r.move, "none") << at;  // every key of the book is smaller
        }
    }
}

TEST_F(BookProbe, RepeatedPairsAreCandidatesOfTheirOwn) {
    AddMain("", {{"e2e4", 200}, {"e2e4", 300}});
    scriptedDraws = {0, 1};
    const Result r = Probe("", 1);
    EXPECT_EQ(r.output, "info string e2e4 200 \ninfo string e2e4 300 \n");
    EXPECT_EQ(bookStore.foundCount, 2);
    EXPECT_EQ(drawsTaken, 2u);
}

TEST_F(BookProbe, ImpossibleMoveWordsAreDropped) {
    const uint64_t key = KeyAfter("");
    const Move e2e4 = MoveWord("", "e2e4");
    AddMainWord(key, -1, 500);
    AddMainWord(key, 0, 500);
    AddMainWord(key, e2e4 | 0x8000, 500);
    AddMainWord(key, e2e4 - (3 << 12), 500);  // e2e4 without its double-push kind
    AddMainWord(key, MoveWord("", "e7e5"), 500);
    AddMainWord(key, e2e4, 500);
    AddMainWord(key, INT32_MIN, 500);
    const Result r = Probe("", 1);
    EXPECT_EQ(r.output, "info string e2e4 500 \n");
    EXPECT_EQ(bookStore.foundCount, 1);
    EXPECT_EQ(r.move, "e2e4");

    // Pseudo-legal moves that leave the king in check are no book moves either.
    ClearGlobalStore();
    AddMain("e2e4 f7f6 d1h5", {{"a7a6", 500}, {"g7g6", 500}});
    EXPECT_EQ(Probe("e2e4 f7f6 d1h5", 1).output, "info string g7g6 500 \n");
}

TEST_F(BookProbe, AtMostAHundredCandidatesAreKept) {
    AddMain("", std::vector<Candidate>(150, {"e2e4", 100}));
    bookStore.foundMoves[0] = NoMove;
    const Result r = Probe("", 0);
    EXPECT_EQ(bookStore.foundCount, MaxBookCandidates);
    EXPECT_EQ(drawsTaken, static_cast<size_t>(MaxBookCandidates));
    EXPECT_EQ(r.move, "e2e4");

    ClearGlobalStore();
    AddGuide("", std::vector<Candidate>(1, {"e2e4", 1}));
    for (int32_t i = 0; i < 120; ++i) AddGuide("", {{"d2d4", 1}});
    Probe("", 0);
    EXPECT_EQ(bookStore.foundCount, MaxBookCandidates);
}

TEST_F(BookProbe, HugeWeightsStayInRange) {
    AddGuide("", {{"e2e4", INT32_MAX}});
    scriptedDraws = {INT32_MAX - 1};
    Result r = Probe("", 1);
    EXPECT_EQ(r.output, "info string  e2e4 2147483647  guide \n");
    EXPECT_EQ(r.move, "e2e4");

    ClearGlobalStore();
    AddMain("", {{"e2e4", INT32_MAX}, {"d2d4", INT32_MAX}});
    scriptedDraws = {INT32_MAX, INT32_MAX - 1};  // rolls 2^31 and 2^31 - 1
    r = Probe("", 0);
    EXPECT_EQ(r.move, "e2e4");
}
