// The screen flow that the interface's buttons start: screen changes, the first level after the
// story pages, the help pages' way back, the replay of a lost level, the artifact levels kept
// while the artifact screen is open, the bonus choice, the tutorial box and the web button.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "fields/game_field.h"
#include "fields/quest_str.h"
#include "foundation/animation/anim.h"
#include "foundation/core/g_array.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/text_registry.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/app/win.h"
#include "shell/overlay/after_render.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/profiles/user_profile.h"

namespace Sexy {

namespace {

constexpr int help_pages[] = {3, 4, 10, 27, 35, 36, 37, 40};
constexpr int help_back_buttons[] = {18, 4002, 9910002, 9927002, 35002, 36002, 37002, 40002};
constexpr int help_navigation[] = {17,    4004,  4003,  9910003, 9910004, 9927003, 9927004,
                                   35003, 35004, 36003, 36004,   37004,   37003};
// Parked this far down, the navigation lies below any screen.
constexpr int navigation_park = 4096;

// The groups of the screen flow (the game widget's own ones are members of the class).
constexpr int main_menu = 0, in_game_menu = 2, help_first_page = 3, lost_group = 7, first_story_page = 13;
constexpr int tutorial_group = 26;
constexpr int replay_button = 75029;

// The pictures of the two offered bonuses, which pause while the other one is chosen.
constexpr int bonus_pictures[] = {26830, 26831, 26860, 26861};

constexpr const char* website_file = "website.url";
// Passed to the box as it stands: the remote table has no text of its own for its silence.
constexpr const char* no_server = "Server not responding";

} // namespace

void game::hide_and_leave(int group) {
    m_gui->set_group_visible(group, false);
    m_gui->set_group_disabled(group, true);
}

void game::show_and_enter(int group) {
    m_gui->set_group_visible(group, true);
    m_gui->set_group_disabled(group, false);
}

void game::switch_group(int from, int to) {
    hide_and_leave(from);
    show_and_enter(to);
}

void game::hide_widgets(std::initializer_list<int> ids) {
    for (int id : ids) {
        m_gui->set_widget_visible(id, false);
        m_gui->set_widget_disabled(id, true);
    }
}

void game::show_widgets(std::initializer_list<int> ids) {
    for (int id : ids) {
        m_gui->set_widget_visible(id, true);
        m_gui->set_widget_disabled(id, false);
    }
}

const char* game::text_of(const char* id) const {
    const text_registry* texts = m_app ? m_app->get_text_registry() : nullptr;
    return texts ? texts->get_text(id) : "";
}

void game::delete_field() {
    delete m_field;
    m_field = nullptr;
}

bool game::player_is_at_first_level() const {
    const user_profile* user = current_user();
    return user && user->next_level && m_first_level && *user->next_level == m_first_level->c_str();
}

void game::save_gui_group() {
    if (m_gui)
        m_tutorial_return_group = m_gui->get_group();
}

void game::hide_help_navigation() {
    if (!m_gui || m_help_navigation_hidden)
        return;
    m_help_navigation_hidden = true;
    for (int id : help_navigation)
        if (gui_entry* entry = m_gui->get_widget_entry(id))
            entry->y += navigation_park;
}

void game::restore_help_navigation() {
    if (!m_gui)
        return;
    for (int id : help_navigation) {
        if (gui_entry* entry = m_gui->get_widget_entry(id); entry && m_help_navigation_hidden)
            entry->y -= navigation_park;
        m_gui->set_widget_visible(id, false);
    }
    m_help_navigation_hidden = false;
}

void game::label_help_back_buttons(const char* text_id) {
    const char* label = text_of(text_id);
    for (int id : help_back_buttons)
        if (auto* button = dynamic_cast<ButtonWidget*>(m_gui->get_widget(id)))
            button->mLabel = label;
}

// A new player sees the first help page, with a play button, before the board of the first level.
void game::start_first_level() {
    if (!load_next_level())
        return;
    if (m_app)
        m_app->set_game_speed(1.0f);
    const char* file = m_field ? m_field->get_level_file() : nullptr;
    if (m_field && m_activate_help_at_start_level && file && m_first_level && *m_first_level == file) {
        hide_help_navigation();
        label_help_back_buttons("ID_BTN_PLAY");
        hide_and_leave(first_story_page);
        show_and_enter(help_first_page);
        m_help_return_group = first_story_page;
        return;
    }
    hide_and_leave(first_story_page);
    m_gui->set_group_disabled(play_group, false);
}

bool game::act_on_help_back(int id) {
    for (int back : help_back_buttons) {
        if (back == id) {
            help_back();
            return true;
        }
    }
    return false;
}

void game::stop_quest_effects() {
    if (quest_str* quest = m_field ? m_field->get_quest_str() : nullptr)
        quest->stop_effects();
}

void game::help_back() {
    for (int page : help_pages)
        hide_and_leave(page);
    switch (m_help_return_group) {
    case main_menu:
        show_and_enter(main_menu);
        break;
    case in_game_menu:
        show_and_enter(in_game_menu);
        m_gui->set_group_visible(play_group, true);
        break;
    case first_story_page:
    case bonus_choice_group:
        restore_help_navigation();
        m_restore_help_labels = true;
        if (m_field) {
            m_field->reset_level_timer();
            m_field->reset_level_start_time();
        }
        if (m_help_return_group == first_story_page)
            hide_and_leave(first_story_page);
        m_gui->set_group_disabled(play_group, false);
        break;
    default:
        break;
    }
}

// The level's name is copied before the field that owns it goes. When the level does not load
// again the lose screen stays, its replay button off, so the way back to the menu is what is left.
void game::replay() {
    m_skip_map_once = true;
    g_string level("initialized");
    user_profile* user = current_user();
    if (const char* file = m_field ? m_field->get_level_file() : nullptr)
        level = file;
    else if (!m_field && user && user->next_level && user->next_level->length() > 0)
        level = *user->next_level;
    delete_field();
    if (user) {
        g_string line("replay loads level: ");
        line << level.c_str() << "\n";
        log_message(0, line.c_str());
        if (load_level(level.c_str(), false, false)) {
            hide_and_leave(lost_group);
            m_gui->set_group_disabled(play_group, false);
            return;
        }
    }
    m_gui->set_widget_disabled(replay_button, true);
}

// An artifact is held when the profile enables it; one enabled without a level plays at its first
// level, as on the board, and a level beyond the screen's rows shows all of them.
void game::show_held_artifacts() {
    const user_profile* user = current_user();
    const g_array<uint8_t>* enabled = user ? user->arti_enable : nullptr;
    const g_array<int>* levels = user ? user->arti_level : nullptr;
    for (int k = 0; k < artifact_screen_qty; ++k) {
        int reached = -1;
        if (enabled && k < enabled->size() && (*enabled)[k] != 0)
            reached = levels && k < levels->size() ? std::max((*levels)[k], 0) : 0;
        for (int l = reached + 1; l < artifact_screen_levels; ++l)
            hide_widgets({artifact_button_first + artifact_screen_levels * k + l});
    }
}

// A backup left over from an artifact screen that was turned away from as a help page is
// dropped before the new one is taken.
void game::back_up_artifact_levels() {
    drop_artifact_backup();
    const user_profile* user = current_user();
    if (!user)
        return;
    m_arti_level_backup = new g_array<int>();
    m_arti_level_backup->append(user->arti_level);
}

void game::restore_artifact_levels() {
    user_profile* user = current_user();
    if (user && user->arti_level && m_arti_level_backup) {
        user->arti_level->clear();
        user->arti_level->append(m_arti_level_backup);
    }
    drop_artifact_backup();
}

void game::drop_artifact_backup() {
    delete m_arti_level_backup;
    m_arti_level_backup = nullptr;
}

void game::confirm_bonus_choice() {
    if (m_field) {
        user_profile* user = current_user();
        switch (m_field->get_bonus_choice_mode()) {
        case 1: {
            const int bonus = m_field->get_offered_bonus(0);
            // An offer outside the player's bonus list (none is -1) changes no flag.
            if (user && user->bonus_disabled && bonus >= 0 && bonus < user->bonus_disabled->size())
                (*user->bonus_disabled)[bonus] = 0;
            m_field->load_bonus_state();
            m_field->place_bonus(bonus);
            break;
        }
        case 2:
            choose_offered_bonus(user);
            m_field->load_bonus_state();
            break;
        default:
            break;
        }
        if (const int group = m_field->get_bonus_choice_group(); group >= 0) {
            hide_and_leave(bonus_choice_group);
            show_and_enter(group);
            hide_help_navigation();
            label_help_back_buttons("ID_BTN_PLAY");
            m_help_return_group = bonus_choice_group;
            return;
        }
        m_field->reset_level_timer();
        m_field->reset_level_start_time();
    }
    hide_and_leave(bonus_choice_group);
    m_gui->set_group_disabled(play_group, false);
}

// One of two offers: the chosen bonus is the player's from now on, the other is not.
void game::choose_offered_bonus(user_profile* user) {
    const float now = m_app ? m_app->get_game_time() : 0.0f;
    for (int id : bonus_pictures) {
        const gui_entry* entry = m_gui->get_widget_entry(id);
        if (entry && entry->images[0] && entry->images[0]->m_anim)
            entry->images[0]->m_anim->resume(now);
    }
    if (!user)
        return;
    if (user->bonus_disabled_last && user->bonus_disabled) {
        user->bonus_disabled_last->clear();
        user->bonus_disabled_last->append(user->bonus_disabled);
    }
    const int chosen_offer = m_field->get_selected_bonus() != 0 ? 1 : 0;
    const int chosen = m_field->get_offered_bonus(chosen_offer);
    const int other = m_field->get_offered_bonus(1 - chosen_offer);
    auto set_flag = [user](int bonus, uint8_t flag) {
        if (user->bonus_disabled && bonus >= 0 && bonus < user->bonus_disabled->size())
            (*user->bonus_disabled)[bonus] = flag;
    };
    set_flag(chosen, 0);
    set_flag(other, 1);
    m_field->place_bonus(chosen);
}

void game::leave_hiscore_screen(bool restart_level_clock) {
    if (restart_level_clock && m_hiscore_return_group == play_group && m_field)
        m_field->reset_level_start_time();
    m_local_hiscore_row = -1;
    hide_and_leave(hiscore_group);
    if (m_hiscore_return_group != play_group)
        m_gui->set_group_visible(m_hiscore_return_group, true);
    m_gui->set_group_disabled(m_hiscore_return_group, false);
}

void game::show_remote_answer(bool answered) {
    if (answered)
        fill_score_table();
    else
        m_gui->message_box(no_server, true, -1);
}

void game::close_tutorial_overlay() {
    // The tutorial's frames end with its box.
    if (m_after_render)
        m_after_render->clear_lines();
    if (m_field)
        static_cast<void>(m_field->mark_tutorial_time());
    hide_and_leave(tutorial_group);
    if (m_tutorial_return_group == play_group) {
        m_gui->set_group_disabled(play_group, false);
        return;
    }
    show_and_enter(m_tutorial_return_group);
    m_tutorial_return_group = -1;
}

// The publisher's page, when the installation names one: only an http or https address, through
// the desktop's opener and never a shell, so the file cannot make the game start a program.
void game::open_website() {
    FILE* shortcut = std::fopen(website_file, "rb");
    if (!shortcut)
        return;
    std::fclose(shortcut);
    if (!win::shell_open(website_file))
        log_message(1, "website.url holds no web address that could be opened\n");
}

} // namespace Sexy
