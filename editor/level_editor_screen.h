// The level editor of the cheat mode, as the game widget drives it (level_editor): the table of
// every level's parameters (interface group 32), drawn and driven here, and the preview of one
// level with its stone map (group 33). The table, the snapshots and the preview do the work;
// this class is their screen: drawing, scrolling, the keyboard, the mouse, the editor's buttons
// (negative ids) and the edit widget that edits one cell.
//
// Positions are window pixels; key codes are Windows virtual-key codes; texts are Windows-1251.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>

#include "editor/level_editor.h"
#include "editor/level_preview.h"
#include "editor/level_snapshots.h"
#include "editor/level_table.h"

class gui;

namespace Sexy {
class app;
class EditWidget;
class Font;
class game;
} // namespace Sexy

class level_editor_screen : public level_editor {
public:
    // The interface groups of the table and the preview, and the edit widget's id.
    static constexpr int table_group = 32;
    static constexpr int preview_group = 33;
    static constexpr int edit_widget_id = -32011;
    static constexpr const char* font_file = "content/font/Arial10.txt";

    // Reads every level file and the editor's font.
    explicit level_editor_screen(Sexy::app* app);
    ~level_editor_screen() override;
    level_editor_screen(const level_editor_screen&) = delete;
    level_editor_screen& operator=(const level_editor_screen&) = delete;
    // The constructor function the program registers with the game widget.
    static level_editor* make(Sexy::app* app) { return new level_editor_screen(app); }

    bool is_visible() override { return m_visible; }
    void update(float steps) override;
    void draw(Sexy::Graphics* g) override;
    void mouse_move(int x, int y) override;
    void mouse_drag(int x, int y) override;
    void mouse_down(int x, int y, int button, int clicks) override;
    void mouse_up(int x, int y, int button, int clicks) override;
    void mouse_wheel(int delta) override;
    void key_down(int key) override;
    void key_up(int key) override;
    void button_depress(int id) override;
    bool allow_key(int id, int key) override;
    float get_map_position(int level) override { return m_table.get_map_position(level); }
    void set_map_position(int level, float fraction) override { m_table.set_map_position(level, fraction); }
    // Writes the level files, recomputes the snapshots and tells on screen which files failed.
    void save_levels() override;

    // Shows the table screen; leaves the editor.
    void show();
    void hide();

    // Checks a typed cell text against its row. Empty, with `stored` set to the text to keep,
    // when the row can hold it; else the message that refuses it.
    static std::string check_edit(const level_param_row& row, const std::string& typed, std::string& stored);

    const level_table& table() const { return m_table; }
    level_table& table() { return m_table; }
    const level_snapshots& snapshots() const { return m_snapshots; }
    const level_preview& preview() const { return m_preview; }
    int selected_level() const { return m_selected_level; }
    float scroll_x() const { return m_scroll_x; }
    float scroll_y() const { return m_scroll_y; }

private:
    Sexy::game* game() const;
    gui* interface() const;
    int current_group() const;
    void popup(const std::string& text) const;
    void set_groups_shown(std::initializer_list<int> groups, bool shown) const;
    void clamp_scroll();
    // The frame step for the keys and the wheel, one game-clock unit while the clock stands.
    float frame_step() const;
    bool has_selected_level() const;
    bool require_selected_level() const;
    void start_selected_level();
    void open_preview();
    void close_preview();
    // Writes the stone map; a failure is told on screen.
    bool save_stone_map();
    void toggle_column_width();

    // Drawing.
    void draw_table(Sexy::Graphics* g);
    void draw_cells(Sexy::Graphics* g, int column);
    void draw_grid(Sexy::Graphics* g);
    void draw_captions(Sexy::Graphics* g);
    void draw_ruler(Sexy::Graphics* g);
    void draw_corner(Sexy::Graphics* g);
    int column_left(int column) const;
    int row_top(int row) const;

    // Cell clicks and editing.
    void click_table(int button, int clicks);
    void click_cell(int column, int row);
    void begin_edit();
    void end_edit(bool commit);
    Sexy::EditWidget* edit_widget() const;

    Sexy::app* m_app;
    int m_saved_group = 0;
    bool m_hid_play_group = false;
    bool m_visible = false;
    level_table m_table;
    level_snapshots m_snapshots;
    level_preview m_preview;
    std::unique_ptr<Sexy::Font> m_font;
    float m_scroll_x = 0.0f, m_scroll_y = 0.0f;
    float m_key_speed_x = 15.0f, m_key_speed_y = 15.0f;
    float m_min_scroll_x = 0.0f, m_min_scroll_y = 0.0f;
    int m_grid_x = 10, m_grid_y = 100, m_grid_w = 1004, m_grid_h = 658;
    int m_row_h = 0;
    int m_caption_w = 0;
    int m_column_w = 50;
    int m_narrow_w = 50;
    int m_wide_w = 0;
    bool m_dragging = false;
    int m_drag_start_x = 0, m_drag_start_y = 0;
    int m_drag_dx = 0, m_drag_dy = 0;
    float m_drag_scale = 1.0f;
    float m_edge_step = 30.0f;
    int m_draw_dx = 0, m_draw_dy = 0;
    float m_wheel_factor = 20.0f;
    int m_mouse_x = 0, m_mouse_y = 0;
    int m_hot_column = -1, m_hot_row = -1;
    int m_hot_x = 0, m_hot_y = 0;
    int m_selected_level = -1;
    int m_edit_column = -1, m_edit_row = -1;
    bool m_ctrl_down = false, m_alt_down = false;
};
