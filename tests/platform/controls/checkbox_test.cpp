/*
 * Checks how Checkbox changes state, tells its listener and picks its picture. Clicks go through a
 * WidgetManager, while direct changes use SetChecked, whose second argument decides whether the
 * listener is told. CheckLog notes each call together with the box's own state, so the tests can
 * tell whether the switch came before the call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/Checkbox.h"
#include "platform/controls/CheckboxListener.h"
#include "tests/platform/widget_test_support.h"

using Sexy::Checkbox;
using Sexy::Rect;
using namespace widget_test;

namespace {

// Records every call with the box's state at that moment; `react` may re-enter the box.
class CheckLog : public Sexy::CheckboxListener {
public:
    // mBox has to be set before the first call, as it is read here without a check. The entry is
    // added before mReact runs, so a nested change is logged after the one that caused it.
    void CheckboxChecked(int id, bool checked) override {
        mCalls.push_back(std::to_string(id) + (checked ? " on" : " off") + (mBox->mChecked ? " (box on)" : " (box off)"));
        if (mReact)
            mReact(id, checked);
    }
    Checkbox* mBox = nullptr;
    std::function<void(int, bool)> mReact;
    Log mCalls;
};

} // namespace

TEST(Checkbox, AClickSwitchesTheBoxBeforeTellingTheListener) {
    CheckLog listener;
    Sexy::WidgetManager manager(nullptr);
    Checkbox box(nullptr, nullptr, 24, &listener);
    listener.mBox = &box;
    box.Resize(0, 0, 10, 10);
    manager.AddWidget(&box);
    manager.MouseDown(5, 5, 0);
    manager.MouseUp(5, 5, 0);
    manager.MouseDown(5, 5, 1);   // only the left button switches
    manager.MouseUp(5, 5, 1);
    EXPECT_EQ(listener.mCalls, (Log{"24 on (box on)"}));
    box.SetDisabled(true);
    manager.MouseDown(5, 5, 0);
    // The press on the disabled box leaves it checked from the earlier click.
    EXPECT_TRUE(box.mChecked);
}

TEST(Checkbox, SetCheckedTellsEveryTimeOnlyWhenAsked) {
    CheckLog listener;
    Checkbox box(nullptr, nullptr, 5, &listener);
    listener.mBox = &box;
    box.SetChecked(false, true);   // unchanged, still told
    box.SetChecked(true, false);
    box.SetChecked(true, true);
    EXPECT_EQ(listener.mCalls, (Log{"5 off (box off)", "5 on (box on)"}));
}

TEST(Checkbox, AListenerCanRefuseAChangeFromInsideItsCallback) {
    // The options screen turns a switch it cannot allow straight back on.
    CheckLog listener;
    Checkbox box(nullptr, nullptr, 24, &listener);
    listener.mBox = &box;
    box.SetChecked(true, false);
    listener.mReact = [&](int, bool checked) {
        if (!checked)
            box.SetChecked(true, true);
    };
    Sexy::WidgetManager manager(nullptr);
    box.Resize(0, 0, 10, 10);
    manager.AddWidget(&box);
    // The press turns the checked box off, and the listener sets it on again before MouseDown
    // returns. That second call arrives with checked true, so mReact does nothing and the nesting
    // ends there.
    manager.MouseDown(5, 5, 0);
    EXPECT_TRUE(box.mChecked);
    EXPECT_EQ(listener.mCalls, (Log{"24 off (box off)", "24 on (box on)"}));
}

TEST(Checkbox, DrawsTheHalfOfTheImageForItsState) {
    // The interface passes one image twice: the left half unchecked, the right half checked.
    Sexy::MemoryImage strip(4, 1);
    const uint32_t pixels[] = {0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u};
    strip.SetBits(pixels, 4, 1);
    Checkbox box(&strip, &strip, 1, nullptr);
    box.mUncheckedRect = Rect(0, 0, 2, 1);
    box.mCheckedRect = Rect(2, 0, 2, 1);
    box.mOpacity = 1.0;
    box.Resize(0, 0, 4, 2);   // stretched to the widget
    Sexy::WidgetManager manager(nullptr);
    manager.AddWidget(&box);
    Sexy::MemoryImage screen(4, 2);
    Render(manager, screen);
    // The 2x1 half is doubled to 4x2, so the far corner still shows the left half's red; the whole
    // strip would have put green there.
    EXPECT_EQ(Pixel(screen, 3, 1), 0xFFFF0000u);
    box.SetChecked(true, false);
    Render(manager, screen);
    EXPECT_EQ(Pixel(screen, 0, 0), 0xFF00FF00u);
}
