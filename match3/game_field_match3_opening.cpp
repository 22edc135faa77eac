// The level's opening and its clock: the background dims to its luminance, then the decoration,
// the clock, the grid and the sphere come in one after another, with a flash of the sphere; once
// every picture is in, the play screen shows, the level clock starts, and (outside the cheat
// mode) the pictures are baked into the background once, so only the background and a corner of
// the decoration are drawn from then on. After the opening the board fades in and the clock hand
// turns with the level's time.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "fields/game_field_local.h"
#include "fields/level_frame.h"
#include "foundation/core/g_string.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "fields/quest_str.h"
#include "foundation/particles/particle_collection.h"
#include "match3/game_field_match3.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"

namespace {

constexpr int sound_opening_done = 41;

} // namespace

using level_frame_art::ramp;

void game_field_match3::update_opening(float /*steps*/) {
    const float e = now() - m_establishing_start;
    m_background_alpha = ramp(e, 0.0f, m_gui_establishing_bg_time);
    if (e >= m_gui_sphere_fx_dt && !m_sphere_fx_started) {
        if (m_sphere_fx && m_quest_str)
            m_sphere_fx->start(float(m_quest_str->get_x()), float(m_quest_str->get_y()));
        m_sphere_fx_started = true;
    }
    m_decor_alpha = ramp(e, m_gui_decor_dt, m_gui_decor_len);
    m_clock_alpha = ramp(e, m_gui_clock_dt, m_gui_clock_len);
    m_grid_alpha = ramp(e, m_gui_grid_dt, m_gui_grid_len);
    m_sphere_alpha = ramp(e, m_gui_sphere_dt, m_gui_sphere_len);
    m_add_sphere_alpha = level_frame_art::flash(e, m_gui_add_sphere_dt, m_gui_add_sphere_len);
    const bool done = e > m_gui_establishing_bg_time && e - m_gui_decor_dt > m_gui_decor_len &&
                      e - m_gui_clock_dt > m_gui_clock_len && e - m_gui_grid_dt > m_gui_grid_len &&
                      e - m_gui_sphere_dt > m_gui_sphere_len && e - m_gui_add_sphere_dt > m_gui_add_sphere_len;
    if (done)
        complete_opening();
}

void game_field_match3::complete_opening() {
    m_background_alpha = m_decor_alpha = m_clock_alpha = m_grid_alpha = m_sphere_alpha = 1.0f;
    m_add_sphere_alpha = 0.0f;
    m_establishing_done = true;
    m_intro_running = false;
    if (gui* ui = field_local::interface_of(m_app))
        ui->set_group_visible(field_local::play_group, true);
    reset_level_timer();
    mark_tutorial_time();
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    const bool cheats = game && game->cheats_enabled();
    if (!m_gui_override && !cheats)
        bake_interface();
    play_sound(sound_opening_done);
    show_level_name();
}

// The level's name as the subtitle, each "#" and each line break two blanks.
void game_field_match3::show_level_name() {
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    if (!game)
        return;
    g_string title(m_name ? m_name->c_str() : "");
    title.hashes_to_newline_escapes();
    title.newline_escapes_to_blanks();
    game->set_subtitle(title.c_str());
}

// The dimming and the sphere, the decoration and the grid go into the background's own pixels;
// the grid and the sphere are not drawn again.
void game_field_match3::bake_interface() {
    if (!level_frame_art::bake(frame_view(), m_app ? m_app->mWidth : 0, m_app ? m_app->mHeight : 0))
        return;
    m_background_alpha = 0.0f;
    release_held(m_grid);
    release_held(m_gui_sphere);
}

// The level's frame as this frame draws it.
level_frame game_field_match3::frame_view() const {
    level_frame f;
    const float w = m_app ? float(m_app->mWidth) : 0.0f, h = m_app ? float(m_app->mHeight) : 0.0f;
    f.background = m_background;
    f.background_alpha = m_background_alpha;
    f.background_dim = m_background_dim;
    f.sphere = m_gui_sphere;
    f.sphere_x = m_gui_sphere_x;
    f.sphere_y = m_gui_sphere_y;
    f.sphere_alpha = m_sphere_alpha;
    f.add_sphere_alpha = m_add_sphere_alpha;
    f.grid = m_grid;
    f.grid_x = (m_total_sx + 1.0f) * 0.5f * w;
    f.grid_y = (m_total_sy + 0.75f) / 1.5f * h;
    f.grid_alpha = m_grid_alpha;
    f.clock = m_gui_clock_image;
    f.clock_x = m_gui_clock_x;
    f.clock_y = m_gui_clock_y;
    f.clock_alpha = m_clock_alpha;
    f.clock_start_y = m_gui_clock_start_y;
    f.clock_angle = m_clock_angle;
    f.clock_warning_alpha = m_clock_warning_alpha;
    f.decor = m_background_decor;
    f.decor_alpha = m_decor_alpha;
    f.hole = m_hole_image;
    f.hole_x = m_hole_image_x;
    f.hole_y = m_hole_image_y;
    return f;
}

void game_field_match3::release_held(resource_entry*& entry) {
    // The destructor releases what is left in the list, so the entry leaves it.
    for (int i = 0; i < m_held_resources.size(); ++i)
        if (m_held_resources[i] == entry) {
            m_held_resources[i] = nullptr;
            break;
        }
    if (resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr)
        registry->release(entry);
    entry = nullptr;
}

// Every frame after the opening: the board fades in, the clock hand turns half a circle over the
// level's time, and the clock warns when little time is left.
void game_field_match3::update_play_display(float steps) {
    if (m_field_alpha < 1.0f)
        m_field_alpha = std::clamp(m_field_alpha + m_field_overall_alpha_speed * steps, 0.0f, 1.0f);
    if (m_quest_str)
        m_quest_str->set_alpha(m_field_alpha);
    m_clock_angle = m_gui_clock_angle_start - get_time_fraction() * float(std::numbers::pi);
    update_clock_warning(false);
}
