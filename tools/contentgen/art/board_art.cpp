// The board as the level editor previews it: the gold frame around the board (a full-screen
// picture, clear everywhere but the frame), the board's grid of cells, the seven pieces and the
// stone. The board is 8 x 8 cells of 77 pixels, at x 332 to 948 and y 76 to 692 of the screen.
#include <cmath>
#include <numbers>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/artgen/gem.h"
#include "tools/contentgen/content_art.h"

namespace {

using art::hex;

constexpr int screen_width = 1024, screen_height = 768;
constexpr double board_x = 332.0, board_y = 76.0, cell = 77.0;
constexpr int cells = 8;
constexpr double board_size = cell * cells;

ImageLib::Image piece(int colour) {
    art::canvas c(brick_cel_size, brick_cel_size);
    draw_brick_gem(c, colour, brick_cel_size / 2.0, brick_cel_size / 2.0 - 1.5, 30.5);
    return c.to_image();
}

ImageLib::Image stone() {
    art::canvas c(brick_cel_size, brick_cel_size);
    draw_stone(c, brick_cel_size / 2.0, brick_cel_size / 2.0 - 1.0, 58.0, 0);
    return c.to_image();
}

// One cell of the grid: a sunken tile, darker where the rim shades it from the light.
void draw_cell(art::canvas& target, double x, double y, const art::rgba& tone) {
    cairo_t* cr = target.cr();
    const art::shape tile = [=](cairo_t* c) { art::rounded_rect(c, x + 2.0, y + 2.0, cell - 4.0, cell - 4.0, 8.0); };
    tile(cr);
    art::set_linear(cr, x, y, x, y + cell, {{0.0, art::shade(tone, -0.25)}, {1.0, art::shade(tone, 0.08)}});
    cairo_fill(cr);
    art::inner_shadow(target, tile, 2.0, 3.0, 3.0, hex(0x000000, 0.55));
    // The lower rim catches a little light.
    cairo_save(cr);
    tile(cr);
    cairo_clip(cr);
    art::rounded_rect(cr, x + 2.5, y + 2.5, cell - 5.0, cell - 5.0, 7.5);
    art::set_linear(cr, x, y, x, y + cell, {{0.6, hex(0xFFFFFF, 0.0)}, {1.0, hex(0xFFFFFF, 0.16)}});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

ImageLib::Image grid() {
    art::canvas board{int(board_size), int(board_size)};
    cairo_t* cr = board.cr();
    art::rounded_rect(cr, 0.0, 0.0, board_size, board_size, 10.0);
    art::set_colour(cr, hex(0x070C1E, 0.62));
    cairo_fill(cr);
    // Two tones of tile in a chequer, each drawn once and repeated.
    const art::rgba tones[] = {hex(0x1E2E5C, 0.72), hex(0x283C72, 0.72)};
    for (int t = 0; t < 2; ++t) {
        art::canvas tile{int(cell), int(cell)};
        draw_cell(tile, 0.0, 0.0, tones[t]);
        for (int r = 0; r < cells; ++r)
            for (int col = 0; col < cells; ++col)
                if ((r + col) % 2 == t)
                    board.draw(tile, col * cell, r * cell);
    }
    return board.to_image();
}

// A jewel set in a gold cup, for the frame's corners and the middles of its sides.
void setting_jewel(art::canvas& target, double cx, double cy, double radius, art::gem_cut cut, const art::rgba& colour) {
    cairo_t* cr = target.cr();
    const art::shape cup = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, cx, cy, radius * 1.35, 0.0, 2.0 * std::numbers::pi);
    };
    art::drop_shadow(target, cup, 1.0, 2.5, 3.0, hex(0x000000, 0.6));
    cup(cr);
    art::set_linear(cr, cx - radius, cy - radius, cx + radius, cy + radius,
                    {{0.0, hex(0xFFF0B0)}, {0.5, hex(0xD9A032)}, {1.0, hex(0x7A4A0C)}});
    cairo_fill_preserve(cr);
    art::set_colour(cr, hex(0x3E2406));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    art::draw_gem(target, {cut, colour}, cx, cy, radius);
}

ImageLib::Image border() {
    art::canvas c(screen_width, screen_height);
    cairo_t* cr = c.cr();
    const double inset = 3.0, width = 20.0;
    const double ix = board_x - inset, iy = board_y - inset, isize = board_size + 2 * inset;
    const double ox = ix - width, oy = iy - width, osize = isize + 2 * width;
    const art::shape ring = [=](cairo_t* p) {
        cairo_set_fill_rule(p, CAIRO_FILL_RULE_EVEN_ODD);
        art::rounded_rect(p, ox, oy, osize, osize, 24.0);
        art::rounded_rect(p, ix, iy, isize, isize, 10.0);
    };
    const art::shape outside = [=](cairo_t* p) { art::rounded_rect(p, ox, oy, osize, osize, 24.0); };

    art::drop_shadow(c, outside, 3.0, 7.0, 9.0, hex(0x000000, 0.55));

    // The frame: a gold moulding, rounded in section, lit from the top left.
    ring(cr);
    art::set_linear(cr, ox, oy, ox + osize, oy + osize,
                    {{0.0, hex(0xF6D27A)}, {0.5, hex(0xC48A2A)}, {1.0, hex(0x6E420C)}});
    cairo_fill(cr);
    for (int band = 0; band < 3; ++band) {
        // Three grooves run round the moulding, each with a lit lip and a shaded one.
        const double at = 4.0 + band * 6.0;
        art::rounded_rect(cr, ox + at, oy + at, osize - 2 * at, osize - 2 * at, 24.0 - at * 0.7);
        art::set_linear(cr, ox, oy, ox + osize, oy + osize,
                        {{0.0, hex(0xFFFFFF, band == 1 ? 0.7 : 0.45)}, {0.5, hex(0xFFFFFF, 0.08)}, {1.0, hex(0x000000, 0.25)}});
        cairo_set_line_width(cr, band == 1 ? 2.0 : 1.2);
        cairo_stroke(cr);
    }
    art::inner_shadow(c, ring, -1.5, -2.0, 2.0, hex(0x3A2004, 0.6));
    ring(cr);
    art::set_colour(cr, hex(0x3A2206));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);

    // Rubies on the corners, sapphires at the middles of the sides.
    const double edge = width / 2.0;
    const double left = ox + edge, right = ox + osize - edge, top = oy + edge, bottom = oy + osize - edge;
    for (const double x : {left, right})
        for (const double y : {top, bottom})
            setting_jewel(c, x, y, 9.0, art::gem_cut::round, hex(0xE01E3A));
    const double mx = ox + osize / 2.0, my = oy + osize / 2.0;
    for (const art::point p : {art::point{mx, top}, art::point{mx, bottom}, art::point{left, my}, art::point{right, my}})
        setting_jewel(c, p.x, p.y, 6.5, art::gem_cut::round, hex(0x2A6CFF));

    // Shadows must not darken the board inside the frame: the grid and the pieces lie there.
    art::rounded_rect(cr, ix + 1.0, iy + 1.0, isize - 2.0, isize - 2.0, 9.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    return c.to_image();
}

} // namespace

void draw_stone(art::canvas& target, double cx, double cy, double size, int cracks) {
    cairo_t* cr = target.cr();
    const double half = size / 2.0;
    // A squarish block with rounded shoulders: its outline is a superellipse, its height a
    // bevel that rises from the rim, roughened by noise. Each pixel is lit from the top left.
    auto rim_distance = [=](double x, double y) {
        const double dx = std::abs(x - cx) / half, dy = std::abs(y - cy) / half;
        return std::pow(std::pow(dx, 4.0) + std::pow(dy, 4.0), 0.25);
    };
    auto height = [=](double x, double y) {
        const double d = rim_distance(x, y);
        const double t = std::clamp((1.0 - d) / 0.28, 0.0, 1.0);
        const double shoulder = std::sqrt(1.0 - (1.0 - t) * (1.0 - t));
        return shoulder * 9.0 + art::fractal_noise(x * 0.16, y * 0.16, 3, 71) * 2.0;
    };
    std::vector<art::point> outline;
    for (int i = 0; i < 96; ++i) {
        const double a = 2.0 * std::numbers::pi * i / 96.0;
        const double c = std::cos(a), s = std::sin(a);
        const double r = half / std::pow(std::pow(std::abs(c), 4.0) + std::pow(std::abs(s), 4.0), 0.25);
        outline.push_back({cx + r * c, cy + r * s});
    }
    const art::shape block = [&outline](cairo_t* c) { art::polygon(c, outline); };
    art::drop_shadow(target, block, 0.8, 2.5, 2.2, hex(0x000000, 0.65));

    const double lx = -0.5, ly = -0.65, lz = 0.57;
    art::canvas rock(target.width(), target.height());
    art::paint_pixels(rock, [&](double x, double y) {
        const double d = rim_distance(x, y);
        if (d > 1.0 + 1.0 / half)
            return art::rgba{0.0, 0.0, 0.0, 0.0};
        const double nx = height(x - 0.5, y) - height(x + 0.5, y);
        const double ny = height(x, y - 0.5) - height(x, y + 0.5);
        const double length = std::sqrt(nx * nx + ny * ny + 1.0);
        const double diffuse = std::max(0.0, (nx * lx + ny * ly + lz) / length);
        const double grain = art::fractal_noise(x * 0.11, y * 0.11, 4, 31);
        const double fleck = art::fractal_noise(x * 0.45, y * 0.45, 2, 57);
        art::rgba albedo = art::mix(hex(0x6A6A72), hex(0x9C9A9E), grain);
        if (fleck > 0.68)
            albedo = art::mix(albedo, hex(0xD8D4CC), std::min(1.0, (fleck - 0.68) * 6.0));
        else if (fleck < 0.3)
            albedo = art::mix(albedo, hex(0x34343A), std::min(1.0, (0.3 - fleck) * 4.0));
        const double lit = 0.32 + 0.95 * diffuse;
        art::rgba c = {albedo.r * lit, albedo.g * lit, albedo.b * lit, std::clamp((1.0 - d) * half + 0.5, 0.0, 1.0)};
        return c;
    });
    target.draw(rock, 0.0, 0.0);
    block(cr);
    art::set_colour(cr, hex(0x1C1C22, 0.85));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);

    // Cracks: jagged lines from the rim inward, dark with a light lower lip; more for every hit.
    uint32_t seed = 977;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    for (int crack = 0; crack < cracks * 2; ++crack) {
        const double angle = next() * 2.0 * std::numbers::pi;
        double x = cx + std::sin(angle) * half * 0.95, y = cy - std::cos(angle) * half * 0.95;
        double heading = angle + std::numbers::pi + (next() - 0.5) * 0.8;
        std::vector<art::point> line = {{x, y}};
        const int steps = 4 + int(next() * 3.0);
        for (int s = 0; s < steps; ++s) {
            const double step = half * (0.14 + next() * 0.12);
            heading += (next() - 0.5) * 1.1;
            x += std::sin(heading) * step;
            y -= std::cos(heading) * step;
            line.push_back({x, y});
        }
        for (int pass = 0; pass < 2; ++pass) {
            cairo_new_path(cr);
            for (const art::point& p : line)
                cairo_line_to(cr, p.x, p.y + (pass == 0 ? 0.9 : 0.0));
            art::set_colour(cr, pass == 0 ? hex(0xFFFFFF, 0.35) : hex(0x101216, 0.9));
            cairo_set_line_width(cr, pass == 0 ? 1.0 : 1.4);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            cairo_stroke(cr);
        }
    }
}

const std::vector<art_image>& board_art() {
    static const std::vector<art_image> images = [] {
        std::vector<art_image> list = {
            {"content/texture/Main_Border.png", border},
            {"content/texture/Grid.png", grid},
        };
        for (int k = 1; k <= 7; ++k)
            list.push_back({"content/texture/object_" + std::to_string(k) + ".png", [k] { return piece(k); }});
        list.push_back({"content/texture/stone.png", stone});
        return list;
    }();
    return images;
}
