// The vocabulary the screens of the interface are written in (gui_screens_*.cpp): one screen
// object per group adds backgrounds, panels, titles, texts and controls in the game's one visual
// style, registers every picture they show, and keeps the look consistent (fonts, colours, the
// way things slide in). Widgets are drawn in the order they are added, so a screen adds its
// backgrounds first.
#pragma once
#include <string>

#include "tools/contentgen/interface/gui_layout.h"

namespace gui_content {

// Buttons come in four sizes and three colours: green for the way forward, red for leaving or
// deleting, blue for everything else.
enum class size { large, medium, small, tiny };
enum class hue { blue, green, red };
// The icons of the round buttons.
enum class icon { left, right, up, down, restart, close };

// A button of a row or a column: its id, colour and label.
struct button_entry {
    int id;
    hue h;
    const char* text;
};

// The size in pixels of a button of that size (the picture is exactly that big).
int button_width(size s);
int button_height(size s);

// Colours of the style.
extern const colour ink;          // running text on parchment
extern const colour ink_soft;     // captions on parchment
extern const colour ink_title;    // headings on parchment
extern const colour cream;        // text on the dark backdrops and on ribbons
extern const colour gold;         // numbers and highlights on the dark backdrops
extern const colour dark_shadow;  // shadow under light text
extern const colour no_colour;    // fully transparent

// Text placement of a label.
enum class align { left = -1, centre = 0, right = 1 };

class screen {
public:
    screen(model& m, int number, const char* name);

    group_spec& group() { return *m_group; }

    // A picture of the model, registered on first use; returns its name.
    std::string picture(picture_kind kind, int width, int height, int variant = 0, int state = 0);

    // A widget with an id of the screen's own (for pieces the code never names).
    widget_spec& decor(widget_spec w);
    // A widget with the id the code names.
    widget_spec& add(widget_spec w);

    // Backgrounds and frames, none of them named by the code.
    void backdrop(int scene);
    void veil(int alpha);
    // A parchment panel whose inner area is (x, y, w, h); its shadow reaches beyond.
    void panel(int x, int y, int w, int h);
    // A translucent plate on a backdrop.
    void plate(int x, int y, int w, int h);
    // A sunken field whose inner area is (x, y, w, h).
    void well(int x, int y, int w, int h);
    // The screen's title on a ribbon centred on x_centre, its band's middle at y_middle; `id` names
    // the title label when the code writes it.
    widget_spec& title(const char* text_id, int x_centre, int y_middle, int ribbon_width, int id = 0,
                       const char* font = title_font);
    void divider(int x, int y, int w);
    // A gilded frame whose opening is (x, y, w, h).
    void frame(int x, int y, int w, int h);

    // A label with text.
    widget_spec& text(int id, int x, int y, int w, int h, const char* text_id, const char* font, const colour& c,
                      align a = align::centre, bool wrap = false);
    widget_spec& text(int x, int y, int w, int h, const char* text_id, const char* font, const colour& c,
                      align a = align::centre, bool wrap = false);
    // A label showing a picture at its own size; `image` may be " " for one the code sets later.
    widget_spec& image(int id, int x, int y, const std::string& image);
    widget_spec& image(int x, int y, const std::string& image);
    // A label holding its rectangle whatever picture it shows (the code sets it, " " until then).
    widget_spec& picture_slot(int id, int x, int y, int w, int h, const std::string& image = " ");
    // An invisible label whose place or opacity the game reads.
    widget_spec& anchor(int id, int x, int y, int w, int h);

    widget_spec& button(int id, int x, int y, size s, hue h, const char* text_id);
    widget_spec& round_button(int id, int x, int y, icon i);
    // A button that draws nothing over a rectangle: the rectangle itself is what is clicked.
    widget_spec& hot_spot(int id, int x, int y, int w, int h);
    // A check box with its caption to the right.
    widget_spec& checkbox(int id, int x, int y, const char* caption_id);
    widget_spec& slider(int id, int x, int y, int w);
    widget_spec& list(int id, int x, int y, int w, int h);
    widget_spec& edit(int id, int x, int y, int w, int max_chars);

    // Entrances: the widget slides from (dx, dy) off its place, or fades in on its own, `delay`
    // game-clock units after the group is entered.
    static widget_spec& slide(widget_spec& w, int dx, int dy, int delay, int time = 25);
    static widget_spec& fade_in(widget_spec& w, int delay, int time);

    // A particle system of the group (see group_ps).
    void particles(const group_ps& ps) { m_group->particles.push_back(ps); }
    // Sounds and music of the group.
    void sound(int id, int delay = 0);
    void track(const char* file, bool restore = false);
    void auto_action(int type, double delay, int target);

    // Decoration ids: 500000 + 1000 x group + n, far from every id the code names.
    static int decor_id(int group, int n) { return 500000 + 1000 * group + n; }

private:
    model& m_model;
    group_spec* m_group;
    int m_decor = 0;
};

// The screens, by family; each adds its groups to the model.
void add_menu_screens(model& m);      // main menu, options, players, name entry, scores, about
void add_play_screens(model& m);      // play, game menu, pause, bonus choice, tutorial, boxes, map
void add_result_screens(model& m);    // won, lost, last level, journey pages, bonus stages
void add_page_screens(model& m);      // help pages, story pages, level selection
void add_editor_screens(model& m);    // the level editor's table and preview

} // namespace gui_content
