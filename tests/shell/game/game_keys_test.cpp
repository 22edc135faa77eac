#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/animation/spline.h"
#include "foundation/resources/text_registry.h"
#include "foundation/xml/xml_config.h"
#include "tests/shell/installed_game_fixtures.h"
#include "platform/controls/EditWidget.h"
#include "platform/controls/LabelWidget.h"
#include "shell/map/map_records.h"

using game_fixtures::calls;
using installed_game_fixtures::installed_game_test;
using installed_game_fixtures::one_player;

namespace {

constexpr unsigned char enter = 13, escape = 27, space = ' ';
constexpr int shift = 16, page_up = 33, page_down = 34, keypad_plus = 107, keypad_minus = 109;
constexpr const char* played_level = "content/level/level_005.xml";
constexpr int name_edit = 63;

class game_keys_test : public installed_game_test {
protected:
    void type(const std::string& text) {
        for (char c : text)
            game()->KeyChar(c);
    }
    void press(unsigned char c) { game()->KeyChar(char(c)); }
    // Types the keyword and closes the box it opens.
    void switch_cheats_on() {
        type(Sexy::game::cheat_keyword);
        ASSERT_TRUE(game()->cheats_enabled());
        ui()->close_message_box(true);
    }
    std::string box_text() const {
        const gui_entry* entry = ui()->get_widget_entry(gui::one_button_label);
        return entry && ui()->get_group() == entry->group ? static_cast<Sexy::LabelWidget*>(entry->widget)->GetText()
                                                           : "";
    }
    Sexy::EditWidget* edit() const { return dynamic_cast<Sexy::EditWidget*>(ui()->get_widget(name_edit)); }
    std::string level() const { return field() ? field()->get_level_file() : ""; }
    const char* text(const char* id) const { return m_app->get_text_registry()->get_text(id); }
};

} // namespace

// Enter, Escape and space on every screen that answers them, and on some that do not, over the
// installed interface: the screen current afterwards and the screens left on display.
TEST_F(game_keys_test, EnterEscapeAndSpaceActOnTheCurrentScreen) {
    struct key_case {
        const char* what;
        bool with_field;
        std::function<void()> setup;   // leaves the screen the key meets
        unsigned char key;
        int current;
        std::vector<int> shown;        // screens on display afterwards
        std::function<void()> check = {};
    };
    auto opened = [this](int group) { return [this, group] { open(group); }; };
    auto pressed = [this](int group, int button) {
        return [this, group, button] {
            open(group);
            game()->ButtonDepress(button);
        };
    };
    auto box_over = [this](int group) {
        return [this, group] {
            open(group);
            ui()->message_box("A box", true, -1);
        };
    };
    start(one_player(played_level));
    auto players = [this] { return m_app->get_profile_manager()->get_user_qty(); };
    const std::vector<key_case> cases = {
        // The options: OK and cancel go back where the screen was opened from.
        {"options from the menu, OK", false, pressed(0, 2), enter, 0, {0}},
        {"options from the in-game menu, OK", true, pressed(2, 12), enter, 2, {1, 2}},
        {"options from the menu, cancel", false, pressed(0, 2), escape, 0, {0}},
        {"options from the in-game menu, cancel", true, pressed(2, 12), escape, 2, {1, 2}},
        // The name entry commits the edited name or cancels a new player.
        {"name entry, commit", false,
         [&] {
             pressed(0, 5)();
             set_fade(8, 1.0f);
             game()->ButtonDepress(53);
             edit()->SetText("Bea", true);
         },
         enter, 8, {8}, [&] { EXPECT_STREQ(user()->name->c_str(), "Bea"); }},
        {"name entry, a quote", false,
         [&] {
             pressed(0, 5)();
             set_fade(8, 1.0f);
             game()->ButtonDepress(53);
             edit()->SetText("Be\"a", true);
         },
         enter, 31, {8, 9, 31},
         [&] {
             EXPECT_EQ(box_text(), text("ID_TXT_DEPR_NAME_SYMBOLS"));
             EXPECT_STREQ(user()->name->c_str(), "Bea");
         }},
        {"name entry of a new player, cancel", false, pressed(8, 55), escape, 8, {8},
         [&] { EXPECT_EQ(players(), 1); }},
        // Play, the in-game menu and the pause.
        {"play, menu", true, opened(1), escape, 2, {1, 2}},
        {"in-game menu, back", true,
         [&] {
             open(1);
             press(escape);
         },
         escape, 1, {1}},
        {"play, pause", true, opened(1), space, 18, {18}},
        {"pause, play", true, opened(18), space, 1, {1}},
        {"play without a field, space", false, opened(1), space, 1, {1}},
        {"play, Enter", true, opened(1), enter, 1, {1}},
        // The profiles and the score tables.
        {"profiles, back", false, opened(8), escape, 0, {0}},
        {"scores from the menu, back", false, pressed(0, 4), escape, 0, {0}},
        {"remote scores, back", false, opened(17), escape, 16, {16}},
        {"level selection, scores", false, opened(24), escape, 16, {16}},
        // The one-button box closes on any of the three.
        {"box, Enter", false, box_over(0), enter, 0, {0}},
        {"box, Escape", true, box_over(1), escape, 1, {1}},
        {"box, space", false, box_over(8), space, 8, {8}},
        // Screens without keys.
        {"help, Escape", false, opened(3), escape, 3, {3}},
        {"menu, space", false, opened(0), space, 0, {0}},
        // An Escape the name entry has already handled is ignored once.
        {"play, Escape already handled", true,
         [&] {
             open(1);
             game()->set_esc_to_swallow(1);
         },
         escape, 1, {1}, [&] { EXPECT_EQ(game()->get_esc_to_swallow(), 0); }},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.with_field) {
            ASSERT_TRUE(game()->load_level(played_level, false, false));
        } else if (game()->get_field()) {
            EXPECT_FALSE(game()->load_level("content/level/no_such_level.xml", false, false));
        }
        c.setup();
        press(c.key);
        EXPECT_EQ(ui()->get_group(), c.current);
        for (int g : c.shown)
            EXPECT_TRUE(shown(g)) << "group " << g;
        for (int g = 0; g < ui()->get_group_qty(); ++g) {
            if (std::find(c.shown.begin(), c.shown.end(), g) == c.shown.end()) {
                EXPECT_FALSE(shown(g)) << "group " << g;
            }
        }
        if (c.check)
            c.check();
    }
}

// The keyword works typed one character at a time, whatever came before, but a wrong character
// in the middle starts it over. It switches the cheat mode on for good, once.
TEST_F(game_keys_test, TheTypedKeywordSwitchesTheCheatModeOnOnce) {
    start(one_player(played_level));
    open(0);
    const std::string keyword = Sexy::game::cheat_keyword;
    type("xx" + keyword.substr(0, 4) + "z" + keyword.substr(4));
    EXPECT_FALSE(game()->cheats_enabled());
    type("q" + keyword.substr(0, keyword.size() - 1));
    EXPECT_FALSE(game()->cheats_enabled());
    EXPECT_EQ(ui()->get_group(), 0);
    type(keyword.substr(keyword.size() - 1));
    EXPECT_TRUE(game()->cheats_enabled());
    EXPECT_EQ(box_text(), text("ID_TXT_CHEATS"));
    EXPECT_NE(log().find("cheats activated!\n"), std::string::npos);
    // The keyword alone gives no level editor: that needs the cheat mode from the settings file.
    EXPECT_EQ(game()->get_level_editor(), nullptr);

    press(enter);
    EXPECT_EQ(ui()->get_group(), 0);
    type(keyword);
    EXPECT_EQ(ui()->get_group(), 0) << "the keyword once more opens no box";
    const std::string text_so_far = log();
    EXPECT_EQ(text_so_far.find("cheats activated!"), text_so_far.rfind("cheats activated!"));
}

// The debug keys and the level keys do nothing until the cheat mode is on, and then act on the
// field in play.
TEST_F(game_keys_test, TheDebugKeysActOnlyInTheCheatMode) {
    start(one_player(played_level));
    ASSERT_TRUE(game()->load_level(played_level, false, false));
    open(1);
    calls.clear();
    type("bcth6q");
    for (int key : {page_up, page_down, keypad_plus, keypad_minus})
        game()->KeyDown(key);
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_FALSE(game()->is_debug_text_shown());
    EXPECT_FALSE(field()->win_forced());
    EXPECT_EQ(level(), played_level);

    switch_cheats_on();
    open(1);
    calls.clear();
    type("bc6");
    EXPECT_EQ(calls, (std::vector<std::string>{"match3 debug_cycle_object", "match3 debug_cycle_colour",
                                               "match3 shuffle_board"}));
    type("h");
    EXPECT_TRUE(game()->is_debug_text_shown());
    type("h");
    EXPECT_FALSE(game()->is_debug_text_shown());
    type("t");
    EXPECT_TRUE(field()->win_forced());
    // No editor: q leaves the map-path mode off, so the level keys still work.
    type("q");
    game()->KeyDown(keypad_plus);
    EXPECT_EQ(level(), "content/level/level_006.xml");
}

// Page Up and Down jump five levels along the map, within its fifty; keypad plus and minus go to
// the level's neighbours. Each new level is a debug level, which never shows the map. Outside
// play the keys do nothing.
TEST_F(game_keys_test, TheLevelKeysLoadTheNeighbouringLevels) {
    struct level_case {
        const char* from;
        int key;
        const char* to;
    };
    const level_case cases[] = {
        {"content/level/level_047.xml", page_up, "content/level/level_049.xml"},
        {"content/level/level_003.xml", page_down, "content/level/level_000.xml"},
        {"content/level/level_009.xml", page_up, "content/level/level_014.xml"},
        {"content/level/level_014.xml", page_down, "content/level/level_009.xml"},
        {"content/level/level_003.xml", keypad_plus, "content/level/level_060.xml"},
        {"content/level/level_060.xml", keypad_plus, "content/level/level_004.xml"},
        {"content/level/level_003.xml", keypad_minus, "content/level/level_002.xml"},
    };
    start(one_player(played_level));
    switch_cheats_on();
    for (const level_case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " key " + std::to_string(c.key));
        ASSERT_TRUE(game()->load_level(c.from, false, false));
        open(1);
        game()->KeyDown(c.key);
        EXPECT_EQ(level(), c.to);
        ASSERT_NE(field(), nullptr);
        EXPECT_TRUE(field()->is_debug_level());
        EXPECT_EQ(ui()->get_group(), 1);
    }
    ASSERT_TRUE(game()->load_level(played_level, false, false));
    open(2);
    game()->KeyDown(page_up);
    EXPECT_EQ(level(), played_level);
}

// Any character closes the tutorial box and goes back to play, also an Escape that is ignored.
TEST_F(game_keys_test, AnyCharacterClosesTheTutorialBox) {
    start(one_player(played_level));
    for (unsigned char key : {(unsigned char)'a', escape}) {
        ASSERT_TRUE(game()->load_level(played_level, false, false));
        open(1);
        ui()->set_group_disabled(1, true);
        ui()->set_group_visible(26, true);
        ui()->set_group_disabled(26, false);
        game()->set_esc_to_swallow(1);
        calls.clear();
        press(key);
        EXPECT_EQ(ui()->get_group(), 1);
        EXPECT_FALSE(shown(26));
        EXPECT_EQ(calls, std::vector<std::string>{"match3 mark_tutorial_time"});
        EXPECT_EQ(game()->get_esc_to_swallow(), key == escape ? 0 : 1);
    }
}

namespace {

// The game widget on a small installation with the cheat mode on from the start, so the level
// editor (the recording double) exists, and two levels: "a" whose neighbours are missing and "b".
class game_keys_editor_test : public game_fixtures::game_test {
protected:
    void type(const std::string& text) {
        for (char c : text)
            game()->KeyChar(c);
    }
    void SetUp() override {
        game_test::SetUp();
        m_folder.write("content/game.xml", game_fixtures::game_file("cheats=\"1\""));
        m_folder.write("content/level/a.xml",
                       game_fixtures::level_file("m_class_type=\"0\" quest_str_text_num=\"20\" "
                                                 "m_next_level=\"content/level/missing.xml\""));
    }
};

} // namespace

// A level key whose level does not load brings the level back that was played; when that does
// not load either, no field remains.
TEST_F(game_keys_editor_test, ALevelThatDoesNotLoadBringsThePlayedLevelBack) {
    start();
    ASSERT_TRUE(game()->load_level("content/level/a.xml", false, false));
    enter(1);
    for (int key : {keypad_plus, page_up, page_down}) {
        SCOPED_TRACE(key);
        calls.clear();
        game()->KeyDown(key);
        ASSERT_NE(field(), nullptr);
        EXPECT_STREQ(field()->get_level_file(), "content/level/a.xml");
        EXPECT_TRUE(field()->is_debug_level());
        EXPECT_EQ(calls, (std::vector<std::string>{"editor key_down " + std::to_string(key), "match3 deleted",
                                                   "match3 built", "match3 start_level"}));
    }
    // Without a previous level the key changes nothing.
    calls.clear();
    game()->KeyDown(keypad_minus);
    EXPECT_EQ(calls, std::vector<std::string>{"editor key_down 109"});

    m_folder.remove("content/level/a.xml");
    game()->KeyDown(keypad_plus);
    EXPECT_EQ(game()->get_field(), nullptr);
}

// With the cheat mode on from the start, the editor hears every key press and release, and Shift
// is followed whatever the mode.
TEST_F(game_keys_editor_test, TheEditorHearsTheKeys) {
    start();
    game()->KeyDown(shift);
    game()->KeyDown(65);
    game()->KeyUp(65);
    game()->KeyUp(shift);
    EXPECT_EQ(calls, (std::vector<std::string>{"editor key_down 16", "editor key_down 65", "editor key_up 65",
                                               "editor key_up 16"}));
}

// q switches the map-path editor on; + and - move the edited position along the path, finely
// with Shift, never past its ends; l switches the checkpoint mode, in which ] and [ visit the
// fifty checkpoints round the ends and m moves one to the edited position and goes on.
TEST_F(game_keys_editor_test, TheMapPathEditorMovesAlongThePathAndItsCheckpoints) {
    using game_fixtures::recording_editor;
    start();
    type("+]l");
    EXPECT_FALSE(game()->is_spline_debug());
    EXPECT_FLOAT_EQ(game()->get_spline_debug_pos(), 0.0f);
    EXPECT_FALSE(game()->is_checkpoint_edit());

    type("q");
    ASSERT_TRUE(game()->is_spline_debug());
    type("-");
    EXPECT_FLOAT_EQ(game()->get_spline_debug_pos(), 0.0f);
    type("+++");
    EXPECT_NEAR(game()->get_spline_debug_pos(), 0.0015f, 1e-7f);
    game()->KeyDown(shift);
    type("--");
    game()->KeyUp(shift);
    EXPECT_NEAR(game()->get_spline_debug_pos(), 0.0014f, 1e-7f);
    type("]m[");
    EXPECT_EQ(game()->get_checkpoint_edit_level(), 0) << "], [ and m need the checkpoint mode";

    recording_editor::positions[1] = 0.25f;
    recording_editor::positions[49] = 1.5f;
    type("l");
    ASSERT_TRUE(game()->is_checkpoint_edit());
    type("]");
    EXPECT_EQ(game()->get_checkpoint_edit_level(), 1);
    EXPECT_FLOAT_EQ(game()->get_spline_debug_pos(), 0.25f);
    type("[[");
    EXPECT_EQ(game()->get_checkpoint_edit_level(), 49);
    EXPECT_FLOAT_EQ(game()->get_spline_debug_pos(), 1.0f) << "a position past the end is held at it";
    type("-");
    calls.clear();
    type("m");
    EXPECT_EQ(calls, std::vector<std::string>{"editor set_map_position 49 0.999500"});
    EXPECT_EQ(game()->get_checkpoint_edit_level(), 0);
    EXPECT_FLOAT_EQ(game()->get_spline_debug_pos(), 0.0f);

    // While the editor is on, the level keys leave the level alone.
    ASSERT_TRUE(game()->load_level("content/level/a.xml", false, false));
    enter(1);
    calls.clear();
    game()->KeyDown(keypad_plus);
    EXPECT_EQ(calls, std::vector<std::string>{"editor key_down 107"});
    type("lq");
    EXPECT_FALSE(game()->is_spline_debug());
}

namespace {

// The settings of game_keys_editor_test with a map path of three points.
std::string settings_with_path() {
    return "<?xml version=\"1.0\"?>\n<root cheats=\"1\">\n  <quest_text str_qty=\"0\"/>\n"
           "  <map_spline qty=\"3\" 0y=\"20\" 0x=\"10\" 1y=\"40\" 1x=\"30\" 2y=\"60\" 2x=\"50\" hero_speed=\"0.001\"/>\n"
           "</root>\n";
}

} // namespace

// e saves the path into the settings file and then the checkpoints into the level files; after w
// the file holds an empty path and keeps the points beyond it.
TEST_F(game_keys_editor_test, TheMapPathSaveWritesTheSettingsThenTheLevels) {
    m_folder.write("content/game.xml", settings_with_path());
    start();
    ASSERT_NE(game()->get_map_spline(), nullptr);
    ASSERT_EQ(game()->get_map_spline()->get_qty(), 3);
    const std::string settings = m_folder.path() + "/content/game.xml";
    type("q");
    calls.clear();
    game_fixtures::recording_editor::positions[3] = 0.25f;
    type("e");
    EXPECT_EQ(calls, std::vector<std::string>{"editor save_levels"});
    // The map's checkpoints follow the saved positions.
    ASSERT_NE(game()->get_checkpoints(), nullptr);
    EXPECT_FLOAT_EQ((*game()->get_checkpoints())[3].perc, 0.25f);
    {
        const xml_config saved(settings.c_str());
        EXPECT_EQ(saved.get_int("root/map_spline/qty"), 3);
        EXPECT_EQ(saved.get_int("root/map_spline/2x"), 50);
        EXPECT_EQ(saved.get_int("root/map_spline/2y"), 60);
        EXPECT_EQ(saved.get_int("root/cheats"), 1);
    }
    type("we");
    EXPECT_EQ(game()->get_map_spline()->get_qty(), 0);
    const xml_config saved(settings.c_str());
    EXPECT_EQ(saved.get_int("root/map_spline/qty"), 0);
    EXPECT_EQ(saved.get_int("root/map_spline/0x"), 10);
    EXPECT_EQ(saved.get_int("root/map_spline/1y"), 40);
}

// A settings file that does not parse, or cannot be written, takes no path, and then the level
// files keep their checkpoints too. The first ends the key's handling: the tutorial box stays.
TEST_F(game_keys_editor_test, AMapPathSaveThatFailsLeavesEveryFileAsItWas) {
    m_folder.write("content/game.xml", settings_with_path());
    start();
    ASSERT_TRUE(game()->load_level("content/level/a.xml", false, false));
    type("q");
    m_folder.write("content/game.xml", "not xml");
    enter(26);
    calls.clear();
    type("e");
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_EQ(game()->get_gui()->get_group(), 26);
    EXPECT_NE(log().find("ERROR: Game XML for save map spline 'content/game.xml' invalid!\n"), std::string::npos);
    EXPECT_EQ(fixtures::read_file(m_folder.path() + "/content/game.xml"), "not xml");

    // The temporary file of the save cannot be made where a folder of its name stands.
    m_folder.write("content/game.xml", settings_with_path());
    std::filesystem::create_directories(m_folder.path() + "/content/game.xml.tmp");
    type("we");
    EXPECT_EQ(calls, std::vector<std::string>{"match3 mark_tutorial_time"}) << "w closed the box; no level was saved";
    EXPECT_EQ(fixtures::read_file(m_folder.path() + "/content/game.xml"), settings_with_path());
}
