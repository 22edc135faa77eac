// The game widget as the listener of the interface's buttons: the gate every press passes, its
// click sound, the level editor's share of it, the buttons of each screen, and the hover sounds
// and labels. The longer procedures the buttons start live in game_screens.cpp.
#include <initializer_list>

#include "editor/level_editor.h"
#include "fields/artiman.h"
#include "fields/game_field.h"
#include "fields/task.h"
#include "foundation/animation/spline.h"
#include "foundation/resources/text_registry.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

namespace Sexy {

namespace {

// A press counts only once the current screen has faded in this far, so a click meant for the
// screen that is going away never reaches the one that comes.
constexpr float press_fade = 0.75f;

// The label of the artifact screen that describes the artifact under the pointer.
constexpr int artifact_label = 10006;

bool is_artifact_button(int id) {
    return id >= game::artifact_button_first && id <= game::artifact_button_last;
}

// Buttons that only turn from one screen to the next: the help pages and the menu's extra page.
struct page_turn {
    int id, from, to;
};
constexpr page_turn page_turns[] = {
    {239001, 0, 28}, {28001, 28, 0},
    {17, 3, 4}, {4003, 4, 10}, {4004, 4, 3}, {9910003, 10, 27}, {9910004, 10, 4},
    {9927003, 27, 35}, {9927004, 27, 10}, {35003, 35, 36}, {35004, 35, 27}, {36003, 36, 37},
    {36004, 36, 35}, {37003, 37, 40}, {37004, 37, 36}, {40004, 40, 37},
};

// The story pages: a press turns the page once its guard widget has settled; before that it
// only hurries the page's animations on.
struct story_turn {
    int id, guard, from, to;
};
constexpr story_turn story_turns[] = {
    {14020, 14101, 14, 12}, {12020, 12101, 12, 13}, {20920, 20901, 20, 15}, {15020, 15101, 15, 0},
};
constexpr int first_story_button = 13020, first_story_guard = 13101;
constexpr float hurried_speed = 10.0f;

// The last help page's next button is kept off screen when the help leads into play.
constexpr int last_page_next = 37003, before_last_page_next = 36003;
// The third help page is also the artifact screen after a win, and each way of opening it shows
// only its own widgets: the screen's buttons (undo, keep, menu) and text, which only the code
// shows, or the help's page turns, page number and text.
constexpr std::initializer_list<int> artifact_screen_widgets = {10001, 10002, 10003, 10009};
constexpr std::initializer_list<int> artifact_help_widgets = {9910002, 9910003, 9910004, 10007, 10008};

constexpr int unfreeze_sound = 47;
constexpr int score_back_after_win = 239901;

// The level-selection buttons of levels 0 to 49, which start their level untimed.
constexpr int level_button_first = 24040;
constexpr int level_button_last = 24089;

// The groups the buttons act in (the game widget's own ones are members of the class).
enum : int {
    main_menu = 0,
    in_game_menu = 2,
    help_first_page = 3,
    won_group = 6,
    lost_group = 7,
    artifact_screen = 10,
    last_level_won = 11,
    story_first = 14,
    story_after_last = 20,
    story_final = 15,
    story_last = 13,
    remote_scores = 17,
    after_won = 19,
    miniscenario_group = 38,
};

// The two exit questions.
constexpr const char* exit_question = "ID_TXT_ARE_YOU_SURE_EXIT";
constexpr const char* exit_to_menu_question = "ID_TXT_ARE_YOU_SURE_EXIT_MENU";

// The answers of the two-button box and the tags its questions carry.
constexpr int box_yes = 34011, box_no = 34013, box_ok = 72011;
constexpr int exit_tag = 1, quit_tag = 14, exit_to_menu_tag = 13, delete_profile_tag = 54;

} // namespace

void game::ButtonDepress(int id) {
    if (!m_gui || m_gui->get_current_group_fade() < press_fade)
        return;
    if (const gui_entry* entry = m_gui->get_widget_entry(id); entry && m_app)
        m_app->play_sound(entry->sample_id_0, 0, false);
    // The editor's own buttons have negative ids, so passing every id on does no harm below.
    if (m_level_editor && m_level_editor->is_visible())
        m_level_editor->button_depress(id);
    act_on_button(id);
}

// Each screen's handler answers whether the id is one of its buttons; an id that none of them
// names does nothing more.
void game::act_on_button(int id) {
    if (turn_page(id) || act_on_play_button(id) || act_on_result_button(id) || act_on_score_button(id) ||
        act_on_level_selection_button(id) || act_on_box_button(id) || act_on_help_back(id) ||
        options_button_depress(id) || profiles_button_depress(id))
        return;
}

bool game::turn_page(int id) {
    for (const page_turn& turn : page_turns) {
        if (turn.id != id)
            continue;
        switch_group(turn.from, turn.to);
        if (id == before_last_page_next && m_help_return_group == story_last)
            hide_widgets({last_page_next});
        // Read as help, the artifact page offers nothing to keep or undo, even when it comes back
        // before the screen after a win has quite faded out.
        if (turn.to == artifact_screen)
            hide_widgets(artifact_screen_widgets);
        return true;
    }
    for (const story_turn& turn : story_turns) {
        if (turn.id != id)
            continue;
        if (!m_gui->is_widget_settled(turn.guard)) {
            if (m_app)
                m_app->set_game_speed(hurried_speed);
            return true;
        }
        switch_group(turn.from, turn.to);
        if (m_app)
            m_app->set_game_speed(1.0f);
        return true;
    }
    if (id == first_story_button) {
        if (m_gui->is_widget_settled(first_story_guard))
            start_first_level();
        else if (m_app)
            m_app->set_game_speed(hurried_speed);
        return true;
    }
    return false;
}

// The main menu, play and the in-game menu.
bool game::act_on_play_button(int id) {
    switch (id) {
    case 1:
    case 14:
        m_gui->message_box(text_of(exit_question), false, id);
        return true;
    case 3:
        switch_group(main_menu, help_first_page);
        m_help_return_group = main_menu;
        return true;
    case 4:
        fill_score_table();
        switch_group(main_menu, hiscore_group);
        m_hiscore_return_group = main_menu;
        m_gui->set_widget_disabled(score_back_after_win, true);
        m_gui->set_widget_visible(score_back_after_win, false);
        return true;
    case 6:
        if (current_user()) {
            if (player_is_at_first_level()) {
                switch_group(main_menu, story_first);
            } else if (load_next_level()) {
                hide_and_leave(main_menu);
                m_gui->set_group_disabled(play_group, false);
            }
        }
        return true;
    case 239000:
        if (current_user())
            switch_group(main_menu, level_selection_group);
        return true;
    case gui::web_button:
        open_website();
        return true;
    case 7:
        m_gui->set_group_disabled(play_group, true);
        show_and_enter(in_game_menu);
        return true;
    case 8:
        if (m_field)
            m_field->start_level();
        return true;
    case 1009:
        // An empty hint stock simply shows nothing.
        if (m_field)
            static_cast<void>(m_field->use_hint());
        return true;
    case 1010:
        if (m_field) {
            m_field->fast_unfreeze();
            if (m_app)
                m_app->play_sound(unfreeze_sound, 0, false);
        }
        return true;
    case 1011:
        // The player gives the running task up; it closes as a time-out does.
        if (m_field && m_field->get_task())
            m_field->get_task()->stop(false);
        return true;
    case 1012:
        // The skip button of puzzle levels.
        if (m_field && m_field->get_task())
            m_field->force_win();
        return true;
    case 10:
        hide_and_leave(in_game_menu);
        m_gui->set_group_disabled(play_group, false);
        return true;
    case 11:
        hide_and_leave(in_game_menu);
        m_gui->set_group_visible(play_group, false);
        show_and_enter(help_first_page);
        m_help_return_group = in_game_menu;
        stop_quest_effects();
        return true;
    case 13:
        m_gui->message_box(text_of(exit_to_menu_question), false, exit_to_menu_tag);
        return true;
    case 2006:
        if (m_field)
            m_field->start_level();
        hide_and_leave(in_game_menu);
        m_gui->set_group_disabled(play_group, false);
        return true;
    default:
        return false;
    }
}

// The result screens, the artifact screen, the tutorial box and the level's story boxes.
bool game::act_on_result_button(int id) {
    switch (id) {
    case 29:
        switch_group(won_group, main_menu);
        delete_field();
        return true;
    case 56006:
        switch_group(won_group, artifact_screen);
        // After a win the screen is left only by keeping or undoing what the level gave.
        hide_widgets(artifact_help_widgets);
        show_widgets(artifact_screen_widgets);
        show_held_artifacts();
        show_artifact_hint();
        back_up_artifact_levels();
        return true;
    case 74029:
        if (current_user())
            switch_group(won_group, after_won);
        else
            delete_field();
        return true;
    case 10001:
        switch_group(artifact_screen, won_group);
        restore_artifact_levels();
        return true;
    case 10002:
        switch_group(artifact_screen, won_group);
        drop_artifact_backup();
        return true;
    case 10003:
        // The levels go back before the field goes: its destructor saves the profiles.
        restore_artifact_levels();
        delete_field();
        switch_group(artifact_screen, main_menu);
        return true;
    case 32:
        delete_field();
        switch_group(lost_group, main_menu);
        return true;
    case 75029:
        replay();
        return true;
    case 11012:
        delete_field();
        switch_group(last_level_won, main_menu);
        return true;
    case 11090:
        delete_field();
        switch_group(last_level_won, story_after_last);
        return true;
    case 26010:
        confirm_bonus_choice();
        return true;
    case 26701:
    case 26702:
        if (m_field && m_field->get_hovered_bonus() >= 0 && m_field->get_bonus_choice_mode() == 2)
            m_field->set_selected_bonus(m_field->get_hovered_bonus());
        return true;
    case 25002:
        close_tutorial_overlay();
        return true;
    case 38010:
        if (m_field) {
            m_field->reset_level_timer();
            m_field->reset_level_start_time();
        }
        hide_and_leave(miniscenario_group);
        m_gui->set_group_disabled(play_group, false);
        return true;
    case 39010:
        if (m_field)
            m_field->close_post_miniscenario();
        return true;
    default:
        return false;
    }
}

// The local and the remote score tables.
bool game::act_on_score_button(int id) {
    profile_manager* profiles = m_app ? m_app->get_profile_manager() : nullptr;
    switch (id) {
    case 16020:
    case score_back_after_win:
        leave_hiscore_screen(true);
        return true;
    case 16030:
        m_local_hiscore_row = -1;
        if (profiles)
            profiles->clear_local_scores();
        fill_score_table();
        return true;
    case 16040:
    case 17040:
        if (!profiles)
            return true;
        if (const bool answered = profiles->remote_connect(); id == 16040 && answered) {
            fill_score_table();
            switch_group(hiscore_group, remote_scores);
        } else {
            show_remote_answer(answered);
        }
        return true;
    case 17020:
        m_remote_hiscore_row = -1;
        switch_group(remote_scores, hiscore_group);
        return true;
    case 17030:
        if (profiles)
            show_remote_answer(profiles->remote_submit());
        return true;
    case 23020:
        // In the map-path editor the button under the pointer lays the path's next point there.
        if (m_spline_debug) {
            if (m_map_spline)
                m_map_spline->add_point(float(m_button_pointer_x), float(m_button_pointer_y));
            return true;
        }
        if (m_field)
            m_field->reset_level_start_time();
        hide_and_leave(map_group);
        m_gui->set_group_disabled(play_group, false);
        static_cast<void>(check_hiscore());   // the table shows itself when the score ranks
        return true;
    default:
        return false;
    }
}

// The level selection: continue, the three modes, the story pages and the levels won.
bool game::act_on_level_selection_button(int id) {
    const char* mode_file = nullptr;
    switch (id) {
    case 24010:
        m_remote_hiscore_row = -1;
        switch_group(level_selection_group, hiscore_group);
        // Its back button leads back here rather than to wherever the table was last left for.
        m_hiscore_return_group = level_selection_group;
        m_gui->set_widget_disabled(score_back_after_win, true);
        m_gui->set_widget_visible(score_back_after_win, false);
        return true;
    case 24020:
        if (current_user()) {
            if (player_is_at_first_level()) {
                // The score table goes first: leaving a group after the story page was entered
                // would leave no screen current.
                hide_and_leave(hiscore_group);
                switch_group(level_selection_group, story_first);
            } else if (load_next_level()) {
                hide_and_leave(hiscore_group);
                hide_and_leave(level_selection_group);
                m_gui->set_group_disabled(play_group, false);
            }
        }
        return true;
    case 24021:
        mode_file = "content/level/level_relax.xml";
        break;
    case 24022:
        mode_file = "content/level/level_fun.xml";
        break;
    case 24023:
        mode_file = "content/level/level_iq.xml";
        break;
    case 24030:
        switch_group(level_selection_group, story_first);
        return true;
    case 24031:
        m_pending_group = level_selection_group;
        switch_group(level_selection_group, story_final);
        return true;
    default:
        if (id < level_button_first || id > level_button_last)
            return false;
        if (current_user() && load_level(level_file_of(id - level_button_first).c_str(), false, true)) {
            hide_and_leave(hiscore_group);
            hide_and_leave(level_selection_group);
            m_gui->set_group_disabled(play_group, false);
        }
        return true;
    }
    if (current_user() && load_level(mode_file, false, false)) {
        if (id == 24021)
            hide_and_leave(hiscore_group);
        hide_and_leave(level_selection_group);
        m_gui->set_group_disabled(play_group, false);
    }
    return true;
}

// The answers of the two message boxes.
bool game::act_on_box_button(int id) {
    switch (id) {
    case box_yes:
        m_gui->close_message_box(false);
        switch (m_gui->get_mb_tag()) {
        case exit_tag:
        case quit_tag:
            if (m_app)
                m_app->Shutdown();
            break;
        case exit_to_menu_tag:
            hide_and_leave(in_game_menu);
            m_gui->set_group_visible(play_group, false);
            show_and_enter(main_menu);
            delete_field();
            break;
        case delete_profile_tag:
            delete_selected_profile();
            break;
        default:
            break;
        }
        return true;
    case box_no:
        m_gui->close_message_box(false);
        return true;
    case box_ok:
        m_gui->close_message_box(true);
        return true;
    default:
        return false;
    }
}

void game::ButtonMouseEnter(int id) {
    if (!m_gui)
        return;
    if (const gui_entry* entry = m_gui->get_widget_entry(id); entry && m_app && !m_mute_hover_sound)
        m_app->play_sound(entry->sample_id_1, 0, false);
    // The artifact under the pointer, at the level of its row, tells what it does.
    artiman* artifacts = m_field ? m_field->get_artiman() : nullptr;
    if (artifacts && is_artifact_button(id)) {
        const int n = id - artifact_button_first;
        const int k = n / artifact_screen_levels, level = n % artifact_screen_levels;
        if (const char* text = artifacts->get_up_text(k, level))
            m_gui->set_label_text(artifact_label, text);
    }
}

// The description label asks for a pointer again, whatever an earlier visit left in it.
void game::show_artifact_hint() {
    const text_registry* texts = m_app ? m_app->get_text_registry() : nullptr;
    if (m_gui && texts)
        m_gui->set_label_text(artifact_label, texts->get_text("ID_TXT_ARTIFACT_HINT"));
}

void game::ButtonMouseLeave(int id) {
    if (m_gui && is_artifact_button(id))
        m_gui->set_label_text(artifact_label, " ");
}

void game::ButtonMouseMove(int /*id*/, int x, int y) {
    if (!m_gui)
        return;
    m_button_pointer_x = x;
    m_button_pointer_y = y;
}

void game::ListHighlightChanged(int /*id*/, int /*old_line*/, int /*new_line*/) {}

} // namespace Sexy
