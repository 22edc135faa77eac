/*
 * Drives a WidgetManager by hand with frames, draws, mouse and key events, and checks which
 * widgets are told what, and in which order. The usual pattern is that recording widgets append
 * each notification to one log, the test clears the entries left by setup, sends events and
 * compares the log with an exact list. Hooks let a widget add, remove or delete others, or itself,
 * in the middle of a notification. Where a log is used, it is declared before the manager and the
 * manager before the widgets, so widgets are destroyed first, while both still exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/controls/ButtonListener.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/app/SexyAppBase.h"
#include "platform/widgets/WidgetManager.h"
#include "platform/app/win.h"
#include "tests/platform/widget_test_support.h"

using Sexy::WidgetManager;
using widget_test::Log;
using widget_test::RecordingWidget;

namespace {

std::vector<std::string> Names(const WidgetManager& manager) {
    std::vector<std::string> names;
    for (auto* w : manager.GetWidgets())
        names.push_back(static_cast<RecordingWidget*>(w)->mName);
    return names;
}

// Log entries that end with `event` (":UpdateF", ":Draw"), in order.
std::vector<std::string> Only(const Log& log, const std::string& event) {
    std::vector<std::string> out;
    // The match is on the end of the line, colon included, so ":Update" picks "A:Update" but not
    // "A:UpdateF"; what stays is the widget's name, "A".
    for (const auto& line : log)
        if (line.size() > event.size() && line.compare(line.size() - event.size(), event.size(), event) == 0)
            out.push_back(line.substr(0, line.size() - event.size()));
    return out;
}

bool Has(const Log& log, const std::string& entry) { return std::find(log.begin(), log.end(), entry) != log.end(); }

// Replaces the tick source for the life of the object, so a test sets the time through mNow. The
// installed function reads this very object, so the destructor must take it out again before the
// object is gone.
class TickFixture {
public:
    TickFixture() { win::set_tick_source([this] { return mNow; }); }
    ~TickFixture() { win::set_tick_source({}); }
    uint32_t mNow = 1000;
};

} // namespace

TEST(WidgetManager, ReentrantAddingKeepsOrderForUpdatesAndDrawing) {
    Log log;
    WidgetManager manager(nullptr);
    RecordingWidget a("A", &log), b("B", &log), c("C", &log), d("D", &log);
    // The hook runs inside AddWidget(&a), before D is added, so B and C take their places between
    // A and D.
    a.onAdded = [&](RecordingWidget& self) {
        self.mWidgetManager->AddWidget(&b);
        self.mWidgetManager->AddWidget(&c);
    };
    // The hook still reaches the manager through the widget being removed, so that pointer must
    // stay set until the notification is over.
    a.onRemoved = [&](RecordingWidget& self) {
        self.mWidgetManager->RemoveWidget(&b);
        self.mWidgetManager->RemoveWidget(&c);
    };
    manager.AddWidget(&a);
    manager.AddWidget(&d);
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"A", "B", "C", "D"}));

    manager.UpdateFFrame(1.0f);
    Sexy::MemoryImage screen(8, 8);
    Sexy::Graphics g(&screen);
    EXPECT_TRUE(manager.DrawScreen(&g));
    EXPECT_EQ(Only(log, ":UpdateF"), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(Only(log, ":Draw"), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_FALSE(manager.DrawScreen(&g)) << "nothing is dirty after a draw";

    log.clear();
    manager.RemoveWidget(&a);
    EXPECT_EQ(Only(log, ":Removed"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"D"}));
    EXPECT_EQ(b.mWidgetManager, nullptr);
    log.clear();
    manager.UpdateFrame();
    EXPECT_EQ(log, (Log{"D:Update"}));
}

TEST(WidgetManager, WidgetsRemovedDuringAWalkAreNeverCalledAgain) {
    Log log;
    WidgetManager manager(nullptr);
    auto a = std::make_unique<RecordingWidget>("A", &log);
    auto b = std::make_unique<RecordingWidget>("B", &log);
    auto late = std::make_unique<RecordingWidget>("Late", &log);
    RecordingWidget c("C", &log);
    // A deletes B (later in the list) and adds a new widget; C deletes A (earlier) and itself goes on.
    a->onUpdate = [&](RecordingWidget& self) {
        // B is destroyed while the walk stands at A, so the manager has to drop it from the list
        // without losing its place.
        b.reset();
        self.mWidgetManager->AddWidget(late.get());
    };
    // A has already had its turn when C deletes it; C must still be called only once, and the next
    // walk starts with C.
    c.onUpdate = [&](RecordingWidget&) { a.reset(); };
    manager.AddWidget(a.get());
    manager.AddWidget(b.get());
    manager.AddWidget(&c);
    manager.UpdateFrame();
    EXPECT_EQ(Only(log, ":Update"), (std::vector<std::string>{"A", "C"})) << "B is gone, Late waits for the next walk";
    log.clear();
    manager.UpdateFrame();
    EXPECT_EQ(Only(log, ":Update"), (std::vector<std::string>{"C", "Late"}));
}

TEST(WidgetManager, ChildListsStayWholeUnderNestedWalksAndRemovals) {
    Log log;
    WidgetManager manager(nullptr);
    RecordingWidget panel("panel", &log, 0, 0, 8, 8), other("other", &log, 0, 0, 8, 8);
    RecordingWidget first("first", &log), third("third", &log), late("late", &log), inner("inner", &log);
    auto second = std::make_unique<RecordingWidget>("second", &log);
    manager.AddWidget(&panel);
    manager.AddWidget(&other);
    panel.AddWidget(&first);
    panel.AddWidget(second.get());
    panel.AddWidget(&third);
    other.AddWidget(&inner);
    Sexy::MemoryImage screen(8, 8);
    Sexy::Graphics g(&screen);
    // A child deletes its sibling, adds a new one and draws the whole screen from inside the walk.
    first.onUpdate = [&](RecordingWidget&) {
        // Acts in the first frame only: once second is gone, later calls return here.
        if (!second)
            return;
        second.reset();
        panel.AddWidget(&late);
        // This draw is a new walk started inside the update walk. It includes late, while the
        // running update leaves late for the next frame.
        manager.DrawScreen(&g);
    };
    manager.UpdateFrame();
    EXPECT_EQ(Only(log, ":Update"), (std::vector<std::string>{"panel", "first", "third", "other", "inner"}));
    EXPECT_EQ(Only(log, ":Draw"), (std::vector<std::string>{"panel", "first", "third", "late", "other", "inner"}));
    log.clear();
    manager.UpdateFrame();
    EXPECT_EQ(Only(log, ":Update"), (std::vector<std::string>{"panel", "first", "third", "late", "other", "inner"}));
}

TEST(WidgetManager, HitTestingFindsTheTopmostWidgetThatTakesTheMouse) {
    Log log;
    WidgetManager manager(nullptr);
    RecordingWidget game("game", &log, 0, 0, 100, 100);
    RecordingWidget button("button", &log, 10, 10, 20, 20);
    RecordingWidget hidden("hidden", &log, 40, 10, 20, 20);
    RecordingWidget disabled("disabled", &log, 70, 10, 20, 20);
    RecordingWidget label("label", &log, 10, 40, 20, 20);
    RecordingWidget panel("panel", &log, 40, 40, 40, 40);
    RecordingWidget child("child", &log, 10, 10, 10, 10);
    RecordingWidget overlay("overlay", &log);   // no size: drawn over everything, never hit
    hidden.SetVisible(false);
    disabled.SetDisabled(true);
    label.mMouseVisible = false;
    overlay.mClip = false;
    for (auto* w : {&game, &button, &hidden, &disabled, &label, &panel, &overlay})
        manager.AddWidget(w);
    // The child sits at 40 + 10 on both axes, so on screen it covers 50 to 59 and lies over the
    // panel there.
    panel.AddWidget(&child);

    struct Case { int x, y; const char* expected; };
    // Points over hidden, disabled or mouse-invisible widgets fall through to game. Right and
    // bottom edges are exclusive: 79 is the panel's last pixel, and x = 100 is already outside
    // game.
    const Case cases[] = {
        {15, 15, "button"}, {45, 15, "game"},  {75, 15, "game"},  {15, 45, "game"},  {0, 0, "game"},
        {55, 55, "child"},  {45, 45, "panel"}, {79, 79, "panel"}, {99, 99, "game"}, {100, 50, "none"},
    };
    for (const Case& c : cases) {
        auto* hit = static_cast<RecordingWidget*>(manager.GetWidgetAt(c.x, c.y));
        EXPECT_EQ(hit ? hit->mName : std::string("none"), c.expected) << c.x << "," << c.y;
    }

    // The child gets coordinates relative to itself, the others relative to themselves too.
    log.clear();
    manager.MouseDown(55, 57, 0);
    manager.MouseUp(55, 57, 0);
    EXPECT_TRUE(Has(log, "child:Down 5,7 b0 c1"));
    EXPECT_TRUE(Has(log, "child:Up 5,7 b0 c1"));
}

TEST(WidgetManager, ThePressedWidgetCapturesDragsAndTheRelease) {
    Log log;
    WidgetManager manager(nullptr);
    RecordingWidget a("A", &log, 0, 0, 10, 10), b("B", &log, 20, 0, 10, 10);
    manager.AddWidget(&a);
    manager.AddWidget(&b);
    log.clear();
    manager.MouseMove(5, 5);
    manager.MouseDown(5, 5, 0);
    // A holds the button, so it leaves and then gets a drag, while B under the pointer hears
    // nothing until the release.
    manager.MouseMove(25, 5);
    // With the button up, capture ends and B is entered at once; the next move reaches B as 26 -
    // 20 = 6.
    manager.MouseUp(25, 6, 0);
    manager.MouseMove(26, 6);
    EXPECT_EQ(log, (Log{"A:Enter", "A:Move 5,5", "A:Down 5,5 b0 c1", "A:Leave", "A:Drag 25,5", "A:Up 25,6 b0 c1",
                        "B:Enter", "B:Move 6,6"}));
    EXPECT_FALSE(a.mIsDown);
    EXPECT_TRUE(b.mIsOver);
    EXPECT_EQ(manager.mLastMouseX, 26);
    EXPECT_EQ(manager.mLastMouseY, 6);

    // A second button pressed while the first is held goes to the same widget; capture ends with the last.
    log.clear();
    manager.MouseDown(25, 5, 0);
    // The press itself moves the pointer off B, so B is left first and then gets the press at 5 -
    // 20 = -15.
    manager.MouseDown(5, 5, 1);
    manager.MouseUp(5, 5, 0);
    EXPECT_TRUE(b.mIsDown);
    // Only now is no button held: B is let go, and A, under the pointer, is entered without any
    // move.
    manager.MouseUp(5, 5, 1);
    EXPECT_FALSE(b.mIsDown);
    EXPECT_EQ(log, (Log{"B:Down 5,5 b0 c1", "B:Leave", "B:Down -15,5 b1 c1", "B:Up -15,5 b0 c1", "B:Up -15,5 b1 c1",
                        "A:Enter"}));
}

// Positions outside the window, up to the int limits a script can give, arrive on its nearest edge.
TEST(WidgetManager, PointerPositionsAreClampedToTheWindow) {
    Log log;
    Sexy::SexyAppBase app;
    // A window 40 by 30 has its last column at 39 and its last row at 29, which is where larger
    // positions end up.
    app.mWidth = 40;
    app.mHeight = 30;
    WidgetManager manager(&app);
    RecordingWidget a("A", &log, 0, 0, 10, 10), b("B", &log, 30, 20, 10, 10);
    manager.AddWidget(&a);
    manager.AddWidget(&b);
    log.clear();
    manager.MouseMove(INT_MIN, INT_MIN);
    manager.MouseDown(INT_MIN, -5, 0);
    manager.MouseMove(INT_MAX, INT_MAX);
    // Each axis is clamped alone, giving (39, 0). Neither widget lies there, so no one is entered
    // until the next move.
    manager.MouseUp(INT_MAX, INT_MIN, 0);
    manager.MouseMove(100, 25);
    EXPECT_EQ(log, (Log{"A:Enter", "A:Move 0,0", "A:Down 0,0 b0 c1", "A:Leave", "A:Drag 39,29", "A:Up 39,0 b0 c1",
                        "B:Enter", "B:Move 9,5"}));
    EXPECT_EQ(manager.mLastMouseX, 39);
    EXPECT_EQ(manager.mLastMouseY, 25);
}

TEST(WidgetManager, ClickCountsFollowTheTickCountAndThePosition) {
    TickFixture clock;
    Log log;
    WidgetManager manager(nullptr);
    RecordingWidget w("W", &log, 0, 0, 100, 100);
    manager.AddWidget(&w);

    // The presses form one sequence: each count depends on the time, place and button of the press
    // before, so the rows can't be reordered.
    struct Press { uint32_t tick; int x, y, button, clicks; };
    // Times are differences of unsigned ticks: in the last row 0x50 - 0xFFFFFF00 wraps to 0x150,
    // or 336, so the pair still counts as a double click.
    const Press presses[] = {
        {1000, 10, 10, 0, 1},
        {1300, 12, 11, 0, 2},   // within the time and a few pixels
        {1400, 12, 11, 0, 1},   // a third press starts over
        {2000, 12, 11, 0, 1},
        {2501, 12, 11, 0, 1},   // 501 ms later: too slow
        {2600, 30, 11, 0, 1},   // too far
        {2700, 30, 11, 1, 1},   // another button
        {2800, 30, 11, 1, 2},
        {0xFFFFFF00u, 50, 50, 0, 1},
        {0x00000050u, 50, 50, 0, 2},   // across the wrap of the counter: 336 ms
    };
    for (const Press& p : presses) {
        clock.mNow = p.tick;
        log.clear();
        manager.MouseDown(p.x, p.y, p.button);
        manager.MouseUp(p.x, p.y, p.button);
        std::string pos = std::to_string(p.x) + "," + std::to_string(p.y) + " b" + std::to_string(p.button) + " c" +
                          std::to_string(p.clicks);
        EXPECT_TRUE(Has(log, "W:Down " + pos)) << p.tick;
        EXPECT_TRUE(Has(log, "W:Up " + pos)) << p.tick;
    }
}

TEST(WidgetManager, KeysGoToTheFocusOfTheMoment) {
    Log log;
    WidgetManager manager(nullptr);
    RecordingWidget game("G", &log), edit("E", &log), outsider("X", &log);
    manager.AddWidget(&game);
    manager.AddWidget(&edit);
    log.clear();
    // Escape in the edit widget hands the focus back before its character arrives.
    edit.onKeyDown = [&](RecordingWidget&) { manager.SetFocus(&game); };

    manager.KeyDown(65);   // no focus yet: nobody hears it
    manager.SetFocus(&edit);
    manager.SetFocus(&edit);   // no second GotFocus
    // E hears the key go down, and its hook moves the focus to G, so the character and the release
    // of the same key go to G.
    manager.KeyDown(27);
    manager.KeyChar(27);
    manager.KeyUp(27);
    manager.SetFocus(&outsider);   // not in this manager: ignored
    EXPECT_EQ(manager.GetFocus(), &game);
    EXPECT_EQ(log, (Log{"E:GotFocus", "E:KeyDown 27", "E:LostFocus", "G:GotFocus", "G:KeyChar 27", "G:KeyUp 27"}));

    // A removed focus widget is never called again; keys then go nowhere.
    log.clear();
    // Removing the focus widget clears the focus without a LostFocus; the log shows Removed alone.
    manager.RemoveWidget(&game);
    manager.KeyChar('a');
    EXPECT_EQ(manager.GetFocus(), nullptr);
    EXPECT_FALSE(game.mHasFocus);
    EXPECT_EQ(log, (Log{"G:Removed"}));
}

TEST(WidgetManager, HoverFollowsShowingHidingMovingAndLeavingTheWindow) {
    Log log;
    WidgetManager manager(nullptr);
    RecordingWidget back("back", &log, 0, 0, 50, 50), front("front", &log, 10, 10, 10, 10);
    manager.AddWidget(&back);
    manager.AddWidget(&front);
    log.clear();
    manager.MouseMove(15, 15);
    // Hiding, showing and resizing move the hover without a mouse move, so they give Enter and
    // Leave but no Move.
    front.SetVisible(false);
    front.SetVisible(true);
    front.Resize(30, 30, 10, 10);   // moved away from the pointer
    manager.MouseExit();
    manager.MouseWheel(1);   // outside the window and without focus: nobody
    EXPECT_EQ(log, (Log{"front:Enter", "front:Move 5,5", "front:Leave", "back:Enter", "back:Leave", "front:Enter",
                        "front:Leave", "back:Enter", "back:Leave"}));

    log.clear();
    manager.MouseMove(35, 35);
    manager.MouseWheel(-1);
    EXPECT_EQ(log, (Log{"front:Enter", "front:Move 5,5", "front:Wheel -1"}));
}

TEST(WidgetManager, AWidgetThatDeletesItselfInsideAClickIsForgotten) {
    Log log;
    WidgetManager manager(nullptr);
    RecordingWidget back("back", &log, 0, 0, 50, 50);
    auto doomed = std::make_unique<RecordingWidget>("doomed", &log, 0, 0, 20, 20);
    doomed->mWantsFocus = true;
    // The widget owns this hook and is destroyed by it, so the reset must be the last thing the
    // hook does.
    doomed->onMouseDown = [&](RecordingWidget&) { doomed.reset(); };
    manager.AddWidget(&back);
    manager.AddWidget(doomed.get());
    manager.MouseDown(5, 5, 0);
    EXPECT_EQ(doomed, nullptr);
    // A press can leave its widget as both capture and focus; both pointers must be empty after
    // the deletion, or the next events would call a destroyed object.
    EXPECT_EQ(manager.mDownWidget, nullptr);
    EXPECT_EQ(manager.GetFocus(), nullptr);
    manager.MouseMove(6, 6);
    manager.MouseUp(6, 6, 0);
    manager.KeyChar('x');
    // With the capture gone, the release goes to back under the pointer. It is the last entry, so
    // the character typed afterwards reached no one.
    EXPECT_EQ(log.back(), "back:Up 6,6 b0 c1");
}

TEST(WidgetManager, DrawScreenTranslatesAndClipsEveryVisibleWidget) {
    using widget_test::Pixel;
    Log log;
    WidgetManager manager(nullptr);
    RecordingWidget clipped("clipped", &log, 2, 2, 3, 2);
    RecordingWidget hidden("hidden", &log, 0, 0, 8, 8);
    RecordingWidget free_widget("free", &log, 6, 6, 0, 0);
    RecordingWidget parent("parent", &log, 0, 5, 4, 3);
    RecordingWidget child("child", &log, 2, 1, 5, 5);   // reaches out of its parent: cut by its clip
    clipped.mFill = Sexy::Color(255, 0, 0);
    hidden.mFill = Sexy::Color(0, 0, 255);
    hidden.SetVisible(false);
    free_widget.mFill = Sexy::Color(0, 255, 0, 128);
    // With clipping off, a widget of no size can paint the whole screen; added last, it lies over
    // the others.
    free_widget.mClip = false;
    child.mFill = Sexy::Color(255, 255, 255);
    child.onDraw = [](RecordingWidget&) {};
    manager.AddWidget(&clipped);
    manager.AddWidget(&hidden);
    manager.AddWidget(&parent);
    // The child starts at (2, 6) on screen. The parent ends before column 4 and the screen before
    // row 8, so only 2 by 2 pixels of the child remain.
    parent.AddWidget(&child);
    manager.AddWidget(&free_widget);

    Sexy::MemoryImage screen(8, 8);
    widget_test::ClearToBlack(screen);
    Sexy::Graphics g(&screen);
    g.SetColor(Sexy::Color(1, 2, 3, 4));   // the caller's state does not leak into widgets
    ASSERT_TRUE(manager.DrawScreen(&g));
    EXPECT_EQ(Only(log, ":Draw"), (std::vector<std::string>{"clipped", "parent", "child", "free"}));

    // Expected colour per pixel: R red, W white, then every pixel got the half-green of "free".
    const char* rows[] = {
        "........",
        "........",
        "..RRR...",
        "..RRR...",
        "........",
        "........",
        "..WW....",
        "..WW....",
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint32_t p = Pixel(screen, x, y);
            // Half-transparent green leaves about half of what was below: red 255 becomes 127, and
            // white becomes (127, 255, 127). The margin of 2 allows for rounding.
            int expected_red = rows[y][x] == '.' ? 0 : 255;
            EXPECT_NEAR(widget_test::Red(p), expected_red / 2, 2) << x << "," << y;
            EXPECT_NEAR(widget_test::Green(p), rows[y][x] == 'W' ? 255 : 128, 2) << x << "," << y;
            EXPECT_NEAR(widget_test::Blue(p), rows[y][x] == 'W' ? 127 : 0, 2) << x << "," << y;
        }
}

namespace {

// Both buttons report to one listener, so a single log keeps the order of events across them.
class ButtonLog : public Sexy::ButtonListener {
public:
    void ButtonPress(int id) override { mLog.push_back("press " + std::to_string(id)); }
    void ButtonDepress(int id) override { mLog.push_back("depress " + std::to_string(id)); }
    void ButtonMouseEnter(int id) override { mLog.push_back("enter " + std::to_string(id)); }
    void ButtonMouseLeave(int id) override { mLog.push_back("leave " + std::to_string(id)); }
    void ButtonMouseMove(int id, int x, int y) override {
        mLog.push_back("move " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    Log mLog;
};

} // namespace

TEST(WidgetManager, AButtonIsDepressedOnlyWhenReleasedOverTheButtonItWasPressedOn) {
    // Two buttons side by side over a background; each step is (kind, x, y), kinds m move, d down, u up.
    struct Case { const char* name; const char* script; bool disabled; int button; Log expected; };
    // While a mouse button is held, only the pressed widget can be entered, so dragging to the
    // second button enters it on release and never depresses it. Coming back to the first gives an
    // enter but no move, as that motion is a drag.
    const Case cases[] = {
        {"click", "m5 d5 u5", false, 0, {"enter 1", "move 1 5,5", "press 1", "depress 1"}},
        {"released over the other", "m5 d5 m25 u25", false, 0,
         {"enter 1", "move 1 5,5", "press 1", "leave 1", "enter 2"}},
        {"out and back in", "m5 d5 m45 m6 u6", false, 0,
         {"enter 1", "move 1 5,5", "press 1", "leave 1", "enter 1", "depress 1"}},
        {"pressed elsewhere", "m45 d45 m5 u5", false, 0, {"enter 1"}},   // hovered only once released
        {"disabled", "m5 d5 u5", true, 0, {}},
        {"right button", "m5 d5 u5", false, 1, {"enter 1", "move 1 5,5"}},
    };
    for (const Case& c : cases) {
        ButtonLog listener;
        WidgetManager manager(nullptr);
        RecordingWidget back("back", nullptr, 0, 0, 50, 10);
        Sexy::ButtonWidget one(1, &listener), two(2, &listener);
        one.Resize(0, 0, 10, 10);
        two.Resize(20, 0, 10, 10);
        one.SetDisabled(c.disabled);
        manager.AddWidget(&back);
        manager.AddWidget(&one);
        manager.AddWidget(&two);
        std::string script = c.script;
        // Each step runs to the next blank or to the end. For "m5 d5 u5" the steps start at 0, 3
        // and 6; after the last, at becomes 9, past the length of 8, and the loop stops.
        for (size_t at = 0; at < script.size();) {
            size_t end = script.find(' ', at);
            if (end == std::string::npos)
                end = script.size();
            char kind = script[at];
            int x = std::stoi(script.substr(at + 1, end - at - 1));
            if (kind == 'm')
                manager.MouseMove(x, 5);
            else if (kind == 'd')
                manager.MouseDown(x, 5, c.button);
            else
                manager.MouseUp(x, 5, c.button);
            at = end + 1;
        }
        EXPECT_EQ(listener.mLog, c.expected) << c.name;
    }
}

TEST(WidgetManager, HoveredWidgetsChooseTheCursor) {
    WidgetManager manager(nullptr);
    Sexy::ButtonWidget finger(1, nullptr), plain(2, nullptr);
    finger.Resize(0, 0, 10, 10);
    finger.mDoFinger = true;
    plain.Resize(20, 0, 10, 10);
    manager.AddWidget(&finger);
    manager.AddWidget(&plain);
    manager.MouseMove(5, 5);
    EXPECT_EQ(manager.mCursorNum, 1);
    manager.MouseMove(25, 5);
    EXPECT_EQ(manager.mCursorNum, 0);
    manager.MouseMove(5, 5);
    // The pointer stays where it is: disabling the hovered button must by itself bring the cursor
    // back to 0.
    finger.SetDisabled(true);
    EXPECT_EQ(manager.mCursorNum, 0);
}
