// The drawing context: one software rasteriser that draws into a MemoryImage (the screen's back
// buffer, or any image in tests). State (colour, draw mode, colourising, font, clip, origin) stays
// until it is changed; PushState/PopState save and restore all of it.
//
// Rules the game relies on:
// - Images are tinted by the current colour, its alpha included, only while colourising is on; while
//   it is off they keep their own colours and the colour's alpha has no effect on them.
// - FillRect, lines and text always use the current colour, alpha included.
// - SetClipRect replaces the clip (in translated coordinates), limited only by the destination.
// - DrawString's y is the baseline.
// - A positive DrawImageRotated angle turns counter-clockwise on the screen.
// - Positions of DrawImageCel and DrawImageRotated are integers; sampling is nearest-neighbour.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Rect.h"
#include "platform/graphics/Transform.h"

namespace Sexy {

class Image;
class MemoryImage;
class Font;
class Raster;
class RasterBatch;
class RasterOp;

class Graphics {
public:
    enum DrawMode { DRAWMODE_NORMAL = 0, DRAWMODE_ADDITIVE = 1 };

    // Draws into `dest`, which must outlive the context. Clip = the whole destination.
    explicit Graphics(MemoryImage* dest);
    Graphics(const Graphics&) = default;   // a copy has the same state and its own state stack
    Graphics& operator=(const Graphics&) = default;
    virtual ~Graphics() = default;

    MemoryImage* GetDestImage() const { return mDest; }

    // While a batch is set, the draw calls are kept in it, to be drawn when it is drawn; null draws
    // at once. Copies of this context made meanwhile keep theirs in the same batch.
    void SetBatch(RasterBatch* batch) { mBatch = batch; }
    RasterBatch* GetBatch() const { return mBatch; }

    void SetColor(const Color& color) { mState.mColor = color; }
    const Color& GetColor() const { return mState.mColor; }
    void SetDrawMode(int mode) { mState.mDrawMode = mode; }
    int GetDrawMode() const { return mState.mDrawMode; }
    void SetColorizeImages(bool on) { mState.mColorizeImages = on; }
    bool GetColorizeImages() const { return mState.mColorizeImages; }
    void SetFont(Font* font) { mState.mFont = font; }
    Font* GetFont() const { return mState.mFont; }

    // Moves the origin by (dx, dy); later positions are relative to it.
    void Translate(int dx, int dy);
    int GetTransX() const { return mState.mTransX; }
    int GetTransY() const { return mState.mTransY; }

    // The clip, the fill, the text and the image calls the play fields and the overlay use are
    // virtual, so a test can record what a draw does and in which order.
    virtual void SetClipRect(int x, int y, int width, int height);
    void SetClipRect(const Rect& rect) { SetClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    void ClearClipRect();                 // the whole destination again
    Rect GetClipRect() const;             // in translated coordinates

    void PushState();
    void PopState();                      // no effect on an empty stack

    virtual void FillRect(int x, int y, int width, int height);
    void FillRect(const Rect& rect) { FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    void DrawRect(int x, int y, int width, int height);   // 1-pixel outline inside the rectangle
    // Anti-aliased line in the current colour; both end points are covered.
    void DrawLineAA(double x1, double y1, double x2, double y2);

    // The current font's text with its baseline at y; nothing without a font.
    virtual void DrawString(const std::string& text, int x, int y);

    void DrawImage(Image* image, int x, int y);
    void DrawImage(Image* image, int x, int y, const Rect& src);
    // The source rectangle stretched into the destination rectangle.
    void DrawImage(Image* image, const Rect& dest, const Rect& src);
    virtual void DrawImageCel(Image* image, int x, int y, int cel);
    void DrawImageCel(Image* image, int x, int y, int col, int row);
    virtual void DrawImageCelStretched(Image* image, const Rect& dest, int cel);
    void DrawImageStretched(Image* image, int x, int y, int width, int height);
    // The source rectangle rotated by `radians` about (x + rot_x, y + rot_y), the image's top-left at (x, y).
    virtual void DrawImageRotated(Image* image, int x, int y, double radians, int rot_x, int rot_y, const Rect& src);
    void DrawImageRotated(Image* image, int x, int y, double radians, int rot_x, int rot_y);
    void DrawImageRotated(Image* image, int x, int y, double radians);   // about the image's centre
    // The whole image transformed about its centre, which lands on (x, y).
    void DrawImageTransform(Image* image, const Transform& transform, float x, float y);
    // The same as DrawImageTransform: callers that ask for the 3D path get the one rasteriser too.
    void DrawImageTransformF(Image* image, const Transform& transform, float x, float y);

private:
    struct State {
        Color mColor = Color::White;
        int mDrawMode = DRAWMODE_NORMAL;
        bool mColorizeImages = false;
        Font* mFont = nullptr;
        int mTransX = 0;
        int mTransY = 0;
        Rect mClip;                        // in destination pixels
    };

    // A rasteriser over the destination with the current clip, mode, colour and colourising.
    Raster MakeRaster() const;
    // Draws the call through such a rasteriser, or keeps it in the batch.
    void Draw(const RasterOp& op);

    MemoryImage* mDest;
    RasterBatch* mBatch = nullptr;
    State mState;
    std::vector<State> mStack;
};

} // namespace Sexy
