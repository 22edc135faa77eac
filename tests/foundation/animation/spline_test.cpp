/*
 * Checks a path laid through points added in order and read back at a fraction t of its length.
 * get_point gives positions between the points, while get_x and get_y give the points themselves
 * as whole numbers. Readings outside the path, by fraction or by index, come back as zeros, and so
 * does a reading from a path of one point.
 */
#include <gtest/gtest.h>

#include "foundation/animation/spline.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"

namespace {

TEST(spline, PointsAtFractionsOfTheLength) {
    spline s;
    s.add_point(0.0f, 0.0f);
    s.add_point(10.0f, 0.0f);
    s.add_point(10.0f, 10.0f);
    EXPECT_EQ(s.get_qty(), 3);
    EXPECT_FLOAT_EQ(s.get_total_length(), 20.0f);
    struct probe {
        float t;
        float x, y;
    };
    // The path is 20 long, so t = 0.75 lies 15 along it: 10 for the first segment and 5 down the
    // second, which gives (10, 5).
    const probe probes[] = {
        {0.0f, 0.0f, 0.0f}, {0.25f, 5.0f, 0.0f}, {0.5f, 10.0f, 0.0f}, {0.75f, 10.0f, 5.0f}, {1.0f, 10.0f, 10.0f},
        {1.5f, 0.0f, 0.0f}, {-0.1f, 0.0f, 0.0f},   // outside 0..1
    };
    for (const probe& p : probes) {
        // Starting from -1 shows that a t outside 0..1 writes zeros and does not merely leave the
        // outputs alone.
        float x = -1.0f, y = -1.0f;
        s.get_point(&x, &y, p.t);
        EXPECT_NEAR(x, p.x, 1e-4f) << p.t;
        EXPECT_NEAR(y, p.y, 1e-4f) << p.t;
    }
    s.get_point(nullptr, nullptr, 0.5f);   // no outputs: nothing happens

    EXPECT_EQ(s.get_x(1), 10);
    EXPECT_EQ(s.get_y(2), 10);
    EXPECT_EQ(s.get_x(3), 0);
    EXPECT_EQ(s.get_y(-1), 0);
}

TEST(spline, RepeatedPointsAndShortPaths) {
    spline s;
    s.add_point(2.5f, 3.9f);
    float x = -1.0f, y = -1.0f;
    s.get_point(&x, &y, 0.5f);   // one point: no path
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    // The fraction is dropped, not rounded: 3.9 reads back as 3.
    EXPECT_EQ(s.get_x(0), 2);
    EXPECT_EQ(s.get_y(0), 3);

    s.add_point(2.5f, 3.9f);   // the same point again: a segment of 0.0001
    s.add_point(12.5f, 3.9f);
    EXPECT_NEAR(s.get_total_length(), 10.0001f, 1e-5f);
    s.get_point(&x, &y, 0.0f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FLOAT_EQ(y, 3.9f);

    s.clear();
    EXPECT_EQ(s.get_qty(), 0);
    EXPECT_EQ(s.get_total_length(), 0.0f);
}

// Points added together make the path that adding them one by one makes, after the ones there.
TEST(spline, PointsAddedTogetherMakeTheSamePath) {
    const float xy[] = {10.0f, 0.0f, 10.0f, 10.0f};
    spline together, one_by_one;
    together.add_point(0.0f, 0.0f);
    together.add_points(xy, 2);
    one_by_one.add_point(0.0f, 0.0f);
    one_by_one.add_point(10.0f, 0.0f);
    one_by_one.add_point(10.0f, 10.0f);
    EXPECT_EQ(together.get_qty(), 3);
    EXPECT_FLOAT_EQ(together.get_total_length(), one_by_one.get_total_length());
    float x = 0.0f, y = 0.0f;
    together.get_point(&x, &y, 0.75f);
    EXPECT_NEAR(x, 10.0f, 1e-4f);
    EXPECT_NEAR(y, 5.0f, 1e-4f);
    together.add_points(xy, 0);
    EXPECT_EQ(together.get_qty(), 3);
}

TEST(spline, DebugDrawTracesTheSegments) {
    spline s;
    s.add_point(1.0f, 1.0f);
    s.add_point(18.0f, 1.0f);
    Sexy::MemoryImage screen(20, 4);
    Sexy::Graphics g(&screen);
    s.debug_draw(nullptr);
    s.debug_draw(&g);
    // A pixel's index is row x width + column, so this is column 10 of row 1, on the line from 1
    // to 18.
    EXPECT_EQ(screen.GetBits()[1 * 20 + 10], 0xFF9B0000u);
    EXPECT_EQ(screen.GetBits()[3 * 20 + 10], 0u);
}

} // namespace
