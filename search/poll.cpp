#include "search/poll.h"

#include <sys/select.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/timecontrol.h"

namespace {

int32_t SelectOnStandardInput() {
    fd_set read;
    FD_ZERO(&read);
    FD_SET(0, &read);
    // A zero timeout makes select return at once, so the search never blocks here.
    timeval zero{0, 0};
    // A failing select counts as no input waiting.
    if (select(1, &read, nullptr, nullptr, &zero) < 0) return 0;
    return FD_ISSET(0, &read) ? 1 : 0;
}

bool ReadStandardInputLine(char* buffer, size_t size) {
    return std::fgets(buffer, static_cast<int>(size), stdin) != nullptr;
}

InputSource inputSource = {SelectOnStandardInput, ReadStandardInputLine};
bool pollReadsInput = true;

}  // namespace

void SetInputSource(const InputSource& source) { inputSource = source; }

void SetPollReadsInput(bool on) { pollReadsInput = on; }

int32_t IsInputWaiting() { return inputSource.isWaiting(); }

void PollInput(SearchContext* ctx) {
    if (pollReadsInput && IsInputWaiting()) {
        char line[80];
        if (!inputSource.readLine(line, sizeof line)) std::exit(0);
        char* newline = std::strchr(line, '\n');
        if (newline) *newline = '\0';
        if (std::strcmp(line, "stop") == 0) {
            ctx->stopFlag = 1;
        } else if (std::strcmp(line, "quit") == 0) {
            // The interface wants the program gone: end the search as "stop"
            // does, so that its reply still goes out, and let the command
            // loop end the program after it.
            ctx->stopFlag = 1;
            ctx->quitFlag = 1;
        } else if (std::strcmp(line, "ponderhit") == 0) {
            pondering = 0;
        } else if (std::strcmp(line, "isready") == 0) {
            std::printf("readyok\n");
        }
    }
    if (timeControl.nodeLimit != 0 && ctx->nodeCount > static_cast<uint32_t>(timeControl.nodeLimit)) ctx->stopFlag = 1;
    if (!pondering && !HasNoTimeLimit(&timeControl) && IsTimeUp(&timeControl)) ctx->stopFlag = 1;
}
