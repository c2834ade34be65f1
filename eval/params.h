// Every number the evaluation weighs a position with, in one global record
// that also carries the engine settings.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "common/settings.h"

// Kinds of the pawn-structure table.
constexpr int32_t PawnPassed = 0;
constexpr int32_t PawnCandidate = 1;
constexpr int32_t PawnPhalanx = 2;
constexpr int32_t PawnIsolated = 3;
constexpr int32_t PawnBackward = 4;

constexpr int32_t StageMg = 0;
constexpr int32_t StageEg = 1;

// Indices of the rook terms in rookFile.
constexpr int32_t RookOpenMg = 0, RookOpenEg = 1, RookHalfOpenMg = 2, RookHalfOpenEg = 3;
constexpr int32_t RookOpenAttack = 4, RookHalfOpenAttack = 5, RookSeventhMg = 6, RookSeventhEg = 7;

struct EvalParameters {
    int32_t pieceValue[7];
    int32_t deltaMargin[7];
    int32_t phaseWeight[7];
    int32_t closeness[64][64];
    int32_t pieceSquareMg[2][6][64];
    int32_t pieceSquareEg[2][6][64];
    int32_t outpost[2][6][64];
    int32_t pawnTable[5][2][2][64];  // kind, stage, colour, square
    int32_t doubledMg;
    int32_t doubledEg;
    int32_t mobilityMg[6][28];
    int32_t mobilityEg[6][28];
    int32_t mobilityWeight[2];
    int32_t attackWeight[2];
    int32_t ownMobility;
    int32_t oppMobility;
    int32_t ownAttack;
    int32_t oppAttack;
    int32_t bishopPair;
    int32_t blockedBishop[2][64];
    int32_t rookFile[8];
    int32_t isolatedOpenMg;
    int32_t backwardOpenMg;
    int32_t kingDanger[256];
};

struct EngineParameters : EvalParameters, EngineSettings {};

extern EngineParameters engineParameters;

// Gives every evaluation parameter its default; the weights in use
// (mobilityWeight, attackWeight) are left as they are.
void InitEvalParameters(EngineParameters* p);
// The side weights in use for a search by `side`: its own and the opponent's.
void SetSideWeights(EngineParameters* p, Colour side);
