// The player tool's driver of one level on the real program, headless: it loads the level for a
// player of its own, and each time the board rests it drags the chosen possible move with the
// mouse, through the backend's input queue, until a result screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/player/memory_player.h"

namespace Sexy {
class app;
class MemoryImage;
}
class cell_event_camera;
class game_field_match3;
struct match3_move;
class game_field_tm;

// What the player does besides playing: make no move, use each hint it earns, start one of the
// level's timed tasks once the board has settled (standing in for the task artifact) and stop it
// with the task-stop button, and keep pictures of the moments the level's helpers show.
struct player_options {
    bool idle = false;
    bool use_hints = true;
    int task = -1;              // the task to start, -1 none
    std::string shots;          // the folder for the pictures, "" none
};

struct level_result {
    int level = 0;
    bool ended = false;       // a result screen showed
    bool won = false;
    float time_used = 0.0f;   // seconds of the level clock
    float time_left = 0.0f;
    int score = 0;
    int moves = 0;            // swaps dragged
    int last_group = -1;      // the interface group shown at the end
    int ghosts = 0;           // most ghosts seen on the board at once
    int hints = 0;            // hints used
    bool task_run = false;    // the task started, ran and was stopped
    int bonuses = 0;          // bonus objects set off with a click
    std::string brings;       // what the new-feature box showed: bonus names or the picture's name, "" none
};

// Writes the screen as a PNG file; false, with a line on stderr, when it could not be written.
bool save_screen(const Sexy::MemoryImage& screen, const std::string& file);

class level_player {
public:
    // An idle player makes no move at all, so the level runs out of time.
    level_player(Sexy::app* app, player_options options) : m_app(app), m_options(std::move(options)) {}
    // Pictures of the board's events during play (not owned; null: none).
    void set_camera(cell_event_camera* camera) { m_camera = camera; }

    // Waits for the main menu, then plays level `number` (story levels and bonus stages: puzzles
    // from 50, memory-training stages from 60), at most `max_frames` frames.
    level_result play(int number, int max_frames);
    // The same for the level of a file; the main menu is waited for only before the first level.
    level_result play_file(const std::string& file, int number, int max_frames);
    // On a puzzle level the moves come from the field's hints, or, once given, from this list of
    // indices into the possible moves (a stored solution), one for each move made.
    void set_puzzle_moves(const std::vector<uint32_t>& moves) { m_puzzle_moves = moves; }

private:
    bool start_level(const std::string& file);
    game_field_match3* field() const;
    game_field_tm* memory_field() const;
    // A memory-training stage's frame: a click on the stone the rule picks, once play is on.
    bool play_memory_frame();
    // One frame of play: a drag when the board rests; false once a result screen shows.
    bool play_frame(level_result& result);
    void drag(int from_cell, int to_cell);
    // Drags a listed move and counts it.
    void drag_move(const match3_move& m, level_result& result);
    void click_cell(int cell);
    void click(int button);
    bool board_at_rest() const;
    // The level's helpers: pictures of the ghosts, the hint button, the combo meter and the task,
    // the hints used and the task started and stopped. True when it acted this frame.
    bool watch_helpers(game_field_match3& f, level_result& result);
    void keep_shot(const char* name);
    // The next move of a puzzle, -1 when there is none to make.
    int puzzle_move(game_field_match3& field, int moves_made);
    void click_at(int x, int y);
    // What the new-feature box over play shows, in a few words.
    static std::string box_news(game_field_match3& f);

    Sexy::app* m_app;
    player_options m_options;
    std::vector<std::string> m_kept;   // pictures taken
    float m_task_shown = -1.0f;        // game time the task display was up
    float m_hint_gained = -1.0f;
    float m_ghost_seen = -1.0f;
    float m_hint_pressed = -1.0f;
    float m_task_stopped = -1.0f;
    int m_number = -1;        // the level played, -1 one outside the chain
    int m_wait = 0;           // frames to let pass before the next move
    float m_started = -1.0f;  // game time play began
    std::vector<uint32_t> m_puzzle_moves;
    memory_player m_memory;
    cell_event_camera* m_camera = nullptr;
};
