/*
 * Runs the editor's screens: it opens and closes them, scrolls the table, saves the levels and
 * starts one for play. Keys and buttons arrive through key_down and button_depress, change the
 * scroll or switch interface groups, and finish by clamping the scroll. show remembers the group
 * that was current and hide brings it back, so the two work as a pair around m_saved_group and
 * m_hid_play_group. The scroll values are zero or negative pixel offsets that the drawing code
 * adds to the cell positions. Starting a level needs a selected column, and happens after the
 * saving has recomputed the snapshots and hide has restored the groups.
 */
#include "editor/level_editor_screen.h"

#include <algorithm>

#include "fields/game_field.h"
#include "fields/quest_str.h"
#include "platform/graphics/ImageFont.h"
#include "platform/widgets/WidgetManager.h"
#include "platform/app/rt.h"
#include "shell/overlay/after_render.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/profiles/profile_manager.h"

namespace {

// The editor's key codes.
enum key : int {
    key_backspace = 8,
    key_ctrl = 17,
    key_alt = 18,
    key_page_up = 33,
    key_page_down = 34,
    key_end = 35,
    key_home = 36,
    key_arrow_left = 37,
    key_arrow_up = 38,
    key_arrow_right = 39,
    key_arrow_down = 40,
    key_insert = 45,
};

// The editor's buttons.
enum button : int {
    button_column_width = -32010,
    button_hide = -32009,
    button_save = -12345,
    button_save_and_play = -12347,
    button_preview = -100,
    button_close_preview = -33000,
    button_save_map = -33002,
    button_clear_map = -33003,
    button_play_from_preview = -33001,
    button_close_from_preview = -33004,
    button_row_up = -12344,
    button_row_down = -12343,
    button_page_left = -12342,
    button_page_right = -12341,
};

const char* const no_level_message =
    "\xD3\xF0\xEE\xE2\xE5\xED\xFC \xED\xE5 \xE2\xFB\xE1\xF0\xE0\xED!\n"
    "\xCD\xF3\xE6\xED\xEE \xEA\xEB\xE8\xEA\xED\xF3\xF2\xFC \xEC\xFB\xF8\xFC\xFE \xEF\xEE \xEB\xE8\xED\xE5\xE9\xEA\xE5 \xF1 "
    "\xED\xEE\xEC\xE5\xF0\xE0\xEC\xE8 \xF3\xF0\xEE\xE2\xED\xE5\xE9,\n"
    "\xF7\xF2\xEE\xE1\xFB \xF1\xF2\xEE\xEB\xE1\xE5\xF6 \xF3\xF0\xEE\xE2\xED\xFF \xE1\xFB\xEB \xEF\xEE\xE4\xF1\xE2\xE5\xF7\xE5\xED "
    "\xE7\xE5\xEB\xB8\xED\xFB\xEC \xF6\xE2\xE5\xF2\xEE\xEC.";

// The widest text of a list in the font, in pixels.
template <class Texts>
int widest(const Sexy::Font& font, const Texts& texts) {
    // Starting from zero makes an empty list measure 0, so the constructor's extra 10 pixels are
    // then the whole width.
    int w = 0;
    for (const std::string& text : texts)
        w = std::max(w, font.StringWidth(text));
    return w;
}

} // namespace

level_editor_screen::level_editor_screen(Sexy::app* app)
    : m_app(app), m_preview(app ? app->get_resource_registry() : nullptr) {
    auto font = std::make_unique<Sexy::ImageFont>(app, font_file);
    // Without a valid font m_font stays empty: draw then shows nothing and the row height stays 0,
    // but the level files are still read and can still be saved.
    if (font->IsValid())
        m_font = std::move(font);
    m_table.read_levels();
    m_snapshots.compute(m_table);
    if (m_font) {
        std::vector<std::string> captions;
        for (const level_param_row& row : m_table.rows())
            captions.push_back(row.caption);
        // The 10 pixels are the caption's margins: draw_captions starts the text 5 pixels from the
        // left edge, which leaves 5 on the right.
        m_caption_w = widest(*m_font, captions) + 10;
        m_row_h = m_font->GetHeight() + 10;
        int cells = 0;
        for (const level_column& column : m_table.columns())
            cells = std::max(cells, widest(*m_font, column.values));
        // The wide column fits the longest value of the table, up to a limit: a longest text of 63
        // pixels gives 73, one of 240 gives 200.
        m_wide_w = std::min(cells + 10, 200);
    }
    m_column_w = m_narrow_w;
    // The lowest scroll is the room for cells less the width of all columns. With captions 154
    // wide, 850 pixels are left of the 1004; 50 columns of 50 need 2500, so the limit is -1650 and
    // the last column then ends at the grid's right edge.
    m_min_scroll_x = float((m_grid_w - m_caption_w) - m_table.column_count() * m_column_w);
    m_min_scroll_y = float(m_grid_h - m_table.row_count() * m_row_h);
}

level_editor_screen::~level_editor_screen() = default;

Sexy::game* level_editor_screen::game() const {
    return m_app ? m_app->get_game() : nullptr;
}

gui* level_editor_screen::interface() const {
    Sexy::game* g = game();
    return g ? g->get_gui() : nullptr;
}

// Without an interface the result is -1, which equals neither the table group nor the preview
// group, so drawing and mouse code do nothing for it.
int level_editor_screen::current_group() const {
    gui* ui = interface();
    return ui ? ui->get_group() : -1;
}

// The editor's texts are Windows-1251 whatever code page the game's own texts use, so the
// message box reads its text in that code page.
void level_editor_screen::popup(const std::string& text) const {
    if (!m_app)
        return;
    // Kept as a string of its own before the locale changes, so that the same setting can be put
    // back once the popup call returns.
    const std::string previous = rt::setlocale_ctype(nullptr);
    rt::setlocale_ctype(".1251");
    m_app->Popup(text);
    rt::setlocale_ctype(previous.c_str());
}

// Shown and enabled always change together here. The interface pointer is used untested, so a
// caller must have made sure of it first, as show, hide and button_depress do.
void level_editor_screen::set_groups_shown(std::initializer_list<int> groups, bool shown) const {
    gui* ui = interface();
    for (int group : groups) {
        ui->set_group_visible(group, shown);
        ui->set_group_disabled(group, !shown);
    }
}

void level_editor_screen::show() {
    gui* ui = interface();
    if (!ui)
        return;
    // Must be read before the groups are switched below, because hide shows this group again.
    m_saved_group = ui->get_group();
    // The play group is hidden only when it is nearly or fully faded in, and the flag records
    // that, so hide does not bring up a group that show left alone.
    if (ui->get_group_fade(Sexy::game::play_group) > 0.9f) {
        m_hid_play_group = true;
        ui->set_group_visible(Sexy::game::play_group, false);
    }
    set_groups_shown({m_saved_group}, false);
    set_groups_shown({table_group}, true);
    end_edit(false);
    // The pointer is passed on only while the table is shown: start from where it is now, not
    // from where it last was, or the edge scrolling would act on an old place.
    if (m_app->mWidgetManager)
        mouse_move(m_app->mWidgetManager->mLastMouseX, m_app->mWidgetManager->mLastMouseY);
    m_app->SetCustomCursorsEnabled(false);
    ui->set_mouse_ps(false);
    if (game_field* field = game()->get_field())
        if (quest_str* letters = field->get_quest_str())
            letters->stop_effects();
    m_visible = true;
}

void level_editor_screen::hide() {
    gui* ui = interface();
    if (!ui)
        return;
    end_edit(false);
    // Runs whether or not a preview is open, so release has to accept being called with nothing
    // loaded, or twice in a row as when the preview is closed straight out of the editor.
    m_preview.release();
    set_groups_shown({table_group, preview_group}, false);
    set_groups_shown({m_saved_group}, true);
    if (m_hid_play_group) {
        ui->set_group_visible(Sexy::game::play_group, true);
        m_hid_play_group = false;
    }
    if (Sexy::after_render* overlay = game()->get_after_render())
        overlay->clear_lines();
    if (profile_manager* profiles = m_app->get_profile_manager())
        profiles->apply_settings();
    m_visible = false;
}

void level_editor_screen::clamp_scroll() {
    // The upper limit is applied last, so it wins when the table is smaller than the grid: with a
    // lowest value of 200 the scroll is raised to 200 and then cut to 0, which pins the table to
    // the top left.
    m_scroll_x = std::min(std::max(m_scroll_x, m_min_scroll_x), 0.0f);
    m_scroll_y = std::min(std::max(m_scroll_y, m_min_scroll_y), 0.0f);
}

float level_editor_screen::frame_step() const {
    const float dt = m_app ? m_app->get_game_dt() : 0.0f;
    return dt > 0.0f ? dt : 1.0f;
}

void level_editor_screen::update(float) {
    // During a drag the offset belongs to the mouse, so the edges must not move the scroll as
    // well.
    if (!m_visible || m_dragging || !m_app)
        return;
    const int w = m_app->mWidth, h = m_app->mHeight;
    const struct {
        bool at_edge;
        float& scroll;
        float step;
    } edges[] = {
        {m_mouse_x < 3, m_scroll_x, m_edge_step},
        {m_mouse_x >= w - 3, m_scroll_x, -m_edge_step},
        {m_mouse_y < 3, m_scroll_y, m_edge_step},
        {m_mouse_y >= h - 3, m_scroll_y, -m_edge_step},
    };
    for (const auto& edge : edges)
        if (edge.at_edge) {
            edge.scroll += edge.step;
            // The edit widget was placed over its cell once, in begin_edit, and does not follow
            // the table, so the edit is closed and its typed text dropped.
            end_edit(false);
        }
    clamp_scroll();
}

void level_editor_screen::key_down(int key) {
    const float step = frame_step();
    switch (key) {
    case key_backspace:
        if (m_visible)
            hide();
        else
            show();
        break;
    case key_ctrl: m_ctrl_down = true; break;
    case key_alt: m_alt_down = true; break;
    case key_page_up: m_scroll_y = 0.0f; break;
    case key_page_down: m_scroll_y = m_min_scroll_y; break;
    case key_end: m_scroll_x = m_min_scroll_x; break;
    case key_home: m_scroll_x = 0.0f; break;
    case key_arrow_left: m_scroll_x += step * m_key_speed_x; break;
    case key_arrow_up: m_scroll_y += step * m_key_speed_y; break;
    case key_arrow_right: m_scroll_x -= step * m_key_speed_x; break;
    case key_arrow_down: m_scroll_y -= step * m_key_speed_y; break;
    // Half of the lowest scroll shows the middle columns: a limit of -1650 gives -825.
    case key_insert: m_scroll_x = m_min_scroll_x * 0.5f; break;
    default: break;
    }
    clamp_scroll();
}

void level_editor_screen::key_up(int key) {
    if (key == key_ctrl)
        m_ctrl_down = false;
    else if (key == key_alt)
        m_alt_down = false;
}

void level_editor_screen::save_levels() {
    const std::vector<std::string> failed = m_table.save_levels();
    // Recomputed even when some files failed, so the snapshots follow the table in memory, which
    // start_selected_level relies on.
    m_snapshots.compute(m_table);
    if (failed.empty())
        return;
    std::string text = "These level files could not be saved and keep their old contents:";
    for (const std::string& name : failed)
        text += "\n" + name;
    popup(text);
}

// The selection can be -1, at the start or after a click on the ruler beyond the last column, so
// it is tested before it is used as an index.
bool level_editor_screen::has_selected_level() const {
    return m_selected_level >= 0 && m_selected_level < m_table.column_count();
}

bool level_editor_screen::require_selected_level() const {
    if (!has_selected_level())
        popup(no_level_message);
    return has_selected_level();
}

// Needs a selected level, since the column is indexed without a test. The snapshot is applied
// before the level opens, and the groups are hidden last because the preceding hide has just shown
// the saved one again.
void level_editor_screen::start_selected_level() {
    if (profile_manager* profiles = m_app->get_profile_manager())
        m_snapshots.apply(m_selected_level, *profiles);
    game()->open_level(m_table.columns()[m_selected_level].file_name.c_str());
    set_groups_shown({table_group, preview_group, m_saved_group}, false);
    interface()->set_group_disabled(Sexy::game::play_group, false);
}

void level_editor_screen::open_preview() {
    // An open edit is dropped, not stored, so the preview is loaded from the table without the
    // unfinished text.
    end_edit(false);
    m_preview.load(m_table, m_selected_level);
    set_groups_shown({table_group}, false);
    set_groups_shown({preview_group}, true);
}

void level_editor_screen::close_preview() {
    m_preview.release();
    set_groups_shown({preview_group}, false);
    set_groups_shown({table_group}, true);
    end_edit(false);
}

bool level_editor_screen::save_stone_map() {
    if (m_preview.save_stone_map())
        return true;
    popup("The stone map '" + m_preview.stone_map_name() + "' could not be saved; the file keeps its old contents.");
    return false;
}

void level_editor_screen::toggle_column_width() {
    // The scroll limit depends on the column width and must change with it: 40 columns in 850
    // pixels give -1150 at width 50 and -7150 at width 200. The scroll itself is brought within
    // the new limit by the clamp at the end of button_depress.
    m_column_w = m_column_w == m_narrow_w ? m_wide_w : m_narrow_w;
    m_min_scroll_x = float((m_grid_w - m_caption_w) - m_table.column_count() * m_column_w);
    end_edit(false);
}

void level_editor_screen::button_depress(int id) {
    // An interface implies an application and a game, so this one test covers the handlers below
    // that use them unchecked.
    if (!interface())
        return;
    switch (id) {
    case button_column_width: toggle_column_width(); break;
    case button_hide: hide(); break;
    case button_save:
        save_levels();
        hide();
        break;
    case button_save_and_play:
        if (!require_selected_level())
            break;
        // The order matters: saving recomputes the snapshots that the start applies, and hiding
        // must come before the start, which closes the group that hide shows.
        save_levels();
        hide();
        start_selected_level();
        break;
    case button_preview:
        if (require_selected_level())
            open_preview();
        break;
    case button_close_preview: close_preview(); break;
    case button_save_map:
        // A map that could not be written keeps the preview open, so the stones are not lost.
        if (save_stone_map())
            close_preview();
        break;
    case button_clear_map: m_preview.clear_stone_map(); break;
    case button_play_from_preview:
        if (!require_selected_level())
            break;
        save_stone_map();
        save_levels();
        hide();
        start_selected_level();
        break;
    case button_close_from_preview:
        m_preview.release();
        hide();
        break;
    case button_row_up: m_scroll_y -= 25.0f; break;
    case button_row_down: m_scroll_y += 25.0f; break;
    case button_page_left: m_scroll_x -= 100.0f; break;
    case button_page_right: m_scroll_x += 100.0f; break;
    default: break;
    }
    // One clamp serves the scroll buttons and the width change: from -10 a step of +100 gives 90,
    // which becomes 0.
    clamp_scroll();
}
