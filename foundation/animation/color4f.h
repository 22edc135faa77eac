// The four-float colour of a particle (channels nominally 0 to 1) and its packing for drawing.
#pragma once
#include <cstdint>

#include "foundation/core/float_to_int.h"

struct color4f {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // (A << 24) + (R << 16) + (G << 8) + B modulo 2^32, each channel its value x 255 truncated
    // toward zero. Channels are not clamped: one outside 0..1 spills into its neighbours, which
    // the effects were tuned with.
    uint32_t to_argb() const {
        return (channel(a) << 24) + (channel(r) << 16) + (channel(g) << 8) + channel(b);
    }

private:
    static uint32_t channel(float v) { return uint32_t(trunc_to_int(v * 255.0f)); }
};
