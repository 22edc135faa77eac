/*
 * Checks what a game_field_match3 holds right after it is built from a level tree and a common
 * tree: board, colours, bonus table, puzzle bricks and time limit. The tests call start() first,
 * then build a field, read it through its getters and search the log for what was refused or
 * repaired. Content that a test replaces, such as the bonus table or the interface, goes into
 * m_folder before start(). The destructor is covered too, on a field whose construction stopped
 * early and on one that has to put the hint button back.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/core/g_string.h"
#include "match3/game_field_match3.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::bricks_element;
using match3_fixtures::common_attributes;
using match3_fixtures::level_attributes;
using match3_fixtures::match3_test;

namespace {

// Adds nothing to the shared fixture; the derived name gives these tests a suite of their own.
class construction_test : public match3_test {};

} // namespace

TEST_F(construction_test, ACompleteLevelBuildsItsBoardColoursAndTable) {
    start();
    // The keys count from 0 while brick colours begin at 2, so key k stands for colour k + 2: key
    // 2 switches off colour 4, and key 3 gives colour 5 its 40.
    const std::string colours = "<color_disabled 0=\"1\" 1=\"0\" 2=\"1\" 3=\"0\"/>\n"
                                "<brick_freq_multiplier 0=\"10\" 1=\"20\" 2=\"30\" 3=\"40\"/>\n";
    auto field = build(level_attributes("brick_qty=\"5\""), common_attributes(), colours);
    ASSERT_TRUE(field->is_valid());
    EXPECT_EQ(field->get_width(), 4);
    EXPECT_EQ(field->get_height(), 4);
    EXPECT_EQ(field->get_brick_qty(), 5);
    EXPECT_FLOAT_EQ(field->get_time_limit(), 6000.0f);
    const g_array<match3_cell>& cells = field->get_cells();
    ASSERT_EQ(cells.size(), 16);
    // Index order, centred on the board, every cell with its layers and a phase in 0 .. pi.
    for (int i = 0; i < cells.size(); ++i) {
        const match3_cell& c = cells[i];
        // Half of the last column index, 3 / 2 = 1.5, is taken off so that the board's centre lies
        // at 0. With the pitch of 0.1, cell 5 is column 1 of row 1 and sits at (-0.05, -0.05).
        EXPECT_FLOAT_EQ(c.base_x, (float(i % 4) - 1.5f) * 0.1f);
        EXPECT_FLOAT_EQ(c.base_y, (float(i / 4) - 1.5f) * 0.1f);
        EXPECT_EQ(c.colour, 0);
        EXPECT_EQ(c.object, -1);
        EXPECT_EQ(c.letter, -1);
        EXPECT_EQ(c.swap_partner, -1);
        EXPECT_FLOAT_EQ(c.pos_x, -1024.0f);
        EXPECT_FLOAT_EQ(c.ldfx_alpha, 1.0f);
        ASSERT_NE(c.lock_layers, nullptr);
        EXPECT_EQ(c.lock_layers->size(), 4);
        ASSERT_NE(c.freeze_layers, nullptr);
        EXPECT_EQ(c.freeze_layers->size(), 3);
        // The phase is drawn at random, so just its range can be checked; the upper bound lies a
        // little above pi to leave room for float rounding.
        EXPECT_GE(c.phase, 0.0f);
        EXPECT_LE(c.phase, 3.1416f);
    }
    // Colours 2 and 4 are switched off; the quotas follow the colours.
    const g_array<bool>& off = field->get_colour_disabled();
    // Five brick colours, numbered 2 to 6, and the two lower indices make seven entries.
    ASSERT_EQ(off.size(), 7);
    EXPECT_TRUE(off[2] && off[4]);
    EXPECT_FALSE(off[0] || off[1] || off[3] || off[5] || off[6]);
    const g_array<int>& freq = field->get_brick_freq();
    ASSERT_EQ(freq.size(), 7);
    EXPECT_EQ(freq[2], 10);
    EXPECT_EQ(freq[5], 40);
    EXPECT_EQ(field->get_bonus_types().size(), 3);
    EXPECT_FALSE(field->is_puzzle_mode());
}

TEST_F(construction_test, AFixedSeedGivesTheSameCellPhases) {
    start();
    auto first = build();
    auto second = build();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(first->get_cells()[i].phase, second->get_cells()[i].phase) << i;
    // One differing phase is enough, since two seeds may well agree on a single cell.
    auto other = build(level_attributes("random_seed=\"99\""));
    bool differs = false;
    for (int i = 0; i < 16; ++i)
        differs = differs || other->get_cells()[i].phase != first->get_cells()[i].phase;
    EXPECT_TRUE(differs);
}

TEST_F(construction_test, KeysMissingOrOutOfRange) {
    start();
    struct key_case {
        const char* what;
        std::string level, common;
        bool valid;
        int width, height;
        float time_limit;
        // Null when the case expects no particular line in the log.
        const char* log_line;
    };
    // A width of 2 and a missing width both end up as 3, the smallest board side. The bonus file
    // is optional: without one the level stays valid and the log names an empty path.
    const key_case cases[] = {
        {"narrow board", level_attributes(), common_attributes("m_width=\"2\""), true, 3, 4, 6000, nullptr},
        {"no width or height", level_attributes(),
         "m_fnt=\"x\" m_kernw=\"0.1\" m_kernh=\"0.1\" bonus_config=\"content/level/bonus.xml\"", true, 3, 3, 6000, nullptr},
        // A level without a time limit plays untimed instead of being lost on its first frame.
        {"no lose_time", "brick_qty=\"5\"", common_attributes(), true, 4, 4, Sexy::game::untimed_time_limit,
         "root/lose_time is missing"},
        // The hit test divides by the pitch: a board without one is refused.
        {"no pitch", level_attributes(), "m_fnt=\"x\" m_width=\"4\" m_height=\"4\"", false, 4, 4, 6000,
         "is zero or missing, the level is refused"},
        {"zero pitch", level_attributes(), common_attributes("m_kernw=\"0\""), false, 4, 4, 6000,
         "is zero or missing, the level is refused"},
        {"no bonus file", level_attributes(), "m_fnt=\"x\" m_width=\"4\" m_height=\"4\" m_kernw=\"0.1\" m_kernh=\"0.1\"",
         true, 4, 4, 6000, "Bonus xml  invalid!"},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.what);
                auto field = build(c.level, c.common);
        EXPECT_EQ(field->is_valid(), c.valid);
        // Compared for refused levels as well, so the limit has to be set even when is_valid() is
        // false.
        EXPECT_FLOAT_EQ(field->get_time_limit(), c.time_limit);
        // The board's size is part of the result just for a level that was accepted.
        if (c.valid) {
            EXPECT_EQ(field->get_width(), c.width);
            EXPECT_EQ(field->get_height(), c.height);
            EXPECT_EQ(field->get_cells().size(), c.width * c.height);
        }
        if (c.log_line) {
            EXPECT_NE(log().find(c.log_line), std::string::npos) << log();
        }
    }
}

TEST_F(construction_test, EveryColourSwitchedOffMeansNoneIsAndTheProfileAddsItsExtraTime) {
    start(true, true);
    // The extra time has to be in the profile before the field is built, because the limit is
    // settled during construction: 12000 from the level + 500 from the player = 12500.
    user(0)->lose_additional_time = 500.0f;
    profiles()->select_user(0, false);
    auto all = build(level_attributes("lose_time=\"12000\""), common_attributes(),
                     "<color_disabled 0=\"1\" 1=\"1\" 2=\"1\" 3=\"1\" 4=\"1\"/>\n");
    EXPECT_FLOAT_EQ(all->get_time_limit(), 12500.0f);
    // With all five colours off there would be no brick left to generate, so the whole switch list
    // is dropped.
    for (int c = 0; c < all->get_colour_disabled().size(); ++c)
        EXPECT_FALSE(all->get_colour_disabled()[c]) << c;
    // One colour short of that case: keys 0 to 3 switch off colours 2 to 5, colour 6 remains, and
    // the list is obeyed.
    auto four = build(level_attributes(), common_attributes(), "<color_disabled 0=\"1\" 1=\"1\" 2=\"1\" 3=\"1\"/>\n");
    for (int c = 2; c <= 5; ++c)
        EXPECT_TRUE(four->get_colour_disabled()[c]) << c;
}

TEST_F(construction_test, PuzzleRowsGiveBricksOnTheBoardAndInItsColours) {
    start();
    // Row 0 is the board's top row (y = 7 on an 8-row board): 0, 1, A and Z on a board of 8 × 8
    // with three bonus types; H names no bonus type; 7 (colour 9) has no brick on a 5-colour
    // level; the board of 8 × 4 cannot hold rows 0 to 3.
    const std::string rows = "<puzzle_bricks common_bonus_id=\"-1\" 0=\"01AZH7\" 4=\"3\" 7=\"2........0\"/>\n";
    // Row key r lands on y = 7 - r, so key 4 gives y = 3 and key 7 gives y = 0. A digit d means
    // colour d + 2, so '3' is colour 5. The last '0' of row 7 stands at x = 9, past the eight
    // columns, and yields no brick.
    auto field = build(level_attributes("m_puzzle_mode=\"1\""),
                       common_attributes("m_width=\"8\" m_height=\"8\""), rows);
    ASSERT_TRUE(field->is_valid());
    const g_array<puzzle_brick>& bricks = field->get_puzzle_bricks();
    ASSERT_EQ(bricks.size(), 5);
    struct expected {
        int x, y, colour, bonus;
    };
    // Bricks are listed row key by row key, from left to right. The A at x = 2 becomes colour 2
    // with bonus 0; a bonus of -1 means none.
    const expected want[] = {{0, 7, 2, -1}, {1, 7, 3, -1}, {2, 7, 2, 0}, {0, 3, 5, -1}, {0, 0, 4, -1}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bricks[i].x, want[i].x);
        EXPECT_EQ(bricks[i].y, want[i].y);
        EXPECT_EQ(bricks[i].colour, want[i].colour);
        EXPECT_EQ(bricks[i].bonus, want[i].bonus);
        EXPECT_EQ(bricks[i].has_bonus, want[i].bonus >= 0);
        EXPECT_EQ(bricks[i].common_bonus, -1);
    }
    EXPECT_NE(log().find("puzzle brick '7' at 5, 7 does not fit"), std::string::npos) << log();

    auto low = build(level_attributes("m_puzzle_mode=\"1\""), common_attributes("m_width=\"8\""), rows);
    // Only the bottom row 7 ("2" at x 0) and row 4 ("3" at y 3) fit a board four rows high.
    ASSERT_EQ(low->get_puzzle_bricks().size(), 2);
    EXPECT_EQ(low->get_puzzle_bricks()[0].y, 3);
    EXPECT_EQ(low->get_puzzle_bricks()[1].y, 0);
}

TEST_F(construction_test, WithoutTreesTheFieldStaysInvalidAndItsDestructorCopes) {
    start();
    gui* ui = game()->get_gui();
    ASSERT_NE(ui, nullptr);
    const auto level = match3_fixtures::tree("content/level/test.xml", level_attributes());
    // Built directly, with null in place of the common tree, so that construction gives up before
    // the field becomes valid.
    auto field = std::make_unique<game_field_match3>(m_app.get(), level.get(), nullptr, false);
    EXPECT_FALSE(field->is_valid());
    // Destroyed here rather than at the end of the scope, so that the destructor's closing log
    // line can be looked for.
    field.reset();
    EXPECT_NE(log().find("game_field_match3::~game_field_match3() end"), std::string::npos);
}

TEST_F(construction_test, TheBonusTableCountsItsCategoriesAndTheLevelsSwitches) {
    m_folder.write("content/level/bonus.xml",
                   "<?xml version=\"1.0\"?>\n<root bonus_qty=\"4\">\n"
                   "  <0 category=\"0\" type=\"3\" time=\"250\" param_0=\"1\" param_1=\"2\" param_2=\"3\" eaf_delta=\"2\"/>\n"
                   "  <1 category=\"2\"/>\n  <2 category=\"2\" ps_qty=\"2\" ps_0=\"none_a.ps\" ps_1=\"none_b.ps\"/>\n"
                   "  <3 category=\"1\" dont_gen=\"1\"/>\n</root>\n");
    start();
    auto field = build();
    ASSERT_EQ(field->get_bonus_types().size(), 4);
    // The highest category in use is 2, which gives the quantity table three entries, 0 to 2.
    EXPECT_EQ(field->get_max_category(), 2);
    const g_array<int>& qty = field->get_category_qty();
    ASSERT_EQ(qty.size(), 3);
    EXPECT_EQ(qty[0], 1);
    // Category 1 has one bonus, but its dont_gen keeps it out of the count.
    EXPECT_EQ(qty[1], 0);
    EXPECT_EQ(qty[2], 2);
    const bonus_type& first = field->get_bonus_types()[0];
    EXPECT_EQ(first.type, 3);
    EXPECT_EQ(first.time, 250);
    EXPECT_EQ(first.start_time, -99999);
    EXPECT_EQ(first.param_2, 3);
    EXPECT_EQ(first.eaf_delta, 2);
    // Missing systems keep their places.
    ASSERT_NE(field->get_bonus_types()[2].ps, nullptr);
    EXPECT_EQ(field->get_bonus_types()[2].ps->size(), 2);
    EXPECT_NE(log().find("Can't find bonus particle system in game_field_match3: none_b.ps in bonus number 2"),
              std::string::npos);

    // A set flag takes a bonus out: bonus 1 leaves category 2, whose count falls from 2 to 1. A
    // flag of 0 for bonus 3 doesn't lift the dont_gen from its own entry.
    auto switched = build(level_attributes(), common_attributes(), "<bonus_flags 1=\"1\" 3=\"0\"/>\n");
    EXPECT_EQ(switched->get_category_qty()[2], 1);
    EXPECT_TRUE(switched->get_bonus_flags()[1]);
    EXPECT_FALSE(switched->get_bonus_flags()[3]);
    EXPECT_TRUE(switched->get_bonus_types()[3].dont_gen);
}

TEST_F(construction_test, TheHintButtonGoesBackWhereItWasAndAnEarlyStopMovesNothing) {
    // The play group holds the hint button at (300, 200).
    std::string ui = game_fixtures::interface_file();
    const std::string play = "<group_1 widgets_qty=\"0\">\n";
    // std::string::replace throws when given npos, so the group has to be found first.
    ASSERT_NE(ui.find(play), std::string::npos);
    ui.replace(ui.find(play), play.size(),
               "<group_1 widgets_qty=\"1\">\n    <widget_0 type=\"1\" id=\"1009\" x=\"300\" y=\"200\" w=\"80\" h=\"30\"/>\n");
    m_folder.write("content/gui.xml", ui);
    start();
    gui_entry* hint = game()->get_gui()->get_widget_entry(1009);
    ASSERT_NE(hint, nullptr);

    // A construction that stops early saved nothing and gives nothing back.
    const auto level = match3_fixtures::tree("content/level/test.xml", level_attributes());
    // Moved away from the 300 of the interface file, so that a position left alone can be told
    // from one reset to the file's.
    hint->x = 310;
    delete new game_field_match3(m_app.get(), level.get(), nullptr, false);
    EXPECT_EQ(hint->x, 310);
    EXPECT_EQ(hint->y, 200);

    // A puzzle moves the button off the screen; its field puts it back.
    auto puzzle = build(level_attributes("m_puzzle_mode=\"1\""));
    EXPECT_EQ(hint->x, -1024);
    puzzle.reset();
    // The position comes back as it was when the puzzle was built, 310, and not as the interface
    // file has it.
    EXPECT_EQ(hint->x, 310);
    EXPECT_EQ(hint->y, 200);
}
