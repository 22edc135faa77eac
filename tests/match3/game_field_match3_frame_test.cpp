#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/animation/jitter.h"
#include "match3/game_field_match3.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::match3_test;

namespace {

// The field with its sounds and shuffles written down, and the frame's state open to the test.
class frame_field : public game_field_match3 {
public:
    using game_field_match3::game_field_match3;
    mutable std::vector<int> sounds;
    int shuffles = 0;

    void shuffle_board() override { ++shuffles; }
    bool intro_running() const { return m_intro_running; }
    float field_alpha() const { return m_field_alpha; }
    float background_alpha() const { return m_background_alpha; }
    float decor_alpha() const { return m_decor_alpha; }
    float clock_alpha() const { return m_clock_alpha; }
    float grid_alpha() const { return m_grid_alpha; }
    float sphere_alpha() const { return m_sphere_alpha; }
    float add_sphere_alpha() const { return m_add_sphere_alpha; }
    float ex_speed() const { return m_ex_speed; }
    float fall_speed() const { return m_fall_speed; }
    bool letter_pending() const { return m_letter_pending; }
    float letter_gen_time() const { return m_letter_gen_time; }
    bool hint_on() const { return m_hint_on; }
    bool nmm_pending() const { return m_nmm_pending; }
    void no_more_moves() { start_no_more_moves(); }
    void react_now() { react_to_no_more_moves(); }
    void set_autohint_start(float t) { m_autohint_start = t; }
    void add_move(match3_move m) { m_moves.push_back(m); }
    // A puzzle whose player has made `made` and whose known solutions are `sequences`; the
    // sequences stay the caller's.
    void set_puzzle(g_array<puzzle_sequence>* sequences, const std::vector<int>& made) {
        m_puzzle_mode = true;
        m_puzzle_sequences = sequences;
        m_sequences_loaded = true;
        m_moves_made.clear();
        for (int m : made)
            m_moves_made.push_back(m);
        m_move_made = true;
    }
    void forget_puzzle() { m_puzzle_sequences = nullptr; }
    int chosen_sequence() const { return m_chosen_sequence; }
    std::vector<std::string> messages;

protected:
    void play_sound(int id) const override { sounds.push_back(id); }
    void queue_floating_message(const char* text, bool force) override {
        messages.push_back(std::string(force ? "forced " : "") + text);
    }
};

// Bricks of five colours in a pattern without runs, rows 2 3 4 5 and 4 5 2 3 in turn, but for the
// bottom row, 2 2 3 2: swapping its last two bricks is the board's one move.
int pattern(int x, int y) {
    const int bottom[4] = {2, 2, 3, 2};
    return y == 0 ? bottom[x] : 2 + (x + 2 * y) % 4;
}

// A bonus file with a grid blow of step `grid_step` at index 1 (or none).
std::string bonus_file(const char* grid_step) {
    std::string text = "<?xml version=\"1.0\"?>\n<root bonus_qty=\"3\">\n"
                       "  <0 type=\"0\" category=\"0\" act_delay=\"1\"/>\n";
    text += grid_step ? std::string("  <1 type=\"5\" category=\"1\" param_0=\"") + grid_step + "\"/>\n"
                      : std::string("  <1 type=\"2\" category=\"2\"/>\n");
    text += "  <2 type=\"1\" category=\"2\" realize_at_floor=\"1\"/>\n</root>\n";
    return text;
}

class frame_test : public match3_test {
protected:
    // A 4 × 4 board of the pattern: a swap of 10 steps, a drop of 192, a fall of 12.8 steps a row
    // (so that even ten steps a frame never land a brick in the frame that pulled it, which would
    // draw its landing's number before the refills of the cells above); scores of 10 a brick;
    // the opening over in two frames.
    std::unique_ptr<frame_field> board(const std::string& common_more = "", const std::string& bricks_more = "",
                                       const char* grid_step = nullptr) {
        m_folder.write("content/level/bonus.xml", bonus_file(grid_step));
        if (!m_app)
            start();
        m_app->set_game_time(60000.0f);
        const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes());
        const auto c = match3_fixtures::tree(
            "content/level/common.xml",
            match3_fixtures::common_attributes(common_more + " m_ex_speed=\"0.1\" m_fall_speed=\"0.0078125\""),
            "  <bricks " + bricks_more +
                " m_chained_per_brick=\"4\" m_freezed_per_brick=\"3\" m_score_per_brick=\"10\" "
                "m_bouncing_time=\"30\" m_bouncing_periods=\"2\" m_bouncing_max_amplitude=\"0.02\"" + match3_fixtures::brick_colours);
        auto field = std::make_unique<frame_field>(m_app.get(), l.get(), c.get(), false);
        g_array<match3_cell>& cells = field->cells();
        for (int i = 0; i < cells.size(); ++i) {
            cells[i].colour = pattern(i % 4, i / 4);
            cells[i].pos_x = cells[i].base_x;
            cells[i].pos_y = cells[i].base_y;
        }
        return field;
    }
    // One frame of `steps` update steps: the clock first, as the shell does.
    void frame(frame_field& field, float steps) {
        m_app->set_game_time(m_app->get_game_time() + steps);
        field.update(steps);
    }
    void frames(frame_field& field, float steps, int n) {
        for (int i = 0; i < n; ++i)
            frame(field, steps);
    }
    void open(frame_field& field) {
        for (int i = 0; i < 10 && field.intro_running(); ++i)
            frame(field, 1.0f);
        ASSERT_FALSE(field.intro_running());
        field.sounds.clear();
    }
    // Frames until no cell moves, bounces or waits to explode; false when that takes too long.
    bool settle(frame_field& field, float steps) {
        for (int i = 0; i < 2000; ++i) {
            bool busy = false;
            for (int k = 0; k < field.get_cells().size(); ++k) {
                const match3_cell& c = field.get_cells()[k];
                busy = busy || c.moving || c.dropping || c.falling || c.activated || c.bouncing;
            }
            if (!busy)
                return true;
            frame(field, steps);
        }
        return false;
    }
    static std::vector<int> colours(const frame_field& field) {
        std::vector<int> out;
        for (int i = 0; i < field.get_cells().size(); ++i)
            out.push_back(field.get_cells()[i].colour);
        return out;
    }
    static const match3_cell& at(const frame_field& field, int x, int y) { return field.get_cells()[y * 4 + x]; }
};

} // namespace

TEST_F(frame_test, ARunOfThreeExplodesScoresPullsTheBrickAboveDownAndDropsNewOnesAtAnyFrameRate) {
    std::vector<int> end_state;
    int end_score = -1;
    for (const float steps : {1.0f, 2.0f, 10.0f}) {
        SCOPED_TRACE(steps);
        auto field = board();
        open(*field);
        for (int y = 0; y < 3; ++y)
            field->activate_cell(0, y, true, false);
        const float activated = m_app->get_game_time();
        while (m_app->get_game_time() - activated <= 25.0f) {
            EXPECT_EQ(field->get_level_score(), 0);
            frame(*field, steps);
        }
        // The frame after the delay: three scores, the top brick falls three rows, three new
        // bricks drop in above it.
        EXPECT_EQ(field->get_level_score(), 30);
        EXPECT_EQ(field->get_collected_score(), 30);
        EXPECT_EQ(field->get_float_scores().size(), 3);
        const match3_cell& bottom = at(*field, 0, 0);
        EXPECT_EQ(bottom.colour, pattern(0, 3));
        EXPECT_TRUE(bottom.falling || steps == 10.0f);
        for (int y = 1; y < 4; ++y)
            EXPECT_TRUE(at(*field, 0, y).dropping) << y;
        ASSERT_TRUE(settle(*field, steps));
        for (int i = 0; i < 16; ++i) {
            const match3_cell& c = field->get_cells()[i];
            EXPECT_FLOAT_EQ(c.pos_y, c.base_y) << i;
            EXPECT_GE(c.colour, 2);
        }
        if (end_state.empty()) {
            end_state = colours(*field);
            end_score = field->get_level_score();
        }
        EXPECT_EQ(colours(*field), end_state);
        EXPECT_EQ(field->get_level_score(), end_score);
    }
}

TEST_F(frame_test, APulledBrickFallsAndLandsWithABounceANewBrickDropsFromItsShift) {
    auto field = board();
    open(*field);
    field->activate_cell(1, 0, false, false);
    frame(*field, 1.0f);
    const match3_cell& bottom = at(*field, 1, 0);
    const match3_cell& top = at(*field, 1, 3);
    EXPECT_EQ(bottom.fall_rows, 1);
    EXPECT_NEAR(bottom.fall_distance, 0.1f - 0.0078125f, 1e-5f);
    EXPECT_NEAR(bottom.pos_y - bottom.base_y, bottom.fall_distance, 1e-6f);
    EXPECT_TRUE(top.dropping);
    EXPECT_FLOAT_EQ(top.drop_offset, 1.5f - 0.0078125f);
    int steps = 1;
    for (; bottom.falling && steps < 100; ++steps)
        frame(*field, 1.0f);
    EXPECT_EQ(steps, 13);
    EXPECT_EQ(bottom.fall_rows, 0);
    // A fall of one row bounces by a row over the drop height of the full amplitude.
    EXPECT_TRUE(bottom.bouncing);
    EXPECT_NEAR(bottom.bounce_amplitude, 1.0f / 1.5f * 0.02f, 1e-6f);
    for (; top.dropping && steps < 1000; ++steps)
        frame(*field, 1.0f);
    EXPECT_EQ(steps, 192);
    EXPECT_TRUE(top.bouncing);
    EXPECT_NEAR(top.bounce_amplitude, 0.02f, 1e-6f);
    ASSERT_TRUE(settle(*field, 1.0f));
    EXPECT_FLOAT_EQ(top.pos_y, top.base_y);
}

TEST_F(frame_test, ALandingBrickHopsLowerEachTimeAndASecondLandingKeepsTheBounce) {
    auto field = board("", "m_bouncing_periods=\"3\" m_bouncing_time=\"60\"");
    open(*field);
    const float a = 0.03f;
    field->start_cell_bounce(5, a);
    field->start_cell_bounce(5, 2.0f * a);
    field->start_cell_bounce(99, a);
    const match3_cell& c = field->get_cells()[5];
    // Half-way through each of the three hops: A, 2A / (e + 1), 2A / (e² + 1).
    const float peaks[] = {a, 2.0f * a / (std::exp(1.0f) + 1.0f), 2.0f * a / (std::exp(2.0f) + 1.0f)};
    for (int hop = 0; hop < 3; ++hop) {
        frames(*field, 1.0f, hop == 0 ? 10 : 20);
        EXPECT_NEAR(c.pos_y - c.base_y, peaks[hop], 1e-4f) << hop;
    }
    frames(*field, 1.0f, 11);
    EXPECT_FALSE(c.bouncing);
    EXPECT_FLOAT_EQ(c.pos_y, c.base_y);
}

TEST_F(frame_test, ALetterBrickOpensWhenItComesToRestInTheBottomRowAndLeavesTheBoard) {
    auto field = board();
    open(*field);
    field->set_cell_colour(1, 1, 1, 3);
    field->activate_cell(1, 0, false, false);
    frame(*field, 1.0f);
    // The letter fell into the bottom row; it opens only once it rests there.
    EXPECT_EQ(at(*field, 1, 0).letter, 3);
    EXPECT_TRUE(at(*field, 1, 0).falling);
    EXPECT_FALSE(at(*field, 1, 0).activated);
    EXPECT_EQ(field->get_level_score(), 10);
    while (at(*field, 1, 0).falling) {
        EXPECT_FALSE(at(*field, 1, 0).activated);
        frame(*field, 1.0f);
    }
    EXPECT_TRUE(at(*field, 1, 0).activated);
    EXPECT_FALSE(field->letter_pending());
    EXPECT_EQ(field->get_level_score(), 10);
    frame(*field, 1.0f);
    // It exploded at once: its score, the letter pause, and the letter goes up the column with
    // the pulls until the new brick at the top drops in without it.
    EXPECT_EQ(field->get_level_score(), 20);
    EXPECT_TRUE(field->letter_pending());
    EXPECT_FLOAT_EQ(field->letter_gen_time(), m_app->get_game_time());
    EXPECT_FALSE(field->has_letters());
    EXPECT_NE(at(*field, 1, 0).colour, 1);
    ASSERT_TRUE(settle(*field, 1.0f));
    EXPECT_FALSE(field->letter_pending());
}

TEST_F(frame_test, TheFloorWaitsForAFreezeAndSetsOffOnlyFloorBonusesInTheBottomRow) {
    auto field = board();
    open(*field);
    field->cells()[2].object = 2;       // goes off at the floor, bottom row
    field->cells()[6].object = 2;       // the same a row higher
    field->set_cell_colour(3, 0, 1, 4); // a letter brick resting in the bottom row
    field->cells()[9].frozen = true;
    field->check_floor();
    EXPECT_FALSE(field->get_cells()[2].activated || field->get_cells()[3].activated);
    field->cells()[9].frozen = false;
    field->check_floor();
    EXPECT_TRUE(field->get_cells()[2].activated);
    EXPECT_FLOAT_EQ(field->get_cells()[2].activate_time, m_app->get_game_time());
    EXPECT_TRUE(field->get_cells()[3].activated);
    EXPECT_FLOAT_EQ(field->get_cells()[3].activate_time, 0.0f);
    EXPECT_FALSE(field->get_cells()[6].activated);
}

TEST_F(frame_test, TheOpeningBringsThePicturesInOnTheirTimingsAndOnlyThenTheBoardMoves) {
    auto field = board(" m_gui_establishing_delay=\"10\" m_gui_establishing_bg_time=\"80\" m_gui_decor_dt=\"0\" "
                       "m_gui_decor_len=\"50\" m_gui_clock_dt=\"20\" m_gui_clock_len=\"60\" m_gui_grid_dt=\"30\" "
                       "m_gui_grid_len=\"50\" m_gui_sphere_dt=\"60\" m_gui_sphere_len=\"50\" m_gui_add_sphere_dt=\"90\" "
                       "m_gui_add_sphere_len=\"60\" m_field_overall_alpha_speed=\"0.1\"");
    const float start = m_app->get_game_time() + 10.0f;
    field->start_cell_removal(0, 0, false);
    struct moment {
        float e;
        float background, decor, clock, grid, sphere;
    };
    const moment moments[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {40.0f, 0.5f, 0.8f, 20.0f / 60.0f, 0.2f, 0.0f},
        {80.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.4f},
        {120.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const moment& m : moments) {
        SCOPED_TRACE(m.e);
        m_app->set_game_time(start + m.e);
        field->update(1.0f);
        EXPECT_NEAR(field->background_alpha(), m.background, 1e-5f);
        EXPECT_NEAR(field->decor_alpha(), m.decor, 1e-5f);
        EXPECT_NEAR(field->clock_alpha(), m.clock, 1e-5f);
        EXPECT_NEAR(field->grid_alpha(), m.grid, 1e-5f);
        EXPECT_NEAR(field->sphere_alpha(), m.sphere, 1e-5f);
        EXPECT_TRUE(field->intro_running());
        EXPECT_FLOAT_EQ(field->get_cells()[0].drop_offset, 1.5f);
        EXPECT_FLOAT_EQ(field->field_alpha(), 0.0f);
    }
    // The sphere's flash rises late in its time and is gone at its end.
    m_app->set_game_time(start + 90.0f + 0.9f * 60.0f);
    field->update(1.0f);
    EXPECT_NEAR(field->add_sphere_alpha(), std::sin(3.14159265f * std::pow(0.9f, 4.0f)), 1e-4f);
    // Complete only once every picture is past its end, strictly.
    m_app->set_game_time(start + 150.0f);
    field->update(1.0f);
    EXPECT_TRUE(field->intro_running());
    EXPECT_TRUE(field->sounds.empty());
    m_app->set_game_time(start + 151.0f);
    field->update(1.0f);
    EXPECT_FALSE(field->intro_running());
    EXPECT_EQ(field->sounds, std::vector<int>({41}));
    EXPECT_FLOAT_EQ(field->get_time_left(), field->get_time_limit());
    EXPECT_FLOAT_EQ(field->add_sphere_alpha(), 0.0f);
    EXPECT_FLOAT_EQ(field->get_cells()[0].drop_offset, 1.5f);
    // From the next frame the board moves and fades in.
    frame(*field, 1.0f);
    EXPECT_FLOAT_EQ(field->get_cells()[0].drop_offset, 1.5f - 0.0078125f);
    EXPECT_NEAR(field->field_alpha(), 0.1f, 1e-6f);
}

TEST_F(frame_test, TheAutomaticHintComesAfterAQuietWhileStaysAndReturnsEveryCycle) {
    auto field = board(" m_autohint_show_after_time=\"500\" m_autohint_show_time=\"300\"");
    open(*field);
    field->add_move({2, 0, 3, 0, 0});
    const float t0 = m_app->get_game_time();
    field->set_autohint_start(t0);
    struct sample {
        float at;
        bool shown;
    };
    // Shown after 5 s for 3 s, then waiting again from 8 s on.
    const sample samples[] = {{400, false}, {500, false}, {501, true}, {800, true}, {801, true},
                              {1000, false}, {1301, false}, {1302, true}, {1601, true}, {1602, true}, {1700, false}};
    for (const sample& s : samples) {
        m_app->set_game_time(t0 + s.at);
        field->update(1.0f);
        EXPECT_EQ(field->hint_on(), s.shown) << s.at;
    }
}

TEST_F(frame_test, NoMoreMovesReactsAfterItsDelayByShufflingOrByAGridOfExplosions) {
    {
        SCOPED_TRACE("shuffle");
        auto field = board("", "m_nmm_action=\"1\" m_nmm_action_activate_delay=\"100\"");
        open(*field);
        field->no_more_moves();
        const float detected = m_app->get_game_time();
        EXPECT_TRUE(field->nmm_pending());
        while (m_app->get_game_time() <= detected + 100.0f) {
            EXPECT_EQ(field->shuffles, 0);
            frame(*field, 1.0f);
        }
        EXPECT_EQ(field->shuffles, 1);
        EXPECT_FALSE(field->nmm_pending());
        EXPECT_EQ(field->sounds, std::vector<int>({41}));
        EXPECT_TRUE(m_app->get_game()->get_jitter()->is_active());
        frames(*field, 1.0f, 200);
        EXPECT_EQ(field->shuffles, 1);
    }
    struct grid_case {
        const char* step;            // the grid blow's param_0; null: no grid blow at all
        std::vector<int> activated;  // cells, with a letter at cell 8
        bool logged;
    };
    const grid_case cases[] = {
        {"2", {0, 2, 10}, false},
        {"0", {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}, true},
        {nullptr, {}, false},
    };
    for (const grid_case& c : cases) {
        SCOPED_TRACE(c.step ? c.step : "none");
        const size_t logged_before = m_log ? m_log->text().size() : 0;
        auto field = board("", "m_nmm_action=\"0\" m_nmm_action_activate_delay=\"0\"", c.step);
        open(*field);
        field->set_cell_colour(0, 2, 1, 5);
        field->no_more_moves();
        m_app->set_game_time(m_app->get_game_time() + 0.5f);
        field->react_now();
        std::vector<int> activated;
        for (int i = 0; i < 16; ++i)
            if (field->get_cells()[i].activated)
                activated.push_back(i);
        EXPECT_EQ(activated, c.activated);
        EXPECT_EQ(m_log->text().find("param_0 of grid blow bonus 1 is below 1, a step of 1 is used\n", logged_before) !=
                      std::string::npos,
                  c.logged);
        EXPECT_FALSE(field->nmm_pending());
    }
}

TEST_F(frame_test, SpeedsThatWouldNeverEndASwapOrAFallAreRaisedWithAnErrorLine) {
    start();
    m_app->set_game_time(60000.0f);
    const auto l = match3_fixtures::tree("content/level/test.xml", match3_fixtures::level_attributes());
    const auto c = match3_fixtures::tree("content/level/common.xml", match3_fixtures::common_attributes(" m_fall_speed=\"-1\""),
                                         match3_fixtures::bricks_element);
    frame_field field(m_app.get(), l.get(), c.get(), false);
    ASSERT_TRUE(field.is_valid());
    EXPECT_FLOAT_EQ(field.ex_speed(), 0.001f);
    EXPECT_FLOAT_EQ(field.fall_speed(), 0.001f);
    const std::string log = m_log->text();
    EXPECT_NE(log.find("game_field_match3: root/m_ex_speed is below 0.001, 0.001 is used\n"), std::string::npos);
    EXPECT_NE(log.find("game_field_match3: root/m_fall_speed is below 0.001, 0.001 is used\n"), std::string::npos);
}

namespace {

struct swap_outcome {
    std::vector<int> colours;
    int score;
    std::vector<int> sounds;
};

} // namespace

TEST_F(frame_test, ASwapThatMakesARunCompletesAndOneThatMakesNoneSlidesBackAtOneTwoAndTenStepsAFrame) {
    for (const bool runs : {true, false}) {
        SCOPED_TRACE(runs ? "completes" : "slides back");
        // The bottom row's last two bricks make a run; two bricks of column 0 make none.
        const int x1 = runs ? 2 : 0, y1 = runs ? 0 : 1, x2 = runs ? 3 : 0, y2 = runs ? 0 : 2;
        std::vector<swap_outcome> outcomes;
        for (const float steps : {1.0f, 2.0f, 10.0f}) {
            SCOPED_TRACE(steps);
            auto field = board();
            open(*field);
            const std::vector<int> before = colours(*field);
            field->test_swap(x1, y1, x2, y2);
            const match3_cell& first = at(*field, x1, y1);
            ASSERT_TRUE(first.moving && first.swap_first);
            // The bricks slide a tenth of the way per update step and arrive after ten.
            const int frames_to_arrive = int(10.0f / steps);
            for (int k = 1; k < frames_to_arrive; ++k) {
                frame(*field, steps);
                EXPECT_NEAR(first.pos_y - first.base_y, (at(*field, x2, y2).base_y - first.base_y) * 0.1f * steps * float(k), 1e-5f);
                EXPECT_NEAR(first.pos_x - first.base_x, (at(*field, x2, y2).base_x - first.base_x) * 0.1f * steps * float(k), 1e-5f);
                EXPECT_TRUE(first.moving);
            }
            frame(*field, steps);
            EXPECT_FALSE(first.swap_first);
            if (runs) {
                EXPECT_EQ(first.colour, before[y2 * 4 + x2]);
                EXPECT_EQ(at(*field, x2, y2).colour, before[y1 * 4 + x1]);
                EXPECT_FALSE(first.moving);
                for (int x = 0; x < 3; ++x)
                    EXPECT_TRUE(at(*field, x, 0).activated) << x;
                EXPECT_FALSE(first.swapping);
            } else {
                // Sliding back, untested. The partner, later in the pass, moves back in the same
                // frame, so at ten steps a frame the bricks are home again at once.
                EXPECT_EQ(first.moving, steps < 10.0f);
                EXPECT_EQ(field->sounds, std::vector<int>({18}));
            }
            ASSERT_TRUE(settle(*field, steps));
            if (!runs) {
                EXPECT_EQ(colours(*field), before);
                EXPECT_EQ(field->sounds, std::vector<int>({18}));
            }
            outcomes.push_back({colours(*field), field->get_level_score(), field->sounds});
        }
        for (const swap_outcome& o : outcomes) {
            EXPECT_EQ(o.colours, outcomes[0].colours);
            EXPECT_EQ(o.score, outcomes[0].score);
            EXPECT_EQ(o.sounds, outcomes[0].sounds);
        }
        EXPECT_EQ(outcomes[0].score, runs ? 30 : 0);
    }
}

TEST_F(frame_test, FallsThatLineUpNewRunsCascadeInWavesEachScoringItsBricks) {
    // Rows from the bottom. The bottom row's run falls away; the bricks above then line up a run
    // of three in the bottom row again, and in the second board once more.
    struct cascade_case {
        int rows[4][4];
        int waves;
    };
    const cascade_case cases[] = {
        {{{2, 2, 2, 3}, {4, 3, 3, 5}, {5, 2, 4, 2}, {3, 5, 2, 3}}, 2},
        {{{2, 2, 2, 3}, {4, 3, 3, 5}, {5, 4, 4, 2}, {3, 5, 2, 3}}, 3},
    };
    for (const cascade_case& c : cases) {
        SCOPED_TRACE(c.waves);
        auto field = board();
        open(*field);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                field->set_cell_colour(x, y, c.rows[y][x], -1);
        int waves = 0, score = 0;
        for (int i = 0; i < 5000 && (i == 0 || field->is_any_cell_in_motion() || field->is_any_cell_activated()); ++i) {
            frame(*field, 1.0f);
            if (field->get_level_score() != score) {
                EXPECT_EQ(field->get_level_score() - score, 30) << "wave " << waves;
                score = field->get_level_score();
                ++waves;
            }
        }
        EXPECT_EQ(waves, c.waves);
        EXPECT_EQ(field->get_level_score(), 30 * c.waves);
    }
}

// A level with a fixed seed, dealt by the level start and played by a fixed script of swaps, each
// made once the board is at rest: the same board and score whatever the frame rate.
TEST_F(frame_test, AFixedSeedLevelPlayedByAScriptOfSwapsEndsTheSameAtEveryFrameRate) {
    std::vector<swap_outcome> outcomes;
    for (const float steps : {1.0f, 2.0f, 10.0f}) {
        SCOPED_TRACE(steps);
        auto field = board(" m_width=\"8\" m_height=\"8\"");
        field->start_level();
        open(*field);
        ASSERT_TRUE(settle(*field, steps));
        for (int swap = 0; swap < 10; ++swap) {
            const g_array<match3_move>& moves = field->get_moves();
            ASSERT_GT(moves.size(), 0) << swap;
            const match3_move m = moves[(swap * 7) % moves.size()];
            field->test_swap(m.x1, m.y1, m.x2, m.y2);
            ASSERT_TRUE(settle(*field, steps)) << swap;
        }
        // A swap that makes no run, at the end, slides back the same way.
        field->test_swap(0, 0, 1, 0);
        ASSERT_TRUE(settle(*field, steps));
        outcomes.push_back({colours(*field), field->get_level_score(), field->sounds});
    }
    EXPECT_GT(outcomes[0].score, 0);
    for (const swap_outcome& o : outcomes) {
        EXPECT_EQ(o.colours, outcomes[0].colours);
        EXPECT_EQ(o.score, outcomes[0].score);
    }
}

TEST_F(frame_test, APuzzleSwapMustBeginAKnownSolutionOrTheBoardHasNoMoreMoves) {
    auto field = board("", "m_nmm_action=\"1\" m_nmm_action_activate_delay=\"50\"");
    open(*field);
    const std::vector<std::vector<uint32_t>> solutions = {{4, 2}, {3, 5, 1}, {3, 5}};
    g_array<puzzle_sequence> sequences;
    for (const auto& moves : solutions) {
        puzzle_sequence s;
        s.moves = new g_array<uint32_t>;
        for (uint32_t m : moves)
            s.moves->push_back(m);
        sequences.push_back(s);
    }
    struct made_case {
        std::vector<int> made;
        int chosen;
    };
    const made_case cases[] = {{{3}, 1}, {{3, 5}, 1}, {{4, 2}, 0}, {{3, 5, 1}, 1}, {{5}, -1}, {{4, 2, 0}, -1}};
    for (const made_case& c : cases) {
        SCOPED_TRACE(c.made.size());
        field->set_puzzle(&sequences, c.made);
        field->messages.clear();
        frame(*field, 1.0f);
        EXPECT_EQ(field->chosen_sequence(), c.chosen);
        EXPECT_EQ(field->nmm_pending(), c.chosen < 0);
        EXPECT_EQ(field->messages.size(), c.chosen < 0 ? 1u : 0u);
        // A check once per swap: the next frame leaves the choice alone.
        frame(*field, 1.0f);
        EXPECT_EQ(field->chosen_sequence(), c.chosen);
        field->react_now();
    }
    field->forget_puzzle();
    for (int i = 0; i < sequences.size(); ++i)
        delete sequences[i].moves;
}
