// The cell's own timers, run inside its step: the sparks, lightning and flash of a letter cell,
// the wobble and glow of the brick under the pointer, the brick's frame animation, a stone's
// break and its regrowth, the slow chaining of quiet bricks and the appearance of their chain
// layers, the ice layers, and the glow of a cell under a ghost. The draw shows what is kept here.
//
// "frame_now" is the game time at the frame's start, truncated; the layers' fades read the game
// time afresh. Speeds are per 10-ms update step times the frame's steps.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "foundation/animation/anim.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_entry.h"
#include "match3/game_field_match3.h"
#include "platform/graphics/Image.h"
#include "platform/app/Rand.h"
#include "shell/app/app.h"

namespace {

constexpr int sound_lock_closes = 44;
constexpr int sound_stone_regrows = 51;
constexpr float pi = std::numbers::pi_v<float>;

// The lightning and the flash draw their moments from the effects' generator, not from the
// board's: drawn every so often whatever the board does, they would otherwise change a seeded
// level's bricks with the frame rate and with every change to how often a letter flashes.
int effect_rand() {
    return int(Sexy::Rand() & 0x7FFFu);
}

// The flicker of a chain about to close fully is its fourth layer; ice fades in three.
constexpr int lock_flicker_layer = 3;
constexpr int ice_layers = 3;

// What a cell's glow, wobble, fade or a stone's break runs at when its speed in the data is 0 or
// below: a glow then takes ten seconds and a break of a few cels a few seconds.
constexpr float fallback_timer_speed = 0.001f;

// Writes a layer only where the cell has one: a level with fewer layers per brick than a timer
// moves keeps the rest of its chain or ice as it is.
void set_layer(g_array<float>* layers, int k, float value) {
    if (layers && k < layers->size())
        (*layers)[k] = value;
}

int cel_count(resource_entry* entry) {
    Sexy::Image* image = entry ? entry->get_image() : nullptr;
    return image ? std::max(image->mNumRows * image->mNumCols, 1) : 1;
}

} // namespace

// A cell timer that never moves, or moves backwards, would leave its state for ever (a stone that
// never stops breaking, a glow that never fades): such speeds are replaced by a slow one that ends.
void game_field_match3::check_cell_timer_speeds() {
    auto check = [](float* speed, const char* key) {
        if (*speed > 0.0f)
            return;
        g_string line("game_field_match3: ");
        line << key << " is 0 or below, 0.001 is used\n";
        log_message(2, line.c_str());
        *speed = fallback_timer_speed;
    };
    check(&m_rm_radius_speed, "root/m_rm_radius_speed");
    check(&m_br_alpha_speed, "root/m_br_alpha_speed");
    check(&m_ghost_alpha_hilite_speed, "root/m_ghost_alpha_hilite_speed");
    check(&m_ldfx_dec_alpha_speed, "root/bricks/ldfx_dec_alpha_speed");
    if (anim* a = m_stone_destruction_image ? m_stone_destruction_image->m_anim : nullptr) {
        float speed = a->get_speed();
        if (speed <= 0.0f) {
            check(&speed, "the animation speed of root/m_stone_destruction_image");
            a->set_speed(speed);
        }
    }
}

// Two sparks orbit a letter cell half a turn apart, and its lightning turns and flashes once per
// delay plus a random part of it. A cell whose letter has gone loses its sparks.
void game_field_match3::step_letter_effects(match3_cell& c, int frame_now) {
    particle_manager* particles = m_app ? m_app->get_particle_manager() : nullptr;
    if (c.letter < 0) {
        for (ps_ref* ps : {&c.letter_ps_0, &c.letter_ps_1}) {
            if (particles && particles->contains(*ps))
                particles->remove(*ps);
            *ps = ps_ref();
        }
        return;
    }
    const float t = now() * m_letter_ps_speed + c.phase;
    const float turns[2] = {t, t + pi};
    ps_ref* sparks[2] = {&c.letter_ps_0, &c.letter_ps_1};
    for (int k = 0; k < 2; ++k) {
        if (!particles || !particles->contains(*sparks[k])) {
            if (m_app)
                *sparks[k] = ps_ref(m_app->start_particle_effect(m_letter_ps, c.pixel_x, c.pixel_y, false));
        } else {
            sparks[k]->get()->move_to(c.pixel_x + m_letter_ps_radius * std::cos(turns[k]),
                                      c.pixel_y + m_letter_ps_radius * std::sin(turns[k]), false);
        }
    }
    c.lightning_angle = -t;
    const float d = float(frame_now) - c.lightning_start;
    if (d > m_letter_lightning_delay) {
        const int delay = std::max(int(m_letter_lightning_delay), 0);
        const int r = std::clamp(int(float(effect_rand()) * m_letter_lightning_delay / 32767.0f), 0, delay);
        c.lightning_start = float(frame_now + r);
        c.lightning_alpha = 0.0f;
    } else {
        const float v = d / m_letter_lightning_show_time;
        c.lightning_alpha = v > 0.0f && v < 0.98f ? std::sin(pi * v) : 0.0f;
    }
    c.lightning_alpha = std::clamp(c.lightning_alpha, 0.0f, 1.0f);
}

// Every brick flashes now and then; the draw shows it on letter cells. A flash without a length
// never shows.
void game_field_match3::step_letter_flash(match3_cell& c, int frame_now) {
    if (float(frame_now) - c.flash_start > m_letter_flash_delay)
        c.flash_start = float(frame_now) + float(effect_rand()) * m_letter_flash_delay / 32767.0f;
    if (m_letter_flash_length <= 0.0f) {
        c.flash_alpha = 0.0f;
        return;
    }
    const float v = std::clamp((float(frame_now) - c.flash_start) / m_letter_flash_length, 0.0f, 1.0f);
    c.flash_alpha = m_letter_flash_multiplier * std::sin(pi * v);
}

// The brick under the pointer wobbles out and glows; a brick that moves, or the pointer leaving
// it, lets both shrink back at the same rates.
void game_field_match3::step_hover(match3_cell& c, float steps) {
    const float radius_step = m_rm_radius_speed * m_rm_radius_max * steps, alpha_step = m_br_alpha_speed * steps;
    if (c.hovered && !c.falling && !c.dropping && !c.activated) {
        c.hover_radius = std::min(c.hover_radius + radius_step, m_rm_radius_max);
        c.hover_alpha = std::min(c.hover_alpha + alpha_step, 1.0f);
    } else {
        c.hover_radius = std::max(c.hover_radius - radius_step, 0.0f);
        c.hover_alpha = std::max(c.hover_alpha - alpha_step, 0.0f);
    }
}

// A selected or hovered brick plays its animation round and round; let go, it runs on to its
// first cel and stops there. A chained brick stands still.
void game_field_match3::step_brick_animation(match3_cell& c, float steps) {
    if (c.colour < 1 || c.colour - 1 >= m_brick_images.size())
        return;
    resource_entry* brick = m_brick_images[c.colour - 1];
    anim* a = brick ? brick->m_anim : nullptr;
    if (!a || !brick->get_image())
        return;
    const float last = float(cel_count(brick) - 1);
    const float step = (a->get_type() == anim::loop_backward ? -a->get_speed() : a->get_speed()) * steps;
    if ((c.selected || c.hovered) && !c.frozen) {
        c.anim_frame += step;
        if (c.anim_frame > last)
            c.anim_frame = 0.0f;
        else if (c.anim_frame < 0.0f)
            c.anim_frame = last;
    } else if (c.anim_frame != 0.0f) {
        c.anim_frame += step;
        if (c.anim_frame > last || c.anim_frame < 0.0f)
            c.anim_frame = 0.0f;
    }
    if (c.lock != 0)
        c.anim_frame = 0.0f;
}

// A stone's break plays once; on its last cel the cell is set off again, and that explosion
// removes the stone.
void game_field_match3::step_stone_break(int x, int y, float steps) {
    match3_cell& c = m_cells[index_of(x, y)];
    anim* a = m_stone_destruction_image ? m_stone_destruction_image->m_anim : nullptr;
    if (!c.stone_breaking || !a)
        return;
    const float last = float(cel_count(m_stone_destruction_image) - 1);
    c.stone_break_frame += a->get_speed() * steps;
    if (c.stone_break_frame <= last)
        return;
    if (a->get_type() == anim::once_forward) {
        c.stone_break_frame = last;
        c.stone_breaking = false;
        activate_cell_busy(x, y, false);
    } else {
        c.stone_break_frame = 0.0f;
    }
}

// A brick at rest that holds no letter, no bonus object and no ice: only such a cell grows a
// stone back or a chain.
bool game_field_match3::is_cell_quiet(int x, int y) const {
    const match3_cell& c = m_cells[index_of(x, y)];
    return !is_cell_in_motion(x, y) && c.letter <= 0 && c.object < 0 && !c.frozen;
}

// A cell quiet and not set off for the whole delay grows its stone back; anything else starts the
// wait over.
void game_field_match3::step_stone_regrowth(int x, int y, int frame_now) {
    match3_cell& c = m_cells[index_of(x, y)];
    if (!c.stone_restoring)
        return;
    if (!is_cell_quiet(x, y) || c.activated) {
        c.stone_restore_wait = frame_now;
        return;
    }
    if (frame_now - c.stone_restore_wait <= m_stone_restore_delay)
        return;
    c.stone_restoring = false;
    c.stone = true;
    c.stone_hits = 0;
    start_effect_at(m_chained_stone_ps, c);
    c.stone_restore_start = frame_now;
    play_sound(sound_stone_regrows);
}

// Quiet bricks slowly get chained, up to the level's count of locked cells; a chained brick goes
// on to its second lock whatever the count. Shortly before a chain closes fully it flickers.
void game_field_match3::step_lock_growth(int x, int y, int frame_now, float steps) {
    match3_cell& c = m_cells[index_of(x, y)];
    if (c.lock < 1 && (c.selected || c.hovered || c.activated || c.dropping || c.falling || c.moving))
        c.lock_progress = 0.0f;
    if (!is_cell_quiet(x, y) || c.stone) {
        c.lock_progress = 0.0f;
        return;
    }
    if (m_chained_count >= m_chained_bricks_max && c.lock < 1) {
        c.lock_progress = 0.0f;
        return;
    }
    c.lock_progress += c.lock_speed * steps;
    if (c.lock_progress >= 1.0f) {
        c.lock_progress = 0.0f;
        if (c.lock >= 2) {
            c.lock_fx_start = -1.0f;
        } else {
            ++c.lock;
            c.lock_fx_start = float(frame_now);
            play_sound(sound_lock_closes);
            start_effect_at(m_chained_stone_ps, c);
        }
    }
    if (std::fabs(c.lock_speed) > 0.00001f && c.lock == 1 && (1.0f - c.lock_progress) / c.lock_speed < float(m_chained_pre_end_time))
        set_layer(c.lock_layers, lock_flicker_layer, std::fabs(std::sin(m_chained_pre_end_freq * float(frame_now))));
}

// The chain layers of a lock just gained appear one after another.
void game_field_match3::step_lock_layers(match3_cell& c) {
    g_array<float>* layers = c.lock_layers;
    if (c.lock_fx_start > 0.0f) {
        const float g = now(), fx = c.lock_fx_start, T = m_chained_fx_time, S = m_chained_fx_time_shift;
        if (c.lock == 1) {
            for (int k = 0; k < 3; ++k)
                set_layer(layers, k, (g - (float(k) * S + fx)) / T);
            if ((g - (2.0f * S + fx)) / T > 0.999f)
                c.lock_fx_start = -1.0f;
        } else if (c.lock == 2) {
            for (int k = 0; k < 3; ++k)
                set_layer(layers, k, 1.0f);
            set_layer(layers, lock_flicker_layer, (g - fx) / T);
            if ((g - fx) / T > 0.999f)
                c.lock_fx_start = -1.0f;
        }
    }
    for (int k = 0; layers && k < layers->size(); ++k)
        (*layers)[k] = std::clamp((*layers)[k], 0.0f, 1.0f);
}

// Ice grows over a frozen brick layer by layer and thaws the same way before its time is up.
void game_field_match3::step_ice_layers(match3_cell& c, int frame_now) {
    if (!c.frozen)
        return;
    g_array<float>* layers = c.freeze_layers;
    const float e = float(frame_now) - c.freeze_start, T = m_freezed_fx_time;
    const float shifts[ice_layers] = {0.0f, m_freezed_fx_time_shift_0, m_freezed_fx_time_shift_1};
    for (int k = 0; k < ice_layers; ++k) {
        float layer = std::min(1.0f, (e - shifts[k]) / T);
        const float left = c.freeze_time - (e + shifts[k]);
        if (left < T)
            layer = left / T;
        set_layer(layers, k, layer);
    }
    if (e >= c.freeze_time) {
        c.frozen = false;
        for (int k = 0; k < ice_layers; ++k)
            set_layer(layers, k, 0.0f);
    }
    for (int k = 0; layers && k < ice_layers && k < layers->size(); ++k)
        (*layers)[k] = std::clamp((*layers)[k], 0.0f, 1.0f);
}

// The glow under a ghost follows it; the ghosts mark their cells again on their next update.
void game_field_match3::step_ghost_highlight(match3_cell& c, float steps) {
    const float step = m_ghost_alpha_hilite_speed * steps;
    c.highlight_alpha = c.highlight ? std::min(c.highlight_alpha + step, 1.0f) : std::max(c.highlight_alpha - step, 0.0f);
    c.highlight = false;
}

// The timers that run before the cell's explosion, in their order.
void game_field_match3::step_cell_timers(int x, int y, int frame_now, float steps) {
    match3_cell& c = m_cells[index_of(x, y)];
    step_column_arrows(x, y, steps);
    step_letter_effects(c, frame_now);
    if (m_letter_flash_on)
        step_letter_flash(c, frame_now);
    step_hover(c, steps);
    step_brick_animation(c, steps);
    step_stone_break(x, y, steps);
    step_stone_regrowth(x, y, frame_now);
    step_lock_growth(x, y, frame_now, steps);
    step_lock_layers(c);
    step_ice_layers(c, frame_now);
}
