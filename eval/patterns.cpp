#include "eval/patterns.h"

#include "board/bitboard.h"

namespace {

// The patterns name squares as White sees them; Black's are read on
// rank-mirrored bitboards (FlipRanks), so one set of masks serves both colours.

constexpr int32_t KnightBlocksCPawnPenalty = -15;

inline Bitboard RelativeBitboard(Bitboard b, Colour c) { return c == White ? b : FlipRanks(b); }

// Knight on the rim in the enemy camp, its retreat cut by enemy pawns.
// Squares relative to the knight's side; returns a penalty (0 or less).
int32_t KnightTrapPenalty(Bitboard knights, Bitboard enemyPawns) {
    int32_t penalty = 0;
    if (!(knights & (SquareBit(A7) | SquareBit(H7) | SquareBit(H6) | SquareBit(A6)))) return 0;
    if ((knights & SquareBit(A7)) && (enemyPawns & SquareBit(A6))) penalty += (enemyPawns & SquareBit(B7)) ? -150 : -75;
    if ((knights & SquareBit(H7)) && (enemyPawns & SquareBit(H6))) penalty += (enemyPawns & SquareBit(G7)) ? -150 : -75;
    if ((knights & SquareBit(H6)) && (enemyPawns & SquareBit(H5)) && (enemyPawns & SquareBit(G6))) penalty -= 75;
    if ((knights & SquareBit(A6)) && (enemyPawns & SquareBit(A5)) && (enemyPawns & SquareBit(B6))) penalty -= 75;
    return penalty;
}

}  // namespace

int32_t TrappedRook(const Position* pos, Colour c) {
    const Square king = RelativeSquare(pos->kingSquare[c], c);
    const Bitboard rooks = RelativeBitboard(PiecesOf(pos, c, Rook), c);
    // The king has stepped towards the corner without castling and shut its
    // rook in.
    constexpr Bitboard KingsideRook = SquareBit(G1) | SquareBit(H1) | SquareBit(H2);
    constexpr Bitboard QueensideRook = SquareBit(A1) | SquareBit(B1) | SquareBit(A2);
    if ((king == F1 || king == G1) && (rooks & KingsideRook)) return TrappedRookPenalty;
    if ((king == B1 || king == C1) && (rooks & QueensideRook)) return TrappedRookPenalty;
    return 0;
}

int32_t TrappedBishops(const Position* pos, Colour c) {
    struct Trap {
        Square bishop;
        Square pawn;
        int32_t penalty;
    };
    // A bishop that took a rim pawn and is now cut off by the next pawn.
    static constexpr Trap Traps[6] = {
        {A7, B6, -150}, {B8, C7, -150}, {H7, G6, -150}, {G8, F7, -150}, {A6, B5, -50}, {H6, G5, -50},
    };
    // The six trap squares of the bishop: with none of them taken, nothing
    // below can match.
    constexpr Bitboard TrapSquares =
        SquareBit(A7) | SquareBit(B8) | SquareBit(H7) | SquareBit(G8) | SquareBit(A6) | SquareBit(H6);
    const Bitboard bishops = RelativeBitboard(PiecesOf(pos, c, Bishop), c);
    if (!(bishops & TrapSquares)) return 0;
    const Bitboard enemyPawns = RelativeBitboard(PiecesOf(pos, c ^ 1, Pawn), c);
    int32_t sum = 0;
    for (const Trap& trap : Traps)
        if ((bishops & SquareBit(trap.bishop)) && (enemyPawns & SquareBit(trap.pawn))) sum += trap.penalty;
    return sum;
}

int32_t TrappedKnights(const Position* pos) {
    const Bitboard white = PiecesOf(pos, White, Knight);
    const Bitboard black = PiecesOf(pos, Black, Knight);
    int32_t score = 0;
    if (white) score += KnightTrapPenalty(white, PiecesOf(pos, Black, Pawn));
    if (black) score -= KnightTrapPenalty(FlipRanks(black), FlipRanks(PiecesOf(pos, White, Pawn)));
    return score;
}

int32_t KnightBlocksCPawn(const Position* pos, Colour c) {
    // Queen's-pawn openings: a knight on c3 in front of the c2 pawn, with
    // d4 played and e4 not, keeps the c-pawn from supporting the centre.
    const Bitboard knights = RelativeBitboard(PiecesOf(pos, c, Knight), c);
    if (!(knights & SquareBit(C3))) return 0;
    const Bitboard pawns = RelativeBitboard(PiecesOf(pos, c, Pawn), c);
    if ((pawns & SquareBit(C2)) && (pawns & SquareBit(D4)) && !(pawns & SquareBit(E4))) return KnightBlocksCPawnPenalty;
    return 0;
}

const TrappedRookTable trappedRookSquares = [] {
    TrappedRookTable table{};
    constexpr Bitboard KingsideRook = SquareBit(G1) | SquareBit(H1) | SquareBit(H2);
    constexpr Bitboard QueensideRook = SquareBit(A1) | SquareBit(B1) | SquareBit(A2);
    for (Colour c = White; c <= Black; ++c)
        for (Square k = 0; k < 64; ++k) {
            const Square king = RelativeSquare(k, c);
            const Bitboard rooks = king == F1 || king == G1   ? KingsideRook
                                   : king == B1 || king == C1 ? QueensideRook
                                                              : 0;
            table.rooks[c][k] = RelativeBitboard(rooks, c);
        }
    return table;
}();

int32_t TrappedMinorPieces(const Position* pos) {
    return TrappedKnights(pos) + TrappedBishops(pos, White) - TrappedBishops(pos, Black);
}
