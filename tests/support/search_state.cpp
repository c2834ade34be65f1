/*
 * Replaces the engine's clock and input with functions that read two file-wide variables, and
 * saves and restores the global records a search changes. Because those variables are shared and
 * the destructor installs silent input rather than the previous source, only one SearchStateGuard
 * should live at a time.
 */
#include "tests/support/search_state.h"

#include <cstring>

#include "common/outputmode.h"
#include "eval/params.h"
#include "search/poll.h"
#include "tests/support/fixtures.h"

namespace {

int64_t now = 0;
std::deque<std::string> scripted;

int64_t TestClock() { return now; }

int32_t ScriptedWaiting() { return scripted.empty() ? 0 : 1; }

// Each call consumes one line, even if it is cut to fit: with size 5, "go depth 3" arrives as "go
// d". The size must be at least 1.
bool ScriptedRead(char* buffer, size_t size) {
    if (scripted.empty()) return false;
    const std::string line = scripted.front();
    scripted.pop_front();
    std::strncpy(buffer, line.c_str(), size - 1);
    buffer[size - 1] = '\0';
    return true;
}

}  // namespace

SearchStateGuard::SearchStateGuard()
    : savedContext_(searchContext), savedTime_(timeControl), savedMode_(outputMode), savedPondering_(pondering) {
    now = 0;
    scripted.clear();
    SetClockSource(TestClock);
    SetInputSource({ScriptedWaiting, ScriptedRead});
}

SearchStateGuard::~SearchStateGuard() {
    SetClockSource(nullptr);
    UseSilentInput();
    scripted.clear();
    searchContext = savedContext_;
    timeControl = savedTime_;
    outputMode = savedMode_;
    pondering = savedPondering_;
}

void SearchStateGuard::SetNow(int64_t milliseconds) { now = milliseconds; }
void SearchStateGuard::Advance(int64_t milliseconds) { now += milliseconds; }
void SearchStateGuard::Script(std::deque<std::string> lines) { scripted = std::move(lines); }

// Only takes copies; the table and options keep their values until the test changes them.
LearningGuard::LearningGuard()
    : saved_(new LearningTable(learningTable)),
      learning_(engineParameters.positionLearning),
      limit_(engineParameters.limitStrength) {}

LearningGuard::~LearningGuard() {
    learningTable = *saved_;
    engineParameters.positionLearning = learning_;
    engineParameters.limitStrength = limit_;
}
