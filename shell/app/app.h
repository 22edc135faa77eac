// The application object. It reads the start-up configuration and hands its settings (window
// size, colour depth, product name and version, registry key, debug keys, automatic 3D) to the
// platform, owns the game's central services (texts, resources, particles, profiles) and its two
// top widgets (loading screen, game widget), loads the resources in stages from the platform's
// per-pass hook, and offers the rest of the game the game clock, sounds, music, particle effects
// and cursor sets. Most objects of the game get its pointer when they are built.
//
// Times: the game clock counts hundredths of a second ("game-clock units") and starts at 60000;
// the real time of the clock steps is in seconds. Everything here runs on the main thread.
#pragma once
#include <cassert>
#include <cstdint>

#include "platform/app/SexyAppBase.h"

class g_string;
class xml_config;
class text_registry;
class resource_registry;
struct resource_entry;
class particle_manager;
class particle_system;
class profile_manager;

namespace Sexy {

class game;
class load_screen;
class SoundInstance;

class app : public SexyAppBase {
public:
    // Reads the start-up configuration (trying the other data coding once when it does not
    // parse) and the texts. An unreadable configuration is reported in the log and in the
    // platform's error box; the application then runs, but its hook never loads anything.
    app();
    // Frees every service and widget that still exists, then opens "play.url" when the
    // installation has one.
    ~app() override;

    // The staged loading, called by the main loop before every pass.
    void LoadResourcesInMainThread() override;
    // The window became active or inactive.
    void GotFocus() override;
    void LostFocus() override;

    // The start-up configuration, read relative to the folder the program was started in.
    static constexpr const char* main_config_file = "content/game_app.xml";
    // Selects the other data coding after the start-up configuration did not parse, and logs it.
    static void try_other_coding();

    // The game clock, in game-clock units.
    float get_game_time() const { return m_game_time; }
    void set_game_time(float time) { m_game_time = time; }
    // The last clock step's advance, in game-clock units.
    float get_game_dt() const { return m_game_dt; }
    // The clock's speed factor; 1 is normal.
    void set_game_speed(float speed) { m_game_speed = speed; }
    // One clock step, once per frame: the clock advances by the speed times `steps` (the
    // frame's number of 10-ms update steps), and the real time of the step is taken.
    void update_game_time(float steps);
    // Real seconds of the last frame (taken between the two clock steps before the last one).
    float get_real_dt() const { return m_real_dt; }

    resource_registry* get_resource_registry() const { return m_resource_registry; }
    particle_manager* get_particle_manager() const { return m_particle_manager; }
    // Hand over the resource registry and the particle manager that the loading hook otherwise
    // makes on its first pass (tests make their own), each while the application has none; the
    // application owns them from then on.
    void set_resource_registry(resource_registry* registry) {
        assert(!m_resource_registry);
        m_resource_registry = registry;
    }
    void set_particle_manager(particle_manager* manager) {
        assert(!m_particle_manager);
        m_particle_manager = manager;
    }
    // The same for the profile manager (the loading hook then reads no profile file).
    void set_profile_manager(profile_manager* profiles) {
        assert(!m_profile_manager);
        m_profile_manager = profiles;
    }
    // The game widget; null until loading has finished.
    game* get_game() const { return m_game; }
    // The end of loading (the hook does nothing from then on): creates the game widget from
    // "content/game.xml" over the whole window, adds it to the widget manager with the keyboard
    // focus and applies the cursor set. Nothing more when it exists already.
    void start_game();
    profile_manager* get_profile_manager() const { return m_profile_manager; }
    text_registry* get_text_registry() const { return m_text_registry; }

    // 0 selects cursor set 1, 1 set 2; it takes effect at the next apply_cursors.
    void set_cursor_set(int set) { m_cursor_set = set; }
    int get_cursor_set() const { return m_cursor_set; }
    // Hands the loaded images of the selected set to the platform as cursors 0 (pointer),
    // 1 (hand), 2 (dragging) and 3 (text); the platform keeps its own for any that is missing.
    void apply_cursors();

    // Plays sound `id` 1 + extra_repeats times at once (the copies add up), or its one instance
    // looping. Nothing plays while the current player has muted sounds or the sfx volume is
    // below 0.051, nor for an id without a loaded sound.
    void play_sound(int id, int extra_repeats, bool looped);
    // Stops the id's sound instance when it plays.
    void stop_sound(int id);
    // Whether the id's sound instance plays; false for an id without one.
    bool is_sound_playing(int id) const;
    // The volume (0 to 1) of the id's sound instance, when it has one.
    void set_sound_volume(int id, float volume);
    // The lowest sfx volume the volume settings use.
    float get_min_volume() const { return 0.05f; }

    // Fades every playing track out and the named track in, looping, under a new music id.
    // A null or empty name, or the current track's, changes nothing.
    void play_music(const char* name);
    // The current track's name; "" before the first track.
    const char* get_music_track() const;
    int get_music_track_id() const { return m_music_track_id; }

    // Starts the effect of a particle-system entry at (x, y) plus the entry's offset. Returns the
    // system when it runs until stopped or when `keep` is set (the caller then decides when it
    // ends); otherwise null, and the effect plays on and is freed when it ends. Null, and
    // nothing started, for an entry without a loaded system.
    particle_system* start_particle_effect(resource_entry* entry, float x, float y, bool keep);

    // The start-up configuration was read; without it nothing is ever loaded.
    bool is_config_ok() const { return m_config_ok != 0; }
    // Default volumes (0 to 1) for new player profiles.
    float get_default_sfx_volume() const { return m_default_sfx_volume; }
    float get_default_music_volume() const { return m_default_music_volume; }

    // The size the game is laid out for, used when the configuration gives no usable window size.
    static constexpr int fallback_width = 1024;
    static constexpr int fallback_height = 768;
    // The longest window side a display shows (8K screens are 7680 pixels wide); a side beyond it
    // is no window size.
    static constexpr int max_window_side = 8192;

private:
    // The id's sound instance; null for an id without one and before the registry exists.
    SoundInstance* sound_instance(int id) const;
    // False while the current player has muted sounds or the effects volume stands for silence.
    bool is_sound_allowed() const;
    void read_config(const xml_config& config);
    void set_up_loading();
    void load_pass();

    uint8_t m_config_ok = 0;
    float m_game_time = 60000.0f;
    float m_game_dt = 0.0f;
    float m_game_speed = 1.0f;
    // The tick counts (milliseconds) of the last two clock steps; kept as unsigned counts so that
    // their difference survives a long uptime and the counter's wrap.
    uint32_t m_real_ticks = 0;
    uint32_t m_previous_real_ticks = 0;
    int m_tick_readings = 0;           // how many of the two readings above were taken (0 to 2)
    float m_real_dt = 0.0f;
    resource_registry* m_resource_registry = nullptr;
    particle_manager* m_particle_manager = nullptr;
    game* m_game = nullptr;
    load_screen* m_load_screen = nullptr;
    resource_entry* m_cursor_images[2][4] = {};   // per set: pointer, hand, dragging, text
    g_string* m_cursor_names[2][4] = {};
    int m_cursor_set = 0;
    profile_manager* m_profile_manager = nullptr;
    float m_default_sfx_volume = 1.0f;
    float m_default_music_volume = 1.0f;
    g_string* m_music_track = nullptr;
    int m_music_track_id = 0;
    uint8_t m_loading = 0;
    uint8_t m_first_pass = 0;
    text_registry* m_text_registry = nullptr;
};

} // namespace Sexy
