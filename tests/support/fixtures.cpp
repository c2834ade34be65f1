/*
 * Supplies positions, move lists and texts for the tests, and puts the engine's global state into
 * a known condition before they run. RandomGamePositions ties most of it together: it sets up each
 * bench position through PositionFromFen, then plays on with generated moves that have passed
 * MovesThatKeepTheKingSafe. That filter makes and unmakes moves on the caller's own position,
 * while the text helpers only read their arguments and return new strings. InitTestEngine comes
 * first, as it builds the engine's tables.
 */
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>
#include <vector>

#include "board/attacks.h"

#include "board/fen.h"
#include "board/keys.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movetext.h"
#include "eval/evalrecord.h"
#include "eval/king.h"
#include "eval/pieces.h"
#include "frontend/bench.h"
#include "frontend/startup.h"
#include "search/history.h"
#include "search/poll.h"
#include "search/transtable.h"

// An empty list gives the empty set, and a square named twice counts once because the bits are
// ORed.
Bitboard Squares(std::initializer_list<const char*> names) {
    Bitboard b = 0;
    for (const char* n : names) b |= SquareBit(Sq(n));
    return b;
}

void InitTestEngine() {
    InitEngineTables();
    ClearHistoryTables(&historyTables);
    AllocateTransTable(&transTable, 16);
    UseSilentInput();
}

// A read returns false and leaves the buffer untouched. SearchStateGuard's destructor also calls
// this, to replace its scripted source.
void UseSilentInput() {
    SetInputSource({[]() -> int32_t { return 0; }, [](char*, size_t) { return false; }});
}

Position PositionFromFen(const std::string& fen) {
    Position pos;
    // EXPECT records the failure without ending the test, so the caller still receives pos.
    EXPECT_TRUE(SetPositionFromFen(&pos, fen.c_str())) << fen;
    return pos;
}

// Only the first four fields are read, so the result carries no move counters.
std::string MirrorFen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, ep;
    in >> placement >> side >> castling >> ep;
    std::vector<std::string> ranks;
    std::stringstream ps(placement);
    for (std::string r; std::getline(ps, r, '/');) ranks.push_back(r);
    std::string out;
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
        if (!out.empty()) out += '/';
        for (char c : *it) out += std::isalpha(static_cast<unsigned char>(c)) ? static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c)) : c;
    }
    out += side == "w" ? " b " : " w ";
    std::string rights;
    // A right is kept when the input holds the same letter in the other case. The outer loop fixes
    // the order: "Kq" becomes "Qk".
    for (char c : std::string("KQkq"))
        for (char r : castling)
            if (r == (std::isupper(c) ? std::tolower(c) : std::toupper(c))) rights += c;
    out += rights.empty() ? "-" : rights;
    out += ' ';
    if (ep == "-" || ep.size() != 2) {
        out += "-";
    } else {
        out += ep[0];
        // Reflects the rank digit: for "e3", '8' - '3' is 5 and '1' + 5 gives "e6".
        out += static_cast<char>('1' + ('8' - ep[1]));
    }
    return out;
}

std::string ReversibleMoves(int halfMoves) {
    // Each round passes through placements of its own side's knights that
    // are all different, so the two rounds line up again only after 40 moves.
    static const char* const white[8] = {"g1f3", "b1c3", "f3g5", "c3b5", "g5h3", "b5a3", "h3g1", "a3b1"};
    static const char* const black[10] = {"g8f6", "b8c6", "f6h5", "c6a5", "h5f6",
                                           "f6g8", "a5c6", "g8h6", "c6b8", "h6g8"};
    std::string out;
    for (int i = 0; i < halfMoves; ++i) {
        if (i) out += ' ';
        // White's round restarts after 8 moves and Black's after 10: at i = 16 White plays g1f3
        // again, while at i = 17 Black is still on c6b8.
        out += i % 2 == 0 ? white[(i / 2) % 8] : black[(i / 2) % 10];
    }
    return out;
}

std::string GeneratedMoves(const Position& pos) {
    // Room for both generators, since the quiet moves are appended where the captures end.
    Move list[2 * MoveListSize];
    Move* end = GenerateCaptures(&pos, list);
    end = GenerateQuietMoves(&pos, end);
    std::string out;
    for (Move* m = list; m < end; ++m) {
        if (!out.empty()) out += ' ';
        out += MoveText(*m);
    }
    return out;
}

std::vector<Move> MovesThatKeepTheKingSafe(Position* pos, const Move* begin, const Move* end) {
    std::vector<Move> safe;
    // Taken before any move is made, so that it names the side whose king is tested.
    const Colour mover = pos->sideToMove;
    for (const Move* m = begin; m < end; ++m) {
        UndoRecord undo;
        MakeMove(pos, *m, &undo);
        if (!IsSquareAttacked(pos, pos->kingSquare[mover], mover ^ 1)) safe.push_back(*m);
        // Each move is taken back before the next is tried, so every test starts from the same
        // position and pos ends as it came in.
        UnmakeMove(pos, *m, &undo);
    }
    return safe;
}

// The board needs 64 characters. Ranks run from 7 down because FEN starts with the eighth; a rank
// "....K..." becomes "4K3", the second count being written after the file loop.
std::string FenOfBoard(const std::string& board, bool whiteToMove) {
    std::string fen;
    for (int32_t rank = 7; rank >= 0; --rank) {
        int32_t empty = 0;
        for (int32_t file = 0; file < 8; ++file) {
            const char sq = board[static_cast<size_t>(rank * 8 + file)];
            if (sq == '.') {
                ++empty;
                continue;
            }
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += sq;
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (rank) fen += '/';
    }
    return fen + (whiteToMove ? " w - -" : " b - -");
}

std::vector<Position> RandomGamePositions(uint32_t seed, int games, int plies) {
    // One generator serves all games, so a seed reproduces the whole list, and changing games or
    // plies shifts the later choices.
    std::mt19937 rng(seed);
    std::vector<Position> out;
    for (const char* fen : BenchPositions) {
        for (int game = 0; game < games; ++game) {
            Position pos = PositionFromFen(fen);
            for (int ply = 0; ply < plies; ++ply) {
                out.push_back(pos);
                Move captures[MoveListSize], quiets[MoveListSize];
                const std::vector<Move> legal[2] = {
                    MovesThatKeepTheKingSafe(&pos, captures, GenerateCaptures(&pos, captures)),
                    MovesThatKeepTheKingSafe(&pos, quiets, GenerateQuietMoves(&pos, quiets))};
                // Plies 0, 3, 6 and so on ask for a capture, the others for a quiet move; if that
                // kind has none, the other is used.
                const int kind = ply % 3 == 0 ? 0 : 1;
                const std::vector<Move>& pick = legal[kind].empty() ? legal[1 - kind] : legal[kind];
                // No legal move of either kind means mate or stalemate; that final position is
                // already in the list.
                if (pick.empty()) break;
                UndoRecord undo;
                MakeMove(&pos, pick[rng() % pick.size()], &undo);
                // A capture or pawn move cannot be undone by later play, so no earlier position
                // can recur and the key history may start afresh.
                if (pos.halfmoveClock == 0) pos.keyHistoryCount = 0;
            }
        }
    }
    return out;
}

// Each term runs for both colours before the next begins, with king safety last, after all the
// pieces of both sides.
void BuildEvalAttackMaps(EvalRecord* r, const Position* pos) {
    ResetEvalScores(r);
    InitEvalAttacks(r, pos);
    for (Colour c = White; c <= Black; ++c) EvaluateKnights(r, pos, c);
    for (Colour c = White; c <= Black; ++c) EvaluateBishops(r, pos, c);
    for (Colour c = White; c <= Black; ++c) EvaluateRooks(r, pos, c);
    for (Colour c = White; c <= Black; ++c) EvaluateQueens(r, pos, c);
    for (Colour c = White; c <= Black; ++c) EvaluateKingSafety(r, pos, c);
}
