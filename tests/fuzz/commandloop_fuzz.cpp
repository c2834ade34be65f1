// libFuzzer target: arbitrary text fed line by line to the command loop.
// Searches are bounded so that every input returns: "go" lines get a node and
// depth limit, and the deep console commands get small depths. "quit" is
// skipped (it would end the fuzzer), and nothing reads standard input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/fen.h"
#include "frontend/commandloop.h"
#include "search/history.h"
#include "search/poll.h"
#include "search/transtable.h"
#include "board/keys.h"

namespace {

std::string Bounded(const std::string& line) {
    size_t start = line.find_first_not_of(' ');
    std::string word = start == std::string::npos ? "" : line.substr(start, line.find(' ', start) - start);
    if (word == "quit") return "";
    if (word == "go") {
        // No waiting for stop or ponderhit: drop ponder and infinite.
        std::string out;
        size_t pos = 0;
        while (pos < line.size()) {
            size_t end = line.find(' ', pos);
            if (end == std::string::npos) end = line.size();
            std::string w = line.substr(pos, end - pos);
            if (w != "ponder" && w != "infinite" && w != "depth" && w != "nodes" && w != "movetime") out += w + " ";
            pos = end + 1;
        }
        return out + " depth 3 nodes 3000";
    }
    if (word == "bench") return "bench 1";
    if (word == "perft" || word == "divide") return word + " 2";
    if (word == "bookdoctor" || word == "feedbook") return "";
    if (line.find("Hash") != std::string::npos) return "";  // huge tables are not what is tested here
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartUp();
    ClearHistoryTables(&historyTables);
    AllocateTransTable(&transTable, 1);
    SetInputSource({[]() -> int32_t { return 0; }, [](char*, size_t) { return false; }});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Position current;
    SetPositionFromFen(&current, StartPositionFen);
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    int lines = 0;
    while (pos <= text.size() && lines++ < 64) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        // The command loop reads at most 4095 characters per line.
        std::string line = text.substr(pos, std::min<size_t>(end - pos, 4095));
        line = std::string(line.c_str());  // a NUL ends the line, as for a C string
        ExecuteCommandLine(&current, Bounded(line).c_str());
        pos = end + 1;
    }
    return 0;
}
