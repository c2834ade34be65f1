// The saturating arithmetic that every floor uses for unchecked option and file values.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/saturate.h"

// Checks the clamping functions at their edges: values on and just past the ends of the 32-bit
// range, sums that do not fit, and scores held within a limit of either sign.
TEST(Saturate, StopsAtTheEndsOfTheRangeAndPassesEverythingElse) {
    struct Case {
        int64_t value;
        int32_t expected;
    } cases[] = {
        {0, 0},
        {-1, -1},
        {INT32_MAX, INT32_MAX},
        {INT32_MIN, INT32_MIN},
        {static_cast<int64_t>(INT32_MAX) + 1, INT32_MAX},
        {static_cast<int64_t>(INT32_MIN) - 1, INT32_MIN},
        {INT64_MAX, INT32_MAX},
        {INT64_MIN, INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(SaturateToInt32(c.value), c.expected) << c.value;

    EXPECT_EQ(SaturatingAdd(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(SaturatingAdd(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(SaturatingAdd(INT32_MAX, INT32_MIN), -1);
    // Narrowed to 32 bits the second number would be -1 and the sum 1999999999.
    EXPECT_EQ(SaturatingAdd(2000000000, UINT32_MAX), INT32_MAX);  // a node count added to a score
    EXPECT_EQ(SaturatingAdd(-5, 20), 15);

    EXPECT_EQ(ClampScore(32001, 32000), 32000);
    EXPECT_EQ(ClampScore(-32001, 32000), -32000);
    // INT32_MIN has no positive counterpart in 32 bits, so its sign cannot simply be flipped.
    EXPECT_EQ(ClampScore(INT32_MIN, 32000), -32000);
    EXPECT_EQ(ClampScore(INT32_MAX, 29999), 29999);
    EXPECT_EQ(ClampScore(-29999, 29999), -29999);
    EXPECT_EQ(ClampScore(17, 0), 0);
}
