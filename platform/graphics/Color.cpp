/*
 * Packs four int channels into one 0xAARRGGBB word, clamping each first so that 300 becomes 255
 * and cannot spill into its neighbour.
 */
#include "platform/graphics/Color.h"

namespace Sexy {

namespace {
uint32_t clamp_channel(int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); }
} // namespace

const Color Color::White(255, 255, 255, 255);
const Color Color::Black(0, 0, 0, 255);

uint32_t Color::ToARGB() const {
    return (clamp_channel(mAlpha) << 24) | (clamp_channel(mRed) << 16) | (clamp_channel(mGreen) << 8) |
           clamp_channel(mBlue);
}

} // namespace Sexy
