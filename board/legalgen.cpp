#include "board/legalgen.h"

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/movegen.h"
#include "board/tables.h"

namespace {

// The squares strictly between two squares on one rank, file or diagonal;
// empty for squares on no common line.
struct BetweenTable {
    Bitboard squares[64][64];
};

const BetweenTable between = [] {
    BetweenTable table{};
    for (Square a = 0; a < 64; ++a)
        for (Square b = 0; b < 64; ++b) {
            const int32_t files = FileOf(b) - FileOf(a), ranks = RankOf(b) - RankOf(a);
            if (a == b || (files != 0 && ranks != 0 && files != ranks && files != -ranks)) continue;
            const int32_t step = (ranks > 0 ? 8 : ranks < 0 ? -8 : 0) + (files > 0 ? 1 : files < 0 ? -1 : 0);
            for (Square s = a + step; s != b; s += step) table.squares[a][b] |= SquareBit(s);
        }
    return table;
}();

// 1 when a man of `attackers` (men of colour `by`) attacks s with the board
// occupied as `occ` says: the test for a king on a square after a move that
// changes more than the squares the generators look at.
inline bool IsAttackedOn(const Position* pos, Square s, Colour by, Bitboard attackers, Bitboard occ) {
    const Bitboard* t = pos->typeBitboard;
    if (attackers & t[Pawn] & pawnAttacks[by ^ 1][s]) return true;
    if (attackers & t[Knight] & knightAttacks[s]) return true;
    if (attackers & t[King] & kingAttacks[s]) return true;
    const Bitboard diagonal = attackers & (t[Bishop] | t[Queen]) & bishopEmptyAttacks[s];
    if (diagonal && (diagonal & BishopLineAttacks(occ, s))) return true;
    const Bitboard straight = attackers & (t[Rook] | t[Queen]) & rookEmptyAttacks[s];
    return straight && (straight & RookLineAttacks(occ, s));
}

// Takes the moves, as sets of target squares, and counts them.
struct MoveCounter {
    int32_t count = 0;
    void PieceMoves(Square, Bitboard targets) { count += CountBits(targets); }
    void PawnMoves(Bitboard targets, int32_t, MoveKind) { count += CountBits(targets); }
    void Promotions(Bitboard targets, int32_t) { count += 4 * CountBits(targets); }
    void Add(Move) { ++count; }
};

// Takes the same sets and writes each move.
struct MoveWriter {
    Move* list;
    void PieceMoves(Square from, Bitboard targets) {
        while (targets) *list++ = MakeMoveWord(from, PopFirstSquare(targets), Normal);
    }
    void PawnMoves(Bitboard targets, int32_t delta, MoveKind kind) {
        while (targets) {
            const Square to = PopFirstSquare(targets);
            *list++ = MakeMoveWord(to - delta, to, kind);
        }
    }
    void Promotions(Bitboard targets, int32_t delta) {
        while (targets) {
            const Square to = PopFirstSquare(targets);
            for (MoveKind kind = PromoteKnight; kind <= PromoteQueen; ++kind) *list++ = MakeMoveWord(to - delta, to, kind);
        }
    }
    void Add(Move move) { *list++ = move; }
};

template <int32_t Delta>
constexpr Bitboard Shift(Bitboard b) {
    if constexpr (Delta > 0) {
        return b << Delta;
    } else {
        return b >> -Delta;
    }
}

// The moves of `pawns` onto squares in `mask`, by the generators' rules: on
// the seventh rank every push and capture promotes, from the second rank a
// pawn may also advance two squares over an empty one.
template <Colour Us, typename Sink>
inline void VisitPawnMoves(Sink& sink, Bitboard pawns, Bitboard empty, Bitboard enemies, Bitboard mask) {
    constexpr Bitboard Seventh = Us == White ? Rank7 : Rank2;
    constexpr Bitboard Third = Us == White ? Rank3 : Rank6;
    constexpr int32_t Up = Us == White ? 8 : -8;
    constexpr int32_t UpA = Us == White ? 7 : -9;  // capturing towards the a-file
    constexpr int32_t UpH = Us == White ? 9 : -7;  // towards the h-file
    const Bitboard seventh = pawns & Seventh, others = pawns & ~Seventh;
    if (seventh) {
        sink.Promotions(Shift<UpA>(seventh & NotFileA) & enemies & mask, UpA);
        sink.Promotions(Shift<UpH>(seventh & NotFileH) & enemies & mask, UpH);
        sink.Promotions(Shift<Up>(seventh) & empty & mask, Up);
    }
    sink.PawnMoves(Shift<UpA>(others & NotFileA) & enemies & mask, UpA, Normal);
    sink.PawnMoves(Shift<UpH>(others & NotFileH) & enemies & mask, UpH, Normal);
    const Bitboard single = Shift<Up>(others) & empty;
    sink.PawnMoves(single & mask, Up, Normal);
    sink.PawnMoves(Shift<Up>(single & Third) & empty & mask, 2 * Up, DoublePush);
}

// Every legal move of the side to move (Us), handed to the sink as sets.
//
// A move is legal when it leaves no enemy man attacking the king. Out of
// check that fails only for king steps onto attacked squares, for moves of
// men pinned to the king that leave the pin line, and for en passant and
// castling, which are tested in full on the board as it stands after them. In
// check by one man, the other men may only take it or step between it and
// the king; in double check only the king may move.
template <Colour Us, typename Sink>
void VisitLegalMoves(const Position* pos, Sink& sink) {
    constexpr Colour Them = Us ^ 1;
    const Bitboard* t = pos->typeBitboard;
    const Square king = pos->kingSquare[Us];
    const Bitboard own = pos->colourBitboard[Us], them = pos->colourBitboard[Them];
    const Bitboard occ = own | them;

    // The men giving check, and each own man pinned to the king with the
    // squares it may still go to: up to and including the pinning slider.
    Bitboard checkers = them & ((t[Pawn] & pawnAttacks[Us][king]) | (t[Knight] & knightAttacks[king]));
    Bitboard pinned = 0;
    Square pinnedSquares[8];
    Bitboard pinLines[8];
    int32_t pins = 0;
    Bitboard snipers = (them & (t[Bishop] | t[Queen]) & bishopEmptyAttacks[king]) |
                       (them & (t[Rook] | t[Queen]) & rookEmptyAttacks[king]);
    while (snipers) {
        const Square s = PopFirstSquare(snipers);
        const Bitboard line = between.squares[king][s];
        const Bitboard blockers = line & occ;
        if (!blockers) {
            checkers |= SquareBit(s);
        } else if (!(blockers & (blockers - 1)) && (blockers & own)) {
            pinned |= blockers;
            pinnedSquares[pins] = GetFirstSquare(blockers);
            pinLines[pins++] = line | SquareBit(s);
        }
    }

    // King steps: onto squares no enemy man attacks once the king has left
    // its square (a slider checking along a line still covers the square
    // behind the king).
    const Bitboard withoutKing = occ ^ SquareBit(king);
    Bitboard safe = 0;
    for (Bitboard b = kingAttacks[king] & ~own; b;) {
        const Square s = PopFirstSquare(b);
        if (!IsAttackedOn(pos, s, Them, them, withoutKing)) safe |= SquareBit(s);
    }
    sink.PieceMoves(king, safe);
    if (checkers & (checkers - 1)) return;

    const Bitboard targets = checkers ? between.squares[king][GetFirstSquare(checkers)] | checkers : ~own;
    const Bitboard empty = ~occ;
    const Bitboard movable = own & ~pinned;
    for (Bitboard b = movable & t[Knight]; b;) {
        const Square s = PopFirstSquare(b);
        sink.PieceMoves(s, knightAttacks[s] & targets);
    }
    for (Bitboard b = movable & t[Bishop]; b;) {
        const Square s = PopFirstSquare(b);
        sink.PieceMoves(s, GetBishopAttacks(&attackCache, occ, s) & targets);
    }
    for (Bitboard b = movable & t[Rook]; b;) {
        const Square s = PopFirstSquare(b);
        sink.PieceMoves(s, RookLineAttacks(occ, s) & targets);
    }
    for (Bitboard b = movable & t[Queen]; b;) {
        const Square s = PopFirstSquare(b);
        sink.PieceMoves(s, GetQueenAttacks(&attackCache, occ, s) & targets);
    }
    VisitPawnMoves<Us>(sink, movable & t[Pawn], empty, them, targets);

    // Pinned men move along their pin line only; a pinned knight never can.
    for (int32_t i = 0; i < pins; ++i) {
        const Square s = pinnedSquares[i];
        const Bitboard mask = pinLines[i] & targets;
        switch (TypeOf(pos->board[s])) {
            case Pawn:
                VisitPawnMoves<Us>(sink, SquareBit(s), empty, them, mask);
                break;
            case Bishop:
                sink.PieceMoves(s, GetBishopAttacks(&attackCache, occ, s) & mask);
                break;
            case Rook:
                sink.PieceMoves(s, RookLineAttacks(occ, s) & mask);
                break;
            case Queen:
                sink.PieceMoves(s, GetQueenAttacks(&attackCache, occ, s) & mask);
                break;
            default:
                break;
        }
    }

    // En passant: the taken pawn and the capturing one both leave their
    // squares, which may open a line to the king.
    const Square ep = pos->epSquare;
    if (ep != NoSquare) {
        const Square victim = ep ^ 8;
        const Bitboard remaining = them & ~SquareBit(victim);
        for (Bitboard b = pawnAttacks[Them][ep] & own & t[Pawn]; b;) {
            const Square from = PopFirstSquare(b);
            const Bitboard after = (occ & ~(SquareBit(from) | SquareBit(victim))) | SquareBit(ep);
            if (!IsAttackedOn(pos, king, Them, remaining, after)) sink.Add(MakeMoveWord(from, ep, EnPassant));
        }
    }

    // Castling: the generators' rules, then the king on its target square
    // with the rook beside it.
    constexpr Square E = Us == White ? E1 : E8;
    constexpr int32_t Rights = Us == White ? CastleWhiteShort | CastleWhiteLong : CastleBlackShort | CastleBlackLong;
    if (!checkers && (pos->castleFlags & Rights)) {
        if (CanCastleShort(pos, Us)) {
            const Bitboard after = occ ^ SquareBit(E) ^ SquareBit(E + 1) ^ SquareBit(E + 2) ^ SquareBit(E + 3);
            if (!IsAttackedOn(pos, E + 2, Them, them, after)) sink.Add(Us == White ? WhiteShortCastle : BlackShortCastle);
        }
        if (CanCastleLong(pos, Us)) {
            const Bitboard after = occ ^ SquareBit(E) ^ SquareBit(E - 1) ^ SquareBit(E - 2) ^ SquareBit(E - 4);
            if (!IsAttackedOn(pos, E - 2, Them, them, after)) sink.Add(Us == White ? WhiteLongCastle : BlackLongCastle);
        }
    }
}

}  // namespace

Move* GenerateLegalMoves(const Position* pos, Move* list) {
    MoveWriter writer{list};
    if (pos->sideToMove == White)
        VisitLegalMoves<White>(pos, writer);
    else
        VisitLegalMoves<Black>(pos, writer);
    return writer.list;
}

int32_t CountLegalMoves(const Position* pos) {
    MoveCounter counter;
    if (pos->sideToMove == White)
        VisitLegalMoves<White>(pos, counter);
    else
        VisitLegalMoves<Black>(pos, counter);
    return counter.count;
}
