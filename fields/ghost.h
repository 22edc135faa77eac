// One live ghost: where it is on its current path, how fast it goes, what it is up to (wandering,
// fleeing from an explosion, frightened off the screen, hunting a letter, sitting on it, pushing
// it down) and the two particle systems that make up its body. Owned by the ghost manager; others
// hold a pointer only while the manager still holds the ghost (ghost_manager::holds).
#pragma once

#include "foundation/particles/ps_ref.h"
#include "foundation/animation/spline.h"

struct ghost {
    int type = 0;                 // index into the manager's ghost types
    ps_ref ps_base, ps_sec;       // owned by the particle manager, asked for before each use
    float path_pos = 0.0f;        // 0..1 of the path's length: the point shown
    float progress = 0.0f;        // 0..1, stops at 1: what the state tests read
    spline path;                  // screen pixels
    float speed = 0.0f;           // path fraction per 10-ms update step
    bool frightened = false;
    bool fleeing = false;
    bool leave = false;           // removed once the path is done
    int x = 0, y = 0;             // screen position of the last update, screen shake included
    bool hunting = false;
    bool on_letter = false;
    bool pushing = false;
    int lfall_left = 0;           // knock-outs left under a letter
};
