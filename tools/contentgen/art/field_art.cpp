// The play field's pieces besides the bricks: the stone in its three states (whole, cracked, about
// to break; a stone takes one hit per cel), the stone breaking apart, the selection ring and the
// glow under a hovered brick. All are drawn to the brick's cel size and centred on a cell.
#include <cmath>
#include <numbers>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/contentgen/content_art.h"

namespace {

using art::hex;

constexpr int cel = brick_cel_size;
constexpr double centre = cel / 2.0;
constexpr double stone_size = 58.0;
constexpr int stone_states = 3;
constexpr int breaking_cels = 6;

ImageLib::Image stone_states_strip() {
    art::canvas strip(cel * stone_states, cel);
    for (int hits = 0; hits < stone_states; ++hits) {
        art::canvas one(cel, cel);
        draw_stone(one, centre, centre - 1.0, stone_size, hits);
        strip.draw(one, double(hits * cel), 0.0);
    }
    return strip.to_image();
}

// The cracked stone falls apart in four pieces that tumble outward and fade in a puff of dust.
ImageLib::Image breaking_strip() {
    art::canvas cracked(cel, cel);
    draw_stone(cracked, centre, centre - 1.0, stone_size, stone_states - 1);
    art::canvas strip(cel * breaking_cels, cel);
    for (int k = 0; k < breaking_cels; ++k) {
        const double t = double(k) / (breaking_cels - 1);
        art::canvas one(cel, cel);
        cairo_t* cr = one.cr();
        art::soft_glow(cr, centre, centre + 4.0, 10.0 + 22.0 * t, hex(0xB8B0A4, 0.5 * std::sin(std::numbers::pi * t)), 0.2);
        for (int piece = 0; piece < 4; ++piece) {
            const double sx = piece % 2 ? 1.0 : -1.0, sy = piece / 2 ? 1.0 : -1.0;
            cairo_save(cr);
            const double drift = 9.0 * t;
            cairo_translate(cr, centre + sx * drift, centre + sy * drift + 6.0 * t * t);
            cairo_rotate(cr, sx * sy * 0.5 * t);
            cairo_scale(cr, 1.0 - 0.35 * t, 1.0 - 0.35 * t);
            cairo_translate(cr, -centre, -centre);
            cairo_rectangle(cr, piece % 2 ? centre : 0.0, piece / 2 ? centre : 0.0, centre, centre);
            cairo_clip(cr);
            cairo_set_source_surface(cr, cracked.surface(), 0.0, 0.0);
            cairo_paint_with_alpha(cr, 1.0 - t);
            cairo_restore(cr);
        }
        strip.draw(one, double(k * cel), 0.0);
    }
    return strip.to_image();
}

// Drawn additively over the selected brick: a golden ring of light round the cell.
ImageLib::Image selector() {
    art::canvas c(cel, cel);
    const art::shape ring = [](cairo_t* p) {
        cairo_set_fill_rule(p, CAIRO_FILL_RULE_EVEN_ODD);
        art::rounded_rect(p, 7.0, 7.0, cel - 14.0, cel - 14.0, 12.0);
        art::rounded_rect(p, 10.5, 10.5, cel - 21.0, cel - 21.0, 9.0);
    };
    art::outer_glow(c, ring, 2.0, hex(0xFFC850, 0.9));
    ring(c.cr());
    art::set_linear(c.cr(), 0.0, 0.0, cel, cel, {{0.0, hex(0xFFFFF0)}, {0.5, hex(0xFFE08A)}, {1.0, hex(0xFFB040)}});
    cairo_fill(c.cr());
    for (const art::point p : {art::point{11.0, 11.0}, art::point{cel - 11.0, cel - 11.0}})
        art::twinkle(c.cr(), p.x, p.y, 7.0, hex(0xFFFFFF));
    return c.to_image();
}

// Drawn additively under the brick the mouse is over: a soft white glow filling the cell.
ImageLib::Image hover_glow() {
    art::canvas c(cel, cel);
    art::soft_glow(c.cr(), centre, centre, centre - 1.0, hex(0xFFFFFF, 0.6), 0.35);
    return c.to_image();
}

} // namespace

const std::vector<art_image>& field_art() {
    // The breaking stone plays once, over about a third of a second.
    static const std::vector<art_image> images = {
        {"content/image/board/stone.png", stone_states_strip, 1, stone_states},
        {"content/image/board/stone_breaking.png", breaking_strip, 1, breaking_cels, 2, 0.2},
        {"content/image/board/selector.png", selector},
        {"content/image/board/hover_glow.png", hover_glow},
    };
    return images;
}
