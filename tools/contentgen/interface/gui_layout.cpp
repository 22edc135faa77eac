// The interface model: the style's fonts, sounds, tracks and map, the screen vocabulary of
// gui_builder.h, and the one model that the screen families fill.
#include <cstdio>

#include "platform/app/rt.h"
#include "tools/contentgen/interface/gui_builder.h"

namespace gui_content {

const char* const title_font = "content/font/gui_title.txt";
const char* const heading_font = "content/font/gui_heading.txt";
const char* const button_font = "content/font/gui_button.txt";
const char* const text_font = "content/font/gui_text.txt";
const char* const small_font = "content/font/gui_small.txt";

// The list is made on the first call and kept for the whole run, so the reference stays valid. A
// font added above has to be entered here as well, or callers of fonts() will not see it.
const std::vector<std::string>& fonts() {
    static const std::vector<std::string> list = {title_font, heading_font, button_font, text_font, small_font};
    return list;
}

const char* const mouse_trail = "content/particle/mouse_trail.ps";
const char* const road_trail = "content/particle/trail.ps";
const char* const burst = "content/particle/sparkle.ps";

const char* const menu_track = "content/music/menu.ogg";
const char* const play_track = "content/music/play.ogg";
const char* const map_track = "content/music/map.ogg";
const char* const victory_track = "content/music/victory.ogg";
const char* const memory_track = "content/music/memory.ogg";

const std::vector<std::string>& tracks() {
    static const std::vector<std::string> list = {menu_track, play_track, map_track, victory_track, memory_track};
    return list;
}

// --- widgets -------------------------------------------------------------------------------

widget_spec make_widget(int type, int id, int x, int y, int w, int h) {
    widget_spec s;
    s.type = type;
    s.id = id;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    return s;
}

widget_spec& widget_spec::set(const std::string& key, int value) {
    return set_text(key, std::to_string(value));
}

// "%g" keeps six significant digits and drops trailing zeros, so 0.5 is stored as "0.5", 25.0 as
// "25" and 1234567.0 as "1.23457e+06".
widget_spec& widget_spec::set(const std::string& key, double value) {
    return set_text(key, rt::format("%g", value));
}

// A key that is already there gets the new value in its old place, so the last call wins: a second
// slide() on a widget replaces the "sx" of the first.
widget_spec& widget_spec::set_text(const std::string& key, const std::string& value) {
    for (auto& [k, v] : keys) {
        if (k == key) {
            v = value;
            return *this;
        }
    }
    keys.emplace_back(key, value);
    return *this;
}

std::string widget_spec::get(const std::string& key) const {
    for (const auto& [k, v] : keys) {
        if (k == key)
            return v;
    }
    return "";
}

// --- style ---------------------------------------------------------------------------------

const colour ink = {74, 44, 20, 255};
const colour ink_soft = {112, 76, 40, 255};
const colour ink_title = {122, 38, 24, 255};
const colour cream = {255, 246, 226, 255};
const colour gold = {255, 214, 110, 255};
const colour dark_shadow = {24, 10, 36, 170};
const colour no_colour = {0, 0, 0, 0};

namespace {

const colour parchment_shadow = {255, 250, 235, 110};
const colour button_label = {255, 255, 255, 255};
const colour button_label_hover = {255, 246, 196, 255};
const colour button_label_shadow = {20, 12, 30, 150};

constexpr int panel_margin = 28;     // the shadow around a panel
constexpr int ribbon_height = 88;
constexpr int frame_margin = 14;     // the moulding of a gilded frame
constexpr int well_margin = 6;
constexpr int checkbox_size = 40;
constexpr int slider_thumb_w = 28, slider_thumb_h = 36;
constexpr int round_size = 56;

// The table follows the order of the hue enumerators, because button() passes int(h) as the
// variant. A number outside the table gives an empty string instead of a read past its end.
const char* hue_name(int h) {
    static const char* const names[] = {"blue", "green", "red"};
    return h >= 0 && h < 3 ? names[h] : "";
}

const char* icon_name(int i) {
    static const char* const names[] = {"left", "right", "up", "down", "restart", "close"};
    return i >= 0 && i < 6 ? names[i] : "";
}

const char* state_name(int state) {
    static const char* const names[] = {"up", "over", "down"};
    return state >= 0 && state < 3 ? names[state] : "";
}

// The name is the key under which picture() registers a picture, and the first entry under a name
// stays. Whatever can differ between two pictures of a kind therefore has to be part of the name.
std::string picture_name(picture_kind kind, int w, int h, int variant, int state) {
    const std::string dir = "content/gui/";
    const std::string wh = std::to_string(w) + "x" + std::to_string(h);
    switch (kind) {
    case picture_kind::backdrop: return dir + "backdrop_" + std::to_string(variant) + ".png";
    case picture_kind::logo: return dir + "logo.png";
    case picture_kind::panel: return dir + "panel_" + wh + ".png";
    case picture_kind::ribbon: return dir + "ribbon_" + std::to_string(w) + ".png";
    case picture_kind::veil: return dir + "veil_" + std::to_string(variant) + ".png";
    case picture_kind::well: return dir + "well_" + wh + ".png";
    case picture_kind::plate: return dir + "plate_" + wh + ".png";
    case picture_kind::button:
        return dir + "button_" + wh + "_" + hue_name(variant) + "_" + state_name(state) + ".png";
    case picture_kind::button_glow: return dir + "button_" + wh + "_glow.png";
    case picture_kind::frost: return dir + "button_" + wh + "_frost.png";
    case picture_kind::round_button:
        return dir + "round_" + icon_name(variant) + "_" + state_name(state) + ".png";
    case picture_kind::checkbox: return dir + (variant ? "checkbox_tips.png" : "checkbox.png");
    case picture_kind::slider_track: return dir + "slider_track_" + std::to_string(w) + ".png";
    case picture_kind::slider_thumb: return dir + "slider_thumb.png";
    case picture_kind::level_medal: return dir + "level_" + std::string(state_name(state)) + ".png";
    case picture_kind::level_lock: return dir + "level_lock.png";
    case picture_kind::artifact:
        if (state == 2)
            return dir + "artifact_socket.png";
        // The variant is split into threes: 7 gives "artifact_2_1", and state 1 appends "_over".
        return dir + rt::format("artifact_%d_%d", variant / 3, variant % 3) + (state ? "_over" : "") + ".png";
    case picture_kind::emblem:
        return dir + (variant < 10 ? "emblem_" + std::to_string(variant) : std::string("emblem_slot")) + ".png";
    case picture_kind::map_cover: return dir + "map_cover_" + std::to_string(variant) + ".png";
    case picture_kind::hero: return dir + "hero.png";
    case picture_kind::hero_glow: return dir + "hero_glow.png";
    case picture_kind::news_frame: return dir + "news_frame.png";
    case picture_kind::picture_frame: return dir + "frame_" + wh + ".png";
    case picture_kind::help_picture: return dir + "help_" + std::to_string(variant) + ".png";
    case picture_kind::story_picture: return dir + "story_" + std::to_string(variant) + ".png";
    case picture_kind::choice_plate: return dir + "choice_plate.png";
    case picture_kind::choice_ring: return dir + "choice_ring.png";
    case picture_kind::divider: return dir + "divider_" + std::to_string(w) + ".png";
    case picture_kind::tutorial_box: return dir + "tutorial_box.png";
    case picture_kind::pointer: return dir + "tutorial_pointer.png";
    case picture_kind::score_row: return dir + "score_row_" + std::to_string(variant) + ".png";
    case picture_kind::spark: return dir + "spark.png";
    }
    // The switch has no default label, so compiler warnings can point out a kind that lacks a
    // case; at run time such a kind ends here with an empty name.
    return "";
}

void set_colour(widget_spec& w, int slot, const colour& c) {
    for (auto& [k, v] : w.colours) {
        if (k == slot) {
            v = c;
            return;
        }
    }
    w.colours.emplace_back(slot, c);
}

} // namespace

// The size is both the widget's rectangle and part of the picture's name, so a change here alters
// the two together: a small button is 180 by 48 and its picture names begin with "button_180x48".
int button_width(size s) {
    switch (s) {
    case size::large: return 300;
    case size::medium: return 260;
    case size::small: return 180;
    case size::tiny: return 150;
    }
    return 0;
}

int button_height(size s) {
    switch (s) {
    case size::large: return 64;
    case size::medium: return 54;
    case size::small: return 48;
    case size::tiny: return 40;
    }
    return 0;
}

// --- screens -------------------------------------------------------------------------------

screen::screen(model& m, int number, const char* name) : m_model(m) {
    // The vector must hold number + 1 groups before the pointer is taken. Growing it again would
    // leave the m_group of other living screens dangling. A further screen object for the same
    // group would keep its widgets but count decorations from 0 again and repeat their ids.
    if (int(m.groups.size()) <= number)
        m.groups.resize(size_t(number) + 1);
    m_group = &m.groups[size_t(number)];
    m_group->number = number;
    m_group->name = name;
}

std::string screen::picture(picture_kind kind, int width, int height, int variant, int state) {
    const std::string name = picture_name(kind, width, height, variant, state);
    // emplace() leaves a known name as it is. The type is qualified because inside the class the
    // plain name means this method.
    m_model.pictures.emplace(name, gui_content::picture{name, kind, width, height, variant, state});
    return name;
}

// The returned reference points into the group's vector and holds only until the next widget is
// added, which may move the vector's storage.
widget_spec& screen::add(widget_spec w) {
    m_group->widgets.push_back(std::move(w));
    return m_group->widgets.back();
}

widget_spec& screen::decor(widget_spec w) {
    // An id already in w is overwritten. The second piece of group 3 gets 503001; a thousand
    // pieces fit into a group before its ids would run into those of the next.
    w.id = decor_id(m_group->number, m_decor++);
    return add(std::move(w));
}

void screen::backdrop(int scene) {
    // picture() runs as an argument, before image() looks the name up, so the size is known by
    // then; the panels, wells and frames below rely on the same order.
    image(0, 0, picture(picture_kind::backdrop, screen_width, screen_height, scene));
}

void screen::veil(int alpha) {
    widget_spec w;
    w.w = screen_width;
    w.h = screen_height;
    // The opacity serves as the variant, so each alpha has a picture of its own. It is 8 by 8
    // while the widget spans the screen, which is why image(), with its picture-sized rectangle,
    // is not used.
    w.images[0] = picture(picture_kind::veil, 8, 8, alpha);
    w.set("force_clip", 1);
    decor(std::move(w));
}

void screen::panel(int x, int y, int w, int h) {
    // The picture exceeds the inner area by the margin on both sides: panel(100, 100, 400, 300)
    // places a 456 by 356 picture at (72, 72).
    image(x - panel_margin, y - panel_margin, picture(picture_kind::panel, w + 2 * panel_margin, h + 2 * panel_margin));
}

void screen::plate(int x, int y, int w, int h) {
    image(x, y, picture(picture_kind::plate, w, h));
}

void screen::well(int x, int y, int w, int h) {
    image(x - well_margin, y - well_margin, picture(picture_kind::well, w + 2 * well_margin, h + 2 * well_margin));
}

widget_spec& screen::title(const char* text_id, int x_centre, int y_middle, int ribbon_width, int id,
                           const char* font) {
    widget_spec& band = image(x_centre - ribbon_width / 2, y_middle - ribbon_height / 2,
                              picture(picture_kind::ribbon, ribbon_width, ribbon_height));
    // The band's keys are set before text() adds the caption, because that call may move the
    // widgets and end the life of this reference.
    slide(band, 0, -30, 0, 30);
    // The band's face lies between its folded ends, a little above the middle of the picture.
    widget_spec& caption = text(id, x_centre - ribbon_width / 2 + 60, y_middle - 34, ribbon_width - 120, 56, text_id,
                                font, cream);
    // The caption slides exactly like the band, so the two move as one. With x_centre 400 and a
    // ribbon of 300, the band starts at 250 and the caption at 310, 180 wide.
    return slide(caption, 0, -30, 0, 30);
}

void screen::divider(int x, int y, int w) {
    image(x, y, picture(picture_kind::divider, w, 20));
}

void screen::frame(int x, int y, int w, int h) {
    image(x - frame_margin, y - frame_margin,
          picture(picture_kind::picture_frame, w + 2 * frame_margin, h + 2 * frame_margin));
}

widget_spec& screen::text(int id, int x, int y, int w, int h, const char* text_id, const char* font,
                          const colour& c, align a, bool wrap) {
    widget_spec s = make_widget(label, id, x, y, w, h);
    s.text = text_id ? text_id : "";
    s.font = font;
    set_colour(s, 0, c);
    // Dark text stands on parchment with a faint light edge; light text on the backdrops casts a
    // shadow.
    const bool light = c.r + c.g + c.b > 3 * 160;
    // A colour counts as light when its three parts add up to more than 480: cream reaches 727 and
    // gold 579, while ink_soft stays at 228.
    set_colour(s, 1, light ? dark_shadow : parchment_shadow);
    if (light)
        s.set("text_shadowed", 1);
    s.set("text_align", int(a));
    if (wrap) {
        s.set("text_wrap", 1);
        if (a == align::centre)
            s.set("text_wrap_hcentered", 1);
    }
    // Id 0 marks a label the code never names, and decor() then replaces it with a decoration id.
    return id ? add(std::move(s)) : decor(std::move(s));
}

widget_spec& screen::text(int x, int y, int w, int h, const char* text_id, const char* font, const colour& c,
                          align a, bool wrap) {
    return text(0, x, y, w, h, text_id, font, c, a, wrap);
}

widget_spec& screen::image(int id, int x, int y, const std::string& name) {
    // The size comes from the registered picture, so the name has to go through picture() first.
    // An unknown name, such as " ", gives a widget of 0 by 0.
    const auto found = m_model.pictures.find(name);
    const bool known = found != m_model.pictures.end();
    widget_spec s = make_widget(label, id, x, y, known ? found->second.width : 0, known ? found->second.height : 0);
    s.images[0] = name;
    return id ? add(std::move(s)) : decor(std::move(s));
}

widget_spec& screen::image(int x, int y, const std::string& name) {
    return image(0, x, y, name);
}

widget_spec& screen::picture_slot(int id, int x, int y, int w, int h, const std::string& name) {
    widget_spec s = make_widget(label, id, x, y, w, h);
    // The name is not looked up here, so it need not be registered. The default " " is not empty,
    // and write_widget() still writes an img_0 key for it.
    s.images[0] = name;
    s.set("force_clip", 1);
    return id ? add(std::move(s)) : decor(std::move(s));
}

widget_spec& screen::anchor(int id, int x, int y, int w, int h) {
    widget_spec s = make_widget(label, id, x, y, w, h);
    return add(std::move(s));
}

namespace {

void button_sounds_and_cursor(widget_spec& s) {
    s.set("do_finger", 1);
    s.set("sample_id_0", int(sound_click));
    s.set("sample_id_1", int(sound_hover));
}

} // namespace

widget_spec& screen::button(int id, int x, int y, size sz, hue h, const char* text_id) {
    const int w = button_width(sz), ht = button_height(sz);
    widget_spec s = make_widget(gui_content::button, id, x, y, w, ht);
    s.text = text_id ? text_id : "";
    // Slots 0, 1 and 2 take the over, down and up pictures, hence states 1, 2 and 0; slot 6 is the
    // glow, which has no state or colour of its own. round_button() fills slots 0 to 2 in the same
    // order.
    s.images[0] = picture(picture_kind::button, w, ht, int(h), 1);
    s.images[1] = picture(picture_kind::button, w, ht, int(h), 2);
    s.images[2] = picture(picture_kind::button, w, ht, int(h), 0);
    s.images[6] = picture(picture_kind::button_glow, w, ht);
    s.font = button_font;
    // Slot meanings depend on the widget type: the shadow is slot 2 here but slot 1 in the labels
    // of text().
    set_colour(s, 0, button_label);
    set_colour(s, 1, button_label_hover);
    set_colour(s, 2, button_label_shadow);
    s.set("text_shadowed", 1);
    button_sounds_and_cursor(s);
    return add(std::move(s));
}

widget_spec& screen::round_button(int id, int x, int y, icon i) {
    widget_spec s = make_widget(gui_content::button, id, x, y, round_size, round_size);
    s.images[0] = picture(picture_kind::round_button, round_size, round_size, int(i), 1);
    s.images[1] = picture(picture_kind::round_button, round_size, round_size, int(i), 2);
    s.images[2] = picture(picture_kind::round_button, round_size, round_size, int(i), 0);
    button_sounds_and_cursor(s);
    return add(std::move(s));
}

widget_spec& screen::hot_spot(int id, int x, int y, int w, int h) {
    widget_spec s = make_widget(gui_content::button, id, x, y, w, h);
    s.set("btn_no_draw", 1);
    s.set("force_clip", 1);
    button_sounds_and_cursor(s);
    return add(std::move(s));
}

widget_spec& screen::checkbox(int id, int x, int y, const char* caption_id) {
    widget_spec s = make_widget(gui_content::checkbox, id, x, y, checkbox_size, checkbox_size);
    s.images[0] = picture(picture_kind::checkbox, 2 * checkbox_size, checkbox_size);
    widget_spec& box = add(std::move(s));
    if (caption_id)
        text(x + checkbox_size + 14, y, 360, checkbox_size, caption_id, text_font, ink, align::left);
    return box;
}

widget_spec& screen::slider(int id, int x, int y, int w) {
    // The widget is as high as the thumb, 36, and not the track, 20, so that the whole thumb fits
    // into its rectangle.
    widget_spec s = make_widget(gui_content::slider, id, x, y, w, slider_thumb_h);
    s.images[0] = picture(picture_kind::slider_track, w, 20);
    s.images[1] = picture(picture_kind::slider_thumb, slider_thumb_w, slider_thumb_h);
    return add(std::move(s));
}

widget_spec& screen::list(int id, int x, int y, int w, int h) {
    constexpr int bar = 22;
    // The well goes in first so that it is drawn beneath the list. The list gives up 22 pixels at
    // its right end for the scroll bar: with w at 300 it is 278 wide.
    well(x, y, w, h);
    widget_spec s = make_widget(gui_content::list, id, x, y, w - bar, h);
    s.font = text_font;
    set_colour(s, 0, no_colour);                 // the well shows through
    set_colour(s, 1, no_colour);
    set_colour(s, 2, ink);
    set_colour(s, 3, {214, 170, 86, 90});        // the line under the pointer
    set_colour(s, 4, {58, 104, 196, 235});       // the selected line
    set_colour(s, 5, {255, 255, 255, 255});
    set_colour(s, 6, {120, 84, 40, 60});         // scroll bar: track
    set_colour(s, 7, {120, 84, 40, 200});        // outline
    set_colour(s, 8, {214, 170, 86, 255});       // thumb and arrows
    set_colour(s, 9, {246, 214, 130, 255});      // pressed
    set_colour(s, 10, ink);                      // arrow
    s.set("sb_width", bar);
    s.set("hide_slider", 1);
    return add(std::move(s));
}

widget_spec& screen::edit(int id, int x, int y, int w, int max_chars) {
    // The edit field stands centred in its well; the interface grows it by 5 pixels above and
    // below its font.
    constexpr int height = 56;
    well(x, y, w, height);
    // 14 above, 28 for the field and 14 below make up the 56 of the well; 10 pixels stay free at
    // either end.
    widget_spec s = make_widget(gui_content::edit, id, x + 10, y + 14, w - 20, 28);
    s.font = text_font;
    // An edit field's colours: background, text, selected text, outline, selection.
    set_colour(s, 0, no_colour);
    set_colour(s, 1, ink);
    set_colour(s, 2, {255, 255, 255, 255});
    set_colour(s, 3, no_colour);
    set_colour(s, 4, {58, 104, 196, 235});
    s.set("max_chars", max_chars);
    s.set("blink_delay", 50);
    return add(std::move(s));
}

widget_spec& screen::slide(widget_spec& w, int dx, int dy, int delay, int time) {
    w.set("sx", dx);
    w.set("sy", dy);
    w.set("shift_delay", delay);
    w.set("shift_time", time);
    return w;
}

widget_spec& screen::fade_in(widget_spec& w, int delay, int time) {
    // These keys are separate from those of slide(), so a widget can be given both entrances.
    w.set("fade_override", 1);
    w.set("fade_delay", delay);
    w.set("fade_time", time);
    return w;
}

void screen::sound(int id, int delay) {
    // Each call adds a sound, unlike track() and auto_action(), where a second call replaces the
    // first. A looped sound has to be pushed onto the group's list directly, as this one is not
    // looped.
    m_group->sounds.push_back({id, delay, false, 0.0, 0.0});
}

void screen::track(const char* file, bool restore) {
    m_group->track = file;
    m_group->restore_track = restore;
}

void screen::auto_action(int type, double delay, int target) {
    m_group->auto_action = type;
    m_group->auto_delay = delay;
    m_group->auto_target = target;
}

// --- the model -----------------------------------------------------------------------------

const model& layout() {
    // The lambda runs once, on the first call, and the result is const from then on. The add
    // functions must work on the m they are given: calling layout() from inside them would
    // re-enter this initialisation, which is undefined behaviour.
    static const model built = [] {
        model m;
        m.mouse_ps = mouse_trail;
        // A screen fades in over a quarter of a second; enabled buttons that ask for it shimmer
        // softly about every two seconds once their screen has been up for a second.
        m.group_fade_speed = 0.04f;
        // With 100 clock units to the second, a fade step of 0.04 covers the full range in 25
        // units, and a sine advancing 0.03 a unit comes round in about 209.
        m.overbright_speed = 0.03f;
        m.overbright_alpha = 0.45f;
        m.overbright_delay = 100.0f;
        // Sizing the vector up front keeps the m_group pointers valid, since screens numbered
        // below group_count then have no reason to grow it. The loop also numbers groups that no
        // screen fills, because the number names their element.
        m.groups.resize(group_count);
        for (int g = 0; g < group_count; ++g)
            m.groups[size_t(g)].number = g;
        add_menu_screens(m);
        add_play_screens(m);
        add_result_screens(m);
        add_page_screens(m);
        add_editor_screens(m);
        // The temporary is wanted for its constructor alone, which names group 21; no widgets are
        // added here, yet the group is still written with its counts.
        screen(m, 21, "unused");
        return m;
    }();
    return built;
}

} // namespace gui_content
