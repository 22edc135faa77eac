/*
 * Runs a table of transforms, each built by a few chained operations on a fresh object, and checks
 * where one point lands. The cases fix two things: the operation called last acts last on the
 * point, and a positive angle turns counter-clockwise on a screen whose y axis points down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/graphics/Transform.h"

using Sexy::Transform;

namespace {

constexpr float kPi = 3.14159265358979f;

struct TransformCase {
    const char* name;
    std::function<void(Transform&)> build;
    float x, y;             // the point applied
    float want_x, want_y;   // where it must land
};

} // namespace

// A quarter turn maps (x, y) to (y, -x), so translating (0, 1) to (10, 21) and then turning gives
// (21, -10).
TEST(Transform, OperationsComposeOnTheLeftWithTheScreenRotationSign) {
    const TransformCase cases[] = {
        {"identity after reset", [](Transform& t) { t.Scale(5, 5), t.Reset(); }, 3, -2, 3, -2},
        {"quarter turn: down becomes right", [](Transform& t) { t.RotateRad(kPi / 2); }, 0, 1, 1, 0},
        {"quarter turn: right becomes up", [](Transform& t) { t.RotateRad(kPi / 2); }, 1, 0, 0, -1},
        {"half turn", [](Transform& t) { t.RotateRad(kPi); }, 1, 2, -1, -2},
        {"scale", [](Transform& t) { t.Scale(2, 3); }, 1, 1, 2, 3},
        {"rotate, then scale", [](Transform& t) { t.RotateRad(kPi / 2), t.Scale(2, 3); }, 1, 0, 0, -3},
        {"scale, then rotate", [](Transform& t) { t.Scale(2, 3), t.RotateRad(kPi / 2); }, 1, 0, 0, -2},
        {"rotate, then translate", [](Transform& t) { t.RotateRad(kPi / 2), t.Translate(10, 20); }, 0, 1, 11, 20},
        {"translate, then rotate", [](Transform& t) { t.Translate(10, 20), t.RotateRad(kPi / 2); }, 0, 1, 21, -10},
    };
    for (const auto& c : cases) {
        Transform t;
        c.build(t);
        float x = 0, y = 0;
        t.Apply(c.x, c.y, x, y);
        // kPi is rounded, so turned points only come close to whole numbers.
        EXPECT_NEAR(x, c.want_x, 1e-5) << c.name;
        EXPECT_NEAR(y, c.want_y, 1e-5) << c.name;
    }
}
