#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/animation/spline.h"
#include "foundation/resources/text_registry.h"
#include "tests/shell/installed_game_fixtures.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/LabelWidget.h"
#include "platform/widgets/WidgetManager.h"

using game_fixtures::calls;
using game_fixtures::next_field;
using installed_game_fixtures::installed_game_test;
using installed_game_fixtures::one_player;

namespace {

constexpr const char* first_level = "content/level/level_000.xml";
constexpr const char* third_level = "content/level/level_003.xml";
constexpr const char* played_level = "content/level/level_005.xml";
constexpr const char* level_refused = "This level cannot be played: its file is damaged.";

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
        bool clicked = true;        // the button's click sound played
        int sound = 0;              // a sound the press played beside the click; 0 none
    };
    start(one_player(third_level));
    const std::vector<press_case> cases = {
        // The gate: a screen that has not faded in far enough hears nothing.
        {0, 0.74f, 3, nullptr, third_level, true, 0, "", {}, "", false},
        {0, 0.75f, 3, nullptr, third_level, true, 3, "", {}, ""},
        // The main menu.
        {0, 1, 1, nullptr, third_level, true, 34, "", {}, text("ID_TXT_ARE_YOU_SURE_EXIT")},
        {0, 1, 4, nullptr, third_level, true, 16, "", {}, ""},
        {0, 1, 6, nullptr, first_level, true, 14, "", {}, ""},
        {0, 1, 6, nullptr, third_level, true, 1, third_level, {"match3 built", "match3 start_level"}, ""},
        {0, 1, 6, nullptr, "content/level/no_such_level.xml", true, ui()->get_mb_group_one_button(), "", {},
         level_refused},
        {0, 1, 239000, nullptr, third_level, true, 24, "", {}, ""},
        {0, 1, 239001, nullptr, third_level, true, 28, "", {}, ""},
        {28, 1, 28001, nullptr, third_level, true, 0, "", {}, ""},
        // Play and the in-game menu.
        {1, 1, 7, played_level, third_level, true, 2, played_level, {}, ""},
        {1, 1, 8, played_level, third_level, true, 1, played_level, {"match3 start_level"}, ""},
        {1, 1, 1009, played_level, third_level, true, 1, played_level, {"match3 use_hint"}, ""},
        {1, 1, 1010, played_level, third_level, true, 1, played_level, {"match3 fast_unfreeze"}, "", true, 47},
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
        {10, 1, 10013, played_level, third_level, true, 10, played_level, {}, "", false},   // no click of its own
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
        // The score tables; there is no score server, so the online table never opens.
        {16, 1, 16040, nullptr, third_level, true, 31, "", {}, "Server not responding"},
        {17, 1, 17040, nullptr, third_level, true, 31, "", {}, "Server not responding"},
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
        {24, 1, 24039, nullptr, third_level, true, 24, "", {}, "", false},
        {24, 1, 24040, nullptr, third_level, true, 1, first_level, {"match3 built", "match3 start_level"}, ""},
        {24, 1, 24049, nullptr, third_level, true, 1, "content/level/level_009.xml",
         {"match3 built", "match3 start_level"}, ""},
        {24, 1, 24050, nullptr, third_level, true, 1, "content/level/level_010.xml",
         {"match3 built", "match3 start_level"}, ""},
        {24, 1, 24089, nullptr, third_level, true, 1, "content/level/level_049.xml",
         {"match3 built", "match3 start_level"}, ""},
        {24, 1, 24090, nullptr, third_level, true, 24, "", {}, "", false},
        // The bonus choice without an offer, the tutorial box, the level's story boxes.
        {25, 1, 26010, played_level, third_level, true, 1, played_level, {"match3 reset_level_start_time"}, ""},
        {25, 1, 26701, played_level, third_level, true, 25, played_level, {}, ""},
        {26, 1, 25002, played_level, third_level, true, -1, played_level, {"match3 mark_tutorial_time"}, ""},
        {38, 1, 38010, played_level, third_level, true, 1, played_level, {"match3 reset_level_start_time"}, ""},
        // Buttons that no screen wires do nothing.
        {0, 1, 999999, nullptr, third_level, true, 0, "", {}, "", false},
    };
    resource_registry& registry = *m_app->get_resource_registry();
    const unsigned click = unsigned(ui()->get_widget_entry(6)->sample_id_0);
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
        registry.clear_sound_flags();
        game()->ButtonDepress(c.id);

        EXPECT_EQ(ui()->get_group(), c.current);
        EXPECT_EQ(registry.is_sound_blocked(click), c.clicked);
        if (c.sound) {
            EXPECT_TRUE(registry.is_sound_blocked(unsigned(c.sound)));
        }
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

// A press on a screen still fading in is dropped whole, click included; from three quarters on,
// or with no screen current, it counts and clicks.
TEST_F(game_buttons_test, APressCountsAndClicksOnlyOnceItsScreenHasFadedInThreeQuarters) {
    start(one_player(third_level));
    resource_registry* registry = m_app->get_resource_registry();
    const int click = ui()->get_widget_entry(3)->sample_id_0;
    ASSERT_NE(click, 0);
    struct gate_case {
        float fade;
        bool current;   // group 0 is the current group
        bool counts;
    };
    for (const gate_case& c : {gate_case{0.74f, true, false}, gate_case{0.75f, true, true},
                               gate_case{0.0f, false, true}}) {
        SCOPED_TRACE(c.fade);
        open(0, c.fade);
        if (!c.current)
            ui()->set_group_disabled(0, true);
        registry->clear_sound_flags();
        game()->ButtonDepress(3);
        EXPECT_EQ(registry->is_sound_blocked(unsigned(click)), c.counts) << "the click sound";
        EXPECT_EQ(shown(3), c.counts);
    }
}

// The pointer over a button plays its hover sound; over an artifact button it also describes the
// artifact, and leaving one clears the description.
TEST_F(game_buttons_test, HoverPlaysTheButtonsSoundAndLeavingAnArtifactClearsItsDescription) {
    start(one_player(third_level));
    resource_registry* registry = m_app->get_resource_registry();
    open(10);
    auto* label = static_cast<Sexy::LabelWidget*>(ui()->get_widget(10006));
    ASSERT_NE(label, nullptr);
    ui()->set_label_text(10006, "kept");
    const int hover = ui()->get_widget_entry(10013)->sample_id_1;
    ASSERT_NE(hover, 0);
    registry->clear_sound_flags();
    game()->ButtonMouseEnter(10013);   // no field, so no artifact to describe
    EXPECT_TRUE(registry->is_sound_blocked(unsigned(hover)));
    EXPECT_EQ(label->GetText(), "kept");
    game()->ButtonMouseLeave(10013);
    EXPECT_EQ(label->GetText(), " ");
    ui()->set_label_text(10006, "kept");
    game()->ButtonMouseLeave(10010 + 21);   // past the last artifact button, the gold one's third
    EXPECT_EQ(label->GetText(), "kept");
}

// A lost level that does not load again takes the player from the lose screen to the main menu,
// where a box says why.
TEST_F(game_buttons_test, AReplayWithNothingToReplayLogsItsEmptyNameAndLeadsToTheMenu) {
    start(one_player(third_level));
    user()->next_level->clear();
    open(7);
    game()->ButtonDepress(75029);
    EXPECT_NE(log().find("replay loads level: initialized\n"), std::string::npos) << log();
    EXPECT_EQ(game()->get_field(), nullptr);
    EXPECT_EQ(ui()->get_group(), ui()->get_mb_group_one_button());
    EXPECT_EQ(box_text(ui()), level_refused);
    EXPECT_FALSE(shown(7));
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(ui()->get_widget(75029)->mDisabled) << "a second try would fail again";
}

TEST_F(game_buttons_test, AReplayWithoutAFieldPlaysThePlayersNextLevelAndWithoutAPlayerNothing) {
    start(one_player(third_level));
    open(7);
    game()->ButtonDepress(75029);
    ASSERT_NE(field(), nullptr);
    EXPECT_STREQ(field()->get_level_file(), third_level);
    EXPECT_EQ(ui()->get_group(), 1);
    EXPECT_NE(log().find(std::string("replay loads level: ") + third_level + "\n"), std::string::npos);
}

// The artifact screen after a win may undo what the level gave the artifacts: its levels are kept
// when the screen opens and put back by "undo" and by "menu", whose field saves the profile only
// after that; "accept" keeps them, and the profile is saved with them.
TEST_F(game_buttons_test, TheArtifactScreenPutsTheLevelsBackOnlyWhenAskedAndBeforeTheProfileIsSaved) {
    start(one_player(third_level));
    g_array<int>& levels = *user()->arti_level;
    ASSERT_GT(levels.size(), 1);
    struct artifact_case {
        int button;
        bool restored;
    };
    for (const artifact_case& c : {artifact_case{10001, true}, artifact_case{10002, false},
                                   artifact_case{10003, true}}) {
        SCOPED_TRACE(c.button);
        for (int i = 0; i < levels.size(); ++i)
            levels[i] = 0;
        ASSERT_TRUE(game()->load_level(played_level, false, false));
        open(6);
        game()->ButtonDepress(56006);
        // Turned away from as a help page and opened again: one backup, taken anew.
        set_fade(10, 1.0f);
        game()->ButtonDepress(9910003);
        open(6);
        game()->ButtonDepress(56006);
        set_fade(10, 1.0f);
        levels[1] = 2;   // what the level gave
        game()->ButtonDepress(c.button);
        EXPECT_EQ(levels[1], c.restored ? 0 : 2);
        // Back on the won screen, the menu button ends the level, whose field saves the profile.
        if (c.button != 10003) {
            ASSERT_EQ(ui()->get_group(), 6);
            set_fade(6, 1.0f);
            game()->ButtonDepress(29);
        }
        xml_config saved((m_profiles.path() + "/user.xml").c_str());
        EXPECT_EQ(saved.get_int("root/user_0/arti_level_1"), c.restored ? 0 : 2) << "saved as kept or put back";
        // Without a backup (the screen reached through the help), undo changes nothing.
        levels[1] = 2;
        open(10);
        game()->ButtonDepress(10001);
        EXPECT_EQ(levels[1], 2);
    }
}

// Confirming the bonus choice: one new bonus becomes the player's; of two offers the chosen one
// does and the other does not, with the flags as they were kept; an offer outside the player's
// list changes no flag.
TEST_F(game_buttons_test, ConfirmingTheBonusChoiceGivesThePlayerTheChosenBonusOnly) {
    start(one_player(third_level));
    g_array<uint8_t>& disabled = *user()->bonus_disabled;
    ASSERT_GE(disabled.size(), 6);
    struct bonus_case {
        int mode, selected, first, second;
        std::vector<std::string> field_calls;
        int now_enabled, now_disabled;   // -1 none
    };
    const bonus_case cases[] = {
        {1, 0, 3, 0, {"match3 load_bonus_state", "match3 place_bonus 3", "match3 reset_level_start_time"}, 3, -1},
        {1, 0, -1, 0, {"match3 load_bonus_state", "match3 place_bonus -1", "match3 reset_level_start_time"}, -1, -1},
        {1, 0, 99, 0, {"match3 load_bonus_state", "match3 place_bonus 99", "match3 reset_level_start_time"}, -1, -1},
        {2, 1, 2, 5, {"match3 place_bonus 5", "match3 load_bonus_state", "match3 reset_level_start_time"}, 5, 2},
        {2, 0, 2, 5, {"match3 place_bonus 2", "match3 load_bonus_state", "match3 reset_level_start_time"}, 2, 5},
    };
    for (const bonus_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.first));
        for (int i = 0; i < disabled.size(); ++i)
            disabled[i] = i % 2;
        user()->bonus_disabled_last->clear();
        next_field = {};
        next_field.bonus_choice_mode = c.mode;
        next_field.selected_bonus = c.selected;
        next_field.offered_bonus[0] = c.first;
        next_field.offered_bonus[1] = c.second;
        ASSERT_TRUE(game()->load_level(played_level, false, false));
        open(25);
        calls.clear();
        game()->ButtonDepress(26010);
        EXPECT_EQ(calls, c.field_calls);
        EXPECT_EQ(ui()->get_group(), 1);
        for (int i = 0; i < disabled.size(); ++i) {
            const int expected = i == c.now_enabled ? 0 : i == c.now_disabled ? 1 : i % 2;
            EXPECT_EQ(disabled[i], expected) << i;
        }
        if (c.mode == 2) {
            ASSERT_EQ(user()->bonus_disabled_last->size(), disabled.size()) << "the flags before the choice";
            EXPECT_EQ((*user()->bonus_disabled_last)[c.now_enabled], c.now_enabled % 2);
        }
    }
}

// The help set opened before play (by the first level, or by a new bonus) shows play buttons and
// no page turns; its back button then starts the level, and the page turns come back.
TEST_F(game_buttons_test, TheHelpShownBeforePlayLeadsIntoTheLevelAndGivesItsPageTurnsBack) {
    start(one_player(first_level));
    const int turn_y = ui()->get_widget_entry(17)->y;
    open(13);
    m_app->set_game_time(m_app->get_game_time() + 1000.0f);
    game()->ButtonDepress(13020);
    ASSERT_NE(field(), nullptr);
    EXPECT_STREQ(field()->get_level_file(), first_level);
    EXPECT_EQ(ui()->get_group(), 3) << "the first help page comes before the board";
    EXPECT_EQ(static_cast<Sexy::ButtonWidget*>(ui()->get_widget(18))->mLabel, text("ID_BTN_PLAY"));
    EXPECT_GT(ui()->get_widget_entry(17)->y, 4000) << "the page turns are off the screen";
    // The last page's next button stays away too.
    open(36);
    game()->ButtonDepress(36003);
    EXPECT_FALSE(ui()->get_widget(37003)->mVisible);
    open(3);
    calls.clear();
    game()->ButtonDepress(18);
    EXPECT_EQ(ui()->get_group(), 1);
    EXPECT_EQ(calls, std::vector<std::string>{"match3 reset_level_start_time"});
    EXPECT_EQ(ui()->get_widget_entry(17)->y, turn_y);
    EXPECT_FALSE(ui()->get_widget(17)->mVisible) << "they show again with their page";

    // Parking twice and bringing back once leaves them in place.
    game()->hide_help_navigation();
    game()->hide_help_navigation();
    game()->restore_help_navigation();
    EXPECT_EQ(ui()->get_widget_entry(17)->y, turn_y);
}

TEST_F(game_buttons_test, TheHelpsBackButtonsLeadToTheScreenTheHelpWasOpenedFrom) {
    start(one_player(third_level));
    ASSERT_TRUE(game()->load_level(played_level, false, false));
    struct back_case {
        int opened_from, open_button, back_button, current;
        bool play_shown;
    };
    for (const back_case& c : {back_case{0, 3, 18, 0, false}, back_case{2, 11, 40002, 2, true},
                               back_case{0, 3, 9910002, 0, false}}) {
        SCOPED_TRACE(c.back_button);
        open(c.opened_from);
        game()->ButtonDepress(c.open_button);
        open(c.back_button == 18 ? 3 : c.back_button == 40002 ? 40 : 10);
        game()->ButtonDepress(c.back_button);
        EXPECT_EQ(ui()->get_group(), c.current);
        EXPECT_EQ(shown(1), c.play_shown);
        for (int page : {3, 4, 10, 27, 35, 36, 37, 40})
            EXPECT_FALSE(shown(page)) << page;
    }
}

// The tutorial box goes back to play, or shows the screen it was opened over.
TEST_F(game_buttons_test, TheTutorialBoxReturnsToTheScreenItWasOpenedOver) {
    start(one_player(third_level));
    ASSERT_TRUE(game()->load_level(played_level, false, false));
    for (const int under : {1, 24}) {
        SCOPED_TRACE(under);
        open(under);
        game()->save_gui_group();
        open(26);
        game()->ButtonDepress(25002);
        EXPECT_EQ(ui()->get_group(), under);
        EXPECT_EQ(shown(24), under == 24);
    }
    open(26);
    game()->ButtonDepress(25002);
    EXPECT_EQ(ui()->get_group(), -1) << "after a return to another screen the box knows none";
}

namespace {

// The game widget on the small installation of game_fixtures.h, its main menu faded in.
class game_buttons_small_test : public game_fixtures::game_test {
protected:
    Sexy::game* start_faded_in(bool services = false, bool with_player = false) {
        Sexy::game* g = start(services, with_player);
        const_cast<gui_group*>(g->get_gui()->get_group_info(0))->fade = 1.0f;
        return g;
    }
    // Ends the application, so that the next start begins afresh.
    void stop() {
        m_app.reset();
        m_log.reset();
        m_start.reset();
    }
};

} // namespace

// The skip button is the player's, cheat mode or not, on every field that has its task object.
TEST_F(game_buttons_small_test, TheSkipButtonWinsWheneverTheFieldHasATask) {
    m_folder.write("content/level/a.xml", game_fixtures::level_file("m_class_type=\"0\""));
    for (const bool cheats : {false, true})
        for (const bool has_task : {false, true}) {
            SCOPED_TRACE(std::to_string(cheats) + " " + std::to_string(has_task));
            m_folder.write("content/game.xml", game_fixtures::game_file(cheats ? "cheats=\"1\"" : "cheats=\"0\""));
            next_field = {};
            next_field.has_task = has_task;
            Sexy::game* g = start_faded_in();
            ASSERT_TRUE(g->load_level("content/level/a.xml", false, false));
            g->ButtonDepress(1011);   // no task runs: the stop does nothing
            g->ButtonDepress(1012);
            EXPECT_EQ(field()->win_forced(), has_task);
            stop();
        }
}

// The web button opens the page the installation names, and only a web page.
TEST_F(game_buttons_small_test, TheWebButtonOpensOnlyAWebAddressAndOnlyThroughTheDesktopsOpener) {
    struct web_case {
        const char* file;   // website.url; null: none
        std::vector<std::string> opened;
    };
    const web_case cases[] = {
        {"[InternetShortcut]\nURL=https://velmora.example/\n", {"https://velmora.example/"}},
        {"[InternetShortcut]\nURL=file:///etc/passwd\n", {}},
        {"[InternetShortcut]\nURL=https://x.example/; rm -rf ~\n", {}},
        {nullptr, {}},
    };
    for (const web_case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        if (c.file)
            m_folder.write("website.url", c.file);
        else
            m_folder.remove("website.url");
        Sexy::game* g = start_faded_in();
        g->ButtonDepress(gui::web_button);
        EXPECT_EQ(m_app->GetHeadlessBackend()->mShellOpens, c.opened);
        stop();
    }
}

// One page serves as the third help page and as the artifact screen after a win: read as help it
// offers nothing to keep or undo, and after a win it is left only by keeping or undoing.
TEST_F(game_buttons_test, TheArtifactPageShowsOnlyTheButtonsOfTheWayItWasOpened) {
    start(one_player(third_level));
    auto usable = [this](int id) { return ui()->get_widget(id)->mVisible && !ui()->get_widget(id)->mDisabled; };
    for (const auto& [from, button] : {std::pair{4, 4003}, std::pair{27, 9927004}}) {
        SCOPED_TRACE(button);
        open(from);
        game()->ButtonDepress(button);
        ASSERT_EQ(ui()->get_group(), 10);
        // The help's page turns, page number and text; every artifact, as the help shows them.
        for (int id : {10001, 10002, 10003, 10009})
            EXPECT_FALSE(usable(id)) << id;
        for (int id : {9910002, 9910003, 9910004, 10007, 10008})
            EXPECT_TRUE(usable(id)) << id;
        for (int id = 10010; id <= 10030; ++id)
            EXPECT_TRUE(usable(id)) << id;
    }
    ASSERT_TRUE(game()->load_level(played_level, false, false));
    open(6);
    ui()->set_label_text(10006, " ");   // as a visit before left it
    game()->ButtonDepress(56006);
    ASSERT_EQ(ui()->get_group(), 10);
    EXPECT_EQ(static_cast<Sexy::LabelWidget*>(ui()->get_widget(10006))->GetText(),
              m_app->get_text_registry()->get_text("ID_TXT_ARTIFACT_HINT"));
    for (int id : {10001, 10002, 10003, 10009})
        EXPECT_TRUE(usable(id)) << id;
    for (int id : {9910002, 9910003, 9910004, 10007, 10008})
        EXPECT_FALSE(usable(id)) << id;
}

// After a win the artifact screen shows each artifact the player holds at the levels it has
// reached: one enabled without a level at its first, as on the board; one beyond the screen's
// three levels at all three; one not enabled nowhere, whatever its level. Read as help again,
// the page shows all of them.
TEST_F(game_buttons_test, AfterAWinTheArtifactScreenShowsOnlyTheHeldArtifactsAtTheLevelsTheyReached) {
    start(one_player(third_level));
    g_array<uint8_t>& enabled = *user()->arti_enable;
    g_array<int>& levels = *user()->arti_level;
    ASSERT_EQ(enabled.size(), 7);
    ASSERT_EQ(levels.size(), 7);
    struct holding {
        int enabled, level;
        int reached;   // the highest level shown, -1 none
    };
    const holding holdings[7] = {{1, -1, 0}, {0, 2, -1}, {1, 1, 1}, {0, -1, -1}, {1, 0, 0}, {1, 9, 2}, {1, 2, 2}};
    for (int k = 0; k < 7; ++k) {
        enabled[k] = uint8_t(holdings[k].enabled);
        levels[k] = holdings[k].level;
    }
    auto usable = [this](int id) { return ui()->get_widget(id)->mVisible && !ui()->get_widget(id)->mDisabled; };
    ASSERT_TRUE(game()->load_level(played_level, false, false));
    open(6);
    game()->ButtonDepress(56006);
    ASSERT_EQ(ui()->get_group(), 10);
    for (int k = 0; k < 7; ++k)
        for (int l = 0; l < 3; ++l)
            EXPECT_EQ(usable(10010 + 3 * k + l), l <= holdings[k].reached) << "artifact " << k << " level " << l;
    EXPECT_EQ(levels[5], 9) << "the screen only shows the levels";

    // Kept, then the page read as help from the page before it.
    game()->ButtonDepress(10002);
    open(4);
    game()->ButtonDepress(4003);
    for (int id = 10010; id <= 10030; ++id)
        EXPECT_TRUE(usable(id)) << id;
}

// While the level editor is shown, every counted press reaches it too, and still acts as usual.
TEST_F(game_buttons_small_test, AShownLevelEditorHearsEveryCountedPressBesideTheScreen) {
    m_folder.write("content/game.xml", game_fixtures::game_file("cheats=\"1\""));
    Sexy::game* g = start_faded_in();
    ASSERT_NE(g->get_level_editor(), nullptr);
    for (const bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        game_fixtures::recording_editor::visible = visible;
        enter(0);
        const_cast<gui_group*>(g->get_gui()->get_group_info(0))->fade = 1.0f;
        calls.clear();
        g->ButtonDepress(3);
        EXPECT_EQ(calls, visible ? std::vector<std::string>{"editor button_depress 3"} : std::vector<std::string>{});
        EXPECT_EQ(g->get_gui()->get_group(), 3);
    }
    // A press the gate drops reaches nobody.
    enter(0);
    const_cast<gui_group*>(g->get_gui()->get_group_info(0))->fade = 0.5f;
    calls.clear();
    g->ButtonDepress(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(g->get_gui()->get_group(), 0);
}

// The interface comes up under a pointer that already rests on a button: that is no hover of the
// player's, so it makes no sound; the next one does.
TEST_F(game_buttons_test, TheButtonUnderThePointerWhenTheInterfaceComesUpMakesNoHoverSound) {
    start(one_player(third_level), [this] {
        Sexy::WidgetManager* manager = m_app->mWidgetManager;
        manager->mMouseIn = true;
        manager->mLastMouseX = 512;   // on Play
        manager->mLastMouseY = 340;
    });
    const unsigned hover = unsigned(ui()->get_widget_entry(6)->sample_id_1);
    ASSERT_TRUE(ui()->get_widget(6)->mIsOver) << "the pointer was over Play as it came up";
    EXPECT_FALSE(m_app->get_resource_registry()->is_sound_blocked(hover));
    game()->ButtonMouseEnter(6);
    EXPECT_TRUE(m_app->get_resource_registry()->is_sound_blocked(hover));
}

// A player whose next level is gone from memory, or names a file outside the level folder: play
// and continue load nothing and say so over the main menu.
TEST_F(game_buttons_test, APlayerWithoutAUsableNextLevelStartsNothingAndIsTold) {
    start(one_player(third_level));
    for (const char* next : {"../../etc/passwd", "content/level/../game.xml", static_cast<const char*>(nullptr)}) {
        if (next)
            *user()->next_level = next;
        else {
            delete user()->next_level;
            user()->next_level = nullptr;
        }
        for (const auto& [group, id] : {std::pair{0, 6}, std::pair{24, 24020}, std::pair{13, 13020}}) {
            SCOPED_TRACE(std::to_string(id) + " " + (next ? next : "none"));
            open(group);
            m_app->set_game_time(m_app->get_game_time() + 1000.0f);
            const size_t before = log().size();
            game()->ButtonDepress(id);
            EXPECT_EQ(ui()->get_group(), ui()->get_mb_group_one_button());
            EXPECT_EQ(box_text(ui()), level_refused);
            EXPECT_TRUE(shown(0)) << "over the main menu";
            EXPECT_EQ(game()->get_field(), nullptr);
            EXPECT_NE(log().find("ERROR: Next level of player 'Ada' names no level file under content/level/\n", before),
                      std::string::npos);
            EXPECT_EQ(log().find("creating game field", before), std::string::npos) << "nothing was opened";
        }
    }
}

// A new bonus with a help page of its own: the page comes first, with play buttons, and its back
// button starts the level's clock.
TEST_F(game_buttons_test, ABonusWithAHelpPageShowsItBeforePlayGoesOn) {
    start(one_player(third_level));
    next_field.bonus_choice_mode = 1;
    next_field.offered_bonus[0] = 2;
    next_field.bonus_choice_group = 35;
    ASSERT_TRUE(game()->load_level(played_level, false, false));
    open(25);
    game()->ButtonDepress(26010);
    EXPECT_EQ(ui()->get_group(), 35);
    EXPECT_FALSE(shown(25));
    EXPECT_EQ(static_cast<Sexy::ButtonWidget*>(ui()->get_widget(35002))->mLabel, text("ID_BTN_PLAY"));
    EXPECT_GT(ui()->get_widget_entry(35003)->y, 4000);
    set_fade(35, 1.0f);
    calls.clear();
    game()->ButtonDepress(35002);
    EXPECT_EQ(ui()->get_group(), 1);
    EXPECT_EQ(calls, std::vector<std::string>{"match3 reset_level_start_time"});
    EXPECT_LT(ui()->get_widget_entry(35003)->y, 4000);
}

// Help or options from the in-game menu while a quest letter flies: the letters' effects are
// stopped (an effect that ends by itself is left to end) and the letters stay as they are.
class game_buttons_quest_test : public game_buttons_test {
protected:
    void expect_letters_kept_by(int button, int group) {
        start(one_player(third_level));
        next_field.quest_config = "content/level/quest_str.xml";
        ASSERT_TRUE(game()->load_level(played_level, false, false));
        quest_str* quest = field()->get_quest_str();
        ASSERT_NE(quest, nullptr);
        quest->set_text("MOON GATE", false);
        int x = 0, y = 0;
        ASSERT_TRUE(quest->hit_letter(300, 300, &x, &y, false));
        open(2);
        game()->ButtonDepress(button);
        EXPECT_EQ(ui()->get_group(), group);
        EXPECT_EQ(quest->get_flying_qty(), 1);
    }
};

TEST_F(game_buttons_quest_test, HelpFromTheGameMenuStopsTheQuestLettersEffects) { expect_letters_kept_by(11, 3); }

TEST_F(game_buttons_quest_test, OptionsFromTheGameMenuStopTheQuestLettersEffects) { expect_letters_kept_by(12, 5); }


// In the map-path editor of the cheat mode the map's button lays a point of the path where the
// pointer was reported over it, and leaves the map open.
TEST_F(game_buttons_small_test, InTheMapPathEditorTheMapButtonLaysAPointWhereThePointerIs) {
    m_folder.write("content/game.xml", game_fixtures::game_file("cheats=\"1\""));
    Sexy::game* g = start_faded_in();
    ASSERT_NE(g->get_map_spline(), nullptr);
    g->KeyChar('q');
    ASSERT_TRUE(g->is_spline_debug());
    const int points = g->get_map_spline()->get_qty();
    enter(23);
    const_cast<gui_group*>(g->get_gui()->get_group_info(23))->fade = 1.0f;
    g->ButtonMouseMove(23020, 140, 260);
    g->ButtonDepress(23020);
    EXPECT_EQ(g->get_map_spline()->get_qty(), points + 1);
    EXPECT_EQ(g->get_gui()->get_group(), 23);
}
