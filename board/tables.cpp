/*
 * Computes the lookup tables indexed by square, colour and line. InitBoardTables runs the fillers
 * in an order that matters, because some read what earlier ones wrote: the line tables feed the
 * slider and reach tables, and the reach tables also need the king attacks. Neighbouring squares
 * come from shifted bitboards, with the edge file masked off before a sideways shift so that no
 * bit wraps into another rank.
 */
#include "board/tables.h"

#include "board/bitboard.h"
#include "board/keys.h"

Bitboard kingAttacks[64];
Bitboard knightAttacks[64];
Bitboard pawnAttacks[2][64];
Bitboard kingZone[2][64];
Bitboard lineMask[4][64];
Bitboard lineAttacks[4][64][64];
Bitboard bishopEmptyAttacks[64];
Bitboard rookEmptyAttacks[64];
uint8_t bishopReachesKingRing[64][64];
uint8_t rookReachesKingRing[64][64];
uint8_t queenReachesKingRing[64][64];
Bitboard passedMask[2][64];
Bitboard adjacentFiles[8];
Bitboard adjacentFilesAhead[2][64];
Bitboard bishopBlockers[2][64];
int32_t castleRightsMask[64];

namespace {

constexpr uint64_t DiagonalA1H8 = 0x8040201008040201ULL;
constexpr uint64_t AntiDiagonalA8H1 = 0x0102040810204080ULL;

Bitboard WidenFiles(Bitboard b) { return b | ((b & NotFileA) >> 1) | ((b & NotFileH) << 1); }

void InitLineTables() {
    for (Square s = 0; s < 64; ++s) {
        int32_t file = FileOf(s), rank = RankOf(s);
        lineMask[LineRank][s] = Rank1 << (8 * rank);
        lineMask[LineFile][s] = FileA << file;
        // The main diagonal moves by whole ranks until it runs through s: for b1 (file 1, rank 0)
        // it drops one rank, so b2 becomes b1 and h8 becomes h7.
        lineMask[LineDiagonal][s] =
            file > rank ? DiagonalA1H8 >> (8 * (file - rank)) : DiagonalA1H8 << (8 * (rank - file));
        int32_t anti = file + rank - 7;
        lineMask[LineAntiDiagonal][s] = anti > 0 ? AntiDiagonalA8H1 << (8 * anti) : AntiDiagonalA8H1 >> (8 * -anti);
    }
    // Walk each line in 0x88 coordinates, stopping after the first square whose
    // bit is set in the occupancy index.
    static const int32_t steps[4][2] = {{1, -1}, {16, -16}, {17, -17}, {15, -15}};
    for (int32_t line = 0; line < 4; ++line) {
        for (Square s = 0; s < 64; ++s) {
            for (int32_t index = 0; index < 64; ++index) {
                Bitboard attacks = 0;
                for (int32_t d = 0; d < 2; ++d) {
                    int32_t x = 16 * RankOf(s) + FileOf(s);
                    for (;;) {
                        x += steps[line][d];
                        // A step off the board sets bit 3 or bit 7 of x, also when x turns
                        // negative, so one test ends the ray before f and r are formed.
                        if (x & 0x88) break;
                        int32_t f = x & 7, r = x >> 4;
                        attacks |= SquareBit(r * 8 + f);
                        // Only the six inner squares have an index bit, as in LineIndex: files b
                        // to g give bits 0 to 5, or ranks 2 to 7 when the line is a file. From a1
                        // along the rank, index 4 (d1 occupied) yields b1, c1 and d1, the blocker
                        // included.
                        int32_t bit = line == LineFile ? r - 1 : f - 1;
                        if (bit >= 0 && bit < 6 && (index >> bit & 1)) break;
                    }
                }
                lineAttacks[line][s][index] = attacks;
            }
        }
    }
}

void InitPawnAttacks() {
    for (Square s = 0; s < 64; ++s) {
        Bitboard b = SquareBit(s);
        pawnAttacks[White][s] = GetWhitePawnAttacks(b);
        pawnAttacks[Black][s] = GetBlackPawnAttacks(b);
    }
}

void InitKnightAttacks() {
    for (Square s = 0; s < 64; ++s) {
        Bitboard b = SquareBit(s);
        Bitboard one = ((b & NotFileA) >> 1) | ((b & NotFileH) << 1);
        // NotFileA << 1 carries h-file bits into file a of the next rank, so by itself it clears
        // file b but not the whole of file a; hence both masks, mirrored for the other side.
        Bitboard two = ((b & NotFileA & NotFileA << 1) >> 2) | ((b & NotFileH & NotFileH >> 1) << 2);
        knightAttacks[s] = (one << 16) | (one >> 16) | (two << 8) | (two >> 8);
    }
}

void InitKingTables() {
    for (Square s = 0; s < 64; ++s) {
        // The square itself stays in the widened set, so the rank shifts also reach straight ahead
        // and behind; it is taken out afterwards.
        Bitboard b = WidenFiles(SquareBit(s));
        b |= (b << 8) | (b >> 8);
        kingAttacks[s] = b & ~SquareBit(s);
        // The ring joined with itself moved one rank forward: for White on e1, that is d1, f1, d2,
        // e2, f2, d3, e3 and f3. From the second rank on, the shift also brings in the king's own
        // square.
        kingZone[White][s] = kingAttacks[s] | (kingAttacks[s] << 8);
        kingZone[Black][s] = kingAttacks[s] | (kingAttacks[s] >> 8);
    }
}

void InitPassedMasks() {
    for (Square s = 0; s < 64; ++s) {
        Bitboard b = WidenFiles(SquareBit(s));
        passedMask[White][s] = SpanNorth(b);
        passedMask[Black][s] = SpanSouth(b);
    }
}

void InitAdjacentFiles() {
    for (int32_t f = 0; f < 8; ++f) {
        Bitboard file = FileA << f;
        adjacentFiles[f] = ((file & NotFileA) >> 1) | ((file & NotFileH) << 1);
    }
}

void InitReachTables() {
    for (Square p = 0; p < 64; ++p) {
        bishopEmptyAttacks[p] = lineAttacks[LineDiagonal][p][0] | lineAttacks[LineAntiDiagonal][p][0];
        rookEmptyAttacks[p] = lineAttacks[LineRank][p][0] | lineAttacks[LineFile][p][0];
    }
    for (Square p = 0; p < 64; ++p) {
        for (Square k = 0; k < 64; ++k) {
            // Tests the squares round k, not k itself: on an empty board a bishop on a1 reaches
            // g7, next to a king on h8, while a rook on a1 reaches none of that ring.
            bishopReachesKingRing[p][k] = (bishopEmptyAttacks[p] & kingAttacks[k]) != 0;
            rookReachesKingRing[p][k] = (rookEmptyAttacks[p] & kingAttacks[k]) != 0;
            queenReachesKingRing[p][k] = bishopReachesKingRing[p][k] || rookReachesKingRing[p][k];
        }
    }
}

void InitAdjacentFilesAhead() {
    for (Square s = 0; s < 64; ++s) {
        Bitboard b = SquareBit(s);
        Bitboard beside = ((b & NotFileA) >> 1) | ((b & NotFileH) << 1);
        adjacentFilesAhead[White][s] = FillNorth(beside);
        adjacentFilesAhead[Black][s] = FillSouth(beside);
    }
}

void AddBishopBlocker(Square bishop, Square pawn) {
    bishopBlockers[White][bishop] |= SquareBit(pawn);
    // ^ 56 flips the rank, so c1 with d2 for White becomes c8 with d7 for Black.
    bishopBlockers[Black][bishop ^ 56] |= SquareBit(pawn ^ 56);
}

void InitBishopBlockers() {
    for (Square s = 0; s < 64; ++s) bishopBlockers[White][s] = bishopBlockers[Black][s] = 0;
    // Bishop square, then the own-pawn squares that shut its diagonals (White's view).
    static const struct {
        Square bishop;
        Square pawns[2];
    } pairs[] = {
        {C1, {D2, NoSquare}}, {F1, {E2, NoSquare}}, {A2, {B3, C4}},       {B2, {C3, NoSquare}},
        {C2, {D3, E4}},       {D2, {E3, NoSquare}}, {E2, {D3, NoSquare}}, {F2, {E3, D4}},
        {G2, {F3, NoSquare}}, {H2, {G3, F4}},       {A3, {B4, C5}},       {B3, {C4, D5}},
        {C3, {D4, NoSquare}}, {D3, {E4, NoSquare}}, {E3, {D4, NoSquare}}, {F3, {E4, NoSquare}},
        {G3, {F4, E5}},       {H3, {G4, F5}},       {C4, {D5, NoSquare}}, {F4, {E5, NoSquare}},
    };
    for (const auto& p : pairs)
        for (const Square pawn : p.pawns)
            if (pawn != NoSquare) AddBishopBlocker(p.bishop, pawn);
}

void InitCastleRightsMask() {
    // Bits 1 and 2 are White's short and long right, 4 and 8 Black's. An entry is 15 less the
    // rights that go with its square: 15 - 2 = 13 on a1, 15 - 4 - 8 = 3 on e8.
    for (Square s = 0; s < 64; ++s) castleRightsMask[s] = 15;
    castleRightsMask[A1] = 13;  // white long
    castleRightsMask[E1] = 12;  // both white rights
    castleRightsMask[H1] = 14;  // white short
    castleRightsMask[A8] = 7;   // black long
    castleRightsMask[E8] = 3;   // both black rights
    castleRightsMask[H8] = 11;  // black short
}

}  // namespace

void InitBoardTables() {
    InitLineTables();
    InitSliderTables();
    InitPawnAttacks();
    InitKnightAttacks();
    InitKingTables();
    InitPassedMasks();
    InitAdjacentFiles();
    InitPositionKeys();
    InitReachTables();
    InitAdjacentFilesAhead();
    InitBishopBlockers();
    InitCastleRightsMask();
}
