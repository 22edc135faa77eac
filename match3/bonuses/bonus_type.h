// One kind of bonus of the match-3 field, an entry of the bonus configuration file: bonus objects
// that sit in cells and go off, and bonuses the player carries out on the board. Cells and all
// bonus code name a bonus by its index in the field's table; `type` is the kind the bonus code
// switches on.
#pragma once

#include "foundation/core/g_array.h"

class g_string;
struct resource_entry;

struct bonus_type {
    g_string* name = nullptr;               // owned; the display name's text
    int type = 0;
    int category = 0;                       // the group random bonuses are picked from
    resource_entry* image = nullptr;        // held entries, null when missing
    resource_entry* image_sec = nullptr;
    resource_entry* image_sec_2 = nullptr;
    int time = 0;                           // game-clock units, for kinds that last
    int start_time = -99999;                // game time it was last carried out
    int param_0 = 0, param_1 = 0, param_2 = 0;
    g_array<resource_entry*>* ps = nullptr; // owned; its particle systems, null entries kept
    bool act_delay = false;
    bool realize_at_floor = false;          // an object goes off when it reaches the bottom row
    bool explode_at_fall = false;
    int eaf_delta = 0;                      // rows a fall must cover for explode_at_fall
    bool dont_gen = false;                  // never generated at random
    bool img_0_additive = false;
    bool img_a_over = false;
    bool img_a_additive = false;
    resource_entry* a_image = nullptr;
    g_string* res_ico_text = nullptr;       // owned
    g_string* mh_text = nullptr;            // owned
};
