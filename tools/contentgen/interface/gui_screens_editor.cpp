// The level editor's two screens. The editor paints the whole screen itself (its table from
// y 100 less a row down, its preview board in the middle), so these are only its buttons: a row
// above the table, a column left of the preview board, and the field that edits one cell.
#include "tools/contentgen/interface/gui_builder.h"

namespace gui_content {

namespace {

void table(model& m) {
    screen s(m, 32, "editor table");
    const button_entry row[] = {
        {-32010, hue::blue, "ID_BTN_ED_WIDTH"},   {-32009, hue::blue, "ID_BTN_ED_HIDE"},
        {-12345, hue::blue, "ID_BTN_ED_SAVE"},    {-12347, hue::green, "ID_BTN_ED_SAVE_PLAY"},
        {-100, hue::blue, "ID_BTN_ED_PREVIEW"},
    };
    for (int i = 0; i < 5; ++i)
        s.button(row[i].id, 10 + 156 * i, 14, size::tiny, row[i].h, row[i].text);
    // Scrolling by a row or by a page of columns.
    s.round_button(-12343, 784, 6, icon::up);
    s.round_button(-12344, 844, 6, icon::down);
    s.round_button(-12341, 904, 6, icon::left);
    s.round_button(-12342, 964, 6, icon::right);
    // The cell editor, black on white like the table; the editor places it over the cell.
    widget_spec cell = make_widget(edit, -32011, 0, 0, 120, 28);
    cell.font = small_font;
    cell.colours = {{0, {255, 255, 255, 255}}, {1, {0, 0, 0, 255}}, {2, {255, 255, 255, 255}},
                    {3, {0, 0, 0, 255}}, {4, {58, 104, 196, 255}}};
    cell.set("blink_delay", 40);
    s.add(std::move(cell));
}

void preview(model& m) {
    screen s(m, 33, "editor preview");
    const button_entry column[] = {
        {-33000, hue::blue, "ID_BTN_BACK"},          {-33003, hue::red, "ID_BTN_ED_CLEAR"},
        {-33002, hue::blue, "ID_BTN_ED_SAVE_MAP"},   {-33001, hue::green, "ID_BTN_ED_SAVE_PLAY"},
        {-33004, hue::blue, "ID_BTN_ED_CLOSE"},
    };
    for (int i = 0; i < 5; ++i)
        s.button(column[i].id, 60, 140 + 70 * i, size::small, column[i].h, column[i].text);
}

} // namespace

void add_editor_screens(model& m) {
    table(m);
    preview(m);
}

} // namespace gui_content
