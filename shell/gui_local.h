// Helpers shared by the interface's source files.
#pragma once
#include <limits>

namespace gui_local {

// x truncated toward zero and saturated to int, NaN giving 0: positions and sizes come from data
// and from arithmetic on it, where a plain cast of an out-of-range value would be undefined.
inline int truncate(double x) {
    if (!(x == x))
        return 0;
    if (x >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(x);
}

} // namespace gui_local
