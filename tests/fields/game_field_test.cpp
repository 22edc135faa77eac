/*
 * Checks what a plain game_field does by itself: its level clock and score, the names it takes
 * from the level file, its blue screen, the story boxes, the save on destruction and the answer of
 * each interface slot tested. A test starts the application first, builds a field from XML text in
 * memory, then sets the clock or enters an interface group and reads getters, the log, pixels or
 * the save file. The clock is set by hand, so times are exact differences. One test also loads
 * levels through the game widget and puts them through the same checks as directly built fields.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "fields/game_field.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "shell/interface/gui.h"
#include "tests/shell/game_fixtures.h"

using game_fixtures::game_test;

namespace {

// A tree of the text, as a level file or the common file would give it.
std::unique_ptr<xml_config> tree(const char* name, const std::string& attributes) {
    // The text is only held in memory. The name passed along is what the field later reports as
    // its level file, although no file of that name has to exist.
    const std::string text = "<?xml version=\"1.0\"?>\n<root " + attributes + "/>\n";
    return std::make_unique<xml_config>(name, text.data(), int32_t(text.size()));
}

// Writes the text table but leaves start() to each test, since some pass it arguments. The file
// must be there before the application starts.
class game_field_test : public game_test {
protected:
    void SetUp() override {
        game_test::SetUp();
        // The ids are the ones that the tests put into level attributes, and qty gives the number
        // of entries. A new text needs the next number and a higher qty.
        m_folder.write("content/text.xml",
                       "<?xml version=\"1.0\"?>\n<root locale=\"English_United States.1252\" qty=\"3\">\n"
                       "  <0 id=\"ID_LEVEL\" text=\"Old#Mill\"/>\n"
                       "  <1 id=\"ID_START\" text=\"Once upon a time\"/>\n"
                       "  <2 id=\"ID_END\" text=\"And so it ended\"/>\n</root>\n");
    }
    // A plain field built from a level file with these attributes.
    std::unique_ptr<game_field> build(const std::string& level_attributes) {
        const auto level = tree("content/level/test.xml", level_attributes);
        // The fixture writes no such font. The field is valid all the same and logs an error line,
        // which one test looks for; a test that needs text on the screen must name another font.
        const auto common = tree("content/level/common.xml", "m_fnt=\"content/font/none.txt\"");
        // The trees are destroyed on return, so the names that tests read from this field are read
        // after its trees have gone.
        return std::make_unique<game_field>(m_app.get(), level.get(), common.get(), false);
    }
};

} // namespace

TEST_F(game_field_test, TheLevelClockCountsDownFromTheLimitAndAnUntimedLevelHasNoFraction) {
    start();
    std::unique_ptr<game_field> field = build("");
    struct clock_case {
        float limit, elapsed, fraction, left;
    };
    // The time left is limit - elapsed in every row, even below zero. The fraction is elapsed /
    // limit, but 0 for a limit at or next to zero (1e-8 would otherwise give 5 / 1e-8, a huge
    // number) and from 4320000 up. That bound is 12 * 3600 * 100, so the hours named here mean 100
    // units to the second.
    const clock_case cases[] = {
        {60000, 30000, 0.5f, 30000},
        {60000, 90000, 1.5f, -30000},       // neither is clamped
        {0, 10, 0.0f, -10},
        {1e-8f, 5, 0.0f, -5},
        {4319999, 1000, 1000.0f / 4319999, 4318999},
        {4320000, 1000, 0.0f, 4319000},     // untimed from 12 hours on
        {8640000, 500, 0.0f, 8639500},
    };
    for (const clock_case& c : cases) {
        SCOPED_TRACE(c.limit);
        // The clock goes back for each case before the reset, because the reset takes the present
        // as the level's start. The limit may follow later, as setting it does not move the start.
        m_app->set_game_time(60000.0f);
        field->reset_level_timer();
        field->set_time_limit(c.limit);
        m_app->set_game_time(60000.0f + c.elapsed);
        EXPECT_FLOAT_EQ(field->get_time_fraction(), c.fraction);
        EXPECT_FLOAT_EQ(field->get_time_left(), c.left);
        // For the plain field the time to fail is simply the time left.
        EXPECT_FLOAT_EQ(field->get_time_to_fail(), c.left);
    }
}

TEST_F(game_field_test, ResettingClearsTheScoreAndOnlyTheClampedShiftStopsAtThePresent) {
    start();
    std::unique_ptr<game_field> field = build("");
    field->set_time_limit(6000);
    // Gives the reset below something to clear; otherwise a score of 0 would prove nothing.
    field->add_score(250);
    m_app->set_game_time(70000.0f);
    field->reset_level_timer();
    EXPECT_EQ(field->get_level_score(), 0);
    EXPECT_FLOAT_EQ(field->get_time_left(), 6000);

    // The start is at the present, 70000. Moving it on by 1000 would put it in the future, so it
    // stays, and the full 6000 remain.
    field->shift_start_time_clamped(1000);
    EXPECT_FLOAT_EQ(field->get_time_left(), 6000) << "the start never passes the present";
    // Without the clamp the start becomes 71000, so -1000 units have passed and 6000 + 1000 = 7000
    // are left.
    field->shift_start_time(1000);
    EXPECT_FLOAT_EQ(field->get_time_left(), 7000);
    // The clamp works on the new start, not on the shift: 71000 - 500 = 70500 is still ahead of
    // the clock, so the start becomes 70000. The same call again reaches 69500, which is allowed
    // and leaves 5500.
    field->shift_start_time_clamped(-500);
    EXPECT_FLOAT_EQ(field->get_time_left(), 6000) << "a start in the future comes back to the present";
    field->shift_start_time_clamped(-500);
    EXPECT_FLOAT_EQ(field->get_time_left(), 5500);
}

TEST_F(game_field_test, ThePlainFieldKeepsItsLevelsNamesAndDrawsTheBlueScreen) {
    start();
    std::unique_ptr<game_field> field = build(
        "name=\"ID_LEVEL\" m_next_level=\"content/level/next.xml\" quest_str_text_num=\"7\"");
    ASSERT_TRUE(field->is_valid());
    EXPECT_STREQ(field->get_level_file(), "content/level/test.xml");
    EXPECT_STREQ(field->get_next_level(), "content/level/next.xml");
    // A missing link is a null pointer and not an empty string, so callers have to test it before
    // use.
    EXPECT_EQ(field->get_prev_level(), nullptr) << "a missing neighbour";
    EXPECT_EQ(field->get_quest_str_text_num(), 7);
    // The plain field's default limit lies above the bound of 4320000, so such a level counts as
    // untimed and its fraction stays 0.
    EXPECT_FLOAT_EQ(field->get_time_limit(), 8640000.0f);
    EXPECT_EQ(field->get_debug_object(), 0);
    EXPECT_EQ(field->get_debug_colour(), 2);
    EXPECT_NE(log().find("ERROR: Can't find font in game_field: content/font/none.txt\n"), std::string::npos);

    Sexy::MemoryImage screen(m_app->mWidth, m_app->mHeight);
    Sexy::Graphics g(&screen);
    field->draw(&g);
    // Two opposite corners stand for the whole screen. The mask drops the alpha byte, so only the
    // colour is compared.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{m_app->mWidth - 1, m_app->mHeight - 1}})
        EXPECT_EQ(screen.GetBits()[y * screen.GetWidth() + x] & 0xFFFFFFu, 0x0000FFu) << x << ", " << y;
    // No expectation follows: that the call returns without a target to draw on is the result.
    field->draw(nullptr);
}

TEST_F(game_field_test, WithoutBothTreesTheFieldStaysInvalidAndGoesAwayCleanly) {
    start();
    const auto level = tree("content/level/test.xml", "");
    // The common tree is null in both rounds and the level tree only in the first, so one missing
    // tree is enough to make the field invalid.
    for (bool level_given : {false, true}) {
        auto field = std::make_unique<game_field>(m_app.get(), level_given ? level.get() : nullptr, nullptr, false);
        EXPECT_FALSE(field->is_valid());
        // Even with a level tree at hand an invalid field takes no name from it, so is_valid has
        // to be asked before the name is used.
        EXPECT_EQ(field->get_level_file(), nullptr);
    }
    EXPECT_NE(log().find("ERROR: Trying create game_field with NULL xml config objects\n"), std::string::npos);
}

TEST_F(game_field_test, TheFirstUpdateShowsPlayWithoutEnteringItAndLaterOnesLeaveTheInterfaceAlone) {
    Sexy::game* g = start();
    std::unique_ptr<game_field> field = build("");
    gui* ui = g->get_gui();
    field->update(1.0f);
    // Showing and entering are separate: group 1 becomes visible while group 0 stays the current
    // one.
    EXPECT_TRUE(ui->get_group_info(1)->showing);
    EXPECT_EQ(ui->get_group(), 0) << "shown, not entered";
    // Hidden by hand, so that a second showing by the next update could be noticed.
    ui->set_group_visible(1, false);
    field->update(1.0f);
    EXPECT_FALSE(ui->get_group_info(1)->showing);
}

TEST_F(game_field_test, TheStartBoxOpensOnceOnTheFirstFrameOfPlayAndTheEndBoxReturnsToTheGroupUnderIt) {
    Sexy::game* g = start();
    gui* ui = g->get_gui();
    std::unique_ptr<game_field> plain = build("");
    // Only this field has both texts; the plain one shows that a level without a start text opens
    // no box.
    std::unique_ptr<game_field> story = build("m_miniscenario_text=\"ID_START\" m_post_miniscenario_text=\"ID_END\"");

    enter(5);
    // The call is refused outside group 1 and does not use up the single showing, as the box still
    // opens in play further down.
    story->show_miniscenario();
    EXPECT_EQ(ui->get_group(), 5) << "only in play";
    enter(1);
    plain->show_miniscenario();
    EXPECT_EQ(ui->get_group(), 1) << "a level without a start text";
    story->show_miniscenario();
    EXPECT_EQ(ui->get_group(), 38);
    // Play is entered again to leave the box, so that the last call meets the same conditions as
    // the one that opened it.
    enter(1);
    story->show_miniscenario();
    EXPECT_EQ(ui->get_group(), 1) << "once per level";

    // Any group other than 1 shows that closing returns to the group that was current, and not
    // always to play.
    enter(7);
    story->set_time_limit(6000);
    m_app->set_game_time(90000.0f);
    story->show_post_miniscenario();
    EXPECT_EQ(ui->get_group(), 39);
    // Time passes with the box open. Counting just these 5000 units would leave 1000 of the 6000,
    // so the full limit below proves a new start.
    m_app->set_game_time(95000.0f);
    story->close_post_miniscenario();
    EXPECT_EQ(ui->get_group(), 7);
    EXPECT_FLOAT_EQ(story->get_time_left(), 6000) << "the level clock starts again";
}

TEST_F(game_field_test, LeavingALevelWritesTheSaveFileEvenForAFieldThatNeverBecameValid) {
    start(true, true);
    const std::string save_file = m_folder.path() + "/save/user.xml";
    for (bool valid : {true, false}) {
        // Each round has its own score, so the number saved in the first round cannot satisfy the
        // second.
        const int score = valid ? 777 : 888;
        user(0)->scores = score;
        const auto level = tree("content/level/test.xml", "");
        // The level tree also serves as the common tree; passing null in its place is what makes
        // the second field invalid.
        auto field = std::make_unique<game_field>(m_app.get(), level.get(), valid ? level.get() : nullptr, false);
        EXPECT_EQ(field->is_valid(), valid);
        // Making a field must not write the score. The quotes make the search match a whole
        // attribute value and not part of a longer number.
        EXPECT_EQ(fixtures::read_file(save_file).find("\"" + std::to_string(score) + "\""), std::string::npos);
        // Destroying the field is what leaving a level means here, and the file must be written by
        // the time this returns.
        field.reset();
        EXPECT_NE(fixtures::read_file(save_file).find("\"" + std::to_string(score) + "\""), std::string::npos) << valid;
    }
}

// What the base class answers in each slot of the interface, in slot order: the plain field's
// whole behaviour towards the game widget and the level objects. A slot that does nothing
// answers "-"; the tutorial slots have their own tests.
TEST_F(game_field_test, EverySlotGivesTheBaseAnswer) {
    start();
    std::unique_ptr<game_field> owned = build("name=\"ID_LEVEL\" m_prev_level=\"content/level/prev.xml\" quest_str_text_num=\"3\"");
    game_field& f = *owned;
    // A null pointer must not reach std::string, so it becomes the word "null", which also keeps
    // it apart from an empty text.
    auto text = [](const char* t) { return std::string(t ? t : "null"); };
    // A pointer converts to bool as well, so a getter that returns no object reads "false" like a
    // plain negative answer.
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    // to_string writes six decimals, so the expected column uses this helper too: both sides read
    // "1.000000".
    auto number = [](float v) { return std::to_string(v); };
    // Wraps a call without a result so that it fits the answer column. The inner lambda keeps its
    // own copy of the call, since the parameter is gone when the table runs. Such a row only
    // checks that the call returns.
    auto nothing = [](auto&& call) {
        return [call](game_field& field) {
            call(field);
            return std::string("-");
        };
    };
    // The slot number and name serve only the failure message; the answer and the expected text
    // are what is compared.
    struct slot_case {
        int slot;
        const char* name;
        std::function<std::string(game_field&)> answer;
        std::string expected;
    };
    // The rows run in this order on one field, so a change made by one call would carry over into
    // later rows and into the checks after the loop. The numbers jump from 60 to 66 where the
    // tutorial slots lie.
    const slot_case slots[] = {
        {4, "start_level", nothing([](game_field& x) { x.start_level(); }), "-"},
        {5, "drop_gems", nothing([](game_field& x) { x.drop_gems(); }), "-"},
        {6, "shuffle_board", nothing([](game_field& x) { x.shuffle_board(); }), "-"},
        {7, "get_level_file", [&](game_field& x) { return text(x.get_level_file()); }, "content/level/test.xml"},
        {8, "get_next_level", [&](game_field& x) { return text(x.get_next_level()); }, "null"},
        {9, "get_prev_level", [&](game_field& x) { return text(x.get_prev_level()); }, "content/level/prev.xml"},
        {10, "mouse_move", nothing([](game_field& x) { x.mouse_move(0.5f, 0.5f); }), "-"},
        {11, "mouse_down", nothing([](game_field& x) { x.mouse_down(0.5f, 0.5f, 0, 1); }), "-"},
        {12, "mouse_up", nothing([](game_field& x) { x.mouse_up(0.5f, 0.5f, 0, 1); }), "-"},
        {13, "get_moves_qty", [](game_field& x) { return std::to_string(x.get_moves_qty()); }, "0"},
        {14, "start_hint", [&](game_field& x) { return flag(x.start_hint()); }, "false"},
        {15, "use_hint", [&](game_field& x) { return flag(x.use_hint()); }, "false"},
        {16, "get_quest_str", [&](game_field& x) { return flag(x.get_quest_str()); }, "false"},
        {17, "get_task", [&](game_field& x) { return flag(x.get_task()); }, "false"},
        {18, "set_cell_mark", nothing([](game_field& x) { x.set_cell_mark(1, 1, true); }), "-"},
        {19, "get_cell_mark", [&](game_field& x) { return flag(x.get_cell_mark(1, 1)); }, "false"},
        {20, "is_cell_activated", [&](game_field& x) { return flag(x.is_cell_activated(1, 1)); }, "false"},
        {21, "is_cell_removing", [&](game_field& x) { return flag(x.is_cell_removing(1, 1)); }, "false"},
        {22, "is_cell_falling", [&](game_field& x) { return flag(x.is_cell_falling(1, 1)); }, "false"},
        {23, "is_cell_explosion_pending", [&](game_field& x) { return flag(x.is_cell_explosion_pending(1, 1)); }, "false"},
        {24, "is_cell_matched", [&](game_field& x) { return flag(x.is_cell_matched(1, 1)); }, "false"},
        {25, "spawn_bonus_in_cell", [](game_field& x) { return std::to_string(x.spawn_bonus_in_cell(1, 2, true)); }, "0"},
        {26, "get_active_bonus", [](game_field& x) { return std::to_string(x.get_active_bonus()); }, "0"},
        {27, "set_bonus_target", nothing([](game_field& x) { x.set_bonus_target(10, 10); }), "-"},
        {28, "apply_bonus", nothing([](game_field& x) { x.apply_bonus(3); }), "-"},
        {29, "is_cell_stone", [&](game_field& x) { return flag(x.is_cell_stone(1, 1)); }, "false"},
        {30, "is_cell_locked", [&](game_field& x) { return flag(x.is_cell_locked(1, 1)); }, "false"},
        {31, "get_width", [](game_field& x) { return std::to_string(x.get_width()); }, "0"},
        {32, "get_height", [](game_field& x) { return std::to_string(x.get_height()); }, "0"},
        {33, "get_cell_x", [](game_field& x) { return std::to_string(x.get_cell_x(5)); }, "0"},
        {34, "get_cell_y", [](game_field& x) { return std::to_string(x.get_cell_y(5)); }, "0"},
        {35, "get_ghost_manager", [&](game_field& x) { return flag(x.get_ghost_manager()); }, "false"},
        {36, "clear_cell_highlights", nothing([](game_field& x) { x.clear_cell_highlights(); }), "-"},
        {37, "highlight_cell_at", nothing([](game_field& x) { x.highlight_cell_at(10, 10, 1); }), "-"},
        {38, "get_artiman", [&](game_field& x) { return flag(x.get_artiman()); }, "false"},
        {39, "is_cell_exploded", [&](game_field& x) { return flag(x.is_cell_exploded(1, 1)); }, "false"},
        {40, "is_exploded_at", [&](game_field& x) { return flag(x.is_exploded_at(10, 10)); }, "false"},
        {41, "is_letter_at", [&](game_field& x) { return flag(x.is_letter_at(10, 10)); }, "false"},
        {42, "hit_cell_below_at", [&](game_field& x) {
             // A miss leaves both outputs as they were, so the sevens come back; callers must look
             // at the result before using the cell.
             int cx = 7, cy = 7;
             return flag(x.hit_cell_below_at(10, 10, &cx, &cy, true)) + " " + std::to_string(cx) + " " + std::to_string(cy);
         }, "false 7 7"},
        {43, "activate_cell_at", nothing([](game_field& x) { x.activate_cell_at(10, 10, 1); }), "-"},
        {44, "get_field_rect", [](game_field& x) {
             // Four different values show that the rectangle's outputs are left untouched: a
             // caller has to set them itself before the call.
             int l = 1, t = 2, r = 3, b = 4;
             x.get_field_rect(&l, &t, &r, &b);
             return std::to_string(l) + std::to_string(t) + std::to_string(r) + std::to_string(b);
         }, "1234"},
        {45, "scare_ghosts", nothing([](game_field& x) { x.scare_ghosts(); }), "-"},
        {46, "set_dim_alpha", nothing([](game_field& x) { x.set_dim_alpha(0.5f); }), "-"},
        {47, "is_last_level", [&](game_field& x) { return flag(x.is_last_level()); }, "false"},
        {48, "fire_task_bonus", nothing([](game_field& x) { x.fire_task_bonus(); }), "-"},
        {49, "is_frozen", [&](game_field& x) { return flag(x.is_frozen()); }, "false"},
        {50, "calc_level_stats", nothing([](game_field& x) { x.calc_level_stats(true); }), "-"},
        {51, "get_background_image", [&](game_field& x) { return text(x.get_background_image()); }, "null"},
        {52, "get_quest_str_text_num", [](game_field& x) { return std::to_string(x.get_quest_str_text_num()); }, "3"},
        {53, "get_field_alpha", [&](game_field& x) { return number(x.get_field_alpha()); }, number(1.0f)},
        {54, "get_activate_map", [&](game_field& x) { return flag(x.get_activate_map()); }, "false"},
        {55, "reset_activate_map", nothing([](game_field& x) { x.reset_activate_map(); }), "-"},
        {56, "get_perc_start", [&](game_field& x) { return number(x.get_perc_start()); }, number(0.0f)},
        {57, "get_perc_end", [&](game_field& x) { return number(x.get_perc_end()); }, number(0.0f)},
        {58, "get_map_scale", [&](game_field& x) { return number(x.get_map_scale()); }, number(0.0f)},
        {59, "get_map_start_scale", [&](game_field& x) { return number(x.get_map_start_scale()); }, number(0.0f)},
        {60, "reset_level_start_time", nothing([](game_field& x) { x.reset_level_start_time(); }), "-"},
        {66, "is_debug_level", [&](game_field& x) { return flag(x.is_debug_level()); }, "false"},
        {67, "fast_unfreeze", nothing([](game_field& x) { x.fast_unfreeze(); }), "-"},
        {68, "has_letters", [&](game_field& x) { return flag(x.has_letters()); }, "false"},
        {69, "check_victory", nothing([](game_field& x) { x.check_victory(); }), "-"},
        {70, "show_bonus_choice", nothing([](game_field& x) { x.show_bonus_choice(); }), "-"},
        {71, "is_bonus_choice_pending", [&](game_field& x) { return flag(x.is_bonus_choice_pending()); }, "false"},
        {72, "get_bonus_choice_group", [](game_field& x) { return std::to_string(x.get_bonus_choice_group()); }, "-1"},
        {73, "get_selected_bonus", [](game_field& x) { return std::to_string(x.get_selected_bonus()); }, "0"},
        {74, "set_selected_bonus", nothing([](game_field& x) { x.set_selected_bonus(1); }), "-"},
        {75, "get_hovered_bonus", [](game_field& x) { return std::to_string(x.get_hovered_bonus()); }, "0"},
        {76, "set_hovered_bonus", nothing([](game_field& x) { x.set_hovered_bonus(1); }), "-"},
        {77, "get_first_bonus_text", [&](game_field& x) { return text(x.get_first_bonus_text()); }, "null"},
        {78, "get_second_bonus_text", [&](game_field& x) { return text(x.get_second_bonus_text()); }, "null"},
        {79, "get_bonus_choice_mode", [](game_field& x) { return std::to_string(x.get_bonus_choice_mode()); }, "0"},
        {80, "get_offered_bonus", [](game_field& x) { return std::to_string(x.get_offered_bonus(1)); }, "0"},
        {81, "run_pending_tutorial", nothing([](game_field& x) { x.run_pending_tutorial(); }), "-"},
        {82, "load_bonus_state", nothing([](game_field& x) { x.load_bonus_state(); }), "-"},
        {83, "auto_detect_stuff", nothing([](game_field& x) { x.auto_detect_stuff(nullptr); }), "-"},
        {84, "get_first_letter_cell", [](game_field& x) {
             // Unlike the hit test, this getter writes its outputs: the sevens become 0. The
             // second call shows that the y pointer may be null while x is still written.
             int cx = 7, cy = 7, lone = 7;
             x.get_first_letter_cell(&cx, &cy);
             x.get_first_letter_cell(&lone, nullptr);
             return std::to_string(cx) + std::to_string(cy) + std::to_string(lone);
         }, "007"},
        {85, "get_nearest_letter_cell", [](game_field& x) {
             // The same with the other half left out: here x is null and y is still written.
             int cx = 7, cy = 7, lone = 7;
             x.get_nearest_letter_cell(10, 10, &cx, &cy);
             x.get_nearest_letter_cell(10, 10, nullptr, &lone);
             return std::to_string(cx) + std::to_string(cy) + std::to_string(lone);
         }, "007"},
        {86, "is_any_cell_in_motion", [&](game_field& x) { return flag(x.is_any_cell_in_motion()); }, "false"},
        {87, "is_any_cell_activated", [&](game_field& x) { return flag(x.is_any_cell_activated()); }, "false"},
        {88, "set_start_bonus", nothing([](game_field& x) { x.set_start_bonus(2); }), "-"},
        {89, "place_bonus", nothing([](game_field& x) { x.place_bonus(2); }), "-"},
        {90, "debug_cycle_object", [](game_field& x) {
             // The plain field has nothing to cycle through, so the value stays at the 0 that a
             // new field starts with.
             x.debug_cycle_object();
             return std::to_string(x.get_debug_object());
         }, "0"},
        {91, "debug_cycle_colour", [](game_field& x) {
             // Likewise the colour keeps its starting value, 2.
             x.debug_cycle_colour();
             return std::to_string(x.get_debug_colour());
         }, "2"},
        {92, "debug_ldfx", nothing([](game_field& x) { x.debug_ldfx(); }), "-"},
    };
    // A plain EXPECT lets the loop go on after a failure, so one run reports every slot that
    // answers differently.
    for (const slot_case& c : slots)
        EXPECT_EQ(c.answer(f), c.expected) << "slot " << c.slot << " " << c.name;
    // None of them ended the level, scored or moved the clock.
    EXPECT_EQ(f.get_level_score(), 0);
    // Group 0 is still current, so calls such as show_bonus_choice opened no box.
    EXPECT_EQ(m_app->get_game()->get_gui()->get_group(), 0);
}

// Levels as the game widget's level factory builds them, and the plain field, which the factory
// makes for no class, built from the same files: the limit is the field's own (the match-3
// stand-in's 6000, the plain field's 24 hours) unless the level starts untimed, and the level's
// names and links come from its keys, with missing keys giving no text.
TEST_F(game_field_test, LevelFilesGiveTheClockScoreNamesAndLinks) {
    start();
    // fraction_at_3000 is the time fraction 3000 units after the start: 3000 / 6000 = 0.5 for the
    // timed level, and 0 where the limit of 8640000 makes the level untimed.
    struct level_case {
        const char* file;
        std::string attributes;
        bool untimed;
        float limit, fraction_at_3000;
        const char* name;
        const char* next;
        const char* prev;
        int quest;
    };
    const std::string links =
        "name=\"ID_LEVEL\" m_next_level=\"content/level/b.xml\" m_prev_level=\"content/level/z.xml\" "
        "quest_str_text_num=\"12\"";
    // The first two rows differ only in the untimed flag, which raises the limit from 6000 to
    // 8640000. The last two have no links, so null is expected for both neighbours and 0 for the
    // quest number.
    const level_case cases[] = {
        {"content/level/timed.xml", "m_class_type=\"0\" " + links, false, 6000, 0.5f, "Old#Mill",
         "content/level/b.xml", "content/level/z.xml", 12},
        {"content/level/untimed.xml", "m_class_type=\"0\" " + links, true, 8640000, 0.0f, "Old#Mill",
         "content/level/b.xml", "content/level/z.xml", 12},
        {"content/level/plain.xml", "m_class_type=\"7\" " + links, false, 8640000, 0.0f, "Old#Mill",
         "content/level/b.xml", "content/level/z.xml", 12},
        {"content/level/bare.xml", "m_class_type=\"1\"", false, 8640000, 0.0f, "", nullptr, nullptr, 0},
        {"content/level/unknown_name.xml", "m_class_type=\"1\" name=\"ID_NOT_THERE\"", false, 8640000, 0.0f, "",
         nullptr, nullptr, 0},
    };
    for (const level_case& c : cases) {
        SCOPED_TRACE(c.file);
        // Declared outside the branches so that a directly built field lives until the end of the
        // round. It stays null when the game loads the level, as f then only borrows the game's
        // own field.
        std::unique_ptr<game_field> plain;
        game_field* f = nullptr;
        // The key has to come first in the attributes for this test to work. The closing quote is
        // part of the prefix, so only class 0 goes through a real file and the game's loader.
        if (c.attributes.starts_with("m_class_type=\"0\"")) {
            m_folder.write(c.file, game_fixtures::level_file(c.attributes));
            ASSERT_TRUE(game()->load_level(c.file, false, c.untimed));
            f = game()->get_field();
        } else {
            const auto level = tree(c.file, c.attributes);
            const auto common = tree("content/level/common.xml", "");
            plain = std::make_unique<game_field>(m_app.get(), level.get(), common.get(), false);
            f = plain.get();
        }
        EXPECT_STREQ(f->get_level_file(), c.file);
        // Both sides turn a null pointer into the word "null", so a missing link compares as text
        // and no null reaches std::string.
        EXPECT_EQ(f->get_next_level() ? std::string(f->get_next_level()) : "null", c.next ? c.next : "null");
        EXPECT_EQ(f->get_prev_level() ? std::string(f->get_prev_level()) : "null", c.prev ? c.prev : "null");
        EXPECT_EQ(f->get_quest_str_text_num(), c.quest);
        EXPECT_FLOAT_EQ(f->get_time_limit(), c.limit);

        m_app->set_game_time(60000.0f);
        // The reset clears the score as well as the clock, so it has to come before the points are
        // added.
        f->reset_level_timer();
        f->add_score(40);
        f->add_score(2);
        EXPECT_EQ(f->get_level_score(), 42);
        // 3000 units after the reset, so 3000 are left of 6000 and 8637000 of 8640000.
        m_app->set_game_time(63000.0f);
        EXPECT_FLOAT_EQ(f->get_time_fraction(), c.fraction_at_3000);
        EXPECT_FLOAT_EQ(f->get_time_left(), c.limit - 3000.0f) << "the clock counts down untimed too";
        // A second reset takes 63000 as the new start: the score goes back to 0 and the whole
        // limit is available again.
        f->reset_level_timer();
        EXPECT_EQ(f->get_level_score(), 0);
        EXPECT_FLOAT_EQ(f->get_time_left(), c.limit);
    }
}

// The plain field's screen: blue, with the diagnostic line in white from (5, 25), its baseline.
TEST_F(game_field_test, ThePlainFieldWritesItsDiagnosticLineOnTheBlueScreen) {
    start(true);
    const auto level = tree("content/level/test.xml", "name=\"ID_LEVEL\"");
    // Built here and not with build(), which names a font that is not there and so could not show
    // any text.
    const auto common = tree("content/level/common.xml", "m_fnt=\"font/plain.txt\"");
    game_field field(m_app.get(), level.get(), common.get(), false);
    Sexy::MemoryImage screen(m_app->mWidth, m_app->mHeight);
    Sexy::Graphics g(&screen);
    field.draw(&g);
    // The test font has one glyph, "A", a white square: the one of "GAME" shows.
    int white = 0, left = screen.GetWidth(), bottom = 0;
    // Looks at every pixel to find how many are white, the leftmost column and the lowest row.
    // left starts at the screen's width and bottom at 0, so the first white pixel found replaces
    // them.
    for (int y = 0; y < screen.GetHeight(); ++y)
        for (int x = 0; x < screen.GetWidth(); ++x)
            if ((screen.GetBits()[y * screen.GetWidth() + x] & 0xFFFFFFu) == 0xFFFFFFu) {
                ++white;
                left = std::min(left, x);
                bottom = std::max(bottom, y);
            }
    // Needed for the two checks below to mean anything: without a white pixel, left and bottom
    // would keep their starting values and pass.
    EXPECT_GT(white, 0);
    EXPECT_GE(left, 5);
    // Rows are counted downwards, so a glyph standing on the baseline has no white pixel below row
    // 25.
    EXPECT_LE(bottom, 25);
    // A pixel well away from the line is still blue, so the text is drawn over the background and
    // does not replace it.
    EXPECT_EQ(screen.GetBits()[100 * screen.GetWidth() + 100] & 0xFFFFFFu, 0x0000FFu);
}
