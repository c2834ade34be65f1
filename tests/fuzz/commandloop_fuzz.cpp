// libFuzzer target: arbitrary text fed line by line to the command loop.
#include <cstddef>
#include <cstdint>

#include "frontend/commandloop.h"
#include "frontend/startup.h"
#include "search/history.h"
#include "search/poll.h"
#include "search/transtable.h"
#include "tests/fuzz/fuzz_lines.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartUp();
    ClearHistoryTables(&historyTables);
    AllocateTransTable(&transTable, 1);
    // Reports no waiting line and fails each read, so a search started by a fuzzed line can't take
    // commands from the process's own standard input.
    SetInputSource({[]() -> int32_t { return 0; }, [](char*, size_t) { return false; }});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunFuzzInput(reinterpret_cast<const char*>(data), size);
    return 0;
}
