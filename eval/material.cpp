#include "eval/material.h"

#include "board/bitboard.h"
#include "eval/evalrecord.h"
#include "eval/params.h"

// A side without pawns is charged 40: pawns keep winning chances alive.
const int32_t pawnValueByCount[9] = {-40, 90, 180, 270, 360, 450, 540, 630, 720};
// Knights gain with many pawns on the board, rooks with few.
const int32_t knightAdjustment[9] = {-24, -18, -12, -6, 0, 6, 12, 18, 24};
const int32_t rookAdjustment[9] = {12, 9, 6, 3, 0, -3, -6, -9, -12};

// Rows: major pieces (rooks + 2 x queens), columns: minor pieces, White minus
// Black, -4 to 4. Antisymmetric, so both colours are treated alike.
const int32_t imbalanceTable[9][9] = {
    {-80, -80, -80, -80, -50, 0, 0, 0, 0},   {-80, -80, -80, -80, -50, 0, 0, 0, 0},
    {-80, -80, -80, -80, -50, 0, 0, 0, 0},   {-80, -80, -80, -80, -50, -10, 60, 0, 0},
    {-40, -40, -40, -40, 0, 40, 40, 40, 40}, {0, 0, -60, 10, 50, 80, 80, 80, 80},
    {0, 0, 0, 0, 50, 80, 80, 80, 80},        {0, 0, 0, 0, 50, 80, 80, 80, 80},
    {0, 0, 0, 0, 50, 80, 80, 80, 80},
};

// In square order, a1 first. With a light-squared bishop the defending king
// can only be mated in a light corner (h1, a8), so those read 0 and the dark
// corners 100. The dark table is the same with the ranks mirrored.
const int32_t lightBishopCorner[64] = {
    100, 85,  60,  45,  30,  15,  0,   0,    //
    85,  100, 85,  60,  45,  30,  15,  0,    //
    60,  85,  100, 85,  60,  45,  30,  15,   //
    45,  60,  85,  100, 85,  60,  45,  30,   //
    30,  45,  60,  85,  100, 85,  60,  45,   //
    15,  30,  45,  60,  85,  100, 85,  60,   //
    0,   15,  30,  45,  60,  85,  100, 85,   //
    0,   0,   15,  30,  45,  60,  85,  100,  //
};
const int32_t darkBishopCorner[64] = {
    0,   0,   15,  30,  45,  60,  85,  100,  //
    0,   15,  30,  45,  60,  85,  100, 85,   //
    15,  30,  45,  60,  85,  100, 85,  60,   //
    30,  45,  60,  85,  100, 85,  60,  45,   //
    45,  60,  85,  100, 85,  60,  45,  30,   //
    60,  85,  100, 85,  60,  45,  30,  15,   //
    85,  100, 85,  60,  45,  30,  15,  0,    //
    100, 85,  60,  45,  30,  15,  0,   0,    //
};

namespace {

// Piece values are options and unchecked: compare their sums in 64 bits.
inline int64_t Value(PieceType type) { return engineParameters.pieceValue[type]; }
inline int64_t Material(const Position* pos, Colour side) { return pos->material[side]; }
// More than eight pawns only come from a FEN; they count as eight.
inline int32_t PawnIndex(int32_t count) { return count > 8 ? 8 : count; }
inline int32_t LimitToFour(int32_t d) { return d < -4 ? -4 : (d > 4 ? 4 : d); }

}  // namespace

bool IsKnightMaterial(const Position* pos, Colour side) { return Material(pos, side) == Value(Knight); }
bool IsBishopMaterial(const Position* pos, Colour side) { return Material(pos, side) == Value(Bishop); }
bool IsMinorMaterial(const Position* pos, Colour side) {
    return Material(pos, side) == Value(Knight) || Material(pos, side) == Value(Bishop);
}
bool IsRookMaterial(const Position* pos, Colour side) { return Material(pos, side) == Value(Rook); }
bool IsRookMinorMaterial(const Position* pos, Colour side) {
    const int64_t m = Material(pos, side);
    return m == Value(Rook) + Value(Bishop) || m == Value(Rook) + Value(Knight);
}
bool IsQueenMaterial(const Position* pos, Colour side) { return Material(pos, side) == Value(Queen); }
bool IsQueenMinorMaterial(const Position* pos, Colour side) {
    const int64_t m = Material(pos, side);
    return m == Value(Queen) + Value(Bishop) || m == Value(Queen) + Value(Knight);
}
bool IsTwoKnightsMaterial(const Position* pos, Colour side) { return Material(pos, side) == 2 * Value(Knight); }
bool IsTwoBishopsMaterial(const Position* pos, Colour side) { return Material(pos, side) == 2 * Value(Bishop); }
bool IsBishopKnightMaterial(const Position* pos, Colour side) {
    return Material(pos, side) == Value(Bishop) + Value(Knight);
}

bool HaveOppositeBishops(const Position* pos) {
    const Bitboard white = PiecesOf(pos, White, Bishop);
    const Bitboard black = PiecesOf(pos, Black, Bishop);
    return ((white & LightSquares) && (black & DarkSquares)) || ((white & DarkSquares) && (black & LightSquares));
}

bool BishopMissesColour(const Position* pos, Colour side, Square s) {
    const Bitboard bishops = PiecesOf(pos, side, Bishop);
    if (SquareBit(s) & LightSquares) return (bishops & LightSquares) == 0;
    return (bishops & DarkSquares) == 0;
}

int64_t CountBalance(const Position* pos) {
    const int32_t(*count)[6] = pos->pieceCount;
    const int32_t wp = PawnIndex(count[White][Pawn]);
    const int32_t bp = PawnIndex(count[Black][Pawn]);
    int64_t score = pawnValueByCount[wp] - pawnValueByCount[bp];
    score += static_cast<int64_t>(knightAdjustment[wp]) * count[White][Knight] -
             static_cast<int64_t>(knightAdjustment[bp]) * count[Black][Knight];
    score += static_cast<int64_t>(rookAdjustment[wp]) * count[White][Rook] -
             static_cast<int64_t>(rookAdjustment[bp]) * count[Black][Rook];
    const int32_t major = LimitToFour((count[White][Rook] - count[Black][Rook]) +
                                      2 * (count[White][Queen] - count[Black][Queen]));
    const int32_t minor = LimitToFour((count[White][Knight] - count[Black][Knight]) +
                                      (count[White][Bishop] - count[Black][Bishop]));
    return score + imbalanceTable[major + 4][minor + 4];
}

int32_t MaterialBalanceComputed(const Position* pos) {
    int64_t score = Material(pos, White) - Material(pos, Black);
    score += CountBalance(pos);
    if (pos->pieceCount[White][Bishop] >= 2) score += engineParameters.bishopPair;
    if (pos->pieceCount[Black][Bishop] >= 2) score -= engineParameters.bishopPair;
    return SaturateToInt32(score);
}

// Starts with every key all ones, which no counts give: every entry empty.
CountBalanceMemo countBalanceMemo = [] {
    CountBalanceMemo memo{};
    for (CountBalanceEntry& entry : memo.entries) entry.key = NoCountKey;
    return memo;
}();

int32_t FillCountBalanceEntry(CountBalanceEntry* entry, uint64_t key, const Position* pos) {
    entry->key = key;
    entry->value = static_cast<int32_t>(CountBalance(pos));  // at most 15 of a kind: a few thousand
    return entry->value;
}

int32_t PawnlessTerm(const Position* pos) {
    if (pos->typeBitboard[Pawn]) return 0;
    return EvaluatePawnlessEnding(pos);
}

int32_t EvaluatePawnlessEnding(const Position* pos) {
    const int64_t a = Material(pos, White), b = Material(pos, Black);
    const Square wk = pos->kingSquare[White], bk = pos->kingSquare[Black];
    const int64_t bishopKnight = Value(Bishop) + Value(Knight);
    int32_t result = 0;
    if (b == 0 && a != 0) result = 50;
    if (a == 0 && b != 0) result = -50;
    // The stronger side drives the bare king to the edge and walks its own
    // king up; with bishop and knight only, towards a corner of the bishop's
    // colour.
    if (a - b > 100 && b <= 599) {
        result += 40 + engineParameters.closeness[wk][bk] - engineParameters.pieceSquareEg[Black][King][bk];
        if (a == bishopKnight) {
            const Bitboard bishops = PiecesOf(pos, White, Bishop);
            if (bishops & LightSquares) result -= 2 * lightBishopCorner[bk];
            if (bishops & DarkSquares) result -= 2 * darkBishopCorner[bk];
        }
    }
    if (b - a > 100 && a <= 599) {
        result -= 40 + engineParameters.closeness[wk][bk] - engineParameters.pieceSquareEg[White][King][wk];
        if (b == bishopKnight) {
            const Bitboard bishops = PiecesOf(pos, Black, Bishop);
            if (bishops & LightSquares) result += 2 * lightBishopCorner[wk];
            if (bishops & DarkSquares) result += 2 * darkBishopCorner[wk];
        }
    }
    return result;
}

int32_t DrawScaleComputed(const Position* pos, Colour strong) {
    const Colour weak = strong ^ 1;
    const int64_t sm = Material(pos, strong), wm = Material(pos, weak);
    const int32_t sp = pos->pieceCount[strong][Pawn], wp = pos->pieceCount[weak][Pawn];
    if (sm > 1400 || sp > 2 || wm > 1400 || wp > 2) return 64;

    if (sp == 0) {
        if (sm < 400) return 0;
        if (wp == 0) {
            if (IsTwoKnightsMaterial(pos, strong)) return 0;
            if ((IsRookMaterial(pos, strong) || IsQueenMaterial(pos, strong)) && wm == sm) return 8;
            if (IsBishopKnightMaterial(pos, strong) && (IsMinorMaterial(pos, weak) || IsRookMaterial(pos, weak)))
                return 8;
            if (IsTwoBishopsMaterial(pos, strong) && (IsBishopMaterial(pos, weak) || IsRookMaterial(pos, weak)))
                return 8;
        }
        if (IsRookMaterial(pos, strong) && wm > 0) return 16;
        if (IsRookMinorMaterial(pos, strong) && IsRookMaterial(pos, weak)) return 16;
        if (IsQueenMinorMaterial(pos, strong) && IsQueenMaterial(pos, weak)) return 32;
    }

    const Bitboard pawns = PiecesOf(pos, strong, Pawn);
    const Square weakKing = pos->kingSquare[weak];
    const bool kingInFront = (SpanForward(pawns, strong) & SquareBit(weakKing)) != 0;

    if (IsBishopMaterial(pos, strong) && IsMinorMaterial(pos, weak)) {
        // A king on the pawn's path, on a square the bishop can never
        // cover, cannot be driven away.
        if (sp == 1 && wp == 0 && kingInFront && BishopMissesColour(pos, strong, weakKing)) return 0;
        if (IsBishopMaterial(pos, weak) && HaveOppositeBishops(pos)) return 32;
        return 64;
    }

    if (IsRookMaterial(pos, strong) && IsRookMaterial(pos, weak)) {
        if (sp != 1 || wp != 0) return 64;
        if (kingInFront) return 32;
        // Rook in front of its own rook's pawn, with the defending rook
        // behind it on the file and the defending king on the short side:
        // the classic draw.
        const Bitboard strongRooks = PiecesOf(pos, strong, Rook);
        const Bitboard weakRooks = PiecesOf(pos, weak, Rook);
        const Square king = RelativeSquare(weakKing, strong);
        if ((pawns & SquareBit(RelativeSquare(A7, strong))) && (strongRooks & SquareBit(RelativeSquare(A8, strong))) &&
            (weakRooks & FileA) && (king == G7 || king == H7))
            return 0;
        if ((pawns & SquareBit(RelativeSquare(H7, strong))) && (strongRooks & SquareBit(RelativeSquare(H8, strong))) &&
            (weakRooks & FileH) && (king == B7 || king == A7))
            return 0;
        return 64;
    }
    return 64;
}
