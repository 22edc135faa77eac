// One stone of the memory-training board: where it lies, which side it shows, and the state of
// its turn. A turn is two halves: the stone shrinks to nothing, shows its other side and grows back.
#pragma once

struct tm_stone {
    bool present = false;    // the stone lies on the board
    bool face_down = true;   // it shows the stone picture; false: its face
    float x = 0.0f, y = 0.0f;            // centre in field units
    float pixel_x = 0.0f, pixel_y = 0.0f;   // screen pixel of the centre, written by every draw
    bool hovered = false;
    float glow = 0.0f;       // highlight alpha 0..1
    bool shrinking = false;  // first half of a turn
    bool growing = false;    // second half of a turn
    float scale = 1.0f;      // drawing scale, 1 at rest
    int face = -1;           // index into the field's face pictures, -1 for none
    bool matched = false;    // one of a found pair: it leaves the board when its shrink ends
};
