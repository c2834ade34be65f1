// Moves played outside the search (the position command, "step", guide-book
// and feed lines) restart the key history after every capture or pawn move,
// and all of them leave the same history behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/draw.h"
#include "board/fen.h"
#include "board/positioncommand.h"
#include "book/bookbuild.h"
#include "book/bookstore.h"
#include "book/guidebook.h"
#include "frontend/commandloop.h"
#include "tests/support/fixtures.h"

namespace {

using Applier = std::function<void(Position*, const std::string&)>;

// Each applier must leave the moves played from the start position, whatever command or book
// parser does the work. The name appears only in failure messages, to tell which one went wrong.
struct NamedApplier {
    const char* name;
    Applier play;  // plays the moves from the start position
};

// The guide and feed appliers keep the raw store pointer, so the store must outlive the returned
// list. They also share it, so book entries from one case are still there in the next; the tests
// look only at the position.
std::vector<NamedApplier> Appliers(BookStore* store) {
    return {
        {"position", [](Position* pos, const std::string& moves) { HandlePosition(pos, ("startpos moves " + moves).c_str()); }},
        {"step",
         [](Position* pos, const std::string& moves) {
             // "step" plays on from the position it is given, so the start position is set first;
             // the "position" applier gets the same from the word startpos.
             SetPositionFromFen(pos, StartPositionFen);
             ExecuteCommandLine(pos, ("step " + moves).c_str());
         }},
        {"guide line", [store](Position* pos, const std::string& moves) { ParseGuideLine(store, pos, moves.c_str(), EnterBothSides); }},
        {"feed line", [store](Position* pos, const std::string& moves) { FeedBookLine(store, pos, moves.c_str(), EnterBothSides, 0); }},
    };
}

// Splitting on white space drops the trailing blank that Rounds leaves, so the size of the result
// is the number of half-moves.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The key of the position after the first `count` moves of the list.
uint64_t KeyAfterFirst(const std::vector<std::string>& moves, size_t count) {
    // Replays the game from the start on each call, which makes the expected keys independent of
    // any stored history. A count of 0 gives the bare "startpos moves", the start position itself.
    std::string text = "startpos moves";
    for (size_t i = 0; i < count; ++i) text += " " + moves[i];
    Position pos = PositionFromFen(StartPositionFen);
    HandlePosition(&pos, text.c_str());
    return pos.key;
}

// One round is four quiet half-moves that bring both knights home, so Rounds(2) is 8 half-moves
// and ends on the start position again.
std::string Rounds(int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += "g1f3 g8f6 f3g1 f6g8 ";
    return out;
}

}  // namespace

// The expected key count equals the clock in every case, since both restart together. After "e2e4
// d7d5 e4d5 d8d5" the last capture leaves 0, and b1c3 d5a5 g1f3 bring both to 3. The repetition
// value is a flag, not a tally: after Rounds(2) the start position has stood twice before, and 1
// is still expected.
TEST(KeyHistory, EveryApplierRestartsItAfterACaptureOrPawnMove) {
    struct Case {
        std::string moves;
        int32_t clock, keys, repetition;
    } cases[] = {
        {"g1f3 g8f6 f3g1 f6g8", 4, 4, 1},
        {"e2e4 e7e5 g1f3", 1, 1, 0},
        {"g1f3 g8f6 f3g1 f6g8 e2e4", 0, 0, 0},
        // Pawn takes, queen takes: the history restarts at each capture.
        {"e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 g1f3", 3, 3, 0},
        // Castling is no capture or pawn move.
        {"e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1", 5, 5, 0},
        {"e2e4 e7e5 g1f3 g8f6 f3g1 f6g8", 4, 4, 1},
        {Rounds(2), 8, 8, 1},
    };
    std::unique_ptr<BookStore> store(new BookStore());
    for (const NamedApplier& applier : Appliers(store.get())) {
        for (const Case& c : cases) {
            Position pos = PositionFromFen(StartPositionFen);
            applier.play(&pos, c.moves);
            const std::vector<std::string> moves = Words(c.moves);
            // Stops here if a move was dropped or misread, because the clock and history checks
            // below mean something only for the intended final position.
            ASSERT_EQ(pos.key, KeyAfterFirst(moves, moves.size())) << applier.name << ": " << c.moves;
            EXPECT_EQ(pos.halfmoveClock, c.clock) << applier.name << ": " << c.moves;
            EXPECT_EQ(pos.keyHistoryCount, c.keys) << applier.name << ": " << c.moves;
            EXPECT_EQ(IsRepetition(&pos), c.repetition) << applier.name << ": " << c.moves;
            // Entry count - n holds the position n moves back.
            for (int32_t n = 1; n <= pos.keyHistoryCount && n <= c.keys; ++n)
                EXPECT_EQ(pos.keyHistory[pos.keyHistoryCount - n], KeyAfterFirst(moves, moves.size() - n))
                    << applier.name << ": " << c.moves << ", " << n << " back";
        }
    }
}

TEST(KeyHistory, LongReversibleRunsLeaveTheSameNewestKeysWhateverPlaysThem) {
    const std::string moves = ReversibleMoves(150);  // positions come back after 80 half-moves
    const std::vector<std::string> words = Words(moves);
    std::unique_ptr<BookStore> store(new BookStore());
    // -1 means no applier has run yet; the first one sets the count that the others must match.
    int32_t keysHeld = -1;
    for (const NamedApplier& applier : Appliers(store.get())) {
        Position pos = PositionFromFen(StartPositionFen);
        applier.play(&pos, moves);
        EXPECT_EQ(pos.halfmoveClock, 150) << applier.name;
        // The position 80 half-moves back must still be held, or the repetition check at the end
        // could not find it. The exact count is left open up to KeyHistorySize, since a run of 150
        // may be longer than what is kept.
        ASSERT_GT(pos.keyHistoryCount, 80) << applier.name;
        ASSERT_LE(pos.keyHistoryCount, KeyHistorySize) << applier.name;
        if (keysHeld < 0) keysHeld = pos.keyHistoryCount;
        EXPECT_EQ(pos.keyHistoryCount, keysHeld) << applier.name;
        for (int32_t n = 1; n <= pos.keyHistoryCount; ++n)
            ASSERT_EQ(pos.keyHistory[pos.keyHistoryCount - n], KeyAfterFirst(words, words.size() - n)) << applier.name << n;
        EXPECT_EQ(IsRepetition(&pos), 1) << applier.name;
    }
}

// Two half-moves from "position" and two from "step" must join into one history of 4 keys, with
// the start position back on the board. After d2d4 empties it, Black moves first, and four knight
// moves return to the position after the pawn move.
TEST(KeyHistory, StepGoesOnFromThePositionCommand) {
    Position pos = PositionFromFen(StartPositionFen);
    ExecuteCommandLine(&pos, "position startpos moves g1f3 g8f6");
    ExecuteCommandLine(&pos, "step f3g1 f6g8");
    EXPECT_EQ(pos.keyHistoryCount, 4);
    EXPECT_EQ(IsRepetition(&pos), 1);
    ExecuteCommandLine(&pos, "step d2d4");
    EXPECT_EQ(pos.halfmoveClock, 0);
    EXPECT_EQ(pos.keyHistoryCount, 0);
    ExecuteCommandLine(&pos, "step g8f6 g1f3 f6g8 f3g1");
    EXPECT_EQ(pos.keyHistoryCount, 4);
    EXPECT_EQ(IsRepetition(&pos), 1);
    // A new position command starts from scratch.
    ExecuteCommandLine(&pos, "position startpos");
    EXPECT_EQ(pos.keyHistoryCount, 0);
    EXPECT_EQ(IsRepetition(&pos), 0);
}
