// Saturating arithmetic: a value worked out in a wider type comes back into
// the range it is kept in by stopping at the ends instead of wrapping. Option
// values and the numbers of book and learning files are not range-checked, so
// sums and products with them go through here; ordinary values pass unchanged.
#pragma once

#include <cstdint>

// A 64-bit value brought into the 32-bit signed range.
constexpr int32_t SaturateToInt32(int64_t value) {
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// a + b, added in 64 bits and saturated to 32.
constexpr int32_t SaturatingAdd(int64_t a, int64_t b) { return SaturateToInt32(a + b); }

// The value limited to -limit .. limit (limit >= 0).
constexpr int32_t ClampScore(int32_t value, int32_t limit) {
    return value > limit ? limit : value < -limit ? -limit : value;
}
