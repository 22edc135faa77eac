// The records of one interface group: the group itself, and the particle systems and sounds it
// starts while it is shown and current. The interface keeps the groups in an array in file order
// (a group's number is its index) and owns everything the records point to.
//
// Times are game-clock units counted from the moment the group was last entered; speeds are per
// 10-ms update step.
#pragma once
#include <cstdint>

#include "foundation/core/g_array.h"
#include "foundation/particles/ps_ref.h"

class g_string;
class gui_entry_list;
class particle_system;
struct resource_entry;

// One particle system of a group.
struct gui_ps {
    resource_entry* templ = nullptr;   // the particle-system resource, held; null when not found
    ps_ref system;                     // the running system while it is known
    int x = 0, y = 0;                  // start position
    uint8_t active = 0;                // the group is shown
    int act_delay = 0;                 // start delay after entering
    uint8_t act_once = 0;              // start only once per showing
    uint8_t activated = 0;             // started since the group was last shown or hidden
    uint8_t played_alone = 0;          // that start handed no system back: the manager plays it alone
    uint8_t auto_stop = 0;             // stop once entered longer than auto_stop_delay
    int auto_stop_delay = 0;
    uint8_t auto_kill_pars = 0;        // started kept; stopped with its particles when hidden
};

// One sound of a group.
struct gui_sound {
    int id = 0;                        // sound id of the resource registry
    int play_delay = 0;                // start delay after entering
    uint8_t played = 0;                // started since the group was last shown or hidden
    uint8_t looped = 0;                // a loop whose volume follows whether the group is current
    float volume = 0;                  // ramp volume 0 ... 1, kept between showings
    float volume_speed = 0;            // ramp change per update step
    float factor = 0;                  // 0.0001 ... 0.9999; the sound plays at volume x factor
};

struct gui_group {
    g_string* name = nullptr;                       // owned; nothing looks a group up by it
    gui_entry_list* entries = nullptr;              // owned; the widgets in file order
    uint8_t showing = 0;                            // the fade is rising
    uint8_t hiding = 0;                             // the fade is falling
    float fade = 0;                                 // 0 invisible ... 1 fully shown
    float fade_speed_override = 0;                  // replaces the interface's fade speed while current
    uint8_t fade_override_restrict = 0;             // leaving this group suspends every override
    g_array<gui_ps*>* particle_systems = nullptr;   // owned, and so are the records
    g_string* track = nullptr;                      // owned; "" plays nothing
    uint8_t restore_track = 0;                      // leaving plays again what played on entering
    g_string* remembered_track = nullptr;           // owned
    float entry_time = 0;                           // game time of the last enter
    float entry_ticks = 0;                          // tick count / 10 at the last enter
    int auto_action_type = -1;                      // 1, 2 or 3; anything else: none
    float auto_action_delay = 0;
    int auto_action_param_0 = 0;                    // the group the action goes to
    g_array<gui_sound*>* sounds = nullptr;          // owned, and so are the records
};
