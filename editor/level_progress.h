// What a player would have on reaching a level: the profile fields the level editor sets before
// it starts a level, so that any level can be played from the editor with a plausible profile.
// A plain record; the fields are those of user_profile.
#pragma once
#include <cstdint>
#include <vector>

struct level_progress {
    std::vector<uint8_t> arti_enable;       // per artifact, 1: available
    std::vector<int> arti_level;            // per artifact: upgrade level, -1 none
    std::vector<uint8_t> completed_level;   // per level, 1: won
    std::vector<uint8_t> bonus_disabled;    // per bonus kind, 1: not yet had
    std::vector<uint8_t> bonus_disabled_last;
};
