// The concrete image of the platform: 32-bit ARGB words (byte 0 blue, byte 3 alpha), not premultiplied.
// Loaded images keep their exact values whatever colour depth the game asks for.
// What the rasteriser derives from the pixels (the additive copy, the range of alphas) is kept
// with the image and dropped whenever its pixels change.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/graphics/Image.h"

namespace Sexy {

class MemoryImage : public Image {
public:
    MemoryImage() = default;
    MemoryImage(int width, int height);   // transparent black pixels

    // width * height ARGB words, row by row from the top-left corner; null for an image of no pixels.
    // Handing out writable pixels counts as a change (as BitsChanged does); code that keeps the
    // pointer and writes through it after drawing the image calls BitsChanged once it has written.
    uint32_t* GetBits();
    const uint32_t* GetBits() const;
    // Tells the image that its pixels were changed through GetBits (drops derived data).
    void BitsChanged();
    // The image becomes width x height with a copy of `bits`. `commit` has no effect here.
    void SetBits(const uint32_t* bits, int width, int height, bool commit = true);
    // Resizes to width x height of transparent black.
    void Create(int width, int height);

    // Keeps a palette of at most 256 colours when the image has no more distinct values; GetBits is unchanged.
    void ConvertToPalette();
    bool IsPalettized() const { return !mPalette.empty(); }

    // What the additive blend adds for each pixel: every colour times the pixel's alpha / 255,
    // rounded down, and 0 for alpha, so that drawing additively is one saturating add per channel.
    // Made on the first call after a change and kept until the next (as many bytes as the pixels);
    // null for an image of no pixels.
    const uint32_t* GetAdditiveBits() const;
    // The lowest and the highest alpha of the pixels (255 and 0 for an image of no pixels), worked
    // out on the first call after a change.
    struct AlphaRange {
        uint8_t low = 255, high = 0;
    };
    AlphaRange GetAlphaRange() const;
    // Whether every pixel has alpha 255.
    bool IsOpaque() const { return GetAlphaRange().low == 255; }
    // Whether every pixel that shows (alpha above 0) is white, as the particles' images are, worked
    // out on the first call after a change.
    bool IsWhite() const;

    // Counts BitsChanged calls, so that caches of derived data know when to refresh.
    unsigned GetBitsVersion() const { return mBitsVersion; }

    // Texture-format flags: 4 asks for 16-bit textures, 8 for 32-bit ones. Stored only: one renderer, 32 bits.
    int mTextureFlags = 0;

private:
    std::vector<uint32_t> mBits;
    std::vector<uint32_t> mPalette;
    unsigned mBitsVersion = 0;
    mutable std::vector<uint32_t> mAdditiveBits;   // valid while mAdditiveValid
    mutable bool mAdditiveValid = false;
    mutable AlphaRange mAlphaRange;                // valid while mAlphaRangeValid
    mutable bool mAlphaRangeValid = false;
    mutable bool mWhite = false;                   // valid while mWhiteValid
    mutable bool mWhiteValid = false;
};

} // namespace Sexy
