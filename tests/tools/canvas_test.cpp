// The generator's drawing surface and effects: pixels come out with straight alpha as the PNG
// writer wants them, the blur spreads without losing or gaining ink, shadows fall where they
// should, and the noise is smooth, bounded and repeatable.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/artgen/paint.h"

namespace {

uint32_t at(const ImageLib::Image& image, int x, int y) {
    return image.mBits[size_t(y) * size_t(image.mWidth) + size_t(x)];
}

int channel(uint32_t argb, int shift) {
    return int((argb >> shift) & 0xFF);
}

TEST(canvas, pixels_come_out_with_straight_alpha_and_go_back_in) {
    struct fill_case {
        art::rgba colour;
        uint32_t expected;
    };
    const fill_case cases[] = {
        {{1.0, 0.0, 0.0, 1.0}, 0xFFFF0000},
        {{1.0, 0.5, 0.25, 0.5}, 0x80FF8040},
        {{0.2, 0.4, 0.6, 0.25}, 0x40336699},
        {{1.0, 1.0, 1.0, 0.0}, 0x00000000},
    };
    for (const fill_case& c : cases) {
        art::canvas surface(3, 2);
        art::set_colour(surface.cr(), c.colour);
        cairo_paint(surface.cr());
        const ImageLib::Image image = surface.to_image();
        ASSERT_EQ(image.mWidth, 3);
        ASSERT_EQ(image.mHeight, 2);
        ASSERT_EQ(image.mBits.size(), 6u);
        // Premultiplied storage keeps a colour of alpha a in steps of 255 / a; no more is lost.
        const int step = c.colour.a > 0.0 ? int(1.0 / c.colour.a) : 0;
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(channel(at(image, 2, 1), shift), channel(c.expected, shift), step) << std::hex << c.expected;
        const ImageLib::Image again = art::canvas::from_image(image).to_image();
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(channel(at(again, 0, 0), shift), channel(at(image, 0, 0), shift), 2) << std::hex << c.expected;
    }
}

TEST(canvas, blur_spreads_evenly_and_keeps_the_ink) {
    art::canvas surface(41, 41);
    cairo_rectangle(surface.cr(), 18, 18, 5, 5);
    art::set_colour(surface.cr(), art::hex(0xFFFFFF));
    cairo_fill(surface.cr());
    auto total_alpha = [](const ImageLib::Image& image) {
        double sum = 0.0;
        for (uint32_t v : image.mBits)
            sum += v >> 24;
        return sum;
    };
    const double before = total_alpha(surface.to_image());

    surface.blur(0.4);
    EXPECT_EQ(total_alpha(surface.to_image()), before) << "a radius below one pixel leaves the surface alone";

    surface.blur(2.0);
    const ImageLib::Image blurred = surface.to_image();
    EXPECT_NEAR(total_alpha(blurred), before, before * 0.03);
    EXPECT_LT(at(blurred, 20, 20) >> 24, 255u);
    EXPECT_GT(at(blurred, 20, 14) >> 24, 0u) << "spread beyond the square";
    for (int d : {3, 5, 7})
        EXPECT_EQ(at(blurred, 20 - d, 20) >> 24, at(blurred, 20 + d, 20) >> 24) << d;
    // Across and down agree but for the rounding of one pass.
    EXPECT_NEAR(int(at(blurred, 20, 20 - 5) >> 24), int(at(blurred, 20 - 5, 20) >> 24), 1);
    EXPECT_EQ(at(blurred, 0, 0), 0u) << "three passes of radius 2 reach 6 pixels, no further";
}

TEST(effects, shadows_fall_away_from_the_light_and_inner_ones_stay_inside) {
    const art::shape disc = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 32.0, 32.0, 16.0, 0.0, 2.0 * std::numbers::pi);
    };
    // A cast shadow moved down and right: its ink's centre moves with it.
    art::canvas cast(64, 64);
    art::drop_shadow(cast, disc, 4.0, 6.0, 2.0, art::hex(0x000000, 0.8));
    const ImageLib::Image shadow = cast.to_image();
    double sum = 0.0, cx = 0.0, cy = 0.0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double a = at(shadow, x, y) >> 24;
            sum += a;
            cx += a * (x + 0.5);
            cy += a * (y + 0.5);
        }
    ASSERT_GT(sum, 0.0);
    EXPECT_NEAR(cx / sum, 36.0, 0.3);
    EXPECT_NEAR(cy / sum, 38.0, 0.3);

    // An inner shadow cast from the top left darkens the upper-left rim, and nothing outside.
    art::canvas held(64, 64);
    art::inner_shadow(held, disc, 3.0, 3.0, 1.5, art::hex(0x000000, 0.9));
    const ImageLib::Image inner = held.to_image();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0) > 17.0) {
                EXPECT_EQ(at(inner, x, y) >> 24, 0u) << x << ", " << y;
            }
    EXPECT_GT(at(inner, 22, 22) >> 24, at(inner, 42, 42) >> 24);
    EXPECT_LT(at(inner, 32, 32) >> 24, 16u) << "the middle stays lit";
}

TEST(effects, noise_is_bounded_smooth_and_repeatable) {
    double low = 1.0, high = 0.0, largest_step = 0.0;
    for (int i = 0; i < 2000; ++i) {
        const double x = i * 0.013, y = i * 0.007;
        const double v = art::fractal_noise(x, y, 4, 5);
        low = std::min(low, v);
        high = std::max(high, v);
        largest_step = std::max(largest_step, std::abs(v - art::fractal_noise(x + 0.013, y + 0.007, 4, 5)));
        EXPECT_EQ(v, art::fractal_noise(x, y, 4, 5));
    }
    EXPECT_GE(low, 0.0);
    EXPECT_LE(high, 1.0);
    EXPECT_GT(high - low, 0.3) << "it varies";
    EXPECT_LT(largest_step, 0.1) << "and varies smoothly";
    EXPECT_NE(art::value_noise(3.5, 2.25, 1), art::value_noise(3.5, 2.25, 2));
}

} // namespace
