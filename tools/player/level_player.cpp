#include "tools/player/level_player.h"

#include "match3/game_field_match3.h"
#include "memory/game_field_tm.h"
#include "platform/HeadlessBackend.h"
#include "platform/Widget.h"
#include "shell/app.h"
#include "shell/game.h"
#include "shell/gui.h"
#include "shell/profile_manager.h"
#include "shell/user_profile.h"
#include "tools/contentgen/content_files.h"
#include "tools/player/move_picker.h"
#include "tools/player/tool_level_start.h"

namespace {

constexpr int won_groups[] = {6, 11, 30};
constexpr int lost_groups[] = {7, 29};
// Frames a drag is given to start moving the bricks before the board counts as resting again.
constexpr int frames_after_drag = 8;
// Boxes over play (a tutorial, a story box, the map) are closed with Enter after this many frames.
constexpr int frames_before_enter = 60;
// The map's Continue button, which leads from the map into play.
constexpr int map_continue_button = 23020;

bool one_of(int group, const auto& groups) {
    for (int g : groups)
        if (g == group)
            return true;
    return false;
}

} // namespace

level_result level_player::play(int number, int max_frames) {
    return play_file(story_level_file(number), number, max_frames);
}

level_result level_player::play_file(const std::string& file, int number, int max_frames) {
    level_result result;
    result.level = number;
    auto ready = [this] {
        Sexy::game* game = m_app->get_game();
        return tool_menu_ready(*m_app) || (game && game->get_field());
    };
    if (!m_app->RunUntil(ready, 6000) || !start_level(file))
        return result;
    m_app->RunUntil([&] { return !play_frame(result); }, max_frames);
    result.last_group = m_app->get_game()->get_gui()->get_group();
    return result;
}

// A player of the tool's own whose next level is this one, then the level as Play starts it.
bool level_player::start_level(const std::string& file) {
    return start_level_for_tool(*m_app, "Player Tool", file.c_str()) && (field() || memory_field());
}

game_field_tm* level_player::memory_field() const {
    Sexy::game* game = m_app->get_game();
    return game ? dynamic_cast<game_field_tm*>(game->get_field()) : nullptr;
}

game_field_match3* level_player::field() const {
    Sexy::game* game = m_app->get_game();
    return game ? dynamic_cast<game_field_match3*>(game->get_field()) : nullptr;
}

bool level_player::board_at_rest() const {
    game_field_match3* f = field();
    return f && f->is_establishing_done() && !f->is_any_cell_in_motion() && !f->is_any_cell_activated() &&
           !f->is_any_cell_removing();
}

bool level_player::play_frame(level_result& result) {
    gui* ui = m_app->get_game()->get_gui();
    const int group = ui->get_group();
    game_field_match3* f = field();
    game_field_tm* memory = memory_field();
    const float now = m_app->get_game_time();
    if (one_of(group, won_groups) || one_of(group, lost_groups)) {
        result.ended = true;
        result.won = one_of(group, won_groups);
        result.time_used = m_started < 0.0f ? 0.0f : (now - m_started) / 100.0f;
        profile_manager* profiles = m_app->get_profile_manager();
        const user_profile* user = profiles->get_user(profiles->get_current_user_index());
        result.score = result.won && user ? user->scores : (f ? f->get_level_score() : 0);
        return false;
    }
    if (!f && !memory)
        return true;
    if (group == Sexy::game::map_group) {
        // The hero walks to the level on the map first: Continue once the map is fully in.
        if (ui->get_group_fade(group) > 0.999f)
            click(map_continue_button);
        return true;
    }
    if (group != Sexy::game::play_group) {
        // Something shows over play: give it time, then Enter.
        if (++m_wait % frames_before_enter == 0)
            m_app->GetHeadlessBackend()->KeyPress(13);
        return true;
    }
    if (memory) {
        if (m_started < 0.0f && memory->is_establishing_done())
            m_started = now;
        result.time_left = memory->get_time_to_fail() / 100.0f;
        if (!m_idle && memory->is_establishing_done())
            result.moves += play_memory_frame() ? 1 : 0;
        return true;
    }
    if (m_started < 0.0f && f->is_establishing_done())
        m_started = now;
    result.time_left = f->get_time_to_fail() / 100.0f;
    if (m_wait > 0) {
        --m_wait;
        return true;
    }
    if (m_idle || !board_at_rest())
        return true;
    const int move = f->is_puzzle_mode() ? puzzle_move(*f, result.moves)
                                         : move_picker::pick(f->get_cells(), f->get_width(), f->get_moves());
    if (move < 0 || move >= f->get_moves().size())
        return true;
    const match3_move& m = f->get_moves()[move];
    drag(m.y1 * f->get_width() + m.x1, m.y2 * f->get_width() + m.x2);
    ++result.moves;
    m_wait = frames_after_drag;
    return true;
}

int level_player::puzzle_move(game_field_match3& field, int moves_made) {
    if (!m_puzzle_moves.empty())
        return moves_made < int(m_puzzle_moves.size()) ? int(m_puzzle_moves[size_t(moves_made)]) : -1;
    field.use_hint();
    return field.is_hint_on() ? field.get_hint_move() : -1;
}

// Down on the first cell and up on the second, the pointer moved between them in one frame.
void level_player::drag(int from_cell, int to_cell) {
    game_field_match3* f = field();
    Sexy::HeadlessBackend* backend = m_app->GetHeadlessBackend();
    backend->MouseMove(f->get_cell_x(from_cell), f->get_cell_y(from_cell));
    backend->MouseDown(0);
    backend->MouseMove(f->get_cell_x(to_cell), f->get_cell_y(to_cell));
    backend->MouseUp(0);
}

// The stone the rule picks, clicked where the field draws it; true when there was one.
bool level_player::play_memory_frame() {
    game_field_tm* f = memory_field();
    const int stone = m_memory.pick(*f);
    if (stone < 0)
        return false;
    click_at(int(f->pixel_x_of(stone % f->get_width())), int(f->pixel_y_of(stone / f->get_width())));
    return true;
}

void level_player::click_at(int x, int y) {
    Sexy::HeadlessBackend* backend = m_app->GetHeadlessBackend();
    backend->MouseMove(x, y);
    backend->MouseDown(0);
    backend->MouseUp(0);
}

// A click in the middle of an interface button, as a player gives it.
void level_player::click(int button) {
    const Sexy::Widget* widget = m_app->get_game()->get_gui()->get_widget(button);
    if (!widget)
        return;
    click_at(widget->mX + widget->mWidth / 2, widget->mY + widget->mHeight / 2);
}
