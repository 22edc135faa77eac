// The interface's frame: group fades, particle systems, sounds and automatic actions, and the
// animation of every widget; and the calls through which the map of levels drives group systems.
#include <algorithm>
#include <cmath>

#include "foundation/animation/anim.h"
#include "foundation/core/float_to_int.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/controls/LabelWidget.h"
#include "platform/controls/ListWidget.h"
#include "platform/controls/ScrollbarWidget.h"
#include "platform/app/win.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_host.h"
#include "shell/interface/gui_listener.h"

namespace {

// A label that restarts its animation keeps it at the start this long after the delay.
constexpr float restart_span = 3.0f;
// A fade speed override this small is none.
constexpr float least_fade_speed = 0.000001f;
// Below this a slide or grow has ended and its way out may begin.
constexpr float least_phase = 0.00001f;
// The group whose first automatic action goes to the game widget's pending group when it has one.
constexpr int pending_group_switch = 22;

enum auto_action { auto_switch = 1, auto_next_level = 2, auto_switch_quietly = 3 };

// How far a timed change has come: 0 before `delay` after `start`, 1 once `duration` more has
// passed.
float progress(float now, float start, float delay, float duration) {
    // The result is not clamped here, so callers clamp it: with start 100, delay 20 and duration
    // 50 it is -0.4 at 100, 0.5 at 145 and 1.2 at 180.
    return (now - (start + delay)) / duration;
}

} // namespace

// Widgets come last in a group's turn because update_widget reads the fade that update_group_fade
// has just set; swapped, they would show the previous frame's fade.
void gui::UpdateF(float steps) {
    const float speed = frame_fade_speed();
    const float now = m_app->get_game_time();
    const double ticks = double(win::GetTickCount()) / 10.0;
    for (int g = 0; g < m_groups.size(); ++g) {
        const float elapsed = now - m_groups[g].entry_time;
        update_group_ps(g, elapsed);
        update_group_sounds(g, elapsed, steps);
        // Tried again on each frame while the group stays current past its delay, since nothing
        // marks the action as done.
        if (g == m_current_group && elapsed > m_groups[g].auto_action_delay)
            run_auto_action(g);
        update_group_fade(g, speed, steps);
        for (gui_entry* entry = m_groups[g].entries->first(); entry; entry = entry->next)
            if (entry->widget)
                update_widget(g, *entry, now, ticks);
    }
}

// The current group's override sets the speed for every group's fade in this frame, including one
// on its way out, unless m_fade_restrict is set.
float gui::frame_fade_speed() const {
    const gui_group* current = group_at(m_current_group);
    if (!m_fade_restrict && current && current->fade_speed_override > least_fade_speed)
        return current->fade_speed_override;
    return m_group_fade_speed;
}

// The note alone proves nothing, as the particle manager may have freed the system since; this
// file takes system.get() only after this test.
bool gui::ps_runs(const gui_ps* ps) const {
    return ps->system && m_app->is_ps_running(ps->system);
}

// A record is switched off, running or idle: off stops a running system and drops its note,
// running allows only the automatic stop, idle may start once act_delay has passed.
void gui::update_group_ps(int g, float elapsed) {
    g_array<gui_ps*>& systems = *m_groups[g].particle_systems;
    for (int i = 0; i < systems.size(); ++i) {
        gui_ps* ps = systems[i];
        if (!ps->active) {
            if (ps_runs(ps)) {
                // The keep mark comes off before the stop, because the note is dropped right after
                // and this record could no longer reach the system.
                if (ps->auto_kill_pars)
                    m_app->set_ps_kept(ps->system.get(), false);
                m_app->stop_ps(ps->system.get(), ps->auto_kill_pars);
            }
            ps->system = ps_ref();
        } else if (ps_runs(ps)) {
            if (ps->auto_stop && elapsed > float(ps->auto_stop_delay)) {
                m_app->stop_ps(ps->system.get(), false);
                // A kept system stays known so that hiding the group can still kill its particles.
                if (!ps->auto_kill_pars)
                    ps->system = ps_ref();
            }
        } else if (!(ps->act_once && ps->activated) && !ps->played_alone && elapsed > float(ps->act_delay)) {
            // An effect that is neither kept nor endless comes back without a system: the record
            // cannot tell when it ends, so it plays once per showing instead of once per frame.
            ps->system = m_app->start_particle_effect(ps->templ, float(ps->x), float(ps->y), ps->auto_kill_pars);
            ps->activated = 1;
            ps->played_alone = ps->system ? 0 : 1;
        }
    }
}

// The current group's sounds start after their delay and its loops swell; loops of other groups
// sink until they stop, while their one-shot sounds are left to play out.
void gui::update_group_sounds(int g, float elapsed, float steps) {
    g_array<gui_sound*>& sounds = *m_groups[g].sounds;
    for (int i = 0; i < sounds.size(); ++i) {
        gui_sound* sound = sounds[i];
        if (g == m_current_group) {
            if (!sound->played) {
                if (elapsed > float(sound->play_delay)) {
                    if (sound->looped)
                        m_app->set_sound_volume(sound->id, sound->volume * sound->factor);
                    m_app->play_sound(sound->id, 0, sound->looped);
                    sound->played = 1;
                }
            } else if (sound->looped) {
                // The stored volume is capped at 1 and factor comes in only when it is sent on: at
                // volume_speed 0.02 and steps of 1, silence to full takes about 50 frames.
                sound->volume = std::min(sound->volume + sound->volume_speed * steps, 1.0f);
                // A loop that died out while a group lay over this one comes back with it.
                if (!m_app->is_sound_playing(sound->id))
                    m_app->play_sound(sound->id, 0, true);
                m_app->set_sound_volume(sound->id, sound->volume * sound->factor);
            }
        } else if (sound->looped && m_app->is_sound_playing(sound->id)) {
            // played is not cleared here, so a loop that returns with it still set goes on from
            // the volume reached, started again if it was stopped.
            sound->volume -= sound->volume_speed * steps;
            if (sound->volume < 0.0f) {
                sound->volume = 0.0f;
                m_app->stop_sound(sound->id);
            }
            m_app->set_sound_volume(sound->id, sound->volume * sound->factor);
        }
    }
}

void gui::run_auto_action(int g) {
    const int target = m_groups[g].auto_action_param_0;
    switch (m_groups[g].auto_action_type) {
    case auto_switch:
        // A pending group above 0 replaces the target for group 22 alone, and is cleared once
        // used; this way leaves the game speed untouched.
        if (g == pending_group_switch && m_game && m_game->get_pending_group() > 0) {
            const int pending = m_game->get_pending_group();
            set_group_visible(g, false);
            set_group_disabled(g, true);
            set_group_visible(pending, true);
            set_group_disabled(pending, false);
            m_game->set_pending_group(-1);
        } else {
            m_app->set_game_speed(1.0f);
            set_group_visible(g, false);
            set_group_disabled(g, true);
            set_group_visible(target, true);
            set_group_disabled(target, false);
        }
        break;
    case auto_next_level:
        // A level that does not load has taken the player to the main menu, which stays.
        if (m_game && !m_game->load_next_level())
            break;
        set_group_visible(g, false);
        set_group_disabled(g, true);
        set_group_disabled(target, false);
        if (m_game && m_game->has_field() && !m_game->get_field_activate_map())
            m_game->check_hiscore();
        break;
    case auto_switch_quietly:
        for (int i = 0; i < m_groups[g].particle_systems->size(); ++i)
            stop_group_ps(g, i, true);
        set_group_visible(g, false);
        set_group_disabled(g, true);
        set_group_visible(target, true);
        set_group_disabled(target, false);
        break;
    default:
        break;
    }
}

// showing wins when both flags are set. At speed 0.05 and steps of 1 a full fade takes about 20
// frames, then the flag clears and the fade stays put.
void gui::update_group_fade(int g, float speed, float steps) {
    gui_group& group = m_groups[g];
    if (group.showing) {
        group.fade += speed * steps;
        if (group.fade >= 1.0f) {
            group.fade = 1.0f;
            group.showing = 0;
        }
    } else if (group.hiding) {
        group.fade -= speed * steps;
        if (group.fade <= 0.0f) {
            group.fade = 0.0f;
            group.hiding = 0;
            // Entries are hidden only once the fade has reached 0; hidden any earlier they would
            // vanish instead of fading.
            for (gui_entry* entry = group.entries->first(); entry; entry = entry->next)
                set_entry_visible(entry, false);
            m_app->apply_cursors();
        }
    }
}

// Opacity and highlight, and for buttons and labels the rectangle, are worked out afresh from the
// entry each frame, so a value set on the widget itself is overwritten; change the entry's fields
// instead, as the map does with alpha_factor.
void gui::update_widget(int g, gui_entry& e, float now, double ticks) {
    const gui_group& group = m_groups[g];
    Sexy::Widget* widget = e.widget;

    double opacity = 1.0;
    // A no_fade entry stays at opacity 1: the group's fade, the fade-out, alpha_factor and the
    // sine are all skipped.
    if (!e.no_fade) {
        // An entry with its own timing still follows the group's fade while the group hides; once
        // complete, its own progress would hold it at full opacity.
        opacity = e.fade_override && !group.hiding ? progress(now, group.entry_time, e.fade_delay, e.fade_time)
                                                   : group.fade;
        opacity = std::clamp(opacity, 0.0, 1.0);
        if (e.fadeout) {
            const double f = std::clamp(1.0 - progress(now, group.entry_time, e.fadeout_delay, e.fadeout_time), 0.0, 1.0);
            opacity *= f;
            e.fading_out = f < 0.999;
        }
        opacity *= e.alpha_factor;
        if (e.sin_alpha)
            opacity *= std::fabs(std::sin(ticks * e.sin_alpha_speed + e.sin_alpha_phase));
        opacity = std::clamp(opacity, 0.0, 1.0);
    }
    widget->mOpacity = opacity;

    const bool shimmers = now - group.entry_time > m_overbright_delay && !widget->mDisabled;
    widget->mHighlightLevel = shimmers ? m_overbright_max_alpha * std::sin(ticks * m_overbright_sin_alpha_speed) : 0.0;

    if (e.type == gui_list && e.scrollbar) {
        e.scrollbar->mOpacity = group.fade;
        e.scrollbar->mUpButton->mOpacity = group.fade;
        e.scrollbar->mDownButton->mOpacity = group.fade;
    }

    if (e.type == gui_label)
        animate_label_image(e, now, group.entry_time);
    if (e.type != gui_button && e.type != gui_label)
        return;
    // t1 is the share of the offset still applied: with x 100, sx 200, shift_delay 10 and
    // shift_time 40 the widget stands at 300 on entry, 200 after 30 units and 100 from 50 on.
    float t1 = 1.0f - progress(now, group.entry_time, e.shift_delay, e.shift_time);
    // The way out starts only after the way in has ended, and runs to the same offset; before its
    // delay t1 is negative and clamped to 0.
    if (e.shift_out && t1 < least_phase)
        t1 = progress(now, group.entry_time, e.shift_out_delay, e.shift_out_time);
    float t2 = 1.0f - progress(now, group.entry_time, e.scale_in_delay, e.scale_in_time);
    if (e.scale_out && t2 < least_phase)
        t2 = progress(now, group.entry_time, e.scale_out_delay, e.scale_out_time);
    t1 = std::clamp(t1, 0.0f, 1.0f);
    t2 = std::clamp(t2, 0.0f, 1.0f);
    widget->Resize(trunc_to_int(e.x + double(e.sx) * t1), trunc_to_int(e.y + double(e.sy) * t1),
                   trunc_to_int(e.w + double(e.scale_in_w) * t2),
                   trunc_to_int(e.h + double(e.scale_in_h) * t2));
}

void gui::animate_label_image(gui_entry& e, float now, float entry_time) {
    anim* animation = e.images[0] ? m_app->get_anim(e.images[0]) : nullptr;
    if (!animation)
        return;
    auto* label = static_cast<Sexy::LabelWidget*>(e.widget);
    // The difference is negative before the delay, so the animation is held at its start from the
    // group's entry: with entry 1000 and restani_delay 50 it runs free from 1053.
    if (e.restani && now - (entry_time + e.restani_delay) < restart_span) {
        animation->set_type(anim::once_forward);
        animation->restart(now);
    }
    // The cross-fade shows the previous cel fading out as the current one comes in.
    auto blend = [&] {
        // With m_fade_anim_perc_speed 0.25 the blend stays at 1 until the frame fraction reaches
        // 0.75, then falls to 0 at 1.
        return std::clamp((1.0 - animation->get_frame_frac()) / e.m_fade_anim_perc_speed, 0.0, 1.0);
    };
    if (e.m_rand_anim) {
        animation->update(now);
        label->mCel = animation->get_rand_frame();
        if (e.m_fade_anim) {
            label->mCrossFade = true;
            label->mPrevCel = animation->get_prev_rand_frame();
            label->mCrossFadeBlend = blend();
        }
    } else {
        label->mCel = animation->get_frame(now);
        if (e.m_fade_anim) {
            label->mCrossFade = true;
            label->mPrevCel = animation->get_prev_frame();
            label->mCrossFadeBlend = blend();
        }
    }
    label->mOffsetX = animation->get_x(now);
    label->mOffsetY = animation->get_y(now);
    label->mAngle = animation->get_angle(now);
    label->mRotCenterX = animation->get_rx();
    label->mRotCenterY = animation->get_ry();
}

int gui::get_group_ps_qty(int g) const {
    const gui_group* group = group_at(g);
    return group ? group->particle_systems->size() : 0;
}

gui_ps* gui::ps_at(int g, int i) {
    gui_group* group = group_at(g);
    if (!group || i < 0 || i >= group->particle_systems->size())
        return nullptr;
    return (*group->particle_systems)[i];
}

void gui::start_group_ps(int g, int i) {
    if (const gui_ps* ps = ps_at(g, i))
        start_group_ps_at(g, i, ps->x, ps->y);
}

// Does nothing while the system runs, so it may be called each frame; an effect that comes back
// without a system counts as not running and is started anew by each call.
void gui::start_group_ps_at(int g, int i, int x, int y) {
    gui_ps* ps = ps_at(g, i);
    if (ps && !ps_runs(ps))
        ps->system = m_app->start_particle_effect(ps->templ, float(x), float(y), ps->auto_kill_pars);
}

// The note is dropped even without kill, so particles still dying out can no longer be moved
// through this record.
void gui::stop_group_ps(int g, int i, bool kill) {
    gui_ps* ps = ps_at(g, i);
    if (ps && ps_runs(ps)) {
        m_app->stop_ps(ps->system.get(), kill);
        ps->system = ps_ref();
    }
}

// The resource's offset shrinks and grows with scale: an offset of 10 at scale 0.5 moves a system
// asked to 300 to 305.
void gui::move_group_ps(int g, int i, int x, int y, bool drag, float scale) {
    gui_ps* ps = ps_at(g, i);
    if (ps && ps_runs(ps))
        m_app->move_ps(ps->system.get(), float(x) + scale * float(m_app->get_ps_offset_x(ps->templ)),
                       float(y) + scale * float(m_app->get_ps_offset_y(ps->templ)), drag);
}

// Changes the id alone; a sound already playing under the old id is not stopped, and played and
// volume stay as they are.
void gui::set_group_sound_id(int g, int i, int id) {
    gui_group* group = group_at(g);
    if (group && i >= 0 && i < group->sounds->size())
        (*group->sounds)[i]->id = id;
}
