// Move-ordering memory and the staged picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>
#include <set>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "search/history.h"
#include "search/movepicker.h"
#include "tests/support/fixtures.h"

namespace {

// Restores the global history tables after a test changes them.
struct HistoryGuard {
    // The copy is taken when the guard is constructed, so the guard has to be declared before the
    // test's first write to the tables. The destructor puts the whole record back even when an
    // ASSERT leaves the test early.
    HistoryTables saved = historyTables;
    ~HistoryGuard() { historyTables = saved; }
};

// Drains a picker for `pos` and returns each move with the class it was handed out under, in
// order. The killers are written in after InitMovePicker, so the caller's k1 and k2 count instead
// of whatever the initialisation put there.
std::vector<std::pair<Move, MoveClass>> PickAll(const Position& pos, Move hash, Move k1, Move k2, Square threat) {
    MovePicker picker;
    InitMovePicker(&picker, &pos, hash, 0);
    picker.killer1 = k1;
    picker.killer2 = k2;
    std::vector<std::pair<Move, MoveClass>> out;
    MoveClass c;
    for (Move m; (m = GetNextMove(&picker, threat, &c)) != NoMove;) out.push_back({m, c});
    // A drained picker must keep answering NoMove and must not write the class. 77 is put in
    // beforehand so that a write would show.
    MoveClass untouched = 77;
    EXPECT_EQ(GetNextMove(&picker, threat, &untouched), NoMove);
    EXPECT_EQ(untouched, 77);
    return out;
}

}  // namespace

TEST(History, ClearAgeAndHalve) {
    HistoryGuard guard;
    HistoryTables& t = historyTables;
    // Plies 62 and 63 are filled because the clear must leave them alone, while ply 61 must come
    // out empty. From-to scores go back to 100, not to 0 as the history does.
    t.killers[62][0] = 5;
    t.killers[63][1] = 6;
    t.fromToScore[FromToIndex(3, 4)] = 7;
    t.history[2][9] = 99;
    ClearHistoryTables(&t);
    EXPECT_EQ(t.killers[62][0], 5);
    EXPECT_EQ(t.killers[63][1], 6);
    EXPECT_EQ(t.killers[61][0], NoMove);
    EXPECT_EQ(t.fromToScore[FromToIndex(3, 4)], 100);
    EXPECT_EQ(t.history[2][9], 0);

    // Ageing divides history by 16 and drops the remainder: 15 gives 0, 16 and 31 give 1, 32 gives
    // 2.
    t.history[0][0] = 15, t.history[0][1] = 16, t.history[0][2] = 31, t.history[0][3] = 32;
    t.fromToScore[FromToIndex(1, 1)] = 3;
    // The killers move down two plies: those of ply 2 land on ply 0 and the one of ply 63 on ply
    // 61. Ply 63 has nothing above it to take over, so it keeps its own.
    t.killers[2][0] = 11, t.killers[2][1] = 12, t.killers[63][0] = 13;
    AgeHistoryTables(&t);
    EXPECT_EQ(t.history[0][0], 0);
    EXPECT_EQ(t.history[0][1], 1);
    EXPECT_EQ(t.history[0][2], 1);
    EXPECT_EQ(t.history[0][3], 2);
    EXPECT_EQ(t.fromToScore[FromToIndex(1, 1)], 100);
    EXPECT_EQ(t.killers[0][0], 11);
    EXPECT_EQ(t.killers[0][1], 12);
    EXPECT_EQ(t.killers[61][0], 13);
    EXPECT_EQ(t.killers[63][0], 13);

    // 32768 is the highest value that can be read without a side effect. Reading 32769 still
    // returns 32769, but then halves the whole table: the entry itself becomes 16384, and the
    // unrelated 1001 becomes 500.
    t.history[4][4] = 32768;
    t.history[5][5] = 1001;
    EXPECT_EQ(GetHistoryScore(&t, 4, 4), 32768);
    EXPECT_EQ(t.history[5][5], 1001);
    t.history[4][4] = 32769;
    EXPECT_EQ(GetHistoryScore(&t, 4, 4), 32769);
    EXPECT_EQ(t.history[4][4], 16384);
    EXPECT_EQ(t.history[5][5], 500);
}

TEST(History, UpdatesOnlyForQuietMoves) {
    HistoryGuard guard;
    HistoryTables& t = historyTables;
    ClearHistoryTables(&t);
    // The position offers one move of each kind. The promotion on b8 and the en passant capture on
    // d6 both go to empty squares, so an empty to-square alone does not make a move quiet.
    Position pos = PositionFromFen("r3k3/1P6/8/3pP3/8/8/8/R3K2R w KQ d6");
    const Move quiet = M("a1", "a5"), capture = M("a1", "a8"), promotion = M("b7", "b8", PromoteQueen),
               ep = M("e5", "d6", EnPassant);
    for (Move m : {capture, promotion, ep}) {
        // Neither the killers of ply 3 nor the from-to score may change for these moves; 100 is
        // the value the clear left.
        UpdateHistoryTables(&t, &pos, m, 5, 3);
        EXPECT_EQ(t.killers[3][0], NoMove);
        EXPECT_EQ(t.fromToScore[FromToIndex(MoveFrom(m), MoveTo(m))], 100);
    }
    // The fourth argument is squared into the history and the fifth is the killer ply: 3 adds 9 to
    // the rook's entry for a5, and the castling move below adds 2 * 2 = 4 to the king's entry for
    // g1.
    UpdateHistoryTables(&t, &pos, quiet, 3, 3);
    EXPECT_EQ(t.history[MakePieceCode(Rook, White)][Sq("a5")], 9);
    EXPECT_EQ(t.fromToScore[FromToIndex(Sq("a1"), Sq("a5"))], 108);
    EXPECT_EQ(t.killers[3][0], quiet);
    UpdateHistoryTables(&t, &pos, quiet, 3, 3);  // already first: killers unchanged
    EXPECT_EQ(t.killers[3][1], NoMove);
    UpdateHistoryTables(&t, &pos, WhiteShortCastle, 2, 3);  // castling counts under the king's code
    EXPECT_EQ(t.history[MakePieceCode(King, White)][Sq("g1")], 4);
    EXPECT_EQ(t.killers[3][0], WhiteShortCastle);
    EXPECT_EQ(t.killers[3][1], quiet);
    UpdateHistoryTables(&t, &pos, quiet, 1, 3);  // (A, B) and move B gives (B, A)
    EXPECT_EQ(t.killers[3][0], quiet);
    EXPECT_EQ(t.killers[3][1], WhiteShortCastle);
    // Index (0, 8) is a1 to a2. The limit itself is not low: 60 answers 0 and 59 answers 1.
    t.fromToScore[FromToIndex(0, 8)] = 60;
    EXPECT_EQ(IsFromToScoreLow(&t, M("a1", "a2")), 0);
    t.fromToScore[FromToIndex(0, 8)] = 59;
    EXPECT_EQ(IsFromToScoreLow(&t, M("a1", "a2")), 1);
}

TEST(History, GetKillerReadsBothSlotsOfAPly) {
    HistoryGuard guard;
    HistoryTables& t = historyTables;
    ClearHistoryTables(&t);
    Position pos = PositionFromFen("4k3/8/8/8/8/8/8/R3K2R w KQ -");
    const Move a = M("a1", "a5"), b = M("h1", "h5");
    // The loop stops before ply 62 because ClearHistoryTables does not empty the last two plies,
    // so their content here depends on what ran before.
    for (int32_t ply = 0; ply < 62; ++ply) {
        EXPECT_EQ(GetKiller(&t, ply, 0), NoMove) << ply;
        EXPECT_EQ(GetKiller(&t, ply, 1), NoMove) << ply;
    }
    UpdateHistoryTables(&t, &pos, a, 2, 5);
    UpdateHistoryTables(&t, &pos, b, 2, 5);
    EXPECT_EQ(GetKiller(&t, 5, 0), b);  // slot 0 is the more recent
    EXPECT_EQ(GetKiller(&t, 5, 1), a);
    EXPECT_EQ(GetKiller(&t, 4, 0), NoMove);
    EXPECT_EQ(GetKiller(&t, 6, 0), NoMove);
    // Between searches the killers move two plies towards the root.
    AgeHistoryTables(&t);
    // Ply 5 has become ply 3 with both slots in the same order. Ply 5 itself now holds what stood
    // on ply 7, which was empty.
    EXPECT_EQ(GetKiller(&t, 3, 0), b);
    EXPECT_EQ(GetKiller(&t, 3, 1), a);
    EXPECT_EQ(GetKiller(&t, 5, 0), NoMove);
    // The last plies too, which a clear leaves alone.
    t.killers[63][0] = a;
    t.killers[63][1] = b;
    EXPECT_EQ(GetKiller(&t, 63, 0), a);
    EXPECT_EQ(GetKiller(&t, 63, 1), b);
}

TEST(MovePicker, EveryPseudoLegalMoveExactlyOnceWhateverTheSeeds) {
    HistoryGuard guard;
    // Between them the positions bring castling on both sides, en passant and promotions with and
    // without capture, the last with Black to move.
    const char* fens[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
                          "rnbqkbnr/pppp1ppp/8/3PpP2/8/8/PPP1P1PP/RNBQKBNR w KQkq e6",
                          "n1n1k3/1P6/8/8/8/8/6p1/4K2R b K -"};
    for (const char* fen : fens) {
        Position pos = PositionFromFen(fen);
        Move list[2 * MoveListSize];
        // The quiet moves are appended where the captures end, so list[0] is a capture and the
        // moves just before `end` are quiet. The seeds below rely on that order.
        Move* end = GenerateQuietMoves(&pos, GenerateCaptures(&pos, list));
        // A multiset, because a plain set would hide a move that is handed out twice.
        std::multiset<Move> expected(list, end);
        // Killers come from the killer table, which only ever holds quiet moves.
        const Move quiet = *(end - 1), quiet2 = *(end - 2), capture = list[0];
        // Each row is table move, first killer, second killer. A move named in two places must
        // still come out once, and a seed that is no move of the position must not come out at
        // all.
        const Move seeds[][3] = {{NoMove, NoMove, NoMove},   {quiet, quiet, NoMove},    {capture, quiet, quiet2},
                                 {M("a1", "h8"), 12345, 999}, {NoMove, M("e2", "e4", DoublePush), quiet},
                                 {quiet, NoMove, quiet}};
        for (const auto& s : seeds)
            for (Square threat : {0, 64, static_cast<int>(MoveFrom(quiet))}) {
                // The threat square may change the order of the moves but not which moves come, so
                // the comparison ignores order.
                auto picked = PickAll(pos, s[0], s[1], s[2], threat);
                std::multiset<Move> got;
                for (auto& p : picked) got.insert(p.first);
                EXPECT_EQ(got, expected) << fen;
            }
    }
}

TEST(MovePicker, StagesAndClasses) {
    HistoryGuard guard;
    ClearHistoryTables(&historyTables);
    // White: queen can take a defended pawn (bad), pawn can take a knight (good).
    Position pos = PositionFromFen("4k3/8/2p5/1n1p4/P7/8/8/3QK3 w - -");
    // The pawn on c6 guards both b5 and d5. Taking on d5 gives a queen for a pawn, while taking on
    // b5 gives a pawn for a knight, so the two captures land at opposite ends of the picking
    // order.
    const Move bad = M("d1", "d5"), good = M("a4", "b5"), killer = M("e1", "f1"), hash = M("d1", "d3");
    auto picked = PickAll(pos, hash, killer, NoMove, NoSquare);
    ASSERT_GE(picked.size(), 4u);
    EXPECT_EQ(picked[0], std::make_pair(hash, HashMove));
    EXPECT_EQ(picked[1], std::make_pair(good, GoodCapture));
    EXPECT_EQ(picked[2], std::make_pair(killer, Killer));
    EXPECT_EQ(picked.back(), std::make_pair(bad, BadCapture));
    // Everything between the killer at index 2 and the bad capture at the end must be quiet, and
    // the table move and the killer must not turn up a second time.
    for (size_t i = 3; i + 1 < picked.size(); ++i) {
        EXPECT_EQ(picked[i].second, Quiet);
        EXPECT_NE(picked[i].first, hash);
        EXPECT_NE(picked[i].first, killer);
    }
    // A killer whose to-square is occupied is no killer; it comes as a capture.
    picked = PickAll(pos, NoMove, good, NoMove, NoSquare);
    EXPECT_EQ(picked[0], std::make_pair(good, GoodCapture));
    // A hash move that is not pseudo-legal is skipped and captures follow in the same pick.
    picked = PickAll(pos, M("a1", "a2"), NoMove, NoMove, NoSquare);
    EXPECT_EQ(picked[0], std::make_pair(good, GoodCapture));
}

TEST(MovePicker, SelectionIsStableAmongEqualScores) {
    MovePicker picker;
    // The picker is filled by hand: selection works on moves and scores between `next` and `last`,
    // so no position is needed.
    picker.last = 4;
    picker.next = 0;
    const Move moves[4] = {10, 20, 30, 40};
    const int32_t scores[4] = {5, 7, 7, 3};
    std::copy(moves, moves + 4, picker.moves);
    std::copy(scores, scores + 4, picker.scores);
    // 20 and 30 both score 7 and come in list order, then 10 with 5 and 40 with 3. The fifth call
    // finds the list used up and answers NoMove.
    EXPECT_EQ(SelectBestMove(&picker), 20);
    EXPECT_EQ(SelectBestMove(&picker), 30);
    EXPECT_EQ(SelectBestMove(&picker), 10);
    EXPECT_EQ(SelectBestMove(&picker), 40);
    EXPECT_EQ(SelectBestMove(&picker), NoMove);
}

TEST(MovePicker, SplitAtZeroSortsLikeTheStableSort) {
    // Lists of every length with many zero scores, some negative ones and
    // repeated positive ones: the split sort must give the very order of the
    // stable descending sort, moves and scores alike.
    std::mt19937 random(12345);
    for (int32_t round = 0; round < 3000; ++round) {
        // The + 1 lets the length reach MoveListSize, so both the empty list and the full one can
        // occur.
        const int32_t count = static_cast<int32_t>(random() % (MoveListSize + 1));
        Move moves[MoveListSize], expectedMoves[MoveListSize];
        int32_t scores[MoveListSize], expectedScores[MoveListSize];
        for (int32_t i = 0; i < count; ++i) {
            // Every move is a different number, so a swap between two equal scores shows in the
            // moves although the scores look the same.
            moves[i] = expectedMoves[i] = i + 1;
            // Half of the scores are zero and an eighth lie between -4 and 0. The rest stay below
            // 6 in odd rounds, which makes many ties, and below 40000 in even rounds, which makes
            // few.
            const uint32_t kind = random() % 8;
            const int32_t positive = static_cast<int32_t>(random() % (round % 2 ? 6 : 40000));
            const int32_t score = kind < 4 ? 0 : kind == 4 ? -static_cast<int32_t>(random() % 5) : positive;
            scores[i] = expectedScores[i] = score;
        }
        // The library's stable sort of the same list, descending by score.
        std::vector<std::pair<int32_t, Move>> library;
        for (int32_t i = 0; i < count; ++i) library.push_back({scores[i], moves[i]});
        // The comparison is a strict "greater", so equal scores count as equivalent and keep their
        // list order. This result also checks SortByScoreStable, so the two sorts under test
        // cannot pass by sharing the same mistake.
        std::stable_sort(library.begin(), library.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        SortByScoreStable(expectedMoves, expectedScores, 0, count);
        SortByScoreStableSplitAtZero(moves, scores, count);
        for (int32_t i = 0; i < count; ++i) {
            ASSERT_EQ(moves[i], expectedMoves[i]) << "round " << round << " index " << i;
            ASSERT_EQ(scores[i], expectedScores[i]) << "round " << round << " index " << i;
            ASSERT_EQ(moves[i], library[i].second) << "round " << round << " index " << i;
        }
    }
}

TEST(MovePicker, CaptureOrderScores) {
    Position pos = PositionFromFen("1r2k3/P1P5/1N6/8/8/1Q6/8/4K3 w - -");
    // A rook is type 3 and a pawn type 0, so taking the rook gives 23, with nothing added for the
    // promotion. Promotions without a capture score below zero, the queen at -1 ahead of the
    // knight at -4.
    EXPECT_EQ(GetCaptureOrderScore(&pos, M("a7", "b8", PromoteQueen)), 3 * 6 + 5 - 0);
    EXPECT_EQ(GetCaptureOrderScore(&pos, M("c7", "c8", PromoteQueen)), -1);
    EXPECT_EQ(GetCaptureOrderScore(&pos, M("c7", "c8", PromoteKnight)), -4);
    // The knight on b6 blocks this move, but the score looks only at the men on the two squares:
    // 23 less 4 for the queen gives 19.
    EXPECT_EQ(GetCaptureOrderScore(&pos, M("b3", "b8")), 3 * 6 + 5 - 4);
    Position ep = PositionFromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
    // The to-square is empty, yet the move counts as pawn takes pawn: 0 * 6 + 5 - 0.
    EXPECT_EQ(GetCaptureOrderScore(&ep, M("e5", "d6", EnPassant)), 5);
}

TEST(MovePicker, CaptureOrderScoresOfEveryPairOfMen) {
    // The table behind the score against its rule, victim type * 6 + 5 -
    // mover type, for every man on either square.
    Position pos = PositionFromFen("4k3/8/8/8/8/8/8/4K3 w - -");
    // Pairs that no game can produce, such as a king as victim or two men of one colour, are
    // included. Only the board array is overwritten; the rest of the position stays as parsed. By
    // the rule a pawn taking a queen scores 4 * 6 + 5 - 0 = 29 and a queen taking a pawn 5 - 4 =
    // 1.
    for (PieceCode victim = 0; victim < EmptySquare; ++victim)
        for (PieceCode mover = 0; mover < EmptySquare; ++mover) {
            pos.board[Sq("d4")] = mover;
            pos.board[Sq("e5")] = victim;
            EXPECT_EQ(GetCaptureOrderScore(&pos, M("d4", "e5")), TypeOf(victim) * 6 + 5 - TypeOf(mover))
                << victim << " " << mover;
        }
}

TEST(MovePicker, ThreatSquareBonusAndMidListHalving) {
    HistoryGuard guard;
    ClearHistoryTables(&historyTables);
    Position pos = PositionFromFen("4k3/8/8/8/8/8/8/R3K3 w - -");
    historyTables.history[MakePieceCode(Rook, White)][Sq("a3")] = 40000;  // halves the table when read
    historyTables.history[MakePieceCode(Rook, White)][Sq("a5")] = 200;
    MovePicker picker;
    InitMovePicker(&picker, &pos, NoMove, 0);
    // The moves are generated straight into the picker's own list, and `last` has to be set to
    // their number before scoring, which runs over that list.
    picker.last = static_cast<int32_t>(GenerateQuietMoves(&pos, picker.moves) - picker.moves);
    // Moves of the man on the threat square get 10000 on top of twice their history. The rook's
    // move to a3 is scored first: 2 * 40000 + 10000 = 90000. That read halves the table, so a5
    // counts 100 instead of 200 and gets 10200.
    ScoreQuietMoves(&picker, Sq("a1"));
    for (int32_t i = 0; i < picker.last; ++i) {
        const Move m = picker.moves[i];
        const int32_t from = MoveFrom(m), to = MoveTo(m);
        if (from != Sq("a1")) continue;
        if (to == Sq("a3")) {
            EXPECT_EQ(picker.scores[i], 2 * 40000 + 10000);  // read before the halving
        }
        if (to == Sq("a5")) {
            EXPECT_EQ(picker.scores[i], 2 * 100 + 10000);  // read after it
        }
    }
    // Exactly one halving: a second one would leave 10000 here.
    EXPECT_EQ(historyTables.history[MakePieceCode(Rook, White)][Sq("a3")], 20000);
}

// The picker's one pass that scores and sorts the quiet moves against the
// two steps it stands for: random history scores (some above 32768, which
// halve the table in the middle of the list, some negative), threat squares
// on the movers' squares, over positions of random games; the one pass also
// leaves the table move and killers out. SkipQuietMoves must leave the
// history as scoring does.
TEST(MovePicker, ScoreAndSortQuietMovesIsScoringThenSorting) {
    HistoryGuard guard;
    std::mt19937 random(31337);
    const char* fens[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                          "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
                          "r1bq1r1k/1pp1n1pp/1p1p4/4p2Q/4Pp2/1BNP4/PPP2PPP/3R1RK1 w - - 2 14",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -"};
    // Counts the lists compared to the end, for the check at the bottom that the games did not
    // stop too early to prove much.
    int32_t lists = 0;
    for (const char* fen : fens) {
        Position pos = PositionFromFen(fen);
        for (int32_t ply = 0; ply < 60; ++ply) {
            Move list[2 * MoveListSize];
            Move* end = GenerateQuietMoves(&pos, GenerateCaptures(&pos, list));
            const int32_t total = static_cast<int32_t>(end - list);
            // Leaving here also keeps the random index into the list below from dividing by zero.
            if (total == 0) break;
            ClearHistoryTables(&historyTables);
            // Kind 0 gives values from 0 to 7 and so many ties, kind 1 goes up to 69999 and can
            // halve the table, kind 2 runs from -100 to 299, and kind 3 stays below the halving
            // limit.
            const uint32_t kind = random() % 4;
            for (int32_t i = 0; i < 60; ++i) {
                const int32_t value = kind == 0   ? static_cast<int32_t>(random() % 8)
                                      : kind == 1 ? static_cast<int32_t>(random() % 70000)
                                      : kind == 2 ? static_cast<int32_t>(random() % 400) - 100
                                                  : static_cast<int32_t>(random() % 30000);
                historyTables.history[random() % 12][random() % 64] = value;
            }
            const Square threat = ply % 3 == 0 ? NoSquare : static_cast<Square>(MoveFrom(list[random() % total]));
            // Scoring can change the history, so each of the three runs below has to start from
            // this same copy.
            const HistoryTables before = historyTables;
            MovePicker twoSteps, onePass;
            InitMovePicker(&twoSteps, &pos, NoMove, 0);
            twoSteps.last = static_cast<int32_t>(GenerateQuietMoves(&pos, twoSteps.moves) - twoSteps.moves);
            onePass = twoSteps;
            // On most lists a table move and killers from the list itself (or not in it), which the one
            // pass leaves out of its sorted list.
            const auto pick = [&] { return random() % 3 ? twoSteps.moves[random() % twoSteps.last] : Move{77}; };
            // The test for `last` matters because pick() takes a remainder by it, and a position
            // can have captures but no quiet moves. On every fourth ply the seeds stay as
            // InitMovePicker left them.
            if (ply % 4 != 0 && twoSteps.last > 0) {
                onePass.hashMove = pick();
                onePass.killer1 = pick();
                onePass.killer2 = pick();
            }
            ScoreQuietMoves(&twoSteps, threat);
            SortByScoreStableSplitAtZero(twoSteps.moves, twoSteps.scores, twoSteps.last);
            const HistoryTables afterTwoSteps = historyTables;
            // The two steps sort the full list, and the seeds are taken out only afterwards. The
            // one pass must arrive at the same moves, scores and order, with `last` shrunk to the
            // number kept.
            std::vector<std::pair<Move, int32_t>> kept;
            for (int32_t i = 0; i < twoSteps.last; ++i) {
                const Move m = twoSteps.moves[i];
                if (m != onePass.hashMove && m != onePass.killer1 && m != onePass.killer2)
                    kept.push_back({m, twoSteps.scores[i]});
            }
            historyTables = before;
            ScoreAndSortQuietMoves(&onePass, threat);
            ASSERT_EQ(onePass.last, static_cast<int32_t>(kept.size())) << fen << " ply " << ply;
            for (int32_t i = 0; i < onePass.last; ++i) {
                ASSERT_EQ(onePass.moves[i], kept[i].first) << fen << " ply " << ply << " index " << i;
                ASSERT_EQ(onePass.scores[i], kept[i].second) << fen << " ply " << ply << " index " << i;
            }
            // The two steps read the history of every quiet move, the seeds included. The one pass
            // must therefore cause the same halvings even for the moves it leaves out, or the
            // tables would differ here.
            ASSERT_EQ(0, std::memcmp(&historyTables, &afterTwoSteps, sizeof historyTables)) << fen << " ply " << ply;
            // Skipping the quiet moves at the pause leaves the history as scoring them does.
            historyTables = before;
            MovePicker skipped;
            InitMovePicker(&skipped, &pos, NoMove, 0);
            skipped.pauseAtQuiets = 1;
            MoveClass c;
            // Runs through the captures until the picker reports that the quiet moves are
            // generated but not yet scored. At that point `last` is the number of quiet moves.
            while (GetNextMove(&skipped, threat, &c) != QuietsGenerated) {
            }
            ASSERT_EQ(skipped.last, twoSteps.last);
            SkipQuietMoves(&skipped);
            ASSERT_EQ(0, std::memcmp(&historyTables, &afterTwoSteps, sizeof historyTables)) << fen << " ply " << ply;
            ++lists;
            // On along the game by a random legal move.
            const std::vector<Move> legal = MovesThatKeepTheKingSafe(&pos, list, end);
            if (legal.empty()) break;
            UndoRecord undo;
            // The game only goes forward, so the undo record is never used.
            MakeMove(&pos, legal[random() % legal.size()], &undo);
        }
    }
    EXPECT_GT(lists, 150);
}

TEST(MovePicker, SortsHandOutWhatRepeatedSelectionPassesWould) {
    // The picker sorts its lists once; a selection pass per pick, each
    // starting from the order the last one left, must give the same moves in
    // the same order, ties included.
    std::mt19937 random(2024);
    for (int32_t round = 0; round < 2000; ++round) {
        const int32_t count = static_cast<int32_t>(random() % (MoveListSize + 1));
        Move passMoves[MoveListSize], sortMoves[MoveListSize], splitMoves[MoveListSize];
        int32_t passScores[MoveListSize], sortScores[MoveListSize], splitScores[MoveListSize];
        for (int32_t i = 0; i < count; ++i) {
            passMoves[i] = sortMoves[i] = splitMoves[i] = i + 1;
            // A third of the scores are zero, a sixth lie between -3 and 0, and the other half
            // stay below 5 in odd rounds, so that ties are common.
            const auto kind = random() % 6;
            const int32_t score = kind < 2 ? 0 : kind == 2 ? -static_cast<int32_t>(random() % 4)
                                                           : static_cast<int32_t>(random() % (round % 2 ? 5 : 30000));
            passScores[i] = sortScores[i] = splitScores[i] = score;
        }
        SortByScoreStable(sortMoves, sortScores, 0, count);
        SortByScoreStableSplitAtZero(splitMoves, splitScores, count);
        for (int32_t next = 0; next < count; ++next) {
            // One pass settles only index `next`; what lies behind it is still unsorted. The
            // comparison therefore looks at a single index per pass, while the sorted lists are
            // already complete.
            SelectionPass(passMoves, passScores, next, count);
            ASSERT_EQ(sortMoves[next], passMoves[next]) << "round " << round << " pick " << next;
            ASSERT_EQ(sortScores[next], passScores[next]) << "round " << round << " pick " << next;
            ASSERT_EQ(splitMoves[next], passMoves[next]) << "round " << round << " pick " << next;
        }
    }
}

TEST(MovePicker, InlineQuietStageHandsOutWhatGetNextMoveDoes) {
    HistoryGuard guard;
    const char* fens[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                          "r1bq1r1k/1pp1n1pp/1p1p4/4p2Q/4Pp2/1BNP4/PPP2PPP/3R1RK1 w - - 2 14",
                          "4k2r/1pb2ppp/1p2p3/1R1p4/3P4/2r1PN2/P4PPP/1R4K1 b - - 3 22",
                          "n1n1k3/1P6/8/8/8/8/6p1/4K2R b K -"};
    std::mt19937 random(7);
    for (const char* fen : fens) {
        Position pos = PositionFromFen(fen);
        Move list[2 * MoveListSize];
        Move* end = GenerateQuietMoves(&pos, GenerateCaptures(&pos, list));
        const int32_t total = static_cast<int32_t>(end - list);
        for (int32_t round = 0; round < 20; ++round) {
            // Some history, a table move and killers drawn from the position's own moves.
            ClearHistoryTables(&historyTables);
            for (int32_t i = 0; i < 40; ++i) {
                const Move m = list[random() % total];
                // The entry belongs to the man and to-square of a real move, so it bears on the
                // order. Values reach 39999, so some reads halve the table in the middle of
                // scoring.
                historyTables.history[pos.board[MoveFrom(m)]][MoveTo(m)] = static_cast<int32_t>(random() % 40000);
            }
            const Move hash = round % 3 ? list[random() % total] : NoMove;
            // The first killer comes from the last four moves and the second is the fifth from the
            // end, so the two never coincide. Either may equal the table move, which is drawn from
            // the whole list.
            const Move k1 = *(end - 1 - static_cast<int32_t>(random() % 4)), k2 = round % 2 ? *(end - 5) : NoMove;
            const Square threat = round % 4 == 0 ? NoSquare : static_cast<Square>(MoveFrom(list[random() % total]));
            const HistoryTables before = historyTables;
            // Inline, and with the pause before the quiet moves (handed out once, then passed over).
            std::vector<std::pair<Move, MoveClass>> called, inlined, paused;
            for (auto* out : {&called, &inlined, &paused}) {
                // Without this the second and third runs would score with a history that the run
                // before may have halved.
                historyTables = before;
                MovePicker picker;
                InitMovePicker(&picker, &pos, hash, 0);
                picker.killer1 = k1;
                picker.killer2 = k2;
                picker.pauseAtQuiets = out == &paused;
                MoveClass c;
                int32_t pauses = 0;
                for (Move m; (m = out == &called ? GetNextMove(&picker, threat, &c)
                                                 : GetNextMoveInline(&picker, threat, &c)) != NoMove;) {
                    // The pause arrives in place of a move, and the class is not looked at. Asking
                    // again goes on with the quiet moves, so nothing is recorded for it.
                    if (m == QuietsGenerated) {
                        ++pauses;
                        continue;
                    }
                    out->push_back({m, c});
                }
                // The pause must come once when asked for and not at all otherwise.
                EXPECT_EQ(pauses, out == &paused ? 1 : 0) << fen << " round " << round;
            }
            // Moves, their classes and their order must all agree, with and without the pause.
            EXPECT_EQ(inlined, called) << fen << " round " << round;
            EXPECT_EQ(paused, called) << fen << " round " << round;
        }
    }
}
