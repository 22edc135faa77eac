// The map of levels as the generator lays it out: the road the hero walks (the path that
// "content/game.xml" stores point by point), the fifty checkpoints placed evenly along it, the ten
// lands of five levels each around their stretch of road, and the names of the map's images. The
// map's pictures, the interface's covers and emblems, the game file's path and the level files'
// positions all come from here, so they stay in step.
#pragma once
#include <string>
#include <vector>

#include "tools/artgen/paint.h"

namespace gui_content {

constexpr int map_checkpoints = 50;
constexpr int map_lands = 10;
constexpr int map_levels_per_land = 5;

// The road as whole screen pixels, as the game reads it, from the first level to the last.
const std::vector<art::point>& map_road();
// Where level i (0 to 49) lies on the road, as a fraction of its length, and its point there
// (found as the game finds it).
double map_checkpoint_perc(int level);
art::point map_checkpoint_point(int level);
// The point at a fraction of the road's length, as the game's path gives it.
art::point map_road_point(double perc);
// The hero's picture scale at level i: smaller far up the map, larger near its foot.
double map_hero_scale(int level);

// A land: the centre of its stretch of road and the rectangle its mist covers until the hero
// enters it.
struct map_land {
    art::point centre;
    int x, y, w, h;
};
const std::vector<map_land>& map_lands_layout();
// How strongly a screen point belongs to land j (0 to 1, the lands' shares add up to 1).
double map_land_share(int land, double x, double y);

// The fourteen map images in their roles (background, foreground, flash, bird flying left and
// right, four cloud layers, frame, an unused slot, checkpoint passed, its glint, checkpoint
// ahead), as "root/map_spline/map_image_<i>" names them.
const std::vector<std::string>& map_image_names();

} // namespace gui_content
