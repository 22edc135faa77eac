// The player tool's rule on small boards drawn as text: the swap that brings letters down the
// most rows wins, a swap that lifts a letter only to drop it back gains nothing, and among swaps
// that gain nothing the lowest wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/game_field_match3.h"
#include "tools/player/move_picker.h"

namespace {

// A board from its rows, top row first: digits are colours, 'L' a letter brick, '#' a stone, 'c'
// a chained brick of colour 3.
g_array<match3_cell> board(const std::vector<std::string>& rows) {
    g_array<match3_cell> cells;
    for (size_t r = rows.size(); r-- > 0;) {
        for (char c : rows[r]) {
            match3_cell cell;
            cell.colour = c >= '2' && c <= '9' ? c - '0' : c == 'c' ? 3 : 1;
            cell.lock = c == 'c' ? 1 : 0;
            cell.letter = c == 'L' ? 65 : -1;
            cell.stone = c == '#';
            cells.push_back(cell);
        }
    }
    return cells;
}

g_array<match3_move> listed(const std::vector<match3_move>& moves) {
    g_array<match3_move> list;
    for (const match3_move& m : moves)
        list.push_back(m);
    return list;
}

TEST(move_picker, CountsTheRowsTheLettersComeDownByTheSwapsOwnRuns) {
    struct row_case {
        const char* what;
        std::vector<std::string> rows;
        match3_move move;
        int letter_rows;
        int bricks;
        int chains = 0;
        int chains_under_letters = 0;
    };
    const row_case cases[] = {
        {"a column of three cleared under the letter", {"L5", "23", "34", "35"}, {0, 2, 1, 2}, 3, 3},
        {"a row cleared under the letter", {"L55", "336", "443"}, {2, 0, 2, 1}, 1, 3},
        {"a run beside the letter's column", {"L35", "623", "443"}, {1, 2, 2, 2}, 0, 3},
        {"the letter swapped up and dropped back", {"456", "L44", "325", "232"}, {0, 3, 0, 2}, 0, 3},
        {"the letter swapped down", {"L33", "324", "242"}, {0, 2, 0, 1}, 1, 3},
        {"a stone does not match", {"L556", "3#43", "5632"}, {2, 1, 2, 0}, 0, 0},
        {"a chained brick in the run stays under the letter", {"L5", "23", "c4", "35"}, {0, 2, 1, 2}, 2, 2, 1, 1},
        {"a chained brick above the letter", {"c4", "23", "33", "L5"}, {1, 2, 0, 2}, 0, 2, 1, 0},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.what);
        const int width = int(c.rows[0].size());
        const move_picker::outcome o = move_picker::outcome_of(board(c.rows), width, c.move);
        EXPECT_EQ(o.letter_rows, c.letter_rows);
        EXPECT_EQ(o.bricks, c.bricks);
        EXPECT_EQ(o.chains, c.chains);
        EXPECT_EQ(o.chains_under_letters, c.chains_under_letters);
    }
}

TEST(move_picker, PicksTheMostLetterRowsThenTheLowestMove) {
    // The letter stands in column 3.
    const g_array<match3_cell> cells = board({
        "265L",
        "5224",
        "3243",
        "4434",
    });
    const match3_move high{0, 3, 0, 2};         // a run in row 2, beside the letter
    const match3_move low{2, 0, 3, 0};          // a run in row 0, beside the letter
    const match3_move under{2, 0, 2, 1};        // row 0 in one colour, under the letter too
    EXPECT_EQ(move_picker::pick(cells, 4, listed({high, low, under})), 2);
    EXPECT_EQ(move_picker::pick(cells, 4, listed({high, low})), 1) << "the lower of two that bring no letter down";
    EXPECT_EQ(move_picker::pick(cells, 4, listed({})), -1);

    // Of two in the bottom row that bring no letter down, the one that hits a chain.
    const g_array<match3_cell> chained = board({
        "265L",
        "5c24",
        "2343",
        "3424",
    });
    const match3_move chain_hit{0, 0, 1, 0};   // column 1 in colour 3 up through the chained brick
    EXPECT_EQ(move_picker::pick(chained, 4, listed({low, chain_hit})), 1);
}

} // namespace

TEST(move_picker, SetsOffABonusBelowALetterFirstAndAnyOtherOnlyWhenAskedTo) {
    g_array<bonus_type> bonuses;
    for (int i = 0; i < 8; ++i)
        bonuses.push_back(bonus_type());
    bonuses[1].realize_at_floor = true;
    // Objects: kind 0 at (0, 0) under no letter, kind 0 at (2, 0) under the letter of column 2.
    g_array<match3_cell> cells = board({"23L", "342", "234"});
    cells[0].object = 0;
    cells[2].object = 0;
    EXPECT_EQ(move_picker::bonus_to_set_off(cells, bonuses, 3, true), 2);
    EXPECT_EQ(move_picker::bonus_to_set_off(cells, bonuses, 3, false), 0);
    // The multicoloured gem, a floor bonus, a frozen or a locked brick is never clicked.
    cells[0].object = game_field_match3::multicoloured_bonus;
    cells[2].object = 1;
    EXPECT_EQ(move_picker::bonus_to_set_off(cells, bonuses, 3, false), -1);
    cells[2].object = 0;
    cells[2].frozen = true;
    EXPECT_EQ(move_picker::bonus_to_set_off(cells, bonuses, 3, false), -1);
    cells[2].frozen = false;
    cells[2].lock = 1;
    EXPECT_EQ(move_picker::bonus_to_set_off(cells, bonuses, 3, false), -1);
}
