// The interface's host in the game: every call goes to the application and the services it owns
// (resource registry, particle manager, text registry, player profiles). A service the
// application does not have answers with nothing: no resource, no text, no effect, no settings.
#pragma once
#include "shell/interface/gui_host.h"

namespace Sexy {
class app;
}

class app_gui_host : public gui_host {
public:
    explicit app_gui_host(Sexy::app* application) : m_app(application) {}   // not owned

    resource_entry* find_resource(const char* name) override;
    void release_resource(resource_entry* entry) override;
    Sexy::Image* get_image(const resource_entry* entry) const override;
    Sexy::Font* get_font(const resource_entry* entry) const override;
    anim* get_anim(const resource_entry* entry) const override;
    int get_ps_offset_x(const resource_entry* entry) const override;
    int get_ps_offset_y(const resource_entry* entry) const override;
    const char* get_text(const char* id) const override;
    float get_game_time() const override;
    void set_game_speed(float speed) override;
    void play_music(const char* track) override;
    const char* get_music_track() const override;
    void apply_cursors() override;
    int get_cursor_set() const override;
    int get_window_width() const override;
    int get_window_height() const override;
    bool apply_user_settings() override;
    void play_sound(int id, int extra_repeats, bool looped) override;
    void stop_sound(int id) override;
    bool is_sound_playing(int id) const override;
    void set_sound_volume(int id, float volume) override;
    ps_ref start_particle_effect(resource_entry* entry, float x, float y, bool keep) override;
    bool is_ps_running(const ps_ref& system) const override;
    void remove_ps(const ps_ref& system) override;
    void stop_ps(particle_system* system, bool kill) override;
    void set_ps_kept(particle_system* system, bool kept) override;
    void move_ps(particle_system* system, float x, float y, bool drag) override;
    void draw_ps(particle_system* system, Sexy::Graphics* g) override;

private:
    Sexy::app* m_app;
};
