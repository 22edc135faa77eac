// Integer rectangles (x, y, width, height) for clips, source rectangles and cels.
#pragma once
#include <algorithm>

namespace Sexy {

struct Rect {
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;

    constexpr Rect() = default;
    constexpr Rect(int x, int y, int w, int h) : mX(x), mY(y), mWidth(w), mHeight(h) {}

    constexpr bool Contains(int x, int y) const {
        return x >= mX && y >= mY && x < mX + mWidth && y < mY + mHeight;
    }
    constexpr bool IsEmpty() const { return mWidth <= 0 || mHeight <= 0; }
    // The overlap of both rectangles; empty (width or height 0) when they do not meet.
    constexpr Rect Intersection(const Rect& o) const {
        int x0 = std::max(mX, o.mX), y0 = std::max(mY, o.mY);
        int x1 = std::min(mX + mWidth, o.mX + o.mWidth), y1 = std::min(mY + mHeight, o.mY + o.mHeight);
        return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect(x0, y0, 0, 0);
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Sexy
