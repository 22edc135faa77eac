// The records of a field's four effect lists (effect_list.h): floating score numbers that drift
// and fade, particle effects that fly from one point to another, full-screen images that grow and
// fade, and full-screen colour flashes. game_field starts, advances, draws and retires them.
//
// Positions are screen pixels unless marked normalised; times are game-clock units.
#pragma once

#include "foundation/particles/ps_ref.h"

struct resource_entry;

struct float_score {
    int value = 0;
    float x = 0.0f, y = 0.0f;   // normalised
    float alpha = 1.0f;
};

struct fly_effect {
    float start_time = 0.0f;
    float duration = 1.0f;      // at least 1
    int from_x = 0, from_y = 0;
    int to_x = 0, to_y = 0;
    int x = 0, y = 0;           // where it is now
    // The running system, held only for one that runs until stopped; owned by the particle
    // manager, so asked for with particle_manager::contains before every use.
    ps_ref system;
    bool straight = false;      // a straight line instead of an arc
};

struct fs_image {
    resource_entry* image = nullptr;    // the caller's entry, which outlives the effect
    int x = 0, y = 0;                   // centre
    int start_time = 0;
    float progress = 0.0f;              // 0 to 1
    float scale_from = 1.0f, scale_to = 1.0f;
    float alpha_from = 1.0f, alpha_to = 1.0f;
    bool additive = false;
    const float* alpha_factor = nullptr;   // the caller's, may be null
    bool peak_mode = false;             // the alpha runs to its end value at `peak` and back
    int duration = 1;
    bool started = false;
    float peak = 0.0f;                  // 0 to 1
};

struct screen_flash {
    int r = 0, g = 0, b = 0, a = 0;     // 0 to 255 (a may be more: it is clamped when drawn)
    int start_time = 0;
    float progress = 0.0f;              // not clamped: below 0 before the start
};
