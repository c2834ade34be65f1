#include "common/settings.h"

void InitEngineSettings(EngineSettings* p) {
    p->aspirationWindow = 30;
    p->nullMoveEnabled = 1;
    p->nullQsearchDepth = 4;
    p->lmrMinDepth = 8;
    p->lmrBase = 6;
    p->lmrStep = 4;
    p->futilityBase = 100;
    p->futilityStep = 20;
    p->futilityDepth = 4;
    p->badCaptureMargin = 30;
    p->lazyMargin = 180;
    p->verbose = 0;
    p->positionLearning = 0;
    p->analyse = 0;
    p->useBook = 1;
    p->limitStrength = 0;
    p->elo = 2600;
    // The value lists, the names and the user mode are left as they are: the
    // configuration file and the options fill them.
}
