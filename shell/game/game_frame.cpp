// The game widget's per-frame logic: the game clock by interface group, the field in play, and
// everything that changes with time but belongs to no single widget.
#include <cmath>
#include <string>

#include "editor/level_editor.h"
#include "fields/game_field.h"
#include "foundation/animation/anim.h"
#include "foundation/core/g_array.h"
#include "foundation/animation/jitter.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/resources/text_registry.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/controls/EditWidget.h"
#include "platform/controls/ListWidget.h"
#include "platform/audio/MusicInterface.h"
#include "platform/widgets/WidgetManager.h"
#include "platform/app/win.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

namespace Sexy {

namespace {


// The game clock runs in these groups, as long as the interface and a field exist.
bool is_clock_group(int group) {
    // The pause group 18 and the tutorial group 26 are not among these, so game time stands still
    // while either is current.
    return (group >= 1 && group <= 7) || (group >= 10 && group <= 15) || group == 19 || group == 23 ||
           group == 25 || group == 27 || (group >= 29 && group <= 31) || (group >= 34 && group <= 39);
}

// In these the clock runs but the level's own clock stands still.
bool is_held_group(int group) {
    // Each group here is also in is_clock_group. The caller asks this only after that test has
    // passed, so a group added here alone would have no effect.
    return (group >= 2 && group <= 5) || group == 10 || group == 27 || group == 31 ||
           (group >= 34 && group <= 37);
}

// Particle systems of update timing 1 advance by the frame's steps over this.
constexpr float timing_1_divisor = 75.0f;
constexpr double music_fade_step = 0.002;

// The pages of the help set, and their buttons that return to the menu.
constexpr int help_pages[] = {3, 4, 10, 27, 35, 36, 37, 40};
// The pages and the buttons are walked separately, so the two lists need not match entry by entry.
constexpr int help_back_buttons[] = {18, 4002, 9910002, 9927002, 35002, 36002, 37002, 40002};

// The level-selection buttons of levels 0 to 49 and the section marks of every fifth level.
constexpr int level_button = 24040;
constexpr int level_buttons = 50;
constexpr int section_mark = 24110;
constexpr int section_marks = 10;

// The bonus choice: the two widgets of each offered bonus (the first is the one under test for
// the pointer), their highlight frames and the description label.
constexpr int first_bonus[] = {26830, 26831};
constexpr int second_bonus[] = {26860, 26861};
constexpr int bonus_frames[] = {26671, 26672};
constexpr int bonus_text_label = 26050;

constexpr int profile_list = 52;
constexpr int name_edit = 63;
constexpr int welcome_label = 65535;

// The labels of row r of the score tables (name, score) that pulse when the row is new.
constexpr int local_name_label = 16050;
// Row r adds 10 * r to a base: row 3 has its name in 16080 and its score in 16180. The bases are
// 100 apart, so rows 0 to 9 fit; row 10 of the names would land on the first score label.
constexpr int local_score_label = 16150;
constexpr int remote_name_label = 17050;
constexpr int remote_score_label = 17150;

// The animation of an entry's first image, when the entry has one.
anim* image_anim(gui* ui, int id) {
    gui_entry* entry = ui->get_widget_entry(id);
    return entry && entry->images[0] ? entry->images[0]->m_anim : nullptr;
}

void set_alpha_factor(gui* ui, int id, float factor) {
    if (gui_entry* entry = ui->get_widget_entry(id))
        entry->alpha_factor = factor;
}

// The offset and growth of a bonus widget, held at once: the interface's slide and growth start
// now and take no time.
void hold_bonus_offset(gui_entry* entry, float shift, float grow, float now) {
    // The caller checks only the first widget of a bonus, so a missing second one ends here.
    if (!entry)
        return;
    entry->sx = entry->sy = shift;
    entry->scale_in_w = entry->scale_in_h = grow;
    entry->shift_delay = entry->scale_in_delay = now;
    entry->shift_time = entry->scale_in_time = 0.0f;
}

void set_text_alpha(gui* ui, int id, int alpha) {
    if (Widget* widget = ui->get_widget(id)) {
        // The colour is read back first so that only its alpha changes.
        Color colour = widget->GetColor(0);
        colour.mAlpha = alpha;
        widget->SetColor(0, colour);
    }
}

} // namespace

// A pause count above zero stops everything below, the level editor and the particles included.
// The clock step comes before the bonus choice and the music fade because both read the game time
// it advances.
void game::UpdateF(float steps) {
    if (m_pause_count > 0)
        return;
    if (resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr)
        registry->clear_sound_flags();
    if (m_level_editor)
        m_level_editor->update(steps);
    update_clock_and_field(steps);
    update_new_hiscore_box();
    update_map(steps);
    update_help_labels();
    update_level_selection();
    update_bonus_choice();
    update_music_fade();
    update_particles(steps);
    m_jitter->update();
    update_subtitle(steps);
    update_first_run_prompt();
    // The pointer's last known position is passed on every frame, not only when the mouse moves.
    if (m_gui && mWidgetManager)
        m_gui->move_mouse_ps(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
    update_hiscore_pulse();
    update_window_mode();
}

void game::update_clock_and_field(float steps) {
    if (!m_app)
        return;
    // Without an interface there is no group to ask, and without a field no level clock to hold,
    // so game time simply runs.
    if (!m_gui || !m_field) {
        m_app->update_game_time(steps);
        return;
    }
    const int group = m_gui->get_group();
    // When the result screen follows the level statistics, the dimming runs against its fade: a
    // fade of 0.25 gives 0.75, a full fade gives 0.
    if (group == result_group && m_gui->get_prev_group() == level_stats_group)
        m_field->set_dim_alpha(1.0f - m_gui->get_group_fade(group));
    if (is_clock_group(group)) {
        m_app->update_game_time(steps);
        // The level's start moves by the same steps as the game clock, so the time between them
        // does not grow.
        if (is_held_group(group))
            m_field->shift_start_time(steps);
    }
    if (group != play_group)
        return;
    m_field->update(steps);
    // The group is read again because the field's update may have left play. The map request then
    // stays set and is answered once play is current again.
    if (m_field->get_activate_map() && m_gui->get_group() == play_group) {
        if (!m_skip_map_once)
            show_map();
        // The skip covers a single request. That request is used up below as well, so the map does
        // not open for it a frame later.
        m_skip_map_once = false;
        m_field->reset_activate_map();
    }
    m_field->show_miniscenario();
    // Opening the map above can also change the group; a pending choice then waits for play to
    // return.
    if (m_field->is_bonus_choice_pending() && m_gui->get_group() == play_group)
        m_field->show_bonus_choice();
    m_field->check_victory();
    update_gmsg(steps);
}

void game::update_new_hiscore_box() {
    // The box waits until the high-score screen has almost completely faded in, and clearing the
    // flag below makes it appear once for each time the flag is set.
    if (!m_gui || m_gui->get_group() != hiscore_group || !m_new_hiscore_pending ||
        m_gui->get_group_fade(hiscore_group) <= 0.999f)
        return;
    const text_registry* texts = m_app ? m_app->get_text_registry() : nullptr;
    m_gui->message_box(texts ? texts->get_text("ID_TXT_NEW_HSCORES") : "", true, -1);
    m_new_hiscore_pending = false;
}

void game::update_help_labels() {
    if (!m_restore_help_labels || !m_gui)
        return;
    // One page still at a fade of 0.1 or more puts the whole change off to a later frame, so the
    // labels do not change on a page that can still be seen.
    for (int page : help_pages)
        if (m_gui->get_group_fade(page) >= 0.1f)
            return;
    m_restore_help_labels = false;
    const text_registry* texts = m_app ? m_app->get_text_registry() : nullptr;
    for (int id : help_back_buttons)
        if (ButtonWidget* button = dynamic_cast<ButtonWidget*>(m_gui->get_widget(id)))
            button->mLabel = texts ? texts->get_text("ID_BTN_MENU") : "";
}

void game::update_level_selection() {
    if (!m_gui || m_gui->get_group() != level_selection_group)
        return;
    user_profile* user = current_user();
    if (!user || !user->completed_level)
        return;
    const g_array<uint8_t>& completed = *user->completed_level;
    // A level beyond the end of the user's array counts as not completed, so a short array is
    // never read past its end.
    auto is_completed = [&completed](int level) { return level < completed.size() && completed[level] != 0; };
    for (int i = 0; i < level_buttons; ++i) {
        m_gui->set_widget_visible(level_button + i, is_completed(i));
        m_gui->set_widget_disabled(level_button + i, !is_completed(i));
    }
    // Mark j follows level 5 * j: mark 3 looks at level 15, and the last, mark 9, at level 45.
    for (int j = 0; j < section_marks; ++j)
        m_gui->set_widget_visible(section_mark + j, is_completed(5 * j));
}

void game::update_bonus_choice() {
    if (!m_gui || m_gui->get_group() != bonus_choice_group || !mWidgetManager || !m_field)
        return;
    const float now = m_app ? m_app->get_game_time() : 0.0f;
    // All four animations are resumed first and those of the unselected bonus paused again below,
    // so a change of selection needs no memory of the previous one. With neither selected, all of
    // them play.
    for (int id : {first_bonus[0], first_bonus[1], second_bonus[0], second_bonus[1]})
        if (anim* animation = image_anim(m_gui, id))
            animation->resume(now);

    // The selected bonus plays and is described, its frame lit; the other stands still, its frame
    // half lit while the pointer is on it.
    const int selected = m_field->get_selected_bonus();
    if (selected == 0 || selected == 1) {
        const int other = 1 - selected;
        for (int id : other == 0 ? first_bonus : second_bonus)
            if (anim* animation = image_anim(m_gui, id))
                animation->pause(now);
        m_gui->set_label_text(bonus_text_label, bonus_text(selected));
        set_alpha_factor(m_gui, bonus_frames[selected], 1.0f);
        // In mode 2 the hovered bonus is worked out further down, so this shows the one found in
        // the previous frame.
        set_alpha_factor(m_gui, bonus_frames[other], m_field->get_hovered_bonus() == other ? 0.5f : 0.0f);
    }

    if (m_field->get_bonus_choice_mode() == 2) {
        // Hovering is cleared and tested afresh each frame, so it ends as soon as the pointer is
        // on neither bonus.
        m_field->set_hovered_bonus(-1);
        const int px = mWidgetManager->mLastMouseX;
        const int py = mWidgetManager->mLastMouseY;
        for (int which = 0; which < 2; ++which) {
            const int* ids = which == 0 ? first_bonus : second_bonus;
            gui_entry* tested = m_gui->get_widget_entry(ids[0]);
            if (!tested)
                continue;
            gui_entry* other = m_gui->get_widget_entry(ids[1]);
            // The edges themselves are outside: with x = 100 and w = 50, pointer columns 101 to
            // 149 count. The test reads x, y, w and h, which hold_bonus_offset does not write.
            const bool inside = tested->x < px && px < tested->x + tested->w && tested->y < py &&
                                py < tested->y + tested->h;
            if (inside) {
                m_field->set_hovered_bonus(which);
                // This comes after the selected bonus's text was set, so the text of the bonus
                // under the pointer wins while it is there.
                m_gui->set_label_text(bonus_text_label, bonus_text(which));
            }
            // The shift is minus half the growth, so a widget that grows by 6 to the right and
            // down stays centred. Off the pointer both return to 0.
            hold_bonus_offset(tested, inside ? -3.0f : 0.0f, inside ? 6.0f : 0.0f, now);
            hold_bonus_offset(other, inside ? -3.0f : 0.0f, inside ? 6.0f : 0.0f, now);
        }
    }
    m_field->run_pending_tutorial();
}

const char* game::bonus_text(int which) const {
    return which == 0 ? m_field->get_first_bonus_text() : m_field->get_second_bonus_text();
}

// The wait is measured in game time, so it also stands still in groups where the clock does. With
// a start of 100 and a wait of 3, the music fades in on the first frame past 103.
void game::update_music_fade() {
    if (!m_music_fade_pending || !m_app || m_app->get_game_time() - m_music_fade_start <= m_music_fade_time)
        return;
    // The request is dropped even when there is no music interface, so it is not tried again each
    // frame.
    m_music_fade_pending = false;
    if (m_app->mMusicInterface)
        m_app->mMusicInterface->FadeIn(m_app->get_music_track_id(), 0, music_fade_step, true);
}

void game::update_particles(float steps) {
    particle_manager* particles = m_app ? m_app->get_particle_manager() : nullptr;
    if (!particles)
        return;
    particles->update_timing_0(m_app->get_real_dt());
    // Timing 0 follows the application's real time, while timing 1 follows the frame's steps: 1.5
    // steps advance it by 0.02.
    particles->update_timing_1(steps / timing_1_divisor);
    particles->set_offset(float(m_jitter->get_x()), float(m_jitter->get_y()));
}

// With no profile at all, a user with the default name is created and selected at once, and the
// name entry opens over the current group to rename it. The group test keeps this from starting
// again while the name entry is already open.
void game::update_first_run_prompt() {
    profile_manager* profiles = m_app ? m_app->get_profile_manager() : nullptr;
    if (!m_gui || !profiles || profiles->get_user_qty() > 0 || m_gui->get_group() == name_entry_group ||
        !m_first_level)
        return;
    profiles->add_user(m_default_player_name.c_str(), m_first_level->c_str());
    // The list of users was empty, so the new one has index 0.
    profiles->select_user(0, true);
    fill_profile_list();

    m_name_entry_new_user = true;
    // The group to return to is noted before the name entry is shown over it, and is disabled so
    // that it takes no input meanwhile.
    m_name_return_group = m_gui->get_group();
    m_gui->set_group_disabled(m_name_return_group, true);
    m_gui->set_group_visible(name_entry_group, true);
    m_gui->set_group_disabled(name_entry_group, false);

    ListWidget* list = dynamic_cast<ListWidget*>(m_gui->get_widget(profile_list));
    EditWidget* edit = dynamic_cast<EditWidget*>(m_gui->get_widget(name_edit));
    if (list && edit) {
        fill_profile_list();
        list->SetSelect(0);
        edit->SetText(m_default_player_name.c_str(), true);
        // With the whole default name selected, the first character typed replaces it.
        edit->SelectAll();
    }
    if (edit && mWidgetManager)
        mWidgetManager->SetFocus(edit);
    set_welcome_label(m_default_player_name.c_str());
}

void game::update_hiscore_pulse() {
    // A negative row means that the table has no new score to pulse.
    if (!m_gui || (m_local_hiscore_row < 0 && m_remote_hiscore_row < 0))
        return;
    // Real time in hundredths of a second; double keeps the phase exact over a long uptime.
    const double t = double(win::GetTickCount()) / 10.0;
    // The wave runs between 145 and 255, so the text never fades out; the speed is in radians per
    // hundredth of a second.
    const int alpha = std::min(255, int(std::sin(t * m_hiscore_pulse_speed) * 55.0 + 200.0));
    if (m_local_hiscore_row >= 0) {
        set_text_alpha(m_gui, local_name_label + 10 * m_local_hiscore_row, alpha);
        set_text_alpha(m_gui, local_score_label + 10 * m_local_hiscore_row, alpha);
    }
    if (m_remote_hiscore_row >= 0) {
        set_text_alpha(m_gui, remote_name_label + 10 * m_remote_hiscore_row, alpha);
        set_text_alpha(m_gui, remote_score_label + 10 * m_remote_hiscore_row, alpha);
    }
}

// The mode is compared with the one last seen, so a switch is noticed whatever caused it. It is
// then stored both in the current user's profile, if there is one, and in the options.
void game::update_window_mode() {
    if (!m_app || m_was_windowed == m_app->mIsWindowed)
        return;
    if (user_profile* user = current_user())
        user->fullscreen = !m_app->mIsWindowed;
    m_options.fullscreen = !m_app->mIsWindowed;
    m_was_windowed = m_app->mIsWindowed;
    // The option widgets are brought into line here only while their screen is the current one.
    if (current_group() == options_group)
        sync_options_widgets();
}

} // namespace Sexy
