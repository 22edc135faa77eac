// A line the overlay draws: the match-3 tutorial queues the frames of its pointer as lines, under
// the interface (layer 0, drawn by the game widget) or over it (layer 1, drawn by the overlay).
#pragma once
#include <cstdint>

#include "shell/screens/record_list.h"

struct overlay_line {
    int32_t x1 = 0, y1 = 0;    // start point, screen pixels
    int32_t x2 = 0, y2 = 0;    // end point
    int32_t r = 0, g = 0, b = 0, a = 0;
    uint8_t layer = 0;         // 0 under the interface, 1 over it; any other value is never drawn
};

class overlay_line_list : public record_list<overlay_line> {};
