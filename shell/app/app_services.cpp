// The services the rest of the game calls on the application: the game clock, sounds, music and
// the cursor sets.
#include <algorithm>

#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "platform/audio/MusicInterface.h"
#include "platform/audio/SoundInstance.h"
#include "platform/app/win.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

namespace Sexy {

namespace {

// The real time of a frame when there is no earlier step to measure it against.
constexpr float default_real_dt = 1.0f / 60.0f;
// The main loop catches up at most ten 10-ms steps per frame, so no frame is longer than this.
constexpr float longest_real_dt = 0.1f;
// Music fades move by this much per 10-ms update: from full volume to silence in five seconds.
constexpr double music_fade_step = 0.002;
// Below this effects volume the current player hears no sound effect at all.
constexpr double silent_sfx_volume = 0.051;

} // namespace

void app::update_game_time(float steps) {
    m_game_dt = m_game_speed * steps;
    m_game_time += m_game_speed * steps;

    const uint32_t elapsed_ms = m_real_ticks - m_previous_real_ticks;   // wraps with the counter
    if (m_tick_readings < 2 || elapsed_ms == 0)
        m_real_dt = default_real_dt;
    else
        m_real_dt = std::min(float(elapsed_ms) / 1000.0f, longest_real_dt);

    m_previous_real_ticks = m_real_ticks;
    m_real_ticks = win::GetTickCount();
    m_tick_readings = std::min(m_tick_readings + 1, 2);
}

// Cursor images and sounds are entries of the resource registry, and effects run in the particle
// manager; these services act only through them, and while neither exists there is nothing to
// hand over, play or start.

void app::apply_cursors() {
    const int set = m_cursor_set == 1 ? 1 : 0;
    for (int cursor = 0; cursor < 4; ++cursor) {
        const resource_entry* entry = m_cursor_images[set][cursor];
        if (Image* image = entry ? entry->get_image() : nullptr)
            SetCursorImage(cursor, image);
    }
}

// Sound ids are unsigned in the registry: a negative id reads as one above 255, which has no
// sound.
SoundInstance* app::sound_instance(int id) const {
    return m_resource_registry ? m_resource_registry->get_sound_instance(unsigned(id)) : nullptr;
}

bool app::is_sound_allowed() const {
    const user_profile* user =
        m_profile_manager ? m_profile_manager->get_user(m_profile_manager->get_current_user_index()) : nullptr;
    // The volume settings never go below 0.05, which stands for silent effects.
    return !user || (GetSfxVolume() >= silent_sfx_volume && !user->sound_muted);
}

void app::play_sound(int id, int extra_repeats, bool looped) {
    if (!m_resource_registry || !is_sound_allowed())
        return;
    if (looped) {
        // A loop plays through the id's one instance, so that its volume can follow a ramp.
        if (SoundInstance* instance = sound_instance(id); instance && !instance->IsPlaying())
            instance->Play(true, false);
        return;
    }
    if (m_resource_registry->is_sound_blocked(unsigned(id)))
        return;
    m_resource_registry->flag_sound_played(unsigned(id));
    // The copies start together and add up: a louder sound, not an echo.
    for (int copy = 0; copy < 1 + extra_repeats; ++copy)
        PlaySample(id);
}

void app::stop_sound(int id) {
    if (SoundInstance* instance = sound_instance(id); instance && instance->IsPlaying())
        instance->Stop();
}

bool app::is_sound_playing(int id) const {
    const SoundInstance* instance = sound_instance(id);
    return instance && instance->IsPlaying();
}

void app::set_sound_volume(int id, float volume) {
    if (SoundInstance* instance = sound_instance(id))
        instance->SetVolume(volume);
}

particle_system* app::start_particle_effect(resource_entry* entry, float x, float y, bool keep) {
    if (!entry)
        return nullptr;
    // A holder may give an entry that the registry has freed since: it is told by its address
    // and never read.
    if (!m_resource_registry || !m_resource_registry->holds(entry)) {
        log_message(2, "That's impossible! particle resource was deleted ?!?!?!\n");
        return nullptr;
    }
    const particle_system* reference = entry->get_particle_system();
    if (!reference || !m_particle_manager || !m_particle_manager->contains(entry->m_reference))
        return nullptr;
    particle_system* system =
        m_particle_manager->create_from_template(reference, x + float(entry->m_par_sx), y + float(entry->m_par_sy));
    if (!system)
        return nullptr;
    if (entry->m_par_play) {
        // The resources file counts 0 for a looping path and 1 for one run.
        if (entry->m_par_play_mode == 0)
            system->start_path(particle_system::path_loop);
        else if (entry->m_par_play_mode == 1)
            system->start_path(particle_system::path_once);
    }
    system->m_keep = keep ? 1 : 0;
    return system->get_duration() < 0.0f || keep ? system : nullptr;
}

void app::play_music(const char* name) {
    if (!name || !*name || *m_music_track == name || !mMusicInterface)
        return;
    if (m_game)
        m_game->cancel_music_fade();
    mMusicInterface->FadeOutAll(true, music_fade_step);
    ++m_music_track_id;
    *m_music_track = name;
    if (!mMusicInterface->LoadMusic(m_music_track_id, name)) {
        g_string line("Can't load music: ");
        line << name << "\n";
        log_message(2, line.c_str());
    }
    mMusicInterface->FadeIn(m_music_track_id, 0, music_fade_step, true);
}

const char* app::get_music_track() const {
    return m_music_track ? m_music_track->c_str() : "";
}

} // namespace Sexy
