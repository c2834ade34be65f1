// The engine's folders are floors, listed from the ground up in CMakeLists.txt
// (VELKOR_FLOORS): a source file may include headers of its own floor and of
// the floors below it, never of a floor above. This reads every quoted
// include of the engine's sources and names each one that runs upward.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Floors() {
    std::vector<std::string> floors;
    std::istringstream list(VELKOR_FLOORS);
    for (std::string floor; list >> floor;) floors.push_back(floor);
    return floors;
}

// Position of a floor in the order, or -1 for a folder that is none.
int FloorIndex(const std::vector<std::string>& floors, const std::string& folder) {
    const auto it = std::find(floors.begin(), floors.end(), folder);
    return it == floors.end() ? -1 : static_cast<int>(it - floors.begin());
}

// Empty when `file` (a path from the source root, such as "board/fen.cpp")
// may include `header` as written in its quotes; otherwise what is wrong.
std::string CheckInclude(const std::vector<std::string>& floors, const std::string& file, const std::string& header) {
    const std::string fromFolder = file.substr(0, file.find('/'));
    const size_t slash = header.find('/');
    if (slash == std::string::npos) return "";  // a file of the same folder
    const std::string toFolder = header.substr(0, slash);
    const int from = FloorIndex(floors, fromFolder), to = FloorIndex(floors, toFolder);
    if (to < 0) return file + ": includes \"" + header + "\", which is on no floor";
    if (to <= from) return "";
    // The one exception: the position keeps material, phase and square-table
    // sums up to date as moves are made, and the numbers it adds are the
    // evaluation's parameters. The board's source files (never its headers,
    // so that nothing passes it on) read that record.
    const bool isSource = file.size() > 4 && file.compare(file.size() - 4, 4, ".cpp") == 0;
    if (fromFolder == "board" && header == "eval/params.h" && isSource) return "";
    return file + ": \"" + header + "\" runs upward (" + toFolder + " stands above " + fromFolder + ")";
}

struct Include {
    std::string file;
    std::string header;
};

// Every quoted include of every source and header on the floors.
std::vector<Include> ReadIncludes(const std::vector<std::string>& floors) {
    const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> includes;
    const fs::path root(VELKOR_SOURCE_DIR);
    for (const std::string& floor : floors) {
        if (!fs::is_directory(root / floor)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / floor)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);)
                if (std::regex_search(line, m, includeLine)) includes.push_back({file, m[1]});
        }
    }
    return includes;
}

}  // namespace

TEST(Layout, NoIncludeRunsToAHigherFloor) {
    const std::vector<std::string> floors = Floors();
    const std::vector<Include> includes = ReadIncludes(floors);
    // A wrong source folder or floor list would find nothing and pass.
    ASSERT_GT(includes.size(), 200u);
    for (const std::string& floor : floors)
        EXPECT_TRUE(std::any_of(includes.begin(), includes.end(),
                                [&](const Include& i) { return i.file.rfind(floor + "/", 0) == 0; }))
            << "no source file found on the floor " << floor;
    std::string violations;
    for (const Include& i : includes) {
        const std::string problem = CheckInclude(floors, i.file, i.header);
        if (!problem.empty()) violations += problem + "\n";
    }
    EXPECT_TRUE(violations.empty()) << "includes that run upward:\n" << violations;
}

TEST(Layout, RuleTellsUpwardIncludes) {
    const std::vector<std::string> floors = {"common", "board", "eval", "search", "book", "play", "frontend"};
    struct Case {
        const char* file;
        const char* header;
        bool allowed;
    } cases[] = {
        {"board/fen.cpp", "board/board.h", true},            // own floor
        {"search/mainsearch.cpp", "eval/evaluate.h", true},  // a floor below
        {"frontend/go.cpp", "common/textio.h", true},        // the ground floor
        {"book/builtinguide.cpp", "builtinguide.inc", true},  // same folder, no path
        {"board/makemove.cpp", "eval/params.h", true},       // the one exception
        {"board/makemove.h", "eval/params.h", false},        // ... not from a header
        {"board/fen.cpp", "eval/evaluate.h", false},         // ... and only that header
        {"board/fen.cpp", "frontend/textio.h", false},
        {"common/settings.cpp", "eval/params.h", false},
        {"search/think.cpp", "book/bookprobe.h", false},
        {"book/bookbuild.cpp", "play/think.h", false},
        {"eval/pieces.cpp", "search/exchange.h", false},
        {"frontend/go.cpp", "tests/support/fixtures.h", false},  // not on a floor
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckInclude(floors, c.file, c.header).empty(), c.allowed) << c.file << " -> " << c.header;
}
