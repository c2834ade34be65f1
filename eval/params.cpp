/*
 * Fills an EngineParameters with the default evaluation numbers: piece values, square tables,
 * mobility, king danger and king closeness. InitEvalParameters runs one helper per group, and
 * square tables are written once from White's side and copied to Black with the ranks flipped.
 * Evaluation code then reads the results by plain indexing, as material.cpp and king.cpp do
 * through engineParameters. The weights per colour are a separate step: SetSideWeights derives
 * them from the own and opponent weights, so it has to run after those are set.
 */
#include "eval/params.h"

#include <cmath>

EngineParameters engineParameters;

namespace {

// Square tables as a player sees them from White's side: rank 8 first, file a
// on the left. Entry [7 - rank][file] belongs to the square (rank, file).
using Grid = int32_t[8][8];

// The top row is rank 8, so the 25s in the fifth row belong to d4 and e4, and for Black to d5 and
// e5.
const Grid PawnMg = {
    {0, 0, 0, 0, 0, 0, 0, 0},          {-15, -5, 5, 5, 5, 5, -5, -15},   {-15, -5, 5, 5, 5, 5, -5, -15},
    {-15, -5, 5, 15, 15, 5, -5, -15},  {-15, -5, 5, 25, 25, 5, -5, -15}, {-15, -5, 5, 15, 15, 5, -5, -15},
    {-15, -5, 0, 5, 5, 0, -5, -15},    {0, 0, 0, 0, 0, 0, 0, 0},
};
// The -135 corners are a8 and h8 for White, and a1 and h1 for Black; a knight in its own corner
// loses only 50.
const Grid KnightMg = {
    {-135, -25, -15, -10, -10, -15, -25, -135}, {-20, -10, 0, 5, 5, 0, -10, -20},
    {-5, 5, 15, 20, 20, 15, 5, -5},             {-5, 5, 15, 20, 20, 15, 5, -5},
    {-10, 0, 10, 15, 15, 10, 0, -10},           {-20, -10, 0, 5, 5, 0, -10, -20},
    {-35, -25, -15, -10, -10, -15, -25, -35},   {-50, -40, -30, -25, -25, -30, -40, -50},
};
const Grid BishopMg = {
    {-5, -5, -5, -5, -5, -5, -5, -5},   {-5, 0, 0, 0, 0, 0, 0, -5},     {-5, 0, 5, 5, 5, 5, 0, -5},
    {-5, 0, 5, 10, 10, 5, 0, -5},       {-5, 0, 5, 10, 10, 5, 0, -5},   {-5, 5, 5, 5, 5, 5, 5, -5},
    {-5, 3, 3, 3, 3, 3, 3, -5},         {-5, -5, -16, -5, -5, -16, -5, -5},
};
const Grid RookMg = {
    {4, 4, 4, 4, 4, 4, 4, 4},      {-4, -2, 0, 2, 2, 0, -2, -4}, {-4, -2, 0, 2, 2, 0, -2, -4},
    {-4, -2, 0, 2, 2, 0, -2, -4},  {-4, -2, 0, 2, 2, 0, -2, -4}, {-4, -2, 0, 2, 2, 0, -2, -4},
    {-4, -2, 0, 2, 2, 0, -2, -4},  {0, 0, 2, 4, 4, 2, 0, 0},
};
const Grid QueenMg = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0}, {-5, -5, -5, -5, -5, -5, -5, -5},
};
// Highest on g1 and b1 (50) against 10 on e1. Each rank further up costs another 10, and the step
// from rank 2 to rank 3 costs 20.
const Grid KingMg = {
    {-40, -30, -50, -70, -70, -50, -30, -40}, {-30, -20, -40, -60, -60, -40, -20, -30},
    {-20, -10, -30, -50, -50, -30, -10, -20}, {-10, 0, -20, -40, -40, -20, 0, -10},
    {0, 10, -10, -30, -30, -10, 10, 0},       {10, 20, 0, -20, -20, 0, 20, 10},
    {30, 40, 20, 0, 0, 20, 40, 30},           {40, 50, 30, 10, 10, 30, 50, 40},
};
// The same on every square, so it acts as a flat 10 per pawn and gives no reason to advance; that
// comes from the passed and candidate tables.
const Grid PawnEg = {
    {10, 10, 10, 10, 10, 10, 10, 10}, {10, 10, 10, 10, 10, 10, 10, 10}, {10, 10, 10, 10, 10, 10, 10, 10},
    {10, 10, 10, 10, 10, 10, 10, 10}, {10, 10, 10, 10, 10, 10, 10, 10}, {10, 10, 10, 10, 10, 10, 10, 10},
    {10, 10, 10, 10, 10, 10, 10, 10}, {10, 10, 10, 10, 10, 10, 10, 10},
};
const Grid KnightEg = {
    {-40, -30, -20, -15, -15, -20, -30, -40}, {-30, -20, -10, -5, -5, -10, -20, -30},
    {-20, -10, 0, 5, 5, 0, -10, -20},         {-15, -5, 5, 10, 10, 5, -5, -15},
    {-15, -5, 5, 10, 10, 5, -5, -15},         {-20, -10, 0, 5, 5, 0, -10, -20},
    {-30, -20, -10, -5, -5, -10, -20, -30},   {-40, -30, -20, -15, -15, -20, -30, -40},
};
const Grid BishopEg = {
    {-5, -5, -5, -5, -5, -5, -5, -5}, {-5, 0, 0, 0, 0, 0, 0, -5},   {-5, 0, 5, 5, 5, 5, 0, -5},
    {-5, 0, 5, 10, 10, 5, 0, -5},     {-5, 0, 5, 10, 10, 5, 0, -5}, {-5, 0, 5, 5, 5, 5, 0, -5},
    {-5, 0, 0, 0, 0, 0, 0, -5},       {-5, -5, -5, -5, -5, -5, -5, -5},
};
// Empty braces zero all 64 entries: the rook's square does not count in the endgame.
const Grid RookEg = {};
const Grid QueenEg = {
    {-24, -16, -12, -8, -8, -12, -16, -24}, {-16, -12, -4, 0, 0, -4, -12, -16},
    {-12, -4, 0, 4, 4, 0, -4, -12},         {-8, 0, 4, 8, 8, 4, 0, -8},
    {-8, 0, 4, 8, 8, 4, 0, -8},             {-12, -4, 0, 4, 4, 0, -4, -12},
    {-16, -12, -4, 0, 0, -4, -12, -16},     {-24, -16, -12, -8, -8, -12, -16, -24},
};
// EvaluatePawnlessEnding subtracts the bare king's entry as well, so a change here also alters the
// mating drive: a king in the corner (-72) gives the stronger side 72, one in the centre (24)
// costs it 24.
const Grid KingEg = {
    {-72, -48, -36, -24, -24, -36, -48, -72}, {-48, -24, -12, 0, 0, -12, -24, -48},
    {-36, -12, 0, 12, 12, 0, -12, -36},       {-24, 0, 12, 24, 24, 12, 0, -24},
    {-24, 0, 12, 24, 24, 12, 0, -24},         {-36, -12, 0, 12, 12, 0, -12, -36},
    {-48, -24, -12, 0, 0, -12, -24, -48},     {-72, -48, -36, -24, -24, -36, -48, -72},
};
// Not symmetrical by file: c4 and e4 read 10, d4 reads 15 and f4 reads 0. Black's copy flips only
// the ranks, so its 15 is on d5.
const Grid PhalanxMg = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 10, 15, 10, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
};
const Grid KnightOutpost = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 9, 12, 12, 9, 0, 0}, {0, 2, 6, 9, 9, 6, 2, 0},
    {0, 2, 3, 6, 6, 3, 2, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0, 0, 0},
};
// Two thirds of the knight's outpost values, rounded down: 12 becomes 8, 9 becomes 6, 2 becomes 1.
const Grid BishopOutpost = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 6, 8, 8, 6, 0, 0}, {0, 1, 4, 6, 6, 4, 1, 0},
    {0, 1, 2, 4, 4, 2, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
};
const Grid RookOutpost = {
    {0, 0, 0, 0, 0, 0, 0, 0},      {0, 0, 0, 0, 0, 0, 0, 0},  {10, 10, 8, 6, 6, 8, 10, 10}, {8, 8, 6, 4, 4, 6, 8, 8},
    {0, 1, 1, 2, 2, 1, 1, 0},      {0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0},
};
const Grid BlockedBishop = {
    {0, 0, 0, 0, 0, 0, 0, 0},          {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},          {0, 0, -3, 0, 0, -3, 0, 0},   {-5, -10, -5, -5, -5, -5, -10, -5},
    {-10, -5, -5, -5, -5, -5, -5, -10}, {0, 0, -20, 0, 0, -20, 0, 0},
};

// Tables that are the same on every file, given by rank 1 to 8.
const int32_t PassedMgByRank[8] = {0, 10, 10, 30, 50, 80, 120, 0};
// Ranks count from the pawn's own side: a black pawn on rank 2 reads entry 6, which is 150.
const int32_t PassedEgByRank[8] = {0, 12, 12, 38, 63, 100, 150, 0};
// Tables that are the same on ranks 2 to 7, given by file a to h.
const int32_t IsolatedMgByFile[8] = {-8, -9, -10, -12, -12, -10, -9, -8};
const int32_t IsolatedEgByFile[8] = {-16, -18, -20, -22, -22, -20, -18, -16};
const int32_t BackwardMgByFile[8] = {-7, -8, -9, -10, -10, -9, -8, -7};
const int32_t BackwardEgByFile[8] = {-8, -9, -10, -12, -12, -10, -9, -8};

// Turns the row order round, since square 0 is a1 but row 0 is rank 8. For d4 (27), rank 3 and
// file 3 give g[4][3].
int32_t GridValue(const Grid& g, Square s) { return g[7 - RankOf(s)][FileOf(s)]; }

// The white row gets the table at s, the black row the table at s ^ 56.
void FillRows(int32_t (*rows)[64], const Grid& g) {
    for (Square s = 0; s < 64; ++s) {
        rows[White][s] = GridValue(g, s);
        // XOR with 56 flips the three rank bits and keeps the file: e2 (12) becomes e7 (52). It
        // maps the 64 squares one to one, so Black's row is filled completely.
        rows[Black][s ^ 56] = GridValue(g, s);
    }
}

// The rule is asked only about squares as White sees them; Black's mirrored square gets the same
// answer with the same sign.
template <typename RuleFn>
void FillRuleRows(int32_t (*rows)[64], RuleFn rule) {
    for (Square s = 0; s < 64; ++s) {
        rows[White][s] = rule(s);
        rows[Black][s ^ 56] = rule(s);
    }
}

void SetPieceParams(EngineParameters* p, PieceType type, int32_t value, int32_t delta, int32_t phase) {
    p->pieceValue[type] = value;
    p->deltaMargin[type] = delta;
    p->phaseWeight[type] = phase;
}

void InitPieceValues(EngineParameters* p) {
    // Pawns are worth 0 here because CountBalance prices them by their number. A value that
    // reached pos->material would pay for them twice and upset exact tests such as IsRookMaterial.
    SetPieceParams(p, Pawn, 0, 150, 0);
    SetPieceParams(p, Knight, 325, 475, 1);
    // Knight and bishop must differ, as the material tests tell piece sets apart by their sums:
    // two knights make 650, bishop and knight 660, two bishops 670. Fixed limits in material.cpp
    // depend on these values too: 400 lies between a minor piece and a rook, 599 between a rook
    // and two knights.
    SetPieceParams(p, Bishop, 335, 485, 1);
    SetPieceParams(p, Rook, 500, 650, 2);
    SetPieceParams(p, Queen, 975, 1125, 4);
    SetPieceParams(p, NoPieceType, 0, 150, 0);
}

void InitEvalWeights(EngineParameters* p) {
    // The own and opponent weights have no colour yet; a change reaches mobilityWeight and
    // attackWeight only through SetSideWeights.
    p->ownMobility = 110;
    p->oppMobility = 110;
    p->ownAttack = 100;
    p->oppAttack = 100;
    p->bishopPair = 50;
    p->doubledMg = -20;
    p->doubledEg = -10;
    static const int32_t rook[8] = {10, 10, 5, 5, 10, 5, 20, 20};
    for (int32_t i = 0; i < 8; ++i) p->rookFile[i] = rook[i];
    p->isolatedOpenMg = -15;
    p->backwardOpenMg = -15;
}

void InitSquareTables(EngineParameters* p) {
    // Both lists are indexed by piece type, so their order must stay that of the enumeration, Pawn
    // to King.
    const Grid* mg[6] = {&PawnMg, &KnightMg, &BishopMg, &RookMg, &QueenMg, &KingMg};
    const Grid* eg[6] = {&PawnEg, &KnightEg, &BishopEg, &RookEg, &QueenEg, &KingEg};
    for (PieceType t = Pawn; t <= King; ++t)
        for (Square s = 0; s < 64; ++s) {
            p->pieceSquareMg[White][t][s] = GridValue(*mg[t], s);
            p->pieceSquareMg[Black][t][s ^ 56] = GridValue(*mg[t], s);
            p->pieceSquareEg[White][t][s] = GridValue(*eg[t], s);
            p->pieceSquareEg[Black][t][s ^ 56] = GridValue(*eg[t], s);
        }
    FillRows(p->pawnTable[PawnPhalanx][StageMg], PhalanxMg);
    FillRuleRows(p->pawnTable[PawnPassed][StageMg], [](Square s) { return PassedMgByRank[RankOf(s)]; });
    FillRuleRows(p->pawnTable[PawnPassed][StageEg], [](Square s) { return PassedEgByRank[RankOf(s)]; });
    // A candidate gets a third of the passed pawn's value, cut to a whole number: 50 gives 16, 10
    // gives 3.
    FillRuleRows(p->pawnTable[PawnCandidate][StageMg], [](Square s) { return PassedMgByRank[RankOf(s)] / 3; });
    FillRuleRows(p->pawnTable[PawnCandidate][StageEg], [](Square s) { return PassedEgByRank[RankOf(s)] / 3; });
    auto onInnerRanks = [](const int32_t* byFile) {
        // The pointer is captured by value because the returned lambda outlives the parameter
        // byFile; the array it points to is static. Ranks 1 and 8 read 0.
        return [byFile](Square s) { return RankOf(s) == 0 || RankOf(s) == 7 ? 0 : byFile[FileOf(s)]; };
    };
    FillRuleRows(p->pawnTable[PawnIsolated][StageMg], onInnerRanks(IsolatedMgByFile));
    FillRuleRows(p->pawnTable[PawnIsolated][StageEg], onInnerRanks(IsolatedEgByFile));
    FillRuleRows(p->pawnTable[PawnBackward][StageMg], onInnerRanks(BackwardMgByFile));
    FillRuleRows(p->pawnTable[PawnBackward][StageEg], onInnerRanks(BackwardEgByFile));
    for (Square s = 0; s < 64; ++s) {
        p->outpost[White][Knight][s] = GridValue(KnightOutpost, s);
        p->outpost[Black][Knight][s ^ 56] = GridValue(KnightOutpost, s);
        p->outpost[White][Bishop][s] = GridValue(BishopOutpost, s);
        p->outpost[Black][Bishop][s ^ 56] = GridValue(BishopOutpost, s);
        p->outpost[White][Rook][s] = GridValue(RookOutpost, s);
        p->outpost[Black][Rook][s ^ 56] = GridValue(RookOutpost, s);
    }
    FillRows(p->blockedBishop, BlockedBishop);
}

void InitMobilityTables(EngineParameters* p) {
    static const int32_t knight[9] = {-20, -14, -8, 0, 4, 8, 12, 16, 16};
    static const int32_t bishop[15] = {-20, -14, -8, -4, -2, 0, 2, 4, 6, 8, 10, 12, 14, 14, 16};
    static const int32_t rookMg[15] = {-10, -6, -2, 0, 2, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    // From two squares on, exactly twice the middlegame value.
    static const int32_t rookEg[15] = {-16, -10, -4, 0, 4, 8, 12, 16, 18, 20, 22, 24, 26, 28, 30};
    static const int32_t queenMg[23] = {-10, -6, -2, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
    static const int32_t queenEg[23] = {-16, -10, -4, -2, 0, 1, 2, 3, 4, 5, 6, 6,
                                        7,   7,   8,  8,  8, 9, 9, 9, 10, 10, 10};
    // Indexes 0 to 27 cover the most squares a queen can reach. The bounds checks keep the shorter
    // lists from being read past their end.
    for (int32_t i = 0; i < 28; ++i) {
        p->mobilityMg[Knight][i] = p->mobilityEg[Knight][i] = i < 9 ? knight[i] : 0;
        p->mobilityMg[Bishop][i] = p->mobilityEg[Bishop][i] = i < 15 ? bishop[i] : 0;
        p->mobilityMg[Rook][i] = i < 15 ? rookMg[i] : 0;
        p->mobilityEg[Rook][i] = i < 15 ? rookEg[i] : 0;
        p->mobilityMg[Queen][i] = i < 23 ? queenMg[i] : 0;
        p->mobilityEg[Queen][i] = i < 23 ? queenEg[i] : 0;
    }
}

// Indexed by the attack weight that KingSafetyOf caps at 255. Entry 0 must stay 0, since a lone
// attacker is sent there.
void InitKingDangerTable(EngineParameters* p) {
    for (int32_t i = 0; i < 256; ++i) {
        if (i < 10) {
            p->kingDanger[i] = i / 3;
        } else if (i == 10) {
            // Entries 10 and 11 are set by hand because the formula below fails to continue the
            // curve there: g = 0 has no logarithm, and g = 1 would give 0, below the 3 of entry 9.
            p->kingDanger[i] = 5;
        } else if (i == 11) {
            p->kingDanger[i] = 7;
        } else {
            int32_t g = i - 10;
            // Grows fast, then flattens, and the sum is cut to a whole number. Entry 12 has g = 2:
            // 1 + 13.86 gives 14. Entry 255 has g = 245: 122 + 110.02 gives 232.
            p->kingDanger[i] = static_cast<int32_t>((g >> 1) + 20.0 * std::log(static_cast<double>(g)));
        }
    }
}

// Distance weights of two squares for the mating terms: 14 less the file and
// rank distances.
void InitCloseness(EngineParameters* p) {
    for (Square a = 0; a < 64; ++a)
        for (Square b = 0; b < 64; ++b) {
            int32_t df = FileOf(a) - FileOf(b), dr = RankOf(a) - RankOf(b);
            // Runs from 14 on the same square to 0 between opposite corners. File and rank
            // distances are added, so a diagonal neighbour reads 12, not 13.
            p->closeness[a][b] = 14 - (df < 0 ? -df : df) - (dr < 0 ? -dr : dr);
        }
}

}  // namespace

// The helpers write separate fields and read nothing from one another, so their order is free.
// None of them sets mobilityWeight or attackWeight.
void InitEvalParameters(EngineParameters* p) {
    InitEvalWeights(p);
    InitPieceValues(p);
    InitSquareTables(p);
    InitMobilityTables(p);
    InitKingDangerTable(p);
    InitCloseness(p);
}

// Copies the values, so it must run again whenever the side or one of the four source weights
// changes. With the defaults both colours come out equal, 110 and 100. The other colour is side ^
// 1, which needs the colours to be 0 and 1.
void SetSideWeights(EngineParameters* p, Colour side) {
    p->mobilityWeight[side] = p->ownMobility;
    p->mobilityWeight[side ^ 1] = p->oppMobility;
    p->attackWeight[side] = p->ownAttack;
    p->attackWeight[side ^ 1] = p->oppAttack;
}
