// A push button drawn from up to seven images and a text label, reporting to a ButtonListener.
//
// Drawing, bottom to top, everything stretched to the button's current rectangle (the interface
// animates buttons through Resize alone): the base image (the down image while pressed with the
// pointer over it, else the over image while hovered, else the button image; a missing one falls
// back to the button image), the label (its shadow first, 2 pixels right and down), the three
// overlay images (the third one times mOverlayFade) and, while mHighlight is set, the highlight
// image added at clamp(mHighlightLevel, 0, 1). Every alpha is multiplied by the opacity. Without
// any button image a plain bevelled box is drawn in the outline and background colours.
#pragma once
#include <string>

#include "platform/widgets/Widget.h"

namespace Sexy {

class ButtonListener;
class Font;
class Image;

class ButtonWidget : public Widget {
public:
    // Colour slots and their defaults (SetColor / GetColor).
    enum {
        COLOR_LABEL = 0,            // black
        COLOR_LABEL_HILITE = 1,     // black; the label while the pointer is over the button
        COLOR_DARK_OUTLINE = 2,     // black
        COLOR_LIGHT_OUTLINE = 3,    // white
        COLOR_MEDIUM_OUTLINE = 4,   // 132 grey
        COLOR_BKG = 5,              // 212 grey
        COLOR_LABEL_SHADOW = 6,     // black
        NUM_COLORS = 7
    };

    // The listener may be null; it is not owned.
    ButtonWidget(int id, ButtonListener* listener);

    void SetFont(Font* font) { mFont = font; MarkDirty(); }   // not owned; null draws no label

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;

    int mId;
    ButtonListener* mButtonListener;
    Font* mFont = nullptr;
    std::string mLabel;
    // Images, none owned; each may be null.
    Image* mButtonImage = nullptr;
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mOverlayImage = nullptr;   // first overlay
    Image* mTintImage = nullptr;      // second overlay
    Image* mTopImage = nullptr;       // third overlay, drawn at mOverlayFade
    Image* mHighlightImage = nullptr;
    double mOverlayFade = 1.0;        // 0 hides the third overlay
    bool mDoFinger = false;           // hand cursor while hovered
    bool mBtnNoDraw = false;          // no images drawn, only the label
    bool mUnclippedLabel = false;     // the label is clipped to the window instead of the button
    bool mLabelShadow = false;

private:
    void DrawBevel(Graphics* g, bool pressed) const;
    void DrawLabel(Graphics* g) const;
    bool IsPressedOver() const { return mIsDown && mIsOver && !mDisabled; }
};

} // namespace Sexy
