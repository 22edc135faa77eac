// The board's face towards the rest of the game: the geometry between normalised points, screen
// pixels and cells, the queries of one cell or of the whole board, and the edits of single cells.
// Every query checks its cell against the board first and gives a neutral answer off it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "fields/game_field_local.h"
#include "fields/ghost_manager.h"
#include "foundation/particles/particle_system.h"
#include "match3/game_field_match3.h"
#include "platform/app/win.h"
#include "shell/app/app.h"

namespace {

// Without an app the width counts as 0, and the conversions below rely on that instead of checking
// the app themselves.
float window_width(const Sexy::app* app) {
    return app ? float(app->mWidth) : 0.0f;
}

float window_height(const Sexy::app* app) {
    return app ? float(app->mHeight) : 0.0f;
}

} // namespace

// Maps x from -1..1 onto 0..window width. In a window 1024 wide, -1 gives 0, 0 gives 512 and 1
// gives 1024.
float game_field_match3::pixel_x_of(float x) const {
    return (1.0f + x) * 0.5f * window_width(m_app);
}

// Normalised y runs upwards from -0.75 to 0.75 while pixels run downwards, hence the subtraction
// from h. With h = 768, y = 0.75 gives 0, y = 0 gives 384 and y = -0.75 gives 768.
float game_field_match3::pixel_y_of(float y) const {
    const float h = window_height(m_app);
    return h - (0.75f + y) / 1.5f * h;
}

// Inverse of pixel_x_of. A zero width would divide by zero, so it gives 0, the middle of the
// range.
float game_field_match3::normalised_x_of(float px) const {
    const float w = window_width(m_app);
    return w > 0.0f ? 2.0f * px / w - 1.0f : 0.0f;
}

float game_field_match3::normalised_y_of(float py) const {
    const float h = window_height(m_app);
    return h > 0.0f ? (h - py) / h * 1.5f - 0.75f : 0.0f;
}

// A point left of or below the board gives -1, never column or row 0. The constructor refuses a
// board without a cell pitch, so the divisions are safe on every valid field.
bool game_field_match3::cell_at(float x, float y, int* column, int* row) const {
    int cx = -1, cy = -1;
    if (m_kernw != 0.0f && m_kernh != 0.0f) {
        // The board is centred on m_total_sx, so adding half its width measures from the left
        // edge. With 8 columns, a pitch of 0.2, no shift and x = 0.05, u is 0.85 / 0.2 = 4.25,
        // column 4. The vertical shift has the opposite sign here, as it has in get_field_rect.
        float u = (float(m_width) * 0.5f * m_kernw + (x - m_total_sx)) / m_kernw;
        float v = (float(m_height) * 0.5f * m_kernh + (y + m_total_sy)) / m_kernh;
        // The cast to int truncates towards zero, so -0.3 would become column 0; forcing -1 first
        // keeps the point off the board.
        if (u < 0.0f)
            u = -1.0f;
        if (v < 0.0f)
            v = -1.0f;
        // Far outside the board a point stays outside, whatever its size.
        cx = u < float(m_width + 1) ? int(u) : m_width + 1;
        // The comparison comes before the cast because converting a float too large for int is
        // undefined. A NaN fails it too and ends up at m_height + 1.
        cy = v < float(m_height + 1) ? int(v) : m_height + 1;
    }
    // Both outputs are optional and are written even for a point off the board, so a caller must
    // test the result before using them as indices.
    if (column)
        *column = cx;
    if (row)
        *row = cy;
    return on_board(cx, cy);
}

bool game_field_match3::cell_at_pixel(int px, int py, int* column, int* row) const {
    return cell_at(normalised_x_of(float(px)), normalised_y_of(float(py)), column, row);
}

bool game_field_match3::is_cell_in_motion(int x, int y) const {
    const match3_cell* c = cell(x, y);
    return c && (c->moving || c->dropping || c->falling);
}

bool game_field_match3::column_has_letter(int i) const {
    // A zero width would make the remainder below divide by zero.
    if (m_width <= 0)
        return false;
    // Reduced into the board for negative columns too.
    const int x = ((i % m_width) + m_width) % m_width;
    // x and y are within the board here, so the cell is used without a null check. With 8 columns,
    // i = -1 was reduced to column 7.
    for (int y = 0; y < m_height; ++y)
        if (cell(x, y)->letter > 0)
            return true;
    return false;
}

void game_field_match3::set_bonus_target(int x, int y) {
    m_bonus_target_x = x;
    m_bonus_target_y = y;
}

const char* game_field_match3::get_background_image() {
    return m_background_name ? m_background_name->c_str() : nullptr;
}

void game_field_match3::scare_ghosts() {
    // The ghosts the manager frightens are sent in again by the frame update.
    const int n = m_ghost_manager ? m_ghost_manager->scare_all() : 0;
    // The count is held at 0 in case more ghosts are frightened than it holds. The pending flag is
    // set even when none were.
    m_stable_ghost_count = std::max(m_stable_ghost_count - n, 0);
    m_ghosts_pending = true;
}

// The level clock restarts at once, while the establishing start lies m_gui_establishing_delay
// later. With m_gui_override set, the establishing start keeps its earlier value.
void game_field_match3::reset_level_start_time() {
    if (!m_gui_override)
        m_establishing_start = now() + m_gui_establishing_delay;
    m_level_start_time = now();
}

void game_field_match3::fast_unfreeze() {
    // A repeated call must not restart the timer, reset the factor or start the particle effect
    // again.
    if (m_fast_unfreeze)
        return;
    m_fast_unfreeze = true;
    // Milliseconds divided by 10: this start time is in hundredths of a second, unlike the times
    // taken from now().
    m_fast_unfreeze_start = unsigned(win::GetTickCount() / 10u);
    m_fast_unfreeze_factor = 1.0f;
    if (m_freezed_fast_unfreeze_ps && m_app)
        m_app->start_particle_effect(m_freezed_fast_unfreeze_ps, m_freeze_area.x + m_freeze_area.w / 2.0f,
                                     m_freeze_area.y + m_freeze_area.h / 2.0f, false);
}

void game_field_match3::set_cell_mark(int x, int y, bool value) {
    if (match3_cell* c = cell(x, y))
        c->task_mark = value;
}

bool game_field_match3::get_cell_mark(int x, int y) {
    const match3_cell* c = cell(x, y);
    return c && c->task_mark;
}

bool game_field_match3::is_cell_activated(int x, int y) {
    const match3_cell* c = cell(x, y);
    return c && c->activated;
}

// Removal is tracked by the dropping flag, which start_cell_removal sets; falling is a separate
// state.
bool game_field_match3::is_cell_removing(int x, int y) {
    const match3_cell* c = cell(x, y);
    return c && c->dropping;
}

bool game_field_match3::is_cell_falling(int x, int y) {
    const match3_cell* c = cell(x, y);
    return c && c->falling;
}

bool game_field_match3::is_cell_explosion_pending(int x, int y) {
    const match3_cell* c = cell(x, y);
    return c && c->explosion_pending;
}

bool game_field_match3::is_cell_matched(int x, int y) {
    const match3_cell* c = cell(x, y);
    return c && c->matched;
}

bool game_field_match3::is_cell_stone(int x, int y) {
    const match3_cell* c = cell(x, y);
    return c && c->stone;
}

bool game_field_match3::is_cell_locked(int x, int y) {
    const match3_cell* c = cell(x, y);
    return c && c->lock > 0;
}

bool game_field_match3::is_cell_exploded(int x, int y) {
    const match3_cell* c = cell(x, y);
    return c && c->exploded;
}

// The index is a position in m_cells, not a column. An index out of range gives 0, which a real
// cell could also give.
int game_field_match3::get_cell_x(int i) {
    return i >= 0 && i < m_cells.size() ? int(m_cells[i].pixel_x) : 0;
}

int game_field_match3::get_cell_y(int i) {
    return i >= 0 && i < m_cells.size() ? int(m_cells[i].pixel_y) : 0;
}

void game_field_match3::highlight_cell_at(int px, int py, intptr_t value) {
    int x, y;
    if (!cell_at_pixel(px, py, &x, &y))
        return;
    // A hit from cell_at_pixel means the cell is on the board, so no null check is needed. The
    // highlight stays until clear_cell_highlights resets it.
    match3_cell* c = cell(x, y);
    c->highlight = true;
    c->highlight_value = value;
}

bool game_field_match3::is_exploded_at(int px, int py) {
    int x, y;
    return cell_at_pixel(px, py, &x, &y) && cell(x, y)->exploded;
}

bool game_field_match3::is_letter_at(int px, int py) {
    int x, y;
    return cell_at_pixel(px, py, &x, &y) && cell(x, y)->letter > 0;
}

bool game_field_match3::hit_cell_below_at(int px, int py, int* out_x, int* out_y, bool fire) {
    if (!out_x || !out_y)
        return false;
    *out_x = *out_y = 0;
    int x, y;
    // Row 0 is the bottom row and has nothing below it. The hit test must come first, as it fills
    // in y.
    if (!cell_at_pixel(px, py, &x, &y) || y == 0)
        return false;
    // The activation may be refused, for a stone or an empty cell for instance; the position is
    // still reported and the result is still true.
    if (fire)
        activate_cell(x, y - 1, true, false);
    const match3_cell* below = cell(x, y - 1);
    *out_x = int(below->pixel_x);
    *out_y = int(below->pixel_y);
    return true;
}

void game_field_match3::activate_cell_at(int px, int py, int stamp) {
    int x, y;
    // This takes the busy variant, so stones are activated as well.
    if (cell_at_pixel(px, py, &x, &y))
        activate_cell_busy(x, y, stamp != 0);
}

void game_field_match3::get_field_rect(int* left, int* top, int* right, int* bottom) {
    if (!left || !top || !right || !bottom || m_cells.size() == 0)
        return;
    // The first stored cell supplies the left and bottom edges and the last one the right and top,
    // so the result depends on the storage order of m_cells. On an empty board the outputs stay
    // untouched.
    const match3_cell& first = m_cells[0];
    const match3_cell& last = m_cells[m_cells.size() - 1];
    *left = int(pixel_x_of(first.base_x + m_total_sx));
    *bottom = int(pixel_y_of(first.base_y - m_total_sy));
    *right = int(pixel_x_of(last.base_x + m_total_sx));
    *top = int(pixel_y_of(last.base_y - m_total_sy));
}

void game_field_match3::clear_cell_highlights() {
    for (int i = 0; i < m_cells.size(); ++i) {
        m_cells[i].highlight = false;
        m_cells[i].highlight_value = 0;
    }
}

bool game_field_match3::has_letters() {
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].letter > 0)
            return true;
    return false;
}

void game_field_match3::get_first_letter_cell(int* out_x, int* out_y) {
    if (!out_x || !out_y)
        return;
    *out_x = *out_y = 0;
    // First means first in storage order. Without a letter the outputs stay 0, 0; has_letters
    // tells the two cases apart.
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].letter > 0) {
            *out_x = int(m_cells[i].pixel_x);
            *out_y = int(m_cells[i].pixel_y);
            return;
        }
}

void game_field_match3::get_nearest_letter_cell(int px, int py, int* out_x, int* out_y) {
    if (!out_x || !out_y)
        return;
    *out_x = *out_y = 0;
    int best = 99999999;
    for (int i = 0; i < m_cells.size(); ++i) {
        const match3_cell& c = m_cells[i];
        if (c.letter <= 0)
            continue;
        const int dx = int(float(px) - c.pixel_x);
        const int dy = int(float(py) - c.pixel_y);
        // The squares are summed as doubles so that large offsets cannot overflow an int. The
        // distance is cut to whole pixels: offsets (3, 4) and (5, 3) both give 5.
        const int d = int(std::sqrt(double(dx) * dx + double(dy) * dy));
        // The strict comparison lets the earlier cell in m_cells win a tie.
        if (d < best) {
            best = d;
            *out_x = int(c.pixel_x);
            *out_y = int(c.pixel_y);
        }
    }
}

bool game_field_match3::is_any_cell_in_motion() {
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
            if (is_cell_in_motion(x, y))
                return true;
    return false;
}

bool game_field_match3::is_any_cell_activated() {
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].activated)
            return true;
    return false;
}

bool game_field_match3::is_any_cell_removing() {
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].dropping)
            return true;
    return false;
}

bool game_field_match3::is_any_cell_pending() {
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].frozen)
            return true;
    return false;
}

bool game_field_match3::has_stone_or_lock() {
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].stone || m_cells[i].lock > 0)
            return true;
    return false;
}

bool game_field_match3::has_lock() {
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].lock > 0)
            return true;
    return false;
}

void game_field_match3::debug_cycle_object() {
    // Wraps after the last bonus type: with three types the index runs 0, 1, 2, 0.
    if (++m_debug_object >= m_bonus_types.size())
        m_debug_object = 0;
}

void game_field_match3::debug_cycle_colour() {
    // Colours run from 2 to m_brick_qty inclusive: with a quantity of 5 the cycle is 2, 3, 4, 5,
    // 2.
    if (++m_debug_colour > m_brick_qty)
        m_debug_colour = 2;
}

// Puzzle boards take negative colours too: the cell is then empty.
void game_field_match3::set_cell_colour(int x, int y, int colour, int letter) {
    // A refused colour leaves the letter unchanged too.
    match3_cell* c = cell(x, y);
    if (!c || colour > m_brick_qty || (!m_puzzle_mode && colour < 0))
        return;
    c->colour = colour;
    c->letter = letter;
    if (m_puzzle_mode && colour < 0)
        c->empty = true;
}

// The flag tells refills from other callers; the board treats both alike.
void game_field_match3::start_cell_removal(int x, int y, bool /*flag*/) {
    match3_cell* c = cell(x, y);
    // A cell already moving, dropping or falling is left alone, so a second call cannot reset its
    // drop offset halfway.
    if (!c || is_cell_in_motion(x, y))
        return;
    c->dropping = true;
    c->drop_offset = m_fall_shift;
    c->hidden = false;
}

void game_field_match3::activate_cell(int x, int y, bool stamp, bool skip_letter) {
    match3_cell* c = cell(x, y);
    if (!c || c->empty || c->activated || c->stone || (skip_letter && c->letter > 0))
        return;
    // The flags are set before chain_bonus runs, so if the chain comes back to this cell the check
    // above ends it. Without a stamp the activation time is 0.
    c->activated = true;
    c->explosion_pending = true;
    c->activate_time = stamp ? now() : 0.0f;
    chain_bonus(x, y);
}

// Unlike activate_cell, this accepts stones and letters alike and also marks the cell busy. Empty
// or already activated cells are still refused.
void game_field_match3::activate_cell_busy(int x, int y, bool stamp) {
    match3_cell* c = cell(x, y);
    if (!c || c->empty || c->activated)
        return;
    c->activated = true;
    c->explosion_pending = true;
    c->activate_time = stamp ? now() : 0.0f;
    c->busy = true;
    chain_bonus(x, y);
}
