#include "board/movegen.h"

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/tables.h"

namespace {

// The squares of a set in one of the two orders of the generators: from a1
// upwards (a1, b1 ... h8), or rank 8 first (a8, b8 ... h1). For the second the
// set is byte-swapped once, so that each square costs the same bit scan as in
// the first, mirrored back.
template <bool Rank8First>
struct SquareOrder {
    explicit SquareOrder(Bitboard b) : bits(Rank8First ? FlipRanks(b) : b) {}
    explicit operator bool() const { return bits != 0; }
    Square Pop() {
        const Square s = __builtin_ctzll(bits) ^ (Rank8First ? 56 : 0);
        bits &= bits - 1;
        return s;
    }
    Bitboard bits;
};

// The side's pieces come rank 8 first for White, rank 1 first for Black; its
// targets the other way round.
template <Colour Side>
using PieceOrder = SquareOrder<Side == White>;
template <Colour Side>
using TargetOrder = SquareOrder<Side == Black>;

// Four promotions of one pawn move, in the order queen, knight, rook, bishop.
inline Move* AddPromotions(Move* list, Square from, Square to) {
    list[0] = MakeMoveWord(from, to, PromoteQueen);
    list[1] = MakeMoveWord(from, to, PromoteKnight);
    list[2] = MakeMoveWord(from, to, PromoteRook);
    list[3] = MakeMoveWord(from, to, PromoteBishop);
    return list + 4;
}

// Pawn moves of one kind: each target in the side's target order, the
// from-square being target - delta.
template <Colour Side>
inline Move* AddPawnMoves(Move* list, Bitboard targets, int32_t delta, MoveKind kind) {
    for (TargetOrder<Side> order(targets); order;) {
        const Square to = order.Pop();
        *list++ = MakeMoveWord(to - delta, to, kind);
    }
    return list;
}

template <Colour Side>
inline Move* AddPromotionMoves(Move* list, Bitboard targets, int32_t delta) {
    for (TargetOrder<Side> order(targets); order;) {
        const Square to = order.Pop();
        list = AddPromotions(list, to - delta, to);
    }
    return list;
}

// One piece's moves onto the target squares, in target order.
template <Colour Side>
inline Move* AddPieceMoves(Move* list, Square from, Bitboard targets) {
    for (TargetOrder<Side> order(targets); order;) *list++ = MakeMoveWord(from, order.Pop(), Normal);
    return list;
}

// Moves of every piece (knight to king) of the side onto squares in `mask`.
// For the captures the mask is the enemy men, often none on a bishop's
// empty-board diagonals: its lookup is then left out, as it could add nothing
// (MoveGen.GeneratorsAgreeWithThePlainFormAlongRandomGames).
template <Colour Side, bool SparseMask>
inline Move* AddAllPieceMoves(const Position* pos, Move* list, Bitboard mask) {
    const Bitboard occ = Occupied(pos);
    for (PieceOrder<Side> order(PiecesOf(pos, Side, Knight)); order;) {
        const Square from = order.Pop();
        list = AddPieceMoves<Side>(list, from, knightAttacks[from] & mask);
    }
    for (PieceOrder<Side> order(PiecesOf(pos, Side, Bishop)); order;) {
        const Square from = order.Pop();
        if (SparseMask && !(bishopEmptyAttacks[from] & mask)) continue;
        list = AddPieceMoves<Side>(list, from, GetBishopAttacks(&attackCache, occ, from) & mask);
    }
    for (PieceOrder<Side> order(PiecesOf(pos, Side, Rook)); order;) {
        const Square from = order.Pop();
        list = AddPieceMoves<Side>(list, from, RookLineAttacks(occ, from) & mask);
    }
    for (PieceOrder<Side> order(PiecesOf(pos, Side, Queen)); order;) {
        const Square from = order.Pop();
        list = AddPieceMoves<Side>(list, from, GetQueenAttacks(&attackCache, occ, from) & mask);
    }
    const Square king = pos->kingSquare[Side];
    return AddPieceMoves<Side>(list, king, kingAttacks[king] & mask);
}

template <Colour Side>
Move* GenerateCapturesFor(const Position* pos, Move* list) {
    constexpr Colour Enemy = Side ^ 1;
    const Bitboard enemies = pos->colourBitboard[Enemy];
    const Bitboard empty = ~Occupied(pos);
    const Bitboard pawns = PiecesOf(pos, Side, Pawn);
    const Bitboard seventh = pawns & (Side == White ? Rank7 : Rank2);
    const Bitboard others = pawns & ~seventh;

    // Pawn sets shifted towards the a-file, towards the h-file and straight
    // ahead, with the from-square offset of each.
    constexpr int32_t deltaA = Side == White ? 7 : -9, deltaH = Side == White ? 9 : -7;
    constexpr int32_t deltaPush = Side == White ? 8 : -8;
    auto shift = [](Bitboard b, int32_t delta) { return delta > 0 ? b << delta : b >> -delta; };
    if (seventh) {
        list = AddPromotionMoves<Side>(list, shift(seventh & NotFileA, deltaA) & enemies, deltaA);
        list = AddPromotionMoves<Side>(list, shift(seventh & NotFileH, deltaH) & enemies, deltaH);
        list = AddPromotionMoves<Side>(list, shift(seventh, deltaPush) & empty, deltaPush);
    }
    list = AddPawnMoves<Side>(list, shift(others & NotFileA, deltaA) & enemies, deltaA, Normal);
    list = AddPawnMoves<Side>(list, shift(others & NotFileH, deltaH) & enemies, deltaH, Normal);

    const Square ep = pos->epSquare;
    if (ep != NoSquare) {
        const Bitboard capturers = pawnAttacks[Enemy][ep] & pawns;
        const Square fromA = ep - deltaA, fromH = ep - deltaH;
        if (fromA >= 0 && fromA < 64 && (capturers & SquareBit(fromA))) *list++ = MakeMoveWord(fromA, ep, EnPassant);
        if (fromH >= 0 && fromH < 64 && (capturers & SquareBit(fromH))) *list++ = MakeMoveWord(fromH, ep, EnPassant);
    }
    return AddAllPieceMoves<Side, true>(pos, list, enemies);
}

template <Colour Side>
Move* GenerateQuietMovesFor(const Position* pos, Move* list) {
    const Bitboard empty = ~Occupied(pos);
    // Most positions have no castling rights left: one test spares both calls.
    if (pos->castleFlags & (Side == White ? CastleWhiteShort | CastleWhiteLong : CastleBlackShort | CastleBlackLong)) {
        if (CanCastleShort(pos, Side)) *list++ = Side == White ? WhiteShortCastle : BlackShortCastle;
        if (CanCastleLong(pos, Side)) *list++ = Side == White ? WhiteLongCastle : BlackLongCastle;
    }

    const Bitboard pawns = PiecesOf(pos, Side, Pawn);
    if (Side == White) {
        const Bitboard single = (pawns << 8) & empty;
        list = AddPawnMoves<Side>(list, ((single & Rank3) << 8) & empty, 16, DoublePush);
        list = AddPawnMoves<Side>(list, ((pawns & ~Rank7) << 8) & empty, 8, Normal);
    } else {
        const Bitboard single = (pawns >> 8) & empty;
        list = AddPawnMoves<Side>(list, ((single & Rank6) >> 8) & empty, -16, DoublePush);
        list = AddPawnMoves<Side>(list, ((pawns & ~Rank2) >> 8) & empty, -8, Normal);
    }
    return AddAllPieceMoves<Side, false>(pos, list, empty);
}

// Castling needs the right, and the king and rook really on their home squares.
inline bool CastlePiecesHome(const Position* pos, Colour side, Square king, Square rook) {
    return pos->board[king] == MakePieceCode(King, side) && pos->board[rook] == MakePieceCode(Rook, side);
}

}  // namespace

bool CanCastleShort(const Position* pos, Colour side) {
    const Square e = side == White ? E1 : E8;
    if (!(pos->castleFlags & (side == White ? CastleWhiteShort : CastleBlackShort))) return false;
    if (!CastlePiecesHome(pos, side, e, e + 3)) return false;
    if (Occupied(pos) & (SquareBit(e + 1) | SquareBit(e + 2))) return false;
    return !IsSquareAttacked(pos, e, side ^ 1) && !IsSquareAttacked(pos, e + 1, side ^ 1);
}

bool CanCastleLong(const Position* pos, Colour side) {
    const Square e = side == White ? E1 : E8;
    if (!(pos->castleFlags & (side == White ? CastleWhiteLong : CastleBlackLong))) return false;
    if (!CastlePiecesHome(pos, side, e, e - 4)) return false;
    if (Occupied(pos) & (SquareBit(e - 1) | SquareBit(e - 2) | SquareBit(e - 3))) return false;
    return !IsSquareAttacked(pos, e, side ^ 1) && !IsSquareAttacked(pos, e - 1, side ^ 1);
}

// MoveGen.GeneratorsAgreeWithThePlainFormAlongRandomGames holds both to the
// plain form of the generators (one loop for either side).
Move* GenerateCaptures(const Position* pos, Move* list) {
    return pos->sideToMove == White ? GenerateCapturesFor<White>(pos, list) : GenerateCapturesFor<Black>(pos, list);
}

Move* GenerateQuietMoves(const Position* pos, Move* list) {
    return pos->sideToMove == White ? GenerateQuietMovesFor<White>(pos, list) : GenerateQuietMovesFor<Black>(pos, list);
}

int32_t IsPseudoLegal(const Position* pos, Move move) {
    const Colour side = pos->sideToMove;
    const Square from = MoveFrom(move), to = MoveTo(move);
    const MoveKind kind = MoveKindOf(move);
    const PieceCode piece = pos->board[from];
    if (piece == EmptySquare || ColourOf(piece) != side) return 0;
    const PieceCode target = pos->board[to];
    if (target != EmptySquare && ColourOf(target) == side) return 0;
    const PieceType type = TypeOf(piece);

    switch (kind) {
        case EnPassant:
            return type == Pawn && to == pos->epSquare;
        case DoublePush:
            return target == EmptySquare && type == Pawn && pos->board[to ^ 8] == EmptySquare &&
                   (side == White ? to > from : to < from);
        case Castle:
            if (side == White) {
                if (from != E1) return 0;
                return to > E1 ? CanCastleShort(pos, White) : CanCastleLong(pos, White);
            }
            if (from != E8) return 0;
            return to > E8 ? CanCastleShort(pos, Black) : CanCastleLong(pos, Black);
        default:
            break;
    }
    if (type == Pawn) {
        if (RankOf(RelativeSquare(from, side)) == 6 && kind < PromoteKnight) return 0;
        const int32_t diff = side == White ? to - from : from - to;
        const int32_t fromFile = FileOf(from);
        const bool enemyOnTo = target != EmptySquare;
        if (diff == 8) return target == EmptySquare;
        // Towards the a-file: White +7, Black -9; towards the h-file: White +9, Black -7.
        if (side == White ? diff == 7 : diff == 9) return fromFile != 0 && enemyOnTo;
        if (side == White ? diff == 9 : diff == 7) return fromFile != 7 && enemyOnTo;
        return 0;
    }
    if (kind >= PromoteKnight) return 0;
    return (GetPieceAttacks(pos, from) & SquareBit(to)) != 0;
}

bool QuietMoveKeepsKingSafe(const Position* pos, Move move) {
    const Colour side = pos->sideToMove, enemy = side ^ 1;
    const Square from = MoveFrom(move), to = MoveTo(move);
    const Square king = pos->kingSquare[side];
    // A king step: the target square is attacked after the move just when it
    // is now. A slider could only reach it through the king's square if it
    // attacked the king already, and no check is given.
    if (from == king) return !IsSquareAttacked(pos, to, enemy);
    // Any other man: the to-square only gains a blocker and nothing is taken,
    // so only a line opened through the from-square can reach the king, and
    // only when that square lies on a line from the king at all.
    if (!((bishopEmptyAttacks[king] | rookEmptyAttacks[king]) & SquareBit(from))) return true;
    const Bitboard occ = Occupied(pos) ^ SquareBit(from) ^ SquareBit(to);
    const Bitboard them = pos->colourBitboard[enemy];
    const Bitboard queens = pos->typeBitboard[Queen];
    if (BishopLineAttacks(occ, king) & them & (pos->typeBitboard[Bishop] | queens)) return false;
    return !(RookLineAttacks(occ, king) & them & (pos->typeBitboard[Rook] | queens));
}

bool QuietMoveGivesCheck(const Position* pos, Move move) {
    const Colour side = pos->sideToMove;
    const Square from = MoveFrom(move), to = MoveTo(move);
    const Square king = pos->kingSquare[side ^ 1];
    const PieceType type = TypeOf(pos->board[from]);
    // In a legal position no pawn, knight or king of the side attacks the
    // enemy king, and their attacks do not depend on the other men: of them
    // only the man that moves can check, from its new square
    // (MoveGen.QuietMoveLegalityAndChecksWithoutMakingTheMove).
    const Bitboard toBit = SquareBit(to);
    if (type == Pawn) {
        if (pawnAttacks[side ^ 1][king] & toBit) return true;
    } else if (type == Knight) {
        if (knightAttacks[king] & toBit) return true;
    } else if (type == King) {
        if (kingAttacks[king] & toBit) return true;
    }
    // The sliders as they stand after the move: the mover's man leaves from
    // for to, nothing is taken.
    const Bitboard moved = SquareBit(from) | toBit;
    const Bitboard occ = Occupied(pos) ^ moved;
    const Bitboard own = pos->colourBitboard[side];
    const Bitboard* t = pos->typeBitboard;
    Bitboard diagonal = own & (t[Bishop] | t[Queen]), straight = own & (t[Rook] | t[Queen]);
    if (type == Bishop || type == Queen) diagonal ^= moved;
    if (type == Rook || type == Queen) straight ^= moved;
    diagonal &= bishopEmptyAttacks[king];
    straight &= rookEmptyAttacks[king];
    if (diagonal && (diagonal & BishopLineAttacks(occ, king))) return true;
    return straight && (straight & RookLineAttacks(occ, king));
}

bool MoveLeavesKingAttacked(const Position* pos, Move move) {
    const Colour side = pos->sideToMove, enemy = side ^ 1;
    const Square from = MoveFrom(move), to = MoveTo(move);
    // IsSquareAttacked on the sets as they stand after the move: the from
    // square empties, the to-square is ours, a man taken there no longer
    // attacks; the king may be the man that moved. (A promotion changes only
    // what stands on the to-square, which is ours either way.)
    const Square king = TypeOf(pos->board[from]) == King ? to : pos->kingSquare[side];
    const Bitboard occ = (Occupied(pos) ^ SquareBit(from)) | SquareBit(to);
    const Bitboard them = pos->colourBitboard[enemy] & ~SquareBit(to);
    const Bitboard* t = pos->typeBitboard;
    if (them & t[Pawn] & pawnAttacks[side][king]) return true;
    if (them & t[Knight] & knightAttacks[king]) return true;
    const Bitboard diagonal = them & (t[Bishop] | t[Queen]) & bishopEmptyAttacks[king];
    if (diagonal && (diagonal & BishopLineAttacks(occ, king))) return true;
    const Bitboard straight = them & (t[Rook] | t[Queen]) & rookEmptyAttacks[king];
    if (straight && (straight & RookLineAttacks(occ, king))) return true;
    return (them & t[King] & kingAttacks[king]) != 0;
}

Bitboard KingAndPinCandidates(const Position* pos) {
    const Colour side = pos->sideToMove, enemy = side ^ 1;
    const Square king = pos->kingSquare[side];
    const Bitboard occ = Occupied(pos);
    const Bitboard own = pos->colourBitboard[side];
    const Bitboard them = pos->colourBitboard[enemy];
    const Bitboard queens = pos->typeBitboard[Queen];
    Bitboard candidates = SquareBit(king);
    // Enemy sliders on the king's empty-board lines; without any, no man of
    // the side can be pinned along that kind of line.
    const Bitboard diagonal = them & (pos->typeBitboard[Bishop] | queens) & bishopEmptyAttacks[king];
    if (diagonal) {
        // The first own men from the king; the sliders seen once they are
        // lifted stand right behind one of them (or attack the king).
        const Bitboard blockers = BishopLineAttacks(occ, king) & own;
        for (Bitboard b = BishopLineAttacks(occ ^ blockers, king) & diagonal; b;) {
            const Square s = PopFirstSquare(b);
            candidates |= blockers & BishopLineAttacks(occ, s);
        }
    }
    const Bitboard straight = them & (pos->typeBitboard[Rook] | queens) & rookEmptyAttacks[king];
    if (straight) {
        const Bitboard blockers = RookLineAttacks(occ, king) & own;
        for (Bitboard b = RookLineAttacks(occ ^ blockers, king) & straight; b;) {
            const Square s = PopFirstSquare(b);
            candidates |= blockers & RookLineAttacks(occ, s);
        }
    }
    return candidates;
}

bool IsLegalMove(Position* pos, Move move) {
    if (move <= 0 || move >= 0x8000) return false;
    Move list[2 * MoveListSize];  // captures and quiet moves together
    Move* end = GenerateCaptures(pos, list);
    end = GenerateQuietMoves(pos, end);
    bool found = false;
    for (Move* m = list; m < end; ++m)
        if (*m == move) {
            found = true;
            break;
        }
    if (!found) return false;
    UndoRecord undo;
    const Colour mover = pos->sideToMove;
    MakeMove(pos, move, &undo);
    const bool legal = !IsSquareAttacked(pos, pos->kingSquare[mover], mover ^ 1);
    UnmakeMove(pos, move, &undo);
    return legal;
}
