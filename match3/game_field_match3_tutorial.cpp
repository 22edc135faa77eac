// The tutorial of the match-3 board. An automatic event waits, beyond its delay, until the board
// shows what it talks about (a possible move, a stone, a chain that has grown, a letter, a bonus
// object); a shown event points from two spots of its box at those things: cells, the level
// clock, the combo meter, the artifact panel, a ghost or the hint button. A pointer is a soft
// wedge of faint overlay lines that build up where they cross, queued once as the box opens;
// the game widget clears them when the box closes, so they do not follow a target that moves.
//
// A target the level does not have, or one off the screen (a cell that no frame has drawn yet),
// draws no pointer and leaves an error line in the log; the box still opens. A ghost's box waits
// until the ghost has drifted in over the board.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "fields/artiman.h"
#include "fields/game_field_local.h"
#include "fields/ghost.h"
#include "fields/ghost_manager.h"
#include "fields/speeder.h"
#include "foundation/core/log_file.h"
#include "foundation/resources/resource_entry.h"
#include "match3/game_field_match3.h"
#include "platform/graphics/Image.h"
#include "platform/app/rt.h"
#include "shell/overlay/after_render.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"

namespace {

constexpr int log_error = 2;

// The events with a meaning on this board, by index.
constexpr int swap_event = 0;
constexpr int clock_event = 1;
constexpr int stone_event = 2;
constexpr int artifact_panel_event = 3;
constexpr int combo_meter_event = 4;
constexpr int freezer_event = 5;
constexpr int chain_event = 6;
constexpr int letter_event = 7;
constexpr int bonus_event = 8;
constexpr int hint_button_event = 9;
constexpr int ghost_event = 10;
constexpr int task_opened_event = 11;
constexpr int artifact_swap_event = 17;
constexpr int artifact_swap_again_event = 18;
constexpr int artifact_charge_event = 19;
constexpr int multicoloured_event = 21;

// The tutorial box's picture: pointers start from spots relative to where it stands.
constexpr int tutor_image = 25001;
// The artifacts charge from matches of this brick colour, which their swap tutorial shows.
constexpr int artifact_colour = 2;
// A chain has grown in once its first layer is this opaque.
constexpr float grown_chain = 0.99f;

struct point {
    int x = 0, y = 0;
};

// Queues the pointers of one event: each a wedge of 98 lines from two 7 × 7 blocks of start
// pixels around a spot of the box (the second block shifted 2 pixels right and down) to every
// target of the pointer, at a quarter of the line colour's alpha so that the crossings glow.
class pointer_queue {
public:
    pointer_queue(Sexy::after_render* overlay, const Sexy::app* app, int event, int r, int g, int b, int a)
        : m_overlay(overlay), m_width(app->mWidth), m_height(app->mHeight), m_event(event), m_r(r), m_g(g), m_b(b),
          m_a(a / 4) {}

    // One pointer from `from` to each of `targets` (the lines of one start pixel go to every
    // target in turn). None, logged, when a target lies off the screen or at its corner (0, 0),
    // where a cell sits that no frame has drawn yet.
    void aim(point from, std::initializer_list<point> targets) {
        for (const point& t : targets) {
            const bool undrawn = t.x == 0 && t.y == 0;
            if (undrawn || t.x < 0 || t.y < 0 || t.x >= m_width || t.y >= m_height) {
                missing(rt::format("its target (%d, %d) lies off the screen", t.x, t.y).c_str());
                return;
            }
        }
        for (int p = 0; p < 2; ++p)
            for (int a = 0; a < 7; ++a)
                for (int b = 0; b < 7; ++b)
                    for (const point& t : targets)
                        m_overlay->add_line(from.x - 3 + 2 * p + a, from.y - 3 + 2 * p + b, t.x, t.y, m_r, m_g, m_b, m_a, 0);
    }
    // The event names a thing this level or board does not have: no pointer, an error line.
    void missing(const char* what) const {
        log_message(log_error, rt::format("Tutorial event %d: %s; no pointer is drawn\r\n", m_event, what).c_str());
    }

private:
    Sexy::after_render* m_overlay;
    int m_width, m_height;
    int m_event;
    int m_r, m_g, m_b, m_a;
};

// Where the last drawn frame centred a cell, truncated toward zero.
point cell_point(const match3_cell& c) {
    return {int(c.pixel_x), int(c.pixel_y)};
}

// The point lies within the span of the cells' centres as the last frame drew them.
bool over_board(const g_array<match3_cell>& cells, point p) {
    if (cells.size() == 0)
        return false;
    point low = cell_point(cells[0]), high = low;
    for (int i = 1; i < cells.size(); ++i) {
        const point c = cell_point(cells[i]);
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
}

} // namespace

void game_field_match3::update_tutorial(float /*steps*/) {
    // Nothing is explained while the bricks of a normal level still move; a puzzle's board may.
    if (!m_establishing_done || (!m_puzzle_mode && is_any_cell_in_motion()))
        return;
    const float elapsed = now() - float(m_tutorial_time);
    for (int i = 0; i < m_tutorial_events.size(); ++i) {
        tutorial_event& event = m_tutorial_events[i];
        if (!event.enabled || !event.auto_activate || !(event.auto_delay < elapsed) || !tutorial_board_ready(i))
            continue;
        event.auto_activate = false;
        show_tutorial_event(i);
        return;
    }
}

bool game_field_match3::tutorial_board_ready(int index) {
    auto any_cell = [this](auto&& holds) {
        for (int i = 0; i < m_cells.size(); ++i)
            if (holds(m_cells[i]))
                return true;
        return false;
    };
    switch (index) {
    case swap_event:
    case artifact_swap_event:
    case artifact_swap_again_event:
        return m_moves.size() > 0;
    case stone_event:
        return any_cell([](const match3_cell& c) { return c.stone; });
    case chain_event: {
        if (!has_lock())
            return false;
        for (int i = 0; i < m_cells.size(); ++i) {
            const match3_cell& c = m_cells[i];
            if (c.lock > 0)
                return !c.lock_layers || c.lock_layers->size() == 0 || (*c.lock_layers)[0] >= grown_chain;
        }
        return false;
    }
    case letter_event:
        return any_cell([](const match3_cell& c) { return c.letter > 0; });
    case bonus_event:
        return any_cell([](const match3_cell& c) { return c.object >= 0 && c.object != multicoloured_bonus; });
    case multicoloured_event:
        return any_cell([](const match3_cell& c) { return c.object == multicoloured_bonus; });
    default:
        return true;
    }
}

void game_field_match3::show_tutorial_event(int index) {
    // A stable ghost drifts in from beyond the screen's edge and asks for its box on every frame
    // it moves: the box waits, its event still enabled, until the ghost is over the board.
    const ghost* g = m_ghost_manager ? m_ghost_manager->get_first() : nullptr;
    if (index == ghost_event && g && !over_board(m_cells, {g->x, g->y}))
        return;
    // The base opens the box exactly when it clears the event's flag.
    const bool was_enabled = is_tutorial_event_enabled(index);
    game_field::show_tutorial_event(index);
    if (!was_enabled || is_tutorial_event_enabled(index))
        return;
    // A box without a picture record has no spots to point from.
    gui* ui = field_local::interface_of(m_app);
    const gui_entry* picture = ui ? ui->get_widget_entry(tutor_image) : nullptr;
    if (picture && picture->image_names[0])
        queue_tutorial_pointers(index);
}

void game_field_match3::queue_tutorial_pointers(int index) {
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    Sexy::after_render* overlay = game ? game->get_after_render() : nullptr;
    if (!overlay)
        return;
    const tutorial_event& event = m_tutorial_events[index];
    const point s1{event.x + event.lsx, event.y + event.lsy};
    const point s2{event.x + event.lsx_2, event.y + event.lsy_2};
    pointer_queue queue(overlay, m_app, index, m_tutor_line_r, m_tutor_line_g, m_tutor_line_b, m_tutor_line_a);

    // The two cells of a swap (the move list holds cells of the board only): S1 points at the
    // right-hand cell of a row's swap and at the lower cell of a column's, S2 at the other.
    auto aim_at_move = [&](const match3_move& m) {
        point a = cell_point(m_cells[index_of(m.x1, m.y1)]);
        point b = cell_point(m_cells[index_of(m.x2, m.y2)]);
        if (m.y2 <= m.y1 && m.x1 <= m.x2)
            std::swap(a, b);
        queue.aim(s1, {a});
        queue.aim(s2, {b});
    };
    // One pointer from S1 to every cell that holds what `holds` asks; with `first_only`, to the
    // first such cell in index order.
    auto aim_at_cells = [&](const char* what, bool first_only, auto&& holds) {
        bool found = false;
        for (int i = 0; i < m_cells.size() && !(first_only && found); ++i) {
            if (holds(m_cells[i])) {
                queue.aim(s1, {cell_point(m_cells[i])});
                found = true;
            }
        }
        if (!found)
            queue.missing(rt::format("the board has no %s", what).c_str());
    };

    switch (index) {
    case swap_event:
        if (m_moves.size() > 0)
            aim_at_move(m_moves[0]);
        else
            queue.missing("the board has no possible move");
        break;
    case clock_event:
        if (Sexy::Image* clock = m_gui_clock_image ? m_gui_clock_image->get_image() : nullptr)
            queue.aim(s1, {{m_gui_clock_x, m_gui_clock_y + clock->GetHeight() / 4}});
        else
            queue.missing("the level has no clock");
        break;
    case stone_event:
        aim_at_cells("stone", true, [](const match3_cell& c) { return c.stone; });
        break;
    case artifact_panel_event:
    case artifact_charge_event:
    case task_opened_event:
        if (index != task_opened_event)
            disable_tutorial_event(artifact_swap_again_event);
        // To the holder the ready artifacts slide onto.
        if (m_artiman && m_artiman->get_qty() > 0)
            queue.aim(s1, {{m_artiman->get_active_x(), m_artiman->get_active_y()}});
        else
            queue.missing("the level has no artifact panel");
        break;
    case combo_meter_event:
        // To the meter's centre and to its two outermost label pairs.
        if (m_speeder) {
            const int gx = m_speeder->get_x(), gy = m_speeder->get_y(), o = m_speeder->get_outer_shift();
            queue.aim(s1, {{gx, gy}, {gx - o, gy}, {gx + o, gy}});
        } else {
            queue.missing("the level has no combo meter");
        }
        break;
    case ghost_event:
        if (const ghost* g = m_ghost_manager ? m_ghost_manager->get_first() : nullptr)
            queue.aim(s1, {{g->x, g->y}});
        else
            queue.missing("the board has no ghost");
        break;
    case chain_event:
        aim_at_cells("chained brick", true, [](const match3_cell& c) { return c.lock > 0; });
        break;
    case letter_event:
        aim_at_cells("letter", false, [](const match3_cell& c) { return c.letter > 0; });
        break;
    case bonus_event:
    case multicoloured_event:
        aim_at_cells("bonus object", false, [](const match3_cell& c) { return c.object >= 0; });
        break;
    case hint_button_event: {
        gui* ui = field_local::interface_of(m_app);
        const gui_entry* hint = ui ? ui->get_widget_entry(hint_button_id) : nullptr;
        if (!m_artiman || m_artiman->get_qty() == 0)
            queue.missing("the level has no artifact panel");
        else if (!hint)
            queue.missing("the screen has no hint button");
        else
            queue.aim(s1, {{hint->x, hint->y}});
        break;
    }
    case artifact_swap_event:
    case artifact_swap_again_event: {
        int first = -1;
        for (int i = 0; i < m_moves.size() && first < 0; ++i)
            if (m_cells[index_of(m_moves[i].x1, m_moves[i].y1)].colour == artifact_colour)
                first = i;
        if (first >= 0)
            aim_at_move(m_moves[first]);
        else
            queue.missing("the board has no possible move from an artifact's colour");
        break;
    }
    default:
        break;
    }
}

int game_field_match3::mark_tutorial_time() {
    const int stamp = game_field::mark_tutorial_time();
    if (m_current_tutorial_event != freezer_event)
        return stamp;
    // The freezer's box stood over a frozen board: the freezes run their full length again from
    // now. Only once, so later stamps (every event enabled stamps) cannot stretch a freeze for
    // ever; a whole-board freeze that has ended stays ended.
    const float time = now();
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].frozen)
            m_cells[i].freeze_start = time;
    if (m_freeze_start > 0.0f)
        m_freeze_start = time;
    m_current_tutorial_event = -1;
    return stamp;
}

void game_field_match3::run_pending_tutorial() {
    if (m_pending_tutorial_event < 0)
        return;
    show_tutorial_event(m_pending_tutorial_event);
    m_pending_tutorial_event = -1;
}
