/*
 * Sends key presses and characters to EditWidget through a WidgetManager and checks the text, the
 * caret and what the listener hears. In EditFixture the listener and a recording game widget write
 * to one shared log, so its order shows who received which part of a key press. Callbacks can move
 * the focus in the middle of a press, which decides where the rest of that press goes. Other tests
 * set limits or fonts on the widget and read mString, or render the caret and look at its column.
 */
#include <gtest/gtest.h>

#include "platform/controls/EditListener.h"
#include "platform/controls/EditWidget.h"
#include "platform/app/SexyAppBase.h"
#include "tests/platform/widget_test_support.h"

using Sexy::EditWidget;
using namespace widget_test;

namespace {

constexpr int kBackspace = 8, kEnter = 13, kShift = 16, kEscape = 27, kEnd = 35, kHome = 36, kLeft = 37,
              kRight = 39, kDelete = 46;

class EditLog : public Sexy::EditListener {
public:
    // The text is logged again after mOnText has run, so a callback that changes the widget shows
    // whether the reference passed in still holds the old text.
    void EditWidgetText(int id, const std::string& text) override {
        mLog->push_back("text " + std::to_string(id) + " " + text);
        if (mOnText)
            mOnText(text);
        mLog->push_back("text still " + text);
    }
    bool AllowKey(int id, int key) override {
        mLog->push_back("allow " + std::to_string(id) + " " + std::to_string(key));
        if (mOnKey)
            mOnKey(key);
        // The hook runs before the answer, so the focus may already have moved when the widget
        // learns whether the key is allowed. The default -1 matches none of the keys used here and
        // refuses nothing.
        return key != mRefused;
    }
    Log* mLog = nullptr;
    int mRefused = -1;
    std::function<void(int)> mOnKey;
    std::function<void(const std::string&)> mOnText;
};

// The name entry: a game widget under an edit widget with the focus.
struct EditFixture {
    Log log;
    EditLog listener;
    Sexy::WidgetManager manager{nullptr};
    RecordingWidget game{"game", &log, 0, 0, 100, 100};
    EditWidget edit{63, &listener};
    BoxFont font;

    EditFixture() {
        listener.mLog = &log;
        edit.Resize(10, 10, 60, 12);
        edit.SetFont(&font);
        manager.AddWidget(&game);
        manager.AddWidget(&edit);
        manager.SetFocus(&edit);
        // Adding the widgets and moving the focus may leave entries, so the log is emptied and
        // each test starts from nothing.
        log.clear();
    }
    // A key as the backends deliver it: the press, its character when it has one, the release.
    void Press(int key, int c = -1) {
        manager.KeyDown(key);
        if (c >= 0)
            manager.KeyChar(char(c));
        manager.KeyUp(key);
    }
    void Type(const std::string& text) {
        // The key is the upper-case code and the character keeps its case. The casts to unsigned
        // char matter because toupper is undefined for negative values other than EOF.
        for (char c : text)
            Press(toupper((unsigned char)c), (unsigned char)c);
    }
};

} // namespace

TEST(EditWidget, EscapeCancelsBeforeItsCharacterAndEnterReportsOnce) {
    EditFixture f;
    f.listener.mOnKey = [&](int key) {
        if (key == kEscape)
            f.manager.SetFocus(&f.game);
    };
    f.Press(kEscape, 27);
    // The focus moves while the key-down is being handled, so the character and the release go to
    // the game, which sees no KeyDown.
    EXPECT_EQ(f.log, (Log{"allow 63 27", "game:GotFocus", "game:KeyChar 27", "game:KeyUp 27"}));

    f.manager.SetFocus(&f.edit);
    f.edit.SetText("Ann", true);
    f.log.clear();
    f.listener.mOnText = [&](const std::string&) {
        f.manager.SetFocus(&f.game);
        f.edit.SetText("Bob", true);   // the listener reads a copy, so its text stays
    };
    f.Press(kEnter, 13);
    // The game gets the release but no character 13, so Enter is not passed on to it. The text is
    // reported once, although the listener calls SetText during the report.
    EXPECT_EQ(f.log, (Log{"allow 63 13", "text 63 Ann", "game:GotFocus", "text still Ann", "game:KeyUp 13"}));
}

TEST(EditWidget, EditsTheTextAtTheCaret) {
    struct Step { int key; int c; };
    struct Case { const char* name; const char* start; bool to_end; std::vector<Step> steps; const char* expected; };
    // Each step is a key and its character, with -1 for keys that have none. For "left, delete"
    // the caret goes from 3 to 1, and Delete removes the "b" after it, leaving "ac".
    const Case cases[] = {
        {"typed at the end", "ab", true, {{'C', 'c'}}, "abc"},
        {"typed at the start", "ab", false, {{'C', 'c'}}, "cab"},
        {"backspace", "abc", true, {{kBackspace, 8}}, "ab"},
        {"left, delete", "abc", true, {{kLeft, -1}, {kLeft, -1}, {kDelete, -1}}, "ac"},
        {"home, right, type", "abc", true, {{kHome, -1}, {kRight, -1}, {'X', 'x'}}, "axbc"},
        {"end after home", "abc", false, {{kEnd, -1}, {'D', 'd'}}, "abcd"},
        {"backspace at the start", "abc", false, {{kBackspace, 8}}, "abc"},
        {"control characters", "a", true, {{9, 9}, {kEscape, 27}, {0, 127}, {0, 1}}, "a"},
        {"space", "a", true, {{' ', ' '}}, "a "},
    };
    for (const Case& c : cases) {
        EditFixture f;
        f.edit.SetText(c.start, c.to_end);
        for (const Step& s : c.steps) {
            f.manager.KeyDown(s.key);
            if (s.c >= 0)
                f.manager.KeyChar(char(s.c));
        }
        EXPECT_EQ(f.edit.mString, c.expected) << c.name;
    }

    // Shift with the arrows selects; a typed character replaces the selection.
    EditFixture f;
    f.edit.SetText("abc", false);
    f.manager.KeyDown(kShift);
    f.manager.KeyDown(kRight);
    f.manager.KeyDown(kRight);
    f.manager.KeyUp(kShift);
    f.manager.KeyChar('x');
    // The caret starts at 0 and two shifted steps select "ab". The selection outlives the release
    // of Shift, so "x" takes its place and the caret stands at 1.
    EXPECT_EQ(f.edit.mString, "xc");
    EXPECT_EQ(f.edit.mCursorPos, 1);

    // The text replaced from outside, behind the caret and the selection.
    f.manager.KeyDown(kShift);
    f.manager.KeyDown(kRight);
    // The caret is now at 2 with "c" selected, and writing mString directly leaves both pointing
    // past the empty text. The next keys have to cope with that: "y" goes in, Backspace takes it
    // out, and "z" remains.
    f.edit.mString = "";
    f.manager.KeyChar('y');
    f.manager.KeyDown(kBackspace);
    f.manager.KeyChar('z');
    EXPECT_EQ(f.edit.mString, "z");
}

TEST(EditWidget, LimitsAndRefusals) {
    EditFixture f;
    f.edit.mMaxChars = 3;
    f.Type("abcd");
    EXPECT_EQ(f.edit.mString, "abc");

    // Bytes above 126 need the application's permission; there is no application here.
    f.edit.mMaxChars = 0;
    f.manager.KeyChar(char(0xC0));
    EXPECT_EQ(f.edit.mString, "abc");

    f.listener.mRefused = kBackspace;
    f.Press(kBackspace, 8);
    EXPECT_EQ(f.edit.mString, "abc");

    // A width-check font refuses what would not fit.
    BoxFont wide(10);
    f.edit.SetFont(&f.font, &wide);
    // At 10 pixels a letter "abcd" takes exactly 40 and is accepted, while "e" would need 50 and
    // is refused.
    f.edit.mWidthCheckWidth = 40;
    f.Type("de");
    EXPECT_EQ(f.edit.mString, "abcd");
}

TEST(EditWidget, ExtendedCharactersFollowTheApplication) {
    for (bool allowed : {false, true}) {
        Sexy::SexyAppBase app;
        app.mAllowExtendedChars = allowed;
        EditWidget edit(63, nullptr);
        app.mWidgetManager->AddWidget(&edit);
        app.mWidgetManager->SetFocus(&edit);
        for (int c : {0xC0, 0xFF, 0x80, int('z')})
            app.mWidgetManager->KeyChar(char(c));
        // The escape \x80 ends before "z", since z is not a hexadecimal digit, so the literal
        // holds four characters.
        EXPECT_EQ(edit.mString, allowed ? "\xC0\xFF\x80z" : "z") << allowed;
        // The edit widget is declared after the application and is destroyed first, so it is
        // removed while both still exist.
        app.mWidgetManager->RemoveWidget(&edit);
    }
}

TEST(EditWidget, TheCaretBlinksWhileFocused) {
    EditFixture f;
    Sexy::MemoryImage screen(80, 30);
    f.edit.mOpacity = 1.0;
    // Background and outline are black like the screen, which leaves the caret as the only thing
    // that can light a column.
    f.edit.SetColor(EditWidget::COLOR_BKG, Sexy::Color(0, 0, 0));
    f.edit.SetColor(EditWidget::COLOR_OUTLINE, Sexy::Color(0, 0, 0));
    f.edit.SetColor(EditWidget::COLOR_TEXT, Sexy::Color(255, 255, 255));
    f.edit.mBlinkDelay = 3;
    // Empty text: the caret is the one column at the padding, 3 pixels into the widget.
    auto caret_shown = [&] {
        Render(f.manager, screen);
        return LitColumns(screen, 16) == std::vector<int>{13};
    };
    std::vector<bool> seen;
    for (int step = 0; step < 7; ++step) {
        // The state is sampled before each update, so the first entry is the caret before any time
        // has passed. A delay of 3 gives three frames shown, three hidden, then shown again.
        seen.push_back(caret_shown());
        f.manager.UpdateFrame();
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true, false, false, false, true}));

    f.edit.mBlinkDelay = 0;
    for (int step = 0; step < 5; ++step)
        f.manager.UpdateFrame();
    // With a delay of zero the caret stays on instead of switching at every update.
    EXPECT_TRUE(caret_shown());
    f.manager.SetFocus(&f.game);
    EXPECT_FALSE(caret_shown());
}
