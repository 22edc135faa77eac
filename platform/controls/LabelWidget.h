// A text label with an optional image, as the interface shows titles, hints, icons and pictures.
// It never takes mouse input.
//
// Image: the current cel stretched to the rectangle (to the whole window with mFill), moved by the
// offsets, turned by mAngle (radians, positive counter-clockwise) about the rotation centre (image
// pixels, scaled with the stretch), added with mAdditive, tinted by mColorizeColor with mColorize.
// With mCrossFade the previous cel is drawn over the current one at mCrossFadeBlend.
//
// Text, over the image: byte 10 and the two characters backslash and n break lines, byte 13 is
// ignored. mJustify places each line (-1 left, 0 centred, 1 right). With mWordWrap the text wraps
// at the widget width on blanks and the wrapped block is placed by mJustify with its lines flush
// left; mWrapCentered centres each line instead; a non-zero mWrapJustify spreads every wrapped line
// but a paragraph's last to the full width. Lines are the font's line spacing apart and the block
// is centred vertically. With mShadow the text is drawn first in colour 1 at +2, +2; the text
// itself is colour 0. mOverdraw lifts the clip to the widget, mUnclipped does too and never wraps.
// Every alpha is multiplied by the opacity.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/widgets/Widget.h"

namespace Sexy {

class Font;
class Image;

class LabelWidget : public Widget {
public:
    enum { COLOR_TEXT = 0, COLOR_SHADOW = 1 };

    explicit LabelWidget(int id);

    void SetFont(Font* font) { mFont = font; MarkDirty(); }   // not owned
    void SetText(const char* text);                            // null keeps the present text
    void SetText(const std::string& text);
    const std::string& GetText() const { return mText; }

    void Draw(Graphics* g) override;

    int mId;
    Font* mFont = nullptr;
    std::string mText;
    int mJustify = 0;                 // -1 left, 0 centred, 1 right
    bool mWordWrap = false;
    bool mWrapCentered = false;
    int mWrapJustify = 0;
    bool mOverdraw = false;
    bool mUnclipped = false;
    bool mShadow = false;
    bool mFill = false;
    int mWindowWidth = 0;             // the window for mFill and the lifted clips; 0: the application's
    int mWindowHeight = 0;

    Image* mImage = nullptr;          // not owned
    int mCel = 0;
    bool mAdditive = false;
    bool mColorize = false;
    Color mColorizeColor = Color::White;   // its alpha is not used: the opacity gives the alpha
    bool mCrossFade = false;
    int mPrevCel = 0;
    double mCrossFadeBlend = 0.0;     // 0 to 1: how much of the previous cel shows
    int mOffsetX = 0;
    int mOffsetY = 0;
    double mAngle = 0.0;
    int mRotCenterX = 0;
    int mRotCenterY = 0;

private:
    struct Line {
        std::string text;
        bool paragraph_end;           // ended by a line break or the end of the text
    };
    std::vector<Line> LayoutLines() const;
    Rect WindowRect(const Graphics* g) const;
    void DrawImageLayer(Graphics* g);
    void DrawCel(Graphics* g, int cel, const Rect& dest, double alpha);
    Image* ScaledCel(int cel, const Rect& src, int width, int height);
    void DrawTextLayer(Graphics* g) const;
    void DrawLine(Graphics* g, const Line& line, int x, int baseline, bool spread) const;

    // The current cel scaled to the rectangle, kept for rotated drawing of a stretched label.
    struct ScaledCache {
        const Image* source = nullptr;
        unsigned version = 0;
        int cel = -1, width = 0, height = 0;
        MemoryImage image;
    } mScaled;
};

} // namespace Sexy
