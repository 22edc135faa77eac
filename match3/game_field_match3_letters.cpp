// Letters ride on bricks: a new brick dropping into the top row may become a letter brick while
// the board holds fewer letters than the level asks for, and a letter brick that rests in the
// bottom row opens its letter (a bonus brick that goes off at the floor goes off there too).
// Landing bricks bounce.
#include <algorithm>

#include "fields/game_field_local.h"
#include "fields/quest_str.h"
#include "match3/game_field_match3.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

// At most one new letter a call: a brick dropping into the top row, picked among the first
// dropping cells, becomes a letter brick while the board holds fewer letters than the level asks.
void game_field_match3::spawn_letters() {
    int letters = 0, dropping = 0;
    for (int i = 0; i < m_cells.size(); ++i) {
        letters += m_cells[i].letter > 0;
        dropping += m_cells[i].dropping;
    }
    if (letters >= m_on_field_letters_qty || !m_quest_str)
        return;
    const int n = std::max(std::min(m_on_field_letters_qty - letters, dropping), 0);
    for (int attempt = 0; attempt < n; ++attempt) {
        const int k = std::clamp(rt::rand() * dropping / 32767, 0, n - 1);
        int chosen = -1;
        for (int i = 0, count = 0; i < m_cells.size() && chosen < 0; ++i)
            if (m_cells[i].dropping && (++count >= k))
                chosen = i;
        if (chosen < 0)
            continue;
        const int x = chosen % m_width, y = chosen / m_width;
        const match3_cell& c = m_cells[chosen];
        if (y != m_height - 1 || c.letter > 0 || c.object >= 0 || column_has_letter(x))
            continue;
        const int s = m_quest_str->pick_letter_for_board();
        if (s >= 0)
            set_cell_colour(x, y, 1, s);
        return;
    }
}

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
                if (Sexy::game* game = m_app ? m_app->get_game() : nullptr)
                    game->set_subtitle(m_txt_letter_collected ? m_txt_letter_collected->c_str() : nullptr);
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
