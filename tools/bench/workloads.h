// The frame-sized drawing loads that our rasteriser is measured against pixman on, and the
// pictures they draw, so that both sides draw the same pixels: a 1024 x 768 screen, full-screen
// opaque and translucent images, a 64 x 64 sprite, a 32 x 32 particle glow and a thousand
// placements, the same every run.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/MemoryImage.h"

namespace bench {

constexpr int kScreenW = 1024, kScreenH = 768;
constexpr int kSprites = 1000;

enum class Workload {
    OpaqueBlit,          // the opaque image over the whole screen: a copy
    AlphaBlit,           // the translucent image blended over the whole screen
    AdditiveBlit,        // the translucent image added to the whole screen
    RotatedSprites,      // the sprite at each placement, turned by its angle about its centre
    AdditiveParticles,   // the glow at each placement, stretched to its size, tinted by its colour, added
};

// One thing drawn on the screen: where, how big, turned and scaled how far, in what colour.
struct Placed {
    int x, y, size;
    float angle, scale;
    Sexy::Color colour;
};

struct Scene {
    Scene();
    std::vector<Placed> placed;
    Sexy::MemoryImage screen;        // what our rasteriser draws into
    Sexy::MemoryImage opaque;        // every pixel opaque
    Sexy::MemoryImage translucent;   // every pixel translucent (alpha 1-254): no copy or skip shortcut applies
    Sexy::MemoryImage sprite;        // a gem-like disc: opaque inside, a soft rim, transparent corners
    Sexy::MemoryImage particle;      // white, alpha falling off from the centre
};

// What one pass of the workload draws, for items per second: pixels or sprites.
int64_t items_of(Workload w);

// One pass of the workload by our rasteriser into `screen`.
void draw_ours(Workload w, Scene& s, Sexy::MemoryImage& screen);

// The one scene of the program, made on first use.
Scene& scene();

// An image of w x h whose pixels `pixel` gives.
Sexy::MemoryImage make_image(int w, int h, uint32_t (*pixel)(int x, int y, int w, int h));

// The screen's starting picture: an opaque gradient.
uint32_t opaque_gradient(int x, int y, int w, int h);

} // namespace bench
