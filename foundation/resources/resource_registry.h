// The game's one table of shared resources: images (with their cel grid, alpha image and frame
// animation), image fonts, sounds by id and particle-system templates, listed by group in the
// resources file ("content/resources.xml"). Groups are precached whole or one entry per call
// (with a progress value for the loading screen), declared for loading on first use, and unloaded.
//
// Everything that draws or plays a resource finds it by name, keeps the entry while it needs it
// and gives it back: every successful find (and every repeated load of a name) adds a reference,
// every release takes one, and the last release frees the entry and its object. A name is at the
// same time the lookup key and the file the resource is loaded from.
//
// Sounds are also kept by id (0 to 255), with a flag that limits a sound to one start per
// displayed frame. Failures are logged (sounds) or shown in the platform's error popup (alpha
// images, fonts, particle templates); a missing image is recorded without object, silently.
//
// The registry reaches the platform (images, fonts, sound manager, popup) and the particle
// manager through the application. Main thread only.
#pragma once
#include <cstdint>

#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_list.h"

class g_string;
class xml_config;

namespace Sexy {
class app;
}

class resource_registry {
public:
    static constexpr unsigned int max_sounds = 256;

    // Opens the resources file and keeps its tree for the registry's life; an unreadable file is
    // logged and every group then reads as empty.
    resource_registry(Sexy::app* app, const char* file_name);
    // Releases every entry as often as it is held, then every sound of the sound manager.
    ~resource_registry();
    resource_registry(const resource_registry&) = delete;
    resource_registry& operator=(const resource_registry&) = delete;

    // The loaded entry of that name with one more reference, else a declared one loaded now;
    // null, and nothing logged, for a null or empty name or one that nothing holds.
    resource_entry* find(const char* name);
    // Gives one reference back; at the last one frees the entry and its object and returns true.
    // False for null, while other references remain, and for an entry this registry does not
    // hold (one freed already), which is then never read.
    bool release(resource_entry* entry);
    // Whether `entry` is a live entry of this registry, told by its address alone.
    bool holds(const resource_entry* entry) const;

    // Loads entry `key` of the resources file for `group`, or adds a reference to the loaded
    // entry of the same name; null for a null key or a type outside 1 to 4.
    resource_entry* load_resource(const char* key, const char* group);
    // Records entry `key` for loading on first find, without loading it; a name declared before
    // gets one more reference instead. Null for a type outside 1 to 4.
    resource_entry* declare_resource(const char* key, const char* group);
    // Declares every entry of the group.
    void declare_group(const char* group);
    // Gives one reference of a declared entry back; true when that freed it.
    bool release_declared(resource_entry* entry);

    // Points the precache cursor at the first entry of the group.
    void start_precache(const char* group);
    // Loads the entry under the cursor and moves on; false, doing nothing, once the group is done.
    // The registry itself holds the reference that loading gives.
    bool precache_step();
    // Loads the whole group.
    void precache_group(const char* group);
    // How far precaching of the current group is, 0 to 1.
    float get_progress() const;
    // Releases once every loaded entry of the group; one that others still hold stays loaded.
    void unload_group(const char* group);
    // The colour depth for images loaded from now on: 16 (or 1) and 32 (or 2) ask for textures
    // of that depth, anything else for none in particular.
    void set_image_bits(int bits) { m_image_bits = bits; }

    // The sound instance of an id; null for an id without one or above 255.
    Sexy::SoundInstance* get_sound_instance(unsigned int id) const;
    // The highest id that received an instance; 0 at first, never lowered.
    int get_max_sound_id() const { return m_max_sound_id; }
    // True for an id without a sound entry (or above 255) and for a once-per-frame sound that was
    // started in this displayed frame.
    bool is_sound_blocked(unsigned int id) const;
    // Notes that the id's sound was started in this frame, when it is limited to once per frame.
    void flag_sound_played(unsigned int id);
    // Starts a new displayed frame for the once-per-frame limit.
    void clear_sound_flags();

    // A new template system read from the file of that name: kept, stopped, without particles;
    // null for a null or empty name or when the particle manager makes none.
    particle_system* create_reference_ps(const char* name);

    // Entries of the two lists, in order; for tests and diagnostics.
    const resource_list& get_loaded() const { return m_loaded; }
    const resource_list& get_declared() const { return m_declared; }

private:
    // The key's value under `suffix` ("/name"), and the same read as a number.
    const char* read_text(const char* key, const char* suffix) const;
    int read_int(const char* key, const char* suffix) const;
    float read_float(const char* key, const char* suffix) const;
    // What the resources file says of entry `key`: its name and, unless `list` holds an entry of
    // that name already (which is then given one more reference), its type; nothing for a null key.
    struct entry_head {
        const char* name;
        int type;
        resource_entry* existing;
    };
    entry_head read_head(const char* key, const resource_list& list) const;
    // The group's entry count; a negative count is 0.
    int read_quantity(const char* group) const;

    void load_image(resource_entry& entry);
    void merge_alpha_image(resource_entry& entry, Sexy::Image* image);
    void load_font(resource_entry& entry);
    void load_particles(resource_entry& entry);
    // True when the entry takes its id's slots.
    bool load_sound(resource_entry& entry);
    void free_object(resource_entry& entry);
    void free_sound(resource_entry& entry);
    void free_strings(resource_entry& entry);
    // Shows the platform's error popup with `what` (+ name, " in resource: ", key).
    void popup(const char* what, const resource_entry& entry, const char* middle = nullptr) const;

    Sexy::app* m_app;
    resource_list m_loaded;
    resource_list m_declared;
    xml_config* m_config = nullptr;
    int32_t m_precache_index = 0;
    int32_t m_precache_qty = 0;
    g_string* m_precache_group = nullptr;
    int32_t m_image_bits = 0;
    Sexy::SoundInstance* m_sound_instances[max_sounds] = {};
    resource_entry* m_sound_entries[max_sounds] = {};
    int32_t m_max_sound_id = 0;
};
