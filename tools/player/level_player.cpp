#include "tools/player/level_player.h"

#include <algorithm>
#include <cstdio>

#include "fields/ghost_manager.h"
#include "fields/speeder.h"
#include "fields/task.h"
#include "match3/game_field_match3.h"
#include "memory/game_field_tm.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/widgets/Widget.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"
#include "tools/contentgen/content_files.h"
#include "tools/player/cell_event_camera.h"
#include "tools/player/move_picker.h"
#include "tools/player/tool_level_start.h"

namespace {

constexpr int won_groups[] = {6, 11, 30};
constexpr int lost_groups[] = {7, 29};
// Frames a drag is given to start moving the bricks before the board counts as resting again.
constexpr int frames_after_drag = 8;
// Boxes over play (a tutorial, a story box, the map) are closed with Enter after this many frames.
constexpr int frames_before_enter = 60;
// The tutorial box and the spot over its text that closes it.
constexpr int tutorial_group = 26;
constexpr int tutorial_close_spot = 25002;
// The map's Continue button, which leads from the map into play.
constexpr int map_continue_button = 23020;
// The play screen's hint and task-stop buttons.
constexpr int hint_button = 1009;
constexpr int task_stop_button = 1011;
// Game-clock units: a ghost is pictured this long after it came, the hint button this long after
// a hint was earned (grown by then), the task this long after its display came up, when the
// player stops it.
constexpr float ghost_shot_after = 400.0f;
constexpr float hint_shot_after = 60.0f;
constexpr float task_stop_after = 400.0f;
constexpr float after_press = 20.0f;
// The new-feature box's button that takes the bonus and goes on to play.
constexpr int bonus_choice_button = 26010;

bool one_of(int group, const auto& groups) {
    for (int g : groups)
        if (g == group)
            return true;
    return false;
}

} // namespace

bool save_screen(const Sexy::MemoryImage& screen, const std::string& file) {
    ImageLib::Image image;
    image.mWidth = screen.GetWidth();
    image.mHeight = screen.GetHeight();
    image.mBits.assign(screen.GetBits(), screen.GetBits() + size_t(image.mWidth) * size_t(image.mHeight));
    if (ImageLib::SavePng(image, file))
        return true;
    std::fprintf(stderr, "player: cannot write %s\n", file.c_str());
    return false;
}

level_result level_player::play(int number, int max_frames) {
    return play_file(story_level_file(number), number, max_frames);
}

level_result level_player::play_file(const std::string& file, int number, int max_frames) {
    level_result result;
    result.level = number;
    m_number = number;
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
    const int story_level = file == story_level_file(m_number) && m_number < story_level_qty() ? m_number : -1;
    return start_level_for_tool(*m_app, "Player Tool", file.c_str(), story_level) && (field() || memory_field());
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
    if (ui->get_group_fade(Sexy::game::bonus_choice_group) > 0.999f) {
        // The new-feature box over play: take what it gives, or its first offer.
        if (f && result.brings.empty())
            result.brings = box_news(*f);
        click(bonus_choice_button);
        return true;
    }
    if (group == tutorial_group) {
        // A tip over play: read, then closed by a click on its text, as a player would.
        if (++m_wait % frames_before_enter == 0)
            click(tutorial_close_spot);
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
        if (!m_options.idle && memory->is_establishing_done())
            result.moves += play_memory_frame() ? 1 : 0;
        return true;
    }
    if (m_started < 0.0f && f->is_establishing_done())
        m_started = now;
    result.bonuses = f->get_clicked_bonus_count();
    if (m_camera)
        m_camera->watch(*f, m_app->GetHeadlessBackend()->GetScreen());
    result.time_left = f->get_time_to_fail() / 100.0f;
    if (m_wait > 0) {
        --m_wait;
        return true;
    }
    if (m_options.idle || !board_at_rest() || watch_helpers(*f, result))
        return true;
    if (f->is_puzzle_mode()) {
        const int move = puzzle_move(*f, result.moves);
        if (move < 0 || move >= f->get_moves().size())
            return true;
        drag_move(f->get_moves()[move], result);
        return true;
    }
    // A bonus object below a letter is set off first, with a click: its blast brings the letter
    // down. Any other bonus object goes off when no swap brings a letter down.
    const int move = move_picker::pick(f->get_cells(), f->get_width(), f->get_moves());
    const bool letters_move =
        move >= 0 && move_picker::outcome_of(f->get_cells(), f->get_width(), f->get_moves()[move]).letter_rows > 0;
    const int bonus = move_picker::bonus_to_set_off(f->get_cells(), f->get_bonus_types(), f->get_width(), letters_move);
    if (bonus >= 0) {
        click_cell(bonus);
        ++result.moves;
        m_wait = frames_after_drag;
        return true;
    }
    if (move < 0)
        return true;
    drag_move(f->get_moves()[move], result);
    return true;
}

// The offered bonuses by name (one, or a choice of two), else the box's picture by its file name.
std::string level_player::box_news(game_field_match3& f) {
    auto bonus_name = [&f](int which) {
        const int b = f.get_offered_bonus(which);
        const g_array<bonus_type>& types = f.get_bonus_types();
        const g_string* name = b >= 0 && b < types.size() ? types[b].name : nullptr;
        return std::string(name ? name->c_str() : "");
    };
    const int mode = f.get_bonus_choice_mode();
    if (mode == 2)
        return bonus_name(0) + " or " + bonus_name(1);
    if (mode == 1)
        return bonus_name(0);
    const std::string picture = f.get_choice_image(0);
    const size_t from = picture.find_last_of('/') + 1, dot = picture.find_last_of('.');
    return picture.substr(from, dot == std::string::npos || dot < from ? std::string::npos : dot - from);
}

void level_player::drag_move(const match3_move& m, level_result& result) {
    game_field_match3* f = field();
    drag(m.y1 * f->get_width() + m.x1, m.y2 * f->get_width() + m.x2);
    ++result.moves;
    m_wait = frames_after_drag;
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

void level_player::click_cell(int cell) {
    game_field_match3* f = field();
    click_at(f->get_cell_x(cell), f->get_cell_y(cell));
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

void level_player::keep_shot(const char* name) {
    if (m_options.shots.empty() || std::find(m_kept.begin(), m_kept.end(), name) != m_kept.end())
        return;
    m_kept.push_back(name);
    save_screen(m_app->GetHeadlessBackend()->GetScreen(), m_options.shots + "/" + name + ".png");
}

// Called while the board rests, before a move is chosen.
bool level_player::watch_helpers(game_field_match3& f, level_result& result) {
    const float now = m_app->get_game_time();
    ghost_manager* ghosts = f.get_ghost_manager();
    if (ghosts && ghosts->get_qty() > 0) {
        result.ghosts = std::max(result.ghosts, ghosts->get_qty());
        if (m_ghost_seen < 0.0f)
            m_ghost_seen = now;
        else if (now - m_ghost_seen > ghost_shot_after)
            keep_shot("ghost");
    }
    // What the hint button and the task-stop button did, a moment after they were pressed.
    for (auto& [pressed, name] : {std::pair{&m_hint_pressed, "hint_used"}, std::pair{&m_task_stopped, "task_closing"}})
        if (*pressed > 0.0f && now - *pressed > after_press) {
            keep_shot(name);
            *pressed = -1.0f;
        }
    if (const speeder* meter = f.get_speeder())
        if (!meter->is_active() && meter->get_fill().size() > 1 && meter->get_fill()[1] > 0.5f)
            keep_shot("combo_meter");
    // A puzzle stage has its own hints, which its moves come from.
    if (m_options.use_hints && !f.is_puzzle_mode() && f.get_hint_count() > 0) {
        if (m_hint_gained < 0.0f)
            m_hint_gained = now;
        if (now - m_hint_gained < hint_shot_after)
            return false;
        keep_shot("hint_earned");
        click(hint_button);
        m_hint_pressed = now;
        ++result.hints;
        m_hint_gained = -1.0f;
        m_wait = frames_after_drag;
        return true;
    }
    task* t = f.get_task();
    if (!t || m_options.task < 0 || result.task_run)
        return false;
    if (t->get_current() < 0 && m_task_shown < 0.0f && result.moves >= 3) {
        t->start(m_options.task);
        m_task_shown = 0.0f;
    } else if (t->get_current() >= 0 && t->is_active()) {
        if (m_task_shown <= 0.0f)
            m_task_shown = now;
        else if (now - m_task_shown > task_stop_after) {
            keep_shot("task");
            click(task_stop_button);
            m_task_stopped = now;
            result.task_run = true;
            m_wait = 20;
            return true;
        }
    }
    return false;
}
