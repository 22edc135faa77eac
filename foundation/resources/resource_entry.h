// One resource of the resource registry: an image with its frame animation, an image font, a sound
// instance or a particle-system template, with its name, the key and group of the resources file
// it came from, and its reference count. Holders get an entry from resource_registry::find and
// give it back through resource_registry::release; the registry owns the entry and its object.
#pragma once
#include <cstdint>

#include "foundation/particles/ps_ref.h"

class anim;
class g_string;
class particle_system;

namespace Sexy {
class Image;
class ImageFont;
class SoundInstance;
} // namespace Sexy

// The "/type" values of the resources file.
enum resource_type : int32_t {
    resource_image = 1,
    resource_font = 2,
    resource_sound = 3,
    resource_particles = 4,
};

struct resource_entry {
    g_string* m_key = nullptr;      // the key path in the resources file ("root/game/12"), owned
    g_string* m_name = nullptr;     // lookup name and file name, owned; an owner may extend it
    g_string* m_group = nullptr;    // the group path it was loaded for, owned
    int32_t m_type = 0;             // a resource_type
    // The loaded object, owned: Sexy::Image (a MemoryImage), Sexy::ImageFont, Sexy::SoundInstance
    // or the reference particle_system (owned by the particle manager, kept while the entry lives).
    // Null when loading failed and in declared entries. The typed getters below check the type.
    void* m_object = nullptr;
    int32_t m_ref_count = 0;
    anim* m_anim = nullptr;         // over a loaded image, owned; null otherwise
    int32_t m_sound_id = -1;        // the id read for a sound entry; -1 otherwise and after release
    bool m_custom_render = false;   // particle systems: their owner draws them, not the manager
    int32_t m_render_layer = 0;     // particle systems: 0 game widget, 1 overlay, other: neither
    int32_t m_upd_timing = 0;       // particle systems: update timing 0 or 1
    bool m_par_play = false;        // particle systems: started instances follow their path
    int32_t m_par_play_mode = 0;    // with m_par_play: 0 the path loops, 1 it runs once
    // Set as the entry is freed, so never seen true in an entry that may be read; whether a
    // pointer still names a live entry is resource_registry::holds's to tell.
    bool m_deleted = false;
    ps_ref m_reference;             // particle systems: the note of the reference system m_object
    int32_t m_par_sx = 0;           // particle systems: start offset in pixels
    int32_t m_par_sy = 0;
    bool m_played = false;          // sounds: started in this displayed frame
    bool m_once_per_frame = false;  // sounds: at most one start per displayed frame

    // The object as what its type says it is; null for an entry of another type or without object.
    Sexy::Image* get_image() const {
        return m_type == resource_image ? static_cast<Sexy::Image*>(m_object) : nullptr;
    }
    Sexy::ImageFont* get_font() const {
        return m_type == resource_font ? static_cast<Sexy::ImageFont*>(m_object) : nullptr;
    }
    Sexy::SoundInstance* get_sound() const {
        return m_type == resource_sound ? static_cast<Sexy::SoundInstance*>(m_object) : nullptr;
    }
    particle_system* get_particle_system() const {
        return m_type == resource_particles ? static_cast<particle_system*>(m_object) : nullptr;
    }
};
