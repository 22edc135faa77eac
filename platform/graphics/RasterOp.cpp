/*
 * Builds draw calls as plain values and replays them on a Raster. Each factory fills in just the
 * fields its kind uses, and Run picks the Raster method by that kind. Rows works out from the same
 * fields which destination rows a call can reach, so that a caller can drop it or share it out.
 * The image is held by pointer and must outlive the call.
 */
#include "platform/graphics/RasterOp.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/MemoryImage.h"

namespace Sexy {

namespace {

// The rows [floor(low) - 1, ceil(high) + 2) cut to the clip: a margin each way for what rounds
// over an edge (sample centres, the second pixel of a line's coverage).
void rows_between(double low, double high, const Rect& clip, int& top, int& bottom) {
    // A NaN would pass through the clamps into the casts to int, which are undefined for it, so an
    // edge that is not finite gives an empty range.
    if (!(std::isfinite(low) && std::isfinite(high))) {
        top = bottom = clip.mY;
        return;
    }
    const double clip_top = clip.mY, clip_bottom = double(clip.mY) + clip.mHeight;
    // For a clip of rows 0 to 100, low 10.5 and high 20.2 give 9 and 23. A call wholly above or
    // below the clip ends with both at the same edge, hence empty. Clamping comes before the
    // casts, so huge coordinates fit an int.
    const double from = std::clamp(std::floor(low) - 1, clip_top, clip_bottom);
    const double to = std::clamp(std::ceil(high) + 2, from, clip_bottom);
    top = int(from);
    bottom = int(to);
}

} // namespace

RasterOp RasterOp::Fill(int64_t x, int64_t y, int64_t width, int64_t height) {
    RasterOp op(Kind::Fill);
    op.mX = x, op.mY = y, op.mWidth = width, op.mHeight = height;
    return op;
}

RasterOp RasterOp::Blit(const MemoryImage& image, const Rect& src, int64_t x, int64_t y) {
    RasterOp op(Kind::Blit);
    op.mImage = &image, op.mSrc = src, op.mX = x, op.mY = y, op.mWidth = src.mWidth, op.mHeight = src.mHeight;
    return op;
}

RasterOp RasterOp::Stretch(const MemoryImage& image, const Rect& src, int64_t x, int64_t y, int64_t width,
                           int64_t height) {
    RasterOp op(Kind::Stretch);
    op.mImage = &image, op.mSrc = src, op.mX = x, op.mY = y, op.mWidth = width, op.mHeight = height;
    return op;
}

RasterOp RasterOp::Map(const MemoryImage& image, const Rect& src, const Raster::Affine& to_dest) {
    RasterOp op(Kind::Map);
    op.mImage = &image, op.mSrc = src, op.mMap = to_dest;
    return op;
}

RasterOp RasterOp::Line(double x1, double y1, double x2, double y2) {
    RasterOp op(Kind::Line);
    op.mX1 = x1, op.mY1 = y1, op.mX2 = x2, op.mY2 = y2;
    return op;
}

bool RasterOp::Blits() const {
    return mKind == Kind::Blit || (mKind == Kind::Stretch && mWidth == mSrc.mWidth && mHeight == mSrc.mHeight);
}

void RasterOp::Run(Raster& raster) const {
    switch (mKind) {
    case Kind::Fill:
        return raster.Fill(mX, mY, mWidth, mHeight);
    case Kind::Blit:
        return raster.Blit(*mImage, mSrc, mX, mY);
    case Kind::Stretch:
        return raster.Stretch(*mImage, mSrc, mX, mY, mWidth, mHeight);
    case Kind::Map:
        return raster.Map(*mImage, mSrc, mMap);
    case Kind::Line:
        return raster.Line(mX1, mY1, mX2, mY2);
    }
}

void RasterOp::PrepareSource(const Raster& raster) const {
    if (mImage)
        raster.PrepareSource(*mImage, Blits());
}

void RasterOp::Rows(const Raster& raster, int& top, int& bottom) const {
    const Rect& clip = raster.GetClip();
    switch (mKind) {
    case Kind::Fill:
    case Kind::Blit:
    case Kind::Stretch:
        // A Blit draws at most the part's rows from y, a Stretch the rectangle's.
        return rows_between(double(mY), double(mY) + double(std::max<int64_t>(mHeight, 0)), clip, top, bottom);
    case Kind::Map: {
        // An affine map turns the part into a parallelogram, so its four corners bound it. Bit 0
        // of `corner` picks the right edge and bit 1 the bottom one. If every y is NaN, both
        // bounds stay infinite and the range comes out empty.
        double low = INFINITY, high = -INFINITY;
        for (int corner = 0; corner < 4; ++corner) {
            const double u = mSrc.mX + ((corner & 1) ? double(mSrc.mWidth) : 0.0);
            const double v = mSrc.mY + ((corner & 2) ? double(mSrc.mHeight) : 0.0);
            const double y = mMap.mYu * u + mMap.mYv * v + mMap.mY0;
            low = std::min(low, y), high = std::max(high, y);
        }
        return rows_between(low, high, clip, top, bottom);
    }
    case Kind::Line:
        return rows_between(std::min(mY1, mY2), std::max(mY1, mY2), clip, top, bottom);
    }
}

} // namespace Sexy
