/*
 * Loads resources named in an XML file and shares them by name under a reference count.
 * load_resource reads an entry's head, fills a local record through the loader for its type and
 * copies it into m_loaded; find returns such an entry or first loads a declared one; release
 * undoes it at the last reference. Sounds also occupy two tables indexed by id, which loading and
 * freeing must keep in step with the list. Precaching is a cursor that feeds load_resource one
 * numbered key at a time.
 */
#include "foundation/resources/resource_registry.h"

#include <string>

#include "foundation/animation/anim.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/ImageFont.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/audio/SoundInstance.h"
#include "platform/audio/SoundManager.h"
#include "shell/app/app.h"

namespace {

bool is_text(const char* text) {
    return text && *text;
}

// Lets the log messages be built for an entry whose string pointers are null, which then read as
// empty text.
std::string text_of(const g_string* text) {
    return text ? text->c_str() : "";
}

// "Sound: <name> in resource: <key>" and the like: the prefix, the name, the key and the end.
std::string about(const char* prefix, const resource_entry& entry, const char* end = "") {
    return prefix + text_of(entry.m_name) + " in resource: " + text_of(entry.m_key) + end;
}

void log_error(const std::string& text) {
    log_message(2, text.c_str());
}

// The record every entry starts from: copies of key, name and group, the type, count 1.
resource_entry new_record(const char* key, const char* name, const char* group, int type) {
    // resource_entry has no destructor that deletes these strings, so the record can be copied
    // into a list cell and then dropped. The cell's entry owns them from there on, until
    // free_strings.
    resource_entry entry;
    entry.m_key = new g_string(key);
    entry.m_name = new g_string(name);
    entry.m_group = new g_string(group);
    entry.m_type = type;
    entry.m_ref_count = 1;
    return entry;
}

bool is_resource_type(int type) {
    return type >= resource_image && type <= resource_particles;
}

// The list's entry of that name with one more reference; null when the list has none.
resource_entry* add_reference(const resource_list& list, const char* name) {
    resource_cell* cell = list.find_name(name);
    if (!cell)
        return nullptr;
    ++cell->entry.m_ref_count;
    return &cell->entry;
}

} // namespace

resource_registry::resource_registry(Sexy::app* app, const char* file_name)
    : m_app(app), m_config(new xml_config(file_name)), m_precache_group(new g_string) {
    // An invalid config object is kept rather than deleted, because the read functions use
    // m_config without a null check.
    if (!m_config->is_valid())
        log_error(std::string("Error, xml file '") + (file_name ? file_name : "") + "' invalid");
}

resource_registry::~resource_registry() {
    // release takes one reference per pass, so an entry held three times stays at the head for
    // three passes. Both lists must be emptied here: their own destructors free the cells but not
    // the strings and objects. The application and its managers must still be alive, since freeing
    // sounds and particle systems goes through them.
    while (resource_cell* cell = m_loaded.head())
        release(&cell->entry);
    while (resource_cell* cell = m_declared.head())
        release_declared(&cell->entry);
    delete m_config;
    delete m_precache_group;
    if (m_app && m_app->mSoundManager)
        m_app->mSoundManager->ReleaseSounds();
}

const char* resource_registry::read_text(const char* key, const char* suffix) const {
    // The suffix is appended to the key to form the full path: "root/game/12" and "/name" read
    // "root/game/12/name".
    return m_config->get_string((std::string(key) + suffix).c_str());
}

int resource_registry::read_int(const char* key, const char* suffix) const {
    return m_config->get_int((std::string(key) + suffix).c_str());
}

float resource_registry::read_float(const char* key, const char* suffix) const {
    return m_config->get_float((std::string(key) + suffix).c_str());
}

int resource_registry::read_quantity(const char* group) const {
    return m_config->get_count((std::string(group) + "/resource_qty").c_str(), xml_config::numbered::elements, "");
}

resource_entry* resource_registry::find(const char* name) {
    if (!is_text(name))
        return nullptr;
    if (resource_entry* entry = add_reference(m_loaded, name))
        return entry;
    // The declared entry stays in m_declared and serves only as a note of key and group. The
    // loaded entry starts with count 1, which is the caller's reference. Once its last reference
    // is released, the next find comes here again and reloads it.
    if (resource_cell* cell = m_declared.find_name(name))
        return load_resource(cell->entry.m_key->c_str(), cell->entry.m_group->c_str());
    return nullptr;
}

bool resource_registry::holds(const resource_entry* entry) const {
    return entry && (m_loaded.find_entry(entry) || m_declared.find_entry(entry));
}

bool resource_registry::release(resource_entry* entry) {
    if (!entry)
        return false;
    // The address is looked up before anything is read through it, so a pointer to a freed entry
    // ends in the log instead of in a read. Only m_loaded is searched; declared entries go back
    // through release_declared.
    resource_cell* cell = m_loaded.find_entry(entry);
    if (!cell) {
        log_error("Can't release resource: not held by the registry\n");
        return false;
    }
    if (--entry->m_ref_count > 0)
        return false;
    // The entry lives inside the cell, so removing the cell must come last. free_object needs none
    // of the strings; it works from the type, the object, the sound id and the particle reference.
    free_strings(*entry);
    entry->m_deleted = true;
    free_object(*entry);
    m_loaded.remove(cell);
    return true;
}

void resource_registry::free_strings(resource_entry& entry) {
    delete entry.m_key;
    delete entry.m_name;
    delete entry.m_group;
    entry.m_key = entry.m_name = entry.m_group = nullptr;
}

void resource_registry::free_object(resource_entry& entry) {
    switch (entry.m_type) {
    case resource_image:
        delete entry.get_image();
        delete entry.m_anim;
        entry.m_anim = nullptr;
        break;
    case resource_font:
        delete entry.get_font();
        break;
    case resource_sound:
        free_sound(entry);
        break;
    case resource_particles:
        // A particle system belongs to the particle manager, so it is given up through its
        // reference and not deleted here.
        if (particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr)
            manager->remove(entry.m_reference);
        break;
    default:
        break;
    }
    entry.m_object = nullptr;
}

void resource_registry::free_sound(resource_entry& entry) {
    // An id of -1 turns into a huge unsigned value and fails the max_sounds test, so one
    // comparison covers both ends of the range.
    const unsigned int id = unsigned(entry.m_sound_id);
    // Only the entry that holds its id's slots gives the id up: a rejected duplicate, or an entry
    // whose id another entry took over, leaves that entry's sound alone.
    const bool owns_id = id < max_sounds && m_sound_entries[id] == &entry;
    if (owns_id) {
        // Both slots are cleared together, so get_sound_instance gives null and is_sound_blocked
        // gives true for this id from now on.
        m_sound_entries[id] = nullptr;
        m_sound_instances[id] = nullptr;
    }
    // The platform frees an auto-released instance once its play has ended: a silent start
    // hands it over without cutting off a sound that another instance plays.
    if (Sexy::SoundInstance* instance = entry.get_sound()) {
        instance->SetVolume(0.0);
        instance->Play(false, true);
    }
    if (owns_id && m_app && m_app->mSoundManager)
        m_app->mSoundManager->ReleaseSound(id);
    entry.m_sound_id = -1;
}

resource_registry::entry_head resource_registry::read_head(const char* key, const resource_list& list) const {
    entry_head head{nullptr, 0, nullptr};
    if (!key)
        return head;
    head.name = read_text(key, "/name");
    // A nameless entry (only a particle template is recorded so) never stands for another.
    if (is_text(head.name))
        head.existing = add_reference(list, head.name);
    // The type is read only when a new entry is needed. If a name matched, its count has already
    // gone up here, and callers return that entry without adding another reference.
    if (!head.existing)
        head.type = read_int(key, "/type");
    return head;
}

resource_entry* resource_registry::load_resource(const char* key, const char* group) {
    const entry_head head = read_head(key, m_loaded);
    // Covers three outcomes at once: a name already loaded returns its entry, while a null key
    // (type 0) or a type outside the enum returns null, since existing is null then.
    if (head.existing || !is_resource_type(head.type))
        return head.existing;
    const char* name = head.name;
    const int type = head.type;
    if (!is_text(name) && type != resource_particles) {
        log_error(std::string("Resource without name: ") + key + "\n");
        return nullptr;
    }

    // The record is added even if its loader fails, with m_object left null. Later finds of the
    // name then return that entry and do not try the file again while it is held.
    resource_entry record = new_record(key, name, group, type);
    bool takes_sound_slot = false;
    switch (type) {
    case resource_image:
        load_image(record);
        break;
    case resource_font:
        load_font(record);
        break;
    case resource_sound:
        takes_sound_slot = load_sound(record);
        break;
    default:
        load_particles(record);
        break;
    }
    resource_entry* entry = m_loaded.add(record);
    // The slot must point to the entry inside the list cell, not to the local record, which is
    // gone on return. That is why load_sound only reports that the slot is to be taken. Its true
    // result also means that the id is below max_sounds.
    if (takes_sound_slot)
        m_sound_entries[entry->m_sound_id] = entry;
    return entry;
}

void resource_registry::load_image(resource_entry& entry) {
    Sexy::Image* image = m_app ? m_app->GetImage(entry.m_name->c_str(), true) : nullptr;
    if (!image) {
        // What would have shown it (a button, a label) draws nothing: say which file it was.
        log_error(about("Can't load image: ", entry, "\n"));
        return;
    }
    entry.m_object = image;
    const char* key = entry.m_key->c_str();
    // Merged before the palette conversion below, so that the conversion works on pixels that
    // already have their final alpha.
    merge_alpha_image(entry, image);
    const int rows = read_int(key, "/rows");
    const int cols = read_int(key, "/cols");
    // The cel grid is never smaller than 1 by 1: a value of 0 or -2 becomes 1.
    image->mNumRows = rows < 1 ? 1 : rows;
    image->mNumCols = cols < 1 ? 1 : cols;
    // Texture depth and palette apply to a MemoryImage only; another kind of image keeps its grid
    // and animation and skips both. The depth is taken from m_image_bits at this moment, so a
    // later set_image_bits leaves this image as it is.
    auto* pixels = dynamic_cast<Sexy::MemoryImage*>(image);
    if (pixels) {
        if (m_image_bits == 16 || m_image_bits == 1)
            pixels->mTextureFlags |= 4;
        else if (m_image_bits == 32 || m_image_bits == 2)
            pixels->mTextureFlags |= 8;
        if (read_int(key, "/pal") != 0)
            pixels->ConvertToPalette();
    }
    // Reached only with a loaded image, so a failed image entry has neither object nor animation.
    entry.m_anim = new anim(image);
    entry.m_anim->set_type(read_int(key, "/anim_type"));
    entry.m_anim->set_speed(read_float(key, "/anim_speed"));
    entry.m_anim->set_time_shift(read_float(key, "/time_shift"));
    entry.m_anim->set_shift_speed(read_float(key, "/anim_speed_sx"), read_float(key, "/anim_speed_sy"));
    entry.m_anim->set_shift_max(read_float(key, "/anim_speed_mx"), read_float(key, "/anim_speed_my"));
    entry.m_anim->set_rotation(read_float(key, "/anim_speed_r"), read_float(key, "/anim_rx"), read_float(key, "/anim_ry"));
}

void resource_registry::merge_alpha_image(resource_entry& entry, Sexy::Image* image) {
    const char* alpha_name = read_text(entry.m_key->c_str(), "/alpha_image");
    if (!is_text(alpha_name))
        return;
    const std::string names = alpha_name + std::string(" for image: ") + entry.m_name->c_str() +
                              " in resource: " + entry.m_key->c_str();
    // m_app needs no check here: load_image calls this only with an image that m_app itself
    // returned.
    Sexy::Image* alpha = m_app->GetImage(alpha_name, true);
    if (!alpha) {
        m_app->Popup("Can't load alpha image: " + names);
        return;
    }
    auto* target = dynamic_cast<Sexy::MemoryImage*>(image);
    auto* source = dynamic_cast<Sexy::MemoryImage*>(alpha);
    // One index runs over both pixel arrays, so width and height must agree exactly; a 64 by 32
    // alpha for a 32 by 64 image is refused although the pixel counts match.
    if (target && source && alpha->mWidth == image->mWidth && alpha->mHeight == image->mHeight) {
        uint32_t* bits = target->GetBits();
        const uint32_t* alpha_bits = source->GetBits();
        const size_t pixels = size_t(image->mWidth) * size_t(image->mHeight);
        // The lowest byte of the alpha image's pixel becomes the top byte of the target, whose
        // colour stays: 0xFF112233 with alpha pixel 0xFF808080 gives 0x80112233. If either pixel
        // pointer is null, nothing is copied.
        for (size_t i = 0; bits && alpha_bits && i < pixels; ++i)
            bits[i] = (bits[i] & 0x00FFFFFFu) | ((alpha_bits[i] & 0xFFu) << 24);
        target->BitsChanged();
    } else {
        m_app->Popup("Alpha image size mismatch: " + names);
    }
    // The alpha image is only a source and is not recorded in any entry, so it is freed here after
    // a merge and after a mismatch alike.
    delete alpha;
}

void resource_registry::load_font(resource_entry& entry) {
    auto* font = new Sexy::ImageFont(m_app, entry.m_name->c_str());
    // Stored before the validity test, so an entry whose font failed to load still returns a
    // non-null get_font, and free_object deletes it later.
    entry.m_object = font;
    if (font->IsValid())
        return;
    log_error(about("Can't load font: ", entry, "\n"));
    if (m_app)
        m_app->Popup(about("Can't load font: ", entry));
}

bool resource_registry::load_sound(resource_entry& entry) {
    entry.m_sound_id = read_int(entry.m_key->c_str(), "/id");
    const unsigned int id = unsigned(entry.m_sound_id);
    if (id >= max_sounds) {
        log_error(about("Sound: ", entry, " have invalid id.\n"));
        return false;
    }
    // Tests the instance slot, not the entry slot. An id whose earlier entry failed to load has no
    // instance, so a later entry may take it over.
    if (m_sound_instances[id]) {
        // The first entry of the id keeps its slots and its once-per-frame limit.
        log_error(about("Sound id already in use: ", entry, ", may be duplicate id.\n"));
        return false;
    }
    // Sounds are limited to one start per frame unless the file gives a nonzero
    // "/play_inf_per_frame".
    entry.m_once_per_frame = read_int(entry.m_key->c_str(), "/play_inf_per_frame") == 0;
    Sexy::SoundManager* sounds = m_app ? m_app->mSoundManager : nullptr;
    if (!sounds || !sounds->LoadSound(id, entry.m_name->c_str())) {
        log_error(about("Can't load sound: ", entry, "\n"));
        // True although nothing was loaded: the entry still takes the id's entry slot, while the
        // instance slot stays null.
        return true;
    }
    Sexy::SoundInstance* instance = sounds->GetSoundInstance(id);
    if (!instance) {
        log_error(about("Can't create sound instance for sound: ", entry, "\n"));
        return true;
    }
    entry.m_object = instance;
    m_sound_instances[id] = instance;
    // Ids 5, 12 and 7 loaded in that order leave 12. Ids whose sound failed to load do not count.
    if (entry.m_sound_id > m_max_sound_id)
        m_max_sound_id = entry.m_sound_id;
    return true;
}

void resource_registry::load_particles(resource_entry& entry) {
    const char* key = entry.m_key->c_str();
    // The settings are read before the template is created, so the entry carries them even if
    // creation fails.
    entry.m_custom_render = read_int(key, "/custom_render") != 0;
    entry.m_render_layer = read_int(key, "/render_layer");
    entry.m_upd_timing = read_int(key, "/upd_timing");
    entry.m_par_play = read_int(key, "/par_play") != 0;
    entry.m_par_play_mode = read_int(key, "/par_play_mode");
    entry.m_par_sx = read_int(key, "/par_sx");
    entry.m_par_sy = read_int(key, "/par_sy");
    particle_system* system = create_reference_ps(entry.m_name->c_str());
    if (!system) {
        if (m_app)
            m_app->Popup(about("Can't create reference particle system: ", entry));
        return;
    }
    // Every copy started from the template takes these from it.
    system->m_custom_render = entry.m_custom_render;
    system->m_render_layer = entry.m_render_layer;
    system->m_upd_timing = entry.m_upd_timing;
    entry.m_object = system;
    // free_object later passes this reference to the particle manager, so it must be set together
    // with m_object.
    entry.m_reference = ps_ref(system);
}

particle_system* resource_registry::create_reference_ps(const char* name) {
    particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr;
    if (!is_text(name) || !manager)
        return nullptr;
    // The manager owns the new system. The caller gets a plain pointer that it must not delete.
    particle_system* system = manager->create(name, 200.0f, 200.0f);
    if (!system)
        return nullptr;
    system->m_keep = 1;
    system->stop(true);
    return system;
}

resource_entry* resource_registry::declare_resource(const char* key, const char* group) {
    // Only declared names are compared, so a name that is already loaded can still be declared.
    // find looks at the loaded list first, which keeps the two from clashing.
    const entry_head head = read_head(key, m_declared);
    if (head.existing || !is_resource_type(head.type))
        return head.existing;
    return m_declared.add(new_record(key, head.name, group, head.type));
}

void resource_registry::declare_group(const char* group) {
    if (!group)
        return;
    const int qty = read_quantity(group);
    // Entries are numbered from 0: a quantity of 3 for "root/game" declares "root/game/0" to
    // "root/game/2".
    for (int i = 0; i < qty; ++i)
        declare_resource((std::string(group) + "/" + std::to_string(i)).c_str(), group);
}

bool resource_registry::release_declared(resource_entry* entry) {
    if (!entry)
        return false;
    resource_cell* cell = m_declared.find_entry(entry);
    if (!cell || --entry->m_ref_count > 0)
        return false;
    // A declared entry has no object, so its strings are all there is to free. An entry of the
    // same name in m_loaded is not affected.
    free_strings(*entry);
    m_declared.remove(cell);
    return true;
}

void resource_registry::start_precache(const char* group) {
    // A null group leaves the cursor, the quantity and the group name as they were.
    if (!group)
        return;
    *m_precache_group = group;
    m_precache_index = 0;
    m_precache_qty = read_quantity(group);
}

bool resource_registry::precache_step() {
    if (m_precache_index >= m_precache_qty)
        return false;
    const std::string key = std::string(m_precache_group->c_str()) + "/" + std::to_string(m_precache_index);
    // The result is dropped, but its reference stays counted until unload_group gives it back.
    // Precaching a group twice therefore takes two unloads to undo.
    load_resource(key.c_str(), m_precache_group->c_str());
    // The cursor moves on even when loading failed, so a bad entry cannot hold up the loop in
    // precache_group.
    ++m_precache_index;
    return true;
}

void resource_registry::precache_group(const char* group) {
    start_precache(group);
    while (precache_step()) {
    }
}

float resource_registry::get_progress() const {
    // With no entry or just one there is no span to divide by, so progress is complete at once.
    if (m_precache_qty - 1 < 1)
        return 1.0f;
    // With 5 entries the divisor is 4: index 0 gives 0, index 2 gives 0.5 and index 4 gives 1,
    // with the last entry still to load. Index 5 would give 1.25 and is capped.
    const float progress = float(m_precache_index) / float(m_precache_qty - 1);
    return progress > 1.0f ? 1.0f : progress;
}

void resource_registry::unload_group(const char* group) {
    if (!group)
        return;
    for (resource_cell* cell = m_loaded.head(); cell;) {
        // Taken before the release, which may delete the cell.
        resource_cell* next = cell->next;
        // An entry keeps the group it was first loaded for. If a second group loads the same name,
        // that adds a reference but not its group path, so unloading the second group does not
        // give that reference back.
        if (cell->entry.m_group && *cell->entry.m_group == group)
            release(&cell->entry);
        cell = next;
    }
}

Sexy::SoundInstance* resource_registry::get_sound_instance(unsigned int id) const {
    return id < max_sounds ? m_sound_instances[id] : nullptr;
}

bool resource_registry::is_sound_blocked(unsigned int id) const {
    // An id without an entry counts as blocked, so a caller that checks first does not try to
    // start it.
    if (id >= max_sounds || !m_sound_entries[id])
        return true;
    return m_sound_entries[id]->m_played;
}

void resource_registry::flag_sound_played(unsigned int id) {
    // m_played is set only for limited sounds, so is_sound_blocked stays false for the others
    // however often they start.
    if (id < max_sounds && m_sound_entries[id] && m_sound_entries[id]->m_once_per_frame)
        m_sound_entries[id]->m_played = true;
}

void resource_registry::clear_sound_flags() {
    // Has to run once per displayed frame; without it a limited sound would stay blocked after its
    // first start. Slots of unused ids are null and are skipped.
    for (resource_entry* entry : m_sound_entries)
        if (entry)
            entry->m_played = false;
}
