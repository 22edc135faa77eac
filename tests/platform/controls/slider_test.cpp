/*
 * Checks how a slider turns a value into a thumb position and a mouse drag back into values. The
 * fixture draws into a small image, where lit columns show the thumb, and the listener keeps the
 * reported values in order. Values set by code move the thumb without a report; only the mouse
 * leads to one.
 */
#include <gtest/gtest.h>

#include "platform/controls/Slider.h"
#include "platform/controls/SliderListener.h"
#include "tests/platform/widget_test_support.h"

using Sexy::Slider;
using namespace widget_test;

namespace {

class SliderLog : public Sexy::SliderListener {
public:
    void SliderValueChanged(int id, double value) override {
        EXPECT_EQ(id, 26);
        mValues.push_back(value);
    }
    std::vector<double> mValues;
};

// A 44-wide slider: the thumb is 4 wide, so its left edge runs over 40 pixels.
struct SliderFixture {
    // The slider is given the addresses of these images, so they are declared before it and
    // outlive it.
    Sexy::MemoryImage track = SolidImage(1, 2, 0xFF808080u), thumb = SolidImage(4, 6, 0xFFFFFFFFu);
    SliderLog listener;
    Sexy::WidgetManager manager{nullptr};
    Slider slider{&track, &thumb, 26, &listener};
    Sexy::MemoryImage screen{50, 6};

    SliderFixture() {
        slider.Resize(0, 0, 44, thumb.GetHeight());
        slider.mOpacity = 1.0;
        manager.AddWidget(&slider);
    }
};

} // namespace

TEST(Slider, SetValueMovesTheThumbSilently) {
    SliderFixture f;
    // 0.25 of the 40 free pixels puts the thumb's left edge at 10.
    f.slider.SetValue(0.25);
    Render(f.manager, f.screen);
    EXPECT_EQ(LitColumns(f.screen, 0), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(LitColumns(f.screen, 2).size(), 44u) << "the track is stretched over the width, centred";
    EXPECT_TRUE(LitColumns(f.screen, 5).size() == 4u);
    f.slider.SetValue(2.0);
    EXPECT_EQ(f.slider.GetValue(), 1.0);
    EXPECT_TRUE(f.listener.mValues.empty());
}

TEST(Slider, DraggingAcrossTellsRisingValuesEndingAtOne) {
    SliderFixture f;
    f.slider.SetValue(0.25);
    f.manager.MouseMove(11, 3);
    f.manager.MouseDown(11, 3, 0);   // on the thumb, one pixel into it
    // The grab one pixel into the thumb is kept as an offset: x 5 gives (5 - 1) / 40 = 0.1, x 0 is
    // clamped to 0, and x 45 gives 44 / 40, clamped to 1.
    for (int x = 0; x <= 60; x += 5)
        f.manager.MouseMove(x, 3);
    f.manager.MouseUp(60, 3, 0);
    ASSERT_FALSE(f.listener.mValues.empty());
    EXPECT_EQ(f.listener.mValues.front(), 0.0);
    EXPECT_EQ(f.listener.mValues.back(), 1.0);
    for (size_t i = 1; i < f.listener.mValues.size(); ++i)
        EXPECT_GT(f.listener.mValues[i], f.listener.mValues[i - 1]) << "told only on a change";
    EXPECT_EQ(f.listener.mValues.size(), 10u);   // x 0 to 45; 50 to 60 stay at 1

    // A click on the track centres the thumb on the pointer.
    f.listener.mValues.clear();
    // Half the thumb's width is taken off the pointer: (30 - 2) / 40 = 0.7.
    f.manager.MouseDown(30, 3, 0);
    f.manager.MouseUp(30, 3, 0);
    EXPECT_EQ(f.listener.mValues, (std::vector<double>{0.7}));
    f.manager.MouseMove(5, 3);   // released: moving no longer drags
    EXPECT_EQ(f.listener.mValues.size(), 1u);
}
