#include "eval/king.h"

#include "board/bitboard.h"
#include "eval/params.h"

// A pawn still on its second rank shelters best; the further it has gone,
// the less it covers. Flank files weigh double: that is where kings castle.
const int32_t kingShelter[2][7] = {
    {-18, 0, -5, -10, -13, -16, -17},  // central file: c, d, e, f
    {-36, 0, -11, -20, -27, -32, -35},  // flank file: a, b, g, h
};

namespace {

// Squares as White sees them; Black's patterns are read on rank-mirrored
// bitboards (FlipRanks), so one set of masks serves both colours.
constexpr Square B1 = 1, C1 = 2, F1 = 5, G1 = 6;
constexpr Square A6 = 40, H6 = 47, A7 = 48, H7 = 55;

constexpr Bitboard Bit(Square s) { return 1ULL << s; }
constexpr Bitboard FileA = 0x0101010101010101ULL;

// Kings in these corners take their shelter from g1 and b1.
constexpr Bitboard KingsideCorner = 0xE0E0ULL;   // f1 g1 h1 f2 g2 h2
constexpr Bitboard QueensideCorner = 0x0707ULL;  // a1 b1 c1 a2 b2 c2

constexpr int32_t NoEnemyPawnCost = -10;
constexpr int32_t TrappedRookPenalty = -50;
constexpr int32_t KnightBlocksCPawnPenalty = -15;

inline Bitboard RelativeBitboard(Bitboard b, Colour c) { return c == White ? b : FlipRanks(b); }

// Knight on the rim in the enemy camp, its retreat cut by enemy pawns.
// Squares relative to the knight's side; returns a penalty (0 or less).
int32_t KnightTrapPenalty(Bitboard knights, Bitboard enemyPawns) {
    constexpr Square A5 = 32, H5 = 39, B6 = 41, G6 = 46, B7 = 49, G7 = 54;
    int32_t penalty = 0;
    if (!(knights & (Bit(A7) | Bit(H7) | Bit(H6) | Bit(A6)))) return 0;
    if ((knights & Bit(A7)) && (enemyPawns & Bit(A6))) penalty += (enemyPawns & Bit(B7)) ? -150 : -75;
    if ((knights & Bit(H7)) && (enemyPawns & Bit(H6))) penalty += (enemyPawns & Bit(G7)) ? -150 : -75;
    if ((knights & Bit(H6)) && (enemyPawns & Bit(H5)) && (enemyPawns & Bit(G6))) penalty -= 75;
    if ((knights & Bit(A6)) && (enemyPawns & Bit(A5)) && (enemyPawns & Bit(B6))) penalty -= 75;
    return penalty;
}

}  // namespace

int32_t KingShieldOnFile(Bitboard ownPawnsOnFile, Colour c, int32_t fileKind) {
    for (int32_t relativeRank = 1; relativeRank <= 6; ++relativeRank) {
        const int32_t rank = c == White ? relativeRank : 7 - relativeRank;
        if (ownPawnsOnFile & (0xFFULL << (8 * rank))) return kingShelter[fileKind][relativeRank];
    }
    // A pawn left only on a first or last rank (a FEN oddity) shelters as 0.
    return ownPawnsOnFile ? 0 : kingShelter[fileKind][0];
}

int32_t NoEnemyPawnPenalty(Bitboard enemyPawnsOnFile) { return enemyPawnsOnFile ? 0 : NoEnemyPawnCost; }

namespace {

// The eight squares of one file as a byte, bit r for rank r + 1: the file is
// shifted onto the a-file and the multiplication gathers its bits (8r lands
// on 56 + r; no two partial products meet, so nothing carries).
inline uint32_t FileByte(Bitboard b, int32_t file) {
    return static_cast<uint32_t>((((b >> file) & FileA) * 0x0102040810204080ULL) >> 56);
}

// KingShieldOnFile for every pattern of own pawns on a file, by colour, file
// kind and the pattern as FileByte gives it; the shelter loop reads this
// instead of walking the ranks. Built from KingShieldOnFile itself, so the
// two cannot disagree.
struct ShelterTable {
    int32_t value[2][2][256];
};

const ShelterTable shelterTable = [] {
    ShelterTable table{};
    for (Colour c = White; c <= Black; ++c)
        for (int32_t kind = CentralFile; kind <= FlankFile; ++kind)
            for (uint32_t byte = 0; byte < 256; ++byte) {
                Bitboard pawns = 0;
                for (int32_t rank = 0; rank < 8; ++rank)
                    if (byte >> rank & 1) pawns |= SquareBit(8 * rank);
                table.value[c][kind][byte] = KingShieldOnFile(pawns, c, kind);
            }
    return table;
}();

}  // namespace

int32_t ShelterOfFile(Bitboard ownPawns, Bitboard enemyPawns, Colour c, int32_t file) {
    const int32_t kind = file >= 2 && file <= 5 ? CentralFile : FlankFile;
    const int32_t open = enemyPawns & (FileA << file) ? 0 : NoEnemyPawnCost;
    return shelterTable.value[c][kind][FileByte(ownPawns, file)] + open;
}

namespace {

inline void KingSafetyOf(EvalRecord* record, const Position* pos, Colour c) {
    const Square k = pos->kingSquare[c];
    record->allAttacks[c] |= kingAttacks[k];

    Square q = RelativeSquare(k, c);
    if (Bit(q) & KingsideCorner) q = G1;
    if (Bit(q) & QueensideCorner) q = B1;
    const int32_t centre = FileOf(q);
    const Bitboard ownPawns = PiecesOf(pos, c, Pawn);
    const Bitboard enemyPawns = PiecesOf(pos, c ^ 1, Pawn);
    // The king's file and its neighbours on the board, each as
    // KingShieldOnFile + NoEnemyPawnPenalty would give it; taken from the
    // pawn hash entry of this structure once it has been worked out there.
    // (EvaluatePawnStructure has just stored or found the entry; when it has
    // not run, the key differs and the sum is computed afresh.)
    PawnHashEntry* entry = &record->pawnHash[pos->pawnKey & PawnHashMask];
    const uint16_t known = static_cast<uint16_t>(1u << (8 * c + centre));
    int32_t shelter;
    if (entry->pawnKey == pos->pawnKey && (entry->shelterKnown & known)) {
        shelter = entry->shelter[c][centre];
    } else {
        const int32_t first = centre > 0 ? centre - 1 : 0;
        const int32_t last = centre < 7 ? centre + 1 : 7;
        shelter = 0;
        for (int32_t file = first; file <= last; ++file) shelter += ShelterOfFile(ownPawns, enemyPawns, c, file);
        if (entry->pawnKey == pos->pawnKey && shelter >= INT8_MIN && shelter <= INT8_MAX) {
            entry->shelter[c][centre] = static_cast<int8_t>(shelter);
            entry->shelterKnown |= known;
        }
    }
    record->mgScore += c == White ? shelter : -shelter;

    // One piece alone cannot mount an attack, whatever its weight.
    if (record->kingAttackWeight[c] > 255) record->kingAttackWeight[c] = 255;
    if (record->kingAttackers[c] < 2) {
        record->kingAttackWeight[c] = 0;
        record->kingAttackScore[c] = engineParameters.kingDanger[0];
    } else {
        record->kingAttackScore[c] = engineParameters.kingDanger[record->kingAttackWeight[c]];
    }
}

}  // namespace

void EvaluateKingSafety(EvalRecord* record, const Position* pos, Colour c) { KingSafetyOf(record, pos, c); }

// Both colours in one call, White first as in two calls of
// EvaluateKingSafety: the colour is a constant in each copy of the body.
void EvaluateBothKingsSafety(EvalRecord* record, const Position* pos) {
    KingSafetyOf(record, pos, White);
    KingSafetyOf(record, pos, Black);
}

int32_t TrappedRook(const Position* pos, Colour c) {
    const Square king = RelativeSquare(pos->kingSquare[c], c);
    const Bitboard rooks = RelativeBitboard(PiecesOf(pos, c, Rook), c);
    // The king has stepped towards the corner without castling and shut its
    // rook in.
    constexpr Bitboard KingsideRook = Bit(6) | Bit(7) | Bit(15);  // g1 h1 h2
    constexpr Bitboard QueensideRook = Bit(0) | Bit(1) | Bit(8);  // a1 b1 a2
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
        {48, 41, -150},  // a7, b6
        {57, 50, -150},  // b8, c7
        {55, 46, -150},  // h7, g6
        {62, 53, -150},  // g8, f7
        {40, 33, -50},   // a6, b5
        {47, 38, -50},   // h6, g5
    };
    // The six trap squares of the bishop: with none of them taken, nothing
    // below can match.
    constexpr Bitboard TrapSquares = Bit(48) | Bit(57) | Bit(55) | Bit(62) | Bit(40) | Bit(47);
    const Bitboard bishops = RelativeBitboard(PiecesOf(pos, c, Bishop), c);
    if (!(bishops & TrapSquares)) return 0;
    const Bitboard enemyPawns = RelativeBitboard(PiecesOf(pos, c ^ 1, Pawn), c);
    int32_t sum = 0;
    for (const Trap& trap : Traps)
        if ((bishops & Bit(trap.bishop)) && (enemyPawns & Bit(trap.pawn))) sum += trap.penalty;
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
    constexpr Square C2 = 10, C3 = 18, D4 = 27, E4 = 28;
    const Bitboard knights = RelativeBitboard(PiecesOf(pos, c, Knight), c);
    if (!(knights & Bit(C3))) return 0;
    const Bitboard pawns = RelativeBitboard(PiecesOf(pos, c, Pawn), c);
    if ((pawns & Bit(C2)) && (pawns & Bit(D4)) && !(pawns & Bit(E4))) return KnightBlocksCPawnPenalty;
    return 0;
}
