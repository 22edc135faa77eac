// A horizontal slider: a track image stretched to the widget's width and a thumb image whose left
// edge sits at value x (width - thumb width). Dragging the thumb or clicking the track tells the
// SliderListener on every change; SetValue from code tells nobody.
#pragma once

#include "platform/widgets/Widget.h"

namespace Sexy {

class Image;
class SliderListener;

class Slider : public Widget {
public:
    // Images and listener are not owned; any may be null.
    Slider(Image* track, Image* thumb, int id, SliderListener* listener);

    void SetValue(double value);          // kept within 0 and 1; the listener is not told
    double GetValue() const { return mVal; }

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y, int button, int clicks) override;

    int mId;
    SliderListener* mListener;
    Image* mTrackImage;
    Image* mThumbImage;
    double mVal = 0.0;

private:
    int ThumbWidth() const;
    int ThumbX() const;
    void MoveThumbTo(int left);           // sets the value for a thumb at `left` and tells on a change

    bool mDragging = false;
    int mGrabX = 0;                       // where in the thumb the pointer holds it
};

} // namespace Sexy
