// The end of a memory-training level: lost when the level clock runs out (tested first, so a board
// cleared in that very frame is lost), won when no stone is left after the opening. A win moves
// the player on and is saved with the changes; either result leaves play for its result group.
#include <cstdio>
#include <string>

#include "fields/game_field_local.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "memory/game_field_tm.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

using field_local::interface_of;

namespace {

constexpr int sound_lost = 21;
constexpr int sound_won = 22;
constexpr int lost_group = 29;
constexpr int won_group = 30;
constexpr int lost_picture = 29000;
constexpr int won_picture = 30000;

} // namespace

void game_field_tm::check_victory() {
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    gui* ui = game ? game->get_gui() : nullptr;
    if (!ui)
        return;
    const float elapsed = now() - m_timer_start;
    if (m_time_limit - elapsed < game->get_music_fade_time())
        game->fade_out_music();
    user_profile* user = current_user();
    // An untimed level is never lost, but it is won like any other.
    if (m_time_limit < untimed_limit && elapsed >= m_time_limit)
        lose_level(ui, user);
    else if ((!m_stones_left && m_establishing_done) || m_force_win)
        win_level(ui, user);
}

void game_field_tm::lose_level(gui* ui, user_profile* user) {
    log_message(0, "game_field_tm::check_victory() lose\n");
    log_result(user, "' LOSE MEMTRAIN LEVEL '");
    play_sound(sound_lost);
    if (user) {
        char line[128];
        std::snprintf(line, sizeof line, "game_field_tm::check_victory() time added by level lose =  %0.9f\n",
                      double(m_lose_additional_time));
        log_message(0, line);
        user->lose_additional_time += m_lose_additional_time;
    }
    leave_play_for(ui, lost_group, lost_picture);
    ui->message_box(field_local::registry_text(m_app, "ID_TXT_BONUS_STAGE_LOSS"), true, -1);
}

// The player's progress changes before it is saved, so that a win is never lost with the run.
void game_field_tm::win_level(gui* ui, user_profile* user) {
    log_message(0, "game_field_tm::check_victory() win\n");
    log_result(user, "' WINS MEMTRAIN LEVEL '");
    m_force_win = false;
    Sexy::game* game = m_app->get_game();
    game->silence_music();
    play_sound(sound_won);
    game->set_check_hiscore(true);
    if (user) {
        log_message(0, "game_field_tm::check_victory() set next level\n");
        // A level file without a usable next level leaves the player's last good one.
        profile_manager::set_next_level(*user, get_next_level());
        user->scores += m_level_score;
        m_level_score = 0;
        const int n = get_quest_str_text_num();
        if (user->completed_level && n >= 0 && n < user->completed_level->size()) {
            (*user->completed_level)[n] = 1;
        } else {
            g_string line("game_field_tm: the level number ");
            line << n << " has no place in the player's list of won levels\n";
            log_message(2, line.c_str());
        }
    }
    leave_play_for(ui, won_group, won_picture);
    show_post_miniscenario();
    if (profile_manager* profiles = m_app->get_profile_manager()) {
        profiles->reset_additional_time();
        profiles->save();
    }
}

void game_field_tm::log_result(const user_profile* user, const char* verdict) const {
    if (!user || !user->name)
        return;
    const float t = now() - m_level_start_time;
    const int minutes = int(t / 6000.0f);
    const int seconds = int(t / 100.0f - 60.0f * float(minutes));
    const std::string text = "\n\n\nUSER '" + std::string(user->name->c_str()) + verdict +
                             (m_name ? m_name->c_str() : "") + "' TIME " + std::to_string(minutes) + " min " +
                             std::to_string(seconds) + " sec\n\n\n";
    log_message(0, text.c_str());
}

// Play gives way to a result group whose picture shows the level's background.
void game_field_tm::leave_play_for(gui* ui, int group, int picture_widget) {
    ui->set_group_visible(field_local::play_group, false);
    ui->set_group_disabled(field_local::play_group, true);
    if (gui_entry* entry = ui->get_widget_entry(picture_widget); entry && entry->image_names[0]) {
        const char* background = get_background_image();
        if (background)
            *entry->image_names[0] = background;
    }
    ui->set_group_visible(group, true);
    ui->set_group_disabled(group, false);
}
