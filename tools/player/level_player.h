// The player tool's driver of one level on the real program, headless: it loads the level for a
// player of its own, and each time the board rests it drags the chosen possible move with the
// mouse, through the backend's input queue, until a result screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/player/memory_player.h"

namespace Sexy {
class app;
}
class game_field_match3;
class game_field_tm;

struct level_result {
    int level = 0;
    bool ended = false;       // a result screen showed
    bool won = false;
    float time_used = 0.0f;   // seconds of the level clock
    float time_left = 0.0f;
    int score = 0;
    int moves = 0;            // swaps dragged
    int last_group = -1;      // the interface group shown at the end
};

class level_player {
public:
    // An idle player makes no move at all, so the level runs out of time.
    level_player(Sexy::app* app, bool idle) : m_app(app), m_idle(idle) {}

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
    void click(int button);
    bool board_at_rest() const;
    // The next move of a puzzle, -1 when there is none to make.
    int puzzle_move(game_field_match3& field, int moves_made);
    void click_at(int x, int y);

    Sexy::app* m_app;
    bool m_idle;
    int m_wait = 0;           // frames to let pass before the next move
    float m_started = -1.0f;  // game time play began
    std::vector<uint32_t> m_puzzle_moves;
    memory_player m_memory;
};
