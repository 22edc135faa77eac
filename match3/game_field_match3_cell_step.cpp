// The cell step of the frame: one cell at a time, column by column from the left and bottom-up
// within a column. A cell whose activation delay has passed explodes (or only loses a lock level,
// or takes a stone hit) and pulls the nearest brick above it down; the cell it pulled from becomes
// an activated placeholder that pulls in its turn when the pass reaches it, so a column closes
// its gap in one pass and the top cells get new bricks that drop in. Then the brick's swap, drop,
// fall and landing bounce move it, and a swap that has ended is tested for a run.
//
// Speeds are per 10-ms update step times the frame's steps; times are game-clock units. The
// random draws (a new colour for every refilled cell, one unused draw per landing, the lock speed
// of a hit chain) are part of a seed's replay and keep their order.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "foundation/resources/resource_entry.h"
#include "fields/ghost_manager.h"
#include "fields/quest_str.h"
#include "fields/speeder.h"
#include "fields/task.h"
#include "match3/game_field_match3.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"

namespace {

constexpr int sound_brick_exploded = 4;
constexpr int sound_swap_back = 18;
constexpr int sound_stone_breaks = 50;

// How many lock layers the hit and the exchange of a pull touch, and how many ice layers.
constexpr int lock_layers_moved = 4;
constexpr int freeze_layers_moved = 3;

void swap_layers(g_array<float>* a, g_array<float>* b, int count) {
    if (!a || !b)
        return;
    for (int k = 0; k < count && k < a->size() && k < b->size(); ++k)
        std::swap((*a)[k], (*b)[k]);
}

} // namespace

float game_field_match3::fall_speed_at(int x, int y) const {
    // Cells to the right and higher up fall more slowly; the shift never makes a brick stand
    // still or rise.
    const float v = m_fall_speed - float(x) * m_fall_shift_factor - float(y) * m_fall_shift_factor;
    return v > 0.0f ? v : m_fall_speed;
}

void game_field_match3::start_effect_at(resource_entry* effect, const match3_cell& c) {
    if (effect && m_app)
        m_app->start_particle_effect(effect, c.pixel_x, c.pixel_y, false);
}

// A chain takes a hit: one lock level less, and a new growth speed when the crack shows.
void game_field_match3::hit_lock(match3_cell& c) {
    if (m_chained_crack_ps) {
        start_effect_at(m_chained_crack_ps, c);
        const int r = std::clamp(std::abs(rt::rand()) * 1000 / 32767, 0, 1000);
        c.lock_speed = m_chained_speed * (1.0f + float(r) / 1000.0f);
    }
    c.lock = std::max(c.lock - 1, 0);
    c.lock_progress = 0.0f;
    const float shown = c.lock >= 1 ? 1.0f : 0.0f;
    const float layers[lock_layers_moved] = {shown, shown, shown, c.lock >= 2 ? 1.0f : 0.0f};
    for (int k = 0; k < lock_layers_moved && c.lock_layers && k < c.lock_layers->size(); ++k)
        (*c.lock_layers)[k] = layers[k];
}

// The brick of an activated cell goes off: its score, its letter, its stone's last hit.
void game_field_match3::explode_cell(int x, int y, int frame_now, float steps) {
    match3_cell& c = m_cells[index_of(x, y)];
    c.explosion_pending = false;
    c.exploded = true;
    if (!c.stone && c.letter < 0 && !c.highlight && c.highlight_value == 0) {
        for (resource_entry* effect : m_add_be_ps)
            start_effect_at(effect, c);
        play_sound(sound_brick_exploded);
    }
    activate_cell_object(x, y);
    // A task sees the cell as it explodes: a marked cell counts while it is still pending.
    if (m_task)
        m_task->update(steps);
    const int n = m_score_per_brick * m_score_multiplier;
    add_float_score(m_total_sx + c.base_x, m_total_sy + c.base_y, n);
    add_score(n);
    m_collected_score += n;
    m_last_score_time = frame_now;
    if (c.letter > 0) {
        if (m_quest_str)
            m_quest_str->open_letter(c.letter, int(c.pixel_x), int(c.pixel_y), false);
        const float v = fall_speed_at(x, y);
        const float screen_h = m_app ? float(m_app->mHeight) : 0.0f;
        resource_entry* image = c.colour >= 1 && c.colour - 1 < m_brick_images.size() ? m_brick_images[c.colour - 1] : nullptr;
        add_sprite_effect(image, int(c.pixel_x), int(c.pixel_y), screen_h * v * 0.75f, 0.2f);
        m_letter_pending = true;
        if (m_letter_gen_time < 0.0f)
            m_letter_gen_time = now();
        if (m_task)
            m_task->count_letter();
        m_ldfx_last = float(frame_now);
        c.ldfx_fading = true;
    }
    if (c.stone && ++c.stone_hits > m_stone_last_cel + 1) {
        c.stone = false;
        start_effect_at(m_chained_stone_destroy_ps, c);
        c.stone_restoring = true;
        c.stone_restore_wait = frame_now;
    }
    if (c.busy) {
        c.busy = false;
        c.lock = 0;
        for (int k = 0; k < lock_layers_moved && c.lock_layers && k < c.lock_layers->size(); ++k)
            (*c.lock_layers)[k] = 0.0f;
    }
    if (!m_frozen) {
        c.frozen = false;
        for (int k = 0; c.freeze_layers && k < c.freeze_layers->size(); ++k)
            (*c.freeze_layers)[k] = 0.0f;
    }
    if (m_speeder && !m_speeder->allow_only_user_comb())
        m_speeder->add_combo();
}

// The emptied cell takes the nearest free brick above it, which falls into place, or a new brick
// that drops in from above; puzzle columns are not refilled.
void game_field_match3::refill_cell(int x, int y, int frame_now) {
    const int colour = m_puzzle_mode ? -1 : random_brick_colour(false);
    match3_cell& c = m_cells[index_of(x, y)];
    // The cell itself never qualifies: it is activated, without hold and without a lock by now.
    int uy = y + 1;
    for (; uy < m_height; ++uy) {
        const match3_cell& u = m_cells[index_of(x, uy)];
        if (!u.empty && !u.stone && !u.moving && (!u.activated || u.hold || u.lock > 0))
            break;
    }
    if (uy >= m_height) {
        start_cell_removal(x, y, true);
        set_cell_colour(x, y, colour, -1);
        c.hold = false;
        if (m_puzzle_mode) {
            c.empty = true;
            c.dropping = c.falling = false;
        }
        return;
    }
    match3_cell& u = m_cells[index_of(x, uy)];
    std::swap(c.letter, u.letter);
    if (c.letter > 0 || u.letter > 0)
        m_ldfx_last = float(frame_now);
    c.ldfx_fading = u.ldfx_fading = true;
    c.falling = true;
    c.fall_rows = uy - y;
    c.fall_distance = u.base_y - c.base_y;
    set_cell_colour(x, y, u.colour, c.letter);
    if (u.activated && u.lock > 0)
        hit_lock(u);
    u.activated = true;
    const int former_object = c.object;
    c.object = u.object;
    if (u.letter < 0)
        u.object = former_object;
    std::swap(c.anim_frame, u.anim_frame);
    std::swap(c.lock, u.lock);
    std::swap(c.lock_fx_start, u.lock_fx_start);
    swap_layers(c.lock_layers, u.lock_layers, lock_layers_moved);
    std::swap(c.frozen, u.frozen);
    std::swap(c.freeze_start, u.freeze_start);
    std::swap(c.freeze_time, u.freeze_time);
    swap_layers(c.freeze_layers, u.freeze_layers, freeze_layers_moved);
    u.hold = false;
}

// An activated cell whose delay has passed: kept (hold), a lock or stone hit, or an explosion and
// a refill.
void game_field_match3::resolve_cell(int x, int y, int frame_now, float steps) {
    match3_cell& c = m_cells[index_of(x, y)];
    bool exploded = false;
    if (!c.hold) {
        m_autohint_start = now();
        if (c.lock > 0 && !c.busy) {
            hit_lock(c);
        } else if (c.stone && c.stone_hits <= m_stone_last_cel) {
            ++c.stone_hits;
            start_effect_at(m_chained_crack_ps, c);
            if (c.stone_hits > m_stone_last_cel) {
                c.stone_breaking = true;
                c.stone_break_x = int(c.pixel_x);
                c.stone_break_y = int(c.pixel_y);
                c.stone_break_frame = 0.0f;
                play_sound(sound_stone_breaks);
            }
        } else {
            exploded = c.explosion_pending;
            if (exploded)
                explode_cell(x, y, frame_now, steps);
            refill_cell(x, y, frame_now);
        }
    }
    c.hold = c.activated = c.matched = c.run_h = c.run_v = false;
    if (exploded && c.highlight && c.highlight_value != 0)
        hit_ghost(c, index_of(x, y));
}

// The two bricks of a swap slide towards each other's place; when they arrive, the two cells
// exchange their contents, whichever of the two the pass reaches first.
void game_field_match3::step_swap(int x, int y, float steps, float* dx, float* dy) {
    match3_cell& c = m_cells[index_of(x, y)];
    c.swap_progress += m_ex_speed * steps;
    if (c.swap_progress >= 1.0f) {
        match3_cell& p = m_cells[c.swap_partner];
        const int px = m_width > 0 ? c.swap_partner % m_width : 0, py = m_width > 0 ? c.swap_partner / m_width : 0;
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
        swap_layers(c.freeze_layers, p.freeze_layers, freeze_layers_moved);
    }
    *dx += (c.swap_to_x - c.base_x) * c.swap_progress;
    *dy += (c.swap_to_y - c.base_y) * c.swap_progress;
}

void game_field_match3::step_drop(int x, int y, float steps, float* dy) {
    match3_cell& c = m_cells[index_of(x, y)];
    c.drop_offset -= fall_speed_at(x, y) * steps;
    if (c.drop_offset <= 0.0f) {
        c.drop_offset = 0.0f;
        c.dropping = false;
        rt::rand();   // drawn and not used: a seed's replay counts on it
        start_cell_bounce(index_of(x, y), m_bouncing_max_amplitude);
    }
    *dy += c.drop_offset;
}

void game_field_match3::step_fall(int x, int y, float steps, float* dy) {
    match3_cell& c = m_cells[index_of(x, y)];
    c.fall_distance -= fall_speed_at(x, y) * steps;
    if (c.fall_distance <= 0.0f) {
        if (c.object >= 0 && c.object < m_bonus_types.size()) {
            const bonus_type& b = m_bonus_types[c.object];
            if (b.explode_at_fall && b.eaf_delta < c.fall_rows)
                activate_cell(x, y, b.act_delay, false);
        }
        if (m_fall_shift > 0.0f)
            start_cell_bounce(index_of(x, y), float(c.fall_rows) / m_fall_shift * m_bouncing_max_amplitude);
        c.falling = false;
        c.fall_distance = 0.0f;
        c.fall_rows = 0;
        rt::rand();   // drawn and not used: a seed's replay counts on it
    }
    *dy += c.fall_distance;
}

// A landed brick hops m_bouncing_periods times, each hop lower than the last.
float game_field_match3::bounce_offset(match3_cell& c) {
    float t = (now() - c.bounce_start) / m_bouncing_time;
    if (t < 0.0f)
        t = 0.0f;
    if (t > 1.0f) {
        t = 1.0f;
        c.bouncing = false;
    }
    const float p = float(m_bouncing_periods) * t;
    return std::fabs(2.0f * c.bounce_amplitude / (std::exp(std::floor(p)) + 1.0f) * std::sin(p * float(std::numbers::pi)));
}

// The swap this cell started has ended: without a run on either side the bricks slide back
// (untested the second time); with one the board resolves at once.
void game_field_match3::test_swap_result(int x, int y) {
    match3_cell& c = m_cells[index_of(x, y)];
    const int partner = c.swap_partner;
    const int px = m_width > 0 ? partner % m_width : 0, py = m_width > 0 ? partner / m_width : 0;
    if (!is_in_run(x, y, 0, 0, false) && !is_in_run(px, py, 0, 0, false)) {
        test_swap(x, y, px, py);
        c.swap_first = false;
        m_cells[partner].swap_first = false;
        play_sound(sound_swap_back);
    } else {
        resolve_matches();
        clear_swap_flags();
    }
    c.swap_first = false;
}

void game_field_match3::clear_swap_flags() {
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i].swapping = m_cells[i].swap_partner_selected = false;
}

// Column arrows: a burst over every letter cell, then the arrows of a cell fade.
void game_field_match3::step_column_arrows(int x, int y, float steps) {
    match3_cell& c = m_cells[index_of(x, y)];
    if (m_ldfx_burst && c.letter > 0)
        start_ldfx(x, y);
    if (c.ldfx_fading)
        c.ldfx_alpha = std::max(c.ldfx_alpha - m_ldfx_dec_alpha_speed * steps, 0.0f);
}

bool game_field_match3::update_cell(int x, int y, int frame_now, float steps) {
    match3_cell& c = m_cells[index_of(x, y)];
    c.exploded = false;
    if (c.empty)
        return false;
    if (c.letter < 0 && c.colour == 1)
        c.colour = 2;
    step_cell_timers(x, y, frame_now, steps);
    if (c.activated && now() - c.activate_time > m_brick_match_delay)
        resolve_cell(x, y, frame_now, steps);

    float dx = 0.0f, dy = 0.0f;
    if (c.hover_radius > 0.0001f) {
        c.hover_angle += m_rm_angle_speed * steps;
        dx = std::cos(c.hover_angle) * c.hover_radius;
        dy = std::sin(c.hover_angle) * c.hover_radius;
    }
    if (c.moving)
        step_swap(x, y, steps, &dx, &dy);
    if (c.dropping)
        step_drop(x, y, steps, &dy);
    if (c.falling)
        step_fall(x, y, steps, &dy);
    if (c.bouncing)
        dy += bounce_offset(c);
    c.pos_x = c.base_x + dx;
    c.pos_y = c.base_y + dy;
    if (c.selected) {
        m_selector_x = c.pos_x;
        m_selector_y = c.pos_y;
    }
    if (!c.moving && c.swap_first)
        test_swap_result(x, y);
    const bool in_motion = c.moving || c.dropping || c.falling;
    step_ghost_highlight(c, steps);
    if (c.letter > 0)
        c.colour = 1;
    return in_motion;
}
