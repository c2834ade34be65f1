// Helpers of the book tests: a scratch working directory, whole files, book
// keys of move sequences and a cleared store of the tests' own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/movetext.h"
#include "board/positioncommand.h"
#include "book/bookstore.h"

namespace booktest {

// A fresh temporary directory that is the working directory while it lives.
class ScratchDirectory {
public:
    ScratchDirectory() {
        char pattern[] = "/tmp/velkor-book-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path_ = made ? made : "/tmp";
        char* previous = getcwd(nullptr, 0);
        previous_ = previous ? previous : "/";
        std::free(previous);
        EXPECT_EQ(chdir(path_.c_str()), 0);
    }
    ~ScratchDirectory() {
        if (chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous_;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

private:
    std::string path_;
    std::string previous_;
};

inline void WriteTextFile(const std::string& name, const std::string& content) {
    std::ofstream out(name, std::ios::binary);
    out << content;
}

inline std::string ReadTextFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool FileExists(const std::string& name) { return std::filesystem::exists(name); }

// The position after the blank-separated legal moves from the start position.
inline Position PositionAfter(const std::string& moves) {
    Position pos;
    SetPositionFromFen(&pos, StartPositionFen);
    ApplyMoveList(&pos, moves.c_str());
    return pos;
}

inline uint64_t KeyAfter(const std::string& moves) {
    Position pos = PositionAfter(moves);
    return GetBookKey(&pos);
}

// The move word of a legal move in the position after `moves`.
inline Move MoveAfter(const std::string& moves, const char* move) {
    Position pos = PositionAfter(moves);
    const Move m = ParseLegalMove(&pos, move);
    EXPECT_NE(m, NoMove) << move << " after " << moves;
    return m;
}

// A zero-filled store of the test's own (the store is too large for the stack).
inline std::unique_ptr<BookStore> NewStore() { return std::unique_ptr<BookStore>(new BookStore()); }

// Clears the global store's books and candidates.
inline void ClearGlobalStore() {
    bookStore.mainCount = 0;
    bookStore.guideCount = 0;
    bookStore.foundCount = 0;
}

inline std::string BookLine(uint64_t key, Move move, int32_t weight) {
    return std::to_string(key) + ", " + std::to_string(move) + ", " + std::to_string(weight) + " \n";
}

}  // namespace booktest
