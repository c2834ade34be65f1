// The book store: the line format, its parse quirks, loading and appending
// book files, the sort, updates and deletions, and the infrequent-move test.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "book/bookstore.h"
#include "common/textio.h"
#include "tests/book/book_test_support.h"

using namespace booktest;

namespace {

// The expected form of a stored record, with its fields in the order a book line gives them. Tests
// build it with braces, and the operator below compares it with what the store holds.
struct Entry {
    uint64_t key;
    Move move;
    int32_t weight;
};

bool operator==(const BookEntry& a, const Entry& b) { return a.key == b.key && a.move == b.move && a.weight == b.weight; }

// Writes the entries straight into the store, past the parser and the update rules, so a test can
// place deleted, repeated or unsorted entries. Only the count and the slots in use change: old
// contents stay behind the new count, and the guide book is untouched. The caller must stay within
// the capacity, as nothing is checked here.
void Fill(BookStore* store, const std::vector<Entry>& entries) {
    store->mainCount = 0;
    for (const Entry& e : entries) store->mainEntries[store->mainCount++] = {e.key, e.move, e.weight};
}

// The count is compared first, because a mismatch returns here and so keeps the loop from reading
// slots past the end of the book. That return leaves only this helper; the calling test goes on.
void ExpectMainBook(const BookStore* store, const std::vector<Entry>& expected) {
    ASSERT_EQ(store->mainCount, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(store->mainEntries[i] == expected[i])
            << "entry " << i << ": " << store->mainEntries[i].key << ", " << store->mainEntries[i].move << ", "
            << store->mainEntries[i].weight;
}

// A line feed is character 10, and 10 - 48 gives -38. As an unsigned key this wraps to
// 18446744073709551578, which sorts behind any key that GetBookKey returns.
constexpr uint64_t EmptyLineKey = 0ULL - 38;  // the line feed read as the digit -38

}  // namespace

TEST(BookStore, BookKeyIsThePositionKeyShiftedRightByTwo) {
    Position pos = PositionAfter("e2e4");
    EXPECT_EQ(GetBookKey(&pos), pos.key >> 2);
    // Book keys stay below 2^62, so the two top bits are free and the largest possible key is
    // 4611686018427387903, the one written and read back in the next test.
    EXPECT_EQ(GetBookKey(&pos) >> 62, 0u);
}

TEST(BookStore, WrittenLinesHaveTheBookFormatAndReadBack) {
    ScratchDirectory dir;
    auto store = NewStore();
    // The key 2^62 - 1, the negative move and both int32_t limits show that the writer copies
    // numbers as they are, without judging whether a move word makes sense.
    const std::vector<Entry> entries = {
        {5, 1350, 12},
        {0, 14092, 3},  // deleted: left out
        {(1ULL << 62) - 1, 14092, -4900},
        {1, -7, INT32_MIN},
        {123, 0x7FFF, INT32_MAX},
    };
    Fill(store.get(), entries);
    EXPECT_EQ(WriteBookFile(store.get(), "book.wtf"), 1);
    const std::string once =
        "5, 1350, 12 \n"
        "4611686018427387903, 14092, -4900 \n"
        "1, -7, -2147483648 \n"
        "123, 32767, 2147483647 \n";
    EXPECT_EQ(ReadTextFile("book.wtf"), once);

    // Appending keeps what the file holds.
    EXPECT_EQ(WriteBookFile(store.get(), "book.wtf"), 1);
    EXPECT_EQ(ReadTextFile("book.wtf"), once + once);

    auto loaded = NewStore();
    EXPECT_EQ(LoadBookFile(loaded.get(), "book.wtf"), 1);
    // The entry with key 0 never reached the file, so it is missing here. The file holds the other
    // four twice, and loading keeps both copies: repeated pairs are not merged.
    std::vector<Entry> kept = {entries[0], entries[2], entries[3], entries[4]};
    std::vector<Entry> twice = kept;
    twice.insert(twice.end(), kept.begin(), kept.end());
    ExpectMainBook(loaded.get(), twice);
}

// Words end at blanks, not at commas: "12,3," is one key word and gives 123. The key and the two
// numbers also differ in overflow: a key wraps modulo 2^64, so 18446744073709551616 gives 0, while
// the move and the weight stop at the int32_t limits.
TEST(BookStore, LineParseFollowsTheWordRules) {
    struct Case {
        const char* text;
        Entry before;  // what the slot held
        Entry after;
    };
    // The tab case traced: the key word is "5,\t1350,". The 5 is followed by the tab, worth 9 - 48
    // = -39, so 5 * 10 - 39 = 11, and the digits 1350 extend that to 111350. The next word, 12,
    // then lands in the move, and with no third word the weight keeps its 3.
    const Case cases[] = {
        {"5, 1350, 12 \n", {0, 0, 0}, {5, 1350, 12}},
        {"12,3, 1350, 7 \n", {0, 0, 0}, {123, 1350, 7}},
        {"   5, 1350, 12", {0, 0, 0}, {5, 1350, 12}},
        {"\n", {0, 0, 0}, {EmptyLineKey, 0, 0}},
        {"\n", {9, 8, 7}, {EmptyLineKey, 8, 7}},
        {"", {9, 8, 7}, {9, 8, 7}},
        {"   ", {9, 8, 7}, {9, 8, 7}},
        {"5, 1350\n", {9, 8, 77}, {5, 1350, 77}},
        {"5,", {9, 8, 77}, {5, 8, 77}},
        {"5, 1350x, abc \n", {0, 0, 0}, {5, 1350, 0}},
        {"5, -14092, +12, 99 extra words", {0, 0, 0}, {5, -14092, 12}},
        {"5,\t1350, 12", {0, 0, 3}, {111350, 12, 3}},  // a tab is part of the key word
        {"5, 99999999999, -99999999999", {0, 0, 0}, {5, INT32_MAX, INT32_MIN}},
        {"18446744073709551615, 1, 1", {0, 0, 0}, {18446744073709551615ULL, 1, 1}},
        {"18446744073709551616, 1, 1", {7, 0, 0}, {0, 1, 1}},
    };
    auto store = NewStore();
    for (const Case& c : cases) {
        // The slot is preset for each case because the parser writes only the fields it finds a
        // word for. A line that is too short therefore leaves the old move or weight in place.
        store->mainEntries[3] = {c.before.key, c.before.move, c.before.weight};
        ParseBookLine(store.get(), c.text, 3);
        EXPECT_TRUE(store->mainEntries[3] == c.after)
            << "\"" << c.text << "\" gave " << store->mainEntries[3].key << ", " << store->mainEntries[3].move << ", "
            << store->mainEntries[3].weight;
    }
}

TEST(BookStore, KeyDigitsSkipCommasAndBlanksAndTakeEverythingElse) {
    EXPECT_EQ(ParseKeyDigits("12,3"), 123u);
    EXPECT_EQ(ParseKeyDigits("1 2 ,3,"), 123u);
    EXPECT_EQ(ParseKeyDigits(""), 0u);
    // No character is rejected as a digit: 'a' is 97, so it counts 49 and the key becomes 10 + 49
    // = 59.
    EXPECT_EQ(ParseKeyDigits("1a"), 10u + ('a' - 48));
    EXPECT_EQ(ParseKeyDigits("\n"), EmptyLineKey);
}

TEST(BookStore, LoadReadsPiecesOfAtMost249Characters) {
    ScratchDirectory dir;
    // 249 characters end the first piece; the rest of the line is a line of its own.
    std::string longLine = "1, 2, 3";
    // Padding puts the 4 at offset 249, the first character of the second piece. Without it the
    // cut would fall elsewhere and the two halves would not parse as two complete entries.
    longLine += std::string(249 - longLine.size(), ' ');
    longLine += "4, 5, 6";
    longLine += std::string(300 - longLine.size(), ' ');
    ASSERT_EQ(longLine.size(), 300u);
    WriteTextFile("big.wtf", "5, 1350, 12 \n\n" + longLine + "\n7, 8, 9");

    auto store = NewStore();
    // A stale count shows that loading starts the main book afresh instead of appending to it.
    store->mainCount = 40;
    EXPECT_EQ(LoadBookFile(store.get(), "big.wtf"), 1);
    // The blank line takes a slot of its own, under the key of a lone line feed, and the last line
    // counts although no line feed ends it.
    ExpectMainBook(store.get(), {{5, 1350, 12}, {EmptyLineKey, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}});

    // A file that cannot be opened still empties the book. Only the return value tells it from an
    // empty file, which loads with 1.
    EXPECT_EQ(LoadBookFile(store.get(), "missing.wtf"), 0);
    EXPECT_EQ(store->mainCount, 0);

    WriteTextFile("empty.wtf", "");
    store->mainCount = 3;
    EXPECT_EQ(LoadBookFile(store.get(), "empty.wtf"), 1);
    EXPECT_EQ(store->mainCount, 0);
}

TEST(BookStore, LoadKeepsWhatFitsInTheMainBook) {
    ScratchDirectory dir;
    {
        // The inner block closes the stream, and so flushes it, before the book is loaded. The
        // keys count up from 1, so the key of the last entry kept equals the capacity.
        std::ofstream out("huge.wtf");
        for (int32_t i = 1; i <= MainBookCapacity + 3; ++i) out << i << ", 1350, 1 \n";
    }
    auto store = NewStore();
    store->guideEntries[0] = {77, 78, 79};  // right after the main book in the store
    // Lines beyond the capacity are dropped without an error: the result is still 1. The guide
    // entry set above would change if one of them were stored past the end.
    EXPECT_EQ(LoadBookFile(store.get(), "huge.wtf"), 1);
    EXPECT_EQ(store->mainCount, MainBookCapacity);
    EXPECT_TRUE(store->mainEntries[MainBookCapacity - 1] == (Entry{static_cast<uint64_t>(MainBookCapacity), 1350, 1}));
    EXPECT_TRUE(store->guideEntries[0] == (Entry{77, 78, 79}));
}

TEST(BookStore, WriteToAnUnwritableFileNamesIt) {
    ScratchDirectory dir;
    // A directory of that name makes opening the file for writing fail.
    std::filesystem::create_directory("newbook.wtf");
    auto store = NewStore();
    Fill(store.get(), {{5, 1350, 12}});
    testing::internal::CaptureStdout();
    EXPECT_EQ(WriteBookFile(store.get(), "newbook.wtf"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File newbook.wtf cannot be written!\n");
}

TEST(BookStore, SortOrdersByKeyThenWeightStablyWithDeletedEntriesFirst) {
    const uint64_t high = (1ULL << 61) + 5;  // above every small key, also as a signed number
    struct Case {
        std::vector<Entry> before;
        std::vector<Entry> after;
        const char* output;
    };
    // Moves number the entries where order among equals matters, so a swap of two equal ones would
    // show. The output depends on the size: with fewer than two entries no pass is counted, while
    // two or more print the counter of pass 0 even if they are already in order.
    const Case cases[] = {
        {{}, {}, ""},
        {{{9, 1, 1}}, {{9, 1, 1}}, ""},
        {{{1, 1, 1}, {2, 2, 2}}, {{1, 1, 1}, {2, 2, 2}}, "0   \r"},
        {{{2, 2, 2}, {1, 1, 1}}, {{1, 1, 1}, {2, 2, 2}}, "0   \r"},
        // Equal key: ascending weight, signed; equal key and weight keep their order.
        {{{7, 1, 5}, {7, 2, -3}, {7, 3, 5}, {7, 4, -3}, {7, 5, 5}},
         {{7, 2, -3}, {7, 4, -3}, {7, 1, 5}, {7, 3, 5}, {7, 5, 5}},
         "0   \r"},
        // Keys compare unsigned; deleted entries (key 0) come first, in their order.
        {{{high, 1, 1}, {0, 11, 4}, {3, 2, 1}, {EmptyLineKey, 0, 0}, {0, 12, 4}, {1, 3, 9}, {0, 13, -2}},
         {{0, 13, -2}, {0, 11, 4}, {0, 12, 4}, {1, 3, 9}, {3, 2, 1}, {high, 1, 1}, {EmptyLineKey, 0, 0}},
         "0   \r"},
        // The smallest entry last: the backward sweeps stop short of the front.
        {{{2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {1, 0, 0}},
         {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}},
         "0   \r"},
    };
    auto store = NewStore();
    for (const Case& c : cases) {
        Fill(store.get(), c.before);
        testing::internal::CaptureStdout();
        SortBook(store.get());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        ExpectMainBook(store.get(), c.after);
    }
}

TEST(BookStore, SortPrintsItsPassCounterEveryHundredPasses) {
    auto store = NewStore();
    std::vector<Entry> reversed, sorted;
    for (int32_t i = 0; i < 600; ++i) {
        reversed.push_back({static_cast<uint64_t>(600 - i), i, 0});
        // Key 600 - i was given move i, so key k carries move 600 - k, and for k = i + 1 that is
        // 599 - i.
        sorted.push_back({static_cast<uint64_t>(i + 1), 599 - i, 0});
    }
    Fill(store.get(), reversed);
    testing::internal::CaptureStdout();
    SortBook(store.get());
    // Each pass carries the largest entry up and the smallest down: a reversed
    // book of 600 takes 300 passes, and pass 300 finds nothing left to swap.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0   \r100   \r200   \r300   \r");
    ExpectMainBook(store.get(), sorted);
}

TEST(BookStore, UpdateAddsChangesWithinTheCountingLimit) {
    struct Case {
        int32_t weight;
        int32_t change;
        int32_t expected;
    };
    // A change of 1 no longer counts once the weight is above 20000: 20000 still becomes 20001 and
    // then stays there. Larger changes and negative ones go through, and sums that would leave the
    // int32_t range stop at its limits.
    const Case cases[] = {
        {5, 1, 6},
        {20000, 1, 20001},
        {20001, 1, 20001},
        {20001, 100, 20101},
        {30000, -100, 29900},
        {5, 900, 905},
        {5, -4900, -4895},
        {-30000, 1, -29999},
        {INT32_MAX - 10, 900, INT32_MAX},
        {INT32_MIN + 10, -4900, INT32_MIN},
    };
    auto store = NewStore();
    for (const Case& c : cases) {
        Fill(store.get(), {{3, 1350, 1}, {5, 1350, c.weight}, {5, 1350, 42}});
        // The result is 1 even where the limit leaves the weight as it was.
        EXPECT_EQ(UpdateBookEntry(store.get(), 5, 1350, c.change), 1);
        // Only the first matching entry changes.
        ExpectMainBook(store.get(), {{3, 1350, 1}, {5, 1350, c.expected}, {5, 1350, 42}});
    }
}

TEST(BookStore, UpdateAppendsNewPairsAndDeletesKnownOnes) {
    auto store = NewStore();
    Fill(store.get(), {{5, 1350, 12}, {6, 14092, 3}});
    struct Step {
        uint64_t key;
        Move move;
        int32_t change;
        std::vector<Entry> after;
    };
    // The steps build on each other, as the store is not refilled between them. Deleting an
    // unknown pair succeeds and adds nothing. Deleting a known one only sets its key to 0, so the
    // move, the weight and the places of the other entries stay.
    const Step steps[] = {
        {5, 14092, -100, {{5, 1350, 12}, {6, 14092, 3}, {5, 14092, -100}}},
        {7, 1350, DeleteBookMark, {{5, 1350, 12}, {6, 14092, 3}, {5, 14092, -100}}},
        {6, 14092, DeleteBookMark, {{5, 1350, 12}, {0, 14092, 3}, {5, 14092, -100}}},
        // Deleted entries no longer match: the pair comes back as a new entry.
        {6, 14092, 1, {{5, 1350, 12}, {0, 14092, 3}, {5, 14092, -100}, {6, 14092, 1}}},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(UpdateBookEntry(store.get(), s.key, s.move, s.change), 1);
        ExpectMainBook(store.get(), s.after);
    }
    EXPECT_EQ(HasBookEntry(store.get(), 6, 14092), 1);
    EXPECT_EQ(HasBookEntry(store.get(), 5, 14092), 1);
    // Key and move must both match: key 5 is in the book, but not with this move.
    EXPECT_EQ(HasBookEntry(store.get(), 5, 1351), 0);

    ScratchDirectory dir;
    // Two entries now have key 0. They still take up slots in the store and vanish only on
    // writing, which leaves two lines.
    UpdateBookEntry(store.get(), 5, 1350, DeleteBookMark);
    WriteBookFile(store.get(), "newbook.wtf");
    EXPECT_EQ(ReadTextFile("newbook.wtf"), "5, 14092, -100 \n6, 14092, 1 \n");
}

TEST(BookStore, FullBooksTakeNoNewEntries) {
    auto store = NewStore();
    // Only the count says that the book is full; slot 0 is the one entry this test relies on.
    store->mainCount = MainBookCapacity;
    store->mainEntries[0] = {5, 1350, 1};
    store->guideEntries[0] = {77, 78, 79};
    EXPECT_EQ(UpdateBookEntry(store.get(), 9, 1350, 1), 0);
    EXPECT_EQ(store->mainCount, MainBookCapacity);
    EXPECT_EQ(UpdateBookEntry(store.get(), 5, 1350, 100), 1);  // known pairs still change
    EXPECT_EQ(store->mainEntries[0].weight, 101);
    // A deletion needs no free slot, so it succeeds in a full book even for an unknown pair.
    EXPECT_EQ(UpdateBookEntry(store.get(), 9, 1350, DeleteBookMark), 1);
    EXPECT_TRUE(store->guideEntries[0] == (Entry{77, 78, 79}));

    store->guideCount = GuideBookCapacity;
    store->guideEntries[GuideBookCapacity - 1] = {8, 1350, 4};
    store->mainCount = 0;
    AddGuideEntry(store.get(), 9, 1350, 1);
    EXPECT_EQ(store->guideCount, GuideBookCapacity);
    EXPECT_EQ(store->mainCount, 0);  // the count right after the guide book
    // This pair was written directly into the last slot, and the lookup must still reach it there:
    // 4 + 100 = 104.
    AddGuideEntry(store.get(), 8, 1350, 100);
    EXPECT_EQ(store->guideEntries[GuideBookCapacity - 1].weight, 104);
}

TEST(BookStore, GuideEntriesSumTheirWeights) {
    auto store = NewStore();
    AddGuideEntry(store.get(), 5, 1350, 1);
    AddGuideEntry(store.get(), 5, 14092, -100);
    AddGuideEntry(store.get(), 5, 1350, 900);
    AddGuideEntry(store.get(), 6, 1350, 1);
    AddGuideEntry(store.get(), 5, 14092, -4900);
    // 1 + INT32_MAX does not fit, so the sum stays at the limit instead of wrapping to a negative
    // weight.
    AddGuideEntry(store.get(), 6, 1350, INT32_MAX);
    ASSERT_EQ(store->guideCount, 3);
    EXPECT_TRUE(store->guideEntries[0] == (Entry{5, 1350, 901}));
    EXPECT_TRUE(store->guideEntries[1] == (Entry{5, 14092, -5000}));
    EXPECT_TRUE(store->guideEntries[2] == (Entry{6, 1350, INT32_MAX}));
    EXPECT_EQ(store->mainCount, 0);
}

// The guide book's index finds what a scan of the entries in order would:
// random additions from a small pool of pairs, so that most of them repeat,
// with the guide book emptied now and then as loading another one does, and
// now and then a pair written straight into the store: a new one, which the
// additions must find, or a repeated one behind the first, which must not.
TEST(BookStore, GuideIndexFindsWhatAScanFinds) {
    auto store = NewStore();
    std::vector<BookEntry> scanned;  // the guide book as a scan in order sees it
    auto expectSame = [&](int step) {
        ASSERT_EQ(store->guideCount, static_cast<int32_t>(scanned.size())) << "step " << step;
        for (size_t i = 0; i < scanned.size(); ++i) {
            const BookEntry& e = store->guideEntries[i];
            ASSERT_TRUE(e.key == scanned[i].key && e.move == scanned[i].move && e.weight == scanned[i].weight)
                << "step " << step << ", entry " << i;
        }
    };
    // The fixed seed repeats the same run each time, so a failing step can be found again.
    std::mt19937 rng(5);
    int32_t written = 0, repeated = 0, emptied = 0;
    for (int step = 0; step < 30000; ++step) {
        if (rng() % 5000 == 0) {
            store->guideCount = 0;
            scanned.clear();
            ++emptied;
        } else if (rng() % 500 == 0) {
            // Keys start at 1, since 0 marks a deleted entry in the main book. With 300 keys and
            // 40 moves there are 12000 possible pairs.
            const BookEntry direct = {1 + rng() % 300, static_cast<Move>(rng() % 40), 7};
            // A pair that is already there twice counts twice, so written - repeated is at most
            // the number of new pairs written directly.
            for (const BookEntry& e : scanned) repeated += e.key == direct.key && e.move == direct.move;
            store->guideEntries[store->guideCount++] = direct;
            scanned.push_back(direct);
            ++written;
        }
        const uint64_t key = 1 + rng() % 300;
        const Move move = static_cast<Move>(rng() % 40);
        // Weights lie between -100 and 100, so even 30000 of them on one pair stay far inside
        // int32_t, and the plain addition in the model below needs no limit.
        const int32_t weight = static_cast<int32_t>(rng() % 201) - 100;
        AddGuideEntry(store.get(), key, move, weight);
        bool found = false;
        for (BookEntry& e : scanned)
            if (e.key == key && e.move == move) {
                e.weight += weight;
                found = true;
                break;
            }
        if (!found) scanned.push_back({key, move, weight});
        if (step % 1000 == 0) expectSame(step);
    }
    expectSame(30000);
    // These checks make sure that the run reached the rare cases; without them, a changed seed or
    // rate could leave the index untested while the comparisons still pass.
    EXPECT_GT(written - repeated, 10);
    EXPECT_GT(repeated, 10);
    EXPECT_GT(emptied, 1);
    EXPECT_GT(store->guideCount, 3000);
}

TEST(BookStore, InfrequentMeansBelowHundredAndBelowAFifteenthOfTheLargest) {
    struct Case {
        int32_t weight;
        int32_t largest;
        int32_t expected;
    };
    // The fifteenth is a whole number, rounded down: 1500 / 15 = 100 makes 99 infrequent, but 1499
    // / 15 = 99 does not, although 15 * 99 is only 1485. Likewise 30 / 15 = 2 is above 1, while 29
    // / 15 = 1 is not.
    const Case cases[] = {
        {99, 1500, 1}, {99, 1499, 0}, {98, 1499, 1}, {100, 1000000, 0}, {1, 30, 1},
        {1, 29, 0},    {0, 0, 0},     {-5, 1500, 1}, {99, INT32_MAX, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInfrequent(c.weight, c.largest), c.expected) << c.weight << " of " << c.largest;
}
