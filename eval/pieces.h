// Knight, bishop, rook and queen terms of one colour (attacks, mobility,
// placement, king-zone pressure), and the threat and space terms that read
// the finished attack maps.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/evalrecord.h"

// King-attack weight of one piece by the number of enemy king-zone squares it
// hits, by piece type (the pawn and king rows are unused).
extern const int32_t zoneHitWeight[5][12];
// Outpost base by piece type: paid whenever no enemy pawn can ever attack
// the square.
extern const int32_t outpostBase[4];

void EvaluateKnights(EvalRecord* record, const Position* pos, Colour c);
void EvaluateBishops(EvalRecord* record, const Position* pos, Colour c);
void EvaluateRooks(EvalRecord* record, const Position* pos, Colour c);
void EvaluateQueens(EvalRecord* record, const Position* pos, Colour c);
void EvaluateThreatsAndSpace(EvalRecord* record, const Position* pos, Colour c);

void EvaluateOutpost(EvalRecord* record, Colour c, PieceType type, Square s);
void AddMobility(EvalRecord* record, PieceType type, Colour c, int32_t count);
void AddKingAttacker(EvalRecord* record, Colour c, int32_t weight);
void AddPositional(EvalRecord* record, Colour c, int32_t value);
void AddPositionalMgEg(EvalRecord* record, Colour c, int32_t mg, int32_t eg);
