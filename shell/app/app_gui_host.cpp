// The interface's host in the game, over the application.
#include "shell/app/app_gui_host.h"

#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/resources/text_registry.h"
#include "platform/graphics/ImageFont.h"
#include "shell/app/app.h"
#include "shell/profiles/profile_manager.h"

resource_entry* app_gui_host::find_resource(const char* name) {
    // The registry is asked for on each call instead of being kept, because app::set_up_loading()
    // creates it only on the first loading pass.
    resource_registry* registry = m_app->get_resource_registry();
    return registry ? registry->find(name) : nullptr;
}

void app_gui_host::release_resource(resource_entry* entry) {
    if (resource_registry* registry = m_app->get_resource_registry())
        registry->release(entry);
}

Sexy::Image* app_gui_host::get_image(const resource_entry* entry) const {
    return entry ? entry->get_image() : nullptr;
}

Sexy::Font* app_gui_host::get_font(const resource_entry* entry) const {
    return entry ? entry->get_font() : nullptr;
}

anim* app_gui_host::get_anim(const resource_entry* entry) const {
    return entry ? entry->m_anim : nullptr;
}

// app::start_particle_effect() adds this offset itself: x 100 with an offset of 5 starts at 105,
// so a caller who adds it beforehand counts it twice.
int app_gui_host::get_ps_offset_x(const resource_entry* entry) const {
    return entry ? entry->m_par_sx : 0;
}

int app_gui_host::get_ps_offset_y(const resource_entry* entry) const {
    return entry ? entry->m_par_sy : 0;
}

const char* app_gui_host::get_text(const char* id) const {
    const text_registry* texts = m_app->get_text_registry();
    return texts ? texts->get_text(id) : "";
}

float app_gui_host::get_game_time() const {
    return m_app->get_game_time();
}

// The speed scales the steps in app::update_game_time(): at 0.5 the game clock gains half a step
// per step, while the real frame time stays as measured.
void app_gui_host::set_game_speed(float speed) {
    m_app->set_game_speed(speed);
}

void app_gui_host::play_music(const char* track) {
    m_app->play_music(track);
}

const char* app_gui_host::get_music_track() const {
    return m_app->get_music_track();
}

void app_gui_host::apply_cursors() {
    m_app->apply_cursors();
}

int app_gui_host::get_cursor_set() const {
    return m_app->get_cursor_set();
}

int app_gui_host::get_window_width() const {
    return m_app->mWidth;
}

int app_gui_host::get_window_height() const {
    return m_app->mHeight;
}

// True means only that the settings were handed to a profile manager; apply_settings() gives no
// result to pass on.
bool app_gui_host::apply_user_settings() {
    profile_manager* profiles = m_app->get_profile_manager();
    if (!profiles)
        return false;
    profiles->apply_settings();
    return true;
}

// The repeats come on top of the first copy, so 2 starts three copies at once; a looped sound
// ignores the count.
void app_gui_host::play_sound(int id, int extra_repeats, bool looped) {
    m_app->play_sound(id, extra_repeats, looped);
}

void app_gui_host::stop_sound(int id) {
    m_app->stop_sound(id);
}

bool app_gui_host::is_sound_playing(int id) const {
    return m_app->is_sound_playing(id);
}

void app_gui_host::set_sound_volume(int id, float volume) {
    m_app->set_sound_volume(id, volume);
}

// An empty reference does not prove that nothing started: the application returns the system only
// if its duration is negative or keep is set, and a finite effect otherwise runs on unheld.
ps_ref app_gui_host::start_particle_effect(resource_entry* entry, float x, float y, bool keep) {
    return ps_ref(m_app->start_particle_effect(entry, x, y, keep));
}

// The manager is asked whether it still holds the system, so a reference kept past the effect's
// end answers false.
bool app_gui_host::is_ps_running(const ps_ref& system) const {
    const particle_manager* manager = m_app->get_particle_manager();
    return system && manager && manager->contains(system);
}

void app_gui_host::remove_ps(const ps_ref& system) {
    if (particle_manager* manager = m_app->get_particle_manager())
        manager->remove(system);
}

// This call and the three below use the pointer directly, so the caller must pass a live system.
void app_gui_host::stop_ps(particle_system* system, bool kill) {
    system->stop(kill);
}

void app_gui_host::set_ps_kept(particle_system* system, bool kept) {
    system->m_keep = kept ? 1 : 0;
}

void app_gui_host::move_ps(particle_system* system, float x, float y, bool drag) {
    system->move_to(x, y, drag);
}

void app_gui_host::draw_ps(particle_system* system, Sexy::Graphics* g) {
    system->draw(g);
}
