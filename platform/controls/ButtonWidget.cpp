/*
 * Draws a push button from images or, lacking them, as a bevelled box, and reports mouse actions
 * to its listener by id. Draw reads the hover, press and disabled state afresh, so the mouse
 * handlers only mark the widget dirty and pass the news on. A button may have no listener, font or
 * images.
 */
#include "platform/controls/ButtonWidget.h"

#include <algorithm>

#include "platform/controls/ButtonListener.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "platform/widgets/WidgetManager.h"

namespace Sexy {

namespace {

Rect WholeImage(const Image* image) { return Rect(0, 0, image->GetWidth(), image->GetHeight()); }

} // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mButtonListener(listener) {
    mColors = {Color(0, 0, 0),       Color(0, 0, 0),       Color(0, 0, 0), Color(255, 255, 255),
               Color(132, 132, 132), Color(212, 212, 212), Color(0, 0, 0)};
}

// Paints from back to front: base, label, overlay and tint, top image, then the additive
// highlight. With mBtnNoDraw set only the label appears, as for a button whose picture is part of
// the background.
void ButtonWidget::Draw(Graphics* g) {
    const Rect bounds(0, 0, mWidth, mHeight);
    if (!mBtnNoDraw) {
        Image* base = mButtonImage;
        if (IsPressedOver() && mDownImage != nullptr)
            base = mDownImage;
        else if (mIsOver && !mDisabled && mOverImage != nullptr)
            base = mOverImage;
        // A null base here implies a null mButtonImage, so WholeImage gets a real image. A button
        // with only a down image shows the bevel until it is pressed.
        if (mButtonImage == nullptr && base == nullptr)
            DrawBevel(g, IsPressedOver());
        else
            DrawImageFaded(g, base, bounds, WholeImage(base), mOpacity);
    }

    DrawLabel(g);

    if (mBtnNoDraw)
        return;
    for (Image* overlay : {mOverlayImage, mTintImage})
        if (overlay != nullptr)
            DrawImageFaded(g, overlay, bounds, WholeImage(overlay), mOpacity);
    // The fade is held to 0..1 before it scales the opacity: at opacity 0.5 a fade of 0.4 draws at
    // 0.2, and a fade of 3 at 0.5.
    if (mTopImage != nullptr)
        DrawImageFaded(g, mTopImage, bounds, WholeImage(mTopImage), mOpacity * std::clamp(mOverlayFade, 0.0, 1.0));
    if (mHighlight && mHighlightImage != nullptr)
        DrawImageFaded(g, mHighlightImage, bounds, WholeImage(mHighlightImage),
                       mOpacity * std::clamp(mHighlightLevel, 0.0, 1.0), Graphics::DRAWMODE_ADDITIVE);
}

void ButtonWidget::DrawBevel(Graphics* g, bool pressed) const {
    if (mWidth <= 0 || mHeight <= 0)
        return;
    g->SetColor(Faded(GetColor(COLOR_BKG)));
    g->FillRect(0, 0, mWidth, mHeight);
    // Raised: light top-left, dark bottom-right with a medium inner line; pressed turns it round.
    const Color& top_left = GetColor(pressed ? COLOR_DARK_OUTLINE : COLOR_LIGHT_OUTLINE);
    const Color& bottom_right = GetColor(pressed ? COLOR_LIGHT_OUTLINE : COLOR_DARK_OUTLINE);
    g->SetColor(Faded(top_left));
    g->FillRect(0, 0, mWidth, 1);
    g->FillRect(0, 1, 1, mHeight - 1);
    g->SetColor(Faded(bottom_right));
    g->FillRect(0, mHeight - 1, mWidth, 1);
    g->FillRect(mWidth - 1, 0, 1, mHeight - 1);
    // The inner line needs room inside the outline. On a 10 x 6 button it fills row 4 from x 1 to
    // 8 and column 8 from y 1 to 3.
    if (mWidth > 2 && mHeight > 2) {
        g->SetColor(Faded(GetColor(COLOR_MEDIUM_OUTLINE)));
        g->FillRect(1, mHeight - 2, mWidth - 2, 1);
        g->FillRect(mWidth - 2, 1, 1, mHeight - 3);
    }
}

void ButtonWidget::DrawLabel(Graphics* g) const {
    if (mFont == nullptr || mLabel.empty())
        return;
    // The saved state keeps the clip and colour changes below from reaching what is drawn next.
    g->PushState();
    if (mUnclippedLabel)
        g->SetClipRect(ScreenRect(g));
    int x = (mWidth - mFont->StringWidth(mLabel)) / 2;
    // DrawString takes the baseline. With height 40, font height 20 and ascent 16 it lies at 10 +
    // 16 = 26.
    int y = (mHeight - mFont->GetHeight()) / 2 + mFont->GetAscent();
    if (mLabelShadow) {
        g->SetColor(Faded(GetColor(COLOR_LABEL_SHADOW)));
        mFont->DrawString(g, x + 2, y + 2, mLabel);
    }
    g->SetColor(Faded(GetColor(mIsOver && !mDisabled ? COLOR_LABEL_HILITE : COLOR_LABEL)));
    mFont->DrawString(g, x, y, mLabel);
    g->PopState();
}

void ButtonWidget::MouseEnter() {
    if (mDoFinger && mWidgetManager != nullptr)
        mWidgetManager->mCursorNum = 1;
    MarkDirty();
    if (mButtonListener != nullptr)
        mButtonListener->ButtonMouseEnter(mId);
}

// Resets the cursor even if mDoFinger was switched off while the pointer was over the button.
void ButtonWidget::MouseLeave() {
    if (mWidgetManager != nullptr)
        mWidgetManager->mCursorNum = 0;
    MarkDirty();
    if (mButtonListener != nullptr)
        mButtonListener->ButtonMouseLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y) {
    if (mButtonListener != nullptr)
        mButtonListener->ButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseDown(int /*x*/, int /*y*/, int button, int /*clicks*/) {
    if (button != 0 || mDisabled)
        return;
    MarkDirty();
    if (mButtonListener != nullptr)
        mButtonListener->ButtonPress(mId);
}

// Needs the pressed state to be still set when it is called. A release elsewhere redraws the
// button but tells the listener nothing.
void ButtonWidget::MouseUp(int /*x*/, int /*y*/, int button, int /*clicks*/) {
    if (button != 0)
        return;
    MarkDirty();
    // A press counts only when it is released over the button it was made on.
    if (IsPressedOver() && mButtonListener != nullptr)
        mButtonListener->ButtonDepress(mId);
}

} // namespace Sexy
