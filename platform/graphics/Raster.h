// The pixel workings behind Graphics: fills, copies, stretched and affine-mapped images and
// anti-aliased lines, blended into a MemoryImage under a clip with one draw call's paint.
// Positions are destination pixels (the origin already applied); every operation clips to the clip
// rectangle before it touches a pixel, so no position, however large, writes outside it.
// Blending (ARGB words, not premultiplied), with a = source alpha (times colour alpha / 255 when
// colourising):
//   normal:   rgb = (src * a + dst * (255 - a) + 127) / 255,  alpha = a + dst.a * (255 - a) / 255
//   additive: rgb = min(255, dst + src * a / 255),            alpha unchanged
// Fills and lines take the colour itself as the source, whatever the colourising flag.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/graphics/Rect.h"

namespace Sexy {

class MemoryImage;

class Raster {
public:
    // How one draw call mixes its pixels in; colour channels already clamped to 0-255.
    struct Paint {
        bool mAdditive = false;
        bool mColorize = false;   // image pixels scaled by the colour, alpha included
        uint8_t mRed = 255;
        uint8_t mGreen = 255;
        uint8_t mBlue = 255;
        uint8_t mAlpha = 255;
    };

    // Image pixel coordinates (u, v) to destination coordinates:
    // x = mXu * u + mXv * v + mX0, y = mYu * u + mYv * v + mY0.
    struct Affine {
        double mXu = 1, mXv = 0, mX0 = 0;
        double mYu = 0, mYv = 1, mY0 = 0;
    };

    // Draws into `dest` inside `clip`, which is cut to the destination; one without pixels takes nothing.
    // Taking the destination's pixels marks them changed, so a raster is made for each draw call.
    Raster(MemoryImage& dest, const Rect& clip, const Paint& paint);

    // The rectangle in the paint's colour.
    void Fill(int64_t x, int64_t y, int64_t width, int64_t height);
    // The part `src` of the image (cut to the image) with src's top-left at (x, y).
    void Blit(const MemoryImage& image, const Rect& src, int64_t x, int64_t y);
    // The part `src` stretched into the rectangle, nearest pixel centre; source pixels outside
    // the image are left out.
    void Stretch(const MemoryImage& image, const Rect& src, int64_t x, int64_t y, int64_t width,
                 int64_t height);
    // The part `src` (cut to the image) mapped by `to_dest`; each destination pixel whose centre
    // maps into it takes the source pixel under that point. A singular map draws nothing.
    void Map(const MemoryImage& image, const Rect& src, const Affine& to_dest);
    // A Wu line through pixel centres (integer coordinates), both end pixels fully covered.
    void Line(double x1, double y1, double x2, double y2);

    // Draws only rows [top, bottom) of what later calls would draw, each pixel as the whole draw
    // would have it: positions and samples are still worked out from the clip. Rasters over
    // separate rows of one destination can then draw on separate threads.
    void LimitRows(int top, int bottom);
    // The clip, cut to the destination.
    const Rect& GetClip() const { return mClip; }
    // Works out on the calling thread what drawing `image` with this paint reads of what the image
    // keeps about its pixels (as a Blit when `blit`), so that rasters on other threads only read it.
    void PrepareSource(const MemoryImage& image, bool blit) const;

    // Chooses the widest kernels of at most `pixels` a step that the processor has: 16 (spans, with
    // AVX-512BW), 8 (AVX2) or 4 (SSE2). The widest it has are in force at start. Returns the width
    // now in force. Pixels are the same whichever is chosen.
    static int SetVectorWidth(int pixels);

    // What the additive blend adds for each of `count` pixels of `src`, into `out`: every colour
    // times the pixel's alpha / 255 rounded down, 0 for alpha (an image's additive copy).
    static void AdditiveTerms(const uint32_t* src, uint32_t* out, size_t count);
    // The lowest and the highest alpha of `count` pixels (255 and 0 when there are none).
    static void AlphaRange(const uint32_t* bits, size_t count, uint8_t& low, uint8_t& high);

    // The part of (x, y, width, height) inside `bounds`; an empty rectangle when they do not meet.
    static Rect ClipTo(const Rect& bounds, int64_t x, int64_t y, int64_t width, int64_t height);

private:
    void AddSpan(uint32_t* dst, const uint32_t* terms, int count) const;
    // `translucent` when no pixel of the span is transparent or opaque, so that no shortcut applies.
    void BlendSpan(uint32_t* dst, const uint32_t* src, int count, bool translucent = false) const;
    void FillSpan(uint32_t* dst, int count) const;
    void Plot(int64_t x, int64_t y, double coverage);
    // Mixes image pixels in by tables: destination column x0 + k takes source column cols[k] for
    // k in [first, last) (never decreasing), destination row y0 + j source row rows[j] (-1: none).
    void MixTables(const MemoryImage& image, const int* cols, int first, int last, int x0, int y0,
                   const int64_t* rows, int row_count);
    uint32_t* Row(int y) const { return mBits + int64_t(y) * mStride; }

    const MemoryImage* mDest;
    uint32_t* mBits;
    int mStride;
    Rect mClip;
    int mRowTop, mRowBottom;   // the rows drawn, inside the clip
    Paint mPaint;
    uint32_t mSolid;   // the paint's colour as a source pixel, alpha included
};

} // namespace Sexy
