// The player's hand on the board: the pointer's hover, presses and drags, the click on a cell
// (select, swap with the selected neighbour, set off a bonus object, break a weak lock) and the
// start of a swap. At most one cell is selected at a time.
#include <cstdlib>

#include "foundation/resources/resource_entry.h"
#include "match3/game_field_match3.h"
#include "platform/graphics/Image.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

namespace {

// (x, y) is an orthogonal neighbour of (sx, sy), given a selected cell at all.
bool is_neighbour(int x, int y, int sx, int sy) {
    return sx >= 0 && sy >= 0 && (x != sx || y != sy) && std::abs(x - sx) <= 1 && std::abs(y - sy) <= 1 &&
           (x == sx || y == sy);
}

} // namespace

void game_field_match3::clear_selection() {
    m_cell_selected = false;
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i].selected = false;
}

bool game_field_match3::first_selected(int* sx, int* sy) const {
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
            if (cell(x, y)->selected) {
                *sx = x;
                *sy = y;
                return true;
            }
    return false;
}

void game_field_match3::mouse_move(float x, float y) {
    m_mouse_x = pixel_x_of(x);
    m_mouse_y = pixel_y_of(y);
    for (int i = 0; i < m_cells.size(); ++i) {
        m_cells[i].hovered = false;
        m_cells[i].under_pointer = false;
    }
    int column, row;
    if (cell_at(x, y, &column, &row)) {
        match3_cell* c = cell(column, row);
        c->under_pointer = true;
        c->hovered = c->lock <= 0;
    }
    if (!m_dragging)
        return;
    // Dragging the selected brick onto a neighbour swaps it; one cell past the board's edge the
    // swap is refused and the selection dropped.
    int sx = -1, sy = -1;
    first_selected(&sx, &sy);
    if (is_neighbour(column, row, sx, sy))
        test_swap(sx, sy, column, row);
}

void game_field_match3::mouse_down(float x, float y, int button, int /*clicks*/) {
    mouse_move(x, y);
    if (button == 0)
        m_dragging = true;
    const bool cheats = m_app && m_app->get_game() && m_app->get_game()->cheats_enabled();
    for (int cx = 0; cx < m_width; ++cx) {
        for (int cy = 0; cy < m_height; ++cy) {
            match3_cell* c = cell(cx, cy);
            if (button == 0 && (c->hovered || c->under_pointer)) {
                click_cell(cx, cy);
                if (!c->stone)
                    c->clicked = true;
            } else if (button == 1 && cheats && c->hovered) {
                c->object = m_debug_object;
                c->chain_visited = false;
            } else if (button == 2 && cheats && c->hovered) {
                set_cell_colour(cx, cy, m_debug_colour, -1);
            } else {
                continue;
            }
            cx = m_width;   // the first such cell only
            break;
        }
    }
    if (button == 0 && pressed_on_selected_bonus())
        realize_selected_bonus();
}

// The selected bonus's icon is drawn at the task icon's place: a press inside it carries the bonus
// out.
bool game_field_match3::pressed_on_selected_bonus() const {
    if (m_selected_bonus < 0 || m_selected_bonus >= m_bonus_types.size())
        return false;
    const resource_entry* entry = m_bonus_types[m_selected_bonus].image;
    const Sexy::Image* image = entry ? entry->get_image() : nullptr;
    if (!image)
        return false;
    const int hw = image->GetCelWidth() / 2, hh = image->GetCelHeight() / 2;
    int ix = 0, iy = 0;
    task_icon_point(&ix, &iy);
    return ix - hw < m_mouse_x && m_mouse_x < ix + hw && iy - hh < m_mouse_y && m_mouse_y < iy + hh;
}

void game_field_match3::mouse_up(float x, float y, int button, int /*clicks*/) {
    mouse_move(x, y);
    if (button == 0)
        m_dragging = false;
}

void game_field_match3::click_cell(int x, int y) {
    match3_cell* c = cell(x, y);
    if (!c || is_cell_in_motion(x, y) || c->empty || c->stone)
        return;
    if (c->lock > 0 && !m_frozen) {
        // A weak lock breaks at the click; a stronger one holds.
        if (c->lock == 1) {
            activate_cell(x, y, false, false);
            play_sound(sound_lock_broken);
        }
        return;
    }
    if (c->letter > 0 && c->frozen)
        return;
    int sx = -32768, sy = -32768;
    first_selected(&sx, &sy);

    const int object = c->object;
    if (object >= 0 && object < m_bonus_types.size() && object != multicoloured_bonus &&
        !m_bonus_types[object].realize_at_floor && !c->frozen) {
        clear_selection();
        activate_cell(x, y, m_bonus_types[object].act_delay, false);
        ++m_clicked_bonus_count;
        return;
    }
    if (is_neighbour(x, y, sx, sy)) {
        test_swap(sx, sy, x, y);
        return;
    }
    const bool was_selected = c->selected;
    clear_selection();
    if (!was_selected)
        play_sound(sound_selected);
    c->selected = !was_selected;
    if (c->selected)
        m_cell_selected = true;
}

void game_field_match3::test_swap(int x1, int y1, int x2, int y2) {
    const bool board_moving = m_puzzle_mode && (is_any_cell_in_motion() || is_any_cell_activated());
    match3_cell* a = cell(x1, y1);
    match3_cell* b = cell(x2, y2);
    const bool started = a && b;
    if (started) {
        auto refuses = [this](const match3_cell* c, int x, int y) {
            return c->activated || c->stone || c->lock > 0 || (c->letter > 0 && c->frozen) || c->empty ||
                   is_cell_in_motion(x, y);
        };
        // A refused swap keeps the selection.
        if (refuses(a, x1, y1) || refuses(b, x2, y2))
            return;
        auto start = [](match3_cell* c, const match3_cell* partner, int partner_index, bool first) {
            c->moving = true;
            c->swap_progress = 0.0f;
            c->swap_to_x = partner->base_x;
            c->swap_to_y = partner->base_y;
            c->swap_colour = partner->colour;
            c->swap_partner = partner_index;
            c->swap_first = first;
            c->swapping = true;
            c->swap_partner_selected = partner->selected;
            c->ldfx_fading = true;
        };
        start(a, b, index_of(x2, y2), true);
        start(b, a, index_of(x1, y1), false);
    }
    clear_selection();
    if (!started || !m_puzzle_mode)
        return;
    // The puzzle keeps the moves made, by their place in the list of possible moves. While the
    // board moves that list is empty: a swap made then is kept as one that no solution makes, so
    // the move check still sees the player leave the solutions.
    const int i1 = index_of(x1, y1), i2 = index_of(x2, y2);
    int made = -1;
    for (int m = 0; m < m_moves.size() && made < 0; ++m) {
        const match3_move& move = m_moves[m];
        const int m1 = index_of(move.x1, move.y1), m2 = index_of(move.x2, move.y2);
        if ((m1 == i1 && m2 == i2) || (m1 == i2 && m2 == i1))
            made = m;
    }
    if (made < 0 && !board_moving)
        return;
    m_moves_made.push_back(made);
    m_move_made = true;
}
