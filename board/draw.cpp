#include "board/draw.h"

#include "board/attacks.h"
#include "board/tables.h"

namespace {

constexpr Bitboard EdgeSquares = Rank1 | Rank8 | FileA | FileH;

// King and pawn against king, the attacking king right behind its pawn: drawn
// when the defending king stands on the square in front of the pawn (the
// pawn's side to move), or can step onto it while the attacking king is out
// of its reach (the defender to move).
int32_t IsPawnBlockadeDraw(const Position* pos, Colour pawnSide) {
    const Colour defender = pawnSide ^ 1;
    const Bitboard pawns = PiecesOf(pos, pawnSide, Pawn);
    const Bitboard front = pawnSide == White ? pawns << 8 : pawns >> 8;
    const Bitboard behind = pawnSide == White ? pawns >> 8 : pawns << 8;
    const Square a = pos->kingSquare[pawnSide], d = pos->kingSquare[defender];
    if (pos->sideToMove == pawnSide) return (front & SquareBit(d)) && (behind & SquareBit(a));
    // The defender can step in front of the pawn and reach the pattern above. With pawn e5 and
    // king e4, a defender on d5 also touches e6, but it attacks e4 and is refused.
    return (kingAttacks[d] & front) && (behind & SquareBit(a)) && !IsSquareAttacked(pos, a, defender);
}

}  // namespace

int32_t IsKnownDrawComputed(const Position* pos) {
    const int32_t whitePawns = pos->pieceCount[White][Pawn], blackPawns = pos->pieceCount[Black][Pawn];
    const int32_t whiteMaterial = pos->material[White], blackMaterial = pos->material[Black];
    // The side to move must not be able to take the other king.
    auto guard = [pos] { return !IsSquareAttacked(pos, pos->kingSquare[pos->sideToMove ^ 1], pos->sideToMove); };
    if (whitePawns == 0 && blackPawns == 0) {
        if (whiteMaterial + blackMaterial <= 399) return guard();
        if (whiteMaterial > 399) return 0;
        if (blackMaterial <= 399 && !(pos->typeBitboard[King] & EdgeSquares)) return guard();
        return 0;
    }
    if (whiteMaterial || blackMaterial) return 0;
    if (whitePawns == 1 && blackPawns == 0) return IsPawnBlockadeDraw(pos, White);
    if (blackPawns == 1 && whitePawns == 0) return IsPawnBlockadeDraw(pos, Black);
    return 0;
}
