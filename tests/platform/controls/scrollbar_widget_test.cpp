#include <gtest/gtest.h>

#include <algorithm>

#include "platform/controls/ButtonWidget.h"
#include "platform/controls/ListWidget.h"
#include "platform/controls/ScrollbarWidget.h"
#include "tests/platform/widget_test_support.h"

using Sexy::ListWidget;
using Sexy::ScrollbarWidget;
using namespace widget_test;

namespace {

// A list that shows 7 lines of 8 pixels, with its bar at its right edge, set up as the interface does.
struct ListFixture {
    BoxFont font;
    Sexy::WidgetManager manager{nullptr};
    RecordingWidget back{"back", nullptr, 0, 0, 100, 100};
    ListWidget list{500, &font, nullptr};
    ScrollbarWidget bar{500 + 4096, &list};
    Sexy::MemoryImage screen{60, 60};

    ListFixture() {
        manager.AddWidget(&back);
        list.Resize(0, 0, 40, 60);
        bar.HideWhenNothingToScroll(true);
        manager.AddWidget(&bar);
        list.mScrollbar = &bar;
        manager.AddWidget(&list);
        bar.ResizeScrollbar(list.mX + list.mWidth, list.mY, 10, list.mHeight);
        bar.mOpacity = 1.0;
    }
    void Fill(int lines) {
        for (int i = 0; i < lines; ++i)
            list.AddLine("line", false);
    }
    std::vector<int> BarColumns(int row) {   // lit columns right of the list
        Render(manager, screen);
        std::vector<int> lit = LitColumns(screen, row);
        lit.erase(lit.begin(), std::find_if(lit.begin(), lit.end(), [](int x) { return x >= 40; }));
        return lit;
    }
};

} // namespace

TEST(ScrollbarWidget, HidesWhileEverythingFits) {
    ListFixture f;
    f.Fill(7);
    EXPECT_TRUE(f.bar.IsHidden());
    EXPECT_EQ(f.manager.GetWidgetAt(45, 5), &f.back);
    EXPECT_EQ(f.manager.GetWidgetAt(45, 30), &f.back);
    EXPECT_TRUE(f.BarColumns(30).empty());

    f.Fill(3);
    EXPECT_FALSE(f.bar.IsHidden());
    EXPECT_EQ(f.manager.GetWidgetAt(45, 5), f.bar.mUpButton);
    EXPECT_EQ(f.manager.GetWidgetAt(45, 55), f.bar.mDownButton);
    EXPECT_EQ(f.manager.GetWidgetAt(45, 30), &f.bar);
    EXPECT_EQ(f.BarColumns(30).size(), 10u);
    EXPECT_EQ(f.bar.mMaxValue, 10);
    EXPECT_EQ(f.bar.mPageSize, 7);

    f.bar.HideWhenNothingToScroll(false);
    f.list.RemoveAll();
    EXPECT_EQ(f.manager.GetWidgetAt(45, 30), &f.bar) << "shown, with nothing to scroll";
}

TEST(ScrollbarWidget, ThumbArrowsTrackAndWheelScrollTheList) {
    ListFixture f;
    f.Fill(10);   // three lines out of view
    // Track from y 10 to 50; the thumb is 40 x 7 / 10 = 28 high, at the top.
    f.manager.MouseMove(45, 20);
    f.manager.MouseDown(45, 20, 0);
    f.manager.MouseMove(45, 32);   // 12 pixels: the whole free track
    EXPECT_EQ(f.list.mTopLine, 3);
    f.manager.MouseMove(45, 90);
    f.manager.MouseUp(45, 90, 0);
    EXPECT_EQ(f.list.mTopLine, 3);
    EXPECT_EQ(f.bar.GetValue(), 3);

    f.manager.MouseMove(45, 5);   // up arrow
    f.manager.MouseDown(45, 5, 0);
    f.manager.MouseUp(45, 5, 0);
    EXPECT_EQ(f.list.mTopLine, 2);

    f.manager.MouseMove(45, 12);   // the track above the thumb: a page up
    f.manager.MouseDown(45, 12, 0);
    f.manager.MouseUp(45, 12, 0);
    EXPECT_EQ(f.list.mTopLine, 0);

    f.manager.MouseMove(20, 20);   // the wheel over the list moves the bar with it
    f.manager.MouseWheel(-1);
    EXPECT_EQ(f.list.mTopLine, 1);
    EXPECT_EQ(f.bar.GetValue(), 1);
    // The largest turns either way scroll to an end, and no further.
    f.manager.MouseWheel(INT32_MIN);
    EXPECT_EQ(f.list.mTopLine, 3);
    f.manager.MouseWheel(INT32_MAX);
    EXPECT_EQ(f.list.mTopLine, 0);
    f.manager.MouseWheel(-1);
    EXPECT_EQ(f.list.mTopLine, 1);

    f.list.SetSelect(9);   // brought into view
    EXPECT_EQ(f.list.mTopLine, 3);
    EXPECT_EQ(f.bar.GetValue(), 3);
}
