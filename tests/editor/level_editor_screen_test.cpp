/*
 * Drives the level editor screen by its own input calls (keys, mouse, buttons) in a headless game
 * and checks what comes out: table text, interface group, message boxes, log and files on disk.
 * The first test needs no game and puts typed text straight through the cell check. The others
 * share a fixture that builds a small installation, starts the game and keeps pointers to the
 * editor and the interface. The table is hidden at first, so those tests show it with key 8 before
 * they click or press a button. Clicks depend on a drawn frame, and steps within a test build on
 * the state left by earlier ones.
 */
#include "editor/level_editor_screen.h"

#include <gtest/gtest.h>

#include "platform/controls/EditWidget.h"
#include "platform/graphics/Graphics.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/ImageLib.h"
#include "platform/widgets/WidgetManager.h"
#include "platform/app/rt.h"
#include "shell/interface/gui.h"
#include "tests/editor/editor_fixtures.h"
#include "tests/shell/game_fixtures.h"

namespace {

TEST(LevelEditorCellCheck, StoresWhatTheRowCanHoldAndRefusesTheRest) {
    const level_table table;
    // Rows are picked by position, so these numbers depend on the table's order. The screen tests
    // below use 0, 1 and 31 for the same rows when they click.
    const level_param_row& pieces = table.rows()[1];   // 4..8
    const level_param_row& time = table.rows()[0];     // 10..43100
    const level_param_row& name = table.rows()[31];
    const level_param_row& stones = table.rows()[5];   // 0..8
    // A row built by hand gives the check a range with fractional bounds, 0.5 to 2.0: 1.5 fits and
    // 3 does not.
    level_param_row real;
    real.type = level_param_row::real;
    real.float_min = 0.5f;
    real.float_max = 2.0f;
    const std::string range = "\xC2\xFB \xE2\xE2\xE5\xEB\xE8";
    // An empty message_start means the text is accepted. For a refusal only the start of the
    // message is given, enough to tell an out-of-range value from a malformed one.
    struct check { const level_param_row* row; const char* typed; const char* stored; const char* message_start; };
    // The twenty nines exceed even an unsigned 64-bit integer (about 1.8e19), so an overflow has
    // to be reported as out of range and not wrap round to a value that fits. Empty text counts as
    // 0 for a number, which the time row refuses because its least value is 10, while the name row
    // keeps it empty.
    const check cases[] = {
        {&pieces, "6", "6", ""},
        {&pieces, "1-2", "", "\xC2\xFB"},    // judged by its leading 1: out of range
        {&stones, "", "0", ""},              // an empty cell is 0, which the row holds
        {&time, "", "", "\xC2\xFB"},
        {&time, "0045", "45", ""},           // kept in plain decimal
        {&time, "99999999999999999999", "", "\xC2\xFB"},
        {&pieces, "5a", "", "\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5 \xF7"},
        {&name, "a<b", "", "\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5 \xEF"},
        {&name, "say \"hi\"", "", "\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5 \xEF"},
        {&name, "", "", ""},
        {&real, "1.5.2", "1.5", ""},
        {&real, "3", "", "\xC2\xFB"},
        {&real, "1,5", "", "\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5 \xF7\xE8\xF1\xEB\xEE\xE2\xEE\xE3\xEE \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xE0 \xF1"},
    };
    for (const check& c : cases) {
        std::string stored;
        const std::string message = level_editor_screen::check_edit(*c.row, c.typed, stored);
        // An empty expectation compares zero characters and so matches any message; the next check
        // is what catches an unexpected refusal.
        EXPECT_EQ(message.substr(0, std::string(c.message_start).size()), c.message_start) << c.typed;
        EXPECT_EQ(message.empty(), std::string(c.message_start).empty()) << c.typed;
        // What a refusal leaves in stored is not pinned down.
        if (message.empty()) {
            EXPECT_EQ(stored, c.stored) << c.typed;
        }
    }
    // One full message is compared to the end: 9 is just above the row's 4..8, and the text has to
    // carry the typed value and both bounds.
    std::string stored;
    EXPECT_EQ(level_editor_screen::check_edit(pieces, "9", stored),
              range + " \xED\xE5\xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xEE\xE5 \xE7\xED\xE0\xF7\xE5\xED\xE8\xE5 "
                      "\xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xE0 \xF0\xE0\xE2\xED\xEE\xE5 9\n\xC4\xEB\xFF \xFD\xF2\xEE\xE3\xEE "
                      "\xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xE0 \xE4\xEE\xEF\xF3\xF1\xF2\xE8\xEC\xFB \xE7\xED\xE0\xF7\xE5\xED\xE8\xFF "
                      "\xE2 \xE8\xED\xF2\xE5\xF0\xE2\xE0\xEB\xE5 \xEE\xF2 4 \xE4\xEE 8");
}

// The real editor in the game widget of a small installation: three level files, the edit
// widget in group 32 and a one-glyph font as the editor's font (so every row is 14 pixels high
// and the caption column 10 wide).
class LevelEditorScreen : public game_fixtures::game_test {
protected:
    // The editor's maker, the files, the font and the images are all set before the game starts. A
    // failed assertion here keeps the test body from running, so the tests use the editor pointer
    // without checking it.
    void SetUp() override {
        game_test::SetUp();
        Sexy::game::set_level_editor_maker(level_editor_screen::make);
        std::string ui = game_fixtures::interface_file();
        const std::string group = "  <group_32 widgets_qty=\"0\">\n";
        // If the group's text is not in the interface file, find gives npos and replace throws, so
        // a changed fixture fails here and not later with a missing widget.
        ui.replace(ui.find(group), group.size(),
                   "  <group_32 widgets_qty=\"1\">\n    <widget_0 type=\"2\" id=\"-32011\" x=\"0\" y=\"0\" w=\"50\" h=\"14\" hidden=\"1\"/>\n");
        m_folder.write("content/gui.xml", ui);
        m_folder.write("content/game.xml", game_fixtures::game_file("cheats=\"1\""));
        // Level i gets the time 3i250 and 4 + i pieces, so level 0 holds 30250 and 4, and level 2
        // holds 32250 and 6.
        for (int i = 0; i < 3; ++i)
            m_folder.write(level_table::level_file_name(i), editor_fixtures::level_text(i));
        m_font_names = {level_editor_screen::font_file};
        // Every level's stone map: 9 x 9 stones, one column and row more than the preview shows.
        m_images = {{"content/level/stones.png", 0xFFFFFFFFu, 9, 9}};
        start(true, true);
        profiles()->select_user(0, false);
        editor = dynamic_cast<level_editor_screen*>(game()->get_level_editor());
        ASSERT_NE(editor, nullptr);
        ui_ = game()->get_gui();
        enter(1);
    }
    // A left click on a cell or the ruler (row -1), found by the frame drawn before it.
    void click(int column, int row, int clicks = 1) {
        // The table starts at x 10, the caption column takes 10 more and a level's column is 50
        // wide; 25 and 7 reach the middle of a cell. Column 1, row 1 gives 95, 121, and row -1
        // gives y 93, just above the first row. No scroll offset is added, so this fits only an
        // unscrolled table.
        const int x = 10 + 10 + column * 50 + 25, y = 100 + row * 14 + 7;
        editor->mouse_move(x, y);
        draw();
        editor->mouse_up(x, y, 0, clicks);
    }
    void draw() {
        Sexy::Graphics g(&m_app->GetScreenImage());
        editor->draw(&g);
    }
    // The texts of the message boxes the headless backend has recorded. Nothing here empties that
    // list, so a count covers the whole test so far.
    std::vector<std::string> popups() const {
        std::vector<std::string> texts;
        for (const auto& box : m_app->GetHeadlessBackend()->mMessageBoxes)
            texts.push_back(box.mText);
        return texts;
    }
    Sexy::EditWidget* edit_widget() const {
        return dynamic_cast<Sexy::EditWidget*>(ui_->get_widget(level_editor_screen::edit_widget_id));
    }
    // A click on the centre of a preview cell.
    void click_preview(int column, int row) {
        // The board is 8 by 8, centred on 3.5, with y growing upwards, so row 0 is the bottom one.
        // The second step turns these coordinates into pixels, with y downwards: on a 1024 by 768
        // screen column 3, row 2 is 0.17625, -0.22575 and lands on pixel 602, 499.
        const float x = (float(column) - 3.5f) * 0.1505f + 0.2515f, y = (float(row) - 3.5f) * 0.1505f;
        const int sx = int((x + 1.0f) * 0.5f * float(m_app->mWidth)), sy = int((0.75f - y) / 1.5f * float(m_app->mHeight));
        editor->mouse_up(sx, sy, 0, 1);
    }
    level_editor_screen* editor = nullptr;
    gui* ui_ = nullptr;
};

TEST_F(LevelEditorScreen, BackspaceShowsTheTableOverPlayAndHidesItAgain) {
    ASSERT_EQ(editor->table().column_count(), 3);
    editor->key_down(8);
    EXPECT_TRUE(editor->is_visible());
    EXPECT_EQ(ui_->get_group(), level_editor_screen::table_group);
    editor->key_down(8);
    EXPECT_FALSE(editor->is_visible());
    EXPECT_EQ(ui_->get_group(), 1);
}

TEST_F(LevelEditorScreen, ClicksSelectOnTheRulerAndStepOrToggleCells) {
    editor->key_down(8);
    // Three columns end at x 170 and this click falls on 295, so it must select nothing.
    click(5, -1);
    EXPECT_EQ(editor->selected_level(), -1);   // beside the last column
    click(2, -1);
    EXPECT_EQ(editor->selected_level(), 2);

    level_table& table = editor->table();
    // Starting at the upper bound makes the next step wrap.
    table.set_text(1, 1, "8");
    click(1, 1);
    EXPECT_EQ(table.text(1, 1), "4");   // pieces 4..8 wrap
    click(1, 1);
    EXPECT_EQ(table.text(1, 1), "5");
    click(1, 1, 2);
    EXPECT_EQ(table.text(1, 1), "5");   // a double click does nothing
    // Holding key 17 turns the step round, from 5 back to 4. The editor remembers held keys
    // between calls, so it is released before key 18 is tried.
    editor->key_down(17);
    click(1, 1);
    EXPECT_EQ(table.text(1, 1), "4");
    editor->key_up(17);

    // The level files store 0 for every bonus flag. The click turns column 1 to 1 and column 0
    // follows it; column 2 was 0 already, so its check shows only that the change does not spread
    // to the right.
    const int meteor = level_table::first_bonus_flag_row;
    editor->key_down(18);
    click(1, meteor);   // toggles and sets the columns before to the second value, after to the first
    EXPECT_EQ(table.text(0, meteor), "1");
    EXPECT_EQ(table.text(1, meteor), "1");
    EXPECT_EQ(table.text(2, meteor), "0");
}

TEST_F(LevelEditorScreen, ACellIsEditedInTheEditWidgetAndAValueItsRowCannotHoldIsRefused) {
    editor->key_down(8);
    click(0, 0);
    Sexy::EditWidget* widget = edit_widget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->mVisible);
    // The half second of 302.5 is dropped, not rounded up.
    EXPECT_EQ(widget->mString, "302");   // 30250 hundredths
    widget->SetText("45", true);
    EXPECT_TRUE(editor->allow_key(level_editor_screen::edit_widget_id, 13));
    EXPECT_EQ(editor->table().text(0, 0), "45");
    EXPECT_FALSE(widget->mVisible);

    // The refused 5 must leave the 45 entered before and raise exactly one message.
    click(0, 0);
    widget->SetText("5", true);   // below 10 seconds
    editor->allow_key(level_editor_screen::edit_widget_id, 13);
    EXPECT_EQ(editor->table().text(0, 0), "45");
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0].substr(0, 7), "\xC2\xFB \xE2\xE2\xE5\xEB");

    click(0, 31);
    widget->SetText("ID_OTHER", true);
    editor->allow_key(level_editor_screen::edit_widget_id, 27);   // Escape keeps the cell
    EXPECT_EQ(editor->table().text(0, 31), "ID_TXT_LEVEL_NAME_0");
}

TEST_F(LevelEditorScreen, TheLevelButtonsAskForASelectedLevelThenSaveAndPlayIt) {
    editor->key_down(8);
    // Passing null only asks for the current locale. It is compared after the messages because a
    // locale left changed would affect the whole process.
    const std::string locale = rt::setlocale_ctype(nullptr);
    for (int id : {-12347, -100, -33001})
        editor->button_depress(id);
    ASSERT_EQ(popups().size(), 3u);
    EXPECT_EQ(popups()[0].substr(0, 7), "\xD3\xF0\xEE\xE2\xE5\xED\xFC");
    EXPECT_EQ(rt::setlocale_ctype(nullptr), locale);   // the message box read them as 1251 only
    EXPECT_TRUE(editor->is_visible());

    click(2, -1);
    editor->table().set_text(2, 0, "77");
    game_fixtures::calls.clear();
    editor->button_depress(-12347);
    EXPECT_FALSE(editor->is_visible());
    // The time is stored in hundredths, so 77 becomes 7700. The quotes in the search make it match
    // the whole attribute and not part of a longer number.
    EXPECT_NE(fixtures::read_file(m_folder.path() + "/content/level/level_002.xml").find("\"7700\""),
              std::string::npos);
    ASSERT_NE(field(), nullptr);   // the level was opened
    // Playing from the editor switches to the editor's own player, for whom the level before the
    // chosen one counts as completed and the chosen one does not. The first profile keeps its
    // name.
    const user_profile* player = user(profiles()->get_current_user_index());
    EXPECT_STREQ(player->name->c_str(), level_snapshots::editor_player_name);
    ASSERT_NE(player->completed_level, nullptr);
    EXPECT_EQ((*player->completed_level)[1], 1);
    EXPECT_EQ((*player->completed_level)[2], 0);
    EXPECT_STREQ(user(0)->name->c_str(), "Ada");
}

TEST_F(LevelEditorScreen, ScrollingStaysWithinTheTable) {
    // The pointer moved while the table was hidden, which the editor did not hear.
    m_app->mWidgetManager->mLastMouseX = 500;
    m_app->mWidgetManager->mLastMouseY = 400;
    editor->key_down(8);
    struct key_case { int key; float y; };
    // 62 rows of 14 are 868 pixels in a view of 658, so the lowest position is -210. Each key
    // starts where the one before it stopped: -210, -195, 0, still 0 at the top, then -15.
    const float lowest_y = 658.0f - 62 * 14;   // only the rows overflow
    const key_case keys[] = {{34, lowest_y}, {38, lowest_y + 15.0f}, {33, 0.0f}, {38, 0.0f}, {40, -15.0f}};
    for (const key_case& k : keys) {
        editor->key_down(k.key);
        EXPECT_FLOAT_EQ(editor->scroll_y(), k.y) << k.key;
        EXPECT_EQ(editor->scroll_x(), 0.0f) << k.key;   // three columns fit
    }
    // The button moves 25 down from -15.
    editor->button_depress(-12344);
    EXPECT_FLOAT_EQ(editor->scroll_y(), -40.0f);
    // No mouse_move has reached the editor yet, so this step rests on the position put in the
    // widget manager before the table was shown.
    editor->update(1.0f);
    EXPECT_FLOAT_EQ(editor->scroll_y(), -40.0f);   // the pointer rests in the middle
    editor->mouse_move(500, 766);
    editor->update(1.0f);                          // at the bottom edge: a step down
    EXPECT_FLOAT_EQ(editor->scroll_y(), -70.0f);
    editor->mouse_move(500, 400);
    // One wheel notch moves 20 up, from -70 to -50.
    editor->mouse_wheel(1);
    EXPECT_FLOAT_EQ(editor->scroll_y(), -50.0f);
}

TEST_F(LevelEditorScreen, ThePreviewsStoneMapIsClearedAndSavedAsThePngTheFieldsRead) {
    editor->key_down(8);
    click(1, -1);
    editor->button_depress(-100);
    ASSERT_EQ(ui_->get_group(), level_editor_screen::preview_group);
    const level_preview& preview = editor->preview();
    EXPECT_EQ(preview.title(), "Level: 1 from file: content/level/level_001.xml");
    EXPECT_TRUE(preview.stone(0, 0));
    EXPECT_TRUE(preview.stone(7, 7));
    click_preview(3, 2);
    EXPECT_FALSE(preview.stone(3, 2));
    click_preview(3, 2);
    EXPECT_TRUE(preview.stone(3, 2));   // two clicks leave it as it was
    editor->mouse_up(2, 2, 0, 1);       // off the board

    editor->button_depress(-33003);
    EXPECT_FALSE(preview.stone(0, 0));
    // Preview rows count upwards and image rows downwards, so the stone at column 2, row 0 is
    // expected at pixel 2, 7.
    click_preview(2, 0);                // the bottom row: the last pixel row of the image
    editor->button_depress(-33002);
    EXPECT_EQ(ui_->get_group(), level_editor_screen::table_group);
    EXPECT_TRUE(popups().empty());

    const std::unique_ptr<Sexy::MemoryImage> saved = ImageLib::LoadImage(m_folder.path() + "/content/level/stones.png");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->mWidth, 9);
    const uint32_t* bits = saved->GetBits();
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            // The ninth column and row, 17 pixels the preview does not show, must stay white
            // through the clearing. Of the 64 it shows, only the clicked stone is white and the
            // rest are opaque black.
            const bool outside = x == 8 || y == 8, stone = x == 2 && y == 7;
            EXPECT_EQ(bits[y * 9 + x], outside || stone ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    // The image the levels share shows the new map at once.
    click(1, -1);
    editor->button_depress(-100);
    EXPECT_TRUE(preview.stone(2, 0));
    EXPECT_FALSE(preview.stone(0, 0));
}

TEST_F(LevelEditorScreen, AStoneMapThatCannotBeWrittenKeepsItsFileAndThePreviewOpen) {
    const std::string file = m_folder.path() + "/content/level/stones.png";
    const std::string before = fixtures::read_file(file);
    editor->key_down(8);
    click(0, -1);
    editor->button_depress(-100);
    editor->button_depress(-33003);
    // A folder cannot be opened as a file for writing, so the save fails at its first step, before
    // the old map is touched.
    std::filesystem::create_directory(file + ".tmp");   // where the new file would be written first
    editor->button_depress(-33002);
    EXPECT_EQ(fixtures::read_file(file), before);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_NE(popups()[0].find("content/level/stones.png"), std::string::npos);
    EXPECT_NE(log().find("could not save the stone map 'content/level/stones.png'"), std::string::npos);
    EXPECT_EQ(ui_->get_group(), level_editor_screen::preview_group);
    EXPECT_FALSE(editor->preview().stone(0, 0));   // the cleared map is still there to save
}

} // namespace
