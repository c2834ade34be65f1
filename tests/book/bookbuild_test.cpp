// Book building: feed marks, the excluded side, the check of new moves, feed
// files and their counters, the "feedbook" and "bookdoctor" commands in
// process and through the real binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "book/bookbuild.h"
#include "book/bookprobe.h"
#include "book/guidebook.h"
#include "eval/params.h"
#include "tests/book/book_test_support.h"
#include "tests/support/engine_process.h"

using namespace booktest;

namespace {

// A book entry in readable form: the moves leading to its position stand in for the hashed key, so
// a failing comparison can be understood.
struct Entry {
    std::string before;  // moves from the start position
    std::string move;
    int32_t weight;
};

// The main book as entries relative to the given positions (every entry must
// belong to one of them), in store order.
std::vector<Entry> Describe(const BookStore* store, const std::vector<std::string>& positions) {
    std::vector<Entry> out;
    for (int32_t i = 0; i < store->mainCount; ++i) {
        const BookEntry& e = store->mainEntries[i];
        // An entry whose key matches none of the given positions keeps "?", which makes the
        // comparison with the expected book fail visibly.
        std::string before = "?";
        // Deleting sets the key to 0 but leaves the slot, its move and its weight in place, so
        // such entries still show up in store order.
        if (e.key == 0) before = "deleted";
        for (const std::string& p : positions)
            if (KeyAfter(p) == e.key) before = p;
        out.push_back({before, MoveText(e.move), e.weight});
    }
    return out;
}

// Both operators stand in Entry's own namespace, where GoogleTest finds them by argument-dependent
// lookup: one to compare vectors of entries, the other to print them on failure.
bool operator==(const Entry& a, const Entry& b) { return a.before == b.before && a.move == b.move && a.weight == b.weight; }
std::ostream& operator<<(std::ostream& o, const Entry& e) { return o << "{" << e.before << ": " << e.move << " " << e.weight << "}"; }

// The text that a sorted book of these entries has in "newbook.wtf".
std::string SortedBookText(const std::vector<Entry>& entries) {
    // Key and weight are kept beside the finished text because the order is numeric; sorting the
    // text itself would put key 10 before key 9.
    struct Line {
        uint64_t key;
        int32_t weight;
        std::string text;
    };
    std::vector<Line> lines;
    for (const Entry& e : entries)
        lines.push_back({KeyAfter(e.before), e.weight, BookLine(KeyAfter(e.before), MoveAfter(e.before, e.move.c_str()), e.weight)});
    // Ascending by key, then by weight, so the strongest move of a position comes last in its
    // group. Entries equal in both keep the order in which the test lists them.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.key < b.key || (a.key == b.key && a.weight < b.weight); });
    std::string text;
    for (const Line& l : lines) text += l.text;
    return text;
}

// The check of new moves, replaced by scripted scores.
struct CheckCall {
    // The key is taken at the time of the call, which lets a test tell whether the move had
    // already been played on the board.
    uint64_t key;
    int32_t plies;
    std::string move;
};
// These are globals because the check is installed as a plain function, which has no access to the
// fixture's members. SetUp resets both for each test.
std::vector<CheckCall> checkCalls;
int32_t checkScore = 0;
int32_t ScriptedCheck(SearchContext*, Position* pos, int32_t plies, Move move) {
    checkCalls.push_back({GetBookKey(pos), plies, MoveText(move)});
    return checkScore;
}

// Replaces the search behind the feed with ScriptedCheck, so that weights follow from checkScore
// alone, and gives each test an empty store. pos_ needs no setup, as each fed line starts again
// from the start position.
class BookFeed : public testing::Test {
protected:
    void SetUp() override {
        checkCalls.clear();
        checkScore = 0;
        SetFeedCheckFunction(ScriptedCheck);
        store_ = NewStore();
    }
    // The check function is shared by the whole process. Passing nullptr brings back the real
    // search, without which later tests would still get scripted scores.
    void TearDown() override { SetFeedCheckFunction(nullptr); }
    std::unique_ptr<BookStore> store_;
    Position pos_;
};

}  // namespace

TEST_F(BookFeed, MarksGiveTheirChanges) {
    struct Case {
        const char* word;
        int32_t change;
    };
    // A mark replaces the plain count of 1 and is not added to it: "!" gives 100, not 101. "xx"
    // wins over other marks, a single "x" counts as no mark, "?!" is read like "!", and a line end
    // stuck to the word is ignored.
    const Case cases[] = {
        {"e2e4", 1},         {"e2e4xx", DeleteBookMark}, {"e2e4!!xx", DeleteBookMark}, {"e2e4x", 1},
        {"e2e4!!", 900},     {"e2e4??", -4900},          {"e2e4!", 100},               {"e2e4?", -100},
        {"e2e4?!", 100},     {"e2e4\r\n", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(GetFeedChange(c.word), c.change) << c.word;
}

TEST_F(BookFeed, LinesEnterTheMovesOfTheSidesNotExcluded) {
    struct Case {
        // The side whose moves are played on the board but not entered. With White excluded only
        // e7e5 is stored, yet its key still depends on e2e4 having been played.
        int32_t excluded;
        std::vector<Entry> book;
    };
    const Case cases[] = {
        {EnterBothSides, {{"", "e2e4", 1}, {"e2e4", "e7e5", 100}, {"e2e4 e7e5", "g1f3", -100}}},
        {Black, {{"", "e2e4", 1}, {"e2e4 e7e5", "g1f3", -100}}},
        {White, {{"e2e4", "e7e5", 100}}},
    };
    for (const Case& c : cases) {
        // Resetting the count is enough to empty the book for the next case, since Describe reads
        // only the entries below it.
        store_->mainCount = 0;
        FeedBookLine(store_.get(), &pos_, "e2e4 e7e5! g1f3?\n", c.excluded, 0);
        EXPECT_EQ(Describe(store_.get(), {"", "e2e4", "e2e4 e7e5"}), c.book) << c.excluded;
        EXPECT_EQ(pos_.key, PositionAfter("e2e4 e7e5 g1f3").key);  // every move is played
    }
}

TEST_F(BookFeed, KnownMovesCountAndDeleteMarksRemove) {
    FeedBookLine(store_.get(), &pos_, "e2e4 e7e5", EnterBothSides, 0);
    FeedBookLine(store_.get(), &pos_, "e2e4 c7c5", EnterBothSides, 0);
    FeedBookLine(store_.get(), &pos_, "e2e4!! c7c5xx", EnterBothSides, 0);
    // A delete mark for an unknown move creates no entry, but the move is still played: e7e5 is
    // stored under the position after d2d4.
    FeedBookLine(store_.get(), &pos_, "d2d4xx e7e5", EnterBothSides, 0);  // d2d4 is not in the book
    const std::vector<std::string> positions = {"", "e2e4", "d2d4"};
    // e2e4 collects 1 + 1 + 900 = 902 over the three lines that start with it. c7c5 was entered
    // with 1 by the second line and removed by the third, so its slot remains with key 0 and the
    // old weight.
    EXPECT_EQ(Describe(store_.get(), positions),
              (std::vector<Entry>{{"", "e2e4", 902}, {"e2e4", "e7e5", 1}, {"deleted", "c7c5", 1}, {"d2d4", "e7e5", 1}}));
}

TEST_F(BookFeed, AWordThatIsNoLegalMoveEndsTheLineSilently) {
    testing::internal::CaptureStdout();
    // e4e5 runs into the pawn on e5. The two moves before it stay in the book, and d7d5 behind it
    // is not looked at.
    FeedBookLine(store_.get(), &pos_, "e2e4 e7e5 e4e5 d7d5", EnterBothSides, 0);
    FeedBookLine(store_.get(), &pos_, "d2d4 f7f6 e2e3 e8f7 d1h5 a7a6 b1c3", EnterBothSides, 0);  // a7a6 leaves the king in check
    // The word holds printf directives; the empty output checked below shows that it is not
    // echoed.
    FeedBookLine(store_.get(), &pos_, "g1f3 %s%n", EnterBothSides, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Two moves of the first line, five of the second up to d1h5, and g1f3 from the third. No two
    // of them share both position and move, so each has its own entry.
    EXPECT_EQ(store_->mainCount, 2 + 5 + 1);
    EXPECT_EQ(pos_.key, PositionAfter("g1f3").key);
    FeedBookLine(store_.get(), &pos_, "d2d4 f7f6 e2e3 e8f7 d1h5 a7a6", EnterBothSides, 0);
    EXPECT_EQ(pos_.key, PositionAfter("d2d4 f7f6 e2e3 e8f7 d1h5").key);  // the position before the illegal move
}

TEST_F(BookFeed, NewUnmarkedMovesAreCheckedBySearch) {
    struct Case {
        int32_t score;
        int32_t weight;
    };
    // The limit lies between -76 and -75: a score of -75 still enters the move with 1, anything
    // lower with -100. High scores earn no bonus, as 500 also gives 1.
    const Case cases[] = {{-76, -100}, {-75, 1}, {0, 1}, {-30000, -100}, {500, 1}};
    for (const Case& c : cases) {
        store_->mainCount = 0;
        // The recorded calls would otherwise pile up over the cases and break the count of two
        // below.
        checkCalls.clear();
        checkScore = c.score;
        FeedBookLine(store_.get(), &pos_, "e2e4 e7e5", EnterBothSides, 3);
        EXPECT_EQ(Describe(store_.get(), {"", "e2e4"}),
                  (std::vector<Entry>{{"", "e2e4", c.weight}, {"e2e4", "e7e5", c.weight}}))
            << c.score;
        // Two calls even for the bad scores: a move entered with -100 is still played, and the
        // line goes on to the next one.
        ASSERT_EQ(checkCalls.size(), 2u);
        // Each check sees the position before the move, the move and the depth.
        EXPECT_EQ(checkCalls[0].key, KeyAfter(""));
        EXPECT_EQ(checkCalls[0].move, "e2e4");
        EXPECT_EQ(checkCalls[0].plies, 3);
        // The key after e2e4 shows that the first move was on the board before the second was
        // checked.
        EXPECT_EQ(checkCalls[1].key, KeyAfter("e2e4"));
        EXPECT_EQ(checkCalls[1].move, "e7e5");
    }
}

TEST_F(BookFeed, OnlyNewUnmarkedEnteredMovesAreChecked) {
    // With this score any checked move would get -100, so a weight of 1 or more also proves that
    // no check took place.
    checkScore = -500;
    FeedBookLine(store_.get(), &pos_, "e2e4 e7e5", EnterBothSides, 0);  // depth 0 checks nothing
    EXPECT_TRUE(checkCalls.empty());
    // By now e2e4 and e7e5 are known from the line above, and the two new moves carry marks that
    // set their weights without a search.
    FeedBookLine(store_.get(), &pos_, "e2e4 e7e5 g1f3! b8c6?", EnterBothSides, 2);  // known or marked
    EXPECT_TRUE(checkCalls.empty());
    // Of the new moves only f1c4 is entered, hence the single call. The depth of -1 reaches the
    // check unchanged, so 0 is the one value here that turns checking off.
    FeedBookLine(store_.get(), &pos_, "e2e4 e7e5 f1c4 f8c5", Black, -1);  // black's moves are not entered
    ASSERT_EQ(checkCalls.size(), 1u);
    EXPECT_EQ(checkCalls[0].move, "f1c4");
    EXPECT_EQ(checkCalls[0].plies, -1);
    // All three lines count for e2e4, giving 3, but e7e5 stays at 2 because the last line excludes
    // Black.
    EXPECT_EQ(Describe(store_.get(), {"", "e2e4", "e2e4 e7e5", "e2e4 e7e5 g1f3", "e2e4 e7e5 f1c4"}),
              (std::vector<Entry>{{"", "e2e4", 3},
                                  {"e2e4", "e7e5", 2},
                                  {"e2e4 e7e5", "g1f3", 100},
                                  {"e2e4 e7e5 g1f3", "b8c6", -100},
                                  {"e2e4 e7e5", "f1c4", -100}}));
}

TEST_F(BookFeed, ARealCheckAtDepthZeroOrBelowLeavesTheMoveAtOne) {
    // Undoes the fixture's scripted check, so this test runs the real one.
    SetFeedCheckFunction(nullptr);
    FeedBookLine(store_.get(), &pos_, "e2e4 e7e5", EnterBothSides, -1);
    EXPECT_EQ(Describe(store_.get(), {"", "e2e4"}), (std::vector<Entry>{{"", "e2e4", 1}, {"e2e4", "e7e5", 1}}));
    // The analyse setting keeps the book from answering, so it must be off again once the checks
    // are done.
    EXPECT_EQ(engineParameters.analyse, 0);
}

TEST_F(BookFeed, FilesCountTheirLinesComments) {
    ScratchDirectory dir;
    std::string text;
    for (int i = 1; i <= 250; ++i) text += i % 50 == 0 ? "; comment\n" : "e2e4 e7e5\n";
    WriteTextFile("feed.txt", text);
    testing::internal::CaptureStdout();
    FeedBookFile(store_.get(), &pos_, "feed.txt", EnterBothSides, 0);
    // Progress appears at each hundredth line and once more at the end with the total. Comment
    // lines are included in the number; the carriage return lets each message overwrite the one
    // before.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Adding line no. 100\rAdding line no. 200\rAdding line no. 250\r");
    EXPECT_EQ(Describe(store_.get(), {"", "e2e4"}), (std::vector<Entry>{{"", "e2e4", 245}, {"e2e4", "e7e5", 245}}));

    WriteTextFile("empty.txt", "");
    testing::internal::CaptureStdout();
    FeedBookFile(store_.get(), &pos_, "empty.txt", EnterBothSides, 0);
    FeedBookFile(store_.get(), &pos_, "none.txt", EnterBothSides, 0);
    // An empty file still reports its total of 0, while a missing one gives only the error message
    // and no total.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Adding line no. 0\rFile none.txt not found!\n");
}

TEST_F(BookFeed, LongFeedLinesArePlayedInPieces) {
    ScratchDirectory dir;
    // 408 words of "g1f3 " fill 2040 characters: the first piece of 2039 ends in
    // the last move, and the rest (a blank and the line end) is a line of its own.
    std::string line;
    // Four knight moves that lead back to the start position, so the line can be of any length and
    // stays legal throughout.
    const char* cycle[] = {"g1f3 ", "g8f6 ", "f3g1 ", "f6g8 "};
    for (int i = 0; i < 408; ++i) line += cycle[i % 4];
    WriteTextFile("feed.txt", line + "\n");
    testing::internal::CaptureStdout();
    FeedBookFile(store_.get(), &pos_, "feed.txt", EnterBothSides, 0);
    // Counted are the pieces read, not the lines of the file: one line in two pieces gives 2.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Adding line no. 2\r");
    // Each round of the cycle reaches the same four keys again, so 408 moves make only four
    // entries, each counted 408 / 4 = 102 times.
    EXPECT_EQ(Describe(store_.get(), {"", "g1f3", "g1f3 g8f6", "g1f3 g8f6 f3g1"}),
              (std::vector<Entry>{{"", "g1f3", 102},
                                  {"g1f3", "g8f6", 102},
                                  {"g1f3 g8f6", "f3g1", 102},
                                  {"g1f3 g8f6 f3g1", "f6g8", 102}}));
    // A long line of reversible moves keeps its key history within bounds.
    EXPECT_LE(pos_.keyHistoryCount, KeyHistorySize);
}

TEST_F(BookFeed, TheCommandFeedsSortsAndAppends) {
    ScratchDirectory dir;
    WriteTextFile("feed.txt", "; both sides\ne2e4 e7e5 g1f3!\nd2d4xx\n");
    WriteTextFile("feed_white.txt", "e2e4 c7c5 g1f3\n");
    WriteTextFile("feed_black.txt", "e2e4 c7c5 g1f3 d7d6\n");
    // Text already in the new book has to survive, as the command appends to the file.
    WriteTextFile("newbook.wtf", "1, 2, 3 \n");
    UpdateBookEntry(store_.get(), KeyAfter(""), MoveAfter("", "e2e4"), 20000);
    // Entered here so that the "d2d4xx" line of feed.txt has something to delete.
    UpdateBookEntry(store_.get(), KeyAfter(""), MoveAfter("", "d2d4"), 7);
    testing::internal::CaptureStdout();
    RunFeedBook(store_.get(), &pos_, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Feeding book moves for both sides\nAdding line no. 3\r"
              "\nFeeding book moves for white only\nAdding line no. 1\r"
              "\nFeeding book moves for black only\nAdding line no. 1\r"
              "\nSorting book moves\n0   \r");
    // feed.txt and feed_white.txt both play e2e4, yet its weight goes from 20000 to 20001 and no
    // further: a weight this high stops counting up. The move c7c5 comes only from the file for
    // Black, because the one for White plays it without entering it.
    const std::vector<Entry> book = {{"", "e2e4", 20001},      {"e2e4", "e7e5", 1},          {"e2e4 e7e5", "g1f3", 100},
                                     {"e2e4 c7c5", "g1f3", 1}, {"e2e4 c7c5 g1f3", "d7d6", 1}, {"e2e4", "c7c5", 1}};
    // SortedBookText has no line for d2d4, so the comparison also shows that deleted entries are
    // left out of the file.
    EXPECT_EQ(ReadTextFile("newbook.wtf"), "1, 2, 3 \n" + SortedBookText(book));
    // The board is left at the end of the last line fed, the one for Black.
    EXPECT_EQ(pos_.key, PositionAfter("e2e4 c7c5 g1f3 d7d6").key);
    // The book in memory is sorted; the deleted entry stands first.
    EXPECT_EQ(store_->mainCount, 7);
    // Key 0 sorts before the other keys. The deleted entry is still counted in memory, which makes
    // seven with the six written to the file.
    EXPECT_EQ(store_->mainEntries[0].key, 0u);
    for (int32_t i = 1; i < store_->mainCount; ++i) EXPECT_LE(store_->mainEntries[i - 1].key, store_->mainEntries[i].key);
}

TEST_F(BookFeed, WithoutFeedFilesTheBookIsStillSortedAndAppended) {
    ScratchDirectory dir;
    // Keys 9 and 3 are stored in the wrong order on purpose, so that the file shows whether
    // sorting took place.
    store_->mainEntries[0] = {9, 1350, 4};
    store_->mainEntries[1] = {3, 1350, 5};
    store_->mainCount = 2;
    testing::internal::CaptureStdout();
    RunFeedBook(store_.get(), &pos_, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Feeding book moves for both sides\nFile feed.txt not found!\n"
              "\nFeeding book moves for white only\nFile feed_white.txt not found!\n"
              "\nFeeding book moves for black only\nFile feed_black.txt not found!\n"
              "\nSorting book moves\n0   \r");
    EXPECT_EQ(ReadTextFile("newbook.wtf"), "3, 1350, 5 \n9, 1350, 4 \n");
}

TEST_F(BookFeed, AFullMainBookWarnsOnceAndAnUnwritableBookIsNamed) {
    ScratchDirectory dir;
    // A sorted book one entry short of full, with keys below any real key.
    for (int32_t i = 0; i < MainBookCapacity - 1; ++i) store_->mainEntries[i] = {static_cast<uint64_t>(i + 1), 1350, 1};
    store_->mainCount = MainBookCapacity - 1;
    // Three new moves meet one free slot: e2e4 takes it, and the other two are refused.
    WriteTextFile("feed.txt", "e2e4 e7e5 g1f3\n");
    // A directory of that name makes opening the file for writing fail.
    std::filesystem::create_directory("newbook.wtf");
    testing::internal::CaptureStdout();
    RunFeedBook(store_.get(), &pos_, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Feeding book moves for both sides\nAdding line no. 1\r"
              "\nFeeding book moves for white only\nFile feed_white.txt not found!\n"
              "\nFeeding book moves for black only\nFile feed_black.txt not found!\n"
              "\nSorting book moves\nMain book full: 2 entries could not be added\n0   \r"
              "File newbook.wtf cannot be written!\n");
    EXPECT_EQ(store_->mainCount, MainBookCapacity);
    // The accepted entry is still last after sorting because its key is larger than the small
    // filler keys.
    EXPECT_EQ(store_->mainEntries[MainBookCapacity - 1].key, KeyAfter(""));
    EXPECT_EQ(store_->guideEntries[0].key, 0u);  // nothing written past the main book
    // The counter holds both refusals, although the output above has a single warning after the
    // feeding is over.
    EXPECT_EQ(feedRefusedEntries, 2);
}

namespace {

// Main-book lines for "bigbook.wtf", sorted as the probe needs them.
std::string BigBook(const std::vector<Entry>& entries) { return SortedBookText(entries); }

}  // namespace

TEST(BookDoctor, StopsAtTheFirstInfrequentMove) {
    ScratchDirectory dir;
    auto store = NewStore();
    const std::vector<Entry> book = {{"", "e2e4", 500},
                                     {"e2e4", "e7e5", 500},
                                     {"e2e4 e7e5", "g1f3", 500},
                                     {"e2e4 e7e5", "b1c3", 20}};
    // Going through a file and LoadBookFile gives the store the entries in the sorted order that
    // probing relies on.
    WriteTextFile("book.wtf", BigBook(book));
    ASSERT_EQ(LoadBookFile(store.get(), "book.wtf"), 1);
    // RunBookDoctor probes the global store.
    ClearGlobalStore();
    // Count and entries are copied together, since the count decides how many entries a probe may
    // look at.
    bookStore.mainCount = store->mainCount;
    std::copy(store->mainEntries, store->mainEntries + store->mainCount, bookStore.mainEntries);
    // Earlier text shows below that the command appends to the file and does not replace it.
    WriteTextFile("doctor.txt", "old\n");
    Position pos;
    testing::internal::CaptureStdout();
    RunBookDoctor(&bookStore, &pos);
    const std::string output = testing::internal::GetCapturedStdout();
    // Done before the expectations, so that the entries do not leak into tests that expect an
    // empty global book.
    ClearGlobalStore();
    // b1c3 with weight 20 is rare beside g1f3 with 500. The output names the rare move, while the
    // file gets only the moves leading up to the decision.
    EXPECT_EQ(output,
              "First line that might need Your decision will be saved to doctor.txt\n"
              "\ne2e4 e7e5 b1c3 infrequent ");
    EXPECT_EQ(ReadTextFile("doctor.txt"), "old\n\ne2e4 e7e5 ");
    // The walk ends where the decision arose, after the move it played there.
    EXPECT_EQ(pos.key, PositionAfter("e2e4 e7e5 g1f3").key);
}

TEST(BookDoctor, WalksTenThousandEmptyLinesWithoutABook) {
    ScratchDirectory dir;
    ClearGlobalStore();
    Position pos;
    testing::internal::CaptureStdout();
    RunBookDoctor(&bookStore, &pos);
    // Without a book each line ends before its first move, so the command runs through its full
    // 10000 lines and writes nothing but line ends.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "First line that might need Your decision will be saved to doctor.txt\n" + std::string(10000, '\n'));
    EXPECT_EQ(ReadTextFile("doctor.txt"), std::string(10000, '\n'));
}

TEST(BookDoctor, AnUnwritableFileStopsTheCommand) {
    ScratchDirectory dir;
    std::filesystem::create_directory("doctor.txt");
    // Any position other than the start will do: it shows afterwards that the command gave up
    // before touching the board.
    Position pos = PositionAfter("e2e4");
    testing::internal::CaptureStdout();
    RunBookDoctor(&bookStore, &pos);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File doctor.txt cannot be written!\n");
    EXPECT_EQ(pos.key, PositionAfter("e2e4").key);
}

TEST(BookDoctor, LinesThatCircleEndAfterTwoHundredReversibleMoves) {
    ScratchDirectory dir;
    ClearGlobalStore();
    // The guide book answers every position of a knight dance.
    Position pos;
    // One line gives a guide entry for each position of the cycle, and the last move leads back to
    // the first, so the walk finds a move at every step and only the limit ends it.
    ParseGuideLine(&bookStore, &pos, "g1f3 g8f6 f3g1 f6g8", EnterBothSides);
    testing::internal::CaptureStdout();
    RunBookDoctor(&bookStore, &pos);
    const std::string output = testing::internal::GetCapturedStdout();
    ClearGlobalStore();
    std::string line;
    // 50 rounds of 4 knight moves make the 200 reversible moves at which a line is cut.
    for (int i = 0; i < 50; ++i) line += "g1f3 g8f6 f3g1 f6g8 ";
    const std::string file = ReadTextFile("doctor.txt");
    // Each round takes 20 characters, so a line has 1000, plus one for the line end written before
    // it: 10000 * 1001 in total.
    EXPECT_EQ(file.size(), 10000 * (line.size() + 1));
    // The two extra characters are the line ends on both sides, which show that the second line
    // starts right after the first.
    EXPECT_EQ(file.substr(0, line.size() + 2), "\n" + line + "\n");
    EXPECT_EQ(pos.halfmoveClock, DoctorReversibleLimit);
    // The guide probes print their candidates too.
    const std::string start = "First line that might need Your decision will be saved to doctor.txt\n\ng1f3g1f3 g8f6g8f6 ";
    // Each move appears twice: the guide probe prints its candidate, and the walk then prints the
    // move it plays with a blank.
    EXPECT_EQ(output.substr(0, start.size()), start);
}

// The commands through the real binary.

TEST(BookFeedEngine, FeedbookWithoutCheckAndThePlayOfTheFedBook) {
    EngineProcess engine;
    // Same book and feed files as in TheCommandFeedsSortsAndAppends. They are written before the
    // engine starts, so that it finds the book then.
    engine.WriteFile("bigbook.wtf", BookLine(KeyAfter(""), MoveAfter("", "e2e4"), 20000) +
                                        BookLine(KeyAfter(""), MoveAfter("", "d2d4"), 7));
    engine.WriteFile("feed.txt", "; both sides\ne2e4 e7e5 g1f3!\nd2d4xx\n");
    engine.WriteFile("feed_white.txt", "e2e4 c7c5 g1f3\n");
    engine.WriteFile("feed_black.txt", "e2e4 c7c5 g1f3 d7d6\n");
    engine.WriteFile("newbook.wtf", "1, 2, 3 \n");
    engine.Start();
    engine.Send("feedbook 0");
    engine.Send("isready");
    // The sorting progress ends in a carriage return without a line feed, so the answer to
    // "isready" arrives joined to it on one line. Waiting for both together shows that the command
    // has finished.
    const auto lines = engine.WaitForLine("0   \rreadyok");
    EXPECT_EQ(lines, (std::vector<std::string>{"Feeding book moves for both sides", "Adding line no. 3\r",
                                               "Feeding book moves for white only", "Adding line no. 1\r",
                                               "Feeding book moves for black only", "Adding line no. 1\r",
                                               "Sorting book moves", "0   \rreadyok"}));
    const std::vector<Entry> book = {{"", "e2e4", 20001},      {"e2e4", "e7e5", 1},          {"e2e4 e7e5", "g1f3", 100},
                                     {"e2e4 c7c5", "g1f3", 1}, {"e2e4 c7c5 g1f3", "d7d6", 1}, {"e2e4", "c7c5", 1}};
    EXPECT_EQ(engine.ReadFile("newbook.wtf"), "1, 2, 3 \n" + SortedBookText(book));

    // Later probes use the fed book at once: d2d4 is gone.
    engine.Send("position startpos");
    engine.Send("go depth 3");
    const auto reply = engine.WaitForLine("bestmove");
    EXPECT_EQ(reply.back(), "bestmove e2e4");
    // The weight of 20001 proves that the reply comes from the fed book in memory and not from the
    // book loaded at the start, which had 20000.
    EXPECT_NE(std::find(reply.begin(), reply.end(), "info string e2e4 20001 "), reply.end());
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(BookFeedEngine, FeedbookChecksNewMovesAndReadsNoInput) {
    EngineProcess engine;
    // Black's queen steps where the knight takes it.
    engine.WriteFile("feed.txt", "e2e4 e7e5 g1f3 d8g5\n");
    engine.WriteFile("guidebook.txt", "");  // no guide book: the main book answers
    engine.Start();
    engine.Send("feedbook 2");
    engine.Send("isready");
    const auto lines = engine.WaitForLine("0   \rreadyok", 120);
    EXPECT_EQ(lines.back(), "0   \rreadyok");
    const std::string text = engine.ReadFile("newbook.wtf");
    // One line for each of the four moves: a move that fails its check is entered too, with a low
    // weight.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_NE(text.find(BookLine(KeyAfter(""), MoveAfter("", "e2e4"), 1)), std::string::npos) << text;
    // The knight on f3 can take the queen on g5, a loss far beyond the limit of 75, so the move
    // gets -100.
    EXPECT_NE(text.find(BookLine(KeyAfter("e2e4 e7e5 g1f3"), MoveAfter("e2e4 e7e5 g1f3", "d8g5"), -100)),
              std::string::npos)
        << text;
    // The checks leave Analyse off: the book answers again.
    engine.Send("position startpos");
    engine.Send("go depth 2");
    EXPECT_EQ(engine.WaitForLine("bestmove").back(), "bestmove e2e4");
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// Every time that the check searches print, in the text table and in "info"
// lines (Verbose adds the current-move lines), is the time of that search: not
// negative, and never more than the whole command took. A "quit" sent with the
// command is read after it, so the new book is written in full first.
TEST(BookFeedEngine, CheckSearchesReportTheirOwnTimeAndQuitWaitsForTheCommand) {
    // The first mode leaves the engine in its plain text output, the second switches it to UCI.
    // The two print times in different forms, so each is parsed in its own way below.
    const std::vector<std::vector<std::string>> modes = {{}, {"uci", "setoption name Verbose value true"}};
    for (const auto& mode : modes) {
        EngineProcess engine;
        engine.WriteFile("feed.txt", "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6\nd2d4 d7d5 c2c4 e7e6 b1c3 g8f6\n");
        engine.Start();
        for (const auto& line : mode) engine.Send(line);
        // Waits until the engine is up and the options are set, so that starting it does not count
        // towards the measured time.
        engine.Send("isready");
        engine.WaitForLine("readyok");
        const auto started = std::chrono::steady_clock::now();
        // Both commands go out in one piece, so "quit" is already waiting in the input while the
        // searches run. A search that read input would stop there and cut the book short.
        engine.SendRaw("feedbook 3\nquit\n");
        const auto lines = engine.WaitForLine("Sorting book moves", 120);
        // The clock starts before the command is sent and stops once sorting is announced, after
        // the last check, so no single search can have taken longer.
        const auto tookMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(engine.WaitForExit(30), 0);
        // Each printed time in milliseconds (the table shows seconds and tenths).
        std::vector<long> times;
        // Offending lines are collected and reported together with their number, which says more
        // than a failure at the first one.
        std::vector<std::string> wrong;
        for (const auto& l : lines) {
            int depth, seconds, tenths;
            long ms = -1;
            // The marker is six characters long with its blanks, so the number starts at + 6
            // further down.
            const size_t at = l.find(" time ");
            if (mode.empty() && std::sscanf(l.c_str(), "%d. %d.%d", &depth, &seconds, &tenths) == 3)
                ms = tenths < 0 || tenths > 9 ? -1 : seconds * 1000L + tenths * 100L;
            else if (!mode.empty() && l.rfind("info ", 0) == 0 && at != std::string::npos)
                ms = std::stol(l.substr(at + 6));
            else
                continue;
            times.push_back(ms);
            // The extra millisecond allows for tookMs being cut to whole milliseconds: 812.9 ms
            // counts as 812.
            if (ms < 0 || ms > tookMs + 1) wrong.push_back(l);
        }
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << times.size() << " times wrong (the command took "
                                   << tookMs << " ms), first: " << (wrong.empty() ? "" : wrong.front());
        // Guards against passing with nothing parsed: the twelve checked moves must give more than
        // one time each on average.
        EXPECT_GT(times.size(), 12u);
        const std::string book = engine.ReadFile("newbook.wtf");
        // Both feed lines have six moves and share none, so a book written in full has twelve
        // entries.
        EXPECT_EQ(std::count(book.begin(), book.end(), '\n'), 12) << book;
    }
}

TEST(BookFeedEngine, BookdoctorWritesTheLineThatNeedsADecision) {
    EngineProcess engine;
    const std::vector<Entry> book = {{"", "e2e4", 500},
                                     {"e2e4", "e7e5", 500},
                                     {"e2e4 e7e5", "g1f3", 500},
                                     {"e2e4 e7e5", "b1c3", 20}};
    engine.WriteFile("bigbook.wtf", BigBook(book));
    engine.Start();
    engine.Send("bookdoctor");
    engine.Send("isready");
    // The report ends in a blank without a line end, so "readyok" follows on the same line.
    const auto lines = engine.WaitForLine("e2e4 e7e5 b1c3 infrequent readyok");
    EXPECT_EQ(lines, (std::vector<std::string>{"First line that might need Your decision will be saved to doctor.txt", "",
                                               "e2e4 e7e5 b1c3 infrequent readyok"}));
    EXPECT_EQ(engine.ReadFile("doctor.txt"), "\ne2e4 e7e5 ");
    // The current position is where the walk stopped: Black moves after g1f3.
    engine.Send("setoption name UseBook value false");
    engine.Send("go depth 1");
    const std::string reply = engine.WaitForLine("bestmove").back();
    ASSERT_EQ(reply.rfind("bestmove ", 0), 0u);
    Position stopped = PositionAfter("e2e4 e7e5 g1f3");
    // "bestmove " has nine characters, followed by the four of the move. A legal move for Black
    // here shows that the board stayed where the walk stopped; from the start position it would be
    // one of White's.
    EXPECT_NE(ParseLegalMove(&stopped, reply.substr(9, 4).c_str()), NoMove) << reply;
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(BookFeedEngine, BookdoctorWithAnalyseOnFindsNoBookMoves) {
    EngineProcess engine;
    // With Analyse off this book would stop the walk at once, as d2d4 is rare beside e2e4. An
    // empty walk therefore shows that the setting shuts the book out.
    engine.WriteFile("bigbook.wtf", BigBook({{"", "e2e4", 500}, {"", "d2d4", 20}}));
    engine.Start();
    engine.Send("setoption name Analyse value true");
    engine.Send("bookdoctor");
    engine.Send("isready");
    const auto lines = engine.WaitForLine("readyok");
    // The announcement, 10000 empty lines and "readyok".
    EXPECT_EQ(lines.size(), 10002u);
    EXPECT_EQ(engine.ReadFile("doctor.txt"), std::string(10000, '\n'));
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(), 0);
}
