// One player's profile: settings, progress, artifact and bonus state and the map state of the
// walk between levels. A plain record: the game widget, the map, the fields and the level editor
// read and write its fields directly, and the profile manager stores the marked ones in
// "user.xml". Records live in a user_list, which links them through their own next/previous.
#pragma once
#include <cstdint>

#include "foundation/core/g_array.h"
#include "foundation/core/g_string.h"

class user_list;

struct user_profile {
    user_profile() = default;
    // Frees the texts and arrays the record owns (not its neighbours).
    ~user_profile();
    user_profile(const user_profile&) = delete;
    user_profile& operator=(const user_profile&) = delete;

    user_profile* next = nullptr;              // list links, owned by the list
    user_profile* previous = nullptr;
    g_string* name = nullptr;                  // player name (owned); stored
    bool fullscreen = false;                   // full screen rather than a window; stored
    bool use_3d = false;                       // 3D acceleration; stored
    bool custom_cur = false;                   // the game's cursor images; stored
    bool simple_cur = false;                   // the second cursor set; stored
    float sfx_volume = 0.0f;                   // 0 to 1; stored
    float mus_volume = 0.0f;                   // 0 to 1; stored
    bool sound_muted = false;                  // all sound off; stored
    g_string* next_level = nullptr;            // level file to continue with (owned); stored
    g_array<uint8_t>* arti_enable = nullptr;   // per artifact, 0 or 1: available (owned); stored
    g_array<int>* arti_level = nullptr;        // per artifact: upgrade level, -1 none (owned); stored
    int scores = 0;                            // total score; stored
    float map_hero_x = 0.0f;                   // hero position on the map path; not stored
    float map_hero_y = 0.0f;
    float map_perc_start = 0.0f;               // path fractions of the walk; not stored
    float map_perc_end = 0.0f;
    float map_walk = 0.0f;                     // progress of the walk, 0 to 1; not stored
    float map_scale = 1.0f;                    // hero picture scale at the walk's start; not stored
    float map_start_scale = 1.0f;              // hero picture scale at the walk's end; not stored
    g_array<uint8_t>* completed_level = nullptr;     // per level number, 0 or 1: won (owned); stored
    bool disable_tutorial = false;             // tutorial hints off; stored
    float lose_additional_time = 0.0f;         // extra level time, game-clock units; stored
    g_array<uint8_t>* bonus_disabled = nullptr;      // per bonus kind, 0 or 1: not yet had (owned); stored
    g_array<uint8_t>* bonus_disabled_last = nullptr; // bonus_disabled as a level last took it over (owned)
    user_list* list = nullptr;                 // the list that holds the record
};
