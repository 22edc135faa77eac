// Truncation of floating-point values toward zero into integers, for values that come from data
// files or from arithmetic on them: a value beyond the integer's range gives its nearest limit and
// NaN gives 0, where a plain cast would be undefined. Values in range truncate exactly as a cast.
#pragma once
#include <cstdint>
#include <limits>

// x truncated toward zero, saturated to the range of int; NaN gives 0.
inline int trunc_to_int(double x) {
    if (!(x == x))
        return 0;
    if (x >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(x);
}

// x truncated toward zero, saturated to the range of int64_t; NaN gives 0.
inline int64_t trunc_to_int64(double x) {
    if (!(x == x))
        return 0;
    if (x >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (x <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return int64_t(x);
}
