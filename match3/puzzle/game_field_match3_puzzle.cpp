// The solutions of a puzzle level: the move sequences that clear its fixed board. They live in a
// cache file beside the level file ("<level file>_pc", 32-bit little-endian words through the
// data-file layer, so coded like every data file). Without a cache, in the cheat mode only, the
// field finds them itself by a depth-first search over every line of play: each move swaps two
// bricks and the board settles at once (falls and runs without animation), on the field's own
// board; the board and the game clock are put back afterwards, so the player sees the puzzle as it
// was laid out.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fields/game_field_local.h"
#include "foundation/resources/data_file.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "match3/game_field_match3.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

namespace {

// The deepest line of play the search follows; a line that would go deeper is taken as a dead end.
constexpr int max_search_depth = 2048;
// Game-clock units a simulated settling step lasts, and the further steps one settling may take.
constexpr float settle_step_time = 300.0f;
constexpr int max_settle_steps = 64;

constexpr int log_plain = 0;
constexpr int log_error = 2;

// The four trial swaps of cell (x, y), in the order of the live move list: up, down, left, right.
constexpr int trial_dx[4] = {0, 0, -1, 1};
constexpr int trial_dy[4] = {1, -1, 0, 0};

std::string cache_name(const char* level_file) {
    return std::string(level_file) + "_pc";
}

bool read_word(data_file* file, uint32_t* word) {
    uint8_t bytes[4];
    if (data_file_read(bytes, 1, 4, file) != 4)
        return false;
    *word = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

bool write_word(data_file* file, uint32_t word) {
    const uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    return data_file_write(bytes, 1, 4, file) == 4;
}

} // namespace

void game_field_match3::free_puzzle_sequences() {
    if (!m_puzzle_sequences)
        return;
    for (int i = 0; i < m_puzzle_sequences->size(); ++i)
        delete (*m_puzzle_sequences)[i].moves;
    delete m_puzzle_sequences;
    m_puzzle_sequences = nullptr;
}

void game_field_match3::find_puzzle_sequences() {
    if (!m_puzzle_mode || m_sequences_loaded)
        return;
    m_sequences_loaded = true;
    free_puzzle_sequences();
    const char* level_file = get_level_file();
    if (!level_file)
        return;
    if (data_file* file = data_file_open(cache_name(level_file).c_str(), "rb")) {
        load_puzzle_cache(file);
        data_file_close(file);
        return;
    }
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    if (game && game->cheats_enabled())
        search_puzzle_sequences();
}

// Any field that cannot be read drops every sequence: a half-read cache would hint moves that
// lead nowhere.
void game_field_match3::load_puzzle_cache(data_file* file) {
    m_puzzle_sequences = new g_array<puzzle_sequence>();
    auto fail = [this](const char* message) {
        log_message(log_error, message);
        free_puzzle_sequences();
    };
    uint32_t count = 0;
    if (!read_word(file, &count))
        return fail("Failed loading puzzle seqs qty\r\n");
    // Each word is read before it is stored, so a damaged count costs no more than the file holds.
    for (uint32_t s = 0; s < count; ++s) {
        uint32_t steps = 0, deadlock = 0;
        if (!read_word(file, &steps))
            return fail("Failed loading puzzle seq cs_qty\r\n");
        if (!read_word(file, &deadlock))
            return fail("Failed loading puzzle seq deadlock flag\r\n");
        puzzle_sequence sequence;
        sequence.moves = new g_array<uint32_t>();
        sequence.deadlock = deadlock != 0;
        m_puzzle_sequences->push_back(sequence);
        for (uint32_t k = 0; k < steps; ++k) {
            uint32_t move = 0;
            if (!read_word(file, &move))
                return fail("Failed loading puzzle seq combo number\r\n");
            sequence.moves->push_back(move);
        }
    }
}

// The cache goes to a temporary file that replaces the old one only once it is whole.
void game_field_match3::save_puzzle_cache() const {
    const char* level_file = get_level_file();
    if (!level_file || !m_puzzle_sequences)
        return;
    const std::string name = cache_name(level_file);
    data_file* file = data_file_open_save(name.c_str());
    if (!file)
        return;
    bool whole = write_word(file, uint32_t(m_puzzle_sequences->size()));
    for (int s = 0; s < m_puzzle_sequences->size() && whole; ++s) {
        const puzzle_sequence& sequence = (*m_puzzle_sequences)[s];
        whole = write_word(file, uint32_t(sequence.moves->size())) && write_word(file, sequence.deadlock ? 1 : 0);
        for (int k = 0; k < sequence.moves->size() && whole; ++k)
            whole = write_word(file, (*sequence.moves)[k]);
    }
    if (!data_file_finish_save(file, name.c_str(), whole)) {
        g_string line("game_field_match3: the puzzle cache '");
        line << name.c_str() << "' could not be written\n";
        log_message(log_error, line.c_str());
    }
}

void game_field_match3::search_puzzle_sequences() {
    log_message(log_plain, "Starting finding of puzzle sequences...\r\n");
    m_solver_running = true;
    m_puzzle_sequences = new g_array<puzzle_sequence>();
    const std::vector<match3_cell> start_board = board_snapshot();
    const float start_time = now();

    std::vector<uint32_t> path(max_search_depth, 0);
    std::vector<std::vector<match3_cell>> snapshots(1);
    settle_board();
    int depth = 0;
    snapshots[0] = board_snapshot();
    auto back_to = [&](int d) {
        restore_board(snapshots[d]);
        collect_moves();
    };
    do {
        if (m_log_puzzle_calcs) {
            g_string line(" cp: ");
            for (int i = 0; i <= 10; ++i)
                line << int(path[i]) << " ";
            line << "\r\n";
            log_message(log_plain, line.c_str());
        }
        while (path[depth] < uint32_t(m_moves.size())) {
            const match3_move move = m_moves[int(path[depth])];
            try_swap(move.x1, move.y1, move.x2, move.y2);
            settle_board();
            if (m_moves.size() > 0 && depth + 1 < max_search_depth) {
                ++depth;
                if (int(snapshots.size()) <= depth)
                    snapshots.emplace_back();
                snapshots[depth] = board_snapshot();
                path[depth] = 0;
                continue;
            }
            if (m_moves.size() > 0)
                log_message(log_error, "game_field_match3: the puzzle search reached its deepest line, taken as a dead end\r\n");
            else if (!has_bricks_left())
                add_puzzle_sequence(path.data(), depth + 1);
            ++path[depth];
            back_to(depth);
        }
        depth = depth > 0 ? depth - 1 : 0;
        settle_board();
        back_to(depth);
        ++path[depth];
    } while (depth > 0 || path[0] < uint32_t(m_moves.size()));

    save_puzzle_cache();
    m_solver_running = false;
    restore_board(start_board);
    settle_board();
    if (m_app)
        m_app->set_game_time(start_time);
    log_puzzle_sequences();
    log_message(log_plain, "Finding of puzzle sequences done...\r\n");
}

void game_field_match3::add_puzzle_sequence(const uint32_t* moves, int count) {
    puzzle_sequence sequence;
    sequence.moves = new g_array<uint32_t>();
    for (int i = 0; i < count; ++i)
        sequence.moves->push_back(moves[i]);
    m_puzzle_sequences->push_back(sequence);
}

void game_field_match3::log_puzzle_sequences() const {
    if (!m_log_puzzle_calcs || !m_puzzle_sequences)
        return;
    for (int i = 0; i < m_puzzle_sequences->size(); ++i) {
        const puzzle_sequence& sequence = (*m_puzzle_sequences)[i];
        g_string head("\r\npuzzle chain ");
        head << i << "  deadlocked = " << (sequence.deadlock ? 1 : 0) << "  size = " << sequence.moves->size() << "\r\n";
        log_message(log_plain, head.c_str());
        for (int j = 0; j < sequence.moves->size(); ++j) {
            g_string step("   ");
            step << j << " = " << int((*sequence.moves)[j]) << "\r\n";
            log_message(log_plain, step.c_str());
        }
        log_message(log_plain, "\r\n");
    }
}

// Cells hold no owned data on a puzzle board (no locks or ice layers are made during a search), so
// a bytewise copy of the cells is a whole snapshot of the board.
std::vector<match3_cell> game_field_match3::board_snapshot() const {
    std::vector<match3_cell> board(size_t(m_cells.size()));
    for (int i = 0; i < m_cells.size(); ++i)
        board[size_t(i)] = m_cells[i];
    return board;
}

void game_field_match3::restore_board(const std::vector<match3_cell>& board) {
    for (int i = 0; i < m_cells.size() && size_t(i) < board.size(); ++i)
        m_cells[i] = board[size_t(i)];
}

void game_field_match3::settle_board() {
    auto step = [this] {
        if (m_app)
            m_app->set_game_time(now() + settle_step_time);
        simulate_fall_step();
    };
    step();
    for (int n = 0; n < max_settle_steps && (is_any_cell_in_motion() || is_any_cell_activated()); ++n)
        step();
    collect_moves();
}

void game_field_match3::simulate_fall_step() {
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) {
            match3_cell& c = m_cells[index_of(x, y)];
            if (c.empty || !c.activated || c.hold)
                continue;
            c.explosion_pending = false;
            match3_cell* source = nullptr;
            for (int above = y; above < m_height && !source; ++above) {
                match3_cell& s = m_cells[index_of(x, above)];
                if (!s.empty && !s.stone && !s.swapping && (!s.activated || s.hold || s.lock > 0))
                    source = &s;
            }
            if (source && source != &c) {
                set_cell_colour(x, y, source->colour, c.letter);
                std::swap(c.letter, source->letter);
                const int object = c.object;
                c.object = source->object;
                if (source->letter <= 0)
                    source->object = object;
                source->activated = true;
                source->hold = false;
            } else if (!source) {
                start_cell_removal(x, y, false);
                c.colour = -1;
                if (m_puzzle_mode) {
                    c.empty = true;
                    c.dropping = c.falling = false;
                }
            }
            c.activated = c.hold = c.matched = false;
        }
    for (int i = 0; i < m_cells.size(); ++i) {
        match3_cell& c = m_cells[i];
        c.dropping = c.falling = false;
        c.drop_offset = c.fall_distance = 0.0f;
    }
    if (!is_any_cell_in_motion() && !is_any_cell_activated())
        resolve_matches();
}

void game_field_match3::collect_moves() {
    m_moves.clear();
    if (is_any_cell_in_motion() || is_any_cell_activated())
        return;
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) {
            if (m_cells[index_of(x, y)].empty)
                continue;
            for (int t = 0; t < 4; ++t) {
                const int x2 = x + trial_dx[t], y2 = y + trial_dy[t];
                if (!try_swap(x, y, x2, y2))
                    continue;
                // The horizontal swaps are listed from the neighbour's side; the list keeps each
                // pair once either way, so the indices are those of the live move list.
                if (is_in_run(x2, y2, 0, 0, false)) {
                    if (t < 2)
                        add_possible_move(x, y, x2, y2);
                    else
                        add_possible_move(x2, y2, x, y);
                }
                try_swap(x, y, x2, y2);
            }
        }
}

bool game_field_match3::has_bricks_left() const {
    for (int i = 0; i < m_cells.size(); ++i)
        if (!m_cells[i].stone && !m_cells[i].empty)
            return true;
    return false;
}
