// Soft effects that make the generator's shapes read as lit objects: shadows cast and held
// inside a shape, glows, twinkles and a swept glint, plus smooth value noise for textures.
// A shape is handed over as a function that adds its path to a context, so one outline serves
// its fill, its shadow and its clip.
#pragma once
#include <cstdint>
#include <functional>

#include "tools/artgen/canvas.h"
#include "tools/artgen/paint.h"

namespace art {

// Adds a closed path to the context (no fill, no stroke). A shape with a hole (a ring) sets the
// even-odd fill rule on the context itself, so that every use of it keeps the hole.
using shape = std::function<void(cairo_t*)>;

// The shadow `outline` casts: the shape in `colour`, moved by (dx, dy) and blurred by `blur`
// pixels, drawn under what follows (call it before the shape itself).
void drop_shadow(canvas& target, const shape& outline, double dx, double dy, double blur, const rgba& colour);
// A shadow held inside the shape along its edges, as if light came from (-dx, -dy): the rim of
// the shape darkened by `colour`, `blur` pixels soft.
void inner_shadow(canvas& target, const shape& outline, double dx, double dy, double blur, const rgba& colour);
// Paints `layer` onto the target, kept only inside the shape.
void paint_within(canvas& target, const shape& outline, const canvas& layer);
// A soft halo around the shape: its fill in `colour` blurred by `blur`, drawn under what follows.
void outer_glow(canvas& target, const shape& outline, double blur, const rgba& colour);

// A round glow of `radius` around (cx, cy) that fades smoothly to nothing; `core` 0..1 is how much
// of the radius stays near full strength.
void soft_glow(cairo_t* cr, double cx, double cy, double radius, const rgba& colour, double core = 0.0);
// A four-ray twinkle of light (two tapered crossed rays over a small glow), `size` from the centre
// to a ray's tip.
void twinkle(cairo_t* cr, double cx, double cy, double size, const rgba& colour, double angle = 0.0);
// A bright band across the shape, perpendicular to the direction (dir_x, dir_y), at `position`
// 0..1 of the way over the shape's box; `width` is the band's half width in pixels.
void glint(canvas& target, const shape& outline, double position, double width, double dir_x, double dir_y,
           const rgba& colour);

// Smooth value noise in 0..1 on a unit lattice, the same for the same arguments.
double value_noise(double x, double y, uint32_t seed);
// Several octaves of value noise, each half as strong and twice as fine; 0..1.
double fractal_noise(double x, double y, int octaves, uint32_t seed);
// Fills the canvas with the colour `colour_at` gives for each pixel centre (replacing its pixels).
void paint_pixels(canvas& target, const std::function<rgba(double x, double y)>& colour_at);

} // namespace art
