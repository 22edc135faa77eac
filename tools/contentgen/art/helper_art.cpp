// The pictures of the match-3 field's level helpers. The timed task's display: a dark plate with a
// golden rim (the holder), the rim drawing itself round and the plate filling in (the establish
// animation, ten cels played once forward to open and backward to close), a soft round timer
// label that the ring tints, and one icon for each task type (a row of marked cells, two gems in
// order, a letter, a wisp) that the task's own particle effect shows on the plate. The combo
// meter: a pair of chevrons pointing at the meter's centre and the gem between them.
#include <cmath>
#include <numbers>
#include <string>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/contentgen/content_art.h"

namespace {

using art::hex;

constexpr double pi = std::numbers::pi;
constexpr int plate = 96;
constexpr int establish_cels = 10;
constexpr int icon = 56;

// The plate with its rim drawn `sweep` of the way round (0..1) and filled `fill` (0..1), into the
// canvas at (ox, 0).
void draw_plate(art::canvas& c, double ox, double sweep, double fill) {
    cairo_t* cr = c.cr();
    const double cx = ox + plate / 2.0, cy = plate / 2.0, r = plate / 2.0 - 9.0;
    if (fill > 0.0) {
        const art::shape disc = [=](cairo_t* p) { cairo_arc(p, cx, cy, r * (0.35 + 0.65 * fill), 0.0, 2.0 * pi); };
        art::outer_glow(c, disc, 5.0, hex(0x000000, 0.5 * fill));
        disc(cr);
        art::set_radial(cr, cx - 8.0, cy - 10.0, 2.0, cx, cy, r,
                        {{0.0, hex(0x3A4A7A, 0.95 * fill)}, {1.0, hex(0x0C1230, 0.95 * fill)}});
        cairo_fill(cr);
        art::inner_shadow(c, disc, 1.5, 2.5, 4.0, hex(0x000000, 0.6 * fill));
    }
    if (sweep > 0.0) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 6.0);
        cairo_arc(cr, cx, cy, r, -pi / 2.0, -pi / 2.0 + 2.0 * pi * sweep);
        art::set_linear(cr, cx - r, cy - r, cx + r, cy + r, {{0.0, hex(0xFFF0B0)}, {0.5, hex(0xD8A038)}, {1.0, hex(0x8A5A18)}});
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_arc(cr, cx, cy, r - 3.0, -pi / 2.0, -pi / 2.0 + 2.0 * pi * sweep);
        art::set_colour(cr, hex(0xFFF8D8, 0.7));
        cairo_stroke(cr);
    }
}

ImageLib::Image holder() {
    art::canvas c(plate, plate);
    draw_plate(c, 0.0, 1.0, 1.0);
    return c.to_image();
}

// The rim comes round in the first cels, the plate fills in the last ones.
ImageLib::Image establish() {
    art::canvas c(plate * establish_cels, plate);
    for (int k = 0; k < establish_cels; ++k) {
        const double t = double(k + 1) / establish_cels;
        draw_plate(c, double(k * plate), std::min(1.0, t * 1.4), std::max(0.0, (t - 0.4) / 0.6));
        art::twinkle(c.cr(), k * plate + plate / 2.0 + std::cos(-pi / 2.0 + 2.0 * pi * std::min(1.0, t * 1.4)) * 39.0,
                     plate / 2.0 + std::sin(-pi / 2.0 + 2.0 * pi * std::min(1.0, t * 1.4)) * 39.0, 9.0, hex(0xFFF4C8, 0.9));
    }
    return c.to_image();
}

ImageLib::Image timer_label() {
    art::canvas c(14, 14);
    art::soft_glow(c.cr(), 7.0, 7.0, 7.0, hex(0xFFFFFF), 0.45);
    return c.to_image();
}

// A cell outline of the task-mark kind, at (x, y), `s` wide.
void cell_outline(cairo_t* cr, double x, double y, double s, const art::rgba& colour) {
    art::rounded_rect(cr, x, y, s, s, s * 0.2);
    art::set_colour(cr, colour);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

ImageLib::Image task_icon(int type) {
    art::canvas c(icon, icon);
    cairo_t* cr = c.cr();
    const double m = icon / 2.0;
    switch (type) {
    case 0:   // three cells in a row, the middle one glowing
        for (int k = -1; k <= 1; ++k)
            cell_outline(cr, m - 8.0 + k * 17.0, m - 8.0, 16.0, hex(k == 0 ? 0xFFFFFF : 0xFFD890));
        art::soft_glow(cr, m, m, 12.0, hex(0xFFF0C0, 0.7), 0.2);
        break;
    case 1:   // a green gem, an arrow, an orange gem
        draw_brick_gem(c, 1, m - 14.0, m, 11.0);
        draw_brick_gem(c, 2, m + 14.0, m, 11.0);
        art::polygon(cr, {{m - 2.0, m - 4.0}, {m + 3.0, m}, {m - 2.0, m + 4.0}});
        art::set_colour(cr, hex(0xFFFFFF));
        cairo_fill(cr);
        break;
    case 2: {   // a letter tile
        const art::shape tile = [=](cairo_t* p) { art::rounded_rect(p, m - 15.0, m - 17.0, 30.0, 34.0, 6.0); };
        art::outer_glow(c, tile, 3.0, hex(0xFFE0A0, 0.8));
        tile(cr);
        art::set_linear(cr, m, m - 17.0, m, m + 17.0, {{0.0, hex(0xFFF2CC)}, {1.0, hex(0xC8903A)}});
        cairo_fill(cr);
        art::polygon(cr, {{m - 8.0, m + 10.0}, {m - 1.5, m - 11.0}, {m + 1.5, m - 11.0}, {m + 8.0, m + 10.0},
                          {m + 4.5, m + 10.0}, {m + 2.8, m + 4.0}, {m - 2.8, m + 4.0}, {m - 4.5, m + 10.0}});
        art::set_colour(cr, hex(0x5A3410));
        cairo_fill(cr);
        break;
    }
    default: {   // an ember wisp with two eyes
        art::soft_glow(cr, m, m + 2.0, 22.0, hex(0xFF8A30, 0.8), 0.3);
        art::soft_glow(cr, m, m - 2.0, 12.0, hex(0xFFE0A0, 0.9), 0.4);
        for (int side : {-1, 1}) {
            cairo_arc(cr, m + side * 5.0, m - 3.0, 2.2, 0.0, 2.0 * pi);
            art::set_colour(cr, hex(0x3A1008));
            cairo_fill(cr);
        }
        break;
    }
    }
    return c.to_image();
}

// A chevron pointing right (to the meter's centre from its left side), or left.
ImageLib::Image meter_label(bool pointing_right) {
    art::canvas c(30, 34);
    cairo_t* cr = c.cr();
    const double s = pointing_right ? 1.0 : -1.0, x0 = pointing_right ? 6.0 : 24.0;
    const art::shape chevron = [=](cairo_t* p) {
        art::polygon(p, {{x0, 4.0}, {x0 + s * 10.0, 4.0}, {x0 + s * 20.0, 17.0}, {x0 + s * 10.0, 30.0}, {x0, 30.0},
                         {x0 + s * 10.0, 17.0}});
    };
    art::outer_glow(c, chevron, 3.0, hex(0x80E8FF, 0.8));
    chevron(cr);
    art::set_linear(cr, 0.0, 4.0, 0.0, 30.0, {{0.0, hex(0xE8FCFF)}, {0.5, hex(0x58C8F0)}, {1.0, hex(0x1878B8)}});
    cairo_fill(cr);
    return c.to_image();
}

ImageLib::Image meter_gem() {
    art::canvas c(34, 34);
    draw_brick_gem(c, 4, 17.0, 17.0, 13.0, 0.4);
    return c.to_image();
}

} // namespace

std::string task_icon_name(int type) {
    return "content/image/task/icon_" + std::to_string(type) + ".png";
}

const std::vector<art_image>& helper_art() {
    static const std::vector<art_image> images = [] {
        std::vector<art_image> list;
        list.push_back({"content/image/task/holder.png", holder});
        // Ten cels in half a second.
        list.push_back({"content/image/task/establish.png", establish, 1, establish_cels, 2, 0.2});
        list.push_back({"content/image/task/timer_label.png", timer_label});
        for (int type = 0; type < 4; ++type)
            list.push_back({task_icon_name(type), [type] { return task_icon(type); }});
        list.push_back({"content/image/meter/label_left.png", [] { return meter_label(true); }});
        list.push_back({"content/image/meter/label_right.png", [] { return meter_label(false); }});
        list.push_back({"content/image/meter/centre.png", meter_gem});
        return list;
    }();
    return images;
}
