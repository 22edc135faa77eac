// The level start: a random board whose bricks all drop in from above, the runs of the deal broken
// up, the level's clocks and effects reset and the stone map laid; and the colour generator every
// new brick draws from. The number and order of the random draws are part of the behaviour: a
// level with a fixed seed deals the same board every time.
#include <algorithm>

#include "fields/artiman.h"
#include "fields/ghost_manager.h"
#include "fields/quest_str.h"
#include "fields/speeder.h"
#include "fields/task.h"
#include "fields/tutorial_event.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_entry.h"
#include "match3/game_field_match3.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

int game_field_match3::random_brick_colour(bool plain) {
    if (m_brick_qty < 2)
        return 2;
    int c = std::clamp(rt::rand() * m_brick_qty / 32767 + 2, 2, m_brick_qty);
    auto disabled = [this](int colour) { return colour < m_colour_disabled.size() && m_colour_disabled[colour]; };
    if (disabled(c)) {
        // The next enabled colour upwards, wrapping after the highest; when none is, c stays.
        for (int k = 1, candidate = c; k <= m_brick_qty; ++k) {
            candidate = candidate + 1 > m_brick_qty ? 2 : candidate + 1;
            if (!disabled(candidate)) {
                c = std::clamp(candidate, 2, m_brick_qty);
                break;
            }
        }
    }
    if (plain || m_brick_gen_mode != 1 || m_colour_counts.size() == 0 || m_brick_freq.size() == 0)
        return c;
    return quota_colour(c);
}

// Four passes over every row and then every column; the inner cells of each run of three or
// more get new colours. Runs the new colours make may remain. Letter bricks count as no colour:
// they never match, and a new colour would take the letter off the board for good, leaving the
// level without it (a shuffle meets a row of them where new letters come in at the top).
void game_field_match3::remove_initial_runs() {
    auto colour_at = [this](int x, int y) {
        const match3_cell* c = cell(x, y);
        return c->letter > 0 ? 0 : c->colour;
    };
    auto scan = [&](int lines, int length, auto at) {
        for (int line = 0; line < lines; ++line) {
            int start = 0;
            for (int i = 1; i <= length; ++i) {
                const auto [sx, sy] = at(line, start);
                const int colour = colour_at(sx, sy);
                if (i < length) {
                    const auto [x, y] = at(line, i);
                    if (colour_at(x, y) == colour)
                        continue;
                }
                if (colour > 0 && i - start >= 3)
                    for (int k = start + 1; k < i - 1; ++k) {
                        const auto [x, y] = at(line, k);
                        set_cell_colour(x, y, random_brick_colour(false), -1);
                    }
                start = i;
            }
        }
    };
    for (int pass = 0; pass < 4; ++pass) {
        scan(m_height, m_width, [](int row, int k) { return std::pair{k, row}; });
        scan(m_width, m_height, [](int column, int k) { return std::pair{column, k}; });
    }
}

void game_field_match3::lay_stone_map() {
    auto* map = m_stone_map ? dynamic_cast<Sexy::MemoryImage*>(m_stone_map->get_image()) : nullptr;
    const uint32_t* bits = map ? map->GetBits() : nullptr;
    if (!bits)
        return;
    const char* name = m_stone_map->m_name ? m_stone_map->m_name->c_str() : "";
    // The map's pixels are the board's cells, the bottom row first; a map of another size is laid
    // over the cells it covers.
    if (map->GetWidth() != m_width || map->GetHeight() != m_height) {
        g_string line("game_field_match3: the stone map root/m_stone_map ");
        line << name << " is " << map->GetWidth() << " x " << map->GetHeight() << " pixels, the board " << m_width
             << " x " << m_height << " cells\n";
        log_message(2, line.c_str());
    }
    const int width = std::min(map->GetWidth(), m_width), height = std::min(map->GetHeight(), m_height);
    int stones = 0;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            stones += bits[py * map->GetWidth() + px] == 0xFFFFFFFFu;
    // A board of stones cannot be played.
    if (stones == m_width * m_height) {
        g_string line("game_field_match3: the stone map root/m_stone_map ");
        line << name << " makes every cell a stone; no stones are laid\n";
        log_message(2, line.c_str());
        return;
    }
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            if (match3_cell* c = cell(px, m_height - 1 - py); c && bits[py * map->GetWidth() + px] == 0xFFFFFFFFu)
                c->stone = true;
}

// The level's first letters, each on a brick of a random cell from row 5 up that is free (no
// letter, stone or lock), whose column holds no letter, and outside the two left columns; the
// search climbs and wraps to row 1. When no cell qualifies, a letter goes onto the first free
// cell from row 1 up rather than onto a stone or a lock.
void game_field_match3::place_letters() {
    const int n = m_cells.size();
    const int w = m_width;
    auto is_free = [this](int c) { return m_cells[c].letter <= 0 && !m_cells[c].stone && m_cells[c].lock <= 0; };
    auto qualifies = [&](int c) { return is_free(c) && !column_has_letter(c % w) && c % w >= 2; };
    for (int q = 0; q < m_on_field_letters_qty && m_quest_str; ++q) {
        int c = rt::rand() * (n - 5 * w) / 32767 + 5 * w;
        c = std::min(std::max(c, 5 * w), n - 1);
        bool found = false;
        for (int probe = 0; probe < n && !found; ++probe) {
            if (qualifies(c)) {
                found = true;
                break;
            }
            if (++c >= n)
                c = w;
        }
        for (int i = w; !found && i < n; ++i)
            if (is_free(i)) {
                c = i;
                found = true;
            }
        const int letter = m_quest_str->pick_letter_for_board();
        if (letter < 0)
            break;
        set_cell_colour(c % w, c / w, 1, letter);
    }
}

// The start bonus goes into a random free cell, probing c, c + 1, c + 3, c + 6, ...; when no cell
// is free it stays stored.
void game_field_match3::place_start_bonus() {
    const int n = m_cells.size();
    if (m_start_bonus < 0 || m_start_bonus >= m_bonus_types.size() || n == 0)
        return;
    int c = std::clamp(rt::rand() * n / 32767, 0, n - 1);
    for (int i = 0; i < n; ++i) {
        c += i;
        while (c >= n)
            c -= n;
        match3_cell& cell = m_cells[c];
        if (!cell.stone && cell.letter <= 0 && cell.lock <= 0) {
            cell.object = m_start_bonus;
            m_start_bonus = -1;
            return;
        }
    }
}

void game_field_match3::start_level() {
    particle_manager* particles = m_app ? m_app->get_particle_manager() : nullptr;
    m_initial_fill = true;
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height; ++y) {
            set_cell_colour(x, y, random_brick_colour(false), -1);
            match3_cell& c = m_cells[index_of(x, y)];
            match3_cell fresh;
            fresh.colour = c.colour;
            fresh.letter = -1;
            fresh.pos_x = c.pos_x;
            fresh.pos_y = c.pos_y;
            fresh.base_x = c.base_x;
            fresh.base_y = c.base_y;
            fresh.pixel_x = c.pixel_x;
            fresh.pixel_y = c.pixel_y;
            fresh.pixel_w = c.pixel_w;
            fresh.pixel_h = c.pixel_h;
            fresh.activate_time = c.activate_time;
            fresh.run_h_len = c.run_h_len;
            fresh.run_v_len = c.run_v_len;
            fresh.phase = c.phase;
            fresh.lock_layers = c.lock_layers;
            fresh.freeze_layers = c.freeze_layers;
            for (const ps_ref& ps : {c.letter_ps_0, c.letter_ps_1})
                if (particles)
                    particles->remove(ps);
            c = fresh;
            c.lock_layers->resize(m_chained_per_brick);
            for (int j = 0; j < m_chained_per_brick; ++j)
                (*c.lock_layers)[j] = 0.0f;
            c.freeze_layers->resize(m_freezed_per_brick);
            for (int j = 0; j < m_freezed_per_brick; ++j)
                (*c.freeze_layers)[j] = 0.0f;
            const int r = std::clamp(rt::rand() * 1000 / 32767, 0, 1000);
            c.lock_speed = m_chained_speed * (1.0f + float(r) / 1000.0f);
            start_cell_removal(x, y, false);
        }
    }
    m_cell_selected = false;
    remove_initial_runs();
    reset_level_timer();
    clear_float_scores();
    for (int i = 0; i < m_bonus_types.size(); ++i)
        m_bonus_types[i].start_time = -99999;
    if (m_quest_str && m_quest_text)
        m_quest_str->set_text(m_quest_text->c_str(), true);
    lay_stone_map();
    if (!m_puzzle_mode)
        place_letters();
    place_start_bonus();
    clear_fly_effects();
    if (m_task)
        m_task->stop(true);
    m_selected_bonus = -1;
    m_bonus_in_progress = false;
    if (m_artiman)
        m_artiman->reset();
    if (m_app)
        m_app->apply_cursors();
    m_field_alpha = 0.0f;
    if (m_ghost_manager)
        m_ghost_manager->clear();
    m_ghosts_pending = true;
    m_stable_ghost_count = 0;
    stop_flying_particles();
    if (m_speeder)
        m_speeder->activate();
    m_freeze_start = -1.0f;
    m_frozen = false;
    m_freeze_alpha = 0.0f;
    m_hint_count = 0;
    m_collected_score = 0;
    m_clicked_bonus_count = 0;
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    if (game)
        game->clear_gmsg();
    m_hint_scale = 0.0f;
    m_autohint_start = now();
    m_fast_unfreeze_factor = 1.0f;
    m_fast_unfreeze = false;
    show_level_name();
    if (game)
        game->set_subtitle_alpha(1.0f);
    if (m_puzzle_mode) {
        m_moves_made.clear();
        m_chosen_sequence = -1;
        // A puzzle without a valid brick starts empty rather than with the random deal.
        lay_puzzle_bricks(false);
        // A puzzle's quest display shows the level's name, each "#" a line break.
        if (m_quest_str) {
            g_string title(m_name ? m_name->c_str() : "");
            title.hashes_to_newline_escapes();
            title.unescape_newlines();
            title.to_upper();
            m_quest_str->set_text(title.c_str(), false);
            m_quest_str->set_show_open(true);
        }
    }
    // Puzzle holes neither drop in nor fall.
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].empty)
            m_cells[i].dropping = m_cells[i].falling = false;
    lay_tutorial_board();
}

// The puzzle's first layout: every cell that is no stone empty, then the preset bricks. For a
// restart of the puzzle the bricks also drop in again from above.
void game_field_match3::lay_puzzle_bricks(bool restart) {
    for (int i = 0; i < m_cells.size(); ++i)
        if (!m_cells[i].stone)
            m_cells[i].empty = true;
    for (int i = 0; i < m_puzzle_bricks.size(); ++i) {
        const puzzle_brick& b = m_puzzle_bricks[i];
        match3_cell* c = cell(b.x, b.y);
        if (!c || c->stone)
            continue;
        if (restart) {
            c->activated = c->explosion_pending = c->run_h = c->run_v = c->moving = c->falling = false;
        }
        c->empty = false;
        c->colour = b.colour;
        c->puzzle_bonus = b.common_bonus;
        c->letter = -1;
        if (b.has_bonus) {
            c->object = b.bonus;
            c->chain_visited = false;
        }
        if (restart) {
            start_cell_removal(b.x, b.y, false);
            c->pos_x = c->pos_y = -1024.0f;
        }
    }
}

// The tutorial's demonstration board: fixed colours in the four left columns, rows 0 to 7, when
// the tutorial's event 17 is enabled. Only the cells the board has are set.
void game_field_match3::lay_tutorial_board() {
    const g_array<tutorial_event>& events = get_tutorial_events();
    if (events.size() <= 17 || !events[17].enabled)
        return;
    static const int columns[4][8] = {
        {2, 2, 4, 2, 3, 3, 2, 3},
        {2, 2, 4, 2, 3, 3, 4, 3},
        {3, 5, 5, 3, 5, 3, 4, 3},
        {4, 2, 2, 4, 4, 2, 4, 2},
    };
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 8; ++y)
            if (match3_cell* c = cell(x, y))
                c->colour = columns[x][y];
}

// A brick leaves the board as a sprite falling off the screen, slower to the right and higher up.
void game_field_match3::throw_off(int x, int y) {
    const match3_cell& c = m_cells[index_of(x, y)];
    float d = m_fall_speed - float(x) * m_fall_shift_factor - float(y) * m_fall_shift_factor;
    if (d < 0.0f)
        d = m_fall_speed;
    resource_entry* image = c.colour >= 1 && c.colour - 1 < m_brick_images.size() ? m_brick_images[c.colour - 1] : nullptr;
    const float h = m_app ? float(m_app->mHeight) : 0.0f;
    add_sprite_effect(image, int(c.pixel_x), int(c.pixel_y), h * d, 0.0f);
}

void game_field_match3::shuffle_board() {
    if (m_puzzle_mode) {
        m_moves_made.clear();
        m_chosen_sequence = -1;
        for (int x = 0; x < m_width; ++x)
            for (int y = 0; y < m_height; ++y)
                if (!m_cells[index_of(x, y)].empty && !m_cells[index_of(x, y)].stone)
                    throw_off(x, y);
        lay_puzzle_bricks(true);
        return;
    }
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) {
            const match3_cell& c = m_cells[index_of(x, y)];
            if (c.stone || c.letter > 0 || c.object >= 0 || c.lock != 0 || c.frozen || c.empty)
                continue;
            throw_off(x, y);
            set_cell_colour(x, y, random_brick_colour(false), -1);
            start_cell_removal(x, y, false);
        }
    remove_initial_runs();
}

void game_field_match3::drop_gems() {
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) {
            match3_cell& c = m_cells[index_of(x, y)];
            if (c.stone || c.letter > 0 || c.object >= 0 || c.lock != 0 || c.frozen)
                continue;
            throw_off(x, y);
            c.hidden = true;
        }
    if (m_puzzle_mode) {
        m_moves_made.clear();
        m_chosen_sequence = -1;
    }
}
