// Position set-up from FEN and by the position command, and the keys it computes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/fen.h"
#include "board/keys.h"
#include "board/makemove.h"
#include "board/positioncommand.h"
#include "tests/support/fixtures.h"

namespace {
// Starts from a board with only kings, on e5 and e1, so a command that changes nothing cannot be
// mistaken for one that set up the start position.
Position Handled(const char* text) {
    Position pos = PositionFromFen("8/8/8/4k3/8/8/8/4K3 w - -");
    HandlePosition(&pos, text);
    return pos;
}
}  // namespace

TEST(Position, StartPositionFields) {
    Position pos = PositionFromFen(StartPositionFen);
    EXPECT_EQ(pos.castleFlags, 15);
    EXPECT_EQ(pos.epSquare, NoSquare);
    EXPECT_EQ(pos.phase, 24);
    EXPECT_EQ(pos.material[White], 3295);
    EXPECT_EQ(pos.material[Black], 3295);
    // Squares count from a1 = 0 along each rank, so e1 is 4 and e8 is 7 * 8 + 4 = 60.
    EXPECT_EQ(pos.kingSquare[White], 4);
    EXPECT_EQ(pos.kingSquare[Black], 60);
    EXPECT_EQ(pos.keyHistoryCount, 0);
    // Both keys are fixed numbers, so a change to the key tables or to how the keys are combined
    // shows up here even if every computed key still agrees with the others.
    EXPECT_EQ(pos.key, 0x6214E4DD25C8A0B1ULL);
    EXPECT_EQ(pos.pawnKey, 0xC0729483CF05B3C0ULL);
}

TEST(Position, KeysAfterMovesAndSideToMove) {
    Position pos = Handled("startpos moves e2e4");
    EXPECT_EQ(pos.epSquare, NoSquare);
    EXPECT_EQ(pos.key, 0xB9040F23B4E13FFEULL);
    Position fen = PositionFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    // The FEN names e3, but no black pawn stands on d4 or f4 to capture there. The square is
    // dropped, and both ways of reaching the position give one key.
    EXPECT_EQ(fen.key, pos.key);
    Position white = PositionFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -");
    // The side to move is held by inverting the whole key, so the same board with the other side
    // to move has every bit flipped.
    EXPECT_EQ(white.key, ~pos.key);
    // Taking both king keys out of a bare board leaves castleKeys[0], so a position without
    // castling rights still has a castling key mixed in.
    EXPECT_EQ(PositionFromFen("4k3/8/8/8/8/8/8/4K3 w - -").key ^ pieceKeys[10][4] ^ pieceKeys[11][60], castleKeys[0]);
    // A black pawn on d4 makes e3 a real en-passant square.
    Position ep = PositionFromFen("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(ep.epSquare, Sq("e3"));
    EXPECT_EQ(ep.key, ComputePositionKey(&ep));
}

TEST(Position, FenFieldsAndCounters) {
    Position bare = PositionFromFen("4k3/8/8/8/8/8/8/4K3 w - -");
    EXPECT_EQ(bare.castleFlags, 0);
    EXPECT_EQ(bare.phase, 0);
    // Only kings are on the board, so kings add nothing to material or phase.
    EXPECT_EQ(bare.material[White], 0);
    EXPECT_EQ(bare.kingSquare[White], Sq("e1"));
    EXPECT_EQ(bare.kingSquare[Black], Sq("e8"));
    // Each right has its own bit in the full set of 15; K and q together give 1 + 8 = 9.
    EXPECT_EQ(PositionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w Kq -").castleFlags, 9);
    Position counters = PositionFromFen("4k3/8/8/8/8/8/8/4K3 w - - 45 80");
    // The 45 and 80 in the FEN are accepted but not stored: the clock starts at zero whatever the
    // text says.
    EXPECT_EQ(counters.halfmoveClock, 0);
    EXPECT_EQ(counters.keyHistoryCount, 0);
}

TEST(Position, PositionCommandWords) {
    const Position start = PositionFromFen(StartPositionFen);
    const Position afterE4E5 = PositionFromFen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -");
    struct Case {
        const char* text;
        // Points at one of the two positions above, which must outlive the loop. Unknown or
        // missing words fall back to the start position, and moves are played only when the word
        // "moves" directly follows startpos or the FEN.
        const Position* expected;
    } cases[] = {
        {"startpos", &start},
        {"xyz", &start},
        {"startpos moves e2e4 e7e5", &afterE4E5},
        {"startpos xyz moves e2e4", &start},
        {"moves e2e4", &start},
        {"", &start},
        {"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4 e7e5", &afterE4E5},
    };
    for (const Case& c : cases) EXPECT_EQ(Handled(c.text).key, c.expected->key) << c.text;

    Position blanks = Handled("   startpos    moves   g1f3    g8f6  ");
    // Two knight moves, neither a capture nor a pawn move, each add one to the clock and one key
    // to the history.
    EXPECT_EQ(blanks.halfmoveClock, 2);
    EXPECT_EQ(blanks.keyHistoryCount, 2);
    Position restarted = Handled("fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - moves e2e4 e7e5 g1f3");
    // The pawn moves e2e4 and e7e5 reset both counters, so only g1f3 is counted.
    EXPECT_EQ(restarted.halfmoveClock, 1);
    EXPECT_EQ(restarted.keyHistoryCount, 1);
}

TEST(Position, MalformedFenLeavesPositionUnchanged) {
    const char* bad[] = {
        "",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq -",            // seven ranks
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq -",  // nine squares
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",  // no such piece
        "rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",  // no black king
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKKNR w KQkq -",  // two white kings
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",           // no side
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkx -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KKkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
        "4k3/8/8/8/8/8/8/4R1K1 w - -",                          // Black, not to move, is in check
        "QQQQkQQQ/QQQQQQQQ/8/8/8/8/8/4K3 w - -",                 // no game reaches it
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -",
    };
    for (const char* fen : bad) {
        Position pos = PositionFromFen("8/8/8/4k3/8/8/8/4K3 w - -");
        Position before = pos;
        EXPECT_FALSE(SetPositionFromFen(&pos, fen)) << fen;
        // Comparing the whole struct catches a field written before the error was found, not just
        // a wrong return value.
        EXPECT_EQ(std::memcmp(&pos, &before, sizeof pos), 0) << fen;
        // The king move e1e2 is legal on the untouched board, so this also shows that moves after
        // a rejected FEN are not played.
        std::string command = std::string("fen ") + fen + " moves e1e2";
        HandlePosition(&pos, command.c_str());
        EXPECT_EQ(std::memcmp(&pos, &before, sizeof pos), 0) << fen;
    }
}

TEST(Position, EnPassantSquareKeptOnlyWhenCapturePossible) {
    struct Case {
        const char* fen;
        // The square survives only if it lies on the right rank for the side to move, the pawn
        // that just moved stands in front, its start square is empty and an enemy pawn can take.
        Square expected;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", NoSquare},   // no black pawn can take
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3", Sq("e3")},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e6", NoSquare},                                // wrong rank
        {"4k3/8/8/8/3p4/8/8/4K3 b - e3", NoSquare},                                 // no pawn in front
        {"4k3/8/8/8/3pP3/8/4P3/4K3 b - e3", NoSquare},                             // start square occupied
        {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6", Sq("e6")},
    };
    for (const Case& c : cases) EXPECT_EQ(PositionFromFen(c.fen).epSquare, c.expected) << c.fen;
}

TEST(Position, MoveListStopsAtFirstBadWord) {
    const char* lines[] = {"startpos moves e2e4 e2e5 d2d4", "startpos moves e2e4 xx d2d4", "startpos moves e2e4 e1e1",
                           "startpos moves e2e4 i7i5 d2d4", "startpos moves e2e4 e7e5 e1g1"};
    Position expected = Handled("startpos moves e2e4");
    Position afterTwo = Handled("startpos moves e2e4 e7e5");
    // The first four lines fail at the word after e2e4, which stays played. The fifth gets one
    // move further, as castling is blocked by the bishop on f1 and the knight on g1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Handled(lines[i]).key, expected.key) << lines[i];
    EXPECT_EQ(Handled(lines[4]).key, afterTwo.key);
    // Characters after the fifth are ignored, a carriage return from a CR LF line end included.
    EXPECT_EQ(Handled("startpos moves e2e4 e7e5\r").key, afterTwo.key);
    // Here the carriage return is the sixth character and q still promotes on e8, square 60. In
    // e7e5 above it was the fifth, where a promotion letter would stand, and was read as none.
    EXPECT_EQ(Handled("fen k7/4P3/8/8/8/8/8/4K3 w - - moves e7e8q\r").board[60], MakePieceCode(Queen, White));
    // The carriage return clings to the last FEN field, and the FEN is still accepted: the king is
    // on d8, 7 * 8 + 3 = 59.
    EXPECT_EQ(Handled("fen 3k4/8/8/8/8/8/8/4K3 w - -\r").kingSquare[Black], 59);
}
