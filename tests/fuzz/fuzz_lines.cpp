/*
 * Splits a text into lines, cuts each down to a command that ends soon, and runs it. RunFuzzInput
 * resets one static position to the start position, then passes each line through
 * BoundedCommandLine before executing it, so a line acts on whatever position the lines before it
 * left.
 */
#include "tests/fuzz/fuzz_lines.h"

#include <algorithm>

#include "board/fen.h"
#include "frontend/commandloop.h"

std::string BoundedCommandLine(const std::string& line) {
    const size_t start = line.find_first_not_of(' ');
    const std::string word = start == std::string::npos ? "" : line.substr(start, line.find(' ', start) - start);
    if (word == "quit" || word == "bookdoctor" || word == "feedbook") return "";
    if (line.find("Hash") != std::string::npos) return "";  // huge tables are not what is tested here
    if (word == "go") {
        std::string out;
        size_t pos = 0;
        while (pos < line.size()) {
            size_t end = line.find(' ', pos);
            if (end == std::string::npos) end = line.size();
            const std::string w = line.substr(pos, end - pos);
            // Only the keyword goes; its number stays as a stray word, so "go depth 9" becomes "go
            // 9  depth 3 nodes 3000".
            if (w != "ponder" && w != "infinite" && w != "depth" && w != "nodes" && w != "movetime") out += w + " ";
            pos = end + 1;
        }
        return out + " depth 3 nodes 3000";
    }
    if (word == "bench") return "bench 1";
    if (word == "perft" || word == "divide") return word + " 2";
    return line;
}

void RunFuzzInput(const char* data, size_t size) {
    static Position current;
    SetPositionFromFen(&current, StartPositionFen);
    const std::string text(data, size);
    size_t pos = 0;
    // With <= an empty text, or one that ends in a newline, still runs one last empty line.
    for (int lines = 0; pos <= text.size() && lines < 64; ++lines) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        // The command loop reads at most 4095 characters a line; a NUL ends it.
        std::string line = text.substr(pos, std::min<size_t>(end - pos, 4095));
        line = std::string(line.c_str());
        ExecuteCommandLine(&current, BoundedCommandLine(line).c_str());
        pos = end + 1;
    }
}
