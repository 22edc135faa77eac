/*
 * Runs a match-3 field together with its ghosts, its task and its combo meter, and checks what
 * they ask of the field and in which order. The fixture registers a maker so that the loaded field
 * is a recording subclass, which logs chosen virtual calls as strings; the tests then read the log
 * by count and by position. SetUp writes the level files first, field() loads them and lays a
 * known 4 by 4 board, and only then does a test drive frames with update. Cells are indexed x + 4
 * * y, so cell (1, 1) is 5.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fields/ghost_manager.h"
#include "fields/speeder.h"
#include "fields/task.h"
#include "match3/game_field_match3.h"
#include "shell/overlay/after_render.h"
#include "shell/overlay/overlay_line.h"
#include "tests/fields/helper_fixtures.h"
#include "tests/match3/match3_fixtures.h"

namespace {

// A match-3 field in play that writes down the operations its ghosts, its task and its combo meter
// ask of it.
class recording_match3 : public game_field_match3 {
public:
    using game_field_match3::game_field_match3;
    // One string for each logged call, in order of arrival, with the arguments appended after
    // spaces. Tests clear it to narrow the log to the frames that follow.
    std::vector<std::string> calls;

    // Sets the three start-up flags directly, so that a test need not run frames through the intro
    // and the first fill before the field counts as in play.
    void play() {
        m_intro_running = false;
        m_establishing_done = true;
        m_initial_fill = false;
    }
    int hints() const { return m_hint_count; }
    int stable_ghosts() const { return m_stable_ghost_count; }
    // Puts a cell into the state of a brick about to explode, with its activation time at zero;
    // the next update of the field then carries the explosion out.
    void set_exploding(int x, int y) {
        match3_cell* c = cell(x, y);
        c->activated = c->explosion_pending = true;
        c->activate_time = 0.0f;
    }

    // Logs and then forwards, so highlights are really cleared and the ghosts can set them afresh.
    // The log entry marks the moment of the ghosts' update.
    void clear_cell_highlights() override {
        calls.push_back("ghosts: clear_cell_highlights");
        game_field_match3::clear_cell_highlights();
    }
    int get_active_bonus() override {
        calls.push_back("task: get_active_bonus");
        return game_field_match3::get_active_bonus();
    }
    bool is_frozen() override {
        calls.push_back("is_frozen");
        return game_field_match3::is_frozen();
    }
    // Logged only, without calling the base, so no tip opens during the tests. A test that wants
    // the real behaviour has to name the base class in the call.
    void show_tutorial_event(int index) override { calls.push_back("show_tutorial_event " + std::to_string(index)); }
    // Nothing is spawned and the result is a fixed 0. The flag is logged as 0 or 1, so category 0
    // in cell 5 without hold reads "spawn_bonus_in_cell 0 5 0".
    int spawn_bonus_in_cell(int category, int i, bool hold) override {
        calls.push_back("spawn_bonus_in_cell " + std::to_string(category) + " " + std::to_string(i) + " " +
                        std::to_string(int(hold)));
        return 0;
    }
    void set_bonus_target(int x, int y) override {
        calls.push_back("set_bonus_target " + std::to_string(x) + " " + std::to_string(y));
        game_field_match3::set_bonus_target(x, y);
    }
    // Logged only: the bonus has no effect on the board, which keeps the rest of the log free of
    // its consequences.
    void apply_bonus(int b) override { calls.push_back("apply_bonus " + std::to_string(b)); }
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
    // Gives the position of the first exact match, or calls.size() when there is none. An order
    // check between two calls therefore needs a separate check that the earlier one is below the
    // size.
    int first(const std::string& call) const {
        return int(std::find(calls.begin(), calls.end(), call) - calls.begin());
    }
};

// Has the signature the field maker needs. Since it is registered for the match-3 class, the
// downcast in field() is valid.
game_field* make_recording(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug) {
    return new recording_match3(app, level, common, debug);
}

class match3_helpers_test : public helper_fixtures::helper_test {
protected:
    void SetUp() override {
        helper_test::SetUp();
        Sexy::game::set_field_maker(Sexy::game::match3_class, make_recording);
        m_folder.write("content/level/bonus.xml", match3_fixtures::bonus_file);
        // A single task, number 0, with its icon at (40, 60); the task bonus test expects exactly
        // these coordinates as the bonus target.
        m_folder.write("content/level/task.xml",
                       "<?xml version=\"1.0\"?>\n<root task_icon_x=\"40\" task_icon_y=\"60\" task_qty=\"1\">\n"
                       "  <0 type=\"3\" timeout=\"100000\" param=\"1\"/>\n</root>\n");
        m_folder.write("content/level/common.xml",
                       "<?xml version=\"1.0\"?>\n<root " +
                           match3_fixtures::common_attributes("ghost_config=\"content/level/ghost.xml\" "
                                                              "task_config=\"content/level/task.xml\"") +
                           ">\n" + match3_fixtures::bricks_element +
                           "  <speeder secondary_qty=\"2\" max_combo=\"4\" fade_speed=\"0.1\"/>\n</root>\n");
        // Two stable ghosts come at an arrival and three is the overall figure, which leaves room
        // for the one extra ghost that a hint brings in.
        m_folder.write("content/level/a.xml", "<?xml version=\"1.0\"?>\n<root m_class_type=\"0\" " +
                                                  match3_fixtures::level_attributes("m_stable_ghost_qty=\"2\" "
                                                                                    "m_stable_ghost_overall_qty=\"3\"") +
                                                  "/>\n");
    }
    // Loads the field from the files as they are now, so a test that changes a level file must do
    // it before calling this.
    recording_match3* field() {
        auto* f = static_cast<recording_match3*>(load_field());
        // Neighbouring rows are shifted by two colours, so no two orthogonal neighbours are alike
        // and no run of three can disturb the frames under test.
        match3_fixtures::lay(*f, {"2345", "4523", "2345", "4523"});
        // Where the drawing puts the cells (the board is centred on the screen).
        for (int i = 0; i < f->cells().size(); ++i) {
            match3_cell& c = f->cells()[i];
            c.pixel_x = f->pixel_x_of(c.base_x);
            c.pixel_y = f->pixel_y_of(c.base_y);
        }
        f->play();
        return f;
    }
};

} // namespace

// One frame after the first fill: the task (nothing current), the ghosts (the stable ones are
// still to come) and the combo meter are each updated once, in that order; then the stable
// ghosts arrive from beyond the right edge.
TEST_F(match3_helpers_test, OneFrameUpdatesTheTaskTheGhostsAndTheMeterInOrderThenSendsTheGhostsIn) {
    recording_match3* f = field();
    f->get_speeder()->activate();
    f->update(1.0f);
    // A missing call would give the log's size as its position, hence the two asserts before the
    // positions are compared.
    const int task = f->first("task: get_active_bonus"), ghosts = f->first("ghosts: clear_cell_highlights");
    ASSERT_LT(task, int(f->calls.size()));
    ASSERT_LT(ghosts, int(f->calls.size()));
    EXPECT_LT(task, ghosts);
    EXPECT_EQ(f->count("ghosts: clear_cell_highlights"), 1);
    EXPECT_EQ(f->get_ghost_manager()->get_qty(), 2) << "two at each arrival";
    EXPECT_EQ(f->stable_ghosts(), 2);
    // The first point of the ghost's path lies to the right of the screen's width.
    EXPECT_GT(f->get_ghost_manager()->get_first()->path.get_x(0), m_app->mWidth);
    // The meter starts its level drained; once it counts, it asks whether the board is frozen after
    // the ghosts have moved.
    for (int i = 0; i < 300; ++i)
        f->update(1.0f), advance(1.0f);
    // Drops the log of the 300 warm-up frames, so the positions compared next belong to one and
    // the same frame.
    f->calls.clear();
    f->update(1.0f);
    EXPECT_LT(f->first("ghosts: clear_cell_highlights"), f->first("is_frozen"));

    // A running task holds the ghosts back: frightened away, they come again only once it ends.
    f->get_task()->start(0);
    EXPECT_EQ(f->stable_ghosts(), 0) << "the task frightened all";
    // The frightened ghosts have left the stable count but are still held by the manager: 2 on
    // their way out plus 1 wisp makes 3.
    EXPECT_EQ(f->get_ghost_manager()->get_qty(), 3) << "its own wisp among them";
    f->update(1.0f);
    EXPECT_EQ(f->stable_ghosts(), 0);
    f->get_task()->stop(true);
    f->update(1.0f);
    EXPECT_EQ(f->stable_ghosts(), 2);
}

// Follows one chain: the ghost's update writes its pointer into the cell below it, the exploding
// brick reads that pointer back, and the field then gives the hint and sets the ghost hunting.
TEST_F(match3_helpers_test, TheBrickUnderAGhostGivesAHintAndSendsTheGhostAfterALetter) {
    recording_match3* f = field();
    // Index 15 is 3 + 4 * 3. The ghost needs a letter on the board to go after.
    f->cells()[15].letter = 65;   // top right
    ghost* g = f->get_ghost_manager()->spawn(0, f->get_cell_x(5), f->get_cell_y(5));   // over cell (1, 1)
    // Only the manager is updated here, so the cell is marked while the brick is still whole.
    f->get_ghost_manager()->update(1.0f);
    ASSERT_TRUE(f->cells()[5].highlight);
    // Comparing at pointer width would reveal an address cut down to 32 bits on a 64-bit build.
    ASSERT_EQ(f->cells()[5].highlight_value, reinterpret_cast<intptr_t>(g)) << "the whole pointer";
    f->set_exploding(1, 1);
    f->calls.clear();
    f->update(1.0f);
    EXPECT_EQ(f->count("spawn_bonus_in_cell 0 5 0"), 1);
    EXPECT_EQ(f->hints(), 1);
    EXPECT_EQ(f->count("show_tutorial_event 9"), 1);
    EXPECT_TRUE(g->hunting);
    EXPECT_EQ(f->stable_ghosts(), 3) << "two came with the frame, and one more drifts in";
}

// The same explosion takes another path when the pointer in the cell belongs to a task's wisp: the
// wisp is caught, the task ends and no hint is counted.
TEST_F(match3_helpers_test, TheBrickUnderATasksWispCatchesItAndAValueNamingNoGhostIsNotFollowed) {
    recording_match3* f = field();
    f->get_task()->start(0);
    ghost* wisp = f->get_task()->get_ghosts()[0];
    ASSERT_NE(wisp, nullptr);
    f->get_ghost_manager()->retarget(wisp, f->get_cell_x(5), f->get_cell_y(5));
    // Both values at 1 place the wisp at the end of its new path, so the following update with
    // zero time finds it over cell 5 without moving it further.
    wisp->path_pos = wisp->progress = 1.0f;
    f->get_ghost_manager()->update(0.0f);
    ASSERT_EQ(f->cells()[5].highlight_value, reinterpret_cast<intptr_t>(wisp));
    f->set_exploding(1, 1);
    f->update(1.0f);
    EXPECT_EQ(f->get_task()->get_ghosts()[0], nullptr) << "caught";
    EXPECT_EQ(f->count("spawn_bonus_in_cell 2 0 1"), 1) << "the task is won";
    // A current index of -1 means that no task is running.
    EXPECT_EQ(f->get_task()->get_current(), -1);
    EXPECT_EQ(f->hints(), 0);

    // A value on a cell that names no live ghost is not followed.
    f->cells()[6].highlight = true;
    // A valid, non-null address of something that is not a ghost. The field has to look the value
    // up among the live ghosts before using it; here it finds none and gives no hint.
    f->cells()[6].highlight_value = reinterpret_cast<intptr_t>(&f->calls);
    f->set_exploding(2, 1);
    f->update(1.0f);
    EXPECT_EQ(f->count("spawn_bonus_in_cell 0 6 0"), 0);
    EXPECT_EQ(f->cells()[6].highlight_value, 0);
}

TEST_F(match3_helpers_test, TheTaskBonusIsFiredAtTheTaskIcon) {
    recording_match3* f = field();
    f->fire_task_bonus();
    ASSERT_EQ(f->calls.size(), 2u);
    // The target has to be set before the bonus is applied, so the order of the two entries
    // matters as well as their content.
    EXPECT_EQ(f->calls[0], "set_bonus_target 40 60");
    EXPECT_EQ(f->calls[1], "apply_bonus 45");
}

// A stable ghost drifts in from beyond the screen: the ghost's tip waits, still enabled, until the
// ghost is over the board, and then points at the ghost.
TEST_F(match3_helpers_test, TheGhostsTipWaitsUntilTheGhostIsOverTheBoardAndPointsAtIt) {
    const std::string common_path = m_folder.path() + "/content/level/common.xml";
    std::string common = fixtures::read_file(common_path);
    // Goes in before the closing root tag, so the element becomes a child of the root. With
    // event_qty 11 the events run from 0 to 10, and 10 is the ghost's tip.
    common.insert(common.rfind("</root>"), "  <tutorial m_tutor_group=\"26\" m_tutor_line_r=\"250\" m_tutor_line_g=\"200\" "
                                           "m_tutor_line_b=\"100\" m_tutor_line_a=\"255\" event_qty=\"11\">\n    <10 x=\"10\" "
                                           "y=\"20\" lsx=\"5\" lsy=\"5\"/>\n  </tutorial>\n");
    m_folder.write("content/level/common.xml", common);
    std::string ui = game_fixtures::interface_file();
    const std::string empty_box = "<group_26 widgets_qty=\"0\">\n";
    // Gives group 26, the one named by the tutorial element, a widget. If the interface file
    // lacked the empty group, find would return npos and replace would throw.
    ui.replace(ui.find(empty_box), empty_box.size(),
               "<group_26 widgets_qty=\"1\">\n    <widget_0 type=\"7\" id=\"25001\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" img_0=\" \"/>\n");
    m_folder.write("content/gui.xml", ui);

    recording_match3* f = field();
    ghost* g = f->get_ghost_manager()->spawn(0, m_app->mWidth + 75, 100);
    ASSERT_NE(g, nullptr);
    f->enable_tutorial_event(10);
    const match3_cell& inside = f->cells()[5];
    // The shown case must come last, because showing the tip disables the event and the earlier
    // steps expect it to be still enabled.
    const struct {
        int x, y;
        bool shown;
    } steps[] = {{m_app->mWidth + 75, int(inside.pixel_y), false},   // beyond the screen's edge
                 {int(f->cells()[3].pixel_x) + 20, int(inside.pixel_y), false},   // past the board's right column
                 {int(inside.pixel_x), int(inside.pixel_y), true}};
    for (const auto& s : steps) {
        g->x = s.x;
        g->y = s.y;
        // The qualified call bypasses the recording override, which would only log the request.
        f->game_field_match3::show_tutorial_event(10);
        EXPECT_EQ(game()->get_gui()->get_group() == 26, s.shown) << s.x;
        EXPECT_EQ(f->is_tutorial_event_enabled(10), !s.shown) << s.x;
    }
    const overlay_line_list* lines = game()->get_after_render()->get_lines();
    ASSERT_EQ(game()->get_after_render()->get_line_qty(), 98);
    // The lines end at the ghost's own position, truncated to whole pixels as it was when assigned
    // from the step.
    for (auto* c = lines->head(); c; c = c->next)
        ASSERT_TRUE(c->record.x2 == int(inside.pixel_x) && c->record.y2 == int(inside.pixel_y));
}
