#include "eval/evaltables.h"

#include "eval/params.h"
#include "eval/pawns.h"

void InitEvalTables() {
    InitEvalParameters(&engineParameters);
    // Read from the pawn square tables just set.
    InitFreePushTable();
}
