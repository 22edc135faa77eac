// The records of the match-3 field's own short-lived effects and praise messages: bricks that fly
// off spinning, lightning paths drawn segment by segment, time crystals that fly to the level
// clock and feed it, and the score messages shown as the collected score grows.
//
// Positions are screen pixels, times game-clock units, speeds per 10-ms update step.
#pragma once

#include "foundation/core/g_array.h"
#include "foundation/particles/ps_ref.h"

class g_string;
struct resource_entry;

struct sprite_effect {
    resource_entry* image = nullptr;    // the field's entry, which outlives the effect
    float start_x = 0.0f, start_y = 0.0f;
    float x = 0.0f, y = 0.0f;
    float speed = 0.0f;                 // downwards
    float spin = 0.0f;                  // radians per step
    float angle = 0.0f;
};

struct path_effect {
    float start_time = 0.0f;
    float duration = 1.0f;
    int kind = 0;                       // index into the lightning images
    // Owned; the points in order: a board cell index, or a screen point given negated.
    g_array<int>* xs = nullptr;
    g_array<int>* ys = nullptr;
};

struct flying_particle {
    // Held only while the particle manager holds them; asked for before every use.
    ps_ref flight;
    ps_ref arrival;
    resource_entry* arrival_template = nullptr;
    float start_x = 0.0f, start_y = 0.0f;
    float start_time = 0.0f;
    int x = 0, y = 0;
    float time_to_add = 0.0f;
};

struct score_message {
    g_string* text = nullptr;           // owned, upper case
    int score_limit = 0;                // collected score from which it may show
    int show_limit = 0;                 // times per level it may show
    int shown = 0;
};
