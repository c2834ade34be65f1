#include "eval/pieces.h"

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/tables.h"
#include "eval/exchange.h"
#include "eval/params.h"

namespace {

// King-attack weight of one piece by the number of enemy king-zone squares it
// hits, by piece type (the pawn row is unused).
const int32_t zoneHitWeight[5][12] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},              // pawn (unused)
    {0, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},        // knight
    {0, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},        // bishop
    {0, 7, 11, 15, 19, 22, 24, 26, 28, 30, 31, 32},    // rook
    {0, 9, 15, 21, 27, 33, 39, 46, 50, 52, 54, 56},    // queen
};

// Outpost base by piece type: paid whenever no enemy pawn can ever attack
// the square.
const int32_t outpostBase[4] = {0, 4, 4, 0};

// Space counts squares in the enemy's half and the middle: ranks 4 to 8 for
// White, 1 to 5 for Black.
constexpr Bitboard SpaceRanks[2] = {Rank4 | Rank5 | Rank6 | Rank7 | Rank8, Rank1 | Rank2 | Rank3 | Rank4 | Rank5};

constexpr int32_t PawnAttackedPenalty = -10;
constexpr int32_t PawnDefendedBonus = 2;
constexpr int32_t BishopCheckLineWeight = 1;
constexpr int32_t RookCheckLineWeight = 4;
constexpr int32_t QueenCheckLineWeight = 10;
constexpr int32_t QueenSafeContactWeight = 30;

inline int32_t RelativeRank(Square s, Colour c) { return RankOf(RelativeSquare(s, c)); }

// SquaresAheadOnFile for every colour and square.
struct ForwardSpanTable {
    Bitboard span[2][64];
};
const ForwardSpanTable forwardSpan = [] {
    ForwardSpanTable table{};
    for (Colour c = White; c <= Black; ++c)
        for (Square s = 0; s < 64; ++s) table.span[c][s] = SpanForward(SquareBit(s), c);
    return table;
}();

void AddMobility(EvalRecord* record, PieceType type, Colour c, int32_t count) {
    record->mobilityMg[c] += engineParameters.mobilityMg[type][count];
    record->mobilityEg[c] += engineParameters.mobilityEg[type][count];
}

void AddKingAttacker(EvalRecord* record, Colour c, int32_t weight) {
    record->kingAttackers[c] += 1;
    record->kingAttackWeight[c] += weight;
}

void AddPositional(EvalRecord* record, Colour c, int32_t value) {
    record->positionalMg[c] += value;
    record->positionalEg[c] += value;
}

void AddPositionalMgEg(EvalRecord* record, Colour c, int32_t mg, int32_t eg) {
    record->positionalMg[c] += mg;
    record->positionalEg[c] += eg;
}

// Minor pieces standing where an enemy pawn hits them are a liability; a
// pawn behind them a small asset.
inline void AddPawnContact(EvalRecord* record, Colour c, Square s) {
    const Bitboard bit = SquareBit(s);
    if (bit & record->pawnAttackMap[c ^ 1]) {
        AddPositional(record, c, PawnAttackedPenalty);
    } else if (bit & record->pawnAttackMap[c]) {
        AddPositional(record, c, PawnDefendedBonus);
    }
}

}  // namespace

Bitboard SquaresAheadOnFile(Colour c, Square s) { return forwardSpan.span[c][s]; }

void EvaluateOutpost(EvalRecord* record, Colour c, PieceType type, Square s) {
    const Bitboard bit = SquareBit(s);
    if (bit & record->pawnAttackFill[c ^ 1]) return;
    AddPositional(record, c, outpostBase[type]);
    if (bit & record->pawnAttackMap[c]) AddPositional(record, c, engineParameters.outpost[c][type][s]);
}

void EvaluateKnights(EvalRecord* record, const Position* pos, Colour c) {
    const Colour e = c ^ 1;
    const Bitboard own = pos->colourBitboard[c];
    const Bitboard zone = kingZone[c][pos->kingSquare[e]];
    const bool hasQueen = PiecesOf(pos, c, Queen) != 0;
    for (Bitboard knights = PiecesOf(pos, c, Knight); knights;) {
        const Square s = PopFirstSquare(knights);
        const Bitboard a = knightAttacks[s];
        record->allAttacks[c] |= a;
        AddPawnContact(record, c, s);
        EvaluateOutpost(record, c, Knight, s);
        if (hasQueen) {
            const Bitboard z = a & ~own & zone;
            if (z) AddKingAttacker(record, c, zoneHitWeight[Knight][CountBitsMax15(z)]);
        }
        AddMobility(record, Knight, c, CountBitsMax15(a & ~own & ~record->pawnAttackMap[e]));
    }
}

void EvaluateBishops(EvalRecord* record, const Position* pos, Colour c) {
    const Colour e = c ^ 1;
    const Square ek = pos->kingSquare[e];
    const Bitboard zone = kingZone[c][ek];
    const Bitboard ownPawns = PiecesOf(pos, c, Pawn);
    // The bishop looks through its own queens: they battery on the diagonal.
    const Bitboard occ = Occupied(pos) & ~PiecesOf(pos, c, Queen);
    const bool hasQueen = PiecesOf(pos, c, Queen) != 0;
    for (Bitboard bishops = PiecesOf(pos, c, Bishop); bishops;) {
        const Square s = PopFirstSquare(bishops);
        const Bitboard a = GetBishopAttacks(&attackCache, occ, s);
        record->allAttacks[c] |= a;
        AddPawnContact(record, c, s);
        EvaluateOutpost(record, c, Bishop, s);
        if (a & record->kingDiagonals[e]) record->kingAttackWeight[c] += BishopCheckLineWeight;
        if (hasQueen && bishopReachesKingRing[s][ek]) {
            const Bitboard z = a & zone;
            if (z) AddKingAttacker(record, c, zoneHitWeight[Bishop][CountBitsMax15(z)]);
        }
        AddMobility(record, Bishop, c, CountBitsMax15(a & ~record->pawnAttackMap[e]));
        if (bishopBlockers[c][s] & ownPawns) AddPositional(record, c, engineParameters.blockedBishop[c][s]);
    }
}

void EvaluateRooks(EvalRecord* record, const Position* pos, Colour c) {
    const Colour e = c ^ 1;
    const Square ek = pos->kingSquare[e];
    const Bitboard zone = kingZone[c][ek];
    const Bitboard ownPawns = PiecesOf(pos, c, Pawn);
    const Bitboard enemyPawns = PiecesOf(pos, e, Pawn);
    // Rooks look through their own rooks and queens: doubled heavy pieces.
    const Bitboard occ = Occupied(pos) & ~(PiecesOf(pos, c, Rook) | PiecesOf(pos, c, Queen));
    const bool hasQueen = PiecesOf(pos, c, Queen) != 0;
    const Bitboard seventhRank = c == White ? Rank7 : Rank2;
    const bool seventhTarget = (enemyPawns & seventhRank) || RelativeRank(ek, c) == 7;
    const int32_t* rookFile = engineParameters.rookFile;
    for (Bitboard rooks = PiecesOf(pos, c, Rook); rooks;) {
        const Square s = PopFirstSquare(rooks);
        EvaluateOutpost(record, c, Rook, s);
        const Bitboard a = RookLineAttacks(occ, s);
        record->allAttacks[c] |= a;

        // On the last rank nothing lies ahead, so the file counts as open.
        const Bitboard ahead = forwardSpan.span[c][s];
        if (!(ahead & ownPawns)) {
            if (ahead & enemyPawns) {
                AddPositionalMgEg(record, c, rookFile[RookHalfOpenMg], rookFile[RookHalfOpenEg]);
                if (ahead & zone) record->kingAttackWeight[c] += rookFile[RookHalfOpenAttack];
            } else {
                AddPositionalMgEg(record, c, rookFile[RookOpenMg], rookFile[RookOpenEg]);
                if (ahead & zone) record->kingAttackWeight[c] += rookFile[RookOpenAttack];
            }
        }
        if (RelativeRank(s, c) == 6 && seventhTarget)
            AddPositionalMgEg(record, c, rookFile[RookSeventhMg], rookFile[RookSeventhEg]);
        if (a & record->kingStraights[e]) record->kingAttackWeight[c] += RookCheckLineWeight;
        if (hasQueen && rookReachesKingRing[s][ek]) {
            const Bitboard z = a & zone;
            if (z) AddKingAttacker(record, c, zoneHitWeight[Rook][CountBitsMax15(z)]);
        }
        AddMobility(record, Rook, c, CountBitsMax15(a));
    }
}

void EvaluateQueens(EvalRecord* record, const Position* pos, Colour c) {
    const Colour e = c ^ 1;
    const Square ek = pos->kingSquare[e];
    const Bitboard zone = kingZone[c][ek];
    const Bitboard occ = Occupied(pos);
    const Bitboard kingLines = record->kingDiagonals[e] | record->kingStraights[e];
    const Bitboard ownSliders = PiecesOf(pos, c, Bishop) | PiecesOf(pos, c, Rook);
    const bool severalQueens = pos->pieceCount[c][Queen] > 1;
    for (Bitboard queens = PiecesOf(pos, c, Queen); queens;) {
        const Square s = PopFirstSquare(queens);
        const Bitboard a = GetBishopAttacks(&attackCache, occ, s) | RookLineAttacks(occ, s);
        record->allAttacks[c] |= a;

        const Bitboard h = a & kingLines;
        if (h) {
            record->kingAttackWeight[c] += QueenCheckLineWeight * CountBitsSparse(h);
            // A square next to the king that the queen can occupy without
            // losing the exchange there.
            for (Bitboard contact = a & kingAttacks[ek]; contact;) {
                const Square t = PopFirstSquare(contact);
                if (EvaluateExchange(pos, s, t) >= 0) {
                    record->kingAttackWeight[c] += QueenSafeContactWeight;
                    break;
                }
            }
        }
        if (queenReachesKingRing[s][ek] && (record->kingAttackWeight[c] > 0 || severalQueens)) {
            // X-ray through its own bishops and rooks, from the line tables.
            const Bitboard xrayOcc = occ & ~(ownSliders | SquareBit(s));
            const Bitboard z = (BishopLineAttacks(xrayOcc, s) | RookLineAttacks(xrayOcc, s)) & zone;
            if (z) AddKingAttacker(record, c, zoneHitWeight[Queen][CountBitsMax15(z)]);
        }
        AddMobility(record, Queen, c, CountBits(a));
    }
}

void EvaluateThreatsAndSpace(EvalRecord* record, const Position* pos, Colour c) {
    const Colour e = c ^ 1;
    const Bitboard empty = ~Occupied(pos);
    const Bitboard attacks = record->allAttacks[c];
    record->positionalMg[c] += CountBits(empty & SpaceRanks[c] & attacks & ~record->pawnAttackMap[e]);

    // Enemy pieces we attack that no pawn of theirs guards, or that our
    // pawns hit anyway. The king counts as a target too.
    Bitboard targets = pos->colourBitboard[e] & ~pos->typeBitboard[Pawn] & attacks &
                       (record->pawnAttackMap[c] | ~record->pawnAttackMap[e]);
    while (targets) {
        const Square t = PopFirstSquare(targets);
        const int32_t v = engineParameters.pieceValue[TypeOf(pos->board[t])] / 32;
        AddPositionalMgEg(record, c, v + 5, v + 10);
    }
}
