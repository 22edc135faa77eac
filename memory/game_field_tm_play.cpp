// The memory-training field's frame update and input: stones glow under the pointer, turn in two
// halves (shrinking to nothing, then growing with the other side up), and two stones face up are
// tested as a pair after the last test's pause: a pair leaves the board, two different faces turn
// back. The opening brings the level's frame in first; the stones come alive when it completes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "fields/game_field_local.h"
#include "fields/quest_str.h"
#include "foundation/core/g_string.h"
#include "foundation/particles/particle_collection.h"
#include "memory/game_field_tm.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"

using field_local::interface_of;
using level_frame_art::ramp;

void game_field_tm::update(float steps) {
    if (!m_intro_running) {
        update_stones(steps);
        update_float_scores(steps);
        update_fly_effects();
        update_tutorial(steps);
        if (m_quest_str)
            m_quest_str->update(steps);
    }
    if (!m_establishing_done)
        update_opening();
    else
        update_play_display(steps);
}

// Column by column; at most one pair test a frame.
void game_field_tm::update_stones(float steps) {
    m_stones_busy = false;
    m_stones_left = false;
    int first = -1;
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height; ++y) {
            const int i = index_of(x, y);
            tm_stone& s = m_stones[i];
            if (!s.present)
                continue;
            m_stones_left = true;
            if (s.shrinking || s.growing)
                m_stones_busy = true;
            const float glow = m_br_alpha_speed * steps;
            s.glow = s.hovered ? std::min(s.glow + glow, 1.0f) : std::max(s.glow - glow, 0.0f);
            // Both faces of a tested pair stay in view for the pause.
            if (now() - m_last_pair_time > m_scale_delay)
                turn_stone(s, steps);
            if (!s.shrinking && !s.growing && !s.matched && !s.face_down && first > -2)
                test_pair(i, &first);
        }
    }
}

void game_field_tm::turn_stone(tm_stone& s, float steps) {
    if (s.shrinking) {
        s.scale -= m_brick_scale_speed * steps;
        if (s.scale <= 0.0f) {
            s.scale = 0.0f;
            s.shrinking = false;
            if (!s.matched) {
                s.growing = true;
                s.face_down = !s.face_down;
                if (m_app)
                    m_app->start_particle_effect(m_rescale_ps, s.pixel_x, s.pixel_y, false);
            } else {
                s.present = false;
                if (m_app)
                    m_app->start_particle_effect(m_match_ps, s.pixel_x, s.pixel_y, false);
            }
        }
    }
    if (s.growing) {
        s.scale += m_brick_scale_speed * steps;
        if (s.scale >= 1.0f) {
            s.scale = 1.0f;
            s.growing = false;
            if (m_turn_tutorial_pending)
                show_tutorial_event(turn_tutorial_event);
            m_turn_tutorial_pending = false;
        }
    }
}

// The first face-up stone at rest waits for a second; with it, both turn: away for good when
// their faces match, back face down when they do not.
void game_field_tm::test_pair(int index, int* first) {
    if (*first == -1) {
        *first = index;
        return;
    }
    tm_stone& s = m_stones[index];
    tm_stone& t = m_stones[*first];
    s.shrinking = true;
    t.shrinking = true;
    if (s.face == t.face && s.face >= 0) {
        s.matched = t.matched = true;
        const int delay = int(m_scale_delay);
        add_fly_effect(m_match_fly_ps, int(s.pixel_x), int(s.pixel_y), int(t.pixel_x), int(t.pixel_y), delay, true);
        add_fly_effect(m_match_fly_ps, int(t.pixel_x), int(t.pixel_y), int(s.pixel_x), int(s.pixel_y), delay, true);
        play_sound(sound_pair);
        if (m_match_tutorial_pending)
            show_tutorial_event(pair_tutorial_event);
        m_match_tutorial_pending = false;
    } else {
        play_sound(sound_no_pair);
        if (m_mismatch_tutorial_pending)
            show_tutorial_event(no_pair_tutorial_event);
        m_mismatch_tutorial_pending = false;
    }
    *first = -2;
    m_last_pair_time = now();
}

// The frame's pictures ramp in one after another, with the sphere's effects and its flash.
void game_field_tm::update_opening() {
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

// Play begins: the stones come alive, the play screen shows and the level clock starts; outside
// the cheat mode the frame is baked into the background.
void game_field_tm::complete_opening() {
    m_background_alpha = m_decor_alpha = m_clock_alpha = m_grid_alpha = m_sphere_alpha = 1.0f;
    m_add_sphere_alpha = 0.0f;
    m_establishing_done = true;
    m_intro_running = false;
    if (gui* ui = interface_of(m_app))
        ui->set_group_visible(field_local::play_group, true);
    reset_level_timer();
    mark_tutorial_time();
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    if (!m_gui_override && !(game && game->cheats_enabled()) &&
        level_frame_art::bake(frame_view(), m_app ? m_app->mWidth : 0, m_app ? m_app->mHeight : 0)) {
        m_background_alpha = 0.0f;
        release(m_grid);
        release(m_gui_sphere);
    }
    g_string title(m_name ? m_name->c_str() : "");
    title.hashes_to_newline_escapes();
    title.newline_escapes_to_blanks();
    if (game)
        game->set_subtitle(title.c_str());
}

// After the opening: the stones and letters fade in, the clock hand turns half a circle over the
// level's time, and the clock ticks faster the closer the end.
void game_field_tm::update_play_display(float steps) {
    if (m_field_alpha < 1.0f)
        m_field_alpha += m_field_overall_alpha_speed * steps;
    m_field_alpha = std::clamp(m_field_alpha, 0.0f, 1.0f);
    if (m_quest_str)
        m_quest_str->set_alpha(m_field_alpha);
    m_clock_angle = m_gui_clock_angle_start - get_time_fraction() * float(std::numbers::pi);
    update_clock_warning(true);
}

void game_field_tm::open_stone(int x, int y) {
    if (!on_board(x, y))
        return;
    tm_stone& s = m_stones[index_of(x, y)];
    if (!s.face_down)
        return;
    s.shrinking = true;
    s.growing = false;
    play_sound(sound_turn);
}

void game_field_tm::mouse_move(float x, float y) {
    const float w = m_app ? float(m_app->mWidth) : 0.0f, h = m_app ? float(m_app->mHeight) : 0.0f;
    m_mouse_x = w * (x + 1.0f) * 0.5f;
    m_mouse_y = h - (y + 0.75f) / 1.5f * h;
    for (int i = 0; i < m_stones.size(); ++i)
        m_stones[i].hovered = false;
    const float fx = (0.5f * float(m_width) * m_kernw + x - m_total_sx) / m_kernw;
    const float fy = (0.5f * float(m_height) * m_kernh + y + m_total_sy) / m_kernh;
    const int cx = fx < 0.0f ? -1 : int(std::min(fx, float(m_width)));
    const int cy = fy < 0.0f ? -1 : int(std::min(fy, float(m_height)));
    if (on_board(cx, cy) && m_stones[index_of(cx, cy)].present)
        m_stones[index_of(cx, cy)].hovered = true;
}

void game_field_tm::mouse_down(float x, float y, int button, int /*clicks*/) {
    if (m_stones_busy)
        return;
    mouse_move(x, y);
    if (button != 0)
        return;
    for (int cx = 0; cx < m_width; ++cx)
        for (int cy = 0; cy < m_height; ++cy)
            if (m_stones[index_of(cx, cy)].hovered) {
                open_stone(cx, cy);
                return;
            }
}

float game_field_tm::pixel_x_of(int x) const {
    const float w = m_app ? float(m_app->mWidth) : 0.0f;
    return (m_total_sx + (float(x) - float(m_width - 1) / 2.0f) * m_kernw + 1.0f) * 0.5f * w;
}

float game_field_tm::pixel_y_of(int y) const {
    const float h = m_app ? float(m_app->mHeight) : 0.0f;
    return (m_total_sy - (float(y) - float(m_height - 1) / 2.0f) * m_kernh + 0.75f) / 1.5f * h;
}

level_frame game_field_tm::frame_view() const {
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
