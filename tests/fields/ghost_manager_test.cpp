#include <gtest/gtest.h>

#include <cstdlib>

#include "fields/ghost_manager.h"
#include "platform/app/rt.h"
#include "tests/fields/helper_fixtures.h"

using helper_fixtures::board_field;
using helper_fixtures::helper_test;

namespace {

class ghost_manager_test : public helper_test {
protected:
    // `frames` frames of `steps` update steps each.
    void run(board_field* b, float steps, int frames) {
        for (int i = 0; i < frames; ++i) {
            advance(steps);
            b->ghosts->update(steps);
        }
    }
};

int random_below(int n) {
    return std::clamp(std::abs(rt::rand()) * n / 32767, 0, n - 1);
}

} // namespace

TEST_F(ghost_manager_test, AWanderPathVisitsRandomCellsOnceAndClosesTheLoop) {
    // On a board of one cell every attempt hits the same cell: S, the cell, S.
    board_field* b = haunted(1, 1);
    ghost* g = b->ghosts->spawn(0, 700, 100);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->path.get_qty(), 3);
    EXPECT_EQ(g->path.get_x(1), board_field::pixel_x(0));
    EXPECT_EQ(g->path.get_x(2), 700);
    EXPECT_EQ(g->lfall_left, 2);
    EXPECT_EQ(g->x, 0);
    // A board without cells has none to visit: S and S.
    b = haunted(0, 0);
    g = b->ghosts->spawn(0, 700, 100);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->path.get_qty(), 2);

    // Along rows and columns: the first point draws a column and a row, then the moves alternate,
    // starting with a new row in the same column.
    m_folder.write("content/level/ghost.xml", helper_fixtures::ghost_file("quad_movement=\"1\""));
    b = haunted(4, 3);
    rt::srand(7);
    g = b->ghosts->spawn(0, 0, 0);
    rt::srand(7);
    int column = random_below(4), row = random_below(3);
    std::vector<std::pair<int, int>> want = {{column, row}};
    for (int a = 1; a < 4; ++a) {
        (a % 2 ? row : column) = a % 2 ? random_below(3) : random_below(4);
        if (std::find(want.begin(), want.end(), std::pair{column, row}) == want.end())
            want.push_back({column, row});
    }
    ASSERT_EQ(g->path.get_qty(), int(want.size()) + 2);
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(g->path.get_x(int(k) + 1), board_field::pixel_x(want[k].first)) << k;
        EXPECT_EQ(g->path.get_y(int(k) + 1), board_field::pixel_y(want[k].second)) << k;
    }
}

TEST_F(ghost_manager_test, AGhostIsRefusedForAnUnknownTypeOrOneWithoutABody) {
    board_field* b = haunted();
    EXPECT_EQ(b->ghosts->spawn(-1, 0, 0), nullptr);
    EXPECT_EQ(b->ghosts->spawn(3, 0, 0), nullptr);
    EXPECT_EQ(b->ghosts->spawn(2, 0, 0), nullptr);
    EXPECT_EQ(b->ghosts->get_qty(), 0);
    EXPECT_NE(log().find("Can't find base_ps for ghost 2: "), std::string::npos);
    EXPECT_FLOAT_EQ(b->ghosts->get_progress(nullptr), 1.0f);
}

TEST_F(ghost_manager_test, AWanderingGhostCirclesItsLoopAndLightsTheCellUnderIt) {
    board_field* b = haunted();
    ghost* g = b->ghosts->spawn(0, board_field::pixel_x(1), board_field::pixel_y(1));
    run(b, 1.0f, 1);
    EXPECT_EQ(b->at(1, 1)->highlight, reinterpret_cast<intptr_t>(g)) << "it starts on its own cell";
    EXPECT_EQ(b->count("show_tutorial_event 10"), 0) << "not moved enough yet";
    run(b, 1.0f, 1);
    EXPECT_EQ(b->count("show_tutorial_event 10"), 1);
    // Round the loop in 100 steps; at 150 it is half way round its second lap, and the light went
    // with it: exactly one cell is lit, the one under it.
    run(b, 1.0f, 148);
    EXPECT_NEAR(g->path_pos, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(g->progress, 1.0f);
    int lit = 0;
    for (const auto& c : b->cells)
        lit += c.highlight == reinterpret_cast<intptr_t>(g);
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(b->at_pixel(g->x, g->y)->highlight, reinterpret_cast<intptr_t>(g));
    ASSERT_TRUE(particles()->contains(g->ps_base));
    EXPECT_EQ(int(g->ps_base.get()->get_position().x), g->x) << "its body goes with it";
}

TEST_F(ghost_manager_test, FrightenedGhostsRunOffTheRightEdgeAndDieThere) {
    board_field* b = haunted();
    b->ghosts->spawn(0, 200, 200);
    b->ghosts->spawn(0, 300, 200);
    ghost* first = b->ghosts->get_first();
    EXPECT_EQ(b->ghosts->scare_all(), 2);
    EXPECT_TRUE(first->frightened && first->leave);
    EXPECT_FLOAT_EQ(first->speed, 0.02f);
    EXPECT_EQ(first->path.get_x(1), m_app->mWidth + 75);
    const int before = particles()->get_qty();
    run(b, 1.0f, 49);
    EXPECT_EQ(b->ghosts->get_qty(), 2);
    run(b, 1.0f, 2);
    EXPECT_EQ(b->ghosts->get_qty(), 0);
    EXPECT_EQ(particles()->get_qty(), before + 6) << "three death effects each, the stopped bodies left to fade";
}

TEST_F(ghost_manager_test, AnExplosionNearbySendsTheGhostAwayInsideTheBoardUntilItWandersAgain) {
    board_field* b = haunted();
    ghost* g = b->ghosts->spawn(0, board_field::pixel_x(1), board_field::pixel_y(1));
    b->at(0, 1)->exploded = true;   // 50 pixels to its left, beyond the scan of 20 pixels each way
    run(b, 1.0f, 1);
    EXPECT_FALSE(g->fleeing) << "beyond the scan";
    b->at(0, 1)->exploded = false;
    b->at(1, 1)->exploded = true;   // under it
    run(b, 1.0f, 1);
    ASSERT_TRUE(g->fleeing);
    EXPECT_FLOAT_EQ(g->speed, 0.02f);
    // The flight ends on the board's edge, never beyond it.
    const int tx = g->path.get_x(1), ty = g->path.get_y(1);
    EXPECT_GE(tx, board_field::pixel_x(0));
    EXPECT_LE(tx, board_field::pixel_x(3));
    EXPECT_GE(ty, board_field::pixel_y(3));
    EXPECT_LE(ty, board_field::pixel_y(0));
    b->at(1, 1)->exploded = false;
    run(b, 1.0f, 48);
    EXPECT_FALSE(g->fleeing) << "at 95 % of its flight it wanders again";
    EXPECT_FLOAT_EQ(g->speed, 0.01f);
    EXPECT_GT(g->path.get_qty(), 2);

    // Frightened ghosts do not look.
    b->ghosts->scare_all();
    b->at_pixel(g->x, g->y)->exploded = true;
    run(b, 1.0f, 1);
    EXPECT_FALSE(g->fleeing);
}

TEST_F(ghost_manager_test, AHunterPushesItsLetterDownUntilItsCountIsUsedOrTheLetterLands) {
    struct hunt_case {
        int letter_row;
        int lfall;          // knock-outs the file allows
        int pushes;
        int last_row;       // where the letter ends
    };
    const hunt_case cases[] = {
        {3, 2, 2, 1},       // the count runs out first
        {2, 5, 2, 0},       // the letter reaches the bottom row first
    };
    for (const hunt_case& c : cases) {
        SCOPED_TRACE(c.letter_row);
        m_folder.write("content/level/ghost.xml",
                       helper_fixtures::ghost_file("lfall_max_count=\"" + std::to_string(c.lfall) + "\""));
        board_field* b = haunted();
        b->at(2, c.letter_row)->letter = true;
        ghost* g = b->ghosts->spawn(0, board_field::pixel_x(0), board_field::pixel_y(0));
        run(b, 1.0f, 1);
        b->ghosts->hunt_nearest_letter(g);
        EXPECT_TRUE(g->hunting);
        // The board holds still while the first knock-out falls: the hunter waits on its letter.
        b->in_motion = true;
        run(b, 1.0f, 60);
        ASSERT_TRUE(b->ghosts->holds(g));
        EXPECT_TRUE(g->on_letter);
        EXPECT_EQ(b->count("activate_cell_at 2 " + std::to_string(c.letter_row - 1) + " 1"), 0);
        b->in_motion = false;
        run(b, 1.0f, 300);
        EXPECT_FALSE(b->ghosts->holds(g)) << "done, it dies";
        int pushes = 0;
        for (const std::string& call : b->calls)
            pushes += call.rfind("activate_cell_at", 0) == 0;
        EXPECT_EQ(pushes, c.pushes);
        EXPECT_EQ(b->row_of_letter(), c.last_row);
    }
}

TEST_F(ghost_manager_test, AHunterWhoseLetterIsGoneTriesTheNextAndDiesWithoutOne) {
    board_field* b = haunted();
    b->at(3, 3)->letter = true;
    ghost* g = b->ghosts->spawn(0, board_field::pixel_x(0), board_field::pixel_y(0));
    run(b, 1.0f, 1);
    b->ghosts->hunt_nearest_letter(g);
    b->at(3, 3)->letter = false;
    b->at(1, 3)->letter = true;
    run(b, 1.0f, 60);
    EXPECT_EQ(g->path.get_x(1), board_field::pixel_x(1)) << "off to the first letter left";
    b->at(1, 3)->letter = false;
    run(b, 1.0f, 40);
    EXPECT_FALSE(b->ghosts->holds(g));

    // Sent hunting on a board without letters, a ghost dies at once.
    g = b->ghosts->spawn(0, 0, 0);
    b->ghosts->hunt_nearest_letter(g);
    EXPECT_EQ(b->ghosts->get_qty(), 0);
}

TEST_F(ghost_manager_test, AScanWithoutAStepStillEnds) {
    m_folder.write("content/level/ghost.xml", helper_fixtures::ghost_file("fear_check_size=\"2\""));
    board_field* b = haunted();
    b->ghosts->spawn(0, 123, 234);
    run(b, 0.37f, 3);   // fractional positions: a step of 0 would never leave the first column
    EXPECT_NE(log().find("root/fear_check_step is below 1, 1 is used"), std::string::npos);
}

TEST_F(ghost_manager_test, ClearAndFreeRemoveEveryGhostAtOnce) {
    board_field* b = haunted();
    ghost* g = b->ghosts->spawn(0, 0, 0);
    b->ghosts->spawn(1, 0, 0);
    const ps_ref body = g->ps_base;
    b->ghosts->clear();
    EXPECT_EQ(b->ghosts->get_qty(), 0);
    EXPECT_FALSE(particles()->contains(body)) << "at once, no last particles";
    b->ghosts->spawn(0, 0, 0);
    b->ghosts->free();
    EXPECT_EQ(b->ghosts->get_qty(), 0);
    EXPECT_EQ(b->ghosts->get_types().size(), 0);
}
