// Letters ride on bricks: a new brick dropping into the top row may become a letter brick while
// the board holds fewer letters than the level asks for, and a letter brick that rests in the
// bottom row opens its letter (a bonus brick that goes off at the floor goes off there too).
// Landing bricks bounce.
#include <algorithm>

#include "fields/game_field_local.h"
#include "match3/game_field_match3.h"

void game_field_match3::check_floor() {
    if (is_any_cell_pending())
        return;
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height; ++y) {
            const match3_cell& c = m_cells[index_of(x, y)];
            if (is_cell_in_motion(x, y) || c.activated || y != 0)
                continue;
            if (c.letter > 0) {
                activate_cell(x, 0, false, false);
            }
            if (c.object >= 0 && c.object < m_bonus_types.size() && m_bonus_types[c.object].realize_at_floor)
                activate_cell(x, 0, true, false);
        }
    }
}

void game_field_match3::start_cell_bounce(int i, float amplitude) {
    if (i < 0 || i >= m_cells.size() || m_cells[i].bouncing)
        return;
    match3_cell& c = m_cells[i];
    c.bouncing = true;
    c.bounce_start = now();
    c.bounce_amplitude = amplitude;
}
