/*
 * Asks animations for their cel at chosen times and compares the answers with tables worked out by
 * hand. The images carry only a size and a grid of cels, which is what the animation computes
 * with. Each call passes the time in, so no game clock is needed, but the calls have to run
 * forward in time: an animation remembers its previous cel, its random cel and the moment of a
 * pause. The tests go through the modes, speed and shift, pausing, random cels, moving offsets,
 * and images without usable cels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/animation/anim.h"
#include "tests/foundation/foundation_fixtures.h"
#include "platform/graphics/Image.h"
#include "platform/app/rt.h"

namespace {

// Cels of 10 by 10 pixels without any pixel data. A count of 0 is allowed and gives the image
// without cels used in the last test.
Sexy::Image grid(int cols, int rows) {
    Sexy::Image image;
    image.mWidth = cols * 10;
    image.mHeight = rows * 10;
    image.mNumCols = cols;
    image.mNumRows = rows;
    return image;
}

// One update per time, as the game asks once per frame.
std::vector<int> cels(anim& a, int count) {
    std::vector<int> out;
    for (int t = 0; t < count; ++t)
        out.push_back(a.get_frame(float(t)));
    return out;
}

TEST(anim, CelTablesForEveryMode) {
    Sexy::Image image = grid(2, 2);   // four cels
    struct mode_case {
        int mode;
        std::vector<int> cels;
    };
    // Backward modes show the last cel twice before they count down, and the backward loop never
    // reaches cel 0. Ping-pong shows cel 0 only at time 0 and then repeats 1, 2, 2, 3, 2, 1, 1
    // every 7 units. The plain numbers 0 and 6 stay on the first cel.
    const mode_case cases[] = {
        {anim::loop_forward, {0, 1, 2, 3, 0, 1, 2, 3}},
        {anim::loop_backward, {3, 3, 2, 1, 3, 3, 2, 1}},
        {anim::once_forward, {0, 1, 2, 3, 3, 3, 3, 3}},
        {anim::once_backward, {3, 3, 2, 1, 0, 0, 0, 0}},
        {anim::ping_pong, {0, 1, 2, 2, 3, 2, 1, 1, 1, 2, 2, 3, 2, 1, 1, 1}},
        {0, {0, 0, 0, 0}},
        {6, {0, 0, 0, 0}},
    };
    for (const mode_case& c : cases) {
        // A new animation for each mode, so that no remembered cel is carried from one table into
        // the next.
        anim a(&image);
        a.set_type(c.mode);
        EXPECT_EQ(cels(a, int(c.cels.size())), c.cels) << c.mode;
    }
}

TEST(anim, SpeedFractionsShiftsAndRestarts) {
    Sexy::Image image = grid(4, 1);
    anim a(&image);
    a.set_type(anim::loop_forward);
    a.set_speed(0.3f);   // a cycle of trunc(4 / 0.3) = 13 time units
    // 12 * 0.3 = 3.6 gives cel 3 with a fraction of 0.6. At time 13 the cycle starts again, with
    // cel 3 as the previous one.
    EXPECT_EQ(a.get_frame(12.0f), 3);
    EXPECT_NEAR(a.get_frame_frac(), 0.6f, 1e-5f);
    EXPECT_EQ(a.get_frame(13.0f), 0);
    EXPECT_EQ(a.get_prev_frame(), 3);

    // A speed of 0 is replaced by 1, since the length of a cycle is the number of cels divided by
    // the speed.
    a.set_speed(0.0f);
    EXPECT_EQ(a.get_speed(), 1.0f);
    a.set_time_shift(2.0f);
    EXPECT_EQ(a.get_frame(5.0f), 3);   // (5 + 2) mod 4

    // Once-modes run from the restart time; is_finished counts without the shift.
    anim once(&image);
    once.set_type(anim::once_forward);
    once.restart(100.0f);
    EXPECT_EQ(once.get_frame(101.0f), 1);
    EXPECT_EQ(once.get_frame(200.0f), 3);
    // Four cels at speed 1 take 4 units, and the animation is finished only when more than that
    // has passed: not at 104, but at 105.
    EXPECT_FALSE(once.is_finished(104.0f));
    EXPECT_TRUE(once.is_finished(105.0f));
    once.set_type(anim::loop_forward);
    // A looping animation has no end, however late it is asked.
    EXPECT_FALSE(once.is_finished(1000.0f));
}

TEST(anim, PauseFreezesAndResumeGoesOnFromThere) {
    Sexy::Image image = grid(4, 1);
    anim a(&image);
    a.set_type(anim::loop_forward);
    a.pause(101.0f);
    // 101 mod 4 is cel 1, and this cel has to stay until the resume.
    const int frozen = a.get_frame(101.0f);
    EXPECT_EQ(frozen, 1);
    EXPECT_EQ(a.get_frame(130.0f), frozen);   // paused: no change
    a.pause(140.0f);                          // a second pause changes nothing
    a.resume(161.0f);
    // The pause ran from 101 to 161, so the shift is 101 - 161 = -60; the second pause at 140 did
    // not move its start. Time 162 then counts as 102, which is cel 2.
    EXPECT_EQ(a.get_time_shift(), -60.0f);
    EXPECT_EQ(a.get_frame(161.0f), frozen);
    EXPECT_EQ(a.get_frame(162.0f), 2);
}

TEST(anim, RandomCelsChangeWithTheCelAndNeverRepeat) {
    Sexy::Image image = grid(3, 1);
    // A fixed seed makes the random cels the same in every run.
    rt::srand(5);
    anim a(&image);
    a.set_type(anim::loop_forward);
    a.set_speed(0.5f);   // the cel changes every second time unit
    int last_cel = a.get_frame(0.0f), last_rand = a.get_rand_frame();
    for (int t = 1; t < 60; ++t) {
        const int cel = a.get_frame(float(t));
        const int r = a.get_rand_frame();
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        // The random cel is drawn again only when the ordinary cel changes, and must then differ
        // from the one before it.
        if (cel == last_cel) {
            EXPECT_EQ(r, last_rand) << t;
        } else {
            EXPECT_NE(r, last_rand) << t;
            EXPECT_EQ(a.get_prev_rand_frame(), last_rand) << t;
        }
        last_cel = cel;
        last_rand = r;
    }

    // With a single cel there is no other to change to, so the rule against repeats must give way
    // and 0 stays.
    Sexy::Image single = grid(1, 1);
    anim one(&single);
    one.set_type(anim::loop_forward);
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(one.get_frame(float(t)), 0);
        EXPECT_EQ(one.get_rand_frame(), 0);
    }
}

TEST(anim, OffsetsSawAndTheAngleTurns) {
    Sexy::Image image = grid(1, 1);
    anim a(&image);
    a.set_shift_speed(2.0f, 0.0f);
    a.set_shift_max(10.0f, 5.0f);
    a.set_rotation(0.5f, 3.7f, -2.2f);
    std::vector<int> xs;
    for (int t = 0; t < 7; ++t)
        xs.push_back(a.get_x(float(t)));
    // The offset is 2 * t and starts again on reaching the maximum: 10 at time 5 becomes 0.
    EXPECT_EQ(xs, (std::vector<int>{0, 2, 4, 6, 8, 0, 2}));
    EXPECT_EQ(a.get_y(3.0f), 0);   // no speed: the offset keeps its value
    EXPECT_FLOAT_EQ(a.get_angle(4.0f), 2.0f);
    EXPECT_EQ(a.get_max_x(), 10);
    EXPECT_EQ(a.get_max_y(), 5);
    // The centre of rotation is cut towards zero, 3.7 to 3 and -2.2 to -2.
    EXPECT_EQ(a.get_rx(), 3);
    EXPECT_EQ(a.get_ry(), -2);
}

TEST(anim, NoImageOrNoCelsNeitherHangsNorUpdates) {
    anim none(nullptr);
    none.set_type(anim::loop_forward);
    EXPECT_EQ(none.get_frame(5.0f), 0);
    // Without an image there is nothing to play, so even a looping animation counts as finished.
    EXPECT_TRUE(none.is_finished(0.0f));

    // Capturing begins before the animation is built, so a message from its constructor is caught
    // too. Comparing the whole text shows that four calls of get_frame add no further messages.
    fixtures::log_capture log;
    Sexy::Image empty = grid(0, 3);
    anim a(&empty);
    a.set_type(anim::loop_forward);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(a.get_frame(float(t)), 0);
    EXPECT_EQ(log.text(), "ERROR: Anim image has no cels (\"/rows\" x \"/cols\" below 1), 1 used\n");
}

} // namespace
