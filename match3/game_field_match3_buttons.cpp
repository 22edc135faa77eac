// The whole-board freeze and the play screen's buttons, run once per frame after the level's
// objects have moved. A freeze holds the level clock and lays its frost over the board and over
// the menu and hint buttons, and it offers the unfreeze button, whose press ends the freeze over a
// short stretch of real time (so the thaw looks the same at every game speed). The task-stop
// button stands while a task runs, the skip button on puzzle levels, and the hint button shrinks
// into its centre once no hint is left and grows back when one is gained.
//
// Every widget is looked up by id each frame; a screen without one of them simply lacks it.
#include <algorithm>

#include "fields/game_field_local.h"
#include "fields/task.h"
#include "match3/game_field_match3.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/graphics/Image.h"
#include "platform/app/win.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"

using field_local::interface_of;

namespace {

// Below this opacity factor a button is put away: hidden and disabled.
constexpr float least_factor = 0.0001f;
// The ice layers that a thaw clears and fades.
constexpr int thawed_layers = 3;
// The hint button never fades below half its strength while it shrinks.
constexpr float least_hint_opacity = 0.5f;

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// A hidden-value that falls towards 0 (shown) or rises towards 1 (hidden) by `step`.
float fade_hidden(float hidden, bool shown, float step) {
    return clamp01(hidden + (shown ? -step : step));
}

// Shown and enabled, or hidden and disabled; the interface is asked only for a change, since
// showing a button finds its images anew.
void set_usable(gui& ui, const gui_entry& entry, bool on) {
    if (!entry.widget)
        return;
    if (entry.widget->mDisabled == on)
        ui.set_widget_disabled(entry.id, !on);
    if (entry.widget->mVisible != on)
        ui.set_widget_visible(entry.id, on);
}

// The record's opacity factor; a button faded out of sight is also put away, one faded in is
// usable again.
void show_by_factor(gui& ui, gui_entry& entry, float factor) {
    entry.alpha_factor = clamp01(factor);
    set_usable(ui, entry, entry.alpha_factor >= least_factor);
}

Sexy::ButtonWidget* button_of(gui_entry* entry) {
    return entry && entry->type == gui_button ? static_cast<Sexy::ButtonWidget*>(entry->widget) : nullptr;
}

} // namespace

// A freeze that a bonus started runs for m_freeze_time from m_freeze_start; its frost fades in and
// out over m_freezed_fx_time.
void game_field_match3::update_board_freeze(int frame_now, float steps) {
    if (m_freeze_start <= 0.0f)
        return;
    const float elapsed = float(frame_now) - m_freeze_start;
    if (elapsed >= m_freeze_time) {
        m_frozen = false;
        m_freeze_start = -1.0f;
        m_freeze_alpha = 0.0f;
        return;
    }
    m_frozen = true;
    shift_start_time_clamped(steps);
    m_freeze_alpha = std::min(1.0f, elapsed / m_freezed_fx_time);
    if (m_freeze_time - elapsed < m_freezed_fx_time)
        m_freeze_alpha = (m_freeze_time - elapsed) / m_freezed_fx_time;
}

// The thaw counts hundredths of a second of real time, in the tick count's own wrapping
// arithmetic: a counter that wraps during the thaw ends it rather than holding it for ever.
void game_field_match3::update_fast_unfreeze() {
    if (!m_fast_unfreeze)
        return;
    const unsigned elapsed = win::GetTickCount() / 10u - m_fast_unfreeze_start;
    m_fast_unfreeze_factor = 1.0f - float(elapsed) / m_freezed_fast_unfreeze_time;
    if (m_fast_unfreeze_factor <= 0.0f) {
        m_fast_unfreeze_factor = 0.0f;
        m_freeze_start = -1.0f;
        m_fast_unfreeze = false;
        m_frozen = false;
        m_freeze_alpha = 0.0f;
        for (int i = 0; i < m_cells.size(); ++i)
            m_cells[i].frozen = false;
    }
    m_fast_unfreeze_factor = clamp01(m_fast_unfreeze_factor);
    m_freeze_alpha *= m_fast_unfreeze_factor;
    for (int i = 0; i < m_cells.size(); ++i) {
        g_array<float>* layers = m_cells[i].freeze_layers;
        for (int k = 0; layers && k < thawed_layers && k < layers->size(); ++k)
            (*layers)[k] *= m_fast_unfreeze_factor;
    }
}

// The unfreeze button fades in while a freeze holds the board and nobody has ended it yet; the
// skip button stands on puzzle levels, fainter while a subtitle shows; subtitles give way while
// the unfreeze or the task-stop button stands.
void game_field_match3::update_play_buttons() {
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    if (!game)
        return;
    gui* ui = game->get_gui();
    if (gui_entry* unfreeze = ui ? ui->get_widget_entry(unfreeze_button_id) : nullptr) {
        m_unfreeze_button_hidden =
            fade_hidden(m_unfreeze_button_hidden, m_frozen && !m_fast_unfreeze, m_freeze_area.inv_time);
        show_by_factor(*ui, *unfreeze, 1.0f - m_unfreeze_button_hidden);
    }
    if (m_task)
        update_task_button(ui, m_task->get_current() >= 0);
    if (gui_entry* skip = ui ? ui->get_widget_entry(skip_button_id) : nullptr) {
        skip->alpha_factor = clamp01(1.0f - game->get_subtitle_alpha());
        set_usable(*ui, *skip, m_puzzle_mode);
    }
    game->set_subtitle_alpha(m_task_button_hidden * m_unfreeze_button_hidden);
}

// The task-stop button fades in while a task runs, but only once the unfreeze button, which
// stands in its place, has gone.
void game_field_match3::update_task_button(gui* ui, bool task_running) {
    gui_entry* stop = ui ? ui->get_widget_entry(task_button_id) : nullptr;
    if (!stop)
        return;
    m_task_button_hidden = fade_hidden(m_task_button_hidden, task_running, m_unfreeze_area.inv_time);
    show_by_factor(*ui, *stop, (1.0f - m_task_button_hidden) * m_unfreeze_button_hidden);
}

// The frost lies over the menu and hint buttons, as strong as over the board, and a frozen board
// takes no orders from them.
void game_field_match3::update_buttons_by_freeze() {
    gui* ui = interface_of(m_app);
    if (!ui)
        return;
    for (int id : {menu_button_id, hint_button_id}) {
        gui_entry* entry = ui->get_widget_entry(id);
        if (!entry || !entry->widget)
            continue;
        entry->widget->SetDisabled(m_frozen);
        if (Sexy::ButtonWidget* button = button_of(entry))
            button->mOverlayFade = m_frozen ? m_freeze_alpha : 0.0f;
    }
}

// Without a hint to give (on a normal level of the plain screen) the hint button shrinks into its
// centre, its label turns to the empty colour and it takes no clicks; a hint gained grows it back.
void game_field_match3::update_hint_button(float steps) {
    gui* ui = interface_of(m_app);
    gui_entry* entry = ui ? ui->get_widget_entry(hint_button_id) : nullptr;
    Sexy::ButtonWidget* button = button_of(entry);
    if (!button || !button->mButtonImage)
        return;
    if (m_hint_count < 1 && !m_gui_override && !m_puzzle_mode) {
        button->SetDisabled(true);
        m_hint_scale -= m_hint_scale_speed * steps;
    } else {
        if (!m_frozen)
            button->SetDisabled(false);
        m_hint_scale += m_hint_scale_speed * steps;
    }
    m_hint_scale = clamp01(m_hint_scale);

    const float r = m_hint_scale;
    const int w = button->mButtonImage->GetWidth();
    const int h = button->mButtonImage->GetHeight();
    entry->x = int(float(m_hint_button_x + w / 2) * (1.0f - r) + float(m_hint_button_x) * r);
    entry->y = int(float(m_hint_button_y + h / 2) * (1.0f - r) + float(m_hint_button_y) * r);
    entry->w = std::min(int(float(w) * r), w);
    entry->h = std::min(int(float(h) * r), h);

    auto channel = [r](int empty, int full) { return int((1.0f - r) * float(empty) + r * float(full)); };
    const int red = m_gui_override ? m_hint_button_colour_r : channel(m_hint_r, m_hint_button_colour_r);
    const int green = m_gui_override ? m_hint_button_colour_g : channel(m_hint_g, m_hint_button_colour_g);
    const int blue = m_gui_override ? m_hint_button_colour_b : channel(m_hint_b, m_hint_button_colour_b);
    // The file's own alpha of each label colour stays.
    for (int slot : {int(Sexy::ButtonWidget::COLOR_LABEL), int(Sexy::ButtonWidget::COLOR_LABEL_HILITE)})
        button->SetColor(slot, Sexy::Color(red, green, blue, button->GetColor(slot).mAlpha));
    entry->alpha_factor = std::max(r, least_hint_opacity);
}
