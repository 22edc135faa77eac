// The application as the interface sees it: resources found by name, texts, the game clock,
// music, sounds, cursors, particle effects, the window size and the player's settings. The game
// runs the interface on app_gui_host, which hands every call to Sexy::app and the services it
// owns; a test gives the interface a host of its own.
//
// Resources are counted: every non-null find is balanced by one release. Times are game-clock
// units (hundredths of a second).
#pragma once

class anim;
class particle_system;
class ps_ref;
struct resource_entry;

namespace Sexy {
class Font;
class Graphics;
class Image;
}

class gui_host {
public:
    virtual ~gui_host() = default;

    // The resource of that name with one more reference; null for null or an unknown name.
    virtual resource_entry* find_resource(const char* name) = 0;
    // Gives one reference back; null is ignored.
    virtual void release_resource(resource_entry* entry) = 0;
    // The loaded image, font or image animation of a found resource; null when it has none.
    virtual Sexy::Image* get_image(const resource_entry* entry) const = 0;
    virtual Sexy::Font* get_font(const resource_entry* entry) const = 0;
    virtual anim* get_anim(const resource_entry* entry) const = 0;
    // The offset in pixels at which a particle-system resource starts its effects.
    virtual int get_ps_offset_x(const resource_entry* entry) const = 0;
    virtual int get_ps_offset_y(const resource_entry* entry) const = 0;

    // The text of a text id; "" for null or an unknown id. Never null.
    virtual const char* get_text(const char* id) const = 0;

    virtual float get_game_time() const = 0;
    virtual void set_game_speed(float speed) = 0;

    // Plays the music track unless it plays already; null or "" changes nothing.
    virtual void play_music(const char* track) = 0;
    // The track playing now; "" before the first. Valid until the next play_music.
    virtual const char* get_music_track() const = 0;

    // Hands the selected cursor set to the platform.
    virtual void apply_cursors() = 0;
    // 0 for the first cursor set, 1 for the second.
    virtual int get_cursor_set() const = 0;

    // The window the game is laid out for, in pixels.
    virtual int get_window_width() const = 0;
    virtual int get_window_height() const = 0;

    // Applies the current player's settings (screen mode, cursors, volumes, mouse trail); false,
    // doing nothing, when there are no player profiles.
    virtual bool apply_user_settings() = 0;

    virtual void play_sound(int id, int extra_repeats, bool looped) = 0;
    virtual void stop_sound(int id) = 0;
    virtual bool is_sound_playing(int id) const = 0;
    virtual void set_sound_volume(int id, float volume) = 0;

    // Starts an effect of a particle-system resource at (x, y) plus its offset; the note of the
    // system comes back only when it is kept or runs until stopped, else (and for a null
    // resource) the empty note.
    virtual ps_ref start_particle_effect(resource_entry* entry, float x, float y, bool keep) = 0;
    // Whether the particle manager still holds the noted system (it frees finished ones by
    // itself, and a new system may take a freed one's address).
    virtual bool is_ps_running(const ps_ref& system) const = 0;
    // Takes the noted system out of the particle manager and frees it, when it is still held.
    virtual void remove_ps(const ps_ref& system) = 0;
    // The calls below take a system that is_ps_running holds.
    virtual void stop_ps(particle_system* system, bool kill) = 0;
    virtual void set_ps_kept(particle_system* system, bool kept) = 0;
    virtual void move_ps(particle_system* system, float x, float y, bool drag) = 0;
    virtual void draw_ps(particle_system* system, Sexy::Graphics* g) = 0;
};
