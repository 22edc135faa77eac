// One preset brick of a puzzle level's fixed layout, on the 8 × 8 corner of the board that the
// level file's rows describe; the level start lays the bricks out.
#pragma once

struct puzzle_brick {
    bool present = true;
    int x = 0, y = 0;           // cell, y = 0 the bottom row
    int colour = 2;
    int common_bonus = -1;      // the level's preset bonus for runs of four or five
    bool has_bonus = false;
    int bonus = -1;             // bonus_type index, -1 none
};
