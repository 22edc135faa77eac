#include "platform/graphics/Transform.h"

#include <cmath>

namespace Sexy {

namespace {

// m := a * m, for the affine matrices the operations build (bottom row 0 0 1).
void premultiply(float m[3][3], const float a[3][3]) {
    float r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * m[0][j] + a[i][1] * m[1][j] + a[i][2] * m[2][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = r[i][j];
}

} // namespace

void Transform::Reset() {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = i == j ? 1.0f : 0.0f;
}

void Transform::RotateRad(float radians) {
    // (x, y) -> (x cos + y sin, -x sin + y cos): counter-clockwise on a y-down screen.
    float c = std::cos(radians), s = std::sin(radians);
    const float r[3][3] = {{c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f}};
    premultiply(m, r);
}

void Transform::Scale(float sx, float sy) {
    const float s[3][3] = {{sx, 0.0f, 0.0f}, {0.0f, sy, 0.0f}, {0.0f, 0.0f, 1.0f}};
    premultiply(m, s);
}

void Transform::Translate(float tx, float ty) {
    const float t[3][3] = {{1.0f, 0.0f, tx}, {0.0f, 1.0f, ty}, {0.0f, 0.0f, 1.0f}};
    premultiply(m, t);
}

void Transform::Apply(float x, float y, float& out_x, float& out_y) const {
    out_x = m[0][0] * x + m[0][1] * y + m[0][2];
    out_y = m[1][0] * x + m[1][1] * y + m[1][2];
}

} // namespace Sexy
