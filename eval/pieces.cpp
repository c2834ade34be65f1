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

// Both pawn-contact values go through AddPositional, so they count equally in the middlegame and
// the endgame.
constexpr int32_t PawnAttackedPenalty = -10;
constexpr int32_t PawnDefendedBonus = 2;
constexpr int32_t BishopCheckLineWeight = 1;
constexpr int32_t RookCheckLineWeight = 4;
constexpr int32_t QueenCheckLineWeight = 10;
constexpr int32_t QueenSafeContactWeight = 30;

// Ranks run from 0 to 7 as seen by colour c, so 6 is the seventh rank for either side and 7 the
// enemy's back rank.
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

// What the piece terms of one colour add up, kept in locals while the terms
// run and written to the record once: the attack map, mobility, placement and
// the king-attack counts.
struct PieceSums {
    Bitboard attacks;
    int32_t mobilityMg, mobilityEg;
    int32_t positionalMg, positionalEg;
    int32_t kingAttackWeight, kingAttackers;
};

inline PieceSums LoadPieceSums(const EvalRecord* record, Colour c) {
    return {record->allAttacks[c],   record->mobilityMg[c],       record->mobilityEg[c], record->positionalMg[c],
            record->positionalEg[c], record->kingAttackWeight[c], record->kingAttackers[c]};
}

inline void StorePieceSums(EvalRecord* record, Colour c, const PieceSums& sums) {
    record->allAttacks[c] = sums.attacks;
    record->mobilityMg[c] = sums.mobilityMg;
    record->mobilityEg[c] = sums.mobilityEg;
    record->positionalMg[c] = sums.positionalMg;
    record->positionalEg[c] = sums.positionalEg;
    record->kingAttackWeight[c] = sums.kingAttackWeight;
    record->kingAttackers[c] = sums.kingAttackers;
}

inline void AddMobility(PieceSums* sums, PieceType type, int32_t count) {
    sums->mobilityMg += engineParameters.mobilityMg[type][count];
    sums->mobilityEg += engineParameters.mobilityEg[type][count];
}

inline void AddKingAttacker(PieceSums* sums, int32_t weight) {
    sums->kingAttackers += 1;
    sums->kingAttackWeight += weight;
}

inline void AddPositional(PieceSums* sums, int32_t value) {
    sums->positionalMg += value;
    sums->positionalEg += value;
}

inline void AddPositionalMgEg(PieceSums* sums, int32_t mg, int32_t eg) {
    sums->positionalMg += mg;
    sums->positionalEg += eg;
}

// Minor pieces standing where an enemy pawn hits them are a liability; a
// pawn behind them a small asset.
inline void AddPawnContact(PieceSums* sums, const EvalRecord* record, Colour c, Square s) {
    const Bitboard bit = SquareBit(s);
    if (bit & record->pawnAttackMap[c ^ 1]) {
        AddPositional(sums, PawnAttackedPenalty);
    } else if (bit & record->pawnAttackMap[c]) {
        AddPositional(sums, PawnDefendedBonus);
    }
}

inline void AddOutpost(PieceSums* sums, const EvalRecord* record, Colour c, PieceType type, Square s) {
    const Bitboard bit = SquareBit(s);
    if (bit & record->pawnAttackFill[c ^ 1]) return;
    AddPositional(sums, outpostBase[type]);
    if (bit & record->pawnAttackMap[c]) AddPositional(sums, engineParameters.outpost[c][type][s]);
}

[[gnu::always_inline]] inline void KnightTerms(PieceSums* sums, const EvalRecord* record, const Position* pos,
                                               Colour c) {
    const Colour e = c ^ 1;
    const Bitboard own = pos->colourBitboard[c];
    const Bitboard zone = kingZone[c][pos->kingSquare[e]];
    const bool hasQueen = PiecesOf(pos, c, Queen) != 0;
    for (Bitboard knights = PiecesOf(pos, c, Knight); knights;) {
        const Square s = PopFirstSquare(knights);
        const Bitboard a = knightAttacks[s];
        sums->attacks |= a;
        AddPawnContact(sums, record, c, s);
        AddOutpost(sums, record, c, Knight, s);
        if (hasQueen) {
            const Bitboard z = a & ~own & zone;
            if (z) AddKingAttacker(sums, zoneHitWeight[Knight][CountBitsMax15(z)]);
        }
        AddMobility(sums, Knight, CountBitsMax15(a & ~own & ~record->pawnAttackMap[e]));
    }
}

[[gnu::always_inline]] inline void BishopTerms(PieceSums* sums, const EvalRecord* record, const Position* pos,
                                               Colour c) {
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
        sums->attacks |= a;
        AddPawnContact(sums, record, c, s);
        AddOutpost(sums, record, c, Bishop, s);
        if (a & record->kingDiagonals[e]) sums->kingAttackWeight += BishopCheckLineWeight;
        if (hasQueen && (kingRingReach.bishop[ek] & SquareBit(s))) {
            const Bitboard z = a & zone;
            if (z) AddKingAttacker(sums, zoneHitWeight[Bishop][CountBitsMax15(z)]);
        }
        AddMobility(sums, Bishop, CountBitsMax15(a & ~record->pawnAttackMap[e]));
        if (bishopBlockers[c][s] & ownPawns) AddPositional(sums, engineParameters.blockedBishop[c][s]);
    }
}

[[gnu::always_inline]] inline void RookTerms(PieceSums* sums, const EvalRecord* record, const Position* pos,
                                             Colour c) {
    const Colour e = c ^ 1;
    const Square ek = pos->kingSquare[e];
    const Bitboard zone = kingZone[c][ek];
    const Bitboard ownPawns = PiecesOf(pos, c, Pawn);
    const Bitboard enemyPawns = PiecesOf(pos, e, Pawn);
    // Rooks look through their own rooks and queens: doubled heavy pieces.
    const Bitboard occ = Occupied(pos) & ~(PiecesOf(pos, c, Rook) | PiecesOf(pos, c, Queen));
    const bool hasQueen = PiecesOf(pos, c, Queen) != 0;
    const Bitboard seventhRank = c == White ? Rank7 : Rank2;
    // The seventh rank counts where enemy pawns stand on it or it shuts the
    // enemy king in on the last.
    const Bitboard seventh = (enemyPawns & seventhRank) || RelativeRank(ek, c) == 7 ? seventhRank : 0;
    const int32_t* rookFile = engineParameters.rookFile;
    static_assert(RookHalfOpenMg == RookOpenMg + 2 && RookHalfOpenEg == RookOpenEg + 2 &&
                      RookHalfOpenAttack == RookOpenAttack + 1,
                  "the half-open terms follow the open ones");
    for (Bitboard rooks = PiecesOf(pos, c, Rook); rooks;) {
        const Square s = PopFirstSquare(rooks);
        AddOutpost(sums, record, c, Rook, s);
        const Bitboard a = RookLineAttacks(occ, s);
        sums->attacks |= a;

        // On the last rank nothing lies ahead, so the file counts as open.
        const Bitboard ahead = forwardSpan.span[c][s];
        if (!(ahead & ownPawns)) {
            // The open-file terms, or those of the half-open file one entry
            // further on (RookHalfOpenMg is RookOpenMg + 2, and so on).
            const int32_t halfOpen = (ahead & enemyPawns) != 0;
            AddPositionalMgEg(sums, rookFile[RookOpenMg + 2 * halfOpen], rookFile[RookOpenEg + 2 * halfOpen]);
            if (ahead & zone) sums->kingAttackWeight += rookFile[RookOpenAttack + halfOpen];
        }
        if (SquareBit(s) & seventh)
            AddPositionalMgEg(sums, rookFile[RookSeventhMg], rookFile[RookSeventhEg]);
        if (a & record->kingStraights[e]) sums->kingAttackWeight += RookCheckLineWeight;
        if (hasQueen && (kingRingReach.rook[ek] & SquareBit(s))) {
            const Bitboard z = a & zone;
            if (z) AddKingAttacker(sums, zoneHitWeight[Rook][CountBitsMax15(z)]);
        }
        AddMobility(sums, Rook, CountBitsMax15(a));
    }
}

}  // namespace

// Built from the geometry alone, so that it needs no other table first.
const KingRingReachTable kingRingReach = [] {
    KingRingReachTable table{};
    for (Square k = 0; k < 64; ++k)
        for (Square r = 0; r < 64; ++r) {
            const int32_t kingFiles = FileOf(r) - FileOf(k), kingRanks = RankOf(r) - RankOf(k);
            if (r == k || kingFiles < -1 || kingFiles > 1 || kingRanks < -1 || kingRanks > 1) continue;
            for (Square p = 0; p < 64; ++p) {
                if (p == r) continue;
                const int32_t files = FileOf(p) - FileOf(r), ranks = RankOf(p) - RankOf(r);
                if (files == ranks || files == -ranks) table.bishop[k] |= SquareBit(p);
                if (files == 0 || ranks == 0) table.rook[k] |= SquareBit(p);
            }
        }
    return table;
}();

// The exchange on t starts with the queen of c from s, and the king next to
// t always answers it. Where no other man of c stands on a line through t or
// a step from it, none can ever join: with c to move the enemy takes the
// queen and keeps it, which loses unless a queen stood on t; with the enemy
// to move the exchange, as EvaluateExchange reads it, has c answer first,
// and c has nothing to answer with.
bool QueenContactIsSafe(const Position* pos, Colour c, Square s, Square t) {
    const Bitboard* type = pos->typeBitboard;
    const Bitboard own = pos->colourBitboard[c] & ~SquareBit(s);
    const Bitboard steppers =
        (type[Pawn] & pawnAttacks[c ^ 1][t]) | (type[Knight] & knightAttacks[t]) | (type[King] & kingAttacks[t]);
    const Bitboard sliders =
        ((type[Bishop] | type[Queen]) & bishopEmptyAttacks[t]) | ((type[Rook] | type[Queen]) & rookEmptyAttacks[t]);
    const Bitboard helpers = own & (steppers | sliders);
    if (!helpers) return c != pos->sideToMove || (type[Queen] & SquareBit(t)) != 0;
    return EvaluateExchange(pos, s, t) >= 0;
}

namespace {

// Reads the king-attack weight the colour's other pieces have gathered, so
// it runs after them.
[[gnu::always_inline]] inline void QueenTerms(PieceSums* sums, const EvalRecord* record, const Position* pos,
                                              Colour c) {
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
        sums->attacks |= a;

        const Bitboard h = a & kingLines;
        if (h) {
            sums->kingAttackWeight += QueenCheckLineWeight * CountBitsSparse(h);
            // A square next to the king that the queen can occupy without
            // losing the exchange there.
            for (Bitboard contact = a & kingAttacks[ek]; contact;) {
                const Square t = PopFirstSquare(contact);
                if (QueenContactIsSafe(pos, c, s, t)) {
                    sums->kingAttackWeight += QueenSafeContactWeight;
                    break;
                }
            }
        }
        if (((kingRingReach.bishop[ek] | kingRingReach.rook[ek]) & SquareBit(s)) &&
            (sums->kingAttackWeight > 0 || severalQueens)) {
            // X-ray through its own bishops and rooks, from the line tables.
            const Bitboard xrayOcc = occ & ~(ownSliders | SquareBit(s));
            const Bitboard z = (BishopLineAttacks(xrayOcc, s) | RookLineAttacks(xrayOcc, s)) & zone;
            if (z) AddKingAttacker(sums, zoneHitWeight[Queen][CountBitsMax15(z)]);
        }
        AddMobility(sums, Queen, CountBits(a));
    }
}

}  // namespace

Bitboard SquaresAheadOnFile(Colour c, Square s) { return forwardSpan.span[c][s]; }

void EvaluateOutpost(EvalRecord* record, Colour c, PieceType type, Square s) {
    PieceSums sums = LoadPieceSums(record, c);
    AddOutpost(&sums, record, c, type, s);
    StorePieceSums(record, c, sums);
}

void EvaluateKnights(EvalRecord* record, const Position* pos, Colour c) {
    PieceSums sums = LoadPieceSums(record, c);
    KnightTerms(&sums, record, pos, c);
    StorePieceSums(record, c, sums);
}

void EvaluateBishops(EvalRecord* record, const Position* pos, Colour c) {
    PieceSums sums = LoadPieceSums(record, c);
    BishopTerms(&sums, record, pos, c);
    StorePieceSums(record, c, sums);
}

void EvaluateRooks(EvalRecord* record, const Position* pos, Colour c) {
    PieceSums sums = LoadPieceSums(record, c);
    RookTerms(&sums, record, pos, c);
    StorePieceSums(record, c, sums);
}

void EvaluateQueens(EvalRecord* record, const Position* pos, Colour c) {
    PieceSums sums = LoadPieceSums(record, c);
    QueenTerms(&sums, record, pos, c);
    StorePieceSums(record, c, sums);
}

void EvaluatePiecesOf(EvalRecord* record, const Position* pos, Colour c) {
    PieceSums sums = LoadPieceSums(record, c);
    KnightTerms(&sums, record, pos, c);
    BishopTerms(&sums, record, pos, c);
    RookTerms(&sums, record, pos, c);
    QueenTerms(&sums, record, pos, c);
    StorePieceSums(record, c, sums);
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
        record->positionalMg[c] += v + 5;
        record->positionalEg[c] += v + 10;
    }
}
