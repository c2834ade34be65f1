// Helpers of the book tests: book keys of move sequences and a cleared store
// of the tests' own (the scratch working directory and whole files come from
// tests/support).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/movetext.h"
#include "board/positioncommand.h"
#include "book/bookstore.h"
#include "tests/support/scratch_directory.h"

namespace booktest {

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
