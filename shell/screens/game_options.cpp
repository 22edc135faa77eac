// The options screen: an edit copy of the current player's settings, its check boxes and
// sliders, the refusals of what this computer cannot do, and OK, apply and cancel.
#include <cmath>

#include "platform/controls/Checkbox.h"
#include "platform/controls/Slider.h"
#include "platform/app/win.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

namespace Sexy {

namespace {

constexpr int main_menu_group = 0;
constexpr int ingame_menu_group = 2;

constexpr int open_from_menu_button = 2;
constexpr int open_from_game_button = 12;
constexpr int cancel_button = 511;
constexpr int ok_button = 524;
constexpr int apply_button = 525;

constexpr int fullscreen_box = 24;
constexpr int use_3d_box = 73000;
constexpr int custom_cursor_box = 73002;
constexpr int simple_cursor_box = 80003;
constexpr int no_tutorial_box = 80001;
constexpr int sound_on_box = 5026;
constexpr int tutorial_overlay_box = 25004;
constexpr int sfx_slider = 25;
constexpr int music_slider = 26;

// The check boxes' click, also the effects slider's test sound.
constexpr int click_sound = 13;
// The test sound plays when the effects slider jumps by more than this at once.
constexpr float test_sound_jump = 0.15f;

} // namespace

bool game::is_test_sound_due(float stored, double value, uint32_t ticks) {
    return ticks % 10 == 0 || std::fabs(stored - float(value)) > test_sound_jump;
}

bool game::options_button_depress(int id) {
    if (!m_gui)
        return false;
    switch (id) {
    case open_from_menu_button:
        switch_group(main_menu_group, options_group);
        open_options(main_menu_group);
        return true;
    case open_from_game_button:
        hide_and_leave(ingame_menu_group);
        show_and_enter(options_group);
        m_gui->set_group_visible(play_group, false);
        open_options(ingame_menu_group);
        stop_quest_effects();
        return true;
    case cancel_button:
        cancel_options();
        return true;
    case ok_button:
        confirm_options();
        return true;
    case apply_button:
        if (current_user()) {
            copy_options_out();
            get_profiles()->apply_settings();
            m_app->apply_cursors();
            refuse_unswitched_fullscreen();
        }
        return true;
    default:
        return false;
    }
}

void game::open_options(int return_group) {
    m_options_return_group = return_group;
    copy_options_in();
    sync_options_widgets();
}

void game::copy_options_in() {
    const user_profile* user = current_user();
    if (!user)
        return;
    m_options.fullscreen = user->fullscreen;
    m_options.use_3d = user->use_3d;
    m_options.custom_cur = user->custom_cur;
    m_options.simple_cur = user->simple_cur;
    m_options.disable_tutorial = user->disable_tutorial;
    m_options.sfx_volume = user->sfx_volume;
    m_options.mus_volume = user->mus_volume;
    m_options.sound_muted = user->sound_muted;
}

void game::copy_options_out() {
    user_profile* user = current_user();
    if (!user)
        return;
    user->fullscreen = m_options.fullscreen;
    user->use_3d = m_options.use_3d;
    user->custom_cur = m_options.custom_cur;
    user->simple_cur = m_options.simple_cur;
    user->disable_tutorial = m_options.disable_tutorial;
    user->sfx_volume = m_options.sfx_volume;
    user->mus_volume = m_options.mus_volume;
    user->sound_muted = m_options.sound_muted;
}

void game::confirm_options() {
    if (!m_gui)
        return;
    if (current_user()) {
        copy_options_out();
        get_profiles()->apply_settings();
    }
    hide_and_leave(options_group);
    return_from_options();
    refuse_unswitched_fullscreen();
}

// The backend may fail to go full screen (a display that cannot show it): the player is told,
// and the profile keeps the mode the game really runs in. A mode pinned by the command line
// holds for this run only and changes no preference.
void game::refuse_unswitched_fullscreen() {
    user_profile* user = current_user();
    if (!user || !user->fullscreen || !m_app->mIsWindowed || m_app->GetCommandLineOptions().mWindowed >= 0)
        return;
    user->fullscreen = false;
    m_options.fullscreen = false;
    if (current_group() == options_group)
        sync_options_widgets();
    m_gui->message_box(text_of("ID_TXT_FULLSCREEN_NOSWITCH"), true, -1);
}

void game::cancel_options() {
    if (!m_gui)
        return;
    hide_and_leave(options_group);
    // The stored settings again: this also takes back the sliders' volume preview.
    if (profile_manager* profiles = get_profiles())
        profiles->apply_settings();
    return_from_options();
}

void game::return_from_options() {
    if (m_options_return_group == main_menu_group) {
        show_and_enter(main_menu_group);
    } else if (m_options_return_group == ingame_menu_group) {
        show_and_enter(ingame_menu_group);
        m_gui->set_group_visible(play_group, true);
    }
}

void game::sync_options_widgets() {
    m_syncing_options = true;
    if (m_gui && current_user()) {
        auto check = [this](int id, bool on) {
            if (Checkbox* box = dynamic_cast<Checkbox*>(m_gui->get_widget(id)))
                box->SetChecked(on, true);
        };
        auto slide = [this](int id, float value) {
            if (Slider* slider = dynamic_cast<Slider*>(m_gui->get_widget(id)))
                slider->SetValue(value);
        };
        check(fullscreen_box, m_options.fullscreen);
        check(use_3d_box, m_options.use_3d);
        check(custom_cursor_box, m_options.custom_cur);
        check(no_tutorial_box, m_options.disable_tutorial);
        check(simple_cursor_box, m_options.simple_cur);
        slide(music_slider, m_options.mus_volume);
        slide(sfx_slider, m_options.sfx_volume);
        check(sound_on_box, !m_options.sound_muted);
    }
    m_syncing_options = false;
}

// A refusal: the box explains, then the check box is set back, which comes back here through
// the listener and stores the corrected value.
void game::refuse_option(int id, const char* text_id, bool checked) {
    m_gui->message_box(text_of(text_id), true, -1);
    if (Checkbox* box = dynamic_cast<Checkbox*>(m_gui->get_widget(id)))
        box->SetChecked(checked, true);
}

void game::CheckboxChecked(int id, bool on) {
    if (!m_gui)
        return;
    if (m_app)
        m_app->play_sound(click_sound, 0, false);
    if (m_syncing_options)
        return;
    switch (id) {
    case fullscreen_box:
        if (m_app && m_app->mForceFullscreen && !on)
            refuse_option(id, "ID_TXT_FULLSCREEN_UNAVAIL", true);
        else
            m_options.fullscreen = on;
        break;
    case use_3d_box:
        if (on && !(m_app && m_app->Is3DAccelerationSupported())) {
            refuse_option(id, "ID_TXT_HWACCEL_UNAVAIL", false);
            break;
        }
        if (on && !m_app->Is3DAccelerationRecommended())
            m_gui->message_box(text_of("ID_TXT_HWACCEL_NOTFULL"), true, -1);
        m_options.use_3d = on;
        break;
    case custom_cursor_box: m_options.custom_cur = on; break;
    case no_tutorial_box: m_options.disable_tutorial = on; break;
    case simple_cursor_box: m_options.simple_cur = on; break;
    case sound_on_box: m_options.sound_muted = !on; break;
    case tutorial_overlay_box:
        if (user_profile* user = current_user())
            user->disable_tutorial = on;
        break;
    default: break;
    }
}

void game::SliderValueChanged(int id, double value) {
    const user_profile* user = current_user();
    if (!m_gui || !user || !m_app)
        return;
    // The preview follows the stored mute switch: the one in the copy counts only once confirmed.
    if (id == music_slider) {
        m_options.mus_volume = float(value);
        m_app->SetMusicVolume(user->sound_muted ? 0.0 : value);
    } else if (id == sfx_slider) {
        if (is_test_sound_due(m_options.sfx_volume, value, win::GetTickCount()))
            m_app->play_sound(click_sound, 0, false);
        m_options.sfx_volume = float(value);
        const double lowest = m_app->get_min_volume();
        m_app->SetSfxVolume(user->sound_muted ? lowest : value > lowest ? value : lowest);
    }
}

} // namespace Sexy
