// The one-time set-up of the evaluation's tables.
#pragma once

// Gives every evaluation parameter its default and builds the tables derived
// from them (the free-push bonuses); start-up runs it once, after the board's
// tables.
void InitEvalTables();
