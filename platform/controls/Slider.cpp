/*
 * Maps a value from 0 to 1 to a thumb position and back. A press records in mGrabX where the
 * pointer holds the thumb, drags subtract it to find the thumb's new left edge, and MoveThumbTo
 * turns that edge into a value and tells the listener.
 */
#include "platform/controls/Slider.h"

#include <algorithm>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "platform/controls/SliderListener.h"

namespace Sexy {

Slider::Slider(Image* track, Image* thumb, int id, SliderListener* listener)
    : mId(id), mListener(listener), mTrackImage(track), mThumbImage(thumb) {}

void Slider::SetValue(double value) {
    mVal = std::clamp(value, 0.0, 1.0);
    MarkDirty();
}

int Slider::ThumbWidth() const { return mThumbImage != nullptr ? mThumbImage->GetWidth() : 0; }

int Slider::ThumbX() const { return int(mVal * (mWidth - ThumbWidth())); }

void Slider::MoveThumbTo(int left) {
    int range = mWidth - ThumbWidth();
    // The inverse of ThumbX: with width 200 and thumb 20 the range is 180, so a left edge at 90
    // gives 0.5. A widget no wider than its thumb has no travel and gives 0.
    double value = range > 0 ? std::clamp(double(left) / range, 0.0, 1.0) : 0.0;
    if (value == mVal)
        return;
    mVal = value;
    MarkDirty();
    if (mListener != nullptr)
        mListener->SliderValueChanged(mId, mVal);
}

void Slider::Draw(Graphics* g) {
    if (mTrackImage != nullptr) {
        int h = mTrackImage->GetHeight();
        DrawImageFaded(g, mTrackImage, Rect(0, (mHeight - h) / 2, mWidth, h),
                       Rect(0, 0, mTrackImage->GetWidth(), h), mOpacity);
    }
    if (mThumbImage != nullptr) {
        int w = mThumbImage->GetWidth(), h = mThumbImage->GetHeight();
        DrawImageFaded(g, mThumbImage, Rect(ThumbX(), (mHeight - h) / 2, w, h), Rect(0, 0, w, h), mOpacity);
    }
}

void Slider::MouseDown(int x, int /*y*/, int button, int /*clicks*/) {
    if (button != 0 || mDisabled)
        return;
    int thumb_x = ThumbX();
    mDragging = true;
    // Without a thumb image the thumb width is 0, so this test fails and a press counts as a click
    // on the track.
    if (x >= thumb_x && x < thumb_x + ThumbWidth()) {
        mGrabX = x - thumb_x;
    } else {
        // A click on the track centres the thumb on the pointer and drags it from there.
        mGrabX = ThumbWidth() / 2;
        MoveThumbTo(x - mGrabX);
    }
}

void Slider::MouseDrag(int x, int /*y*/) {
    if (mDragging)
        MoveThumbTo(x - mGrabX);
}

void Slider::MouseUp(int /*x*/, int /*y*/, int button, int /*clicks*/) {
    if (button == 0)
        mDragging = false;
}

} // namespace Sexy
