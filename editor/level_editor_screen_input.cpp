// The mouse on the editor's screens, and the edit widget that edits one cell with the checks
// that keep a level file readable.
#include <cerrno>
#include <cstdlib>

#include "editor/level_editor_screen.h"
#include "platform/controls/EditWidget.h"
#include "platform/widgets/WidgetManager.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"

namespace {

constexpr int key_enter = 13;
constexpr int key_escape = 27;
constexpr int left_button = 0;
constexpr int right_button = 1;

const char* const forbidden_characters_message =
    "\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5 \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xE0 \xED\xE5 \xEC\xEE\xE6\xE5\xF2 "
    "\xF1\xEE\xE4\xE5\xF0\xE6\xE0\xF2\xFC \xF1\xE8\xEC\xE2\xEE\xEB\xFB <> \xE8\xEB\xE8 \xE4\xE2\xEE\xE9\xED\xFB\xE5 "
    "\xEA\xE0\xE2\xFB\xF7\xEA\xE8";
const char* const digits_only_message =
    "\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5 \xF7\xE8\xF1\xEB\xEE\xE2\xEE\xE3\xEE \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xE0 "
    "\xEC\xEE\xE6\xE5\xF2 \xF1\xEE\xF1\xF2\xEE\xFF\xF2\xFC \xF2\xEE\xEB\xFC\xEA\xEE \xE8\xE7 \xF6\xE8\xF4\xF0.";
const char* const float_digits_only_message =
    "\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5 \xF7\xE8\xF1\xEB\xEE\xE2\xEE\xE3\xEE \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xE0 \xF1 "
    "\xEF\xEB\xE0\xE2\xE0\xFE\xF9\xE5\xE9 \xF2\xEE\xF7\xEA\xEE\xE9 \xEC\xEE\xE6\xE5\xF2 \xF1\xEE\xF1\xF2\xEE\xFF\xF2\xFC "
    "\xF2\xEE\xEB\xFC\xEA\xEE \xE8\xE7 \xF6\xE8\xF4\xF0 \xE8 \xF1\xE8\xEC\xE2\xEE\xEB\xE0 \xF2\xEE\xF7\xEA\xE8.";

// Takes the numbers as finished text, so integer and real rows can each show value and limits in
// their own format.
std::string range_message(const std::string& value, const std::string& low, const std::string& high) {
    return "\xC2\xFB \xE2\xE2\xE5\xEB\xE8 \xED\xE5\xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xEE\xE5 \xE7\xED\xE0\xF7\xE5\xED\xE8\xE5 "
           "\xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xE0 \xF0\xE0\xE2\xED\xEE\xE5 " +
           value +
           "\n\xC4\xEB\xFF \xFD\xF2\xEE\xE3\xEE \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xE0 \xE4\xEE\xEF\xF3\xF1\xF2\xE8\xEC\xFB "
           "\xE7\xED\xE0\xF7\xE5\xED\xE8\xFF \xE2 \xE8\xED\xF2\xE5\xF0\xE2\xE0\xEB\xE5 \xEE\xF2 " +
           low + " \xE4\xEE " + high;
}

bool only_characters(const std::string& text, const char* allowed) {
    // An empty text passes, so an emptied number cell goes on to be parsed as 0 and is then judged
    // by the row's range.
    return text.find_first_not_of(allowed) == std::string::npos;
}

std::string six_digits(double value) {
    // Six significant digits without trailing zeros: 2.50 becomes 2.5 and 0.1234567 becomes
    // 0.123457.
    return rt::format("%g", value);
}

} // namespace

std::string level_editor_screen::check_edit(const level_param_row& row, const std::string& typed, std::string& stored) {
    // Applies to every row type and comes before stored is touched.
    if (typed.find_first_of("<>\"") != std::string::npos)
        return forbidden_characters_message;
    // This is the final result for a text row. For number rows it is replaced only on success, so
    // a caller must look at the returned message before using stored.
    stored = typed;
    if (row.is_numeric()) {
        if (!only_characters(typed, "0123456789-"))
            return digits_only_message;
        // The value is the text's leading integer; a number too long for any limit is out of
        // range rather than undefined, and the cell keeps the value in plain decimal.
        errno = 0;
        // Parsing stops at the first character that does not fit: 12-3 gives 12 and a lone minus
        // gives 0, and that number, not the typed text, is what the cell keeps.
        const long long v = std::strtoll(typed.c_str(), nullptr, 10);
        if (errno == ERANGE || v < row.min_value || v > row.max_value)
            return range_message(std::to_string(v), std::to_string(row.min_value), std::to_string(row.max_value));
        stored = std::to_string(v);
    } else if (row.type == level_param_row::real) {
        if (!only_characters(typed, "0123456789-."))
            return float_digits_only_message;
        const float v = float(rt::atof(typed.c_str()));
        // Written as a negated in-range test so that a value which compares false with everything,
        // such as NaN, would be refused too.
        if (!(v >= row.float_min && v <= row.float_max))
            return range_message(six_digits(v), six_digits(row.float_min), six_digits(row.float_max));
        stored = six_digits(v);
    }
    return std::string();
}

void level_editor_screen::mouse_move(int x, int y) {
    m_mouse_x = x;
    m_mouse_y = y;
}

void level_editor_screen::mouse_drag(int x, int y) {
    mouse_move(x, y);
    if (!m_dragging)
        return;
    // Measured from where the button went down, not from the last event: a press at 500, 300 and a
    // pointer now at 440, 330 give -60 and 30. The scroll stays unchanged until the release;
    // drawing adds the two.
    m_drag_dx = int(float(x - m_drag_start_x) * m_drag_scale);
    m_drag_dy = int(float(y - m_drag_start_y) * m_drag_scale);
}

void level_editor_screen::mouse_down(int x, int y, int button, int) {
    mouse_move(x, y);
    if (!m_visible || current_group() != table_group || button != right_button)
        return;
    m_dragging = true;
    m_drag_start_x = x;
    m_drag_start_y = y;
    // The table is about to move under the edit widget, which stays where it was placed, so the
    // typed text is checked and stored first.
    end_edit(true);
}

void level_editor_screen::mouse_up(int x, int y, int button, int clicks) {
    mouse_move(x, y);
    if (!m_visible)
        return;
    const int group = current_group();
    if (group == preview_group && m_app)
        m_preview.toggle_stone_cell(x, y, m_app->mWidth, m_app->mHeight);
    if (group != table_group)
        return;
    click_table(button, clicks);
    // Done after each release over the table, since the click may have changed a cell or stored an
    // edited one.
    m_table.derive_artifact_flags();
}

void level_editor_screen::mouse_wheel(int delta) {
    if (!m_visible || current_group() != table_group)
        return;
    // A positive delta moves the table down, towards its first row: one unit at a frame step of 1
    // is 20 pixels.
    m_scroll_y += frame_step() * m_wheel_factor * float(delta);
    clamp_scroll();
}

void level_editor_screen::click_table(int button, int clicks) {
    if (button == right_button) {
        m_dragging = false;
        // The drag becomes part of the scroll and is zeroed in the same step, so the next drawing
        // gets the same sum: scroll -100 with drag -60 turns into -160 with drag 0.
        m_scroll_x += float(m_drag_dx);
        m_scroll_y += float(m_drag_dy);
        m_drag_dx = m_drag_dy = 0;
        clamp_scroll();
        return;
    }
    if (button != left_button || clicks != 1)
        return;
    // A click in the ruler strip selects the hot column; beyond the last column that is -1, which
    // clears the selection.
    if (m_mouse_y > m_grid_y - m_row_h && m_mouse_y < m_grid_y)
        m_selected_level = m_hot_column;
    else if (m_hot_column >= 0 && m_hot_column < m_table.column_count() && m_hot_row >= 0 &&
             m_hot_row < m_table.row_count())
        click_cell(m_hot_column, m_hot_row);
    else
        end_edit(true);
}

void level_editor_screen::click_cell(int column, int row_index) {
    const level_param_row& row = m_table.rows()[row_index];
    switch (row.type) {
    case level_param_row::flag: {
        const std::string first = std::to_string(row.toggle_first), second = std::to_string(row.toggle_second);
        // Any text other than the first value turns into the first: with 1 and 0 as the pair, 1
        // becomes 0, while 0 or an empty text becomes 1.
        m_table.set_text(column, row_index, m_table.text(column, row_index) == first ? second : first);
        // With Alt held the click splits the row: for column 5, columns 0 to 4 get the second
        // value and those from 6 on the first, while column 5 itself has only been toggled.
        if (m_alt_down)
            for (int c = 0; c < m_table.column_count(); ++c)
                if (c != column)
                    m_table.set_text(c, row_index, c < column ? second : first);
        end_edit(true);
        break;
    }
    case level_param_row::integer:
    case level_param_row::choice:
        if (row.click_cycles) {
            // Widened before adding one, so the largest int cannot overflow. With a range of 0 to
            // 3, a 3 becomes 4 and wraps to 0; Ctrl goes straight to the minimum.
            long long n = static_cast<long long>(m_table.int_value(column, row_index)) + 1;
            if (n > row.max_value || m_ctrl_down)
                n = row.min_value;
            m_table.set_text(column, row_index, std::to_string(n));
            break;
        }
        [[fallthrough]];
    case level_param_row::text:
    case level_param_row::real:
        // The previous edit has to be stored first, because begin_edit overwrites the widget's
        // text and the record of which cell it belongs to.
        end_edit(true);
        begin_edit();
        break;
    default:
        break;
    }
}

Sexy::EditWidget* level_editor_screen::edit_widget() const {
    gui* ui = interface();
    // The result is also null when the widget with this id is of another type; begin_edit and
    // end_edit then do nothing.
    return ui ? dynamic_cast<Sexy::EditWidget*>(ui->get_widget(edit_widget_id)) : nullptr;
}

void level_editor_screen::begin_edit() {
    Sexy::EditWidget* widget = edit_widget();
    if (!widget)
        return;
    if (m_hot_column < 0 || m_hot_column >= m_table.column_count() || m_hot_row < 0 || m_hot_row >= m_table.row_count()) {
        end_edit(false);
        return;
    }
    // One pixel larger on the left and top, so the widget covers the grid lines too: a column at
    // 160 of width 50 has its hot corner at 161, and the widget spans 160 to 210.
    widget->Resize(m_hot_x - 1, m_hot_y - 1, m_column_w + 1, m_row_h + 1);
    widget->SetText(m_table.text(m_hot_column, m_hot_row), true);
    interface()->set_widget_disabled(edit_widget_id, false);
    interface()->set_widget_visible(edit_widget_id, true);
    if (m_app && m_app->mWidgetManager)
        m_app->mWidgetManager->SetFocus(widget);
    // The cell is remembered apart from the hot one, which follows the pointer while the user
    // types.
    m_edit_column = m_hot_column;
    m_edit_row = m_hot_row;
}

void level_editor_screen::end_edit(bool commit) {
    Sexy::EditWidget* widget = edit_widget();
    if (!widget)
        return;
    const bool cell = m_edit_column >= 0 && m_edit_column < m_table.column_count() && m_edit_row >= 0 &&
                      m_edit_row < m_table.row_count();
    // The edited cell's indices are not reset afterwards, so it is the widget being visible and
    // enabled that marks an open edit and keeps a finished one from being stored again.
    if (commit && cell && widget->mVisible && !widget->mDisabled) {
        std::string stored;
        const std::string message = check_edit(m_table.rows()[m_edit_row], widget->mString, stored);
        // A refused text leaves the cell as it was, and the edit is closed all the same.
        if (message.empty())
            m_table.set_text(m_edit_column, m_edit_row, stored);
        else
            popup(message);
    }
    interface()->set_widget_disabled(edit_widget_id, true);
    interface()->set_widget_visible(edit_widget_id, false);
    if (m_app && m_app->mWidgetManager)
        m_app->mWidgetManager->SetFocus(game());
}

bool level_editor_screen::allow_key(int id, int key) {
    // Enter stores the text after the check and Escape drops it.
    if (id == edit_widget_id && key == key_enter)
        end_edit(true);
    else if (id == edit_widget_id && key == key_escape)
        end_edit(false);
    return true;
}
