/*
 * Turns each drawing call into a RasterOp in destination pixels and hands it, with a raster made
 * from the current state, to the batch if one is set or else runs it at once. Positions get the
 * translation added on the way, and the image calls funnel into a few overloads that check for a
 * destination and for usable pixels. Colour, mode, clip, font and origin sit in one state record,
 * which the state stack copies whole. The clip is kept in destination pixels, so a later
 * translation does not move it.
 */
#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Font.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/graphics/Raster.h"
#include "platform/graphics/RasterBatch.h"
#include "platform/graphics/RasterOp.h"

namespace Sexy {

namespace {

uint8_t clamp_channel(int v) { return uint8_t(std::clamp(v, 0, 255)); }

// The pixels of a drawable image, or null: only memory images with pixels can be drawn.
const MemoryImage* drawable(Image* image) {
    // dynamic_cast of a null pointer gives null, so callers need no null test of their own.
    const MemoryImage* memory = dynamic_cast<const MemoryImage*>(image);
    return memory && memory->GetBits() ? memory : nullptr;
}

Rect bounds_of(const MemoryImage* image) {
    return image ? Rect(0, 0, image->GetWidth(), image->GetHeight()) : Rect();
}

// A grid count of 0 or less is taken as 1, the same rule Image uses for cel sizes.
bool valid_cel(const Image* image, int col, int row) {
    return col >= 0 && row >= 0 && col < std::max(image->mNumCols, 1) && row < std::max(image->mNumRows, 1);
}

} // namespace

Graphics::Graphics(MemoryImage* dest) : mDest(dest) { mState.mClip = bounds_of(dest); }

// Dereferences mDest, so the draw calls test it before they reach Draw. Channels are clamped here
// because the state keeps them as given: an alpha of 300 paints as 255.
Raster Graphics::MakeRaster() const {
    Raster::Paint paint;
    paint.mAdditive = mState.mDrawMode == DRAWMODE_ADDITIVE;
    paint.mColorize = mState.mColorizeImages;
    paint.mRed = clamp_channel(mState.mColor.mRed);
    paint.mGreen = clamp_channel(mState.mColor.mGreen);
    paint.mBlue = clamp_channel(mState.mColor.mBlue);
    paint.mAlpha = clamp_channel(mState.mColor.mAlpha);
    return Raster(*mDest, mState.mClip, paint);
}

// The raster is made at the time of the call even when batching, from the clip and colour that are
// current then.
void Graphics::Draw(const RasterOp& op) {
    Raster raster = MakeRaster();
    if (mBatch)
        mBatch->Add(raster, op);
    else
        op.Run(raster);
}

void Graphics::Translate(int dx, int dy) {
    mState.mTransX += dx;
    mState.mTransY += dy;
}

void Graphics::SetClipRect(int x, int y, int width, int height) {
    mState.mClip = Raster::ClipTo(bounds_of(mDest), int64_t(x) + mState.mTransX, int64_t(y) + mState.mTransY,
                                  width, height);
}

void Graphics::ClearClipRect() { mState.mClip = bounds_of(mDest); }

// Subtracts the present translation, not the one in force when the clip was set: a clip set at x
// 10 under translation 5 is kept as 15, and after Translate(5, 0) it reads back as 5.
Rect Graphics::GetClipRect() const {
    const Rect& c = mState.mClip;
    return Rect(c.mX - mState.mTransX, c.mY - mState.mTransY, c.mWidth, c.mHeight);
}

// The destination and the batch lie outside the state, so pushing and popping leave them alone.
void Graphics::PushState() { mStack.push_back(mState); }

void Graphics::PopState() {
    if (mStack.empty())
        return;
    mState = mStack.back();
    mStack.pop_back();
}

void Graphics::FillRect(int x, int y, int width, int height) {
    if (mDest)
        Draw(RasterOp::Fill(int64_t(x) + mState.mTransX, int64_t(y) + mState.mTransY, width, height));
}

void Graphics::DrawRect(int x, int y, int width, int height) {
    if (!mDest || width <= 0 || height <= 0)
        return;
    // Four edges that never overlap, so a translucent colour covers each pixel once.
    const int64_t left = int64_t(x) + mState.mTransX, top = int64_t(y) + mState.mTransY;
    // Width 4 and height 3 give two rows of 4 pixels and two sides of 1, 10 in all. Height 1 draws
    // the top row alone, and width 1 skips the right side, which would repeat the left.
    Draw(RasterOp::Fill(left, top, width, 1));
    if (height > 1)
        Draw(RasterOp::Fill(left, top + height - 1, width, 1));
    if (height > 2) {
        Draw(RasterOp::Fill(left, top + 1, 1, height - 2));
        if (width > 1)
            Draw(RasterOp::Fill(left + width - 1, top + 1, 1, height - 2));
    }
}

void Graphics::DrawLineAA(double x1, double y1, double x2, double y2) {
    if (mDest)
        Draw(RasterOp::Line(x1 + mState.mTransX, y1 + mState.mTransY, x2 + mState.mTransX, y2 + mState.mTransY));
}

void Graphics::DrawString(const std::string& text, int x, int y) {
    if (mState.mFont)
        mState.mFont->DrawString(this, x, y, text);
}

void Graphics::DrawImage(Image* image, int x, int y) {
    if (image)
        DrawImage(image, x, y, Rect(0, 0, image->GetWidth(), image->GetHeight()));
}

void Graphics::DrawImage(Image* image, int x, int y, const Rect& src) {
    const MemoryImage* pixels = drawable(image);
    if (mDest && pixels)
        Draw(RasterOp::Blit(*pixels, src, int64_t(x) + mState.mTransX, int64_t(y) + mState.mTransY));
}

void Graphics::DrawImage(Image* image, const Rect& dest, const Rect& src) {
    const MemoryImage* pixels = drawable(image);
    if (mDest && pixels)
        Draw(RasterOp::Stretch(*pixels, src, int64_t(dest.mX) + mState.mTransX, int64_t(dest.mY) + mState.mTransY,
                               dest.mWidth, dest.mHeight));
}

// Cel 7 of a 3-column image becomes column 1, row 2. A number past the last cel gives a row
// outside the grid, which the other overload rejects, so nothing is drawn.
void Graphics::DrawImageCel(Image* image, int x, int y, int cel) {
    if (image && cel >= 0)
        DrawImageCel(image, x, y, cel % std::max(image->mNumCols, 1), cel / std::max(image->mNumCols, 1));
}

void Graphics::DrawImageCel(Image* image, int x, int y, int col, int row) {
    if (image && valid_cel(image, col, row))
        DrawImage(image, x, y, image->GetCelRect(col, row));
}

void Graphics::DrawImageCelStretched(Image* image, const Rect& dest, int cel) {
    if (!image || cel < 0)
        return;
    const int cols = std::max(image->mNumCols, 1);
    // GetCelRect does no range test, so the cel is checked before its rectangle is used.
    if (valid_cel(image, cel % cols, cel / cols))
        DrawImage(image, dest, image->GetCelRect(cel));
}

void Graphics::DrawImageStretched(Image* image, int x, int y, int width, int height) {
    if (image)
        DrawImage(image, Rect(x, y, width, height), Rect(0, 0, image->GetWidth(), image->GetHeight()));
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double radians, int rot_x, int rot_y, const Rect& src) {
    const MemoryImage* pixels = drawable(image);
    if (!mDest || !pixels)
        return;
    // Image offset (a, b) from the rotation centre lands at (a cos + b sin, -a sin + b cos) from the
    // centre on the screen: counter-clockwise for a positive angle, y pointing down.
    const double c = std::cos(radians), s = std::sin(radians);
    const double centre_x = double(x) + mState.mTransX + rot_x, centre_y = double(y) + mState.mTransY + rot_y;
    // The rotation centre in whole-image coordinates, which the map works in; hence src's corner
    // is added to the offset.
    const double origin_u = double(src.mX) + rot_x, origin_v = double(src.mY) + rot_y;
    Raster::Affine map;
    map.mXu = c;
    map.mXv = s;
    // The offset that makes the map send the origin point exactly onto the centre. At a quarter
    // turn c is 0 and s is 1, so the image offset (1, 0) lands at (0, -1), straight up.
    map.mX0 = centre_x - (c * origin_u + s * origin_v);
    map.mYu = -s;
    map.mYv = c;
    map.mY0 = centre_y - (-s * origin_u + c * origin_v);
    Draw(RasterOp::Map(*pixels, src, map));
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double radians, int rot_x, int rot_y) {
    if (image)
        DrawImageRotated(image, x, y, radians, rot_x, rot_y, Rect(0, 0, image->GetWidth(), image->GetHeight()));
}

// The centre is halved as an integer: an image 5 wide turns about column 2.
void Graphics::DrawImageRotated(Image* image, int x, int y, double radians) {
    if (image)
        DrawImageRotated(image, x, y, radians, image->GetWidth() / 2, image->GetHeight() / 2);
}

void Graphics::DrawImageTransform(Image* image, const Transform& transform, float x, float y) {
    const MemoryImage* pixels = drawable(image);
    if (!mDest || !pixels)
        return;
    // Screen = position + transform(image point - image centre).
    const auto& m = transform.m;
    // These halves keep their fraction: a width of 5 gives 2.5.
    const double cu = pixels->GetWidth() * 0.5, cv = pixels->GetHeight() * 0.5;
    Raster::Affine map;
    map.mXu = m[0][0];
    map.mXv = m[0][1];
    // With an identity transform, no translation, x 10 and an image 4 wide this is 10 - 2 = 8, so
    // the left edge lands at 8 and the middle on 10.
    map.mX0 = double(x) + mState.mTransX + m[0][2] - m[0][0] * cu - m[0][1] * cv;
    map.mYu = m[1][0];
    map.mYv = m[1][1];
    map.mY0 = double(y) + mState.mTransY + m[1][2] - m[1][0] * cu - m[1][1] * cv;
    Draw(RasterOp::Map(*pixels, bounds_of(pixels), map));
}

void Graphics::DrawImageTransformF(Image* image, const Transform& transform, float x, float y) {
    DrawImageTransform(image, transform, x, y);
}

} // namespace Sexy
