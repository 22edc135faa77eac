// The game widget's keyboard: the cheat keyword and the debug keys it unlocks, the map-path
// editor's keys and its save, the level keys, and Enter, Escape and space on each screen.
#include <algorithm>
#include <string>

#include "editor/level_editor.h"
#include "fields/game_field.h"
#include "foundation/core/keyword_watcher.h"
#include "foundation/core/log_file.h"
#include "foundation/animation/spline.h"
#include "foundation/xml/xml_config.h"
#include "shell/overlay/after_render.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/map/map_records.h"

namespace Sexy {

namespace {

// Windows virtual-key codes.
constexpr int shift_key = 16;
constexpr int page_up_key = 33;
constexpr int page_down_key = 34;
constexpr int keypad_plus_key = 107;
constexpr int keypad_minus_key = 109;

constexpr unsigned char enter_char = 13;
constexpr unsigned char escape_char = 27;
constexpr unsigned char space_char = ' ';

constexpr int cheat_keyword_id = 0;
// Page Up and Page Down jump this many levels of the fifty on the map.
constexpr int level_jump = 5;
constexpr int last_map_level = 49;
// The map-path editor's steps along the path, and with Shift.
constexpr float map_step = 0.0005f;
constexpr float fine_map_step = 0.00005f;

constexpr int main_menu = 0;
constexpr int in_game_menu = 2;
constexpr int profiles_group = 8;
constexpr int remote_scores = 17;
constexpr int pause_group = 18;
constexpr int tutorial_group = 26;

} // namespace

void game::KeyChar(char c) {
    const unsigned char key = static_cast<unsigned char>(c);
    watch_keyword(key);
    if (m_cheats)
        debug_key(key);
    if (m_spline_debug && m_level_editor && !map_path_key(key))
        return;
    interface_key(key);
    if (current_group() == tutorial_group)
        dismiss_tutorial_overlay();
}

// The keyword is only listened for until it switches the cheat mode on, which nothing switches
// off again.
void game::watch_keyword(unsigned char key) {
    if (m_cheats || !m_keyword_watcher)
        return;
    m_keyword_watcher->feed(char(key));
    if (!m_keyword_watcher->is_triggered(cheat_keyword_id))
        return;
    log_message(0, "cheats activated!\n");
    m_cheats = true;
    if (m_gui)
        m_gui->message_box(text_of("ID_TXT_CHEATS"), true, -1);
}

void game::debug_key(unsigned char key) {
    switch (key) {
    case 'b':
        if (m_field)
            m_field->debug_cycle_object();
        break;
    case 'c':
        if (m_field)
            m_field->debug_cycle_colour();
        break;
    case 'h':
        m_debug_text = !m_debug_text;
        break;
    case 't':
        if (m_field)
            m_field->force_win();
        break;
    case '6':
        if (m_field)
            m_field->shuffle_board();
        break;
    case 'q':
        if (m_level_editor)
            m_spline_debug = !m_spline_debug;
        break;
    default:
        break;
    }
}

// The map-path editor: the edited position runs along the path, and in the checkpoint mode it
// visits the levels' checkpoints and moves them.
bool game::map_path_key(unsigned char key) {
    switch (key) {
    case 'l':
        m_checkpoint_edit = !m_checkpoint_edit;
        break;
    case ']':
    case '[':
    case 'm':
        if (!m_checkpoint_edit)
            break;
        if (key == 'm')
            m_level_editor->set_map_position(m_checkpoint_edit_level, m_spline_debug_pos);
        step_checkpoint_edit_level(key == '[' ? -1 : 1);
        break;
    case '+':
    case '-': {
        const float step = m_shift_down ? fine_map_step : map_step;
        m_spline_debug_pos = std::clamp(m_spline_debug_pos + (key == '+' ? step : -step), 0.0f, 1.0f);
        break;
    }
    case 'w':
        // New points come from the map's button, one where the pointer is.
        if (m_map_spline)
            m_map_spline->clear();
        break;
    case 'e':
        return save_map_path();
    default:
        break;
    }
    return true;
}

// The path goes into the settings file first, and the checkpoints into the level files only once
// it is written, so the two never disagree. False when the settings file does not parse.
bool game::save_map_path() {
    xml_config config(settings_file);
    if (!config.is_valid()) {
        g_string line("Game XML for save map spline '");
        line << settings_file << "' invalid!\n";
        log_message(2, line.c_str());
        return false;
    }
    // A settings file without a path gets one.
    static_cast<void>(config.add_node("root", "map_spline"));
    const int qty = m_map_spline ? m_map_spline->get_qty() : 0;
    config.add_attribute("root/map_spline/", "qty");
    config.set_int("root/map_spline/qty", qty);
    // Points beyond the new count stay in the file: the map reads only as many as qty says.
    for (int i = 0; i < qty; ++i) {
        for (const char axis : {'x', 'y'}) {
            g_string name;
            name << i;
            name.append(axis);
            g_string path("root/map_spline/");
            path << name.c_str();
            config.add_attribute("root/map_spline/", name.c_str());
            config.set_int(path.c_str(), axis == 'x' ? m_map_spline->get_x(i) : m_map_spline->get_y(i));
        }
    }
    if (config.save()) {
        m_level_editor->save_levels();
        // The map shows the checkpoints where the level files now put them.
        for (int i = 0; m_checkpoints && i < m_checkpoints->size() && i <= last_map_level; ++i)
            (*m_checkpoints)[i].perc = m_level_editor->get_map_position(i);
    }
    return true;
}

// The next or previous of the fifty levels on the map, round the ends, with the edited position
// at its checkpoint.
void game::step_checkpoint_edit_level(int by) {
    const int levels = last_map_level + 1;
    m_checkpoint_edit_level = ((m_checkpoint_edit_level + by) % levels + levels) % levels;
    m_spline_debug_pos = std::clamp(m_level_editor->get_map_position(m_checkpoint_edit_level), 0.0f, 1.0f);
}

// Enter, Escape and space on the screen that is current.
void game::interface_key(unsigned char key) {
    if (!m_gui || (key != enter_char && key != escape_char && key != space_char))
        return;
    // The name entry's edit field has already cancelled on this Escape's key press.
    if (key == escape_char && m_esc_to_swallow > 0) {
        --m_esc_to_swallow;
        return;
    }
    const int group = current_group();
    if (group >= 0 && group == m_gui->get_mb_group_one_button())
        m_gui->close_message_box(true);
    else if (key == enter_char)
        enter_pressed(group);
    else if (key == escape_char)
        escape_pressed(group);
    else
        space_pressed(group);
}

void game::enter_pressed(int group) {
    if (group == options_group)
        confirm_options();
    else if (group == name_entry_group)
        confirm_player_name();
}

void game::escape_pressed(int group) {
    switch (group) {
    case play_group:
        // The in-game menu opens over play, which stays on screen.
        m_gui->set_group_disabled(play_group, true);
        show_and_enter(in_game_menu);
        break;
    case in_game_menu:
        hide_and_leave(in_game_menu);
        m_gui->set_group_disabled(play_group, false);
        break;
    case options_group:
        cancel_options();
        break;
    case profiles_group:
        switch_group(profiles_group, main_menu);
        break;
    case name_entry_group:
        cancel_name_entry(false);
        break;
    case hiscore_group:
        leave_hiscore_screen(false);
        break;
    case remote_scores:
        m_remote_hiscore_row = -1;
        switch_group(remote_scores, hiscore_group);
        break;
    case level_selection_group:
        switch_group(level_selection_group, hiscore_group);
        break;
    default:
        break;
    }
}

// Space pauses play and resumes it; the paused field stays drawn.
void game::space_pressed(int group) {
    if (!m_field)
        return;
    if (group == play_group)
        switch_group(play_group, pause_group);
    else if (group == pause_group)
        switch_group(pause_group, play_group);
}

// Any key closes the tutorial box and goes back to play.
void game::dismiss_tutorial_overlay() {
    // The tutorial's frames end with its box.
    if (m_after_render)
        m_after_render->clear_lines();
    if (m_field)
        static_cast<void>(m_field->mark_tutorial_time());
    hide_and_leave(tutorial_group);
    m_gui->set_group_disabled(play_group, false);
}

void game::KeyDown(int key) {
    if (m_cheats && m_level_editor)
        m_level_editor->key_down(key);
    if (key == shift_key)
        m_shift_down = true;
    if (m_cheats && !m_spline_debug && current_group() == play_group && m_field)
        switch_level(key);
}

void game::KeyUp(int key) {
    if (m_cheats && m_level_editor)
        m_level_editor->key_up(key);
    if (key == shift_key)
        m_shift_down = false;
}

// The level keys of the cheat mode. Both names are copied first: the field that owns them is
// deleted when the next level loads.
void game::switch_level(int key) {
    const char* own = m_field->get_level_file();
    const std::string current = own ? own : "";
    const int level = m_field->get_quest_str_text_num();
    std::string next;
    switch (key) {
    case page_up_key:
        next = level_file_of(std::min(level + level_jump, last_map_level)).c_str();
        break;
    case page_down_key:
        next = level_file_of(std::max(level - level_jump, 0)).c_str();
        break;
    case keypad_plus_key:
    case keypad_minus_key: {
        const char* neighbour = key == keypad_plus_key ? m_field->get_next_level() : m_field->get_prev_level();
        // A level without that neighbour stays as it is.
        if (!neighbour || !*neighbour)
            return;
        next = neighbour;
        break;
    }
    default:
        return;
    }
    if (!load_level(next.c_str(), true, false) && !current.empty())
        static_cast<void>(load_level(current.c_str(), true, false));
}

} // namespace Sexy
