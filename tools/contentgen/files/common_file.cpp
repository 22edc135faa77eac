// "content/level/common.xml": the tuning every level shares, read while a field is being built.
// Every key is an attribute of "root" except the tutorial's:
//
//   root        the floating scores, the font, the fly time, the clock warning, the extra time
//               after a lost level, the full-screen image and flash times
//     tutorial  the tutorial box's group and pointer-line colour, and its events (event_qty,
//               then one element per event: tutorial_events.cpp)
//
// Times are game-clock units (hundredths of a second); speeds are amounts per 10-ms update step.
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

struct number_setting {
    const char* key;
    double value;
};

// Floating scores rise a fifth of the screen height per second and fade out in a second; the
// clock warning pulses about once a second over the last 15 seconds; a lost level gives the next
// levels 15 seconds more.
const number_setting settings[] = {
    {"m_fscore_speed_x", 0.0},
    {"m_fscore_speed_y", 0.003},
    {"m_fscore_speed_a", 0.01},
    {"m_fpar_time", 100},
    {"m_clock_warning", 1},
    {"m_clock_warning_min", 1500},
    {"m_clock_warning_speed", 0.05},
    {"m_clock_warning_alpha", 0},
    {"m_clock_warning_alpha_max", 0.8},
    {"lose_additional_time", 1500},
    {"m_fs_img_time", 100},
    {"m_scr_flash_time", 50},
};

// The tutorial box is interface group 26; its pointer line is a soft gold.
const number_setting tutorial_settings[] = {
    {"m_tutor_group", 26},
    {"m_tutor_line_r", 255},
    {"m_tutor_line_g", 220},
    {"m_tutor_line_b", 120},
    {"m_tutor_line_a", 255},
};

} // namespace

const char* field_font_name() {
    return "content/font/Georgia18.txt";
}

void build_common_file(content_tree& tree) {
    xml_node_link* root = tree.root();
    for (const number_setting& s : settings)
        tree.add_float(root, s.key, s.value);
    tree.add_text(root, "m_fnt", field_font_name());
    xml_node_link* tutorial = tree.add_node(root, "tutorial");
    for (const number_setting& s : tutorial_settings)
        tree.add_float(tutorial, s.key, s.value);
    add_tutorial_events(tree, tutorial);
    add_match3_settings(tree);
    add_memory_settings(tree);
}
