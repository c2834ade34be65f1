// The surroundings of a search under test: a clock that moves only when the
// test moves it, input lines that the test scripts, and the search's global
// records (context, limits, output mode, pondering, the learning table) put
// back as they were when the test ends.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "search/context.h"
#include "search/learning.h"
#include "search/timecontrol.h"

class SearchStateGuard {
public:
    SearchStateGuard();  // installs the test clock (at 0) and an empty script
    ~SearchStateGuard();
    SearchStateGuard(const SearchStateGuard&) = delete;
    SearchStateGuard& operator=(const SearchStateGuard&) = delete;

    // The test clock, in milliseconds.
    static void SetNow(int64_t milliseconds);
    static void Advance(int64_t milliseconds);
    // Lines that the input poll will find waiting, in order; when they are
    // used up, no input waits.
    static void Script(std::deque<std::string> lines);

private:
    SearchContext savedContext_;
    TimeControl savedTime_;
    int32_t savedMode_;
    int32_t savedPondering_;
};

// Puts the global learning table and the two options that switch learning
// (PositionLearning, UCI_LimitStrength) back as they were.
class LearningGuard {
public:
    LearningGuard();
    ~LearningGuard();
    LearningGuard(const LearningGuard&) = delete;
    LearningGuard& operator=(const LearningGuard&) = delete;

private:
    std::unique_ptr<LearningTable> saved_;  // too large for the stack
    int32_t learning_, limit_;
};
