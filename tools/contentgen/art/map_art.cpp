// The map of levels, painted: the ten lands around the road (meadow, woods, crystal hills, river
// fields, desert, coast, the frozen north, the peaks, the fen and the citadel) on the background;
// the road itself with the trees, peaks, stones and the castle that stand over the flashes on the
// foreground; the flash, the birds (four wing beats each way), four cloud layers, the gilded frame
// with its title banner, and the checkpoint markers with their glint.
#include <algorithm>
#include <cmath>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/interface/gui_art.h"
#include "tools/contentgen/files/map_layout.h"

namespace {

using art::canvas;
using art::rgba;
using gui_content::scatter;
// Integers, so W / step in road_distance divides whole; where a fraction matters the code divides
// by 2.0 or starts from a double.
constexpr int W = gui_content::screen_width, H = gui_content::screen_height;

// The values serve as indices into ground_colours and `wanted` and as the land number given to
// map_land_share, so the order has to be the same in all of them.
enum land { meadow, woods, crystal, river, desert, coast, frozen, peaks, fen, citadel };

// One 0xRRGGBB colour for each land, in the order of the enum. paint_ground reads it for each j
// below map_lands, so the table must have at least that many entries.
const uint32_t ground_colours[] = {0x5F8F66, 0x3E7438, 0x8C86B4, 0x86B250, 0xE0BE78,
                                   0xE6D4A2, 0xDCE6EE, 0x9C9486, 0x4C5C4A, 0x8EC060};

// Eases from 0 at `a` to 1 at `b` with a level slope at both ends, and stays at 0 or 1 outside. It
// needs a < b. A quarter of the way along it gives 0.0625 * 2.5, about 0.16.
double smooth(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Distance to the road, from a table every 4 pixels (the road has a few hundred segments).
class road_distance {
public:
    // Measures each grid point against each segment of the road, which is too slow to repeat for
    // each pixel; that is why the result is kept. The two spare columns and rows give at() a right
    // and lower neighbour at the edges of the screen.
    road_distance() : m_w(W / step + 2), m_h(H / step + 2), m_table(size_t(m_w * m_h)) {
        const std::vector<art::point>& road = gui_content::map_road();
        for (int gy = 0; gy < m_h; ++gy)
            for (int gx = 0; gx < m_w; ++gx) {
                const double x = gx * step, y = gy * step;
                double best = 1e18;
                for (size_t i = 0; i + 1 < road.size(); ++i)
                    best = std::min(best, segment(x, y, road[i], road[i + 1]));
                m_table[size_t(gy * m_w + gx)] = best;
            }
    }
    // Blends the four grid values around the point: x = 10 lies halfway between the columns at 8
    // and 12. The clamp to m_w - 1.001 keeps ix at m_w - 2 or less, so ix + 1 is still inside the
    // table, and points off the screen get the value at the edge.
    double at(double x, double y) const {
        const double fx = std::clamp(x / step, 0.0, double(m_w - 1.001)), fy = std::clamp(y / step, 0.0, double(m_h - 1.001));
        const int ix = int(fx), iy = int(fy);
        const double tx = fx - ix, ty = fy - iy;
        auto v = [&](int a, int b) { return m_table[size_t(b * m_w + a)]; };
        return (v(ix, iy) * (1 - tx) + v(ix + 1, iy) * tx) * (1 - ty) + (v(ix, iy + 1) * (1 - tx) + v(ix + 1, iy + 1) * tx) * ty;
    }

private:
    static constexpr int step = 4;
    // Projects the point onto the segment and clamps to its ends. For a = (0, 0), b = (10, 0) and
    // the point (13, 4), t is 1.3, becomes 1, and the distance is 5. `len` is the squared length;
    // when it is zero, t stays 0 and the distance is the one to `a`.
    static double segment(double x, double y, const art::point& a, const art::point& b) {
        const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
        const double t = len > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
        return std::hypot(x - a.x - t * dx, y - a.y - t * dy);
    }
    // These two must stay declared before m_table: members are initialised in the order of
    // declaration, and the table's size is computed from them.
    int m_w, m_h;
    std::vector<double> m_table;
};

// The table is built on the first call and shared by the water, the ground, its details and the
// standing things, so the costly constructor runs once.
const road_distance& road() {
    static const road_distance table;
    return table;
}

// The point whose land a screen point shows: the borders between the lands wander.
art::point warped(double x, double y) {
    // The noise is centred by taking off 0.5, so the borders sway both ways instead of drifting to
    // one side. The axes use different last arguments, 91 and 92, so that x and y don't move in
    // step.
    return {x + 70.0 * (art::fractal_noise(x / 120.0, y / 120.0, 3, 91) - 0.5),
            y + 70.0 * (art::fractal_noise(x / 120.0, y / 120.0, 3, 92) - 0.5)};
}

// The land that rules a point, and how strongly.
int land_at(double px, double py, double* share = nullptr) {
    // The same warp as in paint_ground, so flowers, trees and peaks follow the painted borders and
    // not the straight ones underneath.
    const art::point w = warped(px, py);
    const double x = w.x, y = w.y;
    int best = 0;
    // Starts below zero so that the first land is taken even with a share of 0. On a tie the land
    // with the lower number stays.
    double most = -1.0;
    for (int j = 0; j < gui_content::map_lands; ++j) {
        const double s = gui_content::map_land_share(j, x, y);
        if (s > most)
            most = s, best = j;
    }
    // The pointer is optional; callers that want to keep clear of the borders pass one and reject
    // points with a low share.
    if (share)
        *share = most;
    return best;
}

// The coast's water and the river: both keep clear of the road.
double water_at(double x, double y) {
    // Two factors are multiplied, so water needs both a strong coast share and distance from the
    // road. With the share at 0.7 or more and n = 0.5, a point 34 pixels from the road is dry, one
    // at 47 gets 0.5 and one at 60 gets 1. The noise shifts that distance to and fro, which makes
    // the shore uneven.
    const double d = road().at(x, y);
    const double coast_share = gui_content::map_land_share(coast, x, y);
    const double n = art::fractal_noise(x / 80.0, y / 80.0, 3, 77);
    const double water = smooth(0.45, 0.7, coast_share) * smooth(34.0, 60.0, d + 40.0 * (n - 0.5));
    return water;
}

// Computes each pixel on its own, in layers: the blended land colours, three sizes of noise, the
// light, dunes, pools and water. Later layers tint or cover the earlier ones, so the water has to
// stay last, or dunes and pools would show on it.
void paint_ground(canvas& c) {
    art::paint_pixels(c, [](double x, double y) {
        rgba col{0, 0, 0, 1};
        const art::point w = warped(x, y);
        const double wx = w.x, wy = w.y;
        for (int j = 0; j < gui_content::map_lands; ++j) {
            const double s = gui_content::map_land_share(j, wx, wy);
            // Lands with next to no share are skipped to save work. The sum below isn't divided by
            // the total share, so the brightness is right only as far as the shares at a point add
            // up to one.
            if (s < 0.001)
                continue;
            const rgba g = art::hex(ground_colours[j]);
            col.r += g.r * s, col.g += g.g * s, col.b += g.b * s;
        }
        // Broad, middling and fine noise, at scales of 110, 24 and 2 pixels and with falling
        // strength. Each is centred on zero by the 0.5, so that it varies the colour without
        // lightening or darkening the whole map.
        const double n = art::fractal_noise(x / 110.0, y / 110.0, 5, 11);
        col = art::shade(col, 0.3 * (n - 0.5));
        const double patches = art::fractal_noise(x / 24.0, y / 24.0, 3, 13);
        col = art::shade(col, 0.16 * (patches - 0.5));
        const double grain = art::value_noise(x / 2.0, y / 2.0, 12) - 0.5;
        col = art::shade(col, 0.08 * grain);
        // Light falls from the top left over the whole country.
        col = art::shade(col, 0.08 - 0.16 * (x / W + y / H) / 2.0);
        // Desert dunes: long light and shaded ridges.
        const double dunes = gui_content::map_land_share(desert, x, y);
        if (dunes > 0.05) {
            // A sine across slanted lines, about 119 pixels from crest to crest going down the
            // screen; the noise in its phase bends the ridges. The share multiplies the effect, so
            // the dunes fade out at the desert's border.
            const double ridge = std::sin((x * 0.35 + y) / 19.0 + 4.0 * art::value_noise(x / 90.0, y / 90.0, 3));
            col = art::shade(col, dunes * 0.12 * ridge);
        }
        // Snow glitters, the fen darkens into pools.
        const double fen_share = gui_content::map_land_share(fen, x, y);
        if (fen_share > 0.05) {
            // Only the peaks of the noise, above 0.62, become pools. The last factor in the mix is
            // 0 within 24 pixels of the road and 1 from 40 on, so no pool touches the road.
            const double pool = smooth(0.62, 0.7, art::fractal_noise(x / 40.0, y / 40.0, 3, 31));
            col = art::mix(col, art::hex(0x1F3A3C), fen_share * pool * 0.85 * smooth(24.0, 40.0, road().at(x, y)));
        }
        // Water, deeper away from its shore, with a pale sand rim.
        const double water = water_at(x, y);
        if (water > 0.0) {
            const double depth = smooth(0.0, 1.0, water);
            // The sea turns darker as `water` rises. Its noise is stretched, 30 across to 12 down,
            // which gives streaks lying flat like waves.
            rgba sea = art::mix(art::hex(0x6FC8D8), art::hex(0x1E6E9E), smooth(0.4, 1.0, depth));
            sea = art::shade(sea, 0.12 * (art::fractal_noise(x / 30.0, y / 12.0, 3, 5) - 0.5));
            // The sand goes on before the sea, which then covers it. At water = 0.2 the rim is
            // about 0.9 and the sea still 0, so sand shows; at 0.5 the sea is fully opaque and
            // hides what is left of the rim.
            const double rim = smooth(0.0, 0.25, water) * (1.0 - smooth(0.25, 0.6, water));
            col = art::mix(col, art::hex(0xF4E6BC), rim * 0.7);
            col = art::mix(col, sea, smooth(0.2, 0.5, water));
        }
        return col;
    });
}

// Flat details on the ground: flowers on the meadow, the river lands' fields, ripples on the
// water, stars of frost in the north.
void paint_ground_details(canvas& c) {
    cairo_t* cr = c.cr();
    // The seed is fixed, so each run gives the same picture. One sequence serves both loops below,
    // and an extra draw anywhere moves all that comes after it.
    scatter s(21);
    // This counts attempts, not details: points near the road, in water or close to a border
    // between lands are dropped, so fewer are drawn.
    for (int i = 0; i < 2600; ++i) {
        const double x = s.next() * W, y = s.next() * H;
        double share = 0.0;
        const int l = land_at(x, y, &share);
        if (road().at(x, y) < 18.0 || water_at(x, y) > 0.1 || share < 0.6)
            continue;
        if (l == meadow || l == citadel) {
            const rgba petal = s.next() < 0.5 ? rgba{1.0, 0.97, 0.86, 0.85} : rgba{0.84, 0.74, 1.0, 0.8};
            cairo_arc(cr, x, y, s.between(1.0, 2.0), 0, 2 * M_PI);
            art::set_colour(cr, petal);
            cairo_fill(cr);
        } else if (l == river && s.next() < 0.25) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, s.between(-0.4, 0.4));
            const double w = s.between(26, 44), h = s.between(16, 26);
            cairo_rectangle(cr, -w / 2, -h / 2, w, h);
            art::set_colour(cr, s.next() < 0.5 ? art::hex(0xD8C860, 0.35) : art::hex(0x4E8A2E, 0.35));
            cairo_fill(cr);
            // Furrows 4 pixels apart, starting 3 inside the upper edge. They are drawn in the
            // field's own turned coordinates, so they run along it at whatever angle it has.
            for (double fy = -h / 2 + 3; fy < h / 2; fy += 4) {
                cairo_move_to(cr, -w / 2, fy);
                cairo_line_to(cr, w / 2, fy);
            }
            cairo_set_line_width(cr, 0.8);
            art::set_colour(cr, rgba{0.2, 0.25, 0.05, 0.18});
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    for (int i = 0; i < 900; ++i) {
        const double x = s.next() * W, y = s.next() * H;
        // Only well inside the water, past the sand and the shallow shore, so that no ripple runs
        // onto the beach.
        if (water_at(x, y) < 0.8)
            continue;
        const double w = s.between(6, 14);
        cairo_move_to(cr, x - w, y);
        cairo_curve_to(cr, x - w / 2, y - 3, x + w / 2, y - 3, x + w, y);
        cairo_set_line_width(cr, 1.2);
        art::set_colour(cr, rgba{1, 1, 1, 0.35});
        cairo_stroke(cr);
    }
}

// The circle is stretched by the scale and the state restored before the colour is set. Cairo
// keeps the current path across a restore, so the ellipse survives while the gradient is laid out
// in plain coordinates. `rx` and `ry` must not be zero, as cairo can't use such a scale.
void shadow_ellipse(cairo_t* cr, double x, double y, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    art::set_radial(cr, x, y, std::max(rx, ry), {{0.0, rgba{0.02, 0.04, 0.05, alpha}}, {1.0, rgba{0.02, 0.04, 0.05, 0}}});
    cairo_fill(cr);
}

// (x, y) is the foot of the trunk and `r` the measure for the rest; the crown reaches 1.92r above
// it, about 21 pixels for r = 11. The shadow lies to the right, away from the light at the top
// left.
void draw_tree(cairo_t* cr, double x, double y, double r, const rgba& leaf) {
    shadow_ellipse(cr, x + r * 0.5, y + r * 0.2, r * 1.2, r * 0.6, 0.45);
    cairo_rectangle(cr, x - r * 0.12, y - r * 0.5, r * 0.24, r * 0.6);
    art::set_colour(cr, art::hex(0x4A3020));
    cairo_fill(cr);
    // Each row is the shift across, the shift down and the radius, in units of `r`. The upper ball
    // comes last and overlaps the two lower ones.
    const double offsets[][3] = {{-0.45, -0.75, 0.62}, {0.45, -0.8, 0.6}, {0.0, -1.2, 0.72}};
    for (const auto& o : offsets) {
        const double cx = x + o[0] * r, cy = y + o[1] * r, rr = o[2] * r;
        cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
        art::set_radial(cr, cx - rr * 0.35, cy - rr * 0.4, 0.0, cx, cy, rr,
                        {{0.0, art::shade(leaf, 0.35)}, {0.6, leaf}, {1.0, art::shade(leaf, -0.45)}});
        cairo_fill(cr);
    }
}

void draw_pine(cairo_t* cr, double x, double y, double h, bool snow) {
    shadow_ellipse(cr, x + h * 0.25, y + h * 0.05, h * 0.45, h * 0.2, 0.4);
    for (int k = 0; k < 3; ++k) {
        // Each tier starts lower and is wider than the one before, and is painted over its lower
        // part. The last one ends 0.21h below `y`, so `y` lies inside the tree and not at its
        // lower edge.
        const double top = y - h + k * h * 0.25, base = y - h * 0.35 + k * h * 0.28, half = h * (0.22 + 0.09 * k);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, base);
        cairo_line_to(cr, x - half, base);
        cairo_close_path(cr);
        art::set_linear(cr, x - half, 0, x + half, 0, {{0.0, art::hex(0x3E7A4A)}, {1.0, art::hex(0x173A28)}});
        cairo_fill(cr);
        if (snow) {
            // The cap covers the upper half of the tier and is uneven: its right corner lies on
            // the slope, while the left one hangs a little over it.
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x + half * 0.45, top + (base - top) * 0.45);
            cairo_line_to(cr, x - half * 0.6, top + (base - top) * 0.5);
            cairo_close_path(cr);
            art::set_colour(cr, rgba{0.96, 0.98, 1.0, 0.95});
            cairo_fill(cr);
        }
    }
}

// `w` is half the width of the foot. The edge from the tip to x + 0.15w parts a light left face
// from a dark right one, in keeping with light from the top left.
void draw_peak(cairo_t* cr, double x, double y, double h) {
    const double w = h * 0.9;
    shadow_ellipse(cr, x + w * 0.2, y, w * 0.7, h * 0.12, 0.35);
    cairo_move_to(cr, x - w, y);
    cairo_line_to(cr, x, y - h);
    cairo_line_to(cr, x + w * 0.15, y);
    cairo_close_path(cr);
    art::set_linear(cr, 0, y - h, 0, y, {{0.0, art::hex(0xC8C0B4)}, {1.0, art::hex(0x8A8074)}});
    cairo_fill(cr);
    cairo_move_to(cr, x, y - h);
    cairo_line_to(cr, x + w, y);
    cairo_line_to(cr, x + w * 0.15, y);
    cairo_close_path(cr);
    art::set_linear(cr, 0, y - h, 0, y, {{0.0, art::hex(0x7A7068)}, {1.0, art::hex(0x4A4440)}});
    cairo_fill(cr);
    // The snow's corners stay just inside the slopes: on the right it reaches 0.32w where the rock
    // is 0.36w wide, so no white sticks out past the mountain.
    cairo_move_to(cr, x, y - h);
    cairo_line_to(cr, x + w * 0.32, y - h * 0.64);
    cairo_line_to(cr, x + w * 0.1, y - h * 0.7);
    cairo_line_to(cr, x - w * 0.12, y - h * 0.6);
    cairo_line_to(cr, x - w * 0.36, y - h * 0.62);
    cairo_close_path(cr);
    art::set_colour(cr, rgba{0.97, 0.98, 1.0, 1.0});
    cairo_fill(cr);
}

void draw_crystal(cairo_t* cr, double x, double y, double h, const rgba& colour) {
    shadow_ellipse(cr, x + h * 0.2, y, h * 0.45, h * 0.14, 0.35);
    // Three prisms, the outer two at 0.7 of the height and leaning out by 0.35 radians. Moving to
    // the foot before turning makes each lean about its own foot; the gradient and the bright line
    // are set in the same turned frame and lean with it.
    for (int k = -1; k <= 1; ++k) {
        const double lean = k * 0.35, hh = h * (k == 0 ? 1.0 : 0.7), w = h * 0.16;
        cairo_save(cr);
        cairo_translate(cr, x + k * w * 1.2, y);
        cairo_rotate(cr, lean);
        cairo_move_to(cr, -w, 0);
        cairo_line_to(cr, -w, -hh * 0.75);
        cairo_line_to(cr, 0, -hh);
        cairo_line_to(cr, w, -hh * 0.75);
        cairo_line_to(cr, w, 0);
        cairo_close_path(cr);
        art::set_linear(cr, -w, 0, w, 0, {{0.0, art::shade(colour, 0.5)}, {0.5, colour}, {1.0, art::shade(colour, -0.4)}});
        cairo_fill(cr);
        cairo_move_to(cr, -w * 0.4, -hh * 0.1);
        cairo_line_to(cr, -w * 0.4, -hh * 0.8);
        cairo_set_line_width(cr, 1.2);
        art::set_colour(cr, rgba{1, 1, 1, 0.6});
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void draw_stone(cairo_t* cr, double x, double y, double h) {
    shadow_ellipse(cr, x + h * 0.3, y, h * 0.5, h * 0.15, 0.4);
    // rounded() returns a shape, and calling it with `cr` at once adds its path for the fill
    // below. The stone stands on `y`, which also makes `y` the right value to sort by in
    // paint_standing.
    gui_content::rounded(x - h * 0.22, y - h, h * 0.44, h, h * 0.18)(cr);
    art::set_linear(cr, x - h * 0.22, 0, x + h * 0.22, 0, {{0.0, art::hex(0xB8B4C4)}, {1.0, art::hex(0x5E5A6C)}});
    cairo_fill(cr);
}

// Five blades fan out from roots 2 pixels apart to tips 5 apart, stroked as one path. These
// spreads are fixed in pixels; only the height follows `h`.
void draw_reed(cairo_t* cr, double x, double y, double h) {
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, x + k * 2.0, y);
        cairo_curve_to(cr, x + k * 2.5, y - h * 0.5, x + k * 4.0, y - h * 0.8, x + k * 5.0, y - h);
    }
    cairo_set_line_width(cr, 1.4);
    art::set_colour(cr, art::hex(0x9AA868));
    cairo_stroke(cr);
    cairo_arc(cr, x, y - h * 0.9, 2.0, 0, 2 * M_PI);
    art::set_colour(cr, art::hex(0x6A4A2A));
    cairo_fill(cr);
}

void draw_palm(cairo_t* cr, double x, double y, double h) {
    shadow_ellipse(cr, x + h * 0.3, y, h * 0.4, h * 0.12, 0.35);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + h * 0.1, y - h * 0.4, x + h * 0.05, y - h * 0.7, x + h * 0.15, y - h);
    cairo_set_line_width(cr, h * 0.08);
    art::set_colour(cr, art::hex(0x8A6236));
    cairo_stroke(cr);
    for (int k = 0; k < 5; ++k) {
        // (tx, ty) must match the end of the trunk's curve above, or the fronds would hang beside
        // it. The angles fan out 0.7 radians apart around straight up, and each frond then droops
        // to 0.15h below the crown.
        const double a = -M_PI / 2 + (k - 2) * 0.7, tx = x + h * 0.15, ty = y - h;
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, tx + std::cos(a) * h * 0.3, ty + std::sin(a) * h * 0.3 - h * 0.1,
                       tx + std::cos(a) * h * 0.5, ty + std::sin(a) * h * 0.2, tx + std::cos(a) * h * 0.55,
                       ty + h * 0.15);
        cairo_set_line_width(cr, h * 0.09);
        art::set_colour(cr, art::hex(0x2E8A3A));
        cairo_stroke(cr);
    }
}

// The road: a soft shadow, a dark verge, the packed sand and a pale worn middle, with pebbles.
void paint_road(canvas& c) {
    // points[0] is read without a check, so the road must have at least one point.
    const std::vector<art::point>& points = gui_content::map_road();
    // A stroke uses up the path, so it is traced afresh for the shadow and for each band.
    auto trace = [&](cairo_t* cr) {
        cairo_move_to(cr, points[0].x, points[0].y);
        for (const art::point& p : points)
            cairo_line_to(cr, p.x, p.y);
    };
    // The shadow has its own canvas because blur() works on the whole of it; on `c` it would
    // soften what is already painted there.
    canvas shade(W, H);
    cairo_t* s = shade.cr();
    trace(s);
    cairo_set_line_cap(s, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(s, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(s, 26.0);
    art::set_colour(s, rgba{0.05, 0.04, 0.02, 0.45});
    cairo_stroke(s);
    shade.blur(5.0);
    c.draw(shade, 2.0, 3.0);
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const struct {
        double width;
        rgba colour;
    } bands[] = {{21.0, art::hex(0x6A4A2A)}, {16.0, art::hex(0xC9A46A)}, {7.0, art::hex(0xE8D2A0)}};
    // From wide to narrow, each band covering the middle of the last. What stays visible is 2.5
    // pixels of verge and 4.5 of sand on either side of the worn strip.
    for (const auto& b : bands) {
        trace(cr);
        cairo_set_line_width(cr, b.width);
        art::set_colour(cr, b.colour);
        cairo_stroke(cr);
    }
    scatter s2(41);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        for (int k = 0; k < 2; ++k) {
            const double t = s2.next();
            const double x = points[i].x + (points[i + 1].x - points[i].x) * t + s2.between(-6, 6);
            const double y = points[i].y + (points[i + 1].y - points[i].y) * t + s2.between(-6, 6);
            cairo_arc(cr, x, y, s2.between(0.8, 1.8), 0, 2 * M_PI);
            art::set_colour(cr, rgba{0.42, 0.3, 0.18, 0.5});
            cairo_fill(cr);
        }
}

// Everything that stands up from the ground, placed away from the road and the water, drawn from
// the top of the screen down so that nearer things overlap farther ones.
void paint_standing(canvas& c) {
    // (x, y) is the point on the ground where the thing stands; `size` scales both its picture and
    // the clearance it needs from the road.
    struct thing {
        double x, y;
        int land;
        double size;
    };
    std::vector<thing> things;
    scatter s(61);
    // How many things each land may still get, in the order of the enum, 362 in all. It counts
    // down as they are placed.
    int wanted[] = {10, 120, 34, 26, 10, 14, 60, 30, 40, 18};
    // The limit on tries ends the loop even where a land has no room left for its number, in which
    // case it simply gets fewer.
    for (int tries = 0; tries < 40000; ++tries) {
        const double x = s.between(30, W - 30), y = s.between(80, H - 20);
        double share = 0.0;
        const int l = land_at(x, y, &share);
        // Drawn before the tests below, so a rejected try uses up as many random numbers as an
        // accepted one, and changing a clearance doesn't change the places tried later.
        const double size = s.between(0.75, 1.25);
        // Scaled by the size in the test below: a peak of size 1.2 needs 60 pixels to the road.
        const double clear = l == peaks ? 50.0 : l == woods ? 24.0 : 30.0;
        if (share < 0.55 || road().at(x, y) < clear * size || water_at(x, y) > 0.02 || wanted[l] <= 0)
            continue;
        bool crowded = false;
        // The spacing depends on the new thing's land but is held against things of all lands.
        // Woods allow 13 pixels, so crowns overlap into a forest; peaks need 46.
        for (const thing& t : things)
            if (std::hypot(t.x - x, t.y - y) < (l == woods ? 13.0 : l == peaks ? 46.0 : 24.0))
                crowded = true;
        if (crowded)
            continue;
        things.push_back({x, y, l, size});
        --wanted[l];
    }
    // `y` is where a thing meets the ground, so a larger one is nearer to the viewer and has to be
    // drawn later.
    std::sort(things.begin(), things.end(), [](const thing& a, const thing& b) { return a.y < b.y; });
    cairo_t* cr = c.cr();
    for (const thing& t : things) {
        switch (t.land) {
        case meadow: draw_stone(cr, t.x, t.y, 18 * t.size); break;
        case woods: draw_tree(cr, t.x, t.y, 11 * t.size, art::hex(t.size > 1.0 ? 0x2F6A2C : 0x3C8036)); break;
        case crystal: draw_crystal(cr, t.x, t.y, 20 * t.size, art::hex(t.size > 1.0 ? 0xB89CF2 : 0x7CD8F0)); break;
        case river: draw_tree(cr, t.x, t.y, 9 * t.size, art::hex(0x4E9A3A)); break;
        case desert: draw_palm(cr, t.x, t.y, 26 * t.size); break;
        case coast: draw_palm(cr, t.x, t.y, 24 * t.size); break;
        case frozen: draw_pine(cr, t.x, t.y, 30 * t.size, true); break;
        case peaks: draw_peak(cr, t.x, t.y, 56 * t.size); break;
        case fen: draw_reed(cr, t.x, t.y, 16 * t.size); break;
        default: draw_tree(cr, t.x, t.y, 10 * t.size, art::hex(0x5AA83E)); break;
        }
    }
}

// The ground comes first because it sets each pixel, fully opaque; details painted before it would
// be lost.
ImageLib::Image land_picture() {
    canvas c(W, H);
    paint_ground(c);
    paint_ground_details(c);
    return c.to_image();
}

// Nothing fills this canvas, so it stays transparent between the road and the things and the
// layers underneath show through. The road is painted first, so that trees and peaks can overlap
// it.
ImageLib::Image foreground_picture() {
    canvas c(W, H);
    paint_road(c);
    paint_standing(c);
    // The citadel waits at the road's end, the moon gate's stones at its start.
    const art::point end = gui_content::map_checkpoint_point(gui_content::map_checkpoints - 1);
    gui_content::paint_castle(c, end.x - 50.0, end.y - 28.0, 0.55, art::hex(0x5A5478), true);
    const art::point start = gui_content::map_checkpoint_point(0);
    cairo_t* cr = c.cr();
    for (int k = -1; k <= 1; k += 2)
        draw_stone(cr, start.x + k * 40.0, start.y - 20.0, 30.0);
    return c.to_image();
}

ImageLib::Image flash_picture() {
    canvas c(64, 64);
    art::soft_glow(c.cr(), 32, 32, 30, rgba{1.0, 0.9, 0.55, 0.75}, 0.05);
    art::twinkle(c.cr(), 32, 32, 24, rgba{1.0, 0.98, 0.85, 1.0}, 0.3);
    return c.to_image();
}

// Four wing beats of a gull flying to the left, or mirrored to the right.
ImageLib::Image bird_picture(bool to_right) {
    // The number of cels must agree with the 4 given for both birds in map_art().
    constexpr int cw = 40, ch = 28, cels = 4;
    canvas c(cw * cels, ch);
    cairo_t* cr = c.cr();
    // The height of the wing tips, negative being up: raised, nearly level, lowered, nearly level.
    // The fourth equals the second, so the beat loops without a jump.
    const double lifts[cels] = {-0.9, -0.2, 0.55, -0.2};
    for (int k = 0; k < cels; ++k) {
        cairo_save(cr);
        cairo_translate(cr, k * cw + cw / 2.0, ch / 2.0 + 2.0);
        // Mirrored after moving to the middle of the cel, so that each bird flips in place and the
        // cels keep their order in the strip.
        if (to_right)
            cairo_scale(cr, -1.0, 1.0);
        const double lift = lifts[k] * 10.0;
        cairo_move_to(cr, -2, 0);
        cairo_curve_to(cr, -8, lift * 0.6 - 2, -14, lift - 1, -18, lift);
        cairo_curve_to(cr, -12, lift * 0.5 + 2, -6, 3, 0, 3);
        cairo_curve_to(cr, 6, 3, 12, lift * 0.5 + 2, 18, lift);
        cairo_curve_to(cr, 14, lift - 1, 8, lift * 0.6 - 2, 2, 0);
        cairo_close_path(cr);
        art::set_colour(cr, art::hex(0x2A2838, 0.9));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_scale(cr, 1.0, 0.55);
        cairo_arc(cr, -1, 3, 5.5, 0, 2 * M_PI);
        cairo_restore(cr);
        art::set_colour(cr, art::hex(0xE8E4F0));
        cairo_fill(cr);
        cairo_arc(cr, -6, 0, 2.4, 0, 2 * M_PI);
        art::set_colour(cr, art::hex(0xE8E4F0));
        cairo_fill(cr);
        cairo_move_to(cr, -8.2, 0.2);
        cairo_line_to(cr, -11, 1.0);
        cairo_line_to(cr, -8.2, 1.4);
        art::set_colour(cr, art::hex(0xF0A030));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return c.to_image();
}

// A cloud layer: a few soft clouds with their shadows on the land below.
ImageLib::Image cloud_picture(int layer) {
    canvas shadow(W, H), clouds(W, H);
    // Each layer has its own seed and so its own clouds; the even layers hold two and the odd ones
    // three.
    scatter s(300 + uint32_t(layer));
    const int count = 2 + layer % 2;
    for (int i = 0; i < count; ++i) {
        const double cx = s.between(120, W - 120), cy = s.between(120, H - 140), size = s.between(0.8, 1.3);
        for (int k = 0; k < 14; ++k) {
            const double x = cx + s.between(-90, 90) * size, y = cy + s.between(-22, 22) * size;
            // Puffs shrink away from the cloud's centre, which tapers its ends: at size 1, one
            // that lies 75 pixels to the side has half its radius.
            const double r = s.between(22, 42) * size * (1.0 - std::fabs(x - cx) / (150 * size));
            if (r <= 4)
                continue;
            cairo_arc(shadow.cr(), x + 40, y + 60, r, 0, 2 * M_PI);
            art::set_colour(shadow.cr(), rgba{0.05, 0.06, 0.12, 0.22});
            cairo_fill(shadow.cr());
            cairo_arc(clouds.cr(), x, y, r, 0, 2 * M_PI);
            art::set_radial(clouds.cr(), x - r * 0.3, y - r * 0.5, 0.0, x, y, r,
                            {{0.0, rgba{1, 1, 1, 0.95}}, {0.7, rgba{0.93, 0.94, 1.0, 0.9}}, {1.0, rgba{0.78, 0.8, 0.92, 0.85}}});
            cairo_fill(clouds.cr());
        }
    }
    // Shadows and clouds are kept apart until here because they need different blurs. The clouds
    // are then laid over the shadows, so `shadow` ends up holding the finished layer.
    shadow.blur(14.0);
    clouds.blur(3.0);
    shadow.draw(clouds, 0, 0);
    return shadow.to_image();
}

// The frame: a darkened edge, a gilded rim with jewelled corners and the banner behind the
// map's two texts.
ImageLib::Image frame_picture() {
    canvas c(W, H);
    cairo_t* cr = c.cr();
    // Clear out to 0.45 of the height from the centre and darker from there on, so the middle of
    // the map keeps its colours.
    art::set_radial(cr, W / 2.0, H / 2.0, H * 0.45, W / 2.0, H / 2.0, W * 0.72,
                    {{0.0, rgba{0, 0, 0, 0}}, {1.0, rgba{0.03, 0.01, 0.08, 0.32}}});
    cairo_paint(cr);
    const art::shape outer = gui_content::rounded(4, 4, W - 8, H - 8, 14);
    const art::shape inner = gui_content::rounded(16, 16, W - 32, H - 32, 8);
    gui_content::gold_rim(c, outer, inner, 0, H);
    // The jewels sit on the rim's corners and are drawn after it, so they hide its bends.
    for (const art::point corner : {art::point{18, 18}, art::point{W - 18.0, 18}, art::point{18, H - 18.0},
                                    art::point{W - 18.0, H - 18.0}}) {
        const art::shape jewel = gui_content::circle(corner.x, corner.y, 13);
        gui_content::gilded(c, jewel, gui_content::circle(corner.x, corner.y, 9), corner.y - 13, corner.y + 13, 2.0,
                            [&](cairo_t* ctx) {
                                art::set_radial(ctx, corner.x - 3, corner.y - 3, 0, corner.x, corner.y, 9,
                                                {{0.0, art::hex(0xF0B8FF)}, {1.0, art::hex(0x6A2A9A)}});
                            });
    }
    // The banner's place is given in plain numbers, centred on x = 512, and doesn't follow W. Its
    // rim below is the same shape drawn in by 3 pixels on each side, with the radius cut from 22
    // to 19 to keep the border even.
    const art::shape banner = gui_content::rounded(282, 18, 460, 50, 22);
    art::drop_shadow(c, banner, 0, 4, 6, rgba{0, 0, 0, 0.5});
    gui_content::fill(cr, banner, [](cairo_t* ctx) {
        art::set_linear(ctx, 0, 18, 0, 68, {{0.0, art::hex(0x2E2660, 0.88)}, {1.0, art::hex(0x161036, 0.88)}});
    });
    gui_content::gold_rim(c, banner, gui_content::rounded(285, 21, 454, 44, 19), 18, 68);
    return c.to_image();
}

ImageLib::Image passed_picture() {
    canvas c(30, 30);
    art::soft_glow(c.cr(), 15, 15, 15, rgba{1.0, 0.8, 0.35, 0.6}, 0.1);
    gui_content::gilded(c, gui_content::circle(15, 15, 9), gui_content::circle(15, 15, 6), 6, 24, 1.5, [](cairo_t* ctx) {
        art::set_radial(ctx, 13, 13, 0, 15, 15, 6, {{0.0, art::hex(0xFFF6C8)}, {1.0, art::hex(0xE89A20)}});
    });
    return c.to_image();
}

ImageLib::Image glint_picture() {
    canvas c(44, 44);
    art::soft_glow(c.cr(), 22, 22, 20, rgba{1.0, 0.95, 0.7, 0.7}, 0.1);
    art::twinkle(c.cr(), 22, 22, 20, rgba{1, 1, 0.92, 1}, 0.0);
    return c.to_image();
}

ImageLib::Image ahead_picture() {
    canvas c(24, 24);
    // The disc ends 4 pixels short of the canvas edge, which leaves room for the drop shadow. The
    // inner shadow on a smaller circle makes the middle look hollow.
    const art::shape disc = gui_content::circle(12, 12, 8);
    art::drop_shadow(c, disc, 1, 2, 2, rgba{0, 0, 0, 0.5});
    gui_content::fill(c.cr(), disc, [](cairo_t* ctx) {
        art::set_radial(ctx, 10, 9, 0, 12, 12, 8, {{0.0, art::hex(0x9A94A8)}, {1.0, art::hex(0x4A4658)}});
    });
    art::inner_shadow(c, gui_content::circle(12, 12, 5), 0, 1.5, 1.5, rgba{0, 0, 0, 0.6});
    return c.to_image();
}

} // namespace

const std::vector<art_image>& map_art() {
    static const std::vector<art_image> list = [] {
        // Pictures are matched to names by position, so this function depends on the order of
        // map_image_names(), which must hold at least 14 entries as the index isn't checked.
        const std::vector<std::string>& n = gui_content::map_image_names();
        std::vector<art_image> images = {
            {n[0], land_picture},
            {n[1], foreground_picture},
            {n[2], flash_picture},
            {n[3], [] { return bird_picture(false); }, 1, 4, 1, 0.12},
            {n[4], [] { return bird_picture(true); }, 1, 4, 1, 0.12},
        };
        // The clouds take positions 5 to 8. `k` is copied into the lambda, which is called after
        // the loop has ended.
        for (int k = 0; k < 4; ++k)
            images.push_back({n[size_t(5 + k)], [k] { return cloud_picture(k); }});
        images.push_back({n[9], frame_picture});
        images.push_back({n[11], passed_picture});
        images.push_back({n[12], glint_picture});
        images.push_back({n[13], ahead_picture});
        return images;
    }();
    return list;
}
