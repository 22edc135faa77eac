// One frame of the match-3 field: while the level opens, only the opening (the background dims,
// the decoration, the clock, the grid and the sphere come in on their timings); once it is
// complete, the board's cells step (swaps slide, new bricks drop in) and the effects run, and the
// board fades in as the clock hand turns with the level time.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "fields/game_field_local.h"
#include "match3/game_field_match3.h"
#include "platform/rt.h"
#include "foundation/jitter.h"
#include "foundation/resource_entry.h"
#include "shell/app.h"
#include "shell/game.h"
#include "shell/gui.h"

namespace {

// Sounds of the frame.
constexpr int sound_opening_done = 41;
constexpr int sound_swap_back = 18;
constexpr int sound_grid_blow = 1;
constexpr int grid_blow_kind = 5;

// A ramp over (dt, len) at elapsed time e: 0 before dt, 1 from dt + len on.
float ramp(float e, float dt, float len) {
    return e - dt >= len ? 1.0f : std::clamp((e - dt) / len, 0.0f, 1.0f);
}

} // namespace

void game_field_match3::update_opening(float /*steps*/) {
    const float e = now() - m_establishing_start;
    m_background_alpha = ramp(e, 0.0f, m_gui_establishing_bg_time);
    if (e >= m_gui_sphere_fx_dt && !m_sphere_fx_started)
        m_sphere_fx_started = true;
    m_decor_alpha = ramp(e, m_gui_decor_dt, m_gui_decor_len);
    m_clock_alpha = ramp(e, m_gui_clock_dt, m_gui_clock_len);
    m_grid_alpha = ramp(e, m_gui_grid_dt, m_gui_grid_len);
    m_sphere_alpha = ramp(e, m_gui_sphere_dt, m_gui_sphere_len);
    if (e - m_gui_add_sphere_dt >= m_gui_add_sphere_len) {
        m_add_sphere_alpha = 0.0f;
    } else {
        const float q = std::clamp((e - m_gui_add_sphere_dt) / m_gui_add_sphere_len, 0.0f, 1.0f);
        m_add_sphere_alpha = std::clamp(float(std::sin(std::numbers::pi * q * q * q * q)), 0.0f, 1.0f);
    }
    const bool done = e > m_gui_establishing_bg_time && e - m_gui_decor_dt > m_gui_decor_len &&
                      e - m_gui_clock_dt > m_gui_clock_len && e - m_gui_grid_dt > m_gui_grid_len &&
                      e - m_gui_sphere_dt > m_gui_sphere_len && e - m_gui_add_sphere_dt > m_gui_add_sphere_len;
    if (!done)
        return;
    m_background_alpha = m_decor_alpha = m_clock_alpha = m_grid_alpha = m_sphere_alpha = 1.0f;
    m_add_sphere_alpha = 0.0f;
    m_establishing_done = true;
    m_intro_running = false;
    if (gui* ui = field_local::interface_of(m_app))
        ui->set_group_visible(field_local::play_group, true);
    reset_level_timer();
    mark_tutorial_time();
    play_sound(sound_opening_done);
}

void game_field_match3::update_cell(int x, int y, float steps) {
    match3_cell& c = m_cells[index_of(x, y)];
    float dx = 0.0f, dy = 0.0f;
    if (c.moving) {
        c.swap_progress += m_ex_speed * steps;
        if (c.swap_progress >= 1.0f && c.swap_partner >= 0 && c.swap_partner < m_cells.size()) {
            match3_cell& p = m_cells[c.swap_partner];
            const int px = c.swap_partner % m_width, py = c.swap_partner / m_width;
            c.swap_progress = p.swap_progress = 0.0f;
            c.moving = p.moving = false;
            std::swap(c.letter, p.letter);
            set_cell_colour(x, y, c.swap_colour, c.letter);
            set_cell_colour(px, py, p.swap_colour, p.letter);
            p.pos_x = p.base_x;
            p.pos_y = p.base_y;
            std::swap(c.object, p.object);
            std::swap(c.anim_frame, p.anim_frame);
            std::swap(c.frozen, p.frozen);
            std::swap(c.freeze_start, p.freeze_start);
            std::swap(c.freeze_time, p.freeze_time);
            for (int k = 0; k < 3 && k < c.freeze_layers->size() && k < p.freeze_layers->size(); ++k)
                std::swap((*c.freeze_layers)[k], (*p.freeze_layers)[k]);
        }
        dx += (c.swap_to_x - c.base_x) * c.swap_progress;
        dy += (c.swap_to_y - c.base_y) * c.swap_progress;
    }
    if (c.dropping) {
        float v = m_fall_speed - float(x) * m_fall_shift_factor - float(y) * m_fall_shift_factor;
        if (v < 0.0f)
            v = m_fall_speed;
        c.drop_offset -= v * steps;
        if (c.drop_offset <= 0.0f) {
            c.drop_offset = 0.0f;
            c.dropping = false;
            rt::rand();   // drawn and not used: the replay of a seed depends on it
        }
        dy += c.drop_offset;
    }
    c.pos_x = c.base_x + dx;
    c.pos_y = c.base_y + dy;
    if (c.selected) {
        m_selector_x = c.pos_x;
        m_selector_y = c.pos_y;
    }
    // The cell that started a swap tests it once the bricks have arrived: without a run they
    // slide back, with one the board resolves at once.
    if (!c.moving && c.swap_first && c.swap_partner >= 0 && c.swap_partner < m_cells.size()) {
        const int px = c.swap_partner % m_width, py = c.swap_partner / m_width;
        if (!is_in_run(x, y, 0, 0, false) && !is_in_run(px, py, 0, 0, false)) {
            test_swap(x, y, px, py);
            c.swap_first = false;
            m_cells[c.swap_partner].swap_first = false;
            play_sound(sound_swap_back);
        } else {
            resolve_matches();
            for (int i = 0; i < m_cells.size(); ++i)
                m_cells[i].swapping = m_cells[i].swap_partner_selected = false;
        }
        c.swap_first = false;
    }
}

// The reaction to a board without moves, once its delay has passed: the board is shuffled, or a
// grid of cells is set off at the steps of the first grid-blow bonus (none without one).
void game_field_match3::update_no_more_moves() {
    if (!m_nmm_pending || float(m_nmm_start) >= now())
        return;
    m_nmm_pending = false;
    jitter* shake = m_app && m_app->get_game() ? m_app->get_game()->get_jitter() : nullptr;
    if (m_nmm_action == 1) {
        shuffle_board();
        if (shake)
            shake->start();
        play_sound(sound_opening_done);
        return;
    }
    if (m_nmm_action != 0)
        return;
    const bonus_type* grid = nullptr;
    for (int i = 0; i < m_bonus_types.size() && !grid; ++i)
        if (m_bonus_types[i].type == grid_blow_kind)
            grid = &m_bonus_types[i];
    if (!grid)
        return;
    // A step below one would never leave the first cell.
    const int step = std::max(grid->param_0, 1);
    resource_entry* ps = grid->ps && grid->ps->size() > 0 ? (*grid->ps)[0] : nullptr;
    for (int x = 0; x < m_width; x += step)
        for (int y = 0; y < m_height; y += step) {
            match3_cell& c = m_cells[index_of(x, y)];
            if (c.letter >= 0)
                continue;
            activate_cell(x, y, false, false);
            if (grid->ps && grid->ps->size() > 0) {
                if (m_app)
                    m_app->start_particle_effect(ps, c.pixel_x, c.pixel_y, false);
                play_sound(sound_grid_blow);
            }
        }
    if (shake)
        shake->start();
}

// The automatic hint: after a quiet while the first possible move is shown for a while, then the
// wait starts again. A hint asked for (start_hint) is left to last until the board moves.
void game_field_match3::update_autohint(float t) {
    if (m_puzzle_mode) {
        if (t - m_autohint_start > m_autohint_show_time)
            m_hint_on = false;
        return;
    }
    if (m_hint_auto) {
        m_hint_on = false;
        m_hint_auto = false;
    }
    if (t - m_autohint_start > m_autohint_show_after_time && m_moves.size() > 0 && !m_hint_on) {
        m_hint_move = 0;
        m_hint_on = true;
        m_hint_auto = true;
    }
    if (t - m_autohint_start > m_autohint_show_after_time + m_autohint_show_time)
        m_autohint_start = t;
}

void game_field_match3::update(float steps) {
    if (!m_establishing_done) {
        update_opening(steps);
        if (m_intro_running)
            return;
    }
    m_chained_count = 0;
    for (int i = 0; i < m_cells.size(); ++i)
        m_chained_count += m_cells[i].lock > 0;
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
            update_cell(x, y, steps);
    // A board at rest looks for the runs that bricks made by falling or dropping in.
    if (!is_any_cell_in_motion() && !is_any_cell_activated()) {
        resolve_matches();
        for (int i = 0; i < m_cells.size(); ++i)
            m_cells[i].swapping = m_cells[i].swap_partner_selected = false;
        if (m_letter_gen_time < 0.0f)
            m_letter_pending = false;
        m_board_settled = true;
    }
    if (!m_puzzle_mode && is_any_cell_removing())
        repick_new_brick_colours();
    if (m_repair_fallings && !m_initial_fill && is_any_cell_removing() && (m_board_settled || m_forced_repair_fallings)) {
        if (!m_puzzle_mode)
            repair_special_cells();
        m_board_settled = false;
    }
    find_all_moves();
    update_float_scores(steps);
    update_path_effects();
    update_fly_effects();
    update_flying_particles(steps);
    update_sprite_effects(steps);
    update_score_messages(steps);
    update_fs_images(steps);
    update_screen_flashes(steps);
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i].clicked = false;
    if (!is_any_cell_removing())
        m_initial_fill = false;
    update_autohint(float(int(now())));
    update_no_more_moves();
    if (m_field_alpha < 1.0f)
        m_field_alpha = std::clamp(m_field_alpha + m_field_overall_alpha_speed * steps, 0.0f, 1.0f);
    m_clock_angle = m_gui_clock_angle_start - get_time_fraction() * float(std::numbers::pi);
    update_clock_warning(false);
}
