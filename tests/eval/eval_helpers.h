// Shared helpers of the evaluation tests.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "board/board.h"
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

}  // namespace evaltest
