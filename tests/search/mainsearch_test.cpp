// The main search's step functions.
#include <gtest/gtest.h>

#include "eval/params.h"
#include "search/mainsearch.h"

TEST(MainSearch, LateMoveReductionTableFollowsTheParameters) {
    const int32_t base = engineParameters.lmrBase, step = engineParameters.lmrStep;
    // The option's whole range at the ends, the defaults and a few between,
    // each asked twice in turn so that a stale table would show.
    const int32_t bases[] = {1, 6, 7, 46, 100};
    const int32_t steps[] = {0, 1, 4, 5, 47, 100};
    for (int32_t round = 0; round < 2; ++round)
        for (int32_t b : bases)
            for (int32_t s : steps) {
                engineParameters.lmrBase = b;
                engineParameters.lmrStep = s;
                for (int32_t n = 0; n <= MoveListSize; ++n)
                    ASSERT_EQ(LookUpLateMoveReduction(n), GetLateMoveReduction(n)) << b << " " << s << " " << n;
            }
    engineParameters.lmrBase = base;
    engineParameters.lmrStep = step;
    for (int32_t n = 0; n <= MoveListSize; ++n) ASSERT_EQ(LookUpLateMoveReduction(n), GetLateMoveReduction(n));
}
