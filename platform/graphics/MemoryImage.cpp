/*
 * Holds an image's pixels and the data worked out from them. Replacing the pixels or handing out a
 * writable pointer goes through BitsChanged, which drops the palette and marks the cached values
 * stale. The const getters rebuild a stale value on request and reuse it until the next change.
 */
#include "platform/graphics/MemoryImage.h"

#include <algorithm>
#include <unordered_map>

#include "platform/graphics/Raster.h"

namespace Sexy {

MemoryImage::MemoryImage(int width, int height) { Create(width, height); }

uint32_t* MemoryImage::GetBits() {
    BitsChanged();
    return mBits.empty() ? nullptr : mBits.data();
}

const uint32_t* MemoryImage::GetBits() const { return mBits.empty() ? nullptr : mBits.data(); }

void MemoryImage::BitsChanged() {
    mPalette.clear();
    mAdditiveValid = false;
    mAlphaRangeValid = false;
    mWhiteValid = false;
    ++mBitsVersion;
}

void MemoryImage::Create(int width, int height) {
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mBits.assign(size_t(mWidth) * size_t(mHeight), 0);
    BitsChanged();
}

void MemoryImage::SetBits(const uint32_t* bits, int width, int height, bool /*commit*/) {
    if (!bits)
        return Create(width, height);
    // Copied straight in, not over transparent black first: the headless window's present takes
    // the screen this way every frame.
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mBits.assign(bits, bits + size_t(mWidth) * size_t(mHeight));
    BitsChanged();
}

void MemoryImage::ConvertToPalette() {
    std::unordered_map<uint32_t, int> seen;
    for (uint32_t v : mBits) {
        // The index is the map's size before insertion, so colours A, B, A get 0 and 1. The 257th
        // distinct colour ends the search with mPalette untouched.
        if (seen.emplace(v, int(seen.size())).second && seen.size() > 256)
            return;
    }
    mPalette.assign(seen.size(), 0);
    for (const auto& [value, index] : seen)
        mPalette[size_t(index)] = value;
}

const uint32_t* MemoryImage::GetAdditiveBits() const {
    if (mBits.empty())
        return nullptr;
    // The const getters fill their caches without a lock, so threads sharing an image need them
    // made beforehand.
    if (!mAdditiveValid) {
        mAdditiveBits.resize(mBits.size());
        Raster::AdditiveTerms(mBits.data(), mAdditiveBits.data(), mBits.size());
        mAdditiveValid = true;
    }
    return mAdditiveBits.data();
}

MemoryImage::AlphaRange MemoryImage::GetAlphaRange() const {
    if (!mAlphaRangeValid) {
        Raster::AlphaRange(mBits.data(), mBits.size(), mAlphaRange.low, mAlphaRange.high);
        mAlphaRangeValid = true;
    }
    return mAlphaRange;
}

bool MemoryImage::IsWhite() const {
    if (!mWhiteValid) {
        mWhite = std::all_of(mBits.begin(), mBits.end(),
                             [](uint32_t p) { return p < 0x01000000u || (p & 0xFFFFFFu) == 0xFFFFFFu; });
        mWhiteValid = true;
    }
    return mWhite;
}

} // namespace Sexy
