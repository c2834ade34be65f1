// King safety: the king's attacks, its pawn shelter and the king-attack score.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/evalrecord.h"

constexpr int32_t CentralFile = 0;
constexpr int32_t FlankFile = 1;

// Adds the king's attacks, the shelter (to mgScore, White view) and the
// colour's king-attack score. Runs after the piece terms of its colour.
void EvaluateKingSafety(EvalRecord* record, const Position* pos, Colour c);
// The same with the pawn hash entry of the position's pawns, as the
// evaluation has found it (EvalKing.ShelterFromThePawnHashMatchesTheComputedOne).
void EvaluateKingSafetyWith(EvalRecord* record, const Position* pos, Colour c, PawnHashEntry* pawns);

// The shelter of one file, in three parts that the unit tests check one by one
// (EvaluateKingSafety only shows their sum over three files). The own pawn
// nearest the own first rank: 0 on the second rank, less the further it has
// gone, least with none; flank files (a, b, g, h) count double.
int32_t KingShieldOnFile(Bitboard ownPawnsOnFile, Colour c, int32_t fileKind);
// -10 for a file without enemy pawns, else 0.
int32_t NoEnemyPawnPenalty(Bitboard enemyPawnsOnFile);
// The two above for one file (0 = a-file) from a side's whole pawn sets,
// read from a table: what the shelter loop of EvaluateKingSafety adds per file.
int32_t ShelterOfFile(Bitboard ownPawns, Bitboard enemyPawns, Colour c, int32_t file);
