// The rules that look at lines of cells: which bricks stand in a run of three or more, what the
// runs on the board set off, which swaps would make a run (and the hint built on that list), and
// the repairs of bricks that have just dropped in, so that they make no run by themselves and a
// move stays possible near them.
#include <algorithm>
#include <vector>

#include "fields/game_field_local.h"
#include "fields/speeder.h"
#include "fields/task.h"
#include "foundation/resources/resource_registry.h"
#include "match3/game_field_match3.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"

namespace {

// Negative, so it fails the v > 0 tests in scan_line: two blocked neighbours compare equal there,
// yet add nothing to a run's length.
constexpr int blocked = -1024;
// Positive, so a multicoloured brick lengthens a run. Three of them side by side make a run too,
// reported with this value because no colour replaced it.
constexpr int wildcard = 2048;
constexpr int first_match_sound = 100;
// The four trial swaps of cell (x, y) in their order: up, down, left, right.
constexpr int trial_dx[4] = {0, 0, -1, 1};
// The order fixes each swap's place in m_moves, and puzzle solutions are stored as such places, so
// reordering the trials would make stored solutions point at other swaps.
constexpr int trial_dy[4] = {1, -1, 0, 0};

} // namespace

// A lock below 3 does not keep a brick out of a run. With motion_test off, bricks still on their
// way are judged as if they had arrived.
int game_field_match3::line_value(const match3_cell& c, int x, int y, bool motion_test, bool resolving) const {
    if (c.letter > 0 || c.stone || c.lock >= 3 || c.empty || (c.object >= 0 && c.object != multicoloured_bonus) ||
        (motion_test && is_cell_in_motion(x, y)))
        return blocked;
    return free_value(c, resolving);
}

// Skips line_value's checks, so it gives a reference colour even for a cell that cannot join a
// run. While matches are being resolved, an activated multicoloured brick blocks instead of
// matching everything.
int game_field_match3::free_value(const match3_cell& c, bool resolving) const {
    if (c.object == multicoloured_bonus)
        return resolving && c.activated ? blocked : wildcard;
    return c.colour;
}

// One walk along a row (`row` set: cells x = 0 .. width - 1 of row `line`) or a column. Every
// run of three or more is handed to `found` as its first and last position in the line and its
// reference value, as it ends.
void game_field_match3::scan_line(bool row, int line, bool motion_test, bool resolving,
                                  const std::function<void(int first, int last, int value)>& found) {
    const int n = row ? m_width : m_height;
    if (n <= 0)
        return;
    auto at = [&](int i) -> std::pair<int, int> { return row ? std::pair{i, line} : std::pair{line, i}; };
    // All values are read before the walk, so what `found` does to the cells of one run, such as
    // recolouring them, does not change how the rest of the line is read.
    std::vector<int> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto [x, y] = at(i);
        values[size_t(i)] = line_value(*cell(x, y), x, y, motion_test, resolving);
    }
    int r = values[0], k = 1;
    for (int i = 1; i < n; ++i) {
        const int v = values[size_t(i)];
        // Nothing carries over from a blocked cell. The count restarts at 0, not 1, because the
        // branches below count the current cell itself.
        if (values[size_t(i - 1)] == blocked) {
            const auto [x, y] = at(i);
            k = 0;
            r = free_value(*cell(x, y), resolving);
        }
        bool continued = true;
        // A run that began with multicoloured bricks takes the first real colour it meets:
        // wildcard, 4, 4 becomes a run of value 4 from 0 to 2.
        if (v != blocked && v != wildcard && v > 0 && r == wildcard) {
            r = v;
            ++k;
        } else if (v == r || v == wildcard) {
            if (v > 0 && r > 0)
                ++k;
        } else {
            continued = false;
        }
        if (continued && i < n - 1)
            continue;
        // A run that reaches the end of the line includes cell i, a broken one stops before it.
        // For 3, 3, 3, 5 the break comes at i = 3, so positions 0 to 2 are reported with value 3.
        const int last = continued ? i : i - 1;
        const int length = k;
        if (length >= 3)
            found(last - length + 1, last, r);
        if (continued)
            break;
        // The breaking cell starts the next run; a multicoloured brick just before it belongs to
        // both runs (after a handled run, only while scanning for is_in_run).
        r = v;
        // For 3, 3, wildcard, 5, 5 a plain scan reports 0 to 2 and then 2 to 4, since the second
        // run starts with length 2. While resolving, the first run has used up the wildcard, so
        // the fives start at 1 and make no run.
        k = values[size_t(i - 1)] == wildcard && (!resolving || length < 3) ? 2 : 1;
    }
}

// With `together` set, both cells must lie in the same run and motion is ignored, so bricks still
// dropping can be tested. Without it, the second cell is not looked at.
bool game_field_match3::is_in_run(int x, int y, int x2, int y2, bool together) {
    const match3_cell* c = cell(x, y);
    if (!c || c->letter > 0 || c->stone || c->lock >= 3)
        return false;
    // A frozen brick counts as being in a run without a scan, whatever the second cell is; a
    // frozen letter has already been turned down above.
    if (c->frozen)
        return true;
    if (c->empty)
        return false;
    bool in_run = false;
    scan_line(true, y, !together, false, [&](int first, int last, int) {
        in_run = in_run || (x >= first && x <= last && (!together || (y2 == y && x2 >= first && x2 <= last)));
    });
    if (in_run)
        return true;
    scan_line(false, x, !together, false, [&](int first, int last, int) {
        in_run = in_run || (y >= first && y <= last && (!together || (x2 == x && y2 >= first && y2 <= last)));
    });
    return in_run;
}

void game_field_match3::play_random_match_sound() {
    const resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    const int n = registry ? registry->get_max_sound_id() : 0;
    if (n < first_match_sound)
        return;
    // Picks from 100 up to the highest id. With n = 104 a draw of 16000 gives 16000 * 5 / 32767 =
    // 2, so sound 102; the clamp keeps a draw of 32767 from giving 105.
    const int k = std::clamp(rt::rand() * (n - 99) / 32767, 0, n - first_match_sound);
    play_sound(first_match_sound + k);
}

// Rows are scanned before columns, and the column pass relies on the activation the row pass
// leaves behind to notice crossing runs. Bonuses, artifacts and the task are served after both
// passes, so spawning a bonus cannot disturb a scan.
void game_field_match3::resolve_matches() {
    std::vector<int> fours, fives, colours, selected_colours;
    bool player_run = false;
    for (const bool row : {true, false}) {
        const int lines = row ? m_height : m_width;
        for (int line = 0; line < lines; ++line) {
            scan_line(row, line, true, true, [&](int first, int last, int r) {
                std::vector<int> run;
                for (int i = first; i <= last; ++i)
                    run.push_back(row ? index_of(i, line) : index_of(line, i));
                // One frozen brick makes the whole run do nothing, so this check comes before any
                // cell is changed.
                for (int i : run)
                    if (m_cells[i].frozen)
                        return;
                const int k = int(run.size());
                // Starts far in the future so that the minimum below finds the earliest activation
                // time in the run; every brick then gets that time and they go off together.
                float t = now() + 65535.0f;
                int key = run[0];
                bool player = false, with_selected = false, fresh = false, counted = false, crossed = false;
                for (size_t n = 0; n < run.size(); ++n) {
                    const int i = run[n];
                    match3_cell& c = m_cells[i];
                    if (c.swapping) {
                        key = i;
                        player = true;
                        // A swapped brick in a column that is already activated has normally just
                        // been taken by a row run, so an L, T or cross shape earns a bonus even
                        // when both runs are only three long.
                        if (!row && c.activated)
                            crossed = true;
                    }
                    with_selected = with_selected || c.swap_partner_selected;
                    fresh = fresh || !c.activated;
                    // The tests of c.activated above must come before this call, because they ask
                    // about the brick's state before this run touched it.
                    activate_cell(i % m_width, i / m_width, true, false);
                    t = std::min(t, c.activate_time);
                    if (c.object == multicoloured_bonus)
                        set_cell_colour(i % m_width, i / m_width, r, -1);
                    // The run's first cell carries the mark. While it stands, a run found again by
                    // a later call is not credited again to the artifacts or the task.
                    bool& mark = row ? c.run_h : c.run_v;
                    counted = counted || mark;
                    if (n == 0) {
                        mark = true;
                        (row ? c.run_h_len : c.run_v_len) = k;
                        play_random_match_sound();
                    } else {
                        mark = false;
                    }
                }
                for (int i : run)
                    m_cells[i].activate_time = t;
                if (player) {
                    for (int i : run)
                        m_cells[i].matched = true;
                    if (fresh && m_speeder && m_speeder->allow_only_user_comb() && !m_puzzle_mode)
                        m_speeder->add_combo();
                    player_run = true;
                }
                // The key is the last swapped brick in the run, so the bonus appears where the
                // player moved. A crossing run of three is filed under fours.
                if (!m_dont_gen_bonus_for_45_combos && player && (k >= 4 || (!row && crossed)))
                    (k >= 5 ? fives : fours).push_back(key);
                if (player && !counted)
                    colours.push_back(m_cells[key].colour);
                if (with_selected && !counted)
                    selected_colours.push_back(m_cells[key].colour);
            });
        }
    }
    // A long run leaves a bonus in its key cell; with the option set, when both swapped bricks
    // made long runs only the cell the selected brick moved into gets one.
    auto listed = [&](int i) {
        return std::find(fours.begin(), fours.end(), i) != fours.end() ||
               std::find(fives.begin(), fives.end(), i) != fives.end();
    };
    // test_swap stores in each cell whether its partner was selected, so the flag is true in the
    // cell that the selected brick moves into, and that cell keeps its bonus.
    auto skipped = [&](int c) {
        const int partner = m_cells[c].swap_partner;
        return m_gen_bonus_only_for_selected_ex && partner >= 0 && partner < m_cells.size() && listed(partner) &&
               !m_cells[c].swap_partner_selected;
    };
    for (int c : fours)
        if (!skipped(c))
            spawn_bonus_in_cell(rt::rand() * 100 / 32767 >= 50 ? 1 : 0, c, true);
    for (int c : fives)
        if (!skipped(c))
            spawn_bonus_in_cell(1, c, true);
    charge_artifacts(colours, selected_colours);
    if (m_task)
        for (int colour : colours)
            m_task->record_match(colour);
    if (player_run)
        m_collected_score = 0;
}

// Swaps only colour, object and letter; the state that decides whether a cell is movable stays
// acceptable on both sides. A second call with the same cells therefore always undoes the first,
// which the trial searches depend on.
bool game_field_match3::try_swap(int x1, int y1, int x2, int y2) {
    match3_cell* a = cell(x1, y1);
    match3_cell* b = cell(x2, y2);
    auto movable = [](const match3_cell* c) {
        return (c->object < 0 || c->object == multicoloured_bonus) && !c->activated && !c->stone && c->lock <= 0 &&
               !c->empty;
    };
    if (!a || !b || !movable(a) || !movable(b))
        return false;
    std::swap(a->colour, b->colour);
    std::swap(a->object, b->object);
    std::swap(a->letter, b->letter);
    return true;
}

void game_field_match3::add_possible_move(int x1, int y1, int x2, int y2) {
    const match3_cell* a = cell(x1, y1);
    const match3_cell* b = cell(x2, y2);
    if (!a || !b || a == b || a->empty || b->empty)
        return;
    // find_all_moves tries each pair from both ends, so the same swap can arrive reversed and must
    // be listed once.
    for (int i = 0; i < m_moves.size(); ++i) {
        const match3_move& m = m_moves[i];
        if ((m.x1 == x1 && m.y1 == y1 && m.x2 == x2 && m.y2 == y2) || (m.x1 == x2 && m.y1 == y2 && m.x2 == x1 && m.y2 == y1))
            return;
    }
    const int direction = x1 == x2 ? (y1 < y2 ? 0 : 1) : (x1 < x2 ? 2 : 3);
    m_moves.push_back({x1, y1, x2, y2, direction});
}

bool game_field_match3::has_bonus_object() const {
    for (int i = 0; i < m_cells.size(); ++i) {
        const int object = m_cells[i].object;
        if (object >= 0 && object < m_bonus_types.size() && m_bonus_types[object].type != multicoloured_bonus)
            return true;
    }
    return false;
}


// The list is empty whenever a brick moves, is activated or is frozen. A hint goes off only when
// the board stirs after having been seen at rest, so one started during a fall survives until the
// bricks settle.
void game_field_match3::find_all_moves() {
    m_moves.clear();
    bool at_rest = true;
    for (int x = 0; x < m_width && at_rest; ++x)
        for (int y = 0; y < m_height && at_rest; ++y) {
            const match3_cell& c = m_cells[index_of(x, y)];
            at_rest = !is_cell_in_motion(x, y) && !c.activated && !c.frozen;
        }
    if (!at_rest) {
        if (m_hint_rest_seen)
            m_hint_on = false;
        return;
    }
    if (m_hint_on)
        m_hint_rest_seen = true;
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
            for (int t = 0; t < 4; ++t) {
                const int x2 = x + trial_dx[t], y2 = y + trial_dy[t];
                if (!try_swap(x, y, x2, y2))
                    continue;
                // Only the far cell is tested here; the near cell gets its turn when the loop
                // reaches the same pair from the other side.
                if (is_in_run(x2, y2, 0, 0, false))
                    add_possible_move(x, y, x2, y2);
                try_swap(x, y, x2, y2);
            }
    // The pending flag keeps the message from being queued and the delay from restarting on each
    // later call. A bonus object the player can still set off means the board is not stuck.
    if (m_moves.size() == 0 && !has_bonus_object() && !m_nmm_pending) {
        m_nmm_pending = true;
        m_nmm_start = int(now() + float(m_nmm_action_activate_delay));
        queue_floating_message(field_local::registry_text(m_app, "ID_TXT_GAME_NO_MORE_MOVES"), true);
    }
}

bool game_field_match3::start_hint() {
    if (m_hint_on)
        return false;
    m_hint_on = true;
    m_hint_rest_seen = false;
    // With 10 moves a draw of 32767 gives 10, cut to 9. An empty list gives 0.
    m_hint_move = std::max(std::min(rt::rand() * m_moves.size() / 32767, m_moves.size() - 1), 0);
    return true;
}

// Puzzle levels hint from their stored solutions: the first move of the first one until a
// solution has been followed, then the chosen solution's next move. Past a solution's last move
// there is nothing to hint (the hint goes off instead of showing whatever lies past the list).
bool game_field_match3::use_hint() {
    if (!m_puzzle_mode) {
        if (m_hint_bonus_active)
            return false;
        apply_bonus(hint_bonus);
        --m_hint_count;
        return true;
    }
    if (!m_puzzle_sequences || m_puzzle_sequences->size() == 0)
        return false;
    m_hint_on = true;
    m_hint_rest_seen = false;
    m_hint_bonus_active = false;
    m_autohint_start = now();
    // With solution 2 chosen and three moves made, the hint is entry 3 of that solution, its
    // fourth move.
    const int sequence = m_chosen_sequence < 0 ? 0 : m_chosen_sequence;
    const int step = m_chosen_sequence < 0 ? 0 : m_moves_made.size();
    const g_array<uint32_t>* moves =
        sequence < m_puzzle_sequences->size() ? (*m_puzzle_sequences)[sequence].moves : nullptr;
    if (moves && step < moves->size())
        m_hint_move = int((*moves)[step]);
    else
        m_hint_on = false;
    return false;
}

// Deals colours 2 to m_brick_qty by quota: a colour that has used up its share passes to the next
// enabled one with some left, wrapping from the highest to 2. If none is left, c stands. Each call
// uses up quota, even if the caller then rejects the colour.
int game_field_match3::quota_colour(int c) {
    if (m_gen_count >= m_freq_total) {
        for (int i = 0; i < m_colour_counts.size(); ++i)
            m_colour_counts[i] = 0;
        m_gen_count = 0;
    }
    auto spent = [this](int colour) {
        return colour < 0 || colour >= m_colour_counts.size() || colour >= m_brick_freq.size() ||
               m_colour_counts[colour] >= m_brick_freq[colour];
    };
    auto enabled = [this](int colour) { return colour < m_colour_disabled.size() && !m_colour_disabled[colour]; };
    int result = c;
    if (spent(c)) {
        for (int k = 1, candidate = c; k <= m_brick_qty; ++k) {
            candidate = candidate + 1 > m_brick_qty ? 2 : candidate + 1;
            if (enabled(candidate) && !spent(candidate)) {
                result = candidate;
                break;
            }
        }
    }
    result = std::clamp(result, 2, std::max(m_brick_qty, 2));
    ++m_gen_count;
    if (result < m_colour_counts.size())
        ++m_colour_counts[result];
    return result;
}

void game_field_match3::repick_new_brick_colours() {
    auto enabled = [this](int colour) { return colour < m_colour_disabled.size() && !m_colour_disabled[colour]; };
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) {
            match3_cell& c = m_cells[index_of(x, y)];
            if (!c.dropping || c.object >= 0 || c.letter > 0 || c.stone)
                continue;
            const int c0 = c.colour;
            // Passing the cell as its own partner turns on `together` merely to switch off the
            // motion test, since the brick is still dropping. The limit on tries ends the loop
            // when no colour fits.
            for (int tries = 0; !(!is_in_run(x, y, x, y, true) && enabled(c.colour)) && tries < m_brick_qty + 1; ++tries) {
                const int next = c.colour + 1 > m_brick_qty ? 2 : c.colour + 1;
                c.colour = quota_colour(next);
            }
            if (!enabled(c.colour))
                c.colour = c0;
        }
}

int game_field_match3::count_moves_near(int x, int y) {
    if (!on_board(x, y))
        return 0;
    int count = 0;
    // Three cells are enough: a run of three through (x, y) reaches two cells away, and the brick
    // swapped into its far end can come from one further. A swap may be counted from both ends, so
    // only zero or more than zero is meaningful.
    for (int i = x - 3; i <= x + 3; ++i)
        for (int j = y - 3; j <= y + 3; ++j)
            for (int t = 0; t < 4; ++t) {
                const int i2 = i + trial_dx[t], j2 = j + trial_dy[t];
                if (!try_swap(i, j, i2, j2))
                    continue;
                if (is_in_run(i2, j2, x, y, true))
                    ++count;
                try_swap(i, j, i2, j2);
            }
    return count;
}

// Goes from the mildest repair to the strongest: nothing if a dropped brick already has a move
// near it, then one recoloured brick, then two neighbours given the same colour. The first success
// returns with its colours kept; failed trials are put back.
void game_field_match3::repair_special_cells() {
    std::vector<std::pair<int, int>> listed;
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
            if (m_cells[index_of(x, y)].dropping && m_cells[index_of(x, y)].letter <= 0)
                listed.push_back({x, y});
    if (listed.empty())
        return;
    for (const auto& [x, y] : listed)
        if (count_moves_near(x, y) > 0)
            return;
    // The colours after c0 up to the highest, then 2 up to c0: m_brick_qty steps, one of which
    // (past the highest) tries nothing. A colour the level switched off is never dealt, so it is
    // not tried either.
    auto cycle = [this](int c0) {
        std::vector<int> tried;
        int c = c0;
        // With m_brick_qty = 6 and c0 = 4 the steps give 5, 6, a skipped wrap, 2, 3 and 4, so the
        // brick's own colour comes last.
        for (int step = 0; step < m_brick_qty; ++step) {
            ++c;
            if (c > m_brick_qty) {
                c = 1;
                continue;
            }
            if (c < m_colour_disabled.size() && m_colour_disabled[c])
                continue;
            tried.push_back(c);
        }
        return tried;
    };
    for (const auto& [x, y] : listed) {
        match3_cell& p = m_cells[index_of(x, y)];
        const int c0 = p.colour;
        for (int c : cycle(c0)) {
            p.colour = c;
            if (count_moves_near(x, y) > 0)
                return;
        }
        p.colour = c0;
    }
    for (const auto& [x, y] : listed) {
        match3_cell& p = m_cells[index_of(x, y)];
        const int c0 = p.colour;
        for (int c : cycle(c0)) {
            p.colour = c;
            for (const auto& [qx, qy] : listed) {
                // The second brick must also have just dropped in and touch the first, diagonals
                // included.
                if ((qx == x && qy == y) || std::abs(qx - x) > 1 || std::abs(qy - y) > 1)
                    continue;
                match3_cell& q = m_cells[index_of(qx, qy)];
                const int q0 = q.colour;
                q.colour = c;
                if (count_moves_near(x, y) > 0)
                    return;
                q.colour = q0;
            }
        }
        p.colour = c0;
    }
}
