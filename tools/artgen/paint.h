// Colours, gradients and paths for drawing on an art::canvas: the small vocabulary every image
// family of the generator is written in. Colours are straight-alpha, channels 0..1.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace art {

struct rgba {
    double r = 0.0, g = 0.0, b = 0.0, a = 1.0;
};

struct point {
    double x = 0.0, y = 0.0;
};

// A colour from 0xRRGGBB and an alpha.
rgba hex(uint32_t rgb, double alpha = 1.0);
// The colour a fraction t of the way from `from` to `to` (alpha included).
rgba mix(const rgba& from, const rgba& to, double t);
// Lighter toward white for amount > 0, darker toward black for amount < 0 (|amount| up to 1).
rgba shade(const rgba& colour, double amount);
rgba with_alpha(const rgba& colour, double alpha);

// One colour stop of a gradient, at `offset` 0..1 along it.
struct stop {
    double offset;
    rgba colour;
};

void set_colour(cairo_t* cr, const rgba& colour);
// Makes a linear gradient from (x0, y0) to (x1, y1) the source.
void set_linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<stop> stops);
// Makes a radial gradient from the circle (x0, y0, r0) to (x1, y1, r1) the source.
void set_radial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
                std::initializer_list<stop> stops);
// A radial gradient centred on (cx, cy) out to `radius`.
void set_radial(cairo_t* cr, double cx, double cy, double radius, std::initializer_list<stop> stops);

// Paths (each starts a new sub-path and closes it).
void rounded_rect(cairo_t* cr, double x, double y, double width, double height, double radius);
void polygon(cairo_t* cr, const std::vector<point>& points);
// The corners of a regular n-gon around (cx, cy); the first corner lies at `angle` radians
// (0 = straight up, growing clockwise on the screen).
std::vector<point> regular_polygon(int corners, double cx, double cy, double radius, double angle = 0.0);
// A star of `rays` points between `outer` and `inner` radii, its first point at `angle`.
std::vector<point> star_points(int rays, double cx, double cy, double outer, double inner, double angle = 0.0);
// The points scaled by `factor` about (cx, cy) and then moved by (dx, dy).
std::vector<point> scaled(const std::vector<point>& points, double cx, double cy, double factor, double dx = 0.0,
                          double dy = 0.0);

// The cairo face of a TrueType file, loaded once and kept for the run; cairo's own serif when
// FreeType cannot read it. Lettering drawn this way never goes through the system's font
// configuration.
cairo_font_face_t* font_face(const char* file);

} // namespace art
