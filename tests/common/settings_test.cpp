// The defaults of the engine settings.
#include <gtest/gtest.h>

#include <cstring>

#include "common/settings.h"

// Checks which fields InitEngineSettings writes and which it leaves alone. The record is filled
// with a byte pattern, and the texts and the user mode then get known values. After the call the
// listed numbers must hold their defaults, while the texts and the user mode must be unchanged.
TEST(Settings, DefaultsOverwriteEveryNumberAndLeaveTextsAndUserMode) {
    EngineSettings s;
    std::memset(&s, 0x55, sizeof s);  // whatever a record held before
    std::strcpy(s.styleValues, " var solid");
    std::strcpy(s.strengthValues, " var GM var Club");
    std::strcpy(s.bookValues, " var wide");
    std::strcpy(s.strengthName, "Club");
    std::strcpy(s.styleName, "solid");
    s.userMode = 1;
    InitEngineSettings(&s);

    // The table copies the fields, so it has to be built after the call. A 32-bit number that was
    // not written would still be 0x55555555.
    struct Case {
        const char* name;
        int32_t value, expected;
    } cases[] = {
        {"aspirationWindow", s.aspirationWindow, 30}, {"nullMoveEnabled", s.nullMoveEnabled, 1},
        {"nullQsearchDepth", s.nullQsearchDepth, 4},  {"lmrMinDepth", s.lmrMinDepth, 8},
        {"lmrBase", s.lmrBase, 6},                    {"lmrStep", s.lmrStep, 4},
        {"futilityBase", s.futilityBase, 100},        {"futilityStep", s.futilityStep, 20},
        {"futilityDepth", s.futilityDepth, 4},        {"badCaptureMargin", s.badCaptureMargin, 30},
        {"lazyMargin", s.lazyMargin, 180},            {"verbose", s.verbose, 0},
        {"positionLearning", s.positionLearning, 0},  {"analyse", s.analyse, 0},
        {"useBook", s.useBook, 1},                    {"limitStrength", s.limitStrength, 0},
        {"elo", s.elo, 2600},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;

    // The value lists, the chosen names and the user mode belong to the
    // configuration file and the options.
    EXPECT_STREQ(s.styleValues, " var solid");
    // The leading blank belongs to the text and is compared too.
    EXPECT_STREQ(s.strengthValues, " var GM var Club");
    EXPECT_STREQ(s.bookValues, " var wide");
    EXPECT_STREQ(s.strengthName, "Club");
    EXPECT_STREQ(s.styleName, "solid");
    EXPECT_EQ(s.userMode, 1);
}
