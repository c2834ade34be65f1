// King safety: the king's attacks, its pawn shelter and the king-attack score.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/evalrecord.h"

constexpr int32_t CentralFile = 0;
constexpr int32_t FlankFile = 1;

// Shelter of one file by the relative rank of the own pawn nearest the own
// first rank: [file kind][0 for no pawn, else relative rank 2 to 7 as 1 to 6].
extern const int32_t kingShelter[2][7];

// Adds the king's attacks, the shelter (to mgScore, White view) and the
// colour's king-attack score. Runs after all piece terms of both colours.
void EvaluateKingSafety(EvalRecord* record, const Position* pos, Colour c);
// EvaluateKingSafety for White, then for Black.
void EvaluateBothKingsSafety(EvalRecord* record, const Position* pos);
int32_t KingShieldOnFile(Bitboard ownPawnsOnFile, Colour c, int32_t fileKind);
int32_t NoEnemyPawnPenalty(Bitboard enemyPawnsOnFile);
// The two above for one file (0 = a-file) from a side's whole pawn sets,
// read from a table: what the shelter loop of EvaluateKingSafety adds per file.
int32_t ShelterOfFile(Bitboard ownPawns, Bitboard enemyPawns, Colour c, int32_t file);
