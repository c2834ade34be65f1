// Engine settings: search parameters, option switches, option value lists and
// names, the user mode and the strength limit. The evaluation's parameter
// record carries them behind its tables, so that one global record holds
// every number the options can change.
#pragma once

#include <cstdint>

struct EngineSettings {
    int32_t aspirationWindow;
    int32_t nullMoveEnabled;
    int32_t nullQsearchDepth;
    int32_t lmrMinDepth;
    int32_t lmrBase;
    int32_t lmrStep;
    int32_t futilityBase;
    int32_t futilityStep;
    int32_t futilityDepth;
    int32_t badCaptureMargin;
    int32_t lazyMargin;
    int32_t verbose;
    int32_t positionLearning;
    int32_t analyse;
    int32_t useBook;
    char styleValues[512];
    char strengthValues[512];
    char bookValues[512];
    char strengthName[32];
    char styleName[32];
    int32_t userMode;  // 0 normal user, 1 power user
    int32_t limitStrength;
    int32_t elo;
};

// The defaults of the search parameters and switches.
void InitEngineSettings(EngineSettings* settings);
