// Move generation order, legality tests, make/unmake consistency and perft.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/fen.h"
#include "board/keys.h"
#include "board/legalgen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movetext.h"
#include "board/tables.h"
#include "eval/params.h"
#include "frontend/bench.h"
#include "tests/support/fixtures.h"

namespace {

// Flips the rank digits of move text and leaves files, promotion letters and spaces alone. The
// digit c becomes '1' + ('8' - c), so '2' gives '7' and "a7a8q" gives "a2a1q". Applying it twice
// gives the text back.
std::string MirrorMoveText(const std::string& moves) {
    std::string out = moves;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] >= '1' && out[i] <= '8') out[i] = static_cast<char>('1' + ('8' - out[i]));
    return out;
}

// Leaf count with the generators, MakeMove, IsSquareAttacked and UnmakeMove.
uint64_t Perft(Position* pos, int depth) {
    // Needs a depth of 1 or more, since the recursion ends only on depth == 1. Captures and quiet
    // moves get a buffer each, and every level of the recursion has its own pair, so a deeper call
    // cannot overwrite the lists being walked here.
    Move list[MoveListSize];
    Move* end = GenerateCaptures(pos, list);
    Move quiet[MoveListSize];
    Move* quietEnd = GenerateQuietMoves(pos, quiet);
    uint64_t count = 0;
    auto visit = [&](Move m) {
        UndoRecord undo;
        // Read before MakeMove, which hands the turn to the other side; afterwards sideToMove
        // would name the wrong king for the legality test.
        const Colour mover = pos->sideToMove;
        MakeMove(pos, m, &undo);
        // The generated moves are only pseudo-legal, so the mover's king is tested once the move
        // stands on the board. At depth 1 a legal move is itself a leaf and counts 1, which saves
        // a call for each leaf.
        if (!IsSquareAttacked(pos, pos->kingSquare[mover], mover ^ 1)) count += depth == 1 ? 1 : Perft(pos, depth - 1);
        // Runs for refused moves too, as the next move in the list must start from the same
        // position.
        UnmakeMove(pos, m, &undo);
    };
    for (Move* m = list; m < end; ++m) visit(*m);
    for (Move* m = quiet; m < quietEnd; ++m) visit(*m);
    return count;
}

// Rebuilds from the board alone what MakeMove keeps up step by step (keys, phase, material,
// piece-square sums) and compares it with the stored fields. It returns void because the ASSERT
// macros need that; a failed one leaves this helper, not the test that called it.
void ExpectConsistent(const Position& pos) {
    Position fresh;
    ASSERT_EQ(pos.key, ComputePositionKey(&pos));
    ASSERT_EQ(pos.pawnKey, ComputePawnKey(&pos));
    int32_t phase = 0, material[2] = {0, 0}, mg[2] = {0, 0}, eg[2] = {0, 0};
    for (Square s = 0; s < 64; ++s) {
        PieceCode code = pos.board[s];
        // The board and the bitboards hold the same facts twice, so both directions are checked:
        // an empty square may appear in no occupancy, and a man must appear in the set of his
        // colour and in that of his type.
        if (code == EmptySquare) {
            ASSERT_FALSE(Occupied(&pos) & SquareBit(s));
            continue;
        }
        Colour c = ColourOf(code);
        PieceType t = TypeOf(code);
        ASSERT_TRUE(pos.colourBitboard[c] & pos.typeBitboard[t] & SquareBit(s));
        phase += engineParameters.phaseWeight[t];
        material[c] += engineParameters.pieceValue[t];
        mg[c] += engineParameters.pieceSquareMg[c][t][s];
        eg[c] += engineParameters.pieceSquareEg[c][t][s];
    }
    // The phase is one sum over the men of both colours, while material and the piece-square sums
    // are kept apart for each side.
    ASSERT_EQ(phase, pos.phase);
    for (Colour c = White; c <= Black; ++c) {
        ASSERT_EQ(material[c], pos.material[c]);
        ASSERT_EQ(mg[c], pos.pstMg[c]);
        ASSERT_EQ(eg[c], pos.pstEg[c]);
        // The loop over the squares shows only that the expected bits are set; this ties the
        // stored count to the size of each set.
        for (PieceType t = Pawn; t <= King; ++t) ASSERT_EQ(pos.pieceCount[c][t], __builtin_popcountll(PiecesOf(&pos, c, t)));
        ASSERT_EQ(pos.board[pos.kingSquare[c]], MakePieceCode(King, c));
    }
    (void)fresh;
}

// A FEN's first four fields: the position, whatever its move counters.
std::string WithoutMoveCounters(const std::string& fen) {
    // Extraction splits on white space, so "... w - - 0 1" and "... w - -" both end up as the same
    // text and can serve as one map key. A field that is not there stays empty.
    std::istringstream in(fen);
    std::string placement, side, castling, ep;
    in >> placement >> side >> castling >> ep;
    return placement + " " + side + " " + castling + " " + ep;
}

// The bench's positions, in its order, each with the counts that
// perft-bench.txt gives it (none where the file lacks it).
std::vector<std::pair<std::string, std::vector<uint64_t>>> BenchPerftFile() {
    std::map<std::string, std::vector<uint64_t>> counts;
    // If the file cannot be opened the loop below reads nothing, each position gets an empty list
    // of counts, and it is left to the caller to notice.
    std::ifstream in(VELKOR_SOURCE_DIR "/tests/board/perft-bench.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        // A line reads fen;depth;count. The depth is read only to step past it: counts are stored
        // in file order, so the lines of one position must run from depth 1 upwards for index d to
        // mean depth d + 1.
        std::string fen, depth, count;
        std::getline(fields, fen, ';');
        std::getline(fields, depth, ';');
        std::getline(fields, count, ';');
        counts[WithoutMoveCounters(fen)].push_back(std::stoull(count));
    }
    std::vector<std::pair<std::string, std::vector<uint64_t>>> out;
    // operator[] makes an empty list for a position the file does not name, so the result always
    // has one entry for each bench position, in bench order.
    for (const char* fen : BenchPositions) out.push_back({fen, counts[WithoutMoveCounters(fen)]});
    return out;
}

// Starting positions full of pins, discovered lines, en-passant chances and
// king walks, for the random-game walks below.
std::vector<const char*> PinAndKingWalkFens() {
    // The pointers refer to string literals, which live as long as the program, so callers may
    // keep them and append their own. In the fourth position e5xd6 en passant takes both pawns off
    // the fifth rank at once and opens it from the queen on a5 to the king on h5, though neither
    // pawn alone is pinned on that rank.
    return {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r1bq1r2/pp2n3/4N2k/3pPppP/1b1n2Q1/2N5/PP3PP1/R1B1KB1R w KQ f6",
        "4k3/8/8/q2pP2K/8/8/8/4R3 w - d6",
        "3r4/8/1b6/8/3NK3/3B4/8/q5k1 w - -",
        "rnbqkbnr/pppp1ppp/8/3PpP2/8/8/PPP1P1PP/RNBQKBNR w KQkq e6",
    };
}

// Every position along random games (60 of up to 80 plies from each FEN, one
// random legal move after another), handed to visit with its pseudo-legal
// moves, and for each move whether it keeps the mover's king safe and whether
// it gives check, both told by making it.
struct WalkedMove {
    Move move;
    bool ok;     // the mover's king is not attacked after it
    bool check;  // the opponent's king is attacked after it
};
// Calls visit(pos, moves, fen) before each random step. The moves include those that leave the
// mover's king attacked, flagged by ok, and stand in generator order, captures first.
template <typename Visit>
void WalkRandomGames(const std::vector<const char*>& fens, uint32_t seed, Visit visit) {
    // One generator runs through all the FENs, so the games depend on the seed and on everything
    // played before them. Adding a FEN in the middle or changing the number of games alters the
    // later games, and with them the totals the tests compare with their floors.
    std::mt19937 rng(seed);
    for (const char* fen : fens) {
        for (int game = 0; game < 60; ++game) {
            Position pos = PositionFromFen(fen);
            for (int ply = 0; ply < 80; ++ply) {
                // Twice the usual size, because the quiet moves are written straight after the
                // captures in the same array.
                Move list[2 * MoveListSize];
                Move* end = GenerateCaptures(&pos, list);
                end = GenerateQuietMoves(&pos, end);
                const Colour mover = pos.sideToMove;
                std::vector<WalkedMove> moves;
                std::vector<Move> legal;
                for (Move* m = list; m < end; ++m) {
                    UndoRecord undo;
                    MakeMove(&pos, *m, &undo);
                    const bool ok = !IsSquareAttacked(&pos, pos.kingSquare[mover], mover ^ 1);
                    // The mirror image of the line above: here the other side's king is asked
                    // about, with the mover as attacker. It is recorded for illegal moves as well,
                    // so a visitor that wants real checks must look at ok first.
                    const bool check = IsSquareAttacked(&pos, pos.kingSquare[mover ^ 1], mover) != 0;
                    UnmakeMove(&pos, *m, &undo);
                    moves.push_back({*m, ok, check});
                    if (ok) legal.push_back(*m);
                }
                // Called even when no legal move is left, so mates and stalemates are visited
                // before the game ends below.
                visit(pos, moves, fen);
                // A failed ASSERT inside visit returns from the visitor only. Without this test,
                // and the one after the ply loop, the walk would go on through the remaining games
                // and repeat the failure.
                if (::testing::Test::HasFatalFailure() || legal.empty()) break;
                UndoRecord undo;
                // The record is dropped, since a game only goes forward; the next one starts again
                // from the FEN.
                MakeMove(&pos, legal[rng() % legal.size()], &undo);
            }
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}


// The generators in their plain form: one loop for either side, the order
// of each set read square by square with the side's bit scan.
namespace plain {

// delta is the step from origin to target, so the origin is to - delta: a double push to a4 (24)
// with delta 16 comes from a2 (8). The targets are read with the enemy's scan, not the mover's,
// and that choice is part of the order under test.
Move* AddPawnMoves(Move* list, Bitboard targets, int32_t delta, Colour enemy, MoveKind kind) {
    while (targets) {
        Square to = PopFirstSquareFor(targets, enemy);
        *list++ = MakeMoveWord(to - delta, to, kind);
    }
    return list;
}

// Four words for each target in the fixed order queen, knight, rook, bishop, all four before the
// next target square.
Move* AddPromotionMoves(Move* list, Bitboard targets, int32_t delta, Colour enemy) {
    while (targets) {
        Square to = PopFirstSquareFor(targets, enemy);
        for (MoveKind kind : {PromoteQueen, PromoteKnight, PromoteRook, PromoteBishop})
            *list++ = MakeMoveWord(to - delta, to, kind);
    }
    return list;
}

// The mask decides what is listed: the enemy's men for captures, the empty squares for quiet
// moves. As neither holds the mover's own men, the raw attack sets need no further filter. King
// steps on to attacked squares are listed too.
Move* AddAllPieceMoves(const Position* pos, Move* list, Bitboard mask) {
    const Colour side = pos->sideToMove, enemy = side ^ 1;
    for (PieceType type = Knight; type <= King; ++type) {
        Bitboard pieces = PiecesOf(pos, side, type);
        while (pieces) {
            // Origins are read with the mover's scan and targets with the enemy's, so the two
            // loops can run through the board in different directions.
            const Square from = PopFirstSquareFor(pieces, side);
            Bitboard targets = GetPieceAttacks(pos, from) & mask;
            while (targets) *list++ = MakeMoveWord(from, PopFirstSquareFor(targets, enemy), Normal);
        }
    }
    return list;
}

// Lists captures and also each promotion, even a plain push to the last rank. The order is
// promotions toward file a, promotions toward file h, promoting pushes, the other pawn captures,
// en passant, and then the pieces from knight to king.
Move* GenerateCaptures(const Position* pos, Move* list) {
    const Colour side = pos->sideToMove, enemy = side ^ 1;
    const Bitboard enemies = pos->colourBitboard[enemy];
    const Bitboard empty = ~Occupied(pos);
    const Bitboard pawns = PiecesOf(pos, side, Pawn);
    // The rank before promotion as seen by the mover, hence rank 2 for Black. Pawns on it must
    // stay out of the Normal captures, or they would reach the last rank without promoting.
    const Bitboard seventh = pawns & (side == White ? Rank7 : Rank2);
    const Bitboard others = pawns & ~seventh;
    Bitboard towardA7, towardH7, push7, towardA, towardH;
    int32_t deltaA, deltaH, deltaPush;
    if (side == White) {
        // The file masks stop a shift from wrapping round the edge: a7 is 48, and 48 + 7 = 55 is
        // h7, a square on the other side of the board. From b7 (49) the three steps give a8 (56),
        // c8 (58) and b8 (57).
        towardA7 = (seventh & NotFileA) << 7;
        towardH7 = (seventh & NotFileH) << 9;
        push7 = seventh << 8;
        towardA = (others & NotFileA) << 7;
        towardH = (others & NotFileH) << 9;
        deltaA = 7, deltaH = 9, deltaPush = 8;
    } else {
        // Black's steps run down the board, so the one toward file a is 9 and the one toward file
        // h is 7: from b7 (49) they give a6 (40) and c6 (42). The masks again belong to the file
        // that is left behind, as a3 (16) less 9 would be h1 (7).
        towardA7 = (seventh & NotFileA) >> 9;
        towardH7 = (seventh & NotFileH) >> 7;
        push7 = seventh >> 8;
        towardA = (others & NotFileA) >> 9;
        towardH = (others & NotFileH) >> 7;
        deltaA = -9, deltaH = -7, deltaPush = -8;
    }
    list = AddPromotionMoves(list, towardA7 & enemies, deltaA, enemy);
    list = AddPromotionMoves(list, towardH7 & enemies, deltaH, enemy);
    list = AddPromotionMoves(list, push7 & empty, deltaPush, enemy);
    list = AddPawnMoves(list, towardA & enemies, deltaA, enemy, Normal);
    list = AddPawnMoves(list, towardH & enemies, deltaH, enemy, Normal);
    const Square ep = pos->epSquare;
    if (ep != NoSquare) {
        // A reverse look-up: the squares an enemy pawn on the en-passant square would attack are
        // those from which the mover's pawns can capture there.
        const Bitboard capturers = pawnAttacks[enemy][ep] & pawns;
        const Square fromA = ep - deltaA, fromH = ep - deltaH;
        // For White and e6 (44), fromA is 44 - 7 = 37, f5, and fromH is 44 - 9 = 35, d5, so f5
        // comes first. With a6 (40), fromH would be 31, h4, on the wrong side of the board; the
        // capturers set rules it out. The range test comes before SquareBit, so no square off the
        // board is shifted.
        if (fromA >= 0 && fromA < 64 && (capturers & SquareBit(fromA))) *list++ = MakeMoveWord(fromA, ep, EnPassant);
        if (fromH >= 0 && fromH < 64 && (capturers & SquareBit(fromH))) *list++ = MakeMoveWord(fromH, ep, EnPassant);
    }
    return AddAllPieceMoves(pos, list, enemies);
}

Move* GenerateQuietMoves(const Position* pos, Move* list) {
    const Colour side = pos->sideToMove, enemy = side ^ 1;
    const Bitboard empty = ~Occupied(pos);
    // Castling opens the list, short before long. The move words are fixed for each side, so the
    // conditions all sit in CanCastleShort and CanCastleLong.
    if (CanCastleShort(pos, side)) *list++ = side == White ? WhiteShortCastle : BlackShortCastle;
    if (CanCastleLong(pos, side)) *list++ = side == White ? WhiteLongCastle : BlackLongCastle;
    const Bitboard pawns = PiecesOf(pos, side, Pawn);
    if (side == White) {
        // Needed to find the double pushes: a pawn whose first step lands on rank 3 started from
        // rank 2. Both shifts are cut down to empty squares, so a man on either square stops the
        // push, as in e2 (12) to e3 (20) to e4 (28).
        const Bitboard single = (pawns << 8) & empty;
        list = AddPawnMoves(list, ((single & Rank3) << 8) & empty, 16, enemy, DoublePush);
        // Pawns on the seventh rank are left out because GenerateCaptures already lists their
        // pushes as promotions.
        list = AddPawnMoves(list, ((pawns & ~Rank7) << 8) & empty, 8, enemy, Normal);
    } else {
        const Bitboard single = (pawns >> 8) & empty;
        // The same two steps downwards: e7 (52) to e6 (44) to e5 (36), with a delta of -16 so that
        // 36 + 16 gives back the origin.
        list = AddPawnMoves(list, ((single & Rank6) >> 8) & empty, -16, enemy, DoublePush);
        list = AddPawnMoves(list, ((pawns & ~Rank2) >> 8) & empty, -8, enemy, Normal);
    }
    return AddAllPieceMoves(pos, list, empty);
}

}  // namespace plain

}  // namespace

// Fixes the order as text: double pushes, single pushes, then knights, each from file a to file h.
// Black's list is White's with the ranks flipped, not the files.
TEST(MoveGen, StartPositionOrderForBothColours) {
    EXPECT_EQ(GeneratedMoves(PositionFromFen(StartPositionFen)),
              "a2a4 b2b4 c2c4 d2d4 e2e4 f2f4 g2g4 h2h4 a2a3 b2b3 c2c3 d2d3 e2e3 f2f3 g2g3 h2h3 b1a3 b1c3 g1f3 g1h3");
    EXPECT_EQ(GeneratedMoves(PositionFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -")),
              "a7a5 b7b5 c7c5 d7d5 e7e5 f7f5 g7g5 h7h5 a7a6 b7b6 c7c6 d7d6 e7e6 f7f6 g7g6 h7h6 b8a6 b8c6 g8f6 g8h6");
}

TEST(MoveGen, PromotionAndEnPassantOrder) {
    // The pawn on b7 can capture on a8 and c8 or push to b8, so all three promotion groups appear,
    // captures before the push.
    Position promo = PositionFromFen("n1n1k3/1P6/8/8/8/8/8/4K3 w - -");
    Move list[MoveListSize];
    Move* end = GenerateCaptures(&promo, list);
    std::string text;
    for (Move* m = list; m < end; ++m) text += MoveText(*m) + " ";
    EXPECT_EQ(text, "b7a8q b7a8n b7a8r b7a8b b7c8q b7c8n b7c8r b7c8b b7b8q b7b8n b7b8r b7b8b ");
    Position ep = PositionFromFen("rnbqkbnr/pppp1ppp/8/3PpP2/8/8/PPP1P1PP/RNBQKBNR w KQkq e6");
    ASSERT_EQ(ep.epSquare, Sq("e6"));
    end = GenerateCaptures(&ep, list);
    ASSERT_EQ(end - list, 2);
    // Compared as whole move words, so the EnPassant kind is checked along with the squares.
    EXPECT_EQ(list[0], MakeMoveWord(Sq("f5"), Sq("e6"), EnPassant));
    EXPECT_EQ(list[1], MakeMoveWord(Sq("d5"), Sq("e6"), EnPassant));
    // En passant comes after the other pawn captures and before the knights'.
    Position mixed = PositionFromFen("4k3/8/2n5/1P1PpP2/8/8/5N2/4K3 w - e6");
    end = GenerateCaptures(&mixed, list);
    text.clear();
    for (Move* m = list; m < end; ++m) text += MoveText(*m) + " ";
    // d5 takes toward file a (35 + 7 = 42, c6) and b5 toward file h (33 + 9 = 42), which is why
    // d5c6 stands before b5c6 although its pawn is on the later file.
    EXPECT_EQ(text, "d5c6 b5c6 f5e6 d5e6 ");
    // A pawn on the seventh rank gives no quiet moves.
    EXPECT_EQ(GeneratedMoves(PositionFromFen("7k/P7/8/8/8/8/8/K7 w - -")), "a7a8q a7a8n a7a8r a7a8b a1b1 a1a2 a1b2");
}

TEST(MoveGen, ColourMirroredPositionsGiveMirroredLists) {
    const char* fens[] = {
        "r1bqkbnr/pp1ppppp/2n5/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r1bbk1nr/pp3p1p/2n5/1N4p1/2Np1B2/8/PPP2PPP/2KR1B1R w kq -",
        "n1n1k3/1P6/8/8/8/8/8/4K3 w - -",
        "rnbqkbnr/pppp1ppp/8/3PpP2/8/8/PPP1P1PP/RNBQKBNR w KQkq e6",
        "2rqkb1r/ppp2p2/2npb1p1/1N1Nn2p/2P1PP2/8/PP2B1PP/R1BQK2R b KQ -",
    };
    for (const char* fen : fens) {
        std::string mirrored = MirrorFen(fen);
        // Comparing the texts checks the order as well as the set of moves. The last FEN has Black
        // to move, so the mirroring is also tried from Black to White.
        EXPECT_EQ(MirrorMoveText(GeneratedMoves(PositionFromFen(fen))), GeneratedMoves(PositionFromFen(mirrored)))
            << fen << " / " << mirrored;
    }
}

// The generators, one code path for each side, write the lists of the plain
// form move for move: the order is what the search's node counts rest on.
TEST(MoveGen, GeneratorsAgreeWithThePlainFormAlongRandomGames) {
    int64_t positions = 0, promotions = 0, enPassant = 0, castles = 0;
    for (const Position& pos : RandomGamePositions(106, 30, 120)) {
        Move fast[MoveListSize], slow[MoveListSize];
        // The vector copies the range from the start of the buffer to the end pointer the
        // generator returns. Both arguments are evaluated before the copy starts, so their order
        // does not matter, and the buffer is free again for the quiet moves below.
        const std::vector<Move> captures(fast, GenerateCaptures(&pos, fast));
        ASSERT_EQ(captures, std::vector<Move>(slow, plain::GenerateCaptures(&pos, slow))) << pos.key;
        const std::vector<Move> quiets(fast, GenerateQuietMoves(&pos, fast));
        ASSERT_EQ(quiets, std::vector<Move>(slow, plain::GenerateQuietMoves(&pos, slow))) << pos.key;
        ++positions;
        for (Move m : captures) {
            promotions += IsPromotion(m);
            enPassant += MoveKindOf(m) == EnPassant;
        }
        for (Move m : quiets) castles += MoveKindOf(m) == Castle;
    }
    // The floors keep the test from passing on games that hardly ever reach a promotion, an
    // en-passant capture or a castling move.
    EXPECT_GT(positions, 40000);
    EXPECT_GT(promotions, 1000);
    EXPECT_GT(enPassant, 40);
    EXPECT_GT(castles, 500);
}

TEST(MoveGen, CastlingRules) {
    // A search in the text of the whole list. The king stands on e1 in these positions, so e1g1
    // and e1c1 can only be castling.
    auto has = [](const char* fen, const char* move) {
        return GeneratedMoves(PositionFromFen(fen)).find(move) != std::string::npos;
    };
    EXPECT_TRUE(has("4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1g1"));
    EXPECT_TRUE(has("4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1c1"));
    EXPECT_FALSE(has("4k3/8/8/8/8/8/8/R3K2R w Q -", "e1g1"));
    EXPECT_FALSE(has("1k3r2/8/8/8/8/8/8/R3K2R w KQ -", "e1g1"));  // f1 attacked
    // The generator refuses castling out of check or across an attacked square, but leaves the
    // king's target square to the legality test. Code that takes generated moves must therefore
    // test castling for legality like any other move.
    EXPECT_TRUE(has("1k4r1/8/8/8/8/8/8/R3K2R w KQ -", "e1g1"));    // only g1 attacked: generated
    // The king goes from e1 over d1 to c1; only the rook crosses b1.
    EXPECT_TRUE(has("1r4k1/8/8/8/8/8/8/R3K2R w KQ -", "e1c1"));   // b1 attacked: allowed
    EXPECT_FALSE(has("3r2k1/8/8/8/8/8/8/R3K2R w KQ -", "e1c1"));  // d1 attacked
    EXPECT_FALSE(has("4r1k1/8/8/8/8/8/8/R3K2R w KQ -", "e1c1"));  // in check
    // Rights the board cannot support give no castling.
    EXPECT_FALSE(has("4k3/8/8/8/8/8/8/R3K3 w KQ -", "e1g1"));
    EXPECT_FALSE(has("4k3/8/8/8/8/8/8/4K2R w KQ -", "e1c1"));
    // A castling word can also be tested without having been generated, so the flag alone must not
    // be enough there either.
    Position noRook = PositionFromFen("4k3/8/8/8/8/8/8/4K3 w KQ -");
    EXPECT_EQ(IsPseudoLegal(&noRook, WhiteShortCastle), 0);
}

TEST(MoveGen, PseudoLegalityTest) {
    Position pos = PositionFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    Move list[MoveListSize];
    Move* end = GenerateCaptures(&pos, list);
    end = GenerateQuietMoves(&pos, end);
    // The two must agree in this direction: whatever the generators write has to pass
    // IsPseudoLegal.
    for (Move* m = list; m < end; ++m) EXPECT_EQ(IsPseudoLegal(&pos, *m), 1) << MoveText(*m);
    // The rows that expect 1 for moves no generator writes, such as a2 to e6 en passant, fix how
    // much the answer means. A 1 does not prove that a move could have been generated, nor that it
    // leaves the king out of attack.
    struct Case {
        const char* fen;
        Move move;
        int expected;
    } cases[] = {
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - -", MakeMoveWord(Sq("e2"), Sq("e4"), DoublePush), 0},     // skipped square taken
        {"4k3/8/8/8/8/8/4P3/4KN2 w - -", MakeMoveWord(Sq("e1"), Sq("f1"), Normal), 0},         // own piece on to
        {"4k3/8/8/8/8/8/1P6/B3K3 w - -", MakeMoveWord(Sq("a1"), Sq("c3"), Normal), 0},         // blocked line
        {"4k3/P7/8/8/8/8/8/4K3 w - -", MakeMoveWord(Sq("a7"), Sq("a8"), Normal), 0},           // needs promotion
        {"4k3/8/8/8/8/8/8/R3K2R w Q -", WhiteShortCastle, 0},                                   // no right
        {"4k3/8/8/8/8/8/8/R3K2R w K -", WhiteShortCastle, 1},
        {"4k3/8/8/8/7b/8/8/4K1NR w - -", MakeMoveWord(Sq("g1"), Sq("f3"), Normal), 1},  // own king left in check: still 1
        {"4k3/8/8/8/8/8/8/4K3 w - -", NoMove, 0},
        {"4k3/8/8/8/8/8/8/Q3K3 w - -", MakeMoveWord(Sq("a1"), Sq("a5"), PromoteQueen), 0},
        // What the test leaves out: where an en-passant capture comes from,
        // how far a double push goes, the castling king's exact target, and
        // whether a promotion reaches the last rank.
        {"4k3/8/8/3Pp3/8/8/P7/4K3 w - e6", MakeMoveWord(Sq("a2"), Sq("e6"), EnPassant), 1},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", MakeMoveWord(Sq("e2"), Sq("e5"), DoublePush), 1},
        {"4k3/8/8/8/8/8/8/4K2R w K -", MakeMoveWord(Sq("e1"), Sq("f1"), Castle), 1},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", MakeMoveWord(Sq("e2"), Sq("e3"), PromoteQueen), 1},
    };
    for (const Case& c : cases) {
        Position p = PositionFromFen(c.fen);
        EXPECT_EQ(IsPseudoLegal(&p, c.move), c.expected) << c.fen << " " << MoveText(c.move);
    }
}

TEST(MakeMove, UnmakeRestoresAndIncrementalFieldsStayExact) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "rnbqkbnr/pppp1ppp/8/3PpP2/8/8/PPP1P1PP/RNBQKBNR w KQkq e6",
        "n1n1k3/1P6/8/8/8/8/6p1/4K2R b K -",
    };
    std::mt19937 rng(99);
    for (const char* fen : fens) {
        for (int game = 0; game < 40; ++game) {
            Position pos = PositionFromFen(fen);
            for (int ply = 0; ply < 60; ++ply) {
                Move list[2 * MoveListSize];
                Move* end = GenerateCaptures(&pos, list);
                end = GenerateQuietMoves(&pos, end);
                std::vector<Move> legal;
                for (Move* m = list; m < end; ++m) {
                    // A full copy taken before each move, compared after UnmakeMove.
                    Position before = pos;
                    UndoRecord undo;
                    MakeMove(&pos, *m, &undo);
                    // Checked for every pseudo-legal move, including those that turn out illegal,
                    // since the legality test itself already relies on the position after the
                    // move.
                    ExpectConsistent(pos);
                    // MakeMove has passed the turn, so the mover is now sideToMove ^ 1 and the
                    // attacker is sideToMove.
                    bool ok = !IsSquareAttacked(&pos, pos.kingSquare[pos.sideToMove ^ 1], pos.sideToMove);
                    UnmakeMove(&pos, *m, &undo);
                    // A byte comparison of everything laid out in front of keyHistory, so a field
                    // added there is covered without another line here. The bytes from keyHistory
                    // on are not compared.
                    ASSERT_EQ(std::memcmp(&pos, &before, offsetof(Position, keyHistory)), 0) << MoveText(*m);
                    if (ok) legal.push_back(*m);
                }
                if (legal.empty()) break;
                UndoRecord undo;
                // Tries a null move in about one position in seven, and only out of check, since
                // passing in check would leave the king to be taken. The random number is drawn
                // first, so whether the side is in check does not shift the later draws.
                if (rng() % 7 == 0 && !IsSquareAttacked(&pos, pos.kingSquare[pos.sideToMove], pos.sideToMove ^ 1)) {
                    Position before = pos;
                    MakeNullMove(&pos, &undo);
                    ASSERT_EQ(pos.key, ComputePositionKey(&pos));
                    UnmakeNullMove(&pos, &undo);
                    ASSERT_EQ(std::memcmp(&pos, &before, offsetof(Position, keyHistory)), 0);
                }
                MakeMove(&pos, legal[rng() % legal.size()], &undo);
            }
        }
    }
}

// The legality of moves and the checks quiet moves give, told without making
// them, against making each one and asking IsSquareAttacked: every move but
// castling and en passant for MoveLeavesKingAttacked, every quiet move but
// castling for the other two (not in check for the quiet legality test), in
// every position along random games from positions full of pins, discovered
// lines and king walks.
TEST(MoveGen, QuietMoveLegalityAndChecksWithoutMakingTheMove) {
    const std::vector<const char*> fens = PinAndKingWalkFens();
    int64_t checked = 0, illegal = 0, checks = 0, checking = 0, any = 0, anyIllegal = 0, anyInCheck = 0;
    WalkRandomGames(fens, 2024, [&](const Position& pos, const std::vector<WalkedMove>& moves, const char* fen) {
        const Colour mover = pos.sideToMove;
        const bool inCheck = IsSquareAttacked(&pos, pos.kingSquare[mover], mover ^ 1) != 0;
        for (const WalkedMove& w : moves) {
            const Move m = w.move;
            // An empty target is not enough: an en-passant capture also lands on an empty square,
            // and a promoting push changes the man that arrives.
            const bool quiet = pos.board[MoveTo(m)] == EmptySquare && MoveKindOf(m) != Castle &&
                               MoveKindOf(m) != EnPassant && !IsPromotion(m);
            if (MoveKindOf(m) != Castle && MoveKindOf(m) != EnPassant) {
                ASSERT_EQ(MoveLeavesKingAttacked(&pos, m), !w.ok) << MoveText(m) << " in " << fen;
                ++any;
                anyIllegal += !w.ok;
                anyInCheck += inCheck;
            }
            // Asked of legal moves only, while the legality tests around it must see the illegal
            // ones too.
            if (quiet && w.ok) {
                ASSERT_EQ(QuietMoveGivesCheck(&pos, m), w.check) << MoveText(m) << " in " << fen;
                ++checks;
                checking += w.check;
            }
            // QuietMoveKeepsKingSafe is compared only out of check; MoveLeavesKingAttacked above
            // is held to the right answer in check as well.
            if (quiet && !inCheck) {
                ASSERT_EQ(QuietMoveKeepsKingSafe(&pos, m), w.ok) << MoveText(m) << " in " << fen;
                ++checked;
                illegal += !w.ok;
            }
        }
    });
    EXPECT_GT(checked, 100000);
    EXPECT_GT(illegal, 1000);
    EXPECT_GT(checks, 100000);
    EXPECT_GT(checking, 1000);
    EXPECT_GT(any, 200000);
    EXPECT_GT(anyIllegal, 5000);
    EXPECT_GT(anyInCheck, 5000);
}

// Out of check, a move by a man outside KingAndPinCandidates never leaves the
// king attacked, against making each move and asking IsSquareAttacked, in
// every position along random games from positions full of pins, x-rays
// behind men of both colours and king walks. The set must also stay small:
// most men fall outside it.
TEST(MoveGen, MovesOfMenOutsideTheKingAndPinCandidatesKeepTheKingSafe) {
    std::vector<const char*> fens = PinAndKingWalkFens();
    fens.insert(fens.end(), {
        "q3k2r/1b3ppp/8/3B4/2RNK1r1/3Q4/1b6/4R3 w - -",
        "4k3/4r3/8/b7/1P6/2B5/3NQ3/r3K2q w - -",
    });
    int64_t outside = 0, inside = 0, pinnedSeen = 0;
    WalkRandomGames(fens, 77, [&](const Position& pos, const std::vector<WalkedMove>& moves, const char* fen) {
        const Colour mover = pos.sideToMove;
        const bool inCheck = IsSquareAttacked(&pos, pos.kingSquare[mover], mover ^ 1) != 0;
        const Bitboard candidates = KingAndPinCandidates(&pos);
        // The two conditions on the set itself: the king is always in it, and no enemy man ever
        // is.
        ASSERT_TRUE(candidates & SquareBit(pos.kingSquare[mover])) << fen;
        ASSERT_EQ(candidates & ~pos.colourBitboard[mover], 0u) << fen;
        for (const WalkedMove& w : moves) {
            const Move m = w.move;
            // In check, a move by a man far from the king can leave the check standing, so the
            // claim holds only out of check. En passant takes two men off the board's lines at
            // once and can open one that neither was pinned on.
            if (inCheck || MoveKindOf(m) == Castle || MoveKindOf(m) == EnPassant) continue;
            if (!(candidates & SquareBit(MoveFrom(m)))) {
                ASSERT_TRUE(w.ok) << MoveText(m) << " in " << fen;
                ++outside;
            } else {
                ++inside;
                // A candidate may still have legal moves, for example along the line of the pin,
                // so nothing is asserted here. King moves are left out to count only the men whose
                // move exposes him.
                pinnedSeen += !w.ok && MoveFrom(m) != pos.kingSquare[mover];
            }
        }
    });
    EXPECT_GT(outside, 100000);
    // A set holding all the mover's men would pass each assertion above; this is what shows that
    // it rules men out.
    EXPECT_GT(outside, 2 * inside);
    EXPECT_GT(pinnedSeen, 500);  // moves of pinned men that do expose the king
}

// GenerateLegalMoves and CountLegalMoves against the generators' moves that
// keep the king safe when made, in every position along random games from
// the bench positions, the classic perft positions and positions full of
// pins, checks, en-passant chances, promotions and castling rights.
TEST(MoveGen, LegalGeneratorListsTheGeneratedMovesThatKeepTheKingSafe) {
    std::vector<const char*> fens = PinAndKingWalkFens();
    for (const char* fen : BenchPositions) fens.push_back(fen);
    fens.insert(fens.end(), {
        StartPositionFen,
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -",
        "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq -",
        "1k4r1/8/8/8/8/8/8/R3K2R w KQ -",
        "2r1k2r/8/8/8/8/8/8/R3K1R1 b Qk -",
        "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3",
        "8/8/8/2k5/2pP4/8/B7/4K3 b - d3",
        "2K2r2/4P3/8/8/8/8/8/3k4 w - -",
        "4k3/1P6/8/8/8/8/6p1/4K3 w - -",
        "3r4/8/1b6/8/3NK3/3B4/8/q5k1 w - -",
        "4r1k1/8/8/8/8/3n4/8/4K3 w - -",  // double checks
        "4r1k1/8/8/8/1b6/8/8/4K3 w - -",
    });
    int64_t moves = 0, inCheck = 0, doubleCheck = 0, castles = 0, castlesRefused = 0, enPassant = 0,
            enPassantRefused = 0, promotions = 0, pinnedMoves = 0;
    WalkRandomGames(fens, 31, [&](const Position& pos, const std::vector<WalkedMove>& walked, const char* fen) {
        std::vector<Move> expected;
        for (const WalkedMove& w : walked) {
            const MoveKind kind = MoveKindOf(w.move);
            // The expected list comes from making each move, so it does not lean on the pin and
            // check logic of the generator under test.
            if (w.ok) expected.push_back(w.move);
            castles += kind == Castle && w.ok;
            castlesRefused += kind == Castle && !w.ok;
            enPassant += kind == EnPassant && w.ok;
            enPassantRefused += kind == EnPassant && !w.ok;
            promotions += IsPromotion(w.move) && w.ok;
        }
        Move list[MoveListSize];
        std::vector<Move> legal(list, GenerateLegalMoves(&pos, list));
        ASSERT_EQ(CountLegalMoves(&pos), static_cast<int32_t>(legal.size())) << fen;
        // Only the set of moves is compared, not the order. Sorting keeps duplicates, so a move
        // listed twice still fails.
        std::sort(expected.begin(), expected.end());
        std::sort(legal.begin(), legal.end());
        ASSERT_EQ(legal, expected) << fen;

        const Colour mover = pos.sideToMove;
        const Square king = pos.kingSquare[mover];
        // GetAttackers returns the men of both colours that reach the square, so the mover's own
        // defenders are masked out.
        const Bitboard checkers = GetAttackers(&pos, king) & pos.colourBitboard[mover ^ 1];
        inCheck += checkers != 0;
        // Clearing the lowest bit leaves something only if there are two checkers or more. With a
        // knight on d3 (19) and a rook on e8 (60) against a king on e1, bit 19 goes and bit 60
        // stays.
        doubleCheck += (checkers & (checkers - 1)) != 0;
        // The king is taken out of the set, or his own moves would count as moves of pinned men.
        const Bitboard candidates = KingAndPinCandidates(&pos) & ~SquareBit(king);
        for (Move m : legal) pinnedMoves += (candidates & SquareBit(MoveFrom(m))) != 0;
        moves += static_cast<int64_t>(legal.size());
    });
    EXPECT_GT(moves, 1000000);
    EXPECT_GT(inCheck, 5000);
    EXPECT_GT(doubleCheck, 100);
    EXPECT_GT(castles, 1000);
    // Castling moves that were generated but put the king on an attacked square; the legal
    // generator has to drop them.
    EXPECT_GT(castlesRefused, 20);
    EXPECT_GT(enPassant, 100);
    EXPECT_GT(enPassantRefused, 5);
    EXPECT_GT(promotions, 1000);
    EXPECT_GT(pinnedMoves, 1000);
}

TEST(MakeMove, CastlingRightsAndEnPassantKeys) {
    Position pos = PositionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    UndoRecord undo;
    MakeMove(&pos, WhiteShortCastle, &undo);
    EXPECT_EQ(pos.board[Sq("g1")], MakePieceCode(King, White));
    EXPECT_EQ(pos.board[Sq("f1")], MakePieceCode(Rook, White));
    // All four rights make 15. White's castling removes its two, 1 and 2, and leaves 4 + 8 = 12
    // for Black.
    EXPECT_EQ(pos.castleFlags, 12);
    // The key must depend on the position reached and not on the way there, so it has to equal
    // that of the same position read from a FEN.
    EXPECT_EQ(pos.key, PositionFromFen("r3k2r/8/8/8/8/8/8/R4RK1 b kq -").key);

    Position rookTaken = PositionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    // One capture ends two rights, because a rook leaves a1 and another is taken on a8: 15 - 2 - 8
    // = 5.
    MakeMove(&rookTaken, MakeMoveWord(Sq("a1"), Sq("a8"), Normal), &undo);
    EXPECT_EQ(rookTaken.castleFlags, 5);  // white long gone (a1) and black long gone (a8)

    Position ep = PositionFromFen("4k3/8/8/8/3p4/8/4P3/4K3 w - -");
    MakeMove(&ep, MakeMoveWord(Sq("e2"), Sq("e4"), DoublePush), &undo);
    EXPECT_EQ(ep.epSquare, Sq("e3"));
    EXPECT_EQ(ep.key, ComputePositionKey(&ep));
    UndoRecord nullUndo;
    Position beforeNull = ep;
    MakeNullMove(&ep, &nullUndo);
    EXPECT_EQ(ep.epSquare, NoSquare);
    // A null move counts as a half-move for the clock and adds an entry to the key history, as an
    // ordinary quiet move does.
    EXPECT_EQ(ep.halfmoveClock, beforeNull.halfmoveClock + 1);
    EXPECT_EQ(ep.keyHistoryCount, beforeNull.keyHistoryCount + 1);
    // The null move drops the en-passant square from the key, so the copy must lose it before the
    // comparison. The copy still has the old side to move, and the complement shows how the key
    // tells the sides apart: passing the turn flips all its bits.
    Position noEp = beforeNull;
    noEp.epSquare = NoSquare;
    EXPECT_EQ(ep.key, ~ComputePositionKey(&noEp));
}

TEST(Perft, KnownCountsFromTheRulesOfChess) {
    struct Case {
        const char* fen;
        std::vector<uint64_t> counts;
    } cases[] = {
        {StartPositionFen, {20, 400, 8902, 197281, 4865609}},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", {48, 2039, 97862, 4085603}},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", {14, 191, 2812, 43238, 674624}},
        // Promotions, underpromotions, en-passant pins and castling through check.
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", {6, 264, 9467, 422333}},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", {44, 1486, 62379, 2103487}},
        {"8/8/8/2k5/2pP4/8/B7/4K3 b - d3", {8, 72, 492, 5380, 36744}},
        {"8/8/3k4/8/2pP4/8/8/3KQ3 b - d3", {6, 125, 734, 16907, 97978}},
        {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3", {15, 126, 1928, 13931, 206379}},
        {"3k4/3p4/8/K1P4r/8/8/8/8 b - -", {18, 92, 1670, 10138, 185429}},
        {"5k2/8/8/8/8/8/8/4K2R w K -", {15, 66, 1198, 6399, 120330}},
        {"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq -", {26, 1141, 27826, 1274206}},
        {"2K2r2/4P3/8/8/8/8/8/3k4 w - -", {11, 133, 1442, 19174, 266199}},
        {"8/8/1P2K3/8/2n5/1q6/8/5k2 b - -", {29, 165, 5160, 31961, 1004658}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", {26, 568, 13744, 314346}},
    };
    for (const Case& c : cases) {
        Position pos = PositionFromFen(c.fen);
        // counts[d] belongs to depth d + 1. One position serves all depths because Perft undoes
        // each move it makes, and EXPECT lets the deeper counts run after a miss, which helps to
        // find the first depth that goes wrong.
        for (size_t d = 0; d < c.counts.size(); ++d) EXPECT_EQ(Perft(&pos, static_cast<int>(d + 1)), c.counts[d]) << c.fen << " depth " << d + 1;
    }
}

TEST(Perft, BenchPositionsAndTheirMirrors) {
    auto positions = BenchPerftFile();
    ASSERT_EQ(positions.size(), 16u);
    for (const auto& [fen, counts] : positions) {
        // The loop below reads counts[0] to counts[2], so a shorter list has to stop the test
        // here, before it is indexed.
        ASSERT_GE(counts.size(), 3u) << fen << ": not counted in perft-bench.txt";
        Position pos = PositionFromFen(fen);
        Position mirror = PositionFromFen(MirrorFen(fen));
        for (size_t d = 0; d < 3; ++d) {
            EXPECT_EQ(Perft(&pos, static_cast<int>(d + 1)), counts[d]) << fen;
            // Swapping the colours cannot change the number of moves, so the file's counts serve
            // the mirrored position too and exercise the other side's code.
            EXPECT_EQ(Perft(&mirror, static_cast<int>(d + 1)), counts[d]) << MirrorFen(fen);
        }
    }
}
