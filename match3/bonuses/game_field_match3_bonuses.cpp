// The bonuses of the match-3 field. A bonus is an index of the bonus table; its kind (`type`)
// decides what it does:
//   0 to 7    objects that lie in cells and go off when the cell explodes (meteor, chain, cross,
//             row and column lightning, grid blow, repainter, multicoloured brick); their
//             lightning is drawn at once when the cell is activated (chain_bonus) and reaches the
//             objects in its way;
//   8, 9, 10  run for their time after each application (score multiplier, automatic hint, the
//             display of every possible move);
//   11        extra time;
//   12 to 27  carried out from a point: a first phase at once (paths, picked cells) and a hit
//             phase in update_bonuses once the bonus's time has passed.
// P, Q, R below are a bonus's param_0, param_1, param_2; times are game-clock units. The random
// picks draw from the level's generator in a fixed order, which a seed's replay counts on.
#include <algorithm>
#include <cstdlib>

#include "fields/game_field_local.h"
#include "fields/quest_str.h"
#include "foundation/core/g_string.h"
#include "foundation/animation/jitter.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_entry.h"
#include "fields/ghost_manager.h"
#include "fields/task.h"
#include "match3/game_field_match3.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

namespace {

constexpr int sound_blow = 1;
constexpr int sound_lightning = 2;
constexpr int sound_meteor = 10;
constexpr int sound_bonus_placed = 14;
constexpr int sound_repainter = 43;
// The bonus whose param_0 counts the cells of every kind-13 bonus.
constexpr int pick_count_bonus = 13;
constexpr int freezer_tutorial_event = 5;

// Bonuses of these categories are not put into a cell: spawn_bonus_in_cell only makes them the
// selected bonus.
bool held_category(int c) {
    return c == 2 || c == 3;
}

} // namespace

// Gives null for a missing list, an index out of range and an entry whose system was not found, so
// the result needs a null test or a callee that makes one.
resource_entry* game_field_match3::bonus_ps(const bonus_type& b, int k) const {
    return b.ps && k >= 0 && k < b.ps->size() ? (*b.ps)[k] : nullptr;
}

// A null system is simply not started, which lets callers pass on what bonus_ps returns.
void game_field_match3::start_bonus_effect(resource_entry* ps, float x, float y) {
    if (ps && m_app)
        m_app->start_particle_effect(ps, x, y, false);
}

// Scales one draw to the board: on 100 cells a draw of 16384 gives 50, and 32767 would give 100
// and is clamped to 99. An empty board makes no draw and returns 0, which is then no valid index.
int game_field_match3::random_cell() {
    const int n = m_cells.size();
    return n > 0 ? std::clamp(std::abs(rt::rand()) * n / 32767, 0, n - 1) : 0;
}

// A pick equal to an earlier one is drawn again, compared once with every earlier pick in order.
int game_field_match3::repick(const g_array<int>& picks, int r) {
    // A redrawn cell is not held against the picks already passed: with picks 4 and 9, a 9 redrawn
    // as 4 stays 4. Callers therefore have to bear duplicates, which only set the same bonus_pick
    // flag twice.
    for (int k = 0; k < picks.size(); ++k)
        if (picks[k] == r)
            r = random_cell();
    return r;
}

// From a random cell onwards, wrapping, the first cell that passes; the random cell itself when
// none of the cells does.
int game_field_match3::first_from_random(const std::function<bool(int)>& ok) {
    const int n = m_cells.size();
    // One draw, however many cells are tested, so the generator moves on by the same amount on any
    // non-empty board.
    const int r = random_cell();
    for (int k = 0; k < n; ++k)
        if (ok((r + k) % n))
            return (r + k) % n;
    // This cell has failed the test, so callers that need a passing cell must check the result
    // again.
    return r;
}

// Free means no letter, stone, lock or object; an object index beyond the table counts as no
// object. The letter test is stricter than elsewhere: a letter of 0 is not free here, while the
// code that looks for `letter > 0` does not take it for a letter.
bool game_field_match3::is_free_cell(int i) const {
    if (i < 0 || i >= m_cells.size())
        return false;
    const match3_cell& c = m_cells[i];
    return c.letter < 0 && !c.stone && c.lock < 1 && (c.object < 0 || c.object >= m_bonus_types.size());
}

// The flag on the cell outlives this call and tells hit_phase where to strike; the list lives only
// through the first phase and lets repick turn away duplicates. The index must be on the board.
void game_field_match3::pick(int i, g_array<int>& picks) {
    m_cells[i].bonus_pick = true;
    picks.push_back(i);
}

void game_field_match3::clear_bonus_picks() {
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i].bonus_pick = false;
}

// Dropping the selection is what stops update_bonuses from running the hit phase again at its next
// call. `clear` is false for kinds 12 and 14, which mark no cells.
void game_field_match3::end_bonus(bool clear) {
    m_selected_bonus = -1;
    m_bonus_in_progress = false;
    if (clear)
        clear_bonus_picks();
}

// Until the field carries a task icon of its own, carried-out bonuses fly from the bonus target,
// which the task icon's press sets.
void game_field_match3::task_icon_point(int* x, int* y) const {
    *x = m_task ? m_task->get_icon_x() : m_bonus_target_x;
    *y = m_task ? m_task->get_icon_y() : m_bonus_target_y;
}

// A grid whose step is below 1 would never leave its first cell: it advances by 1.
int game_field_match3::grid_step(int bonus) const {
    // The line is logged at each use of such a bonus, not once per level.
    const int p = m_bonus_types[bonus].param_0;
    if (p >= 1)
        return p;
    g_string line("game_field_match3: param_0 of grid blow bonus ");
    line << bonus << " is below 1, a step of 1 is used\n";
    log_message(2, line.c_str());
    return 1;
}

// Strikes the crossings of a grid that starts at cell (0, 0): with a step of 3 on a board 8 wide,
// columns 0, 3 and 6. Cells with a letter are passed over.
void game_field_match3::apply_grid_blow(int bonus) {
    const bonus_type& b = m_bonus_types[bonus];
    const int p = grid_step(bonus);
    for (int x = 0; x < m_width; x += p) {
        for (int y = 0; y < m_height; y += p) {
            const match3_cell& c = m_cells[index_of(x, y)];
            if (c.letter > 0)
                continue;
            activate_cell(x, y, false, true);
            start_bonus_effect(bonus_ps(b, 0), c.pixel_x, c.pixel_y);
        }
    }
}

// The square of cells around (x, y), `radius` each way, that holds no letter goes off, or, for
// the freeze, freezes where it is no stone and not locked.
void game_field_match3::activate_square(int x, int y, int radius, bool freeze, int freeze_time) {
    // The letter test is repeated here because the extra cell at the end of the method does not go
    // through the loop's own test.
    auto freeze_cell = [&](int cx, int cy) {
        match3_cell* c = cell(cx, cy);
        if (!c || c->letter > 0 || c->stone || c->lock > 0)
            return;
        c->frozen = true;
        c->freeze_start = now();
        c->freeze_time = float(freeze_time);
    };
    // A radius of 1 covers 3 by 3 cells and a radius of 2 covers 5 by 5; positions for which
    // cell() gives null are skipped.
    for (int cx = x - radius; cx <= x + radius; ++cx) {
        for (int cy = y - radius; cy <= y + radius; ++cy) {
            const match3_cell* c = cell(cx, cy);
            if (!c || c->letter > 0)
                continue;
            if (freeze)
                freeze_cell(cx, cy);
            else
                activate_cell(cx, cy, false, true);
        }
    }
    // The freeze reaches one cell further than the square, in the middle column: with radius 1
    // around (4, 4) that is (4, 6).
    if (freeze)
        freeze_cell(x, y + radius + 1);
}

// Returns the index of the bonus that was placed or selected, or -1 when there was none to give or
// the cell could not take it. `hold` is only stored in the cell along with a placed object.
int game_field_match3::spawn_bonus_in_cell(int category, int i, bool hold) {
    if (category < 0 || category >= m_category_qty.size() || i < 0 || i >= m_cells.size())
        return -1;
    match3_cell& c = m_cells[i];
    // Held categories skip this test, since they normally leave the cell as it is.
    if (!held_category(category) && (c.letter > 0 || c.stone || c.lock > 0))
        return -1;
    // Whatever object the cell had is replaced. chain_visited has to be reset, or chain_bonus
    // would pass over the new object.
    auto put = [&](int bonus) {
        c.object = bonus;
        c.chain_visited = false;
        c.hold = hold;
        play_sound(sound_bonus_placed);
        return bonus;
    };
    // Puzzle levels fix the bonus per cell: no random draw is made, and the category no longer
    // matters once the checks above have passed.
    if (m_puzzle_mode)
        return c.puzzle_bonus >= 0 && c.puzzle_bonus < m_bonus_types.size() ? put(c.puzzle_bonus) : -1;

    // Picks the place k within the category: with 3 types a draw of 20000 gives 1, the second
    // type, and 32767 would give 3 and is cut to 2. With no type in the category k becomes 0 and
    // the search below finds nothing, but the draw has still been made.
    const int qty = m_category_qty[category];
    const int k = std::max(0, std::min({rt::rand() * qty / 32767, m_bonus_types.size() - 1, qty - 1}));
    // Finds the type at place k, counting from 0 in table order, among those of the category that
    // may be generated.
    auto find = [this](int cat, int k) {
        for (int t = 0, count = 0; t < m_bonus_types.size(); ++t) {
            if (m_bonus_types[t].dont_gen || m_bonus_types[t].category != cat)
                continue;
            if (count++ == k)
                return t;
        }
        return -1;
    };
    int bonus = find(category, k);
    // Category 1 alone has a substitute: the first type of category 0 that may be generated.
    if (bonus < 0 && category == 1)
        bonus = find(0, 0);
    if (bonus < 0)
        return -1;
    // Only the selection changes here; the bonus starts when realize_selected_bonus is called.
    if (held_category(category)) {
        m_selected_bonus = bonus;
        return bonus;
    }
    return put(bonus);
}

// The probes step by 1, 2, 3, ... from a random cell, so on small boards some cells are never
// tried.
void game_field_match3::place_bonus(int bonus) {
    const int n = m_cells.size();
    if (bonus < 0 || bonus >= m_bonus_types.size() || n == 0)
        return;
    int p = std::clamp(std::abs(rt::rand()) * n / 32767, 0, n - 1);
    for (int k = 0; k < n; ++k) {
        // With 10 cells and a start at 3 the probes are 3, 4, 6, 9, 3, 8, 4, 1, 9, 8, so cells 0,
        // 2, 5 and 7 are not reached.
        p = (p + k) % n;
        match3_cell& c = m_cells[p];
        // An object already in the cell does not count as an obstacle and is replaced. When no
        // probe passes, nothing is placed.
        if (!c.stone && c.letter < 0 && c.lock <= 0) {
            c.object = bonus;
            return;
        }
    }
}

// Entry point for a bonus applied without a cell. The grid blow and the extra time act at once,
// the timed kinds only start their clock, and the carried-out kinds go through selection and
// realize_selected_bonus; kinds not listed do nothing.
void game_field_match3::apply_bonus(int t) {
    if (t < 0 || t >= m_bonus_types.size())
        return;
    bonus_type& b = m_bonus_types[t];
    switch (b.type) {
    case 5:
        apply_grid_blow(t);
        shake_screen();
        play_sound(sound_blow);
        break;
    case 8:
    case 9:
    case 10:
        // A second application restarts the time and does not add to it: with a time of 500,
        // starts at 1000 and 1300 run out at 1800.
        b.start_time = int(now());
        break;
    case 11:
        shift_start_time_clamped(float(b.param_0));
        break;
    case 15: case 16: case 18: case 19: case 20:
    case 22: case 23: case 24: case 25: case 26: case 27:
        // There is one selection for the whole field, so a single carried-out bonus is in progress
        // at a time.
        m_selected_bonus = t;
        realize_selected_bonus();
        break;
    default:
        break;
    }
}

// First phase of the selected bonus: it stamps the start, shows the paths or flights and marks the
// cells to strike. The marks, the target point and start_time are what the later hit phase works
// from, so the target must be set before this call.
void game_field_match3::realize_selected_bonus() {
    if (m_selected_bonus < 0 || m_selected_bonus >= m_bonus_types.size())
        return;
    bonus_type& b = m_bonus_types[m_selected_bonus];
    m_bonus_in_progress = true;
    b.start_time = int(now());
    const int n = m_cells.size();
    const int tx = m_bonus_target_x, ty = m_bonus_target_y;
    int ix = 0, iy = 0;
    // Kinds 12 and 13 start from this point; the other kinds below that draw something start from
    // the bonus target.
    task_icon_point(&ix, &iy);
    g_array<int> picks;
    auto cx = [this](int i) { return int(m_cells[i].pixel_x); };
    auto cy = [this](int i) { return int(m_cells[i].pixel_y); };
    // Cells are numbered row by row: on a board 8 wide, cell 19 is column 3, row 2.
    auto point_at = [this](int i) { add_path_effect_point(i % m_width, i / m_width); };
    switch (b.type) {
    case 12:
        for (int i = 0; i < n; ++i) {
            if (m_cells[i].letter > 0) {
                // Screen positions are handed to the path effects negated, cell positions as plain
                // column and row. Each letter gets a path of its own.
                add_path_effect(-ix, -iy, -1, 0);
                point_at(i);
            }
        }
        play_sound(sound_lightning);
        break;
    case 13: {
        // The count is read from table entry 13, whichever entry is being carried out; a table too
        // short for it gives no picks.
        const int count = pick_count_bonus < m_bonus_types.size() ? m_bonus_types[pick_count_bonus].param_0 : 0;
        for (int k = 0; k < count; ++k) {
            const int r = repick(picks, random_cell());
            // A draw that lands on an occupied cell is not made up for, so fewer cells than the
            // count may be picked.
            if (!is_free_cell(r))
                continue;
            pick(r, picks);
            add_fly_effect(bonus_ps(b, 0), ix, iy, cx(r), cy(r), -1, true);
        }
        break;
    }
    case 14:
        // For this kind start_time holds the number of strikes left, not a time: it overwrites the
        // stamp above, and update_bonuses counts it down.
        b.start_time = b.param_0;
        clear_selection();
        break;
    case 15:
    case 22:
        for (int k = 0; k < b.param_0; ++k) {
            // Kind 15 also looks for a cell that is not in motion; kind 22 takes any free one.
            const bool still = b.type == 15;
            int r = first_from_random([&](int i) {
                return is_free_cell(i) && !(still && is_cell_in_motion(i % m_width, i / m_width));
            });
            // is_free_cell knows nothing of earlier picks, so the search can return one of them
            // and repick draws another. That draw may land on an occupied cell, as may the
            // search's fallback, hence the second test.
            r = repick(picks, r);
            if (!is_free_cell(r))
                continue;
            pick(r, picks);
            add_fly_effect(bonus_ps(b, 0), tx, ty, cx(r), cy(r), -1, true);
        }
        break;
    case 16:
        // One path runs through all the picks. There is no test for a free cell, so letters,
        // stones and locked cells can be picked too.
        add_path_effect(-tx, -ty, -1, 0);
        for (int k = 0; k < b.param_0; ++k) {
            const int r = repick(picks, random_cell());
            pick(r, picks);
            point_at(r);
        }
        play_sound(sound_lightning);
        break;
    case 18:
        for (int k = 0; k < b.param_0; ++k) {
            const int r = repick(picks, random_cell());
            if (!is_free_cell(r))
                continue;
            pick(r, picks);
            add_fly_effect(bonus_ps(b, 0), tx, ty, cx(r), cy(r), -1, false);
        }
        break;
    case 19: {
        const int R = b.param_2;
        add_path_effect(-tx, -ty, -1, 1);
        // On a board without stones and locks the target is a central square of 2R by 2R cells: 8
        // columns and R 2 give columns 2 to 5. on_board trims what a small board cannot hold.
        if (!has_stone_or_lock()) {
            // The rows come from the height, so the square sits in the middle of any board.
            for (int x = m_width / 2 - R; x <= m_width / 2 + R - 1; ++x) {
                for (int y = m_height / 2 - R; y <= m_height / 2 + R - 1; ++y) {
                    if (!on_board(x, y))
                        continue;
                    pick(index_of(x, y), picks);
                    add_path_effect_point(x, y);
                }
            }
        } else {
            // Otherwise every locked cell is picked, with all of them on the first path.
            for (int i = 0; i < n; ++i) {
                if (m_cells[i].lock > 0) {
                    pick(i, picks);
                    point_at(i);
                }
            }
            // A second path has to be opened before the stone is added, as points go to the newest
            // path.
            add_path_effect(-tx, -ty, -1, 1);
            for (int i = 0; i < n; ++i) {
                if (m_cells[i].stone) {
                    pick(i, picks);
                    point_at(i);
                    // Only the first stone in cell order is struck.
                    break;
                }
            }
        }
        play_sound(sound_lightning);
        break;
    }
    case 23: {
        // Looks for an opening strike next to a letter: for each letter outside row 0, the row
        // numbered one lower is searched from the letter's column towards column 0, wrapping
        // round. A letter at column 1, row 4 of a board 8 wide tries columns 1, 0, 7, 6 and so on
        // in row 3, until a cell without letter or stone turns up.
        int first = -1;
        for (int i = 0; i < n && first < 0; ++i) {
            if (m_cells[i].letter < 0 || i < m_width)
                continue;
            const int x = i % m_width, y = i / m_width - 1;
            for (int k = 0; k < m_width && first < 0; ++k) {
                const int j = index_of(((x - k) % m_width + m_width) % m_width, y);
                if (m_cells[j].letter < 0 && !m_cells[j].stone)
                    first = j;
            }
        }
        // P paths of up to Q points each: P 3 and Q 4 strike at most 12 cells, fewer when draws
        // hit letters or stones.
        for (int p = 0; p < b.param_0; ++p) {
            add_path_effect(-tx, -ty, -1, 1);
            for (int q = 0; q < b.param_1; ++q) {
                // The cell found above is used for the very first point only, without a draw;
                // every later point is random.
                int r = first;
                if (r >= 0)
                    first = -1;
                else
                    r = repick(picks, random_cell());
                if (m_cells[r].letter >= 0 || m_cells[r].stone)
                    continue;
                pick(r, picks);
                point_at(r);
            }
        }
        play_sound(sound_lightning);
        if (Sexy::game* game = m_app ? m_app->get_game() : nullptr)
            game->set_subtitle(m_txt_speedcrystal_activated ? m_txt_speedcrystal_activated->c_str() : "");
        break;
    }
    case 24: {
        // No cells are marked for this kind: its hit phase goes over the whole board, and this
        // path only leads to the point where the effects will start.
        add_path_effect(-tx, -ty, b.param_1, b.param_2);
        add_path_effect_point(-int(pixel_x_of(m_total_sx)), -int(pixel_y_of(-m_total_sy)));
        add_screen_flash(0, 120, 120, 255, 50);
        add_screen_flash(10, 120, 255, 255, 50);
        add_screen_flash(20, 120, 120, 255, 50);
        play_sound(sound_lightning);
        break;
    }
    case 25: {
        add_path_effect(-tx, -ty, b.param_1, b.param_2);
        // The meteor falls in the first half of the cell numbers, that is in the lower-numbered
        // rows: 80 cells allow 0 to 39. A board of one cell gives 0, and an empty one is caught by
        // the test below.
        const int half = n / 2;
        const int r = std::clamp(std::abs(rt::rand()) * half / 32767, 0, std::max(half - 1, 0));
        if (r < n) {
            m_cells[r].bonus_pick = true;
            point_at(r);
        }
        play_sound(sound_lightning);
        add_screen_flash(30, 255, 200, 100, 50);
        add_screen_flash(40, 255, 200, 100, 50);
        add_screen_flash(50, 255, 200, 100, 50);
        break;
    }
    case 26:
        // With Q 0 nothing flies now; the hit phase draws lightning to a letter instead.
        if (b.ps && b.ps->size() > 0 && b.param_1 != 0)
            add_fly_effect(bonus_ps(b, 0), tx, ty, m_task_bns_rx, m_task_bns_ry, -1, true);
        break;
    case 27:
        // The ghost call: spirits come from the bonus's point, as many as the level allows.
        for (int k = 0; k < b.param_0 && m_ghost_manager && m_ghost_manager->get_qty() < m_arti_ghost_max; ++k)
            m_ghost_manager->spawn(stable_ghost_type, tx, ty);
        break;
    default:
        break;
    }
}

// The hit phase of the carried-out bonus `index`, once its time has passed.
void game_field_match3::hit_phase(int index) {
    bonus_type& b = m_bonus_types[index];
    const int n = m_cells.size();
    // Visits the marked cells column by column. spawn_bonus_in_cell draws once per visited cell
    // outside puzzle levels, so changing this order would change which bonus lands where for the
    // same seed.
    auto picked = [&](const std::function<void(int x, int y, match3_cell& c)>& act) {
        for (int x = 0; x < m_width; ++x)
            for (int y = 0; y < m_height; ++y)
                if (m_cells[index_of(x, y)].bonus_pick)
                    act(x, y, m_cells[index_of(x, y)]);
    };
    const int tx = m_bonus_target_x, ty = m_bonus_target_y;
    switch (b.type) {
    case 12:
        // Letters are looked up afresh, so each is struck around where it is now, not where its
        // path was drawn.
        for (int x = 0; x < m_width; ++x) {
            for (int y = 0; y < m_height; ++y) {
                const match3_cell& c = m_cells[index_of(x, y)];
                if (c.letter <= 0)
                    continue;
                // The blow covers three columns and four rows, one more on the low side: a letter
                // at (4, 5) strikes columns 3 to 5 and rows 3 to 6.
                for (int ax = x - 1; ax <= x + 1; ++ax)
                    for (int ay = y - 2; ay <= y + 1; ++ay)
                        activate_cell(ax, ay, false, true);
                // Shake and sound come only with the effect; the cells are activated either way.
                if (resource_entry* ps = bonus_ps(b, 0)) {
                    start_bonus_effect(ps, c.pixel_x, c.pixel_y);
                    shake_screen();
                    play_sound(sound_blow);
                }
            }
        }
        end_bonus(false);
        break;
    case 13:
    case 15:
    case 18:
    case 22: {
        // The kinds differ only in the category they draw from: 13 uses 1, 15 uses 0, 18 uses 4,
        // and 22 takes its Q.
        const int category = b.type == 13 ? 1 : b.type == 15 ? 0 : b.type == 18 ? 4 : b.param_1;
        // The cell is tested again inside the call, as it may have changed since it was picked.
        picked([&](int x, int y, match3_cell&) { spawn_bonus_in_cell(category, index_of(x, y), false); });
        end_bonus(true);
        break;
    }
    case 16:
        picked([&](int x, int y, match3_cell&) { activate_cell(x, y, false, true); });
        end_bonus(true);
        break;
    case 19:
        picked([&](int x, int y, match3_cell& c) {
            // Stone is tested before lock, so a cell with both is treated as a stone.
            if (c.stone) {
                // P 1 or 2 adds that many hits before the activation, never beyond
                // m_stone_last_cel; another P adds none.
                if (b.param_0 == 1 || b.param_0 == 2)
                    c.stone_hits = std::min(c.stone_hits + b.param_0, m_stone_last_cel);
                activate_cell_busy(x, y, false);
            } else if (c.lock > 0) {
                // Weakened to the last level, its chains shown as a lock of level 1 shows them.
                c.lock = 1;
                const float layers[4] = {1.0f, 1.0f, 1.0f, 0.0f};
                for (int k = 0; c.lock_layers && k < c.lock_layers->size() && k < 4; ++k)
                    (*c.lock_layers)[k] = layers[k];
                activate_cell(x, y, false, true);
            } else {
                activate_cell(x, y, false, true);
            }
        });
        end_bonus(true);
        break;
    case 20:
        // Without both systems nothing flies, but the bonus must still end, or it would stay
        // selected.
        if (b.ps && b.ps->size() >= 2)
            add_flying_particle(bonus_ps(b, 0), bonus_ps(b, 1), float(tx), float(ty), float(b.param_0), false);
        end_bonus(true);
        break;
    case 23:
        picked([&](int x, int y, match3_cell& c) {
            activate_cell(x, y, false, true);
            start_bonus_effect(bonus_ps(b, 0), c.pixel_x, c.pixel_y);
            play_sound(sound_blow);
        });
        shake_screen();
        end_bonus(true);
        break;
    case 24: {
        const int count = b.ps ? b.ps->size() : 0;
        // Starts the last two systems of the list: with five, numbers 3 and 4; with one, number 0.
        for (int k = std::max(count - 2, 0); k < count; ++k)
            start_bonus_effect(bonus_ps(b, k), pixel_x_of(m_total_sx), pixel_y_of(-m_total_sy));
        // Letters freeze too, unlike in activate_square. The field's own freeze below gets the
        // same length.
        for (int i = 0; i < n; ++i) {
            match3_cell& c = m_cells[i];
            if (c.stone || c.lock > 0)
                continue;
            c.frozen = true;
            c.freeze_start = now();
            c.freeze_time = float(b.param_0);
        }
        m_freeze_start = now();
        m_freeze_time = float(b.param_0);
        if (Sexy::game* game = m_app ? m_app->get_game() : nullptr)
            game->set_subtitle(m_txt_freezer_activated ? m_txt_freezer_activated->c_str() : "");
        show_tutorial_event(freezer_tutorial_event);
        end_bonus(true);
        break;
    }
    case 25:
        picked([&](int x, int y, match3_cell& c) {
            for (int k = 0; b.ps && k < b.ps->size(); ++k)
                start_bonus_effect(bonus_ps(b, k), c.pixel_x, c.pixel_y);
            // The same blow as a meteor object makes in activate_cell_object, around the one cell
            // marked in the first phase.
            activate_square(x, y, b.param_0, false, 0);
        });
        shake_screen();
        play_sound(sound_meteor);
        end_bonus(true);
        break;
    case 26: {
        if (b.ps && b.ps->size() >= 2)
            add_flying_particle(nullptr, bonus_ps(b, 1), float(tx), float(ty), float(b.param_0), true);
        int lx = 0, ly = 0;
        // With Q 0 no letter flies into the text: the first letter on the board is struck instead.
        const bool sent = b.param_1 != 0 && m_quest_str && m_quest_str->hit_letter(0, 0, &lx, &ly, true);
        // Reached with Q 0, without a quest text, or when hit_letter finds nothing to do. The
        // letter struck is the first in cell order.
        if (!sent) {
            for (int i = 0; i < n; ++i) {
                if (m_cells[i].letter <= 0)
                    continue;
                activate_cell(i % m_width, i / m_width, true, false);
                // For another Q the first phase has already sent its flight, so lightning is shown
                // for Q 0 only.
                if (b.param_1 == 0) {
                    add_path_effect(-tx, -ty, -1, 0);
                    add_path_effect_point(-int(m_cells[i].pixel_x), -int(m_cells[i].pixel_y));
                    play_sound(sound_lightning);
                    add_screen_flash(0, 120, 120, 255, 50);
                    add_screen_flash(10, 120, 255, 255, 50);
                    add_screen_flash(20, 120, 120, 255, 50);
                }
                break;
            }
        }
        end_bonus(true);
        break;
    }
    default:
        break;
    }
}

// Runs the timed bonuses and the one in progress. Timed kinds are judged by the clock for each
// table entry, whether selected or not, while the others get past the selection test only when
// they are the selected bonus.
void game_field_match3::update_bonuses() {
    // Rebuilt from 1 at each call, so an expired bonus drops out by itself. Multipliers running
    // together add up: P 2 and P 3 give 1 + 2 + 3 = 6.
    m_score_multiplier = 1;
    const float t = now();
    for (int index = 0; index < m_bonus_types.size(); ++index) {
        bonus_type& b = m_bonus_types[index];
        // A bonus not yet carried out has a start_time of -99999, which makes the elapsed time so
        // long that ordinary durations count as over.
        const float elapsed = t - float(b.start_time);
        switch (b.type) {
        case 8:
            if (elapsed < float(b.time))
                m_score_multiplier += b.param_0;
            continue;
        case 9:
            if (elapsed < float(b.time))
                start_hint();
            continue;
        case 10:
            m_hint_bonus_active = elapsed < float(b.time);
            continue;
        default:
            break;
        }
        if (index != m_selected_bonus || !m_bonus_in_progress)
            continue;
        // This kind runs by strikes and not by time: each clicked cell uses up one of the P
        // strikes stored in start_time.
        if (b.type == 14) {
            if (b.start_time >= 1) {
                if (b.image_sec_2 && b.image_sec_2->get_image() && m_app)
                    m_app->SetCursorImage(0, b.image_sec_2->get_image());
                for (int i = 0; i < m_cells.size(); ++i) {
                    if (!m_cells[i].clicked)
                        continue;
                    const int x = i % m_width, y = i / m_width;
                    activate_cell(x, y, true, true);
                    int ix = 0, iy = 0;
                    task_icon_point(&ix, &iy);
                    add_path_effect(-ix, -iy, -1, 0);
                    add_path_effect_point(x, y);
                    --b.start_time;
                    // The click is cleared and the loop left, so one click costs one strike and at
                    // most one is spent per update.
                    clear_selection();
                    break;
                }
            }
            // Tested after the strike and not as its alternative: the last strike ends the bonus
            // in the same update, and a P of 0 ends it at once.
            if (b.start_time < 1) {
                end_bonus(false);
                if (m_app)
                    m_app->apply_cursors();
            }
            continue;
        }
        // The spirits were all sent in the first phase, so the bonus ends here without waiting for
        // its time.
        if (b.type == 27) {
            end_bonus(true);
            continue;
        }
        // The comparison is strict: started at 1000 with a time of 50, the bonus strikes in the
        // first update after 1050.
        if (elapsed > float(b.time))
            hit_phase(index);
    }
}

// Draws the lightning of the object at (x, y) and goes on, by recursion, to the objects it
// reaches. Nothing explodes here: the cells go off in activate_cell_object.
void game_field_match3::chain_bonus(int x, int y) {
    match3_cell* c = cell(x, y);
    if (!c || c->object < 0 || c->object >= m_bonus_types.size() || c->chain_visited)
        return;
    // Must be set before the recursion: two row lightnings in one row reach each other and would
    // otherwise call back and forth without end.
    c->chain_visited = true;
    const bonus_type& b = m_bonus_types[c->object];
    auto path_to = [&](int px, int py) {
        add_path_effect(x, y, -1, 1);
        add_path_effect_point(px, py);
    };
    // The row includes the object's own cell, where the mark just set makes the call return.
    auto chain_row = [&] {
        for (int cx = 0; cx < m_width; ++cx)
            chain_bonus(cx, y);
    };
    auto chain_column = [&] {
        for (int cy = 0; cy < m_height; ++cy)
            chain_bonus(x, cy);
    };
    switch (b.type) {
    case 1: {
        // The objects this lightning reaches open paths of their own: the later points go to
        // this lightning's own path, not to the newest one.
        add_path_effect(x, y, -1, 1);
        auto* own = m_path_effects.last();
        const int colour = c->colour;
        // The first pass takes only cells with even column and row, the second takes all: (2, 4)
        // is visited in both and (3, 4) in the second only. An object met twice is chained once,
        // thanks to its mark.
        for (int pass = 0; pass < 2; ++pass) {
            for (int cx = 0; cx < m_width; ++cx) {
                for (int cy = 0; cy < m_height; ++cy) {
                    if (pass == 0 && (cx % 2 != 0 || cy % 2 != 0))
                        continue;
                    const match3_cell& other = m_cells[index_of(cx, cy)];
                    if (other.colour != colour || other.letter > 0 || other.stone)
                        continue;
                    chain_bonus(cx, cy);
                    if (cx != x && cy != y && own) {
                        own->payload.xs->push_back(cx);
                        own->payload.ys->push_back(cy);
                    }
                }
            }
        }
        play_sound(sound_lightning);
        break;
    }
    case 2:
        // All four rays are drawn before the chain goes on, so they come ahead of the paths opened
        // by the objects they reach.
        path_to(0, y);
        path_to(m_width - 1, y);
        path_to(x, 0);
        path_to(x, m_height - 1);
        chain_row();
        chain_column();
        play_sound(sound_lightning);
        break;
    case 3:
        path_to(0, y);
        path_to(m_width - 1, y);
        chain_row();
        play_sound(sound_lightning);
        break;
    case 4:
        path_to(x, 0);
        path_to(x, m_height - 1);
        chain_column();
        play_sound(sound_lightning);
        break;
    case 7:
        start_bonus_effect(bonus_ps(b, 0), pixel_x_of(m_total_sx + c->base_x), pixel_y_of(c->base_y - m_total_sy));
        break;
    default:
        break;
    }
}

void game_field_match3::activate_cell_object(int x, int y) {
    match3_cell* c = cell(x, y);
    if (!c || c->object < 0 || c->object >= m_bonus_types.size())
        return;
    const int index = c->object;
    bonus_type& b = m_bonus_types[index];
    // The object leaves the cell before its effect runs. The areas below include this very cell,
    // and a call that comes back here for it then finds no object and returns.
    c->object = -1;
    c->chain_visited = false;
    if (Sexy::game* game = m_app ? m_app->get_game() : nullptr) {
        g_string line(m_txt_bonus_activate ? m_txt_bonus_activate->c_str() : "");
        line << " -" << (b.name ? b.name->c_str() : "") << "-";
        game->set_subtitle(line.c_str());
    }
    // Colour and position are copied now, because the activations below may change the cell.
    const int colour = c->colour;
    const float px = c->pixel_x, py = c->pixel_y;
    auto line_of = [&](bool row) {
        const int len = row ? m_width : m_height;
        for (int k = 0; k < len; ++k)
            activate_cell(row ? k : x, row ? y : k, false, true);
    };
    switch (b.type) {
    case 0:
        activate_square(x, y, b.param_0, false, 0);
        for (int k = 0; b.ps && k < b.ps->size(); ++k)
            start_bonus_effect(bonus_ps(b, k), px, py);
        shake_screen();
        play_sound(sound_meteor);
        break;
    case 1:
        // Strikes the cells that have the object's colour at this moment; only stones are left
        // out.
        for (int cx = 0; cx < m_width; ++cx)
            for (int cy = 0; cy < m_height; ++cy)
                if (m_cells[index_of(cx, cy)].colour == colour && !m_cells[index_of(cx, cy)].stone)
                    activate_cell(cx, cy, false, true);
        break;
    case 2:
        // Row and column cross in the object's own cell, so activate_cell is called for it twice.
        line_of(true);
        line_of(false);
        break;
    case 3:
        line_of(true);
        break;
    case 4:
        line_of(false);
        break;
    case 5: {
        // The grid starts at (0, 0) as in apply_grid_blow, wherever the object lay.
        const int p = grid_step(index);
        for (int gx = 0; gx < m_width; gx += p) {
            for (int gy = 0; gy < m_height; gy += p) {
                const match3_cell& g = m_cells[index_of(gx, gy)];
                if (g.letter > 0)
                    continue;
                activate_cell(gx, gy, false, true);
                if (resource_entry* ps = bonus_ps(b, 0)) {
                    start_bonus_effect(ps, g.pixel_x, g.pixel_y);
                    play_sound(sound_blow);
                }
            }
        }
        shake_screen();
        play_sound(sound_blow);
        break;
    }
    case 6:
        // P counts draws, not repainted cells: a draw that hits a letter or a stone is spent, and
        // a cell can be drawn twice.
        for (int k = 0; k < b.param_0; ++k) {
            match3_cell& r = m_cells[random_cell()];
            if (r.letter > 0 || r.stone)
                continue;
            r.colour = colour;
            // The systems are ordered by colour, starting from 1: colour 3 uses system 2 and needs
            // a list of at least three.
            if (b.ps && colour >= 1 && b.ps->size() >= colour)
                start_bonus_effect(bonus_ps(b, colour - 1), r.pixel_x, r.pixel_y);
        }
        play_sound(sound_repainter);
        break;
    case 8:
    case 9:
    case 10:
        // The clock belongs to the table entry, not to the object, so a second object of the same
        // bonus restarts the time.
        b.start_time = int(now());
        break;
    case 11:
        // The start time is not shifted here, unlike in apply_bonus: P travels with the flying
        // particle.
        if (b.ps && b.ps->size() >= 2)
            add_flying_particle(bonus_ps(b, 0), bonus_ps(b, 1), px, py, float(b.param_0), false);
        break;
    case 21:
        for (int k = 0; b.ps && k < b.ps->size(); ++k)
            start_bonus_effect(bonus_ps(b, k), px, py);
        // P is the radius and Q the length of the freeze, which also takes in the extra cell
        // beyond the square.
        activate_square(x, y, b.param_0, true, b.param_1);
        break;
    default:
        break;
    }
}
