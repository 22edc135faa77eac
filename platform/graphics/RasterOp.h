// One draw call of the rasteriser kept as plain data, so that it can be drawn later, or drawn in
// parts over separate rows: what Raster's Fill, Blit, Stretch, Map and Line take.
#pragma once
#include <cstdint>

#include "platform/graphics/Raster.h"
#include "platform/graphics/Rect.h"

namespace Sexy {

class MemoryImage;

class RasterOp {
public:
    static RasterOp Fill(int64_t x, int64_t y, int64_t width, int64_t height);
    static RasterOp Blit(const MemoryImage& image, const Rect& src, int64_t x, int64_t y);
    static RasterOp Stretch(const MemoryImage& image, const Rect& src, int64_t x, int64_t y, int64_t width,
                            int64_t height);
    static RasterOp Map(const MemoryImage& image, const Rect& src, const Raster::Affine& to_dest);
    static RasterOp Line(double x1, double y1, double x2, double y2);

    // Draws the call through `raster`.
    void Run(Raster& raster) const;
    // Works out on the calling thread what the call reads of what its image keeps about its pixels.
    void PrepareSource(const Raster& raster) const;
    // Rows [top, bottom) of the destination that the call may touch under `raster`'s clip: every
    // row it draws lies inside, perhaps a few more. Empty (top == bottom) when it draws nothing.
    void Rows(const Raster& raster, int& top, int& bottom) const;

private:
    enum class Kind { Fill, Blit, Stretch, Map, Line };
    explicit RasterOp(Kind kind) : mKind(kind) {}
    // A Stretch to the part's own size draws as a Blit does.
    bool Blits() const;

    Kind mKind;
    const MemoryImage* mImage = nullptr;
    Rect mSrc;
    int64_t mX = 0, mY = 0, mWidth = 0, mHeight = 0;   // position and size, Fill, Blit and Stretch
    Raster::Affine mMap;                               // Map
    double mX1 = 0, mY1 = 0, mX2 = 0, mY2 = 0;        // Line
};

} // namespace Sexy
