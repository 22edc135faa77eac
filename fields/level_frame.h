// The frame every kind of level stands in: the background (dimmed to the level's luminance), the
// sphere with its flash, the grid, the clock with its warning pulse, the decoration and the hole
// picture. The fields keep the pictures and the opening's alphas in their own members and hand
// them here as one plain record to draw, to ramp in and to bake.
//
// A field's opening ramps each picture in over (dt, len) game-clock units after its start; at its
// end the pictures can be baked once into the background's own pixels, so that later frames draw
// one picture in place of four.
#pragma once

struct resource_entry;

namespace Sexy {
class Graphics;
}

struct level_frame {
    resource_entry* background = nullptr;
    float background_alpha = 0.0f;  // 0 undimmed, 1 dimmed to its luminance
    float background_dim = 1.0f;    // how much of the background's light the dimming takes
    resource_entry* sphere = nullptr;
    int sphere_x = 0, sphere_y = 0; // screen pixels of its top-left corner
    float sphere_alpha = 0.0f;
    float add_sphere_alpha = 0.0f;  // the flash, drawn additively
    resource_entry* grid = nullptr;
    float grid_x = 0.0f, grid_y = 0.0f;   // screen pixels of its centre
    float grid_alpha = 0.0f;
    resource_entry* clock = nullptr;
    int clock_x = 0, clock_y = 0;   // screen pixels of its centre at rest
    float clock_alpha = 0.0f;       // it slides in from clock_start_y pixels above as this rises
    float clock_start_y = 0.0f;
    float clock_angle = 0.0f;       // radians
    float clock_warning_alpha = 0.0f;
    resource_entry* decor = nullptr;
    float decor_alpha = 0.0f;
    resource_entry* hole = nullptr;
    int hole_x = 0, hole_y = 0;     // screen pixels of its centre
};

namespace level_frame_art {

// 0 before dt, rising to 1 at dt + len, 1 from then on (len at least 1).
float ramp(float elapsed, float dt, float len);
// The sphere's flash over (dt, len): a swell that peaks late and falls back to 0.
float flash(float elapsed, float dt, float len);

// The layers under the board (background, sphere and flash, grid) and those over it (clock and
// pulse, decoration, hole), at the frame's game time and screen shake. They leave the colour and
// the draw mode as the caller's next layer expects: white, normal mode.
void draw_under(Sexy::Graphics* g, const level_frame& f, float time, int jx, int jy, int screen_w, int screen_h);
void draw_over(Sexy::Graphics* g, const level_frame& f, float time, int jx, int jy);

// Bakes the dimming, the sphere, the decoration and the grid into the background's pixels and
// crops the decoration to the corner that lies over the clock. False, with nothing changed, when
// one of the four pictures or its pixels is missing.
bool bake(const level_frame& f, int screen_w, int screen_h);

} // namespace level_frame_art
