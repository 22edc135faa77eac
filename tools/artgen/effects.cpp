/*
 * Builds soft light and shadow in several ways. Shadows and halos are rendered to a separate layer
 * the size of the target, blurred and composited back; the glow, twinkle and glint draw gradients
 * directly; paint_pixels writes the surface's memory itself. Shapes arrive as callbacks that
 * append a path to the context they are given, and the fill or clip that follows uses it up.
 */
#include "tools/artgen/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {

// The blurred shape in `colour` on a layer of the target's size.
canvas blurred_fill(const canvas& target, const shape& outline, double dx, double dy, double blur, const rgba& colour) {
    canvas layer(target.width(), target.height());
    cairo_t* cr = layer.cr();
    // Moving the context before the outline runs shifts the shape itself, so callers composite the
    // layer at (0, 0). Parts moved past the layer's edge are lost.
    cairo_translate(cr, dx, dy);
    outline(cr);
    set_colour(cr, colour);
    cairo_fill(cr);
    layer.blur(blur);
    return layer;
}

double smooth(double t) {
    return t * t * (3.0 - 2.0 * t);
}

uint32_t lattice_hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double lattice_value(int32_t x, int32_t y, uint32_t seed) {
    return double(lattice_hash(x, y, seed) >> 8) / double(1u << 24);
}

} // namespace

void drop_shadow(canvas& target, const shape& outline, double dx, double dy, double blur, const rgba& colour) {
    target.draw(blurred_fill(target, outline, dx, dy, blur, colour), 0.0, 0.0);
}

void outer_glow(canvas& target, const shape& outline, double blur, const rgba& colour) {
    target.draw(blurred_fill(target, outline, 0.0, 0.0, blur, colour), 0.0, 0.0);
}

void inner_shadow(canvas& target, const shape& outline, double dx, double dy, double blur, const rgba& colour) {
    // Everything but the moved shape, blurred, then kept only inside the shape itself.
    canvas layer(target.width(), target.height());
    cairo_t* lc = layer.cr();
    set_colour(lc, colour);
    cairo_paint(lc);
    // Only the hole moves: with dx and dy of 2, the colour left inside the shape lies along its
    // top and left edges. The blur comes after the cut so that colour bleeds into the hole.
    cairo_translate(lc, dx, dy);
    outline(lc);
    cairo_set_operator(lc, CAIRO_OPERATOR_CLEAR);
    cairo_fill(lc);
    layer.blur(blur);

    paint_within(target, outline, layer);
}

void paint_within(canvas& target, const shape& outline, const canvas& layer) {
    cairo_t* cr = target.cr();
    cairo_save(cr);
    outline(cr);
    cairo_clip(cr);
    cairo_set_source_surface(cr, layer.surface(), 0.0, 0.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void soft_glow(cairo_t* cr, double cx, double cy, double radius, const rgba& colour, double core) {
    // A Gaussian-like falloff past the core, sampled into gradient stops.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, radius);
    constexpr int samples = 12;
    for (int i = 0; i <= samples; ++i) {
        const double t = double(i) / samples;
        const double beyond = std::max(0.0, (t - core) / std::max(1e-6, 1.0 - core));
        // The second factor reaches 0 at the rim, where the exponential alone would leave about
        // 0.018 and show an edge. With core 0.1, t = 0.5 gives beyond 0.44 and strength about
        // 0.36.
        const double strength = std::exp(-4.0 * beyond * beyond) * (1.0 - beyond * beyond);
        cairo_pattern_add_color_stop_rgba(pattern, t, colour.r, colour.g, colour.b, colour.a * std::max(0.0, strength));
    }
    cairo_save(cr);
    cairo_set_source(cr, pattern);
    cairo_arc(cr, cx, cy, radius, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

void twinkle(cairo_t* cr, double cx, double cy, double size, const rgba& colour, double angle) {
    soft_glow(cr, cx, cy, size * 0.55, with_alpha(colour, colour.a * 0.8), 0.1);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Below a size of about 6.7 the waist stays at 0.6, so small twinkles do not thin out to
    // nothing.
    const double waist = std::max(0.6, size * 0.09);
    for (int ray = 0; ray < 2; ++ray) {
        // A ray is a thin lozenge, brightest at the centre and fading toward both tips.
        cairo_new_path(cr);
        cairo_move_to(cr, -size, 0.0);
        cairo_curve_to(cr, -size * 0.3, -waist, -waist, -waist, 0.0, -waist);
        cairo_curve_to(cr, waist, -waist, size * 0.3, -waist, size, 0.0);
        cairo_curve_to(cr, size * 0.3, waist, waist, waist, 0.0, waist);
        cairo_curve_to(cr, -waist, waist, -size * 0.3, waist, -size, 0.0);
        cairo_close_path(cr);
        set_radial(cr, 0.0, 0.0, size, {{0.0, colour}, {0.5, with_alpha(colour, colour.a * 0.5)}, {1.0, with_alpha(colour, 0.0)}});
        cairo_fill(cr);
        cairo_rotate(cr, std::numbers::pi / 2.0);
    }
    cairo_restore(cr);
}

void glint(canvas& target, const shape& outline, double position, double width, double dir_x, double dir_y,
           const rgba& colour) {
    cairo_t* cr = target.cr();
    cairo_save(cr);
    outline(cr);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box must be read before the clip, which clears the path.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_clip(cr);
    const double length = std::hypot(dir_x, dir_y);
    if (length > 0.0) {
        const double ux = dir_x / length, uy = dir_y / length;
        // The band runs along the box's extent in the sweep direction, from one corner to the other.
        const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
        // Half the box's reach along the sweep plus the band's half width, so the band lies just
        // outside at positions 0 and 1. A 100 by 60 box swept along x with width 10 gives 60: at
        // position 0 the band spans 70 to 50 pixels left of centre.
        const double half = (std::abs(ux) * (x1 - x0) + std::abs(uy) * (y1 - y0)) / 2.0 + width;
        const double along = -half + 2.0 * half * position;
        const double px = cx + ux * along, py = cy + uy * along;
        set_linear(cr, px - ux * width, py - uy * width, px + ux * width, py + uy * width,
                   {{0.0, with_alpha(colour, 0.0)}, {0.5, colour}, {1.0, with_alpha(colour, 0.0)}});
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

double value_noise(double x, double y, uint32_t seed) {
    // Floor, unlike a cast, rounds negatives down: -0.25 falls in cell -1 at 0.75. The cell and
    // its +1 neighbour must fit int32_t.
    const double fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = int32_t(fx), iy = int32_t(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double top = lattice_value(ix, iy, seed) * (1.0 - tx) + lattice_value(ix + 1, iy, seed) * tx;
    const double bottom = lattice_value(ix, iy + 1, seed) * (1.0 - tx) + lattice_value(ix + 1, iy + 1, seed) * tx;
    return top * (1.0 - ty) + bottom * ty;
}

double fractal_noise(double x, double y, int octaves, uint32_t seed) {
    double sum = 0.0, weight = 1.0, total = 0.0, scale = 1.0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed, or at (0, 0) they would all read the same lattice value.
        sum += weight * value_noise(x * scale, y * scale, seed + uint32_t(i) * 101u);
        total += weight;
        weight *= 0.5;
        scale *= 2.0;
    }
    // Dividing by the summed weights, 1.75 for three octaves, keeps the 0..1 range; zero octaves
    // give 0.
    return total > 0.0 ? sum / total : 0.0;
}

void paint_pixels(canvas& target, const std::function<rgba(double x, double y)>& colour_at) {
    cairo_surface_t* surface = target.surface();
    // Pending drawing must reach memory before the direct writes, and mark_dirty afterwards tells
    // cairo the pixels changed. The context's transform and clip do not apply here.
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto channel = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    for (int y = 0; y < target.height(); ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < target.width(); ++x) {
            const rgba c = colour_at(x + 0.5, y + 0.5);
            const double a = std::clamp(c.a, 0.0, 1.0);
            // Colour is multiplied by alpha before rounding: full red at alpha 0.5 gives 128 for
            // both, the word 0x80800000.
            row[x] = channel(a) << 24 | channel(c.r * a) << 16 | channel(c.g * a) << 8 | channel(c.b * a);
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace art
