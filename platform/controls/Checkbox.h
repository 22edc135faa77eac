// A check box: a click switches it and tells the CheckboxListener. The pictures are rectangles of
// the two images (the interface passes one image twice, with its left and right halves).
#pragma once

#include "platform/graphics/Rect.h"
#include "platform/widgets/Widget.h"

namespace Sexy {

class CheckboxListener;
class Image;

class Checkbox : public Widget {
public:
    // Images and listener are not owned; any may be null.
    Checkbox(Image* unchecked, Image* checked, int id, CheckboxListener* listener);

    // Stores the state first, then (with tell_listener) calls CheckboxChecked(id, checked) even when
    // the state did not change; the listener may call SetChecked again from inside.
    void SetChecked(bool checked, bool tell_listener = true);
    bool IsChecked() const { return mChecked; }

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int button, int clicks) override;   // left button: switches and tells

    int mId;
    CheckboxListener* mListener;
    Image* mUncheckedImage;
    Image* mCheckedImage;
    // The part of each image that is drawn, stretched to the widget; empty means the whole image.
    Rect mUncheckedRect;
    Rect mCheckedRect;
    bool mChecked = false;
};

} // namespace Sexy
