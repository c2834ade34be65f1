#include "frontend/startup.h"

#include "board/board.h"
#include "board/tables.h"
#include "book/guidebook.h"
#include "common/outputmode.h"
#include "common/settings.h"
#include "eval/evaltables.h"
#include "eval/params.h"
#include "frontend/options.h"
#include "search/history.h"
#include "search/learning.h"

void InitEngineTables() {
    static bool done = false;
    if (done) return;
    done = true;
    // Each floor fills only its own tables; they run from the ground up.
    InitBoardTables();
    InitEvalTables();
    InitEngineSettings(&engineParameters);
}

void StartUp() {
    outputMode = OutputTable;
    InitEngineTables();
    ReadConfigFile("velkor.ini");
    ClearHistoryTables(&historyTables);
    LoadLearningFile(&learningTable, "lrn.dat");
    static Position loadingPosition;  // the book loaders' own scratch position
    LoadBooks(&bookStore, &loadingPosition);
}
