#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text_registry.h"
#include "installed_game_fixtures.h"
#include "platform/ButtonWidget.h"
#include "platform/LabelWidget.h"

using game_fixtures::calls;
using game_fixtures::next_field;
using installed_game_fixtures::installed_game_test;
using installed_game_fixtures::one_player;

namespace {

constexpr const char* first_level = "content/level/level_000.xml";
constexpr const char* third_level = "content/level/level_003.xml";
constexpr const char* played_level = "content/level/level_005.xml";

// The text of the box that is open; "" when none is.
std::string box_text(gui* ui) {
    for (int id : {gui::one_button_label, gui::two_button_label}) {
        const gui_entry* entry = ui->get_widget_entry(id);
        if (entry && ui->get_group() == entry->group)
            return static_cast<Sexy::LabelWidget*>(entry->widget)->GetText();
    }
    return "";
}

class game_buttons_test : public installed_game_test {
protected:
    // Ends the current field, as a level that does not load does.
    void drop_field() {
        if (game()->get_field()) {
            EXPECT_FALSE(game()->load_level("content/level/no_such_level.xml", false, false));
        }
    }
    // The clock's speed factor, measured by one clock step.
    float game_speed() {
        m_app->update_game_time(1.0f);
        return m_app->get_game_dt();
    }
    const char* text(const char* id) const { return m_app->get_text_registry()->get_text(id); }
};

} // namespace

// Every wired button of the interface, pressed on its screen of the installed interface: the
// screen it leads to, the level it loads (the recording field shows which, and what it was
// asked), and the player's state it changes.
TEST_F(game_buttons_test, EveryWiredButtonDoesWhatItStandsForOnItsScreen) {
    struct press_case {
        int group;
        float fade;
        int id;
        const char* field_before;   // a field of this level exists before the press; null: none
        const char* next_level;     // the player's next level
        bool settled;               // the screen's guard widget has settled
        int current;                // the current group after the press (-1 none)
        const char* level_after;    // the field's level after; "" none
        std::vector<std::string> field_calls;   // what the field heard
        const char* box;            // the text of the box opened; "" none
    };
    start(one_player(third_level));
    const std::vector<press_case> cases = {
        // The gate: a screen that has not faded in far enough hears nothing.
        {0, 0.74f, 3, nullptr, third_level, true, 0, "", {}, ""},
        {0, 0.75f, 3, nullptr, third_level, true, 3, "", {}, ""},
        // The main menu.
        {0, 1, 1, nullptr, third_level, true, 34, "", {}, text("ID_TXT_ARE_YOU_SURE_EXIT")},
        {0, 1, 4, nullptr, third_level, true, 16, "", {}, ""},
        {0, 1, 6, nullptr, first_level, true, 14, "", {}, ""},
        {0, 1, 6, nullptr, third_level, true, 1, third_level, {"match3 built", "match3 start_level"}, ""},
        {0, 1, 6, nullptr, "content/level/no_such_level.xml", true, 0, "", {}, ""},
        {0, 1, 239000, nullptr, third_level, true, 24, "", {}, ""},
        {0, 1, 239001, nullptr, third_level, true, 28, "", {}, ""},
        {28, 1, 28001, nullptr, third_level, true, 0, "", {}, ""},
        // Play and the in-game menu.
        {1, 1, 7, played_level, third_level, true, 2, played_level, {}, ""},
        {1, 1, 8, played_level, third_level, true, 1, played_level, {"match3 start_level"}, ""},
        {1, 1, 1009, played_level, third_level, true, 1, played_level, {"match3 use_hint"}, ""},
        {1, 1, 1010, played_level, third_level, true, 1, played_level, {"match3 fast_unfreeze"}, ""},
        {2, 1, 10, played_level, third_level, true, 1, played_level, {}, ""},
        {2, 1, 11, played_level, third_level, true, 3, played_level, {}, ""},
        {2, 1, 13, played_level, third_level, true, 34, played_level, {}, text("ID_TXT_ARE_YOU_SURE_EXIT_MENU")},
        {2, 1, 14, played_level, third_level, true, 34, played_level, {}, text("ID_TXT_ARE_YOU_SURE_EXIT")},
        {2, 1, 2006, played_level, third_level, true, 1, played_level, {"match3 start_level"}, ""},
        // The result screens.
        {6, 1, 29, played_level, third_level, true, 0, "", {"match3 deleted"}, ""},
        {6, 1, 56006, played_level, third_level, true, 10, played_level, {}, ""},
        {6, 1, 74029, played_level, third_level, true, 19, played_level, {}, ""},
        {10, 1, 10001, played_level, third_level, true, 6, played_level, {}, ""},
        {10, 1, 10002, played_level, third_level, true, 6, played_level, {}, ""},
        {10, 1, 10003, played_level, third_level, true, 0, "", {"match3 deleted"}, ""},
        {10, 1, 10013, played_level, third_level, true, 10, played_level, {}, ""},
        {7, 1, 32, played_level, third_level, true, 0, "", {"match3 deleted"}, ""},
        {7, 1, 75029, played_level, third_level, true, 1, played_level,
         {"match3 deleted", "match3 built", "match3 start_level"}, ""},
        {11, 1, 11012, played_level, third_level, true, 0, "", {"match3 deleted"}, ""},
        {11, 1, 11090, played_level, third_level, true, 20, "", {"match3 deleted"}, ""},
        // The help pages, turned forward and back.
        {3, 1, 17, nullptr, third_level, true, 4, "", {}, ""},
        {4, 1, 4003, nullptr, third_level, true, 10, "", {}, ""},
        {4, 1, 4004, nullptr, third_level, true, 3, "", {}, ""},
        {10, 1, 9910003, nullptr, third_level, true, 27, "", {}, ""},
        {10, 1, 9910004, nullptr, third_level, true, 4, "", {}, ""},
        {27, 1, 9927003, nullptr, third_level, true, 35, "", {}, ""},
        {27, 1, 9927004, nullptr, third_level, true, 10, "", {}, ""},
        {35, 1, 35003, nullptr, third_level, true, 36, "", {}, ""},
        {35, 1, 35004, nullptr, third_level, true, 27, "", {}, ""},
        {36, 1, 36003, nullptr, third_level, true, 37, "", {}, ""},
        {36, 1, 36004, nullptr, third_level, true, 35, "", {}, ""},
        {37, 1, 37003, nullptr, third_level, true, 40, "", {}, ""},
        {37, 1, 37004, nullptr, third_level, true, 36, "", {}, ""},
        {40, 1, 40004, nullptr, third_level, true, 37, "", {}, ""},
        // The story pages turn once their text has settled; before, a press only hurries it on.
        {14, 1, 14020, nullptr, first_level, false, 14, "", {}, ""},
        {14, 1, 14020, nullptr, first_level, true, 12, "", {}, ""},
        {12, 1, 12020, nullptr, first_level, true, 13, "", {}, ""},
        {13, 1, 13020, nullptr, first_level, false, 13, "", {}, ""},
        {13, 1, 13020, nullptr, third_level, true, 1, third_level, {"match3 built", "match3 start_level"}, ""},
        {20, 1, 20920, nullptr, third_level, true, 15, "", {}, ""},
        {15, 1, 15020, nullptr, third_level, true, 0, "", {}, ""},
        // The score tables; the remote table always answers, but never takes a score.
        {16, 1, 16040, nullptr, third_level, true, 17, "", {}, ""},
        {17, 1, 17040, nullptr, third_level, true, 17, "", {}, ""},
        {17, 1, 17030, nullptr, third_level, true, 31, "", {}, "Server not responding"},
        {17, 1, 17020, nullptr, third_level, true, 16, "", {}, ""},
        {16, 1, 16030, nullptr, third_level, true, 16, "", {}, ""},
        // The map's continue button.
        {23, 1, 23020, played_level, third_level, true, 1, played_level, {"match3 reset_level_start_time"}, ""},
        // The level selection: continue, the modes, the pages, and the levels won, untimed.
        {24, 1, 24010, nullptr, third_level, true, 16, "", {}, ""},
        {16, 1, 16020, nullptr, third_level, true, 24, "", {}, ""},
        {24, 1, 24020, nullptr, first_level, true, 14, "", {}, ""},
        {24, 1, 24020, nullptr, third_level, true, 1, third_level, {"match3 built", "match3 start_level"}, ""},
        {24, 1, 24021, nullptr, third_level, true, 1, "content/level/level_relax.xml",
         {"match3 built", "match3 start_level"}, ""},
        {24, 1, 24022, nullptr, third_level, true, 1, "content/level/level_fun.xml",
         {"memory built", "memory start_level"}, ""},
        {24, 1, 24023, nullptr, third_level, true, 1, "content/level/level_iq.xml",
         {"match3 built", "match3 start_level"}, ""},
        {24, 1, 24030, nullptr, third_level, true, 14, "", {}, ""},
        {24, 1, 24031, nullptr, third_level, true, 15, "", {}, ""},
        {24, 1, 24039, nullptr, third_level, true, 24, "", {}, ""},
        {24, 1, 24040, nullptr, third_level, true, 1, first_level, {"match3 built", "match3 start_level"}, ""},
        {24, 1, 24049, nullptr, third_level, true, 1, "content/level/level_009.xml",
         {"match3 built", "match3 start_level"}, ""},
        {24, 1, 24050, nullptr, third_level, true, 1, "content/level/level_010.xml",
         {"match3 built", "match3 start_level"}, ""},
        {24, 1, 24089, nullptr, third_level, true, 1, "content/level/level_049.xml",
         {"match3 built", "match3 start_level"}, ""},
        {24, 1, 24090, nullptr, third_level, true, 24, "", {}, ""},
        // The bonus choice without an offer, the tutorial box, the level's story boxes.
        {25, 1, 26010, played_level, third_level, true, 1, played_level, {"match3 reset_level_start_time"}, ""},
        {25, 1, 26701, played_level, third_level, true, 25, played_level, {}, ""},
        {26, 1, 25002, played_level, third_level, true, -1, played_level, {"match3 mark_tutorial_time"}, ""},
        {38, 1, 38010, played_level, third_level, true, 1, played_level, {"match3 reset_level_start_time"}, ""},
        // Buttons that no screen wires do nothing.
        {0, 1, 999999, nullptr, third_level, true, 0, "", {}, ""},
    };
    for (const press_case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.id) + " in group " + std::to_string(c.group));
        drop_field();
        *user()->next_level = c.next_level;
        if (c.field_before) {
            ASSERT_TRUE(game()->load_level(c.field_before, false, false));
        }
        open(c.group, c.fade);
        if (c.settled)
            m_app->set_game_time(m_app->get_game_time() + 1000.0f);
        calls.clear();
        game()->ButtonDepress(c.id);

        EXPECT_EQ(ui()->get_group(), c.current);
        const char* level = game()->get_field() ? game()->get_field()->get_level_file() : "";
        EXPECT_STREQ(level, c.level_after);
        EXPECT_EQ(calls, c.field_calls);
        EXPECT_EQ(box_text(ui()), c.box);
        if (!*c.box && c.current >= 0 && c.current != 1) {
            EXPECT_TRUE(shown(c.current)) << "a screen that is entered is shown too";
        }
        if (c.current == 1 && c.group != 1) {
            EXPECT_FALSE(shown(c.group)) << "play leaves the screen the level started from";
        }
    }
}

// The pages before the first level go only at the speed of their text; a press meanwhile hurries
// it on, and the turn sets the clock back to its pace.
TEST_F(game_buttons_test, AStoryPageHurriesUntilItsTextHasSettledAndThenTurns) {
    start(one_player(first_level));
    open(14);
    game()->ButtonDepress(14020);
    EXPECT_EQ(ui()->get_group(), 14);
    EXPECT_FLOAT_EQ(game_speed(), 10.0f);
    m_app->set_game_time(m_app->get_game_time() + 1000.0f);
    game()->ButtonDepress(14020);
    EXPECT_EQ(ui()->get_group(), 12);
    EXPECT_FLOAT_EQ(game_speed(), 1.0f);
}

// The level buttons start their level without a clock to beat; the other ways into a level keep
// its own time limit.
TEST_F(game_buttons_test, TheLevelButtonsStartTheirLevelUntimed) {
    start(one_player(third_level));
    for (const auto& [id, untimed] : {std::pair{24040, true}, std::pair{24089, true}, std::pair{24020, false},
                                      std::pair{24021, false}}) {
        SCOPED_TRACE(id);
        open(24);
        game()->ButtonDepress(id);
        ASSERT_NE(field(), nullptr);
        EXPECT_FLOAT_EQ(field()->started_limit, untimed ? Sexy::game::untimed_time_limit
                                                       : game_fixtures::recording_field::own_time_limit);
    }
}

// Buttons that act only where there is a player to act for.
TEST_F(game_buttons_test, WithoutAPlayerThePlayerButtonsDoNothing) {
    start("");
    // The first start makes a player at once; these presses come before any frame.
    ASSERT_EQ(user(), nullptr);
    for (const auto& [group, id] : {std::pair{0, 6}, std::pair{0, 239000}, std::pair{24, 24020},
                                    std::pair{24, 24021}, std::pair{24, 24040}}) {
        SCOPED_TRACE(id);
        open(group);
        game()->ButtonDepress(id);
        EXPECT_EQ(ui()->get_group(), group);
        EXPECT_EQ(game()->get_field(), nullptr);
    }
    // The win screen's page that follows it needs a player, so without one the field just goes.
    ASSERT_TRUE(game()->load_level(played_level, false, false));
    open(6);
    game()->ButtonDepress(74029);
    EXPECT_EQ(game()->get_field(), nullptr);
    EXPECT_EQ(ui()->get_group(), 6);
}

// The exit question ends the game on yes, and either answer of any box goes back to where it was
// asked.
TEST_F(game_buttons_test, TheBoxesAnswersCloseThemAndOnlyTheExitQuestionEndsTheGame) {
    start(one_player(third_level));
    struct box_case {
        int tag;
        int answer;
        int back_to;
        bool ends;
    };
    for (const box_case& c : {box_case{1, 34013, 0, false}, box_case{99, 34011, 0, false},
                              box_case{1, 34011, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.tag) + " answered " + std::to_string(c.answer));
        open(0);
        ui()->message_box("?", false, c.tag);
        set_fade(34, 1.0f);
        game()->ButtonDepress(c.answer);
        EXPECT_EQ(ui()->get_group(), c.back_to);
        EXPECT_EQ(m_app->IsShuttingDown(), c.ends);
    }
}

TEST_F(game_buttons_test, LeavingALevelForTheMenuThroughItsQuestionEndsTheField) {
    start(one_player(third_level));
    ASSERT_TRUE(game()->load_level(played_level, false, false));
    open(1);
    game()->ButtonDepress(7);
    set_fade(2, 1.0f);
    game()->ButtonDepress(13);
    set_fade(34, 1.0f);
    game()->ButtonDepress(34011);
    EXPECT_EQ(ui()->get_group(), 0);
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(2));
    EXPECT_EQ(game()->get_field(), nullptr);
    EXPECT_FALSE(m_app->IsShuttingDown());
}
