// The end of a match-3 level: a win when every quest letter is open (in a puzzle, when the board
// is cleared and the short pause after it has passed), a loss when the level clock runs out first.
// A win moves the player on and is saved at once; either result fills the result screens and
// switches from play to them.
#include <cmath>
#include <cstdio>
#include <string>

#include "fields/game_field_local.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_registry.h"
#include "fields/quest_str.h"
#include "match3/game_field_match3.h"
#include "shell/overlay/after_render.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

using field_local::interface_of;
using field_local::registry_text;

namespace {

// A level clock of this length or more is untimed.
constexpr float untimed_limit = 4320000.0f;

constexpr int sound_lost = 21;
constexpr int sound_won = 22;

constexpr int won_group = 6;
constexpr int lost_group = 7;
constexpr int last_won_group = 11;
constexpr int puzzle_lost_group = 29;
constexpr int puzzle_won_group = 30;

// The result screens' widgets, one of each kind per screen.
constexpr int score_labels[] = {221610, 19120, 11073, 20110, 7300};
constexpr int time_labels[] = {221612, 19150, 11100, 20160, 7320};
constexpr int bonus_labels[] = {221614, 11102, 19152, 20162, 7340};
// Four ids where the lists above have five: failed_label stands apart because calc_level_stats
// gives it the failed text instead of the completed one.
constexpr int completed_labels[] = {221616, 19155, 11104, 20164};
constexpr int failed_label = 7361;
constexpr int news_pictures[] = {221609, 19110, 11072, 20100};
constexpr int news_frames[] = {221632, 11372, 19310, 20300};
constexpr int news_texts[] = {221617, 19156, 11105, 20165};
constexpr int news_before_after[] = {227609, 227610, 227611, 227612};
constexpr int won_pictures[] = {27, 19000, 11000, 20000};

std::string number(int n) {
    return std::to_string(n);
}

// The largest float takes 39 digits, a point, nine decimals and a sign, 50 characters in all, so
// the buffer holds any finite value with its terminator.
std::string fixed9(float v) {
    char text[64];
    std::snprintf(text, sizeof text, "%0.9f", double(v));
    return text;
}

void leave_play(gui* ui) {
    ui->set_group_visible(field_local::play_group, false);
    ui->set_group_disabled(field_local::play_group, true);
}

void enter_group(gui* ui, int group) {
    ui->set_group_visible(group, true);
    ui->set_group_disabled(group, false);
}

// The length is deduced from the array, so lists of four and of five ids go through the same call
// without a count beside them.
template <size_t n>
void set_labels(gui* ui, const int (&ids)[n], const std::string& text) {
    for (int id : ids)
        ui->set_label_text(id, text.c_str());
}

} // namespace

// Stones do not stand in the way: a board of empty cells and stones counts as cleared, and so does
// a board with no cells. The opening is not looked at here; check_puzzle_victory tests
// m_establishing_done as well.
bool game_field_match3::is_board_cleared() const {
    for (int i = 0; i < m_cells.size(); ++i)
        if (!m_cells[i].empty && !m_cells[i].stone)
            return false;
    return true;
}

// Without a quest string the result is false and *progress stays as it was. check_victory then
// ends its call with neither a win nor a loss.
bool game_field_match3::read_quest_progress(quest_progress* progress) const {
    if (!m_quest_str || !progress)
        return false;
    progress->closed = m_quest_str->get_closed_qty();
    progress->flying = m_quest_str->get_flying_qty();
    progress->end_progress = m_quest_str->get_end_progress();
    return true;
}

// The clock runs at 100 units a second, 6000 a minute, and both parts are truncated: t = 12345
// gives 2 minutes, then 123.45 - 120 = 3.45, so 3 seconds. The count starts at m_level_start_time,
// while the level's limit is measured from m_timer_start.
void game_field_match3::level_time(int* minutes, int* seconds) const {
    const float t = now() - m_level_start_time;
    *minutes = int(t / 6000.0f);
    *seconds = int(t / 100.0f - 60.0f * float(*minutes));
}

// Null without an app or a profile manager, so callers test the result before they use it.
user_profile* game_field_match3::current_user() const {
    profile_manager* profiles = m_app ? m_app->get_profile_manager() : nullptr;
    return profiles ? profiles->get_user(profiles->get_current_user_index()) : nullptr;
}

// The verdict brings its own quotes: it closes the one around the user's name and opens the one
// around the level's, as in "' LOSE LEVEL '". Without a named user nothing is logged.
void game_field_match3::log_result(const char* verdict) const {
    const user_profile* user = current_user();
    if (!user || !user->name)
        return;
    int minutes = 0, seconds = 0;
    level_time(&minutes, &seconds);
    const std::string text = "\n\n\nUSER '" + std::string(user->name->c_str()) + verdict +
                             (m_name ? m_name->c_str() : "") + "' TIME " + number(minutes) + " min " +
                             number(seconds) + " sec\n\n\n";
    log_message(0, text.c_str());
}

// Overwrites the entry's first image name in place. A level without a background writes an empty
// name, so the picture of an earlier level does not stay in the widget.
void game_field_match3::show_level_picture(int widget) {
    gui* ui = interface_of(m_app);
    gui_entry* entry = ui ? ui->get_widget_entry(widget) : nullptr;
    if (!entry || !entry->image_names[0])
        return;
    const char* background = get_background_image();
    *entry->image_names[0] = background ? background : "";
}

// The part of a win that normal and puzzle levels share. It clears m_force_win, so one forced win
// is not carried into a later check.
void game_field_match3::record_win(const char* log_line) {
    m_force_win = false;
    play_sound(sound_won);
    if (Sexy::game* widget = m_app->get_game())
        widget->set_check_hiscore(true);
    if (user_profile* user = current_user()) {
        log_message(0, log_line);
        // A level file without a usable next level leaves the player's last good one.
        profile_manager::set_next_level(*user, get_next_level());
        // The points move from the level to the player; zeroing the level's score keeps a second
        // call from adding them twice.
        user->scores += m_level_score;
        m_level_score = 0;
        const int n = get_quest_str_text_num();
        if (user->completed_level && n >= 0 && n < user->completed_level->size())
            (*user->completed_level)[n] = 1;
    }
    // The progress goes to disk now, whole or not at all, so that no result screen that ends the
    // program can lose it.
    if (profile_manager* profiles = m_app->get_profile_manager())
        profiles->save();
}

// The loss is tested before the win and ends the call, so one call gives one result at most.
// Puzzle levels branch off early and follow rules of their own.
void game_field_match3::check_victory() {
    gui* ui = interface_of(m_app);
    if (!ui)
        return;
    const float time = now();
    if (m_puzzle_mode) {
        check_puzzle_victory(ui, time);
        return;
    }
    quest_progress quest;
    if (!read_quest_progress(&quest))
        return;
    const float elapsed = time - m_timer_start;
    Sexy::game* widget = m_app->get_game();
    if (m_time_limit - elapsed < widget->get_music_fade_time())
        widget->fade_out_music();
    // The limit for untimed levels, 4320000 units, is 12 hours at 6000 a minute. Running out of
    // time loses only while a letter is closed and none is in flight: with one closed and one
    // flying, the loss waits for the flight to end.
    if (m_time_limit < untimed_limit && elapsed >= m_time_limit && quest.closed > 0 && quest.flying <= 0) {
        log_message(0, ("get_quest_str()->get_closed_qty() = " + number(quest.closed) + "\n").c_str());
        log_message(0, "game_field_match3::check_victory() lose\n");
        log_result("' LOSE LEVEL '");
        calc_level_stats(true);
        play_sound(sound_lost);
        show_level_picture(7000);
        leave_play(ui);
        enter_group(ui, lost_group);
        if (user_profile* user = current_user()) {
            log_message(0, ("game_field_match3::check_victory() time added by level lose =  " +
                            fixed9(m_lose_additional_time) + "\n").c_str());
            user->lose_additional_time += m_lose_additional_time;
        }
        return;
    }
    // When the closed letters are no more than those in flight, say 2 and 2, none is left to find,
    // so the music fades before the win itself is due.
    if (quest.closed <= quest.flying)
        widget->fade_out_music();
    // This can hold on several calls in a row while the end progress is still below 0.1.
    if (quest.closed <= 0 && quest.end_progress < 0.1f && m_txt_level_completed)
        queue_floating_message(m_txt_level_completed->c_str(), true);
    // The threshold lies just under 1, so a progress that stops slightly short of it still ends
    // the level. A forced win skips both the letters and the end progress.
    if (!((quest.closed <= 0 && quest.end_progress >= 0.998f) || m_force_win))
        return;
    log_message(0, "game_field_match3::check_victory() win\n");
    log_result("' WINS LEVEL '");
    // Read here for the log line only, since record_win asks for the next level itself. A null
    // must become an empty text before it reaches std::string.
    const char* next = get_next_level();
    record_win(("game_field_match3::check_victory() set next level get_next_level() = " +
                std::string(next ? next : "") + "\n").c_str());
    // Must follow record_win, which adds the level's points to the player's scores: run earlier,
    // the score label would show the total without them.
    calc_level_stats(false);
    for (int w : won_pictures)
        show_level_picture(w);
    if (Sexy::game* widget = m_app->get_game(); widget && widget->get_after_render())
        widget->get_after_render()->set_quest_index(get_quest_str_text_num());
    leave_play(ui);
    enter_group(ui, is_last_level() ? last_won_group : won_group);
    show_post_miniscenario();
    if (profile_manager* profiles = m_app->get_profile_manager())
        profiles->reset_additional_time();
}

void game_field_match3::check_puzzle_victory(gui* ui, float time) {
    if (m_time_limit >= untimed_limit)
        return;
    if (time - m_timer_start >= m_time_limit) {
        log_message(0, "game_field_match3::check_victory() PUZZLE lose\n");
        log_result("' LOSE PUZZLE LEVEL '");
        play_sound(sound_lost);
        leave_play(ui);
        show_level_picture(29000);
        enter_group(ui, puzzle_lost_group);
        return;
    }
    // A negative time means the win has not been seen yet. The first call that sees it stores the
    // time and queues the message; later calls go straight to the pause. A time of 0 or more also
    // keeps react_to_no_more_moves from acting on the cleared board.
    if (m_puzzle_victory_time < 0) {
        if ((is_board_cleared() && m_establishing_done) || m_force_win) {
            m_puzzle_victory_time = int(time);
            if (m_txt_level_completed)
                queue_floating_message(m_txt_level_completed->c_str(), true);
        }
        if (m_puzzle_victory_time < 0)
            return;
    }
    // The stored time is truncated: a board cleared at 5000.7 with a delay of 200 wins on the
    // first call after 5200. A forced win waits out the same pause.
    if (time - float(m_puzzle_victory_time) <= float(m_puzzle_victory_delay))
        return;
    log_message(0, "game_field_match3::check_victory() PUZZLE win\n");
    log_result("' WINS PUZZLE LEVEL '");
    record_win("game_field_match3::check_victory() PUZZLE set next level\n");
    leave_play(ui);
    show_level_picture(30000);
    enter_group(ui, puzzle_won_group);
    show_post_miniscenario();
}

void game_field_match3::calc_level_stats(bool lost) {
    gui* ui = interface_of(m_app);
    if (!ui)
        return;
    // The level's name goes up first, with or without a player, so that no screen keeps the name of
    // an earlier level.
    const std::string name = m_name ? m_name->c_str() : "";
    // The text number counts from 0, so the first level reads "(1/50)".
    const std::string of_fifty = " (" + number(get_quest_str_text_num() + 1) + "/50)";
    const std::string completed = name + " " + registry_text(m_app, "ID_TXT_VICTORY_COMPLETED") + of_fifty;
    log_message(0, ("setting up widgets with labels " + completed + "\n").c_str());
    set_labels(ui, completed_labels, completed);
    ui->set_label_text(failed_label, (name + " " + registry_text(m_app, "ID_TXT_VICTORY_FAILED") + of_fifty).c_str());

    user_profile* user = current_user();
    if (!user || !user->arti_enable || !user->arti_level)
        return;
    set_labels(ui, score_labels, std::string(registry_text(m_app, "ID_TXT_VICTORY_SCORES")) + " " + number(user->scores));

    int minutes = 0, seconds = 0;
    level_time(&minutes, &seconds);
    log_message(0, "Level time calcs:\n");
    log_message(0, ("app_ptr->get_game_time() = " + fixed9(now()) + "\n").c_str());
    log_message(0, ("m_level_start_time = " + fixed9(m_level_start_time) + "\n").c_str());
    log_message(0, ("min = " + number(minutes) + "\n").c_str());
    log_message(0, ("sec = " + number(seconds) + "\n").c_str());
    std::string time_text = std::string(registry_text(m_app, "ID_TXT_VICTORY_LEVEL_TIME")) + " ";
    if (minutes > 0)
        time_text += number(minutes) + registry_text(m_app, "ID_TXT_VICTORY_MIN");
    time_text += " " + number(seconds) + registry_text(m_app, "ID_TXT_VICTORY_SEC");
    set_labels(ui, time_labels, time_text);
    set_labels(ui, bonus_labels,
               std::string(registry_text(m_app, "ID_TXT_VICTORY_USED_BONUSES")) + " " + number(m_clicked_bonus_count));

    // Cleared for a loss too, so the news of an earlier win does not show up again.
    clear_news(ui);
    if (lost)
        return;
    // Entry k means the same item in the three lists, and the shortest ends the loop. A negative
    // upgrade enables nothing. Levels only rise: a stored 3 stays 3 against an upgrade of 2, and a
    // stored 1 becomes 2.
    for (int k = 0; k < m_arti_upgrades.size() && k < user->arti_enable->size() && k < user->arti_level->size(); ++k) {
        const int upgrade = m_arti_upgrades[k];
        if (upgrade >= 0)
            (*user->arti_enable)[k] = 1;
        if ((*user->arti_level)[k] < upgrade)
            (*user->arti_level)[k] = upgrade;
    }
    show_news(ui);
}

void game_field_match3::clear_news(gui* ui) {
    ui->set_widget_image(221609, " ", false);
    for (int w : news_before_after)
        ui->set_widget_image_name(w, " ");
    for (int w : {19110, 11072, 20100, 221632, 11372, 19310, 20300})
        ui->set_widget_image(w, " ", false);
    if (m_next_news_text)
        set_labels(ui, news_pictures, " ");
    set_labels(ui, news_texts, " ");
}

// The frame and the text depend on the news picture being known to the registry; the before and
// after pictures depend only on the previous one. What is not set here keeps the blanks from
// clear_news.
void game_field_match3::show_news(gui* ui) {
    resource_registry* registry = m_app->get_resource_registry();
    // Only asked whether the registry knows the picture: the interface finds it itself.
    auto known = [&](const g_string* name) {
        resource_entry* entry = name && registry ? registry->find(name->c_str()) : nullptr;
        if (entry)
            registry->release(entry);
        return entry != nullptr;
    };
    bool shown = false;
    if (known(m_next_news_image)) {
        for (int w : news_pictures)
            ui->set_widget_image(w, m_next_news_image->c_str(), m_next_news_additive);
        shown = true;
    }
    if (known(m_next_news_prev_image)) {
        ui->set_widget_image_name(227609, m_next_news_prev_image->c_str());
        ui->set_widget_image_name(227610, m_next_news_prev_image->c_str());
        const char* image = m_next_news_image ? m_next_news_image->c_str() : "";
        ui->set_widget_image_name(227611, image);
        ui->set_widget_image_name(227612, image);
    }
    if (!shown || !m_news_frame_image)
        return;
    for (int w : news_frames)
        ui->set_widget_image(w, m_news_frame_image->c_str(), false);
    if (m_next_news_text)
        set_labels(ui, news_texts, m_next_news_text->c_str());
}
