// The game widget's mouse: to the level editor, and in play to the field in normalised
// coordinates. The widget covers the window, so its coordinates are window pixels.
#include "editor/level_editor.h"
#include "fields/game_field.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"

namespace Sexy {

// The application's window size is never 0 (it replaces a missing or bad one at start).
float game::to_field_x(int x) const {
    const double width = m_app ? m_app->mWidth : 1;
    return float(2.0 * x / width - 1.0);
}

float game::to_field_y(int y) const {
    const double height = m_app ? m_app->mHeight : 1;
    return float(0.75 - 1.5 * y / height);
}

bool game::field_takes_mouse() const {
    return m_gui && m_field && m_gui->get_group() == play_group;
}

void game::MouseMove(int x, int y) {
    if (m_level_editor && m_level_editor->is_visible())
        m_level_editor->mouse_move(x, y);
    if (field_takes_mouse())
        m_field->mouse_move(to_field_x(x), to_field_y(y));
}

void game::MouseDrag(int x, int y) {
    if (m_level_editor)
        m_level_editor->mouse_drag(x, y);
    if (field_takes_mouse())
        m_field->mouse_move(to_field_x(x), to_field_y(y));
}

void game::MouseDown(int x, int y, int button, int clicks) {
    if (m_level_editor)
        m_level_editor->mouse_down(x, y, button, clicks);
    if (field_takes_mouse())
        m_field->mouse_down(to_field_x(x), to_field_y(y), button, clicks);
}

void game::MouseUp(int x, int y, int button, int clicks) {
    if (m_level_editor && m_level_editor->is_visible()) {
        m_level_editor->mouse_up(x, y, button, clicks);
        return;
    }
    if (field_takes_mouse())
        m_field->mouse_up(to_field_x(x), to_field_y(y), button, clicks);
}

void game::MouseWheel(int delta) {
    if (m_level_editor && m_level_editor->is_visible())
        m_level_editor->mouse_wheel(delta);
}

} // namespace Sexy
