// The table screen: cells over a grid, the caption column that scrolls only up and down, the
// level ruler that scrolls only sideways, and the hot cell under the pointer found on the way.
#include <algorithm>

#include "editor/level_editor_screen.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "shell/app/app.h"

namespace {

const Sexy::Color black(0, 0, 0, 255);
const Sexy::Color white(255, 255, 255, 255);
const Sexy::Color grid_grey(200, 200, 200, 255);
const Sexy::Color selected_green(0, 245, 0, 65);
const Sexy::Color ruler_green(0, 245, 0, 20);
// Very faint because it is laid on twice, once for the hot column and once for the hot row, so the
// cell where they cross comes out darker.
const Sexy::Color hot_shade(0, 0, 0, 8);
const Sexy::Color mark_grey(0, 0, 0, 65);
const Sexy::Color key_red(255, 0, 0, 255);

const char* const corner_parameter = "\xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0";
const char* const corner_level = "\xF3\xF0\xEE\xE2\xE5\xED\xFC";

// A draw offset: the scroll with the drag, held within [lowest, 0].
int draw_offset(float scroll, int drag, float lowest) {
    // Uses the same bounds as clamp_scroll, so the table does not jump when a drag ends and is
    // added to the scroll. With a lowest value of -1650, scroll -100 and drag 40 give -60, while
    // drag 150 gives 50 and is held at 0.
    int offset = int(scroll + float(drag));
    if (offset < int(lowest))
        offset = int(lowest);
    return std::min(offset, 0);
}

} // namespace

int level_editor_screen::column_left(int column) const {
    // Valid only after draw_table has set m_draw_dx for the frame. With the grid at 10, captions
    // 150 wide, offset -100 and columns of 50, column 3 starts at 210. Passing the column count
    // gives the right edge of the last column.
    return m_grid_x + m_caption_w + m_draw_dx + column * m_column_w;
}

int level_editor_screen::row_top(int row) const {
    // Passing the next row's index gives the bottom of a row, which is how the text baselines are
    // found.
    return m_grid_y + m_draw_dy + row * m_row_h;
}

void level_editor_screen::draw(Sexy::Graphics* g) {
    if (!g || !interface() || !m_font)
        return;
    if (current_group() == table_group)
        draw_table(g);
    else if (current_group() == preview_group)
        m_preview.draw(g, m_font.get(), m_app->mWidth, m_app->mHeight);
    // The key marks sit at the bottom edge of the window, outside the grid, so no clip from the
    // screen above may remain.
    g->ClearClipRect();
    g->SetFont(m_font.get());
    g->SetColor(key_red);
    if (m_ctrl_down)
        g->DrawString("ctrlPressed_", 0, m_app->mHeight);
    if (m_alt_down)
        g->DrawString("altPressed_", 150, m_app->mHeight);
}

void level_editor_screen::draw_table(Sexy::Graphics* g) {
    g->ClearClipRect();
    g->SetColor(white);
    g->FillRect(0, 0, m_app->mWidth, m_app->mHeight);
    g->SetDrawMode(Sexy::Graphics::DRAWMODE_NORMAL);
    g->SetColor(black);
    g->SetFont(m_font.get());
    // The hot cell is found anew by each table drawing, in draw_cells or draw_ruler, and the mouse
    // code reads what the last drawing left. A click therefore acts on the cell that was on screen
    // under the pointer.
    m_hot_column = m_hot_row = -1;
    // Both offsets must be set before the calls below, since column_left and row_top build every
    // position from them.
    m_draw_dx = draw_offset(m_scroll_x, m_drag_dx, m_min_scroll_x);
    m_draw_dy = draw_offset(m_scroll_y, m_drag_dy, m_min_scroll_y);
    for (int c = 0; c < m_table.column_count(); ++c)
        draw_cells(g, c);
    draw_grid(g);
    draw_captions(g);
    draw_ruler(g);
    draw_corner(g);
    const int L = m_grid_x, T = m_grid_y, W = m_grid_w, H = m_grid_h, RH = m_row_h;
    // Drawn after draw_corner, which has cleared the clip; a clip left from the ruler would cut
    // these border lines away.
    g->DrawLineAA(L + W, T - RH, L + W, T + H);
    g->DrawLineAA(L, T + H, L + W, T + H);
}

void level_editor_screen::draw_cells(Sexy::Graphics* g, int c) {
    const int L = m_grid_x, T = m_grid_y, W = m_grid_w, H = m_grid_h, RH = m_row_h, CW = m_caption_w,
              CWD = m_column_w;
    const int left = column_left(c);
    g->ClearClipRect();
    if (c == m_selected_level) {
        // Clipped to start right of the captions, so a selected column scrolled partly under them
        // does not tint them. It is painted before the texts, which stay on top.
        g->SetClipRect(L + CW, T - RH, W - CW, H + RH);
        g->SetColor(selected_green);
        g->FillRect(left, T - RH, CWD, H + RH);
        g->SetColor(black);
    }
    // Only the visible cell area takes the pointer: a cell scrolled under the ruler or the
    // captions is never clicked through them.
    const bool pointer_in_cells = m_mouse_x >= L + CW && m_mouse_x < L + W && m_mouse_y >= T && m_mouse_y < T + H;
    for (int r = 0; r < m_table.row_count(); ++r) {
        const int x = left + 2, y = row_top(r) + 2, w = CWD - 2, h = RH - 2;
        // Skips cells well outside the grid. The test is slightly generous, so a cell just out of
        // sight can pass and is cut to nothing by the clip below.
        if (x < L + CW - CWD || x > L + W || y < T - RH || y > T + H)
            continue;
        // The ranges take the first pixel and leave out the one after the last, so neighbours
        // never both match: a column at 160 that is 50 wide takes 161 to 210 and the next starts
        // at 211.
        if (pointer_in_cells && m_mouse_x >= x - 1 && m_mouse_x < x - 1 + CWD && m_mouse_y >= y - 1 &&
            m_mouse_y < y - 1 + RH) {
            g->SetColor(hot_shade);
            g->SetClipRect(L + CW, T - RH, W - CW, H + RH);
            g->FillRect(x - 1, T - RH, CWD - 1, H + RH);
            // The row's shade starts at the grid's left edge so that it also covers the caption,
            // unlike the column's.
            g->SetClipRect(L, T, W, H);
            g->FillRect(L, y - 1, W, RH - 1);
            g->SetColor(black);
            m_hot_column = c;
            m_hot_row = r;
            // begin_edit places the edit widget from this corner.
            m_hot_x = x - 1;
            m_hot_y = y - 1;
        }
        const int cut_x = std::max(x, L + CW), cut_y = std::max(y, T);
        // Held at zero for a cell wholly under the captions: with cells starting at 160, a column
        // at 109 of width 50 has its inside end at 159, which would give -1.
        const int cut_w = std::max(std::min(x + w, L + W) - cut_x, 0), cut_h = std::max(std::min(y + h, T + H) - cut_y, 0);
        g->SetClipRect(cut_x, cut_y, cut_w, cut_h);
        const level_param_row& row = m_table.rows()[r];
        const std::string& text = m_table.text(c, r);
        // Centres the text by its measured width: 20 pixels of text in a column of 50 start 15
        // pixels from its left.
        const int text_x = left + CWD / 2 - m_font->StringWidth(text) / 2, baseline = row_top(r + 1) - 5;
        switch (row.type) {
        case level_param_row::flag:
            // The mark means exactly the first toggle value; any other text, an empty one
            // included, leaves the cell blank.
            if (text == std::to_string(row.toggle_first)) {
                g->SetColor(mark_grey);
                g->FillRect(cut_x + 4, cut_y + 4, cut_w - 8, cut_h - 8);
            }
            break;
        case level_param_row::choice:
            // The lowest value counts as unset and is left blank: with a minimum of 0, a 0 shows
            // nothing and a 2 shows as white text on a grey box.
            if (text != std::to_string(row.min_value)) {
                g->SetColor(mark_grey);
                g->FillRect(cut_x + 4, cut_y + 4, cut_w - 8, cut_h - 8);
                g->SetColor(white);
                g->DrawString(text, text_x, baseline);
            }
            break;
        default:
            g->DrawString(text, text_x, baseline);
            break;
        }
        // Number and text cells draw without choosing a colour, so black has to be restored for
        // the next one.
        g->SetColor(black);
    }
}

void level_editor_screen::draw_grid(Sexy::Graphics* g) {
    const int L = m_grid_x, T = m_grid_y, W = m_grid_w, H = m_grid_h, CW = m_caption_w;
    const int columns = m_table.column_count(), rows = m_table.row_count();
    // One pixel wider and higher than the area, so that lines lying exactly on its right and
    // bottom edges are kept.
    g->SetClipRect(L + CW, T, W - CW + 1, H + 1);
    g->SetColor(grid_grey);
    for (int c = 0; c <= columns; ++c)
        g->DrawLineAA(column_left(c), row_top(0), column_left(c), row_top(rows));
    for (int r = 0; r <= rows; ++r)
        g->DrawLineAA(column_left(0), row_top(r), column_left(columns), row_top(r));
    g->SetClipRect(L, T, W + 1, H + 1);
    for (int r = 0; r < rows; ++r) {
        const level_param_row& row = m_table.rows()[r];
        // A negative red value means the row has no tint of its own.
        if (row.color_r < 0)
            continue;
        g->SetColor(Sexy::Color(row.color_r, row.color_g, row.color_b, 20));
        g->FillRect(L, row_top(r), W, m_row_h);
    }
}

void level_editor_screen::draw_captions(Sexy::Graphics* g) {
    const int L = m_grid_x, T = m_grid_y, H = m_grid_h, CW = m_caption_w;
    const int rows = m_table.row_count();
    g->SetColor(black);
    // Only row_top carries a scroll offset here; the horizontal positions are fixed, which keeps
    // the captions in place when the table moves sideways.
    g->SetClipRect(L, T, CW + 1, H + 1);
    for (int r = 0; r < rows; ++r) {
        g->DrawString(m_table.rows()[r].caption, L + 5, row_top(r + 1) - 5);
        g->DrawLineAA(L, row_top(r), L + CW, row_top(r));
    }
    g->DrawLineAA(L, row_top(rows), L + CW, row_top(rows));
    g->DrawLineAA(L, row_top(0), L, row_top(rows));
    g->DrawLineAA(L + CW, row_top(0), L + CW, row_top(rows));
}

void level_editor_screen::draw_ruler(Sexy::Graphics* g) {
    const int L = m_grid_x, T = m_grid_y, W = m_grid_w, H = m_grid_h, RH = m_row_h, CW = m_caption_w,
              CWD = m_column_w;
    const int columns = m_table.column_count();
    g->SetClipRect(L + CW, T - RH, W - CW + 1, RH + 1);
    g->SetColor(ruler_green);
    g->FillRect(L + CW, T - RH, W - CW + 1, RH + 1);
    g->SetColor(black);
    for (int c = 0; c < columns; ++c) {
        const int left = column_left(c);
        // The vertical limits match the ruler test in click_table. Only the column becomes hot;
        // the row stays -1 because the cells take the pointer only below this strip.
        if (m_mouse_x > left && m_mouse_x < left + CWD && m_mouse_y > T - RH && m_mouse_y < T) {
            g->SetClipRect(L + CW, T - RH, W - CW, H + RH);
            g->SetColor(ruler_green);
            g->FillRect(left, T - RH, CWD, H + RH);
            g->SetColor(black);
            // The clip was widened to shade the whole column and must shrink back before the
            // numbers are drawn, or those of columns scrolled sideways could show outside the
            // strip.
            g->SetClipRect(L + CW, T - RH, W - CW + 1, RH + 1);
            m_hot_column = c;
        }
        const std::string number = std::to_string(c);
        g->DrawString(number, left + CWD / 2 - m_font->StringWidth(number) / 2, T - 5);
        g->DrawLineAA(left, T - RH, left, T);
    }
    g->DrawLineAA(column_left(columns), T - RH, column_left(columns), T);
    g->DrawLineAA(column_left(0), T - RH, column_left(columns), T - RH);
    g->DrawLineAA(column_left(0), T, column_left(columns), T);
}

void level_editor_screen::draw_corner(Sexy::Graphics* g) {
    const int L = m_grid_x, T = m_grid_y, RH = m_row_h, CW = m_caption_w;
    g->ClearClipRect();
    g->DrawLineAA(L, T - RH, L + CW, T - RH);
    g->DrawLineAA(L, T, L + CW, T);
    g->DrawLineAA(L, T - RH, L, T);
    g->DrawLineAA(L + CW, T - RH, L + CW, T);
    // The diagonal splits the corner box in two: one label goes in the lower left half, the other,
    // aligned to the right by its width, in the upper right.
    g->DrawLineAA(L, T - RH, L + CW, T);
    g->DrawString(corner_parameter, L + 2, T - 2);
    g->DrawString(corner_level, L + CW - m_font->StringWidth(corner_level) - 2, T - RH + m_font->GetHeight() - 5);
}
