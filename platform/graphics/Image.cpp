/*
 * Finds the pixel rectangle of a cel; with 3 columns, cel 7 is column 1, row 2.
 */
#include "platform/graphics/Image.h"

namespace Sexy {

Rect Image::GetCelRect(int cel) const {
    int cols = mNumCols > 0 ? mNumCols : 1;
    return GetCelRect(cel % cols, cel / cols);
}

Rect Image::GetCelRect(int col, int row) const {
    int w = GetCelWidth(), h = GetCelHeight();
    return Rect(col * w, row * h, w, h);
}

} // namespace Sexy
