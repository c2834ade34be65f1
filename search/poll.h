// Looking at standard input while the search runs: every 4096 nodes (never in
// the first iteration) a waiting line is read; "stop" and "ponderhit" act,
// "quit" stops the search and asks for the end of the program once its reply
// is out, "isready" is answered at once, everything else is dropped, and end
// of input ends the program. The same poll enforces the node and time limits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "eval/params.h"
#include "search/context.h"
#include "search/report.h"

// Where the poll gets its input; tests replace it by a scripted source.
struct InputSource {
    int32_t (*isWaiting)();                      // 1 when a line waits, without blocking
    bool (*readLine)(char* buffer, size_t size);  // false at end of input
};
void SetInputSource(const InputSource& source);

int32_t IsInputWaiting();
// While off, the poll reads no input at all (the book-building analysis runs
// without consuming the lines that follow its command).
void SetPollReadsInput(bool on);
// Sets ctx->stopFlag on "stop" or a spent node or time limit; "ponderhit"
// clears `pondering`.
void PollInput(SearchContext* ctx);

inline void RunNodeHook(SearchContext* ctx) {
    if (engineParameters.verbose && ctx->nodeCount % 500000 == 0) PrintTimeAndNodes(ctx);
    if ((ctx->nodeCount & 4095) == 0 && ctx->rootDepth != 4) PollInput(ctx);
}
