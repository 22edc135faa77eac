/*
 * Turns colours, gradients and lists of points into cairo sources and paths. The path functions
 * only append to the context's current path, so the caller sets a source and fills or strokes
 * afterwards. Both kinds of gradient pass through one helper that settles who owns the pattern.
 * The functions that return points touch no context, and their results can be moved by scaled and
 * then traced by polygon. Font faces are the one thing kept between calls.
 */
#include "tools/artgen/paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace art {

namespace {

void add_stops(cairo_pattern_t* pattern, std::initializer_list<stop> stops) {
    for (const stop& s : stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
}

// Hands the pattern to the context, which keeps its own reference.
void use_pattern(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<stop> stops) {
    add_stops(pattern, stops);
    cairo_set_source(cr, pattern);
    // Gives up the reference made on creation; without this each gradient would leak a pattern.
    cairo_pattern_destroy(pattern);
}

} // namespace

rgba hex(uint32_t rgb, double alpha) {
    // 0x4A1470 becomes 74/255, 20/255 and 112/255; bits above the lowest 24 are ignored.
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

rgba mix(const rgba& from, const rgba& to, double t) {
    // t is not clamped here, so a value outside 0..1 runs past the two colours.
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

rgba shade(const rgba& colour, double amount) {
    // The target keeps the colour's own alpha, so only brightness moves: a channel of 0.4 goes to
    // 0.7 for 0.5 and to 0.2 for -0.5.
    const rgba target = amount >= 0.0 ? rgba{1.0, 1.0, 1.0, colour.a} : rgba{0.0, 0.0, 0.0, colour.a};
    return mix(colour, target, std::clamp(std::abs(amount), 0.0, 1.0));
}

rgba with_alpha(const rgba& colour, double alpha) {
    return {colour.r, colour.g, colour.b, alpha};
}

void set_colour(cairo_t* cr, const rgba& colour) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

void set_linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<stop> stops) {
    use_pattern(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void set_radial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                std::initializer_list<stop> stops) {
    use_pattern(cr, cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1), stops);
}

void set_radial(cairo_t* cr, double cx, double cy, double radius, std::initializer_list<stop> stops) {
    set_radial(cr, cx, cy, 0.0, cx, cy, radius, stops);
}

void rounded_rect(cairo_t* cr, double x, double y, double width, double height, double radius) {
    // Limits the radius to half the shorter side so that opposite corners cannot overlap: a 100 x
    // 20 box asked for 30 gets 10. Width and height must not be negative.
    const double r = std::clamp(radius, 0.0, std::min(width, height) / 2.0);
    constexpr double quarter = std::numbers::pi / 2.0;
    cairo_new_sub_path(cr);
    // The corners run clockwise from the top right, and cairo_arc itself adds the straight side
    // from the end of the previous arc.
    cairo_arc(cr, x + width - r, y + r, r, -quarter, 0.0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0.0, quarter);
    cairo_arc(cr, x + r, y + height - r, r, quarter, 2.0 * quarter);
    cairo_arc(cr, x + r, y + r, r, 2.0 * quarter, 3.0 * quarter);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<point>& points) {
    if (points.empty())
        return;
    // With no current point, the first line_to below acts as a move_to, so no line joins an
    // earlier path.
    cairo_new_sub_path(cr);
    for (const point& p : points)
        cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

std::vector<point> regular_polygon(int corners, double cx, double cy, double radius, double angle) {
    std::vector<point> points;
    for (int i = 0; i < corners; ++i) {
        const double a = angle + 2.0 * std::numbers::pi * i / corners;
        // Sine for x and minus cosine for y put angle 0 at the top, since y grows downward: four
        // corners of radius 10 give (0,-10), (10,0), (0,10), (-10,0).
        points.push_back({cx + radius * std::sin(a), cy - radius * std::cos(a)});
    }
    return points;
}

std::vector<point> star_points(int rays, double cx, double cy, double outer, double inner, double angle) {
    std::vector<point> points;
    for (int i = 0; i < 2 * rays; ++i) {
        // Half the angle between rays per step: five rays give ten points 36 degrees apart, the
        // even ones outer.
        const double a = angle + std::numbers::pi * i / rays;
        const double r = i % 2 == 0 ? outer : inner;
        points.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return points;
}

std::vector<point> scaled(const std::vector<point>& points, double cx, double cy, double factor, double dx,
                          double dy) {
    std::vector<point> out;
    out.reserve(points.size());
    for (const point& p : points)
        out.push_back({cx + (p.x - cx) * factor + dx, cy + (p.y - cy) * factor + dy});
    return out;
}

// The cache keeps the returned face, so callers must not destroy it.
cairo_font_face_t* font_face(const char* file) {
    static FT_Library library = nullptr;
    static std::map<std::string, cairo_font_face_t*> faces;
    const auto found = faces.find(file);
    if (found != faces.end())
        return found->second;
    if (!library && FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* result = nullptr;
    if (FT_New_Face(library, file, 0, &face) == 0)
        result = cairo_ft_font_face_create_for_ft_face(face, 0);
    else
        result = cairo_toy_font_face_create("serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // The serif fallback is stored too, so an unreadable file is tried only once.
    faces.emplace(file, result);
    return result;
}

} // namespace art
