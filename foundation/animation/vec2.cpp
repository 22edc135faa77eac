#include "foundation/animation/vec2.h"

#include <bit>
#include <cmath>
#include <cstdint>

float fast_inv_sqrt(float x) {
    // Unsigned arithmetic: the estimate wraps instead of overflowing for negative or NaN inputs.
    const int32_t bits = std::bit_cast<int32_t>(x);
    const float y = std::bit_cast<float>(uint32_t(0x5F3759DFu - uint32_t(bits >> 1)));
    return y * (1.5f - 0.4999f * x * y * y);
}

void vec2::normalize() {
    const float k = fast_inv_sqrt(x * x + y * y);
    x *= k;
    y *= k;
}

float vec2::angle_to(const vec2* other) const {
    if (!other)
        return std::atan2(y, x);
    vec2 a = *this, b = *other;
    a.normalize();
    b.normalize();
    return std::acos(a.x * b.x + a.y * b.y);
}
