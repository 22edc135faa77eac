/*
 * Drives a list control through direct calls and through mouse events sent to a widget manager,
 * and checks what it stores, reports and draws. A listener writes each callback as text into one
 * log, so comparing the log also fixes the order of highlights and clicks. Mouse positions are in
 * the manager's coordinates, so the list's own offset takes part in finding the line. The expected
 * numbers rest on a font whose lines are 8 pixels high and start at y 2 inside the list.
 */
#include <gtest/gtest.h>

#include "platform/controls/ListListener.h"
#include "platform/controls/ListWidget.h"
#include "platform/app/win.h"
#include "tests/platform/widget_test_support.h"

using Sexy::ListWidget;
using namespace widget_test;

namespace {

class ListLog : public Sexy::ListListener {
public:
    void ListClicked(int id, int line, int clicks) override {
        mLog.push_back("click " + std::to_string(id) + " " + std::to_string(line) + " " + std::to_string(clicks));
    }
    void ListHighlightChanged(int id, int old_line, int new_line) override {
        mLog.push_back("hilite " + std::to_string(id) + " " + std::to_string(old_line) + " " + std::to_string(new_line));
    }
    Log mLog;
};

} // namespace

TEST(ListWidget, LinesAndTheSelection) {
    BoxFont font;
    ListWidget list(52, &font, nullptr);
    EXPECT_EQ(list.mSelectIdx, -1);
    EXPECT_EQ(list.AddLine("bob", false), 0);
    EXPECT_EQ(list.AddLine("dan", false), 1);
    EXPECT_EQ(list.AddLine("eve", false), 2);
    list.SetSelect(1);
    // A sorted line goes in before the first line that is greater: "carl" falls between "bob" and
    // "dan", at index 1. That pushes the selected "dan" from 1 to 2, and the selection index has
    // to move with it.
    EXPECT_EQ(list.AddLine("carl", true), 1);
    EXPECT_EQ(list.AddLine("abe", false), 4) << "unsorted lines go to the end";
    EXPECT_EQ(list.mSelectIdx, 2) << "the selection stays on its line";
    EXPECT_EQ(list.GetLine(2), "dan");
    EXPECT_EQ(list.GetLine(9), "");

    // With five lines the last valid index is 4. An index of 5 or -3 clears the selection to -1
    // instead of being clamped to the nearest line.
    const std::pair<int, int> selects[] = {{4, 4}, {5, -1}, {-3, -1}, {0, 0}};
    for (auto [line, expected] : selects) {
        list.SetSelect(line);
        EXPECT_EQ(list.mSelectIdx, expected) << line;
    }
    list.RemoveAll();
    EXPECT_EQ(list.GetLineCount(), 0);
    EXPECT_EQ(list.mSelectIdx, -1);
}

TEST(ListWidget, ClicksAndTheHighlightAreReportedButSelectNothing) {
    // The frozen clock puts both presses at the same moment, so the second is reported with a
    // click count of 2.
    win::set_tick_source([] { return 5000u; });
    BoxFont font;   // lines 8 pixels high from y 2
    ListLog listener;
    Sexy::WidgetManager manager(nullptr);
    RecordingWidget back("back", nullptr, 0, 0, 100, 100);
    ListWidget list(52, &font, &listener);
    list.Resize(10, 10, 40, 28);
    list.AddLine("bob", false);
    list.AddLine("dan", false);
    manager.AddWidget(&back);
    manager.AddWidget(&list);

    manager.MouseMove(20, 13);   // line 0
    manager.MouseMove(20, 21);   // line 1
    manager.MouseDown(20, 21, 0);
    manager.MouseUp(20, 21, 0);
    manager.MouseDown(20, 22, 0);
    manager.MouseUp(20, 22, 0);
    manager.MouseMove(20, 29);   // below the last line
    manager.MouseDown(20, 29, 0);
    manager.MouseUp(20, 29, 0);
    manager.MouseMove(20, 21);
    manager.MouseMove(80, 80);   // off the list
    win::set_tick_source({});
    EXPECT_EQ(listener.mLog, (Log{"hilite 52 -1 0", "hilite 52 0 1", "click 52 1 1", "click 52 1 2", "hilite 52 1 -1",
                                  "hilite 52 -1 1", "hilite 52 1 -1"}));
    EXPECT_EQ(list.mSelectIdx, -1);
}

TEST(ListWidget, DrawsTheSelectedAndTheHighlightedLine) {
    BoxFont font;
    Sexy::WidgetManager manager(nullptr);
    ListWidget list(52, &font, nullptr);
    list.Resize(0, 0, 40, 28);
    list.mOpacity = 1.0;
    list.mDrawOutline = true;
    const Sexy::Color colours[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    // Each colour index gets a colour of its own, so a pixel read back tells which entry painted
    // it.
    for (int i = 0; i < ListWidget::NUM_COLORS; ++i)
        list.SetColor(i, colours[i]);
    for (const char* name : {"aa", "bb", "cc"})
        list.AddLine(name, false);
    list.SetSelect(1);
    manager.AddWidget(&list);
    manager.MouseMove(20, 21);   // over line 2
    Sexy::MemoryImage screen(40, 28);
    Render(manager, screen);
    // Text starts at x 4; its boxes fill rows 2-7 of their line (line 1: rows 10-17).
    EXPECT_EQ(Pixel(screen, 0, 5), 0xFFFFFFFFu) << "outline";
    EXPECT_EQ(Pixel(screen, 4, 5), 0xFFFF0000u) << "text";
    EXPECT_EQ(Pixel(screen, 30, 5), 0xFF000000u) << "background";
    EXPECT_EQ(Pixel(screen, 4, 13), 0xFFFFFF00u) << "selected text";
    EXPECT_EQ(Pixel(screen, 30, 13), 0xFF0000FFu) << "selected line";
    EXPECT_EQ(Pixel(screen, 30, 21), 0xFF00FF00u) << "highlighted line";
}
