// Polished gems for the board: a faceted stone of one colour lit from the top left, with its
// shadow, its facets shaded by the way they face, an inner glow, a rim and a gloss, or a pearl
// for the smooth white stone. One call draws one gem; a swept glint animates it.
#pragma once
#include "tools/artgen/canvas.h"
#include "tools/artgen/paint.h"

namespace art {

enum class gem_cut {
    round,     // a round brilliant
    emerald,   // a tall octagon with stepped facets
    hexagon,   // a six-sided brilliant, point up
    kite,      // a tall rhombus, stepped
    trillion,  // a triangle with cut corners, point up
    star,      // a five-pointed star
    pearl,     // a smooth sphere with a nacre sheen
};

struct gem_style {
    gem_cut cut = gem_cut::round;
    rgba colour;
};

// The gem's outline centred on (cx, cy), `radius` being the half size it fills.
std::vector<point> gem_outline(gem_cut cut, double cx, double cy, double radius);

// Draws the gem centred on (cx, cy) within `radius`. `glint` 0..1 sweeps a bright band over it
// from the top left to the bottom right; a negative value draws none.
void draw_gem(canvas& target, const gem_style& style, double cx, double cy, double radius, double glint = -1.0);

} // namespace art
