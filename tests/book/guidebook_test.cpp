// Guide books: annotation weights, the excluded side, the error message of
// guide files, the start-up loading of both books, and the built-in book.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/movetext.h"
#include "board/positioncommand.h"
#include "book/bookprobe.h"
#include "book/guidebook.h"
#include "eval/params.h"
#include "tests/book/book_test_support.h"

using namespace booktest;

namespace {

// The guide weights of every move entered for the position after `moves`.
std::map<std::string, int32_t> GuideWeights(const BookStore* store, const std::string& moves) {
    // The key is taken once, as every entry of the position carries the same one. An empty `moves`
    // stands for the start position.
    const uint64_t key = KeyAfter(moves);
    std::map<std::string, int32_t> weights;
    // Entries are found by a scan of the whole filled part of the array, so nothing here depends
    // on their order. Weights are added up, which means two entries for the same move would look
    // like one; tests that care about merging have to check `guideCount` as well.
    for (int32_t i = 0; i < store->guideCount; ++i)
        if (store->guideEntries[i].key == key) weights[MoveText(store->guideEntries[i].move)] += store->guideEntries[i].weight;
    return weights;
}

// Guide moves of a position in guide-book order.
std::vector<std::string> GuideOrder(const BookStore* store, const std::string& moves) {
    // Unlike the weight map, which sorts by move text, this keeps the order of the entries and
    // would show a move twice if it had been entered twice.
    const uint64_t key = KeyAfter(moves);
    std::vector<std::string> order;
    for (int32_t i = 0; i < store->guideCount; ++i)
        if (store->guideEntries[i].key == key) order.push_back(MoveText(store->guideEntries[i].move));
    return order;
}

// Splits at every single blank and keeps empty words, so "a  b" gives "a", "" and "b". Because
// `start` may equal the size, a trailing blank yields an empty last word and an empty line yields
// one empty word. The result therefore has at least one element and `w[0]` can be read without a
// check.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        // The last word has no blank after it. Moving `end` to the size makes `start` become size
        // + 1 below, which ends the loop.
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

TEST(BookGuide, MarksGiveTheWeightOfTheFirstRuleThatApplies) {
    struct Case {
        const char* word;
        int32_t weight;
    };
    const Case cases[] = {
        {"e2e4", 1},       {"e2e4!!", 900},   {"e2e4??", -4900}, {"e2e4!", 100},  {"e2e4?", -100},
        {"e2e4!?", 100},   {"e2e4?!", 100},   {"e2e4!!??", 900}, {"e2e4\?\?!", -4900}, {"e2e4?!?", 100},
        {"e2e4\r", 1},     {"e2e4x!", 100},
    };
    // One position serves all lines and is never set up here, so ParseGuideLine has to start each
    // line from the start position itself. The same holds wherever these tests reuse `pos`.
    Position pos;
    auto store = NewStore();
    for (const Case& c : cases) {
        // Setting the count to 0 empties the book. Without it the weights of e2e4 would add up
        // from case to case.
        store->guideCount = 0;
        // The weight is checked twice: straight from the word, and then as it arrives in the book
        // through the line parser.
        EXPECT_EQ(GetGuideWeight(c.word), c.weight) << c.word;
        EXPECT_EQ(ParseGuideLine(store.get(), &pos, c.word, EnterBothSides), 0) << c.word;
        EXPECT_EQ(GuideWeights(store.get(), ""), (std::map<std::string, int32_t>{{"e2e4", c.weight}})) << c.word;
    }
}

TEST(BookGuide, LinesSumTheWeightsOfTheirMoves) {
    Position pos;
    auto store = NewStore();
    EXPECT_EQ(ParseGuideLine(store.get(), &pos, "e2e4 e7e5", EnterBothSides), 0);
    EXPECT_EQ(ParseGuideLine(store.get(), &pos, "e2e4! c7c5", EnterBothSides), 0);
    // The two lines give e2e4 the weights 1 and 100, together 101.
    EXPECT_EQ(GuideWeights(store.get(), ""), (std::map<std::string, int32_t>{{"e2e4", 101}}));
    EXPECT_EQ(GuideWeights(store.get(), "e2e4"), (std::map<std::string, int32_t>{{"c7c5", 1}, {"e7e5", 1}}));
    // Four words but three entries: the second e2e4 is added to the existing entry. The summed map
    // cannot show this, the count can.
    EXPECT_EQ(store->guideCount, 3);

    store->guideCount = 0;
    // Each mark counts for its own move only: the bad first move does not lower the weight of the
    // reply.
    ParseGuideLine(store.get(), &pos, "e2e4?? e7e5!!", EnterBothSides);
    EXPECT_EQ(GuideWeights(store.get(), ""), (std::map<std::string, int32_t>{{"e2e4", -4900}}));
    EXPECT_EQ(GuideWeights(store.get(), "e2e4"), (std::map<std::string, int32_t>{{"e7e5", 900}}));

    // Transpositions meet in one position.
    store->guideCount = 0;
    ParseGuideLine(store.get(), &pos, "g1f3 g8f6 d2d4", EnterBothSides);
    ParseGuideLine(store.get(), &pos, "d2d4 g8f6 g1f3 e7e6", EnterBothSides);
    ParseGuideLine(store.get(), &pos, "d2d4 g8f6! g1f3 e7e6", EnterBothSides);
    // The second and third lines each give e7e6 a weight of 1. The first line ends before a reply
    // and adds nothing here.
    EXPECT_EQ(GuideWeights(store.get(), "d2d4 g8f6 g1f3"), (std::map<std::string, int32_t>{{"e7e6", 2}}));
    // g8f6 is entered once plain and once with "!", so 1 + 100. The g8f6 of the first line belongs
    // to the position after g1f3 and does not count here.
    EXPECT_EQ(GuideWeights(store.get(), "d2d4"), (std::map<std::string, int32_t>{{"g8f6", 101}}));
}

TEST(BookGuide, TheExcludedSidePlaysButEntersNothing) {
    struct Case {
        int32_t excluded;
        // The part before the colon is the list of moves that leads to the position; it is empty
        // for the start position, as in ": e2e4". The strings stand in the order in which the
        // entries are made.
        std::vector<std::string> entered;  // "position: move"
    };
    const Case cases[] = {
        {White, {"e2e4: e7e5", "e2e4 e7e5 g1f3: b8c6"}},
        {Black, {": e2e4", "e2e4 e7e5: g1f3"}},
        {EnterBothSides, {": e2e4", "e2e4: e7e5", "e2e4 e7e5: g1f3", "e2e4 e7e5 g1f3: b8c6"}},
    };
    for (const Case& c : cases) {
        Position pos;
        auto store = NewStore();
        EXPECT_EQ(ParseGuideLine(store.get(), &pos, "e2e4 e7e5 g1f3 b8c6", c.excluded), 0);
        // This has to stop the test on a mismatch, because the loop below uses `guideCount` as the
        // bound for indexing `c.entered`.
        ASSERT_EQ(store->guideCount, static_cast<int32_t>(c.entered.size())) << c.excluded;
        for (int32_t i = 0; i < store->guideCount; ++i) {
            const std::string& e = c.entered[i];
            // For "e2e4: e7e5" the colon is at index 4, so the position is "e2e4", and the move
            // starts two characters later, after the colon and the blank.
            const std::string before = e.substr(0, e.find(':'));
            EXPECT_EQ(store->guideEntries[i].key, KeyAfter(before)) << e;
            EXPECT_EQ(MoveText(store->guideEntries[i].move), e.substr(e.find(':') + 2)) << e;
            EXPECT_EQ(store->guideEntries[i].weight, 1);
        }
        // Every move was played.
        EXPECT_EQ(pos.key, PositionAfter("e2e4 e7e5 g1f3 b8c6").key);
    }
}

TEST(BookGuide, FilesReportLinesThatHoldNoLegalMove) {
    struct Case {
        std::string line;           // as it stands in the file
        int32_t entered;            // moves entered
        bool error;                 // the line is reported
    };
    // Moves ahead of the failing word stay in the book: "e2e4 e7e5 e4e5 d7d5" keeps two entries
    // and never reaches d7d5. A semicolon marks a comment only as the first character of the line;
    // after a blank it is an ordinary word that fails.
    const std::vector<Case> cases = {
        {"e2e4 e7e5\n", 2, false},
        {"e2e4 e7e5\r\n", 2, false},        // the carriage return rides on the last move
        {"e2e4 e7e5 \n", 2, true},          // the last word is the line feed alone
        {"e2e4 e7e5", 2, false},            // a last line without line end
        {"\n", 0, true},
        {" ;comment\n", 0, true},
        {";comment e2e4\n", 0, false},      // a comment is skipped
        {"e2e4 e7e5 e4e5 d7d5\n", 2, true}, // a blocked pawn
        {"e2e4 f7f6 d1h5 a7a6\n", 3, true}, // leaves the king in check
        {"e2e4 e7e5 g1f3 e8e7 f1e2 e7e8 e1f1\n", 7, false},
        {"e2 e7e5\n", 0, true},
        {"i2i4\n", 0, true},
        {"e7e5\n", 0, true},                // not White's piece
        {"e2e4 %s%n%d\n", 1, true},         // printed as plain text
        {"e2e4n e7e5\n", 2, false},         // a fifth letter on a double push is ignored
        {"e2e3n\n", 0, true},               // ...but makes a single step a promotion
    };
    for (const Case& c : cases) {
        ScratchDirectory dir;
        WriteTextFile("guide.txt", c.line);
        Position pos;
        auto store = NewStore();
        store->guideCount = 5;  // a file replaces the guide book
        testing::internal::CaptureStdout();
        // The result is 1 even for lines in error: it tells that the file was read, not that its
        // lines were good.
        EXPECT_EQ(LoadGuideFile(store.get(), &pos, "guide.txt", EnterBothSides), 1);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(store->guideCount, c.entered) << c.line;
        // The message repeats the line with its own line feed and then adds another, so a reported
        // line is followed by an empty one.
        EXPECT_EQ(output, c.error ? "Guide book error: " + c.line + "\n" : "") << c.line;
    }
}

TEST(BookGuide, LongFileLinesAreParsedInPieces) {
    ScratchDirectory dir;
    // 50 words of "g1f3 " give 250 characters: the piece of 249 ends in "g1f3",
    // and the rest, a lone blank and the line feed, is a line of its own.
    std::string line;
    // The knights go out and back, so the start position returns after every four words and any
    // number of words stays legal.
    for (int i = 0; i < 50; ++i) line += i % 4 == 0 ? "g1f3 " : i % 4 == 1 ? "g8f6 " : i % 4 == 2 ? "f3g1 " : "f6g8 ";
    WriteTextFile("guide.txt", line + "\n");
    Position pos;
    auto store = NewStore();
    testing::internal::CaptureStdout();
    LoadGuideFile(store.get(), &pos, "guide.txt", EnterBothSides);
    // The second piece is a blank and a line feed. Printed after "Guide book error: " it gives two
    // blanks in a row, then its own line feed and the one of the message.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Guide book error:  \n\n");
    // Four positions repeat, so four entries whose weights count the repetitions.
    EXPECT_EQ(store->guideCount, 4);
    // Of the 50 words, g1f3 stands at indices 0, 4, ... 48, which is 13 times; f6g8 stands at 3,
    // 7, ... 47, which is 12 times.
    EXPECT_EQ(GuideWeights(store.get(), ""), (std::map<std::string, int32_t>{{"g1f3", 13}}));
    EXPECT_EQ(GuideWeights(store.get(), "g1f3 g8f6 f3g1"), (std::map<std::string, int32_t>{{"f6g8", 12}}));
}

TEST(BookGuide, MissingFilesLeaveTheGuideBookAsItWas) {
    ScratchDirectory dir;
    Position pos;
    auto store = NewStore();
    // Puts two entries in the book, so that a load which cleared it before finding the file
    // missing would be noticed.
    ParseGuideLine(store.get(), &pos, "d2d4 d7d5", EnterBothSides);
    testing::internal::CaptureStdout();
    // A missing file is told by the result 0 alone; nothing is printed.
    EXPECT_EQ(LoadGuideFile(store.get(), &pos, "books/none.txt", EnterBothSides), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(store->guideCount, 2);

    // A file whose every line fails still replaces the book.
    WriteTextFile("bad.txt", "x\ny\n");
    testing::internal::CaptureStdout();
    // Being opened is what decides: the old entries go although no new one comes in, and the
    // result is still 1.
    EXPECT_EQ(LoadGuideFile(store.get(), &pos, "bad.txt", EnterBothSides), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Guide book error: x\n\nGuide book error: y\n\n");
    EXPECT_EQ(store->guideCount, 0);
}

TEST(BookGuide, StartUpLoadsTheBooksThatExist) {
    Position pos;
    // A reference copy of the built-in book, to compare with the store that LoadBooks fills when
    // neither file exists.
    auto builtIn = NewStore();
    LoadBuiltInGuide(builtIn.get(), &pos);
    // With an empty reference the comparison of the last case would hold without showing anything.
    ASSERT_GT(builtIn->guideCount, 0);

    struct Case {
        bool bigBook;
        bool guideBook;
        int32_t mainCount;
        int32_t guideCount;  // -1: the built-in guide book
    };
    // The built-in guide is used only if both files are missing. With a big book alone the guide
    // book stays empty, and with a guide file alone the main book does.
    const Case cases[] = {
        {true, true, 2, 3},
        {true, false, 2, 0},
        {false, true, 0, 3},
        {false, false, 0, -1},
    };
    for (const Case& c : cases) {
        ScratchDirectory dir;
        if (c.bigBook) WriteTextFile("bigbook.wtf", "5, 1350, 12 \n6, 14092, 3 \n");
        // The first line is a comment, so the three entries come from the second line.
        if (c.guideBook) WriteTextFile("guidebook.txt", "; three moves\nd2d4 d7d5 c2c4\n");
        auto store = NewStore();
        // Counts left over from earlier. A missing file must lead to 0 here, unlike LoadGuideFile,
        // which leaves the count as it was.
        store->mainCount = 9;
        store->guideCount = 9;
        testing::internal::CaptureStdout();
        LoadBooks(store.get(), &pos);
        // Missing books are no error at start-up, so nothing may be printed in any of the four
        // cases.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(store->mainCount, c.mainCount);
        if (c.guideCount >= 0) {
            EXPECT_EQ(store->guideCount, c.guideCount);
        } else {
            // The counts must agree before the comparison below, which takes its length from one
            // of them. Comparing the bytes covers keys, moves, weights and order at once.
            ASSERT_EQ(store->guideCount, builtIn->guideCount);
            EXPECT_EQ(std::memcmp(store->guideEntries, builtIn->guideEntries, sizeof(BookEntry) * store->guideCount), 0);
        }
    }
}

TEST(BookGuide, BuiltInLinesAreAllLegal) {
    int32_t lines = 0;
    // The list has no stored length: a null pointer marks its end.
    for (const char* const* line = builtInGuideLines; *line; ++line, ++lines) {
        Position pos;
        SetPositionFromFen(&pos, StartPositionFen);
        for (const std::string& w : Words(*line)) {
            std::string move = w;
            // The mark is a judgement and not part of the move, so "b1c3?" is looked up as "b1c3".
            move.erase(std::remove(move.begin(), move.end(), '?'), move.end());
            // A failure ends the test at once, because every later word of the line is read in the
            // position that this move leads to.
            ASSERT_NE(ParseLegalMove(&pos, move.c_str()), NoMove) << w << " in " << *line;
            ApplyMoveList(&pos, move.c_str());
        }
    }
    // An empty list would pass the loop above without a single check.
    EXPECT_GT(lines, 0);
    Position pos;
    auto store = NewStore();
    testing::internal::CaptureStdout();
    LoadBuiltInGuide(store.get(), &pos);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The real built-in guide book, once its lines are in place.
class BookBuiltInGuide : public testing::Test {
protected:
    // Runs before each test of the fixture, so every test gets a freshly loaded store. The output
    // is kept because loading is over before the test body starts.
    void SetUp() override {
        store_ = NewStore();
        Position pos;
        testing::internal::CaptureStdout();
        LoadBuiltInGuide(store_.get(), &pos);
        loadOutput_ = testing::internal::GetCapturedStdout();
    }
    std::unique_ptr<BookStore> store_;
    std::string loadOutput_;
};

TEST_F(BookBuiltInGuide, LoadsWithoutErrorsWithinItsSize) {
    EXPECT_EQ(loadOutput_, "");
    EXPECT_EQ(loadOutput_.find("Guide book error: "), std::string::npos);
    EXPECT_LE(store_->guideCount, 8814);
    EXPECT_GT(store_->guideCount, 0);
    int32_t lines = 0;
    while (builtInGuideLines[lines]) ++lines;
    // The counts of lines, words and marks and the weights below describe the exact contents of
    // the list. A change to a line has to be carried through to all of them.
    EXPECT_EQ(lines, 977);
    EXPECT_STREQ(builtInGuideLines[0], "b1c3? c7c5 e2e4 b8c6 f2f4? e7e6 g1f3 d7d5 f1b5 g8e7");
}

TEST_F(BookBuiltInGuide, LinesHaveTheirFormAndGroups) {
    const std::vector<std::string> groups = {"b1c3", "b2b3", "b2b4", "c2c4", "d2d4", "e2e3",
                                             "e2e4", "f2f4", "g1f3", "g2g3", "g2g4"};
    const std::vector<std::string> unmarkedGroups = {"c2c4", "d2d4", "e2e4", "g1f3"};
    int32_t words = 0, marked = 0;
    size_t group = 0;
    // The group index may jump over a group without failing, so the groups that were really met
    // are noted and checked at the end.
    std::vector<bool> seen(groups.size(), false);
    for (const char* const* line = builtInGuideLines; *line; ++line) {
        const std::string text = *line;
        // 14 characters are three words of four letters and the two blanks between them.
        EXPECT_GE(text.size(), 14u) << text;
        EXPECT_LE(text.size(), 190u) << text;
        // A double blank would give an empty word when the line is split.
        EXPECT_EQ(text.find("  "), std::string::npos) << text;
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.front(), ' ') << text;
        EXPECT_NE(text.back(), ' ') << text;
        const std::vector<std::string> w = Words(text);
        EXPECT_GE(w.size(), 3u) << text;
        EXPECT_LE(w.size(), 38u) << text;
        for (const std::string& word : w) {
            ++words;
            // Only a single "?" is allowed in the built-in lines; "!" or a double mark fails the
            // check below.
            const bool mark = word.size() == 5 && word[4] == '?';
            marked += mark;
            EXPECT_TRUE(word.size() == 4 || mark) << word << " in " << text;
            EXPECT_TRUE(HasMoveSquares(word.c_str())) << word << " in " << text;
        }
        // Groups by first move, in their order; outside the four main first
        // moves the first move is marked.
        const std::string first = w[0].substr(0, 4);
        while (group < groups.size() && groups[group] != first) ++group;
        // The index only moves forward. If a b1c3 line came after the c2c4 group, the search would
        // run to the end of the list and fail here, before `seen` is indexed.
        ASSERT_LT(group, groups.size()) << "out of group order: " << text;
        seen[group] = true;
        const bool main = std::find(unmarkedGroups.begin(), unmarkedGroups.end(), first) != unmarkedGroups.end();
        // A first word of five characters is a marked one, so this demands the mark outside the
        // four main moves and forbids it for them.
        EXPECT_EQ(w[0].size() == 5, !main) << text;
    }
    EXPECT_EQ(words, 17523);
    EXPECT_EQ(marked, 505);
    for (size_t i = 0; i < groups.size(); ++i) EXPECT_TRUE(seen[i]) << groups[i];
}

TEST_F(BookBuiltInGuide, GivesTheWeightsOfTheMainPositions) {
    using Weights = std::map<std::string, int32_t>;
    // An unmarked line adds 1 and a marked one takes away 100, so the weights account for all
    // lines: 535 + 324 + 55 + 46 = 960 unmarked ones, and -1700 in total for 17 marked ones,
    // together 977.
    EXPECT_EQ(GuideWeights(store_.get(), ""), (Weights{{"e2e4", 535},
                                                       {"d2d4", 324},
                                                       {"c2c4", 55},
                                                       {"g1f3", 46},
                                                       {"g2g4", -100},
                                                       {"b1c3", -200},
                                                       {"b2b3", -200},
                                                       {"f2f4", -200},
                                                       {"b2b4", -300},
                                                       {"g2g3", -300},
                                                       {"e2e3", -400}}));
    // The replies add up to the 535 lines that open with e2e4: 197 + 152 + 76 + 62 = 487 unmarked,
    // and 48 marked ones behind the -4800.
    EXPECT_EQ(GuideWeights(store_.get(), "e2e4"), (Weights{{"e7e5", 197},
                                                           {"c7c5", 152},
                                                           {"c7c6", 76},
                                                           {"e7e6", 62},
                                                           {"g7g6", -200},
                                                           {"g8f6", -500},
                                                           {"b8c6", -600},
                                                           {"d7d6", -1500},
                                                           {"d7d5", -2000}}));
    // Likewise 177 + 121 + 4 = 302 unmarked and 22 marked replies make the 324 lines that open
    // with d2d4.
    EXPECT_EQ(GuideWeights(store_.get(), "d2d4"), (Weights{{"g8f6", 177},
                                                           {"d7d5", 121},
                                                           {"e7e6", 4},
                                                           {"c7c6", -100},
                                                           {"g7g6", -100},
                                                           {"d7d6", -200},
                                                           {"c7c5", -400},
                                                           {"f7f5", -1400}}));
    // The order is that of first entry, and so follows the groups of the lines rather than the
    // weights.
    EXPECT_EQ(GuideOrder(store_.get(), ""), (std::vector<std::string>{"b1c3", "b2b3", "b2b4", "c2c4", "d2d4", "e2e3",
                                                                      "e2e4", "f2f4", "g1f3", "g2g3", "g2g4"}));
}

namespace {
// A constant draw makes the choice repeatable; together with the ignored seed it removes all
// chance from the probe.
int32_t zeroDraw() { return 0; }
void ignoreSeed(uint32_t) {}
}  // namespace

TEST_F(BookBuiltInGuide, VerboseProbeListsTheStartMovesInGuideOrder) {
    // The probe reads the global store: lend it the built-in book.
    const int32_t mainCount = bookStore.mainCount, guideCount = bookStore.guideCount;
    const int32_t analyse = engineParameters.analyse;
    engineParameters.analyse = 0;
    // With an empty main book the answer can only come from the guide entries.
    bookStore.mainCount = 0;
    bookStore.guideCount = store_->guideCount;
    std::memcpy(bookStore.guideEntries, store_->guideEntries, sizeof(BookEntry) * store_->guideCount);
    SetBookRandom(ignoreSeed, zeroDraw);
    Position pos = PositionAfter("");
    int32_t decision = 0;
    testing::internal::CaptureStdout();
    const Move move = ProbeBook(&bookStore, &pos, 1, &decision);
    const std::string output = testing::internal::GetCapturedStdout();
    SetBookRandom(nullptr, nullptr);
    bookStore.mainCount = mainCount;
    bookStore.guideCount = guideCount;
    engineParameters.analyse = analyse;

    // Each number shown is the guide weight plus 20: c2c4 has 55 and shows 75, e2e4 has 535 and
    // shows 555. Moves with a negative weight show "?" in place of a number, and the list keeps
    // the order of the guide book.
    EXPECT_EQ(output,
              "info string  b1c3?  b2b3?  b2b4?  c2c4 75  d2d4 344  e2e3?  e2e4 555  f2f4?  g1f3 66  g2g3?  g2g4? "
              " guide \n");
    EXPECT_EQ(MoveText(move), "c2c4");  // every roll is 1: the first drawn candidate keeps it
    EXPECT_EQ(decision, 0);
}
