/*
 * Starts tasks on a haunted test board and checks how each kind is won, how it times out, and how
 * its display opens and closes. A helper turns a list of task specifications into the task file
 * and builds the object; other helpers run frames, or start a task and take it through its
 * opening. Tests play the board's part by setting cells off, recording matches, counting letters
 * or removing ghosts, and the next update judges the result. Rewards are read from the calls the
 * board records: a ghost task asks for a bonus in a cell, the other kinds tested for the task
 * bonus.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "fields/ghost_manager.h"
#include "fields/task.h"
#include "foundation/animation/anim.h"
#include "foundation/resources/resource_entry.h"
#include "platform/app/rt.h"
#include "tests/fields/helper_fixtures.h"

using helper_fixtures::board_cell;
using helper_fixtures::board_field;
using helper_fixtures::helper_test;

namespace {

// One task of each kind the tests need: "type timeout param [colour sequence]".
struct task_spec {
    int type, timeout, param;
    // Left empty for tasks that are not colour sequences; match_comb_qty is then written as 0.
    std::vector<int> colours = {};
};

// Builds the task file and steps the clock together with the task's update. The board's other
// parts, its ghosts among them, move only when a test updates them itself.
class task_test : public helper_test {
protected:
    // The task object of these tasks over a haunted board; `establish` names the opening image.
    std::unique_ptr<task> tasks(board_field* b, const std::vector<task_spec>& specs, bool establish = false,
                                const std::string& more = "") {
        // The icon's place at 40, 60 is where a ghost task's wisps start. An init_alpha_speed of
        // 0.1 makes the display fully visible after ten steps, and the four labels share the time
        // limit between them.
        std::string text = "<?xml version=\"1.0\"?>\n<root task_icon_x=\"40\" task_icon_y=\"60\" task_qty=\"" +
                           std::to_string(specs.size()) + "\" init_alpha_speed=\"0.1\" task_timer_labels_qty=\"4\"" +
                           (establish ? " task_establish_image=\"est.png\"" : "") + " " + more + ">\n";
        for (size_t i = 0; i < specs.size(); ++i) {
            text += "  <" + std::to_string(i) + " type=\"" + std::to_string(specs[i].type) + "\" timeout=\"" +
                    std::to_string(specs[i].timeout) + "\" param=\"" + std::to_string(specs[i].param) +
                    "\" match_comb_qty=\"" + std::to_string(specs[i].colours.size()) + "\"";
            for (size_t j = 0; j < specs[i].colours.size(); ++j)
                text += " match_comb_" + std::to_string(j) + "=\"" + std::to_string(specs[i].colours[j]) + "\"";
            text += "/>\n";
        }
        m_folder.write("content/level/task.xml", text + "</root>\n");
        return std::make_unique<task>(m_app.get(), "content/level/task.xml", b->width, b->height);
    }
    // The clock moves first, so the update judges time limits by the new time.
    void frames(task& t, int n, float steps = 1.0f) {
        for (int i = 0; i < n; ++i) {
            advance(steps);
            t.update(steps);
        }
    }
    // Started and through its opening (no establish image: it runs at once).
    void run_task(task& t, int i) {
        // Starting only begins the opening; the update after it makes the task active and starts
        // its time limit. A failed check leaves just this helper, and the calling test goes on.
        t.start(i);
        frames(t, 1);
        ASSERT_TRUE(t.is_active());
    }
    // The task keeps its marks as a flat list x, y, x, y, which is paired up here in the same
    // order.
    std::vector<std::pair<int, int>> marks(const task& t) {
        std::vector<std::pair<int, int>> out;
        for (int k = 0; k + 1 < t.get_marks().size(); k += 2)
            out.push_back({t.get_marks()[k], t.get_marks()[k + 1]});
        return out;
    }
};

} // namespace

TEST_F(task_test, AClearingTaskMarksAStretchOfOneLineAndFillsUpAroundItsCentre) {
    struct mark_case {
        int param;
        int stones_in_line;   // cells of the stretch that are stones (the line's first ones)
        int expected;
    };
    // In the third case the stretch has 5 cells and 2 are stones, so 3 come from the line and 2
    // from the square search. Nine cells cannot lie in one line of an 8 by 8 board, so the last
    // case needs the search as well.
    const mark_case cases[] = {{4, 0, 4}, {5, 0, 5}, {5, 2, 5}, {9, 0, 9}};
    for (const mark_case& c : cases) {
        SCOPED_TRACE(c.param);
        board_field* b = haunted(8, 8);
        auto t = tasks(b, {{0, 1000, c.param}});
        // The test draws the centre and the direction itself to know where the line will lie. The
        // task is built before the seeding, so that nothing drawn during its construction can
        // shift these numbers.
        rt::srand(3);
        // The order of the draws, x, then y, then the direction, has to match the task's own. The
        // clamp is for the highest draw: 32767 * 8 / 32767 is 8, one past the last column.
        const int cx = std::clamp(rt::rand() * 8 / 32767, 0, 7), cy = std::clamp(rt::rand() * 8 / 32767, 0, 7);
        const bool row = rt::rand() * 100 / 32767 < 50;
        // The first cells of the stretch become stones. Part of the stretch may lie off the board,
        // where at() gives null.
        for (int k = -(c.param / 2); k < -(c.param / 2) + c.stones_in_line; ++k)
            if (board_cell* cell = row ? b->at(cx + k, cy) : b->at(cx, cy + k))
                cell->stone = true;
        // The same seed again, so that start() repeats the three draws made above and chooses the
        // same line.
        rt::srand(3);
        t->start(0);
        const auto m = marks(*t);
        EXPECT_EQ(int(m.size()), c.expected);
        for (const auto& [x, y] : m) {
            EXPECT_TRUE(b->at(x, y)->mark);
            EXPECT_FALSE(b->at(x, y)->stone);
            EXPECT_LE(std::abs(x - cx), 6);
            EXPECT_LE(std::abs(y - cy), 6);
        }
        // The line's cells come first, k from -(param / 2) while below ceil(param / 2), those on
        // the board that are no stones; then the square search fills up.
        size_t j = 0;
        for (int k = -(c.param / 2); k < (c.param + 1) / 2; ++k) {
            const int x = row ? cx + k : cx, y = row ? cy : cy + k;
            if (!b->at(x, y) || b->at(x, y)->stone)
                continue;
            // Checked before the element is read, as a list that is too short would otherwise be
            // read past its end.
            ASSERT_LT(j, m.size());
            EXPECT_EQ(m[j], std::pair(x, y)) << k;
            ++j;
        }
    }
}

TEST_F(task_test, AClearingTaskSucceedsWhenItsCellsExplodeAndFailsWhenTheTimeRunsOut) {
    for (const bool cleared : {true, false}) {
        SCOPED_TRACE(cleared);
        board_field* b = haunted(8, 8);
        auto t = tasks(b, {{0, 500, 3}});
        run_task(*t, 0);
        // An update with the marked cells untouched must not win the task.
        frames(*t, 1);
        EXPECT_EQ(b->count("fire_task_bonus"), 0);
        if (cleared)
            for (const auto& [x, y] : marks(*t)) {
                board_cell* c = b->at(x, y);
                c->activated = c->pending = true;   // set off by a bonus, not matched: it counts
            }
        frames(*t, 1);
        EXPECT_EQ(b->count("fire_task_bonus"), cleared ? 1 : 0);
        // Success ends the task in the same update: no task is current any more, while the
        // untouched one is still number 0.
        EXPECT_EQ(t->get_current(), cleared ? -1 : 0);
        // Enough to pass the limit of 500 in the case that was not cleared, and in the other to
        // show that closing gives no second reward.
        frames(*t, 500);
        EXPECT_EQ(t->get_current(), -1);
        EXPECT_EQ(b->count("fire_task_bonus"), cleared ? 1 : 0) << "a time-out rewards nothing";
        for (const auto& c : b->cells)
            EXPECT_FALSE(c.mark) << "every mark is gone";
    }
}

TEST_F(task_test, AClearingTaskWithNoCellToMarkSucceedsAtItsFirstRunningUpdate) {
    board_field* b = haunted(3, 3);
    // Locked cells cannot be marked, so the task finds none on the whole board.
    for (auto& c : b->cells)
        c.locked = true;
    auto t = tasks(b, {{0, 500, 4}});
    t->start(0);
    EXPECT_EQ(t->get_marks().size(), 0);
    // The first frame ends the opening and the second judges the task. No marks are left to clear,
    // which counts as done.
    frames(*t, 2);
    EXPECT_EQ(b->count("fire_task_bonus"), 1);
}

TEST_F(task_test, ASequenceTaskWantsItsColoursInOrderAndOnlyThoseRecordedAfterItsStart) {
    struct sequence_case {
        std::vector<int> sequence;
        std::vector<int> recorded;
        bool succeeds;
    };
    // The 4 between 3 and 5 breaks the sequence in the first case, but does no harm before it in
    // the second. The third case fails only if the 3 and 5 recorded before the start are
    // forgotten. An empty sequence has nothing to wait for.
    const sequence_case cases[] = {
        {{3, 5}, {3, 4, 5}, false},
        {{3, 5}, {4, 3, 5}, true},
        {{3, 5}, {}, false},
        {{}, {}, true},
    };
    for (const sequence_case& c : cases) {
        board_field* b = haunted();
        auto t = tasks(b, {{1, 500, 0, c.sequence}});
        t->record_match(3);
        t->record_match(5);   // before the start: forgotten
        run_task(*t, 0);
        for (int colour : c.recorded)
            t->record_match(colour);
        frames(*t, 1);
        EXPECT_EQ(b->count("fire_task_bonus"), c.succeeds ? 1 : 0) << c.recorded.size();
    }
}

TEST_F(task_test, ALetterTaskCountsOnlyTheLettersOpenedWhileItRuns) {
    board_field* b = haunted();
    auto t = tasks(b, {{2, 500, 2}});
    // These two would already meet the task's 2 letters if the count were carried over the start.
    t->count_letter();
    t->count_letter();
    run_task(*t, 0);
    t->count_letter();
    frames(*t, 1);
    EXPECT_EQ(b->count("fire_task_bonus"), 0);
    t->count_letter();
    frames(*t, 1);
    EXPECT_EQ(b->count("fire_task_bonus"), 1);
    EXPECT_EQ(t->get_opened_letters(), 0) << "the stop resets the count";
}

TEST_F(task_test, AGhostTaskFrightensTheBoardsGhostsAndIsWonWhenItsOwnAreCaught) {
    board_field* b = haunted();
    // This ghost belongs to the board and not to the task; it is there to be frightened by the
    // start.
    ghost* resident = b->ghosts->spawn(0, 200, 200);
    auto t = tasks(b, {{3, 5000, 2}}, false, "ghost_speed_m_0=\"2\"");
    t->start(0);
    EXPECT_EQ(b->count("scare_ghosts"), 1);
    EXPECT_TRUE(resident->frightened);
    ASSERT_EQ(t->get_ghosts().size(), 2);
    ghost* first = t->get_ghosts()[0];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, task::task_ghost_type);
    // The factor 2 from the file doubles the speed of 0.02 for the flight out of the icon; the
    // ghost returns to 0.02 once it has arrived.
    EXPECT_FLOAT_EQ(first->speed, 0.04f);
    EXPECT_NEAR(first->path.get_x(0), 40, 1) << "out of the icon";
    // Arrived at their cells, the wisps wander at their own speed.
    frames(*t, 30);
    // frames() moves only the clock and the task, so the ghosts are moved here through their
    // manager. The task frame after the loop notices that they have arrived.
    for (int i = 0; i < 30; ++i)
        b->ghosts->update(1.0f);
    frames(*t, 1);
    EXPECT_FLOAT_EQ(first->speed, 0.02f);
    // More than a start and an end point: the straight flight has given way to a wandering path.
    EXPECT_GT(first->path.get_qty(), 2);
    t->remove_task_ghosts(first);
    frames(*t, 1);
    EXPECT_EQ(b->count("spawn_bonus_in_cell 2 0 1"), 0) << "one left";
    // The second wisp is still found at index 1, so taking out the first does not move the other
    // entries.
    t->remove_task_ghosts(t->get_ghosts()[1]);
    frames(*t, 1);
    EXPECT_EQ(b->count("spawn_bonus_in_cell 2 0 1"), 1);
    EXPECT_EQ(b->count("fire_task_bonus"), 0);
}

TEST_F(task_test, AGhostTaskWithoutGhostsToReleaseIsWonAtOnce) {
    board_field* b = haunted();
    // The first task asks for no ghosts at all; the second asks for two at a time when none can be
    // made.
    auto t = tasks(b, {{3, 500, 0}, {3, 500, 2}});
    run_task(*t, 0);
    frames(*t, 1);
    EXPECT_EQ(b->count("spawn_bonus_in_cell 2 0 1"), 1);
    // The file must be replaced before the new manager reads it. With a qty of 0 the manager knows
    // no kinds of ghost, so it cannot make the two that task 1 wants.
    m_folder.write("content/level/ghost.xml", "<?xml version=\"1.0\"?>\n<root qty=\"0\"/>\n");
    delete b->ghosts;
    b->ghosts = new ghost_manager(m_app.get(), "content/level/ghost.xml");
    frames(*t, 300);   // the closing
    run_task(*t, 1);
    EXPECT_EQ(t->get_ghosts().size(), 2) << "null entries for the ghosts that could not be made";
    frames(*t, 1);
    EXPECT_EQ(b->count("spawn_bonus_in_cell 2 0 1"), 2);
}

TEST_F(task_test, TheOpeningHoldsTheClockAndTheStopsCloseOrEndAtOnce) {
    board_field* b = haunted();
    // A task of type 9 is not won by anything the tests do, so it ends only by its time limit or
    // by a stop.
    auto t = tasks(b, {{9, 1000, 0}}, true);
    t->start(0);
    ASSERT_NE(t->get_establish(), nullptr);
    EXPECT_EQ(t->get_establish()->m_anim->get_type(), anim::once_forward);
    frames(*t, 30);
    EXPECT_FALSE(t->is_active()) << "four cels over 40 units";
    EXPECT_EQ(b->count("show_tutorial_event 11"), 0);
    // The time bound ends the loop if the opening never does, so the test then fails instead of
    // hanging.
    while (!t->is_active() && m_app->get_game_time() < helper_fixtures::t0 + 100.0f)
        frames(*t, 1);
    // The event belongs to the end of the opening and comes once, not with each update.
    EXPECT_EQ(b->count("show_tutorial_event 11"), 1);
    EXPECT_FLOAT_EQ(t->get_start_time(), m_app->get_game_time()) << "the time limit counts from here";
    // While a bonus is active the time runs but nothing else goes on; while the board is frozen
    // the clock stands.
    b->active_bonus = 0;
    frames(*t, 200);
    EXPECT_EQ(t->get_current(), 0);
    b->active_bonus = -1;
    b->frozen = true;
    const float elapsed = m_app->get_game_time() - t->get_start_time();
    // The game clock goes on by 20 * 2 = 40 units. The elapsed time stays equal because the start
    // time is moved along by as much.
    frames(*t, 20, 2.0f);
    EXPECT_FLOAT_EQ(m_app->get_game_time() - t->get_start_time(), elapsed);
    b->frozen = false;
    // The player's stop: the establish image closes backwards, then the display is down.
    t->stop(false);
    // The task is given up at once, but the display stays active until its image has closed.
    EXPECT_EQ(t->get_current(), -1);
    EXPECT_TRUE(t->is_active());
    EXPECT_EQ(t->get_establish()->m_anim->get_type(), anim::once_backward);
    frames(*t, 45);
    EXPECT_FALSE(t->is_active());
    EXPECT_EQ(t->get_establish(), nullptr);
    // The level start's stop: straight to idle, the image given back.
    t->start(0);
    // Five units are well inside the opening, so the stop has to give back an image that is still
    // playing.
    frames(*t, 5);
    t->stop(true);
    EXPECT_FALSE(t->is_active());
    EXPECT_EQ(t->get_establish(), nullptr);
    t->stop(false);   // nothing current: nothing happens
    EXPECT_FALSE(t->is_active());
}

TEST_F(task_test, ATaskWithoutItsEstablishImageStillRuns) {
    board_field* b = haunted();
    auto t = tasks(b, {{9, 100, 0}});
    t->start(0);
    frames(*t, 1);
    EXPECT_TRUE(t->is_active());
    // The frame before started the time limit, so the 100 units are used up in the last of these
    // frames.
    frames(*t, 100);
    EXPECT_EQ(t->get_current(), -1) << "timed out";
    frames(*t, 1);
    EXPECT_FALSE(t->is_active()) << "and closed";
    t->start(0);
    EXPECT_EQ(t->get_current(), 0) << "so the next one can start";
}

// Each of the 4 labels stands for 250 of the 1000 units, and they go dark from the last to the
// first. After 375 units label 3 is dark and label 2 is halfway, 0.5 * 255 cut to 127.
TEST_F(task_test, TheTimerLabelsGoDarkOneAfterAnotherAsTheTimeRuns) {
    board_field* b = haunted();
    auto t = tasks(b, {{9, 1000, 0}});
    run_task(*t, 0);
    frames(*t, 10);    // the display's alpha reaches 1 at 0.1 a step
    // Only the clock moves here; the ten frames before it are taken off to arrive at exactly 375.
    advance(375.0f - 10.0f);
    EXPECT_FLOAT_EQ(t->get_alpha(), 1.0f);
    EXPECT_FLOAT_EQ(m_app->get_game_time() - t->get_start_time(), 375.0f);
    EXPECT_EQ(t->label_alpha(0), 255);
    EXPECT_EQ(t->label_alpha(1), 255);
    EXPECT_EQ(t->label_alpha(2), 127);
    EXPECT_EQ(t->label_alpha(3), 0);
}

// Ghosts flying back to the icon after a stop must not outlive a level start that clears the
// board's ghosts.
TEST_F(task_test, ALevelStartAfterAStoppedGhostTaskForgetsItsGhosts) {
    board_field* b = haunted();
    auto t = tasks(b, {{3, 50, 2}});
    run_task(*t, 0);
    // More than the limit of 50, but too soon for the wisps to be back, so the task still holds
    // both of them.
    frames(*t, 60);
    EXPECT_EQ(t->get_current(), -1) << "timed out; the wisps fly back";
    EXPECT_EQ(t->get_ghosts().size(), 2);
    // The order matters: the task lets go of its ghosts before the manager clears them, or the
    // frames below would work on ghosts that are gone.
    t->stop(true);
    b->ghosts->clear();
    EXPECT_EQ(t->get_ghosts().size(), 0);
    frames(*t, 5);
    EXPECT_EQ(b->ghosts->get_qty(), 0);

    // A wisp the board frightened away and removed is not touched either.
    run_task(*t, 0);
    // The manager takes frightened ghosts away by itself, without remove_task_ghosts being called,
    // and the task has to find out in its next update.
    b->ghosts->scare_all();
    for (int i = 0; i < 300; ++i)
        b->ghosts->update(1.0f);
    frames(*t, 1);
    // The first run timed out without a reward, so this one comes from the second run.
    EXPECT_EQ(b->count("spawn_bonus_in_cell 2 0 1"), 1) << "gone counts as caught";
}
