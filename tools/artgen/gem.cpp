#include "tools/artgen/gem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/artgen/effects.h"

namespace art {

namespace {

// Light falls from the top left, a little more from above.
constexpr point light = {-0.6, -0.8};

point normalised(point p) {
    const double length = std::hypot(p.x, p.y);
    return length > 0.0 ? point{p.x / length, p.y / length} : point{0.0, 0.0};
}

point midpoint(point a, point b) {
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

point towards(point from, point to, double t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

// How much a facet whose surface tilts toward `direction` (from the gem's centre) catches the
// light: `steepness` is how far it leans out of the table's plane. Facets turned away pick up a
// little light again, as the stone throws it back through its body.
double facet_light(point direction, double steepness, double variation) {
    const point d = normalised(direction);
    const double facing = d.x * light.x + d.y * light.y;
    const double reflected = std::max(0.0, -facing - 0.45) * 0.9;
    return steepness * (0.85 * facing + reflected) + variation;
}

// The facet colour for a brightness of -1 (deep shadow) to 1 (full light). Light keeps the hue
// and only its brightest part turns toward white; shade keeps the colour saturated.
rgba facet_colour(const rgba& base, double brightness) {
    const rgba deep = {base.r * 0.28, base.g * 0.28, base.b * 0.3, 1.0};
    const double peak = std::max({base.r, base.g, base.b, 1e-6});
    const rgba bright = {std::min(1.0, base.r / peak), std::min(1.0, base.g / peak), std::min(1.0, base.b / peak), 1.0};
    if (brightness < 0.0)
        return mix(base, deep, std::min(-brightness, 1.0));
    if (brightness < 0.6)
        return mix(base, mix(bright, hex(0xFFFFFF), 0.15), brightness / 0.6);
    return mix(mix(bright, hex(0xFFFFFF), 0.15), hex(0xFFFFFF), std::min(1.0, (brightness - 0.6) / 0.4) * 0.7);
}

// One flat face of the cut and how much light it catches (-1..1).
struct facet {
    std::vector<point> corners;
    double light;
};

void draw_facets(cairo_t* cr, const std::vector<facet>& facets, const rgba& base) {
    for (const facet& f : facets) {
        polygon(cr, f.corners);
        set_colour(cr, facet_colour(base, f.light));
        cairo_fill_preserve(cr);
        // A hairline of the facet's own colour closes the seams the anti-aliasing leaves.
        cairo_set_line_width(cr, 0.35);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    for (const facet& f : facets)
        polygon(cr, f.corners);
    set_colour(cr, hex(0xFFFFFF, 0.2));
    cairo_set_line_width(cr, 0.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The facet turned most toward the light flashes.
    const auto brightest = std::max_element(facets.begin(), facets.end(),
                                            [](const facet& a, const facet& b) { return a.light < b.light; });
    if (brightest != facets.end()) {
        polygon(cr, brightest->corners);
        set_colour(cr, hex(0xFFFFFF, 0.5));
        cairo_fill(cr);
    }
}

// The table: the flat top face, light at the top left, dark across its middle where it looks
// down into the stone, and lit again at the far side by the light the stone throws back.
void fill_table(cairo_t* cr, const std::vector<point>& table, const rgba& base, double cx, double cy, double radius) {
    polygon(cr, table);
    set_linear(cr, cx - radius * 0.6, cy - radius * 0.6, cx + radius * 0.5, cy + radius * 0.5,
               {{0.0, facet_colour(base, 0.5)}, {0.5, facet_colour(base, -0.3)}, {1.0, facet_colour(base, 0.1)}});
    cairo_fill(cr);
    polygon(cr, table);
    set_radial(cr, cx + radius * 0.18, cy + radius * 0.22, radius * 0.45,
               {{0.0, with_alpha(shade(base, 0.45), 0.55)}, {1.0, with_alpha(shade(base, 0.45), 0.0)}});
    cairo_fill(cr);
}

// Girdle triangles, kites and star facets between the outline and a smaller table.
std::vector<facet> brilliant_facets(const std::vector<point>& outline, const std::vector<point>& table, point centre) {
    const size_t n = outline.size();
    std::vector<point> inner(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        inner[i] = towards(midpoint(outline[i], outline[j]), midpoint(table[i], table[j]), 0.45);
    }
    auto from_centre = [&](point p) { return point{p.x - centre.x, p.y - centre.y}; };
    std::vector<facet> facets;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n, h = (i + n - 1) % n;
        const double alternate = i % 2 == 0 ? 0.14 : -0.14;
        facets.push_back({{outline[i], outline[j], inner[i]},
                          facet_light(from_centre(midpoint(outline[i], outline[j])), 1.0, alternate)});
        facets.push_back({{table[i], inner[h], outline[i], inner[i]}, facet_light(from_centre(outline[i]), 0.75, -alternate)});
        facets.push_back({{table[i], inner[i], table[j]}, facet_light(from_centre(midpoint(table[i], table[j])), 0.45, alternate)});
    }
    return facets;
}

// Concentric rings of trapezoids stepping down from the table to the outline.
std::vector<facet> step_facets(const std::vector<std::vector<point>>& rings, point centre) {
    std::vector<facet> facets;
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        const auto& outer = rings[k];
        const auto& inner = rings[k + 1];
        const double steepness = 1.0 - 0.35 * double(k);
        for (size_t i = 0; i < outer.size(); ++i) {
            const size_t j = (i + 1) % outer.size();
            const point mid = midpoint(outer[i], outer[j]);
            facets.push_back({{outer[i], outer[j], inner[j], inner[i]},
                              facet_light({mid.x - centre.x, mid.y - centre.y}, steepness, k % 2 ? 0.08 : -0.06)});
        }
    }
    return facets;
}

void draw_pearl(canvas& target, const rgba& base, double cx, double cy, double radius) {
    cairo_t* cr = target.cr();
    auto disc = [&] { cairo_arc(cr, cx, cy, radius, 0.0, 2.0 * std::numbers::pi); };
    disc();
    set_radial(cr, cx - radius * 0.3, cy - radius * 0.35, 0.0, cx, cy, radius,
               {{0.0, hex(0xFFFFFF)}, {0.35, shade(base, 0.55)}, {0.8, base}, {1.0, shade(base, -0.3)}});
    cairo_fill(cr);
    // Nacre: rose and green tints in a ring toward the edge.
    disc();
    set_radial(cr, cx - radius * 0.1, cy - radius * 0.1, radius * 0.45, cx, cy, radius,
               {{0.0, hex(0xFFB4DC, 0.0)}, {0.45, hex(0xFFB4DC, 0.3)}, {0.75, hex(0xB4F0DC, 0.22)}, {1.0, hex(0xA0B4FF, 0.1)}});
    cairo_fill(cr);
    // The shaded side, away from the light.
    disc();
    set_radial(cr, cx - radius * 0.45, cy - radius * 0.5, radius * 0.9, cx - radius * 0.2, cy - radius * 0.25, radius * 1.5,
               {{0.0, hex(0x50466E, 0.0)}, {1.0, hex(0x50466E, 0.55)}});
    cairo_fill(cr);
    // Light thrown back from the board below.
    disc();
    set_radial(cr, cx + radius * 0.15, cy + radius * 0.8, 0.0, cx + radius * 0.15, cy + radius * 0.8, radius * 0.55,
               {{0.0, hex(0xFFFFFF, 0.5)}, {1.0, hex(0xFFFFFF, 0.0)}});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius - 0.5, 0.0, 2.0 * std::numbers::pi);
    set_colour(cr, hex(0x3C3450, 0.85));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The window's reflection: a bright soft-edged spot.
    cairo_save(cr);
    cairo_translate(cr, cx - radius * 0.34, cy - radius * 0.4);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1.0, 0.6);
    cairo_arc(cr, 0.0, 0.0, radius * 0.32, 0.0, 2.0 * std::numbers::pi);
    set_radial(cr, 0.0, 0.0, radius * 0.32, {{0.0, hex(0xFFFFFF, 1.0)}, {0.5, hex(0xFFFFFF, 0.85)}, {1.0, hex(0xFFFFFF, 0.0)}});
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

std::vector<point> gem_outline(gem_cut cut, double cx, double cy, double radius) {
    const double r = radius;
    switch (cut) {
    case gem_cut::round:
        return regular_polygon(16, cx, cy, r * 0.98, std::numbers::pi / 16.0);
    case gem_cut::emerald: {
        const double w = r * 0.76, h = r * 0.97, c = r * 0.3;
        return {{cx - w + c, cy - h}, {cx + w - c, cy - h}, {cx + w, cy - h + c}, {cx + w, cy + h - c},
                {cx + w - c, cy + h}, {cx - w + c, cy + h}, {cx - w, cy + h - c}, {cx - w, cy - h + c}};
    }
    case gem_cut::hexagon:
        return regular_polygon(6, cx, cy, r * 1.02);
    case gem_cut::kite:
        return {{cx, cy - r * 1.02}, {cx + r * 0.86, cy}, {cx, cy + r * 1.02}, {cx - r * 0.86, cy}};
    case gem_cut::trillion: {
        // A triangle point up, its corners cut; its box is centred on the gem's centre.
        const double R = r * 1.24;
        const std::vector<point> corners = regular_polygon(3, cx, cy + R / 4.0 + r * 0.04, R);
        std::vector<point> out;
        for (size_t i = 0; i < 3; ++i) {
            const point prev = corners[(i + 2) % 3], here = corners[i], next = corners[(i + 1) % 3];
            out.push_back(towards(here, prev, 0.16));
            out.push_back(towards(here, next, 0.16));
        }
        return out;
    }
    case gem_cut::star:
        return star_points(5, cx, cy + r * 0.08, r * 1.05, r * 0.52);
    case gem_cut::pearl:
        return regular_polygon(48, cx, cy, r * 0.9);
    }
    return {};
}

void draw_gem(canvas& target, const gem_style& style, double cx, double cy, double radius, double glint_at) {
    cairo_t* cr = target.cr();
    const std::vector<point> outline = gem_outline(style.cut, cx, cy, radius);
    const shape outline_shape = [&outline](cairo_t* c) { polygon(c, outline); };
    const rgba& base = style.colour;
    const point centre = {cx, cy};

    drop_shadow(target, outline_shape, radius * 0.03, radius * 0.08, radius * 0.07, hex(0x000000, 0.6));

    // Where the window's reflection twinkles: on the table, toward the light.
    point sparkle = {cx - radius * 0.36, cy - radius * 0.42};
    cairo_save(cr);
    if (style.cut == gem_cut::pearl) {
        draw_pearl(target, base, cx, cy, radius * 0.9);
    } else {
        // The table leans toward the light, which gives the stone its depth.
        const double lean_x = -radius * 0.035, lean_y = -radius * 0.05;
        std::vector<facet> facets;
        std::vector<point> table;
        if (style.cut == gem_cut::emerald || style.cut == gem_cut::kite) {
            const std::vector<std::vector<point>> rings = {outline, scaled(outline, cx, cy, 0.8, lean_x * 0.5, lean_y * 0.5),
                                                           scaled(outline, cx, cy, 0.6, lean_x, lean_y)};
            facets = step_facets(rings, centre);
            table = rings.back();
        } else {
            const double size = style.cut == gem_cut::star || style.cut == gem_cut::trillion ? 0.5 : 0.56;
            table = scaled(outline, cx, cy, size, lean_x, lean_y);
            facets = brilliant_facets(outline, table, centre);
        }
        draw_facets(cr, facets, base);
        fill_table(cr, table, base, cx, cy, radius);
        polygon(cr, table);
        set_colour(cr, hex(0xFFFFFF, 0.25));
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
        const point toward_light = *std::min_element(table.begin(), table.end(), [&](point a, point b) {
            return (a.x - cx) * -light.x + (a.y - cy) * -light.y < (b.x - cx) * -light.x + (b.y - cy) * -light.y;
        });
        sparkle = towards(centre, toward_light, 0.62);

        // A soft sheen over the whole stone, light at the top left, shade at the far rim.
        polygon(cr, outline);
        set_radial(cr, cx - radius * 0.35, cy - radius * 0.4, 0.0, cx, cy, radius * 1.05,
                   {{0.0, hex(0xFFFFFF, 0.1)}, {0.5, hex(0xFFFFFF, 0.0)}, {0.8, hex(0x000000, 0.0)}, {1.0, hex(0x000000, 0.3)}});
        cairo_fill(cr);

        // The rim: a dark edge with a thin light line inside it on the lit side.
        polygon(cr, outline);
        set_colour(cr, facet_colour(base, -0.75));
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        polygon(cr, scaled(outline, cx, cy, 1.0 - 1.6 / radius));
        set_linear(cr, cx - radius, cy - radius, cx + radius * 0.4, cy + radius * 0.4,
                   {{0.0, hex(0xFFFFFF, 0.75)}, {1.0, hex(0xFFFFFF, 0.0)}});
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);

        // The gloss of the window on the table.
        cairo_save(cr);
        polygon(cr, table);
        cairo_clip(cr);
        cairo_translate(cr, sparkle.x + radius * 0.12, sparkle.y + radius * 0.1);
        cairo_rotate(cr, -0.65);
        cairo_scale(cr, 1.0, 0.45);
        cairo_arc(cr, 0.0, 0.0, radius * 0.42, 0.0, 2.0 * std::numbers::pi);
        set_radial(cr, 0.0, 0.0, radius * 0.42, {{0.0, hex(0xFFFFFF, 0.5)}, {1.0, hex(0xFFFFFF, 0.0)}});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);

    if (glint_at >= 0.0)
        glint(target, outline_shape, glint_at, radius * 0.28, 1.0, 0.8, hex(0xFFFFFF, 0.6));
    twinkle(cr, sparkle.x, sparkle.y, radius * 0.3, hex(0xFFFFFF, 0.9), 0.0);
}

} // namespace art
