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

void SetPieceParams(EngineParameters* p, PieceType type, int32_t value, int32_t delta, int32_t phase);
void InitPieceValues(EngineParameters* p);
void InitEvalWeights(EngineParameters* p);
void InitSquareTables(EngineParameters* p);
void InitMobilityTables(EngineParameters* p);
void InitKingDangerTable(EngineParameters* p);
void SetSideWeights(EngineParameters* p, Colour side);
// Distance weights of two squares for the mating terms: 14 less the file and
// rank distances.
void InitCloseness(EngineParameters* p);
// Gives every table of the evaluation its default, the free-push table
// included; start-up runs it once, after the board's tables.
void InitEvalTables();
