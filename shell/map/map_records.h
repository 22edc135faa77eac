// The records of the map of levels: a level's checkpoint on the path, a flash of light on the
// picture, a bird crossing the screen, and the lists that hold the living flashes and birds.
// Positions are screen pixels; times are game-clock units.
#pragma once
#include <cstdint>

#include "shell/screens/record_list.h"

// Level i's place on the map path and its glint.
struct map_checkpoint {
    float perc = 0.0f;          // position on the path, 0 to 1
    float blink_start = 0.0f;   // game time at which the current glint began
    float next_blink = 0.0f;    // game time of the next glint
    float alpha = 0.0f;         // glint level, 0 to 1
};

struct map_flash {
    int32_t x = 0, y = 0;          // top-left corner of the flash image
    float intensity = 0.0f;        // current alpha factor
    int32_t start_time = 0;        // game time at creation, truncated
    float scale = 0.0f;            // peak intensity
};

struct map_bird {
    uint8_t from_right = 0;        // starts right of the screen
    int32_t x = 0, y = 0;          // current position, the image's top-left corner
    int32_t start_x = 0, start_y = 0;
    int32_t end_x = 0, end_y = 0;
    int32_t start_time = 0;        // game time at the spawn, truncated
    int32_t image = 0;             // map image index: 3 flying left, 4 flying right
    uint8_t follower = 0;          // a follower of a flock's leader
};

class map_flash_list : public record_list<map_flash> {};
class map_bird_list : public record_list<map_bird> {};
