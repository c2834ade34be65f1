// Shared helpers of the evaluation tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/board.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "eval/evalrecord.h"
#include "eval/params.h"
#include "tests/support/fixtures.h"

namespace evaltest {

// Saves the whole parameter record and puts it back when the test ends, so
// that option values and side weights a test sets never leak into others.
// The strength limit is switched off and the side weights set to 0, the
// state of a process before its first search.
class ParamsGuard {
public:
    ParamsGuard() : saved_(new EngineParameters) {
        std::memcpy(saved_.get(), &engineParameters, sizeof(EngineParameters));
        engineParameters.limitStrength = 0;
        SetWeights(0, 0);
    }
    ~ParamsGuard() { std::memcpy(&engineParameters, saved_.get(), sizeof(EngineParameters)); }
    ParamsGuard(const ParamsGuard&) = delete;
    ParamsGuard& operator=(const ParamsGuard&) = delete;

    static void SetWeights(int32_t mobility, int32_t attack) {
        engineParameters.mobilityWeight[White] = engineParameters.mobilityWeight[Black] = mobility;
        engineParameters.attackWeight[White] = engineParameters.attackWeight[Black] = attack;
    }

private:
    std::unique_ptr<EngineParameters> saved_;
};

// A zeroed work record of the test's own, with an empty pawn hash.
inline std::unique_ptr<EvalRecord> FreshRecord() {
    std::unique_ptr<EvalRecord> r(new EvalRecord);
    std::memset(r.get(), 0, sizeof(EvalRecord));
    return r;
}

// The positions met along a random game of up to `plies` legal moves from
// each FEN (the game ends early at a mate or stalemate), start included.
inline std::vector<Position> PositionsAlongRandomGames(const std::vector<std::string>& fens, int32_t plies,
                                                       uint64_t seed) {
    std::vector<Position> positions;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (const std::string& fen : fens) {
        Position pos = PositionFromFen(fen);
        for (int32_t ply = 0; ply < plies; ++ply) {
            positions.push_back(pos);
            Move list[2 * MoveListSize];
            Move* end = GenerateQuietMoves(&pos, GenerateCaptures(&pos, list));
            const std::vector<Move> legal = MovesThatKeepTheKingSafe(&pos, list, end);
            if (legal.empty()) break;
            UndoRecord undo;
            MakeMove(&pos, legal[next() % legal.size()], &undo);
        }
    }
    return positions;
}

}  // namespace evaltest
