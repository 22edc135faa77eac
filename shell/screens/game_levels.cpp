// The level's life on the game widget: the level factory, the hand-over to the map of levels and
// to the high-score table, and the profile list.
#include <string>

#include "fields/game_field.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/animation/spline.h"
#include "foundation/xml/xml_config.h"
#include "platform/controls/LabelWidget.h"
#include "platform/controls/ListWidget.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_group.h"
#include "shell/profiles/profile_manager.h"
#include "shell/screens/score_entry.h"
#include "shell/profiles/user_profile.h"

namespace Sexy {

namespace {

constexpr int profile_list = 52;

// The label ids of row i of the score tables: name and score, local and remote.
constexpr int local_name_label = 16050;
constexpr int local_score_label = 16150;
constexpr int remote_name_label = 17050;
constexpr int remote_score_label = 17150;
constexpr int row_step = 10;

constexpr int main_menu = 0;
// Said as it stands: a damaged installation has no text of its own to count on.
constexpr const char* level_refused = "This level cannot be played: its file is damaged.";

// A tree of `file`, or null (and the tree deleted) when it does not parse.
xml_config* open_tree(const char* file) {
    xml_config* tree = new xml_config(file);
    if (tree->is_valid())
        return tree;
    delete tree;
    return nullptr;
}

void log_invalid(const char* what, const char* file) {
    g_string line(what);
    line << file << "' invalid!\n";
    log_message(2, line.c_str());
}

// A score row into two labels; every written label shows its text fully opaque again.
void write_score_row(gui* ui, const score_entry* row, int name_label, int score_label) {
    if (!row || !row->name || row->name->length() == 0)
        return;
    const g_string score(row->score);
    for (const auto& [id, text] : {std::pair{name_label, row->name->c_str()}, std::pair{score_label, score.c_str()}}) {
        ui->set_label_text(id, text);
        if (LabelWidget* label = dynamic_cast<LabelWidget*>(ui->get_widget(id))) {
            Color colour = label->GetColor(LabelWidget::COLOR_TEXT);
            colour.mAlpha = 255;
            label->SetColor(LabelWidget::COLOR_TEXT, colour);
        }
    }
}

} // namespace

g_string game::level_file_of(int n) {
    g_string file(n < 10 ? "content/level/level_00" : "content/level/level_0");
    file << n << ".xml";
    return file;
}

bool game::load_level(const char* file, bool debug, bool untimed) {
    if (!file)
        return false;
    // The name may belong to the field that is about to go (its next or previous level).
    const std::string level_file = file;
    delete m_field;
    m_field = nullptr;
    // The cheat keys walk on from a level that does not load, and stay in play.
    auto refused = [this, debug] { return debug ? false : refuse_level(); };

    xml_config* level = open_tree(level_file.c_str());
    if (!level) {
        log_invalid("Level XML '", level_file.c_str());
        return refused();
    }
    // A file cut to its header, or followed by noise, parses but holds no level.
    if (!level->find_node("root/")) {
        g_string empty("Level XML '");
        empty << level_file.c_str() << "' holds no level element!\n";
        log_message(2, empty.c_str());
        delete level;
        return refused();
    }
    xml_config* common = open_tree(common_level_file);
    if (!common) {
        log_invalid("Common level XML '", common_level_file);
        delete level;
        return refused();
    }

    const int class_type = level->get_int("root/m_class_type");
    g_string line("creating game field of class: ");
    line << class_type << "\n";
    log_message(0, line.c_str());

    const field_maker make = field_maker_for(class_type);
    if (!make) {
        g_string unknown("Level XML '");
        unknown << level_file.c_str() << "' is of class " << class_type << ", for which no field is made\n";
        log_message(2, unknown.c_str());
    }
    m_field = make ? make(m_app, level, common, debug) : nullptr;
    delete common;
    delete level;

    if (!m_field)
        return refused();
    if (untimed)
        m_field->set_time_limit(untimed_time_limit);
    if (!m_field->is_valid()) {
        delete m_field;
        m_field = nullptr;
        return refused();
    }
    m_field->start_level();
    return true;
}

bool game::refuse_level() {
    if (!m_gui)
        return false;
    // The main menu leads to every level there is; the box over it says why this one did not open.
    for (int g = 0; g < m_gui->get_group_qty(); ++g) {
        const gui_group* info = m_gui->get_group_info(g);
        if (info && info->showing && g != main_menu)
            hide_and_leave(g);
    }
    show_and_enter(main_menu);
    m_gui->message_box(level_refused, true, -1);
    return false;
}

bool game::load_next_level() {
    user_profile* user = current_user();
    if (!user)
        return refuse_level();
    // The name comes from the player's file: only a file of the level folder is opened.
    const char* next = user->next_level ? user->next_level->c_str() : "";
    if (!level_files::is_name(next)) {
        g_string line("Next level of player '");
        line << (user->name ? user->name->c_str() : "") << "' names no level file under " << level_files::folder
             << "\n";
        log_message(2, line.c_str());
        return refuse_level();
    }
    return load_level(next, false, false);
}

bool game::get_field_activate_map() const {
    return m_field && m_field->get_activate_map();
}

void game::open_level(const char* file) {
    if (file)
        load_level(file, false, false);
}

void game::show_map() {
    if (!m_gui || m_gui->get_group() != play_group || (m_field && m_field->is_debug_level()))
        return;
    const int group = m_gui->get_group();
    m_gui->set_group_visible(group, false);
    m_gui->set_group_disabled(group, true);
    m_gui->set_group_visible(map_group, true);
    m_gui->set_group_disabled(map_group, false);

    // Birds and clouds are already under way when the map appears.
    for (int i = 0; i < m_map_bird_time / 2 && m_app; ++i) {
        update_map_ambience(1.0f);
        m_app->set_game_time(m_app->get_game_time() + 1.0f);
    }

    user_profile* user = current_user();
    if (!m_field || !user)
        return;
    user->map_perc_start = m_field->get_perc_start();
    user->map_perc_end = m_field->get_perc_end();
    user->map_walk = 0.0f;
    if (m_map_spline)
        m_map_spline->get_point(&user->map_hero_x, &user->map_hero_y, user->map_perc_start);
    user->map_scale = m_field->get_map_scale();
    user->map_start_scale = m_field->get_map_start_scale();
}

bool game::check_hiscore() {
    if (!m_gui || !m_check_hiscore)
        return false;
    m_check_hiscore = false;
    profile_manager* profiles = m_app ? m_app->get_profile_manager() : nullptr;
    if (!profiles)
        return false;
    switch (m_gui->get_prev_group()) {
    case 6:
    case 19:
    case 23: {
        m_local_hiscore_row = profiles->add_local_score();
        if (m_local_hiscore_row < 0)
            return true;
        fill_score_table();
        const int group = m_gui->get_group();
        m_hiscore_return_group = group;
        m_gui->set_group_visible(group, false);
        m_gui->set_group_disabled(group, true);
        m_gui->set_group_visible(hiscore_group, true);
        m_gui->set_group_disabled(hiscore_group, false);
        for (int id : {16030, 239000, 16020}) {
            m_gui->set_widget_visible(id, false);
            m_gui->set_widget_disabled(id, true);
        }
        m_new_hiscore_pending = true;
        return true;
    }
    case 11:
    case 20:
        profiles->add_local_score();
        return false;
    default:
        return false;
    }
}

void game::fill_score_table() {
    profile_manager* profiles = m_app ? m_app->get_profile_manager() : nullptr;
    if (!m_gui || !profiles || profiles->get_local_score_qty() <= 0)
        return;
    for (int i = 0; i < profiles->get_local_score_qty(); ++i) {
        write_score_row(m_gui, profiles->get_local_score(i), local_name_label + row_step * i,
                        local_score_label + row_step * i);
        write_score_row(m_gui, profiles->get_remote_score(i), remote_name_label + row_step * i,
                        remote_score_label + row_step * i);
    }
}

void game::fill_profile_list() {
    profile_manager* profiles = m_app ? m_app->get_profile_manager() : nullptr;
    ListWidget* list = m_gui ? dynamic_cast<ListWidget*>(m_gui->get_widget(profile_list)) : nullptr;
    if (!profiles || !list)
        return;
    list->RemoveAll();
    for (user_profile* user = profiles->get_first_user(); user; user = user->next)
        list->AddLine(user->name ? user->name->c_str() : "", false);
    list->SetSelect(profiles->get_current_user_index());
}

} // namespace Sexy
