// Images as the game sees them: a size and a grid of cels (cel = row * columns + column).
// The base holds no pixels; MemoryImage is the one concrete kind.
#pragma once
#include "platform/graphics/Rect.h"

namespace Sexy {

class Image {
public:
    Image() = default;
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    virtual ~Image() = default;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetCelWidth() const { return mWidth / (mNumCols > 0 ? mNumCols : 1); }
    int GetCelHeight() const { return mHeight / (mNumRows > 0 ? mNumRows : 1); }
    // The source rectangle of cel number `cel` (row * columns + column).
    Rect GetCelRect(int cel) const;
    Rect GetCelRect(int col, int row) const;

    int mWidth = 0;
    int mHeight = 0;
    int mNumRows = 1;
    int mNumCols = 1;
};

} // namespace Sexy
