#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match3/game_field_match3.h"
#include "match3/puzzle/puzzle_sequence.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::lay;
using match3_fixtures::match3_test;

namespace {

// The field with the bonuses it would leave and the messages it would show written down.
class recording_field : public game_field_match3 {
public:
    using game_field_match3::game_field_match3;
    std::vector<std::pair<int, int>> spawned;   // category, cell
    std::vector<std::string> messages;
    std::vector<int> applied;

    int spawn_bonus_in_cell(int category, int cell, bool) override {
        spawned.push_back({category, cell});
        return -1;
    }
    void apply_bonus(int bonus) override { applied.push_back(bonus); }
    void switch_colour_off(int c) { m_colour_disabled[c] = true; }

protected:
    void queue_floating_message(const char* text, bool force) override {
        messages.push_back(std::string(force ? "forced " : "") + text);
    }
};

class runs_test : public match3_test {
protected:
    // A board of `w` × `h` cells and eight colours, laid out from the rows.
    std::unique_ptr<recording_field> board(const std::vector<std::string>& rows, int w = 6, int h = 6) {
        if (!m_app)
            start();
        const std::string size = "m_width=\"" + std::to_string(w) + "\" m_height=\"" + std::to_string(h) + "\"";
        const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes("brick_qty=\"9\""));
        const auto c = match3_fixtures::tree("content/level/common.xml", match3_fixtures::common_attributes(size),
                                             match3_fixtures::bricks_element);
        auto field = std::make_unique<recording_field>(m_app.get(), l.get(), c.get(), false);
        lay(*field, rows);
        return field;
    }
    // The cells of the bottom row that stand in a run.
    static std::string in_run(recording_field& field, bool together = false) {
        std::string marks;
        for (int x = 0; x < field.get_width(); ++x)
            marks += field.is_in_run(x, 0, x, 0, together) ? 'r' : '-';
        return marks;
    }
    static std::string activated(recording_field& field) {
        std::string marks;
        for (int x = 0; x < field.get_width(); ++x)
            marks += field.get_cells()[x].activated ? 'a' : '-';
        return marks;
    }
};

} // namespace

TEST_F(runs_test, RowsOfThreeOrMoreAndWhatSeparatesThem) {
    struct row_case {
        const char* row;
        const char* in_run;      // is_in_run of each cell
        const char* resolved;    // activated by resolve_matches
    };
    const row_case cases[] = {
        {"222345", "rrr---", "aaa---"},
        {"22M345", "rrr---", "aaa---"},
        {"2M3456", "------", "------"},
        // Two runs of three share the second multicoloured brick when looked for; the board
        // resolves the first only.
        {"2MM334", "rrrrr-", "aaa---"},
        {"MM2234", "rrrr--", "aaaa--"},
        {"22L223", "------", "------"},
        {"22S223", "------", "------"},
        {"22K223", "------", "------"},
        {"22E223", "------", "------"},
        {"22B223", "------", "------"},
        {"22k234", "rrrr--", "aaaa--"},
        {"234555", "---rrr", "---aaa"},
        {"222222", "rrrrrr", "aaaaaa"},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.row);
        auto field = board({"......", "......", "......", "......", "......", c.row});
        // Columns of the filler alternate, so only the bottom row can hold runs.
        for (int y = 1; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                field->cells()[y * 6 + x].colour = 4 + (x + y) % 2 * 2;
        EXPECT_EQ(in_run(*field), c.in_run);
        field->resolve_matches();
        EXPECT_EQ(activated(*field), c.resolved);
    }
}

TEST_F(runs_test, MotionBreaksRunsUnlessTheyAreLookedForTogetherAndFrozenBricksAlwaysCount) {
    auto field = board({"4545", "5454", "4545", "2224"}, 4, 4);
    EXPECT_EQ(in_run(*field), "rrr-");
    field->cells()[1].moving = true;
    EXPECT_EQ(in_run(*field), "----");
    EXPECT_EQ(in_run(*field, true), "rrr-");
    EXPECT_TRUE(field->is_in_run(0, 0, 2, 0, true));
    EXPECT_FALSE(field->is_in_run(0, 0, 0, 1, true));
    field->cells()[1].moving = false;
    field->cells()[3].frozen = true;
    EXPECT_TRUE(field->is_in_run(3, 0, 0, 0, false));
    field->cells()[1].frozen = true;
    field->resolve_matches();
    EXPECT_EQ(activated(*field), "----");
}

TEST_F(runs_test, TheFirstCellOfAResolvedRunCarriesItsMarkAndTheWholeRunItsOldestTime) {
    auto field = board({"4545", "5454", "4545", "2222"}, 4, 4);
    m_app->set_game_time(500.0f);
    field->cells()[2].activated = true;
    field->cells()[2].activate_time = 120.0f;
    field->resolve_matches();
    for (int x = 0; x < 4; ++x) {
        EXPECT_TRUE(field->get_cells()[x].activated);
        EXPECT_FLOAT_EQ(field->get_cells()[x].activate_time, 120.0f);
        EXPECT_EQ(field->get_cells()[x].run_h, x == 0);
    }
    EXPECT_EQ(field->get_cells()[0].run_h_len, 4);
    EXPECT_TRUE(field->spawned.empty());   // not the player's run
}

TEST_F(runs_test, ThePlayersLongRunsLeaveBonusesAndCrossingRunsCountAsLong) {
    // A row of five at the bottom made by the player's swap: a bonus of class 1 in the moved
    // brick's cell. An L of two runs of three crossing at the moved brick: one bonus.
    auto five = board({"454545", "545454", "454545", "545454", "454545", "222223"});
    five->cells()[2].swapping = true;
    five->resolve_matches();
    ASSERT_EQ(five->spawned.size(), 1u);
    EXPECT_EQ(five->spawned[0], (std::pair{1, 2}));
    EXPECT_TRUE(five->get_cells()[0].matched);

    auto corner = board({"454545", "545454", "454545", "245454", "254545", "222343"});
    corner->cells()[0].swapping = true;
    corner->resolve_matches();
    ASSERT_EQ(corner->spawned.size(), 1u);
    EXPECT_EQ(corner->spawned[0].second, 0);

    auto three = board({"454545", "545454", "454545", "545454", "454545", "222343"});
    three->cells()[1].swapping = true;
    three->resolve_matches();
    EXPECT_TRUE(three->spawned.empty());
}

TEST_F(runs_test, PossibleMovesAreListedOnceAndNoneStartsTheNoMoreMovesState) {
    // Two moves: (1, 0) up makes the row 6 2 2 2; (2, 1) down makes the row 2 2 2 3. Each is
    // listed once, as found from the cell whose brick lands in the run.
    auto field = board({"4567", "5674", "6722", "2243"}, 4, 4);
    field->find_all_moves();
    ASSERT_EQ(field->get_moves_qty(), 2);
    auto move = [&](int i) {
        const match3_move& m = field->get_moves()[i];
        return std::vector<int>({m.x1, m.y1, m.x2, m.y2, m.direction});
    };
    EXPECT_EQ(move(0), std::vector<int>({1, 0, 1, 1, 0}));
    EXPECT_EQ(move(1), std::vector<int>({2, 1, 2, 0, 1}));
    EXPECT_FALSE(field->is_nmm_pending());

    auto none = board({"4567", "5674", "6745", "7456"}, 4, 4);
    m_app->set_game_time(1000.0f);
    none->find_all_moves();
    EXPECT_EQ(none->get_moves_qty(), 0);
    EXPECT_TRUE(none->is_nmm_pending());
    ASSERT_EQ(none->messages.size(), 1u);
    EXPECT_EQ(none->messages[0].rfind("forced ", 0), 0u);
    none->find_all_moves();
    EXPECT_EQ(none->messages.size(), 1u);

    // A bonus object on the board is a move of its own.
    auto bonus = board({"4567", "5674", "6745", "745B"}, 4, 4);
    bonus->find_all_moves();
    EXPECT_FALSE(bonus->is_nmm_pending());
    // A board that is not at rest lists nothing.
    field->cells()[15].dropping = true;
    field->find_all_moves();
    EXPECT_EQ(field->get_moves_qty(), 0);
}

TEST_F(runs_test, HintsPickAMoveAndTheHintButtonAppliesTheHintBonus) {
    auto field = board({"4567", "5674", "6722", "2243"}, 4, 4);
    field->find_all_moves();
    EXPECT_TRUE(field->start_hint());
    EXPECT_TRUE(field->is_hint_on());
    EXPECT_GE(field->get_hint_move(), 0);
    EXPECT_LT(field->get_hint_move(), 2);
    EXPECT_FALSE(field->start_hint());
    // The hint goes at the first motion after the board has been at rest.
    field->find_all_moves();
    field->cells()[0].falling = true;
    field->find_all_moves();
    EXPECT_FALSE(field->is_hint_on());

    EXPECT_TRUE(field->use_hint());
    EXPECT_EQ(field->applied, std::vector<int>{game_field_match3::hint_bonus});
}

TEST_F(runs_test, APuzzleHintsTheNextMoveOfItsSolutionAndNothingPastItsEnd) {
    // A puzzle whose one stored solution is the moves 3 then 1.
    class puzzle_field : public game_field_match3 {
    public:
        using game_field_match3::game_field_match3;
        ~puzzle_field() override {
            for (int i = 0; i < solutions.size(); ++i)
                delete solutions[i].moves;
            m_puzzle_sequences = nullptr;
        }
        void store_solution() {
            puzzle_sequence s;
            s.moves = new g_array<uint32_t>();
            s.moves->push_back(3);
            s.moves->push_back(1);
            solutions.push_back(s);
            m_puzzle_sequences = &solutions;
        }
        void follow(int sequence, int moves_made) {
            m_chosen_sequence = sequence;
            m_moves_made.clear();
            for (int i = 0; i < moves_made; ++i)
                m_moves_made.push_back(0);
        }
        g_array<puzzle_sequence> solutions;
    };
    start();
    const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes("m_puzzle_mode=\"1\""));
    const auto c = match3_fixtures::tree("content/level/common.xml", match3_fixtures::common_attributes(),
                                         match3_fixtures::bricks_element);
    puzzle_field field(m_app.get(), l.get(), c.get(), false);
    EXPECT_FALSE(field.use_hint());
    EXPECT_FALSE(field.is_hint_on());
    field.store_solution();
    EXPECT_FALSE(field.use_hint());
    EXPECT_TRUE(field.is_hint_on());
    EXPECT_EQ(field.get_hint_move(), 3);
    field.follow(0, 1);
    field.use_hint();
    EXPECT_EQ(field.get_hint_move(), 1);
    field.follow(0, 2);
    field.use_hint();
    EXPECT_FALSE(field.is_hint_on());
}

TEST_F(runs_test, NewBricksTakeColoursThatMakeNoRunAndAMoveIsRepairedNearThem) {
    // The three dropping bricks of the bottom row would make a run of 3 3 3.
    auto field = board({"4545", "5454", "4545", "DDD5"}, 4, 4);
    field->repick_new_brick_colours();
    EXPECT_FALSE(field->is_in_run(0, 0, 0, 0, true) || field->is_in_run(1, 0, 0, 0, true) ||
                 field->is_in_run(2, 0, 0, 0, true));

    // No move anywhere near the dropping brick: its colour is changed so that one is possible.
    auto stuck = board({"4567", "5674", "6745", "D456"}, 4, 4);
    ASSERT_EQ(stuck->count_moves_near(0, 0), 0);
    stuck->repair_special_cells();
    EXPECT_GT(stuck->count_moves_near(0, 0), 0);
    EXPECT_EQ(stuck->count_moves_near(9, 9), 0);

    // The repair never deals a colour the level switched off: with every colour that would give
    // a move off, the board stays as it was.
    auto off = board({"4567", "5674", "6745", "D456"}, 4, 4);
    int switched_off = 0;
    for (int c = 2; c <= 9; ++c) {
        off->cells()[0].colour = c;
        if (c != 3 && off->count_moves_near(0, 0) > 0) {
            off->switch_colour_off(c);
            ++switched_off;
        }
    }
    ASSERT_GT(switched_off, 0);
    off->cells()[0].colour = 3;
    off->repair_special_cells();
    EXPECT_EQ(off->get_cells()[0].colour, 3);
}

TEST_F(runs_test, TheColourQuotaMovesOnFromAColourThatHasUsedItsShare) {
    start();
    auto field = build(match3_fixtures::level_attributes(), match3_fixtures::common_attributes(), 
                       "<brick_freq_multiplier 0=\"1\" 1=\"2\" 2=\"0\" 3=\"1\" 4=\"0\"/>\n",
                       "<bricks m_chained_per_brick=\"4\" brick_gen_mode=\"1\"" + match3_fixtures::brick_colours);
    // Quotas 2: 1, 3: 2, 4: 0, 5: 1 (total 4): four draws of colour 2 give 2, 3, 3, 5.
    std::vector<int> dealt;
    for (int i = 0; i < 4; ++i)
        dealt.push_back(field->quota_colour(2));
    EXPECT_EQ(dealt, (std::vector<int>{2, 3, 3, 5}));
    // Then the counts restart.
    EXPECT_EQ(field->quota_colour(2), 2);
}
