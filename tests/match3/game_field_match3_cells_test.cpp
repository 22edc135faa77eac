/*
 * Drives the cell queries and cell changes of a 4 by 4 match-3 board, in which cell (column, row)
 * has index column + 4 * row and row 0 is the lowest. The tests get a filled board, write flags,
 * letters or pixel positions straight into its cell array, then call the field's methods and
 * compare results and cells. A test keeps one board throughout, so flags set early still hold in
 * its later checks, and the order of steps matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "match3/game_field_match3.h"
#include "shell/app/app.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::match3_test;

namespace {

class cells_test : public match3_test {
protected:
    // Starts the application if the test hasn't done so yet, since the field is built on a running
    // one, then hands the caller a filled field to own.
    std::unique_ptr<game_field_match3> board() {
        if (!m_app)
            start();
        auto field = build();
        fill(*field);
        return field;
    }
};

} // namespace

TEST_F(cells_test, TheHitTestFindsCellsUpToTheirEdgesAndNoneOutside) {
    auto field = board();
    // The board is 0.4 wide around the screen's centre: columns start at -0.2, -0.1, 0, 0.1.
    struct hit_case {
        float x, y;
        bool on;
        int column, row;
    };
    // A coordinate becomes a cell by rounding down its distance from the board's edge: x = -0.005
    // gives (-0.005 + 0.2) / 0.1 = 1.95, so column 1, while y = 0.005 gives 2.05, so row 2. Far
    // values stop at 5 rather than growing, which matters for 1e30, as it doesn't fit an int.
    const hit_case cases[] = {
        {-0.195f, -0.195f, true, 0, 0}, {0.0f, 0.0f, true, 2, 2},     {-0.005f, 0.005f, true, 1, 2},
        {0.195f, 0.195f, true, 3, 3},   {0.205f, 0.0f, false, 4, 2},  {0.0f, 0.21f, false, 2, 4},
        // Just left of or below the board: -1, never 0.
        {-0.201f, 0.0f, false, -1, 2},  {0.0f, -0.205f, false, 2, -1}, {-5.0f, -5.0f, false, -1, -1},
        {50.0f, 1e30f, false, 5, 5},
    };
    for (const hit_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // 99 is no possible answer, so the checks below also prove that a miss still writes both
        // outputs.
        int column = 99, row = 99;
        EXPECT_EQ(field->cell_at(c.x, c.y, &column, &row), c.on);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
    // Every cell's centre, through pixels and back, is that cell.
    for (int i = 0; i < 16; ++i) {
        const match3_cell& c = field->get_cells()[i];
        int column, row;
        ASSERT_TRUE(field->cell_at_pixel(int(field->pixel_x_of(c.base_x)), int(field->pixel_y_of(c.base_y)), &column, &row));
        EXPECT_EQ(column + 4 * row, i);
    }
}

TEST_F(cells_test, QueriesReadOneCellAndAnswerNeutrallyOffTheBoard) {
    auto field = board();
    // A reference into the board's own array, so the flags set here are what the queries for
    // column 1, row 2 read.
    match3_cell& c = field->cells()[1 + 4 * 2];
    c.task_mark = c.activated = c.dropping = c.explosion_pending = c.matched = c.stone = c.exploded = true;
    c.lock = 2;
    EXPECT_TRUE(field->get_cell_mark(1, 2) && field->is_cell_activated(1, 2) && field->is_cell_removing(1, 2));
    EXPECT_TRUE(field->is_cell_explosion_pending(1, 2) && field->is_cell_matched(1, 2) && field->is_cell_stone(1, 2));
    EXPECT_TRUE(field->is_cell_locked(1, 2) && field->is_cell_exploded(1, 2) && field->is_cell_in_motion(1, 2));
    // One step past each edge. Column 4 of row 0 would be index 4, a real cell, so column and row
    // must be checked separately, not just the index.
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 4}}) {
        EXPECT_FALSE(field->get_cell_mark(x, y) || field->is_cell_activated(x, y) || field->is_cell_stone(x, y) ||
                     field->is_cell_locked(x, y) || field->is_cell_in_motion(x, y));
        field->set_cell_mark(x, y, true);
    }
    EXPECT_EQ(field->get_cell_x(16), 0);
    EXPECT_EQ(field->get_cell_y(-1), 0);
    // The fraction is cut off, not rounded.
    field->cells()[5].pixel_x = 123.9f;
    EXPECT_EQ(field->get_cell_x(5), 123);
}

TEST_F(cells_test, ScansFindLettersStonesLocksAndMotion) {
    auto field = board();
    EXPECT_FALSE(field->has_letters() || field->has_stone_or_lock() || field->has_lock() || field->is_any_cell_in_motion());
    // Start values other than 0 show that the outputs are written even when there is no letter.
    int x = 7, y = 7;
    field->get_first_letter_cell(&x, &y);
    EXPECT_EQ(x, 0);
    field->get_nearest_letter_cell(100, 100, &x, &y);
    EXPECT_EQ(x + y, 0);

    g_array<match3_cell>& cells = field->cells();
    // Cells 6, 9 and 13 lie in columns 2, 1 and 1. Their made-up pixel positions 600, 900 and 1300
    // give easy distances: 750 is 150 from both of the first two, and 1200 is 100 from the last
    // but 300 from 900.
    for (int i : {6, 9, 13}) {
        cells[i].letter = 3;
        cells[i].pixel_x = float(100 * i);
        cells[i].pixel_y = 50.0f;
    }
    EXPECT_TRUE(field->has_letters());
    field->get_first_letter_cell(&x, &y);
    EXPECT_EQ(x, 600);
    // Equal distances keep the earlier cell.
    field->get_nearest_letter_cell(750, 50, &x, &y);
    EXPECT_EQ(x, 600);
    field->get_nearest_letter_cell(1200, 50, &x, &y);
    EXPECT_EQ(x, 1300);
    EXPECT_TRUE(field->column_has_letter(1));
    EXPECT_TRUE(field->column_has_letter(5));    // 5 mod 4
    // The % of C++ keeps the sign, so -3 % 4 is -3 and has to be wrapped up to column 1; likewise
    // -4 becomes column 0, which has no letter.
    EXPECT_TRUE(field->column_has_letter(-3));   // never off the board
    EXPECT_FALSE(field->column_has_letter(0));
    EXPECT_FALSE(field->column_has_letter(-4));

    // The stone comes before the lock so that has_lock can be seen to ignore stones.
    cells[3].stone = true;
    EXPECT_TRUE(field->has_stone_or_lock());
    EXPECT_FALSE(field->has_lock());
    cells[4].lock = 1;
    EXPECT_TRUE(field->has_lock());
    cells[15].falling = true;
    EXPECT_TRUE(field->is_any_cell_in_motion());
    cells[2].frozen = true;
    EXPECT_TRUE(field->is_any_cell_pending());
    field->start_cell_removal(0, 0, false);
    EXPECT_TRUE(field->is_any_cell_removing());
    EXPECT_FLOAT_EQ(cells[0].drop_offset, 1.5f);
}

TEST_F(cells_test, TheFieldRectIsTheCornerCellsCentres) {
    auto field = board();
    int left, top, right, bottom;
    field->get_field_rect(&left, &top, &right, &bottom);
    // The corner centres lie 0.15 from the middle. x runs from -1 to 1 over the width and y from
    // -0.75 to 0.75 upwards over the height, so y is flipped: on an 800 by 600 screen, left and
    // right are about 340 and 460, top and bottom about 240 and 360.
    const float w = float(m_app->mWidth), h = float(m_app->mHeight);
    EXPECT_EQ(left, int((1.0f - 0.15f) * 0.5f * w));
    EXPECT_EQ(right, int((1.0f + 0.15f) * 0.5f * w));
    EXPECT_EQ(bottom, int(h - (0.75f - 0.15f) / 1.5f * h));
    EXPECT_EQ(top, int(h - (0.75f + 0.15f) / 1.5f * h));
    // With a null output the call only has to return; no result is checked.
    field->get_field_rect(nullptr, &top, &right, &bottom);
}

TEST_F(cells_test, ColoursActivationAndDropsFollowTheirRules) {
    auto field = board();
    g_array<match3_cell>& cells = field->cells();
    struct colour_case {
        int colour;
        bool normal, puzzle;
    };
    const colour_case cases[] = {{6, false, false}, {-1, false, true}, {0, true, true}, {1, true, true}, {5, true, true}};
    for (const colour_case& c : cases) {
        // Refilled for each case, so that a colour accepted earlier can't pass for this one's. No
        // case uses 3 itself, so a refused colour shows as a mismatch.
        fill(*field, 3);
        field->set_cell_colour(0, 0, c.colour, 7);
        EXPECT_EQ(cells[0].colour == c.colour, c.normal) << c.colour;
    }
    field->set_cell_colour(4, 0, 2, -1);

    // A stone refuses plain activation, but the busy variant activates it and leaves its explosion
    // pending.
    cells[1].stone = true;
    field->activate_cell(1, 0, true, false);
    EXPECT_FALSE(cells[1].activated);
    field->activate_cell_busy(1, 0, false);
    EXPECT_TRUE(cells[1].activated && cells[1].busy && cells[1].explosion_pending);
    cells[2].letter = 4;
    // The last argument decides for letters: true leaves the letter cell alone, false activates
    // it.
    field->activate_cell(2, 0, true, true);
    EXPECT_FALSE(cells[2].activated);
    m_app->set_game_time(777.0f);
    field->activate_cell(2, 0, true, false);
    EXPECT_TRUE(cells[2].activated);
    EXPECT_FLOAT_EQ(cells[2].activate_time, 777.0f);
    // With a false third argument the activation time stays 0, although the clock stands at 777.
    field->activate_cell(3, 0, false, false);
    EXPECT_FLOAT_EQ(cells[3].activate_time, 0.0f);
    // A cell already moving isn't taken for removal, so it doesn't start dropping.
    cells[8].moving = true;
    field->start_cell_removal(0, 2, false);
    EXPECT_FALSE(cells[8].dropping);
}

TEST_F(cells_test, InPuzzleModeANegativeColourEmptiesTheCell) {
    // The field needs its own level attributes here, so the test does what board() does by hand,
    // with start() first.
    start();
    auto field = build(match3_fixtures::level_attributes("m_puzzle_mode=\"1\""));
    fill(*field);
    field->set_cell_colour(1, 1, -1, -1);
    EXPECT_TRUE(field->get_cells()[5].empty);
    EXPECT_EQ(field->get_cells()[5].colour, -1);
    // 6 is out of range in this mode too, so the emptied cell keeps -1.
    field->set_cell_colour(1, 1, 6, -1);
    EXPECT_EQ(field->get_cells()[5].colour, -1);
}

TEST_F(cells_test, HitsByScreenPixelReachTheCellBelow) {
    auto field = board();
    g_array<match3_cell>& cells = field->cells();
    // The expected results are read from the cells' pixel positions, so these are first set to
    // match the board's layout.
    for (int i = 0; i < 16; ++i) {
        cells[i].pixel_x = field->pixel_x_of(cells[i].base_x);
        cells[i].pixel_y = field->pixel_y_of(cells[i].base_y);
    }
    // Cell 6 is column 2, row 1; the one below it is 6 - 4 = cell 2.
    const int px = int(cells[6].pixel_x), py = int(cells[6].pixel_y);
    int out_x = -5, out_y = -5;
    EXPECT_FALSE(field->hit_cell_below_at(px, py, nullptr, &out_y, true));
    ASSERT_TRUE(field->hit_cell_below_at(px, py, &out_x, &out_y, true));
    EXPECT_EQ(out_x, int(cells[2].pixel_x));
    EXPECT_EQ(out_y, int(cells[2].pixel_y));
    EXPECT_TRUE(cells[2].activated);
    // Cell 1 is in the lowest row and has nothing below it. The outputs still hold cell 2's
    // position, so a sum of 0 shows that a failed hit resets them.
    EXPECT_FALSE(field->hit_cell_below_at(int(cells[1].pixel_x), int(cells[1].pixel_y), &out_x, &out_y, true));
    EXPECT_EQ(out_x + out_y, 0);
    EXPECT_FALSE(field->hit_cell_below_at(0, 0, &out_x, &out_y, true));

    field->highlight_cell_at(px, py, 42);
    EXPECT_TRUE(cells[6].highlight);
    EXPECT_EQ(cells[6].highlight_value, 42);
    field->clear_cell_highlights();
    EXPECT_FALSE(cells[6].highlight);
    cells[6].letter = 2;
    EXPECT_TRUE(field->is_letter_at(px, py));
    EXPECT_FALSE(field->is_letter_at(0, 0));
    // The cell now carries both a letter and a stone, and is still activated and marked busy.
    cells[6].stone = true;
    field->activate_cell_at(px, py, 1);
    EXPECT_TRUE(cells[6].activated && cells[6].busy);
}
