/*
 * Shows one of two pictures, or a plain drawn box where the picture for the current state is null,
 * and flips the state on a left press. The press goes through SetChecked, the same path that
 * callers use.
 */
#include "platform/controls/Checkbox.h"

#include "platform/controls/CheckboxListener.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"

namespace Sexy {

Checkbox::Checkbox(Image* unchecked, Image* checked, int id, CheckboxListener* listener)
    : mId(id), mListener(listener), mUncheckedImage(unchecked), mCheckedImage(checked) {}

void Checkbox::SetChecked(bool checked, bool tell_listener) {
    mChecked = checked;
    MarkDirty();
    if (tell_listener && mListener != nullptr)
        mListener->CheckboxChecked(mId, checked);
}

void Checkbox::Draw(Graphics* g) {
    Image* image = mChecked ? mCheckedImage : mUncheckedImage;
    const Rect bounds(0, 0, mWidth, mHeight);
    if (image != nullptr) {
        Rect src = mChecked ? mCheckedRect : mUncheckedRect;
        // An empty rectangle selects the whole image, so a caller with two separate pictures need
        // not set either rectangle.
        if (src.IsEmpty())
            src = Rect(0, 0, image->GetWidth(), image->GetHeight());
        DrawImageFaded(g, image, bounds, src, mOpacity);
        return;
    }
    // Without pictures: a frame in colour 0 with a filled centre while checked.
    if (mWidth <= 0 || mHeight <= 0)
        return;
    g->SetColor(Faded(GetColor(0)));
    g->DrawRect(0, 0, mWidth, mHeight);
    // The centre is inset 2 pixels on each side: a box 5 pixels wide gets a 1 pixel centre, one of
    // 4 has no room for it.
    if (mChecked && mWidth > 4 && mHeight > 4)
        g->FillRect(2, 2, mWidth - 4, mHeight - 4);
}

void Checkbox::MouseDown(int /*x*/, int /*y*/, int button, int /*clicks*/) {
    if (button == 0 && !mDisabled)
        SetChecked(!mChecked, true);
}

} // namespace Sexy
