// The bricks of the board: the letter brick, a parchment tile in a gold frame that the quest
// letters are drawn on, and seven gems, one cut per colour so that the colours are told apart by
// shape too. Every brick is a strip of cels: cel 0 is the brick at rest, the others sweep a glint
// over it, which plays in a loop while the brick is hovered or selected.
#include <cmath>
#include <numbers>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/artgen/gem.h"
#include "tools/contentgen/content_art.h"

namespace {

using art::hex;

// Colours 2 to 8 in the order the levels name them.
const art::gem_style gems[] = {
    {art::gem_cut::emerald, hex(0x22C04A)},   // green
    {art::gem_cut::hexagon, hex(0xFF8A1C)},   // orange
    {art::gem_cut::round, hex(0xE81E3C)},     // red
    {art::gem_cut::kite, hex(0x2A78FF)},      // blue
    {art::gem_cut::trillion, hex(0xA646EC)},  // violet
    {art::gem_cut::pearl, hex(0xEAE4EE)},     // white
    {art::gem_cut::star, hex(0xFFBE1A)},      // gold
};

constexpr int strip_cels = 16;
// 16 cels at 0.2 cels per step: one sweep in 0.8 seconds.
constexpr double strip_speed = 0.2;
constexpr double gem_radius = 30.5;

// Where the glint stands in cel `cel` of a strip: none in cel 0, then once across.
double glint_of_cel(int cel) {
    return cel == 0 ? -1.0 : double(cel - 1) / double(strip_cels - 2);
}

ImageLib::Image strip(const std::function<void(art::canvas&, double cx, double glint)>& draw_cel) {
    art::canvas out(brick_cel_size * strip_cels, brick_cel_size);
    for (int cel = 0; cel < strip_cels; ++cel) {
        art::canvas one(brick_cel_size, brick_cel_size);
        draw_cel(one, brick_cel_size / 2.0, glint_of_cel(cel));
        out.draw(one, double(cel * brick_cel_size), 0.0);
    }
    return out.to_image();
}

void draw_letter_tile(art::canvas& target, double cx, double cy, double glint) {
    cairo_t* cr = target.cr();
    const double size = 58.0, half = size / 2.0, corner = 11.0, frame = 5.0;
    const art::shape outer = [&](cairo_t* c) { art::rounded_rect(c, cx - half, cy - half, size, size, corner); };
    const art::shape inner = [&](cairo_t* c) {
        art::rounded_rect(c, cx - half + frame, cy - half + frame, size - 2 * frame, size - 2 * frame, corner - frame * 0.6);
    };
    art::drop_shadow(target, outer, 0.8, 2.5, 2.2, hex(0x000000, 0.6));

    // The gold frame, a bevel lit from the top left.
    outer(cr);
    art::set_linear(cr, cx - half, cy - half, cx + half, cy + half,
                    {{0.0, hex(0xFFF3B8)}, {0.35, hex(0xF0C04C)}, {0.7, hex(0xC78A22)}, {1.0, hex(0x8A5410)}});
    cairo_fill(cr);
    art::rounded_rect(cr, cx - half + 1.2, cy - half + 1.2, size - 2.4, size - 2.4, corner - 1.0);
    art::set_linear(cr, cx - half, cy - half, cx + half, cy + half,
                    {{0.0, hex(0xFFFFFF, 0.8)}, {0.5, hex(0xFFFFFF, 0.0)}, {1.0, hex(0x000000, 0.0)}});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);

    // The parchment, warm in the middle and browner toward its sunken edge.
    art::canvas paper(target.width(), target.height());
    art::paint_pixels(paper, [&](double x, double y) {
        const double d = std::hypot(x - cx, y - cy) / half;
        const double grain = art::fractal_noise(x * 0.22, y * 0.22, 3, 7);
        const art::rgba middle = art::mix(hex(0xFBF1D6), hex(0xE6CC94), std::min(1.0, d * 0.9));
        return art::shade(middle, (grain - 0.5) * 0.22);
    });
    art::paint_within(target, inner, paper);
    art::inner_shadow(target, inner, 1.5, 2.0, 2.5, hex(0x5A3A10, 0.75));
    inner(cr);
    art::set_colour(cr, hex(0x6B4412, 0.9));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);

    outer(cr);
    art::set_colour(cr, hex(0x5A360A));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);

    // Four rivets hold the frame.
    for (int i = 0; i < 4; ++i) {
        const double rx = cx + (i % 2 ? 1 : -1) * (half - frame * 0.5 - 1.5);
        const double ry = cy + (i / 2 ? 1 : -1) * (half - frame * 0.5 - 1.5);
        cairo_arc(cr, rx, ry, 1.8, 0.0, 2.0 * std::numbers::pi);
        art::set_radial(cr, rx - 0.6, ry - 0.6, 0.0, rx, ry, 1.8, {{0.0, hex(0xFFFFF0)}, {1.0, hex(0x9A6418)}});
        cairo_fill(cr);
    }
    if (glint >= 0.0)
        art::glint(target, outer, glint, 9.0, 1.0, 0.8, hex(0xFFFFFF, 0.45));
}

} // namespace

void draw_brick_gem(art::canvas& target, int colour, double cx, double cy, double radius, double glint) {
    if (colour < 1 || colour > 7)
        return;
    art::draw_gem(target, gems[colour - 1], cx, cy, radius, glint);
}

const std::vector<art_image>& brick_art() {
    static const std::vector<art_image> images = [] {
        std::vector<art_image> list;
        list.push_back({"content/image/brick/brick_0.png",
                        [] { return strip([](art::canvas& c, double centre, double glint) { draw_letter_tile(c, centre, centre, glint); }); },
                        1, strip_cels, 1, strip_speed});
        for (int colour = 1; colour <= 7; ++colour) {
            list.push_back({"content/image/brick/brick_" + std::to_string(colour) + ".png",
                            [colour] {
                                return strip([colour](art::canvas& c, double centre, double glint) {
                                    draw_brick_gem(c, colour, centre, centre - 1.5, gem_radius, glint);
                                });
                            },
                            1, strip_cels, 1, strip_speed});
        }
        return list;
    }();
    return images;
}
