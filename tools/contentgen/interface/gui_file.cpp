// "content/gui.xml": the interface model of gui_layout.h written as the game reads it.
//
//   root            the fades, the mouse trail, the shimmer, groups_qty, start_group and the two
//                   box groups
//     group_<g>     name, ps_qty and its particle systems, track, restore_track, the automatic
//                   action, snd_qty and its sounds, widgets_qty
//       widget_<w>  type, id, text, the rectangle, the pictures, the font, the colours and the
//                   animation keys, in the order the game reads them
#include <algorithm>
#include <iterator>

#include "platform/app/rt.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"
#include "tools/contentgen/interface/gui_layout.h"

namespace {

using namespace gui_content;

// The widget keys after the pictures, font and colours, in the order the game reads them.
const char* const key_order[] = {
    "text_align", "text_wrap", "text_wrap_hcentered", "text_wrap_justify",
    "do_finger", "btn_no_draw", "max_chars", "blink_delay", "sb_width", "hide_slider", "overdraw",
    "force_clip", "additive", "no_fade", "start_hidden", "fill",
    "shift_delay", "shift_time", "sx", "sy", "shift_out", "shift_out_delay", "shift_out_time",
    "fade_override", "fade_delay", "fade_time", "fadeout", "fadeout_delay", "fadeout_time",
    "sin_alpha", "sin_alpha_speed", "sin_alpha_phase", "no_clip_text", "text_shadowed",
    "scale_in_delay", "scale_in_time", "scale_in_w", "scale_in_h", "scale_out", "scale_out_delay",
    "scale_out_time", "restani", "restani_delay", "overbright", "sample_id_0", "sample_id_1",
    "m_colorize_label", "m_colorize_r", "m_colorize_g", "m_colorize_b", "m_fade_anim",
    "m_fade_anim_perc_speed", "m_rand_anim",
};

// The rank is the key's position in key_order, so "text_align" gives 0 and "do_finger" gives 4. A
// key that is not in the table gets the table's length, which sorts it behind the known keys and
// is the value write_widget() tests to refuse it.
int key_rank(const std::string& key) {
    const auto found = std::find(std::begin(key_order), std::end(key_order), key);
    return int(found - std::begin(key_order));
}

// A value the file can hold: no double quote, no "<", no "/>".
bool writable(const std::string& value) {
    return value.find_first_of("\"<") == std::string::npos && value.find("/>") == std::string::npos;
}

// Strings of the model go through here so that a bad one is reported with its key; numbers are
// written directly, because their digits, signs and points cannot break the markup.
void add_checked(content_tree& tree, xml_node_link* element, const std::string& key, const std::string& value) {
    if (!writable(value))
        tree.fail(key + ": the value " + value + " cannot be written");
    tree.add_text(element, key.c_str(), value);
}

// The sequence of calls is the sequence of keys in the element, so moving a block here changes the
// order in which the game meets the keys. Empty text, pictures and fonts are left out altogether.
void write_widget(content_tree& tree, xml_node_link* element, const widget_spec& w) {
    tree.add_int(element, "type", w.type);
    tree.add_int(element, "id", w.id);
    if (!w.text.empty())
        add_checked(tree, element, "text", w.text);
    tree.add_int(element, "x", w.x);
    tree.add_int(element, "y", w.y);
    tree.add_int(element, "w", w.w);
    tree.add_int(element, "h", w.h);

    // The widget is const, so a copy is sorted. set_text() keeps a key from occurring twice, which
    // leaves ties only among unknown keys; the stable sort keeps those in the order they were set.
    std::vector<std::pair<std::string, std::string>> keys = w.keys;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return key_rank(a.first) < key_rank(b.first); });
    // One iterator serves both loops over the keys: the first stops at a rank of 4 or more, the
    // pictures, font and colours follow, and the second loop carries on from the same place.
    auto next = keys.begin();
    // The text keys come before the pictures, everything else after the colours.
    for (; next != keys.end() && key_rank(next->first) < key_rank("do_finger"); ++next)
        add_checked(tree, element, next->first, next->second);
    // Empty slots are skipped without renumbering, so a button with slots 0, 1, 2 and 6 filled
    // writes img_0, img_1, img_2 and img_6.
    for (int i = 0; i < 7; ++i) {
        if (!w.images[i].empty())
            add_checked(tree, element, rt::format("img_%d", i), w.images[i]);
    }
    if (!w.font.empty())
        add_checked(tree, element, "fnt", w.font);
    // Colours are stored in the order their slots were first set, so a copy is sorted by slot;
    // c2_r, c2_g, c2_b and c2_a then follow the four keys of slot 1.
    std::vector<std::pair<int, colour>> colours = w.colours;
    std::sort(colours.begin(), colours.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [slot, c] : colours) {
        tree.add_int(element, rt::format("c%d_r", slot).c_str(), c.r);
        tree.add_int(element, rt::format("c%d_g", slot).c_str(), c.g);
        tree.add_int(element, rt::format("c%d_b", slot).c_str(), c.b);
        tree.add_int(element, rt::format("c%d_a", slot).c_str(), c.a);
    }
    for (; next != keys.end(); ++next) {
        // An unknown key ranks above "do_finger", so the first loop cannot take it and it is sure
        // to meet this test.
        if (key_rank(next->first) == int(std::size(key_order)))
            tree.fail("widget " + std::to_string(w.id) + ": unknown key " + next->first);
        add_checked(tree, element, next->first, next->second);
    }
}

void write_group(content_tree& tree, xml_node_link* element, const group_spec& g) {
    add_checked(tree, element, "name", g.name);
    if (g.fade_speed > 0.0)
        tree.add_float(element, "fade_speed_override", g.fade_speed);
    tree.add_int(element, "ps_qty", int(g.particles.size()));
    for (size_t i = 0; i < g.particles.size(); ++i) {
        const group_ps& ps = g.particles[i];
        const std::string key = "ps_" + std::to_string(i);
        add_checked(tree, element, key, ps.name);
        tree.add_int(element, (key + "_x").c_str(), ps.x);
        tree.add_int(element, (key + "_y").c_str(), ps.y);
        tree.add_int(element, (key + "_act_delay").c_str(), ps.delay);
        tree.add_int(element, (key + "_act_once").c_str(), ps.once ? 1 : 0);
        tree.add_int(element, (key + "_auto_kill_pars").c_str(), ps.kept ? 1 : 0);
    }
    if (!g.track.empty())
        add_checked(tree, element, "track", g.track);
    if (g.restore_track)
        tree.add_int(element, "restore_track", 1);
    // Zero stands for no action, and then the delay and the target are left out with it.
    if (g.auto_action) {
        tree.add_int(element, "auto_action_type", g.auto_action);
        tree.add_float(element, "auto_action_delay", g.auto_delay);
        tree.add_int(element, "auto_action_param_0", g.auto_target);
    }
    tree.add_int(element, "snd_qty", int(g.sounds.size()));
    for (size_t i = 0; i < g.sounds.size(); ++i) {
        const group_sound& s = g.sounds[i];
        const std::string key = "snd_" + std::to_string(i);
        tree.add_int(element, (key + "_id").c_str(), s.id);
        tree.add_int(element, (key + "_play_delay").c_str(), s.delay);
        if (s.looped) {
            tree.add_int(element, (key + "_looped").c_str(), 1);
            tree.add_float(element, (key + "_volume_speed").c_str(), s.volume_speed);
            tree.add_float(element, (key + "_volume_decrease").c_str(), s.volume_decrease);
        }
    }
    tree.add_int(element, "widgets_qty", int(g.widgets.size()));
    // The element's number is the widget's place in the vector, which is the order the screen
    // added it and so the order it is drawn in.
    for (size_t i = 0; i < g.widgets.size(); ++i)
        write_widget(tree, tree.add_node(element, "widget_" + std::to_string(i)), g.widgets[i]);
}

} // namespace

// The first call of layout() builds the whole model, so the groups are complete and their count is
// final before the first root key is written.
void build_gui_file(content_tree& tree) {
    const model& m = layout();
    xml_node_link* root = tree.root();
    tree.add_float(root, "group_fade_speed", m.group_fade_speed);
    add_checked(tree, root, "mouse_ps", m.mouse_ps);
    tree.add_float(root, "overbright_sin_alpha_speed", m.overbright_speed);
    tree.add_float(root, "overbright_max_alpha", m.overbright_alpha);
    tree.add_float(root, "overbright_delay", m.overbright_delay);
    tree.add_int(root, "groups_qty", int(m.groups.size()));
    tree.add_int(root, "start_group", start_group);
    tree.add_int(root, "mb_group_one_button", one_button_box_group);
    tree.add_int(root, "mb_group_two_button", two_button_box_group);
    // Elements are named after the group's number, not its place in the vector; layout() makes the
    // two equal, so the names run from group_0 to one below groups_qty without gaps.
    for (const group_spec& g : m.groups)
        write_group(tree, tree.add_node(root, "group_" + std::to_string(g.number)), g);
}
