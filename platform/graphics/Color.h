// Colours as the game hands them to the drawing layer: four ints 0-255, clamped only when drawn.
#pragma once
#include <cstdint>

namespace Sexy {

struct Color {
    int mRed = 0;
    int mGreen = 0;
    int mBlue = 0;
    int mAlpha = 255;

    constexpr Color() = default;
    constexpr Color(int r, int g, int b, int a = 255) : mRed(r), mGreen(g), mBlue(b), mAlpha(a) {}

    // Packed 0xAARRGGBB: red bits 16-23, green 8-15, blue 0-7, alpha 24-31.
    static constexpr Color FromARGB(uint32_t argb) {
        return Color(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24));
    }
    // Packed 0xAARRGGBB with every channel clamped to 0-255.
    uint32_t ToARGB() const;

    int GetRed() const { return mRed; }
    int GetGreen() const { return mGreen; }
    int GetBlue() const { return mBlue; }
    int GetAlpha() const { return mAlpha; }

    friend constexpr bool operator==(const Color&, const Color&) = default;

    static const Color White;
    static const Color Black;
};

} // namespace Sexy
