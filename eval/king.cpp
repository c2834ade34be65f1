#include "eval/king.h"

#include "board/tables.h"
#include "eval/params.h"

namespace {

// Shelter of one file by the relative rank of the own pawn nearest the own
// first rank: [file kind][0 for no pawn, else relative rank 2 to 7 as 1 to 6].
// A pawn still on its second rank shelters best; the further it has gone,
// the less it covers. Flank files weigh double: that is where kings castle.
const int32_t kingShelter[2][7] = {
    {-18, 0, -5, -10, -13, -16, -17},  // central file: c, d, e, f
    {-36, 0, -11, -20, -27, -32, -35},  // flank file: a, b, g, h
};

// Kings in these corners take their shelter from g1 and b1 (squares as the
// king's side sees them).
constexpr Bitboard KingsideCorner = (FileF | FileG | FileH) & (Rank1 | Rank2);
constexpr Bitboard QueensideCorner = (FileA | FileB | FileC) & (Rank1 | Rank2);

constexpr int32_t NoEnemyPawnCost = -10;
}  // namespace

int32_t KingShieldOnFile(Bitboard ownPawnsOnFile, Colour c, int32_t fileKind) {
    for (int32_t relativeRank = 1; relativeRank <= 6; ++relativeRank) {
        const int32_t rank = c == White ? relativeRank : 7 - relativeRank;
        if (ownPawnsOnFile & (Rank1 << (8 * rank))) return kingShelter[fileKind][relativeRank];
    }
    // A pawn left only on a first or last rank (a FEN oddity) shelters as 0.
    return ownPawnsOnFile ? 0 : kingShelter[fileKind][0];
}

int32_t NoEnemyPawnPenalty(Bitboard enemyPawnsOnFile) { return enemyPawnsOnFile ? 0 : NoEnemyPawnCost; }

namespace {

// The eight squares of one file as a byte, bit r for rank r + 1.
inline uint32_t FileByte(Bitboard b, int32_t file) {
    return static_cast<uint32_t>((((b >> file) & FileA) * 0x0102040810204080ULL) >> 56);
}

// KingShieldOnFile by colour, file kind and FileByte of the own pawns (EvalKing.ShelterOfFileMatchesTheRankWalk).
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

// The file the shelter of a king of colour c on k is centred on: its own,
// except in the corners, where g1 and b1 as its side sees them stand in.
struct ShelterCentreTable {
    uint8_t file[2][64];
};

const ShelterCentreTable shelterCentre = [] {
    ShelterCentreTable table{};
    for (Colour c = White; c <= Black; ++c)
        for (Square k = 0; k < 64; ++k) {
            Square q = RelativeSquare(k, c);
            if (SquareBit(q) & KingsideCorner) q = G1;
            if (SquareBit(q) & QueensideCorner) q = B1;
            table.file[c][k] = static_cast<uint8_t>(FileOf(q));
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

// With the pawn hash entry of the position's pawns when the caller has it,
// else with none (no shelter kept).
template <bool EntryKnown>
[[gnu::always_inline]] inline void KingSafetyOf(EvalRecord* record, const Position* pos, Colour c,
                                                PawnHashEntry* entry) {
    const Square k = pos->kingSquare[c];
    record->allAttacks[c] |= kingAttacks[k];

    const int32_t centre = shelterCentre.file[c][k];
    const Bitboard ownPawns = PiecesOf(pos, c, Pawn);
    const Bitboard enemyPawns = PiecesOf(pos, c ^ 1, Pawn);
    // The king's file and its neighbours, kept in the pawn hash entry
    // (EvalKing.ShelterFromThePawnHashMatchesTheComputedOne).
    int32_t shelter;
    if ((EntryKnown || entry) && entry->shelter[c][centre] != 0) {
        shelter = entry->shelter[c][centre] - ShelterOffset;
    } else {
        const int32_t first = centre > 0 ? centre - 1 : 0;
        const int32_t last = centre < 7 ? centre + 1 : 7;
        shelter = 0;
        for (int32_t file = first; file <= last; ++file) shelter += ShelterOfFile(ownPawns, enemyPawns, c, file);
        if ((EntryKnown || entry) && shelter > -ShelterOffset && shelter < ShelterOffset)
            entry->shelter[c][centre] = static_cast<uint8_t>(shelter + ShelterOffset);
    }
    record->mgScore += c == White ? shelter : -shelter;

    // One piece alone cannot mount an attack, whatever its weight.
    const int32_t weight = record->kingAttackWeight[c];
    const int32_t capped = record->kingAttackers[c] < 2 ? 0 : weight > 255 ? 255 : weight;
    record->kingAttackWeight[c] = capped;
    record->kingAttackScore[c] = engineParameters.kingDanger[capped];
}

}  // namespace

void EvaluateKingSafety(EvalRecord* record, const Position* pos, Colour c) {
    PawnHashEntry* entry = &record->pawnHash[pos->pawnKey & PawnHashMask];
    KingSafetyOf<false>(record, pos, c, entry->pawnKey == pos->pawnKey ? entry : nullptr);
}

void EvaluateKingSafetyWith(EvalRecord* record, const Position* pos, Colour c, PawnHashEntry* pawns) {
    KingSafetyOf<true>(record, pos, c, pawns);
}

