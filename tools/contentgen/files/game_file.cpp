// "content/game.xml": the game widget's own settings. Every key is an attribute of "root" except
// the number of quest texts:
//
//   root        use_system_player_name, cheats, activate_help_at_start_level, rf_enabled
//     quest_text  str_qty = the number of texts "ID_TXT_QUEST_0" onwards
//     gmsg        the fields' floating messages: speeds, hold and repeats, the glyph sheet and the
//                 advance and cel of every character ("custom_kern_w_<code>", "<code>")
//     subtitres   the subtitle: font, shadow and text colours, place, show and fade times
//     map_spline  the map of levels: the road's points ("<i>y", "<i>x"), the walk's speed, the
//                 flashes, birds and clouds, the fourteen images and the checkpoints' glint
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"
#include "tools/contentgen/interface/gui_layout.h"
#include "tools/contentgen/files/map_layout.h"
#include "tools/contentgen/art/message_art.h"

namespace {

struct switch_setting {
    const char* key;
    int value;
};

// A new player is named after the login (plain ASCII names only); the help pages open before the
// first level; the cheat mode and the overlay's corner stamp stay off.
const switch_setting switches[] = {
    {"use_system_player_name", 1},
    {"cheats", 0},
    {"activate_help_at_start_level", 1},
    {"rf_enabled", 0},
};

struct int_setting {
    const char* key;
    int value;
};
struct float_setting {
    const char* key;
    double value;
};

// A message flies to the middle in about a third of a second, fading in, holds for a second
// and a bit, and flies on as it fades out; it is shown once.
const float_setting message_speeds[] = {{"speed", 16.0}, {"speed_a", 0.045}, {"show_delay", 120.0},
                                        {"show_rep_pause", 0.0}};

void build_messages(content_tree& tree, xml_node_link* root) {
    xml_node_link* gmsg = tree.add_node(root, "gmsg");
    for (const float_setting& s : message_speeds)
        tree.add_float(gmsg, s.key, s.value);
    tree.add_int(gmsg, "show_rep", 1);
    tree.add_text(gmsg, "img_fnt", message_glyph_image());
    tree.add_int(gmsg, "default_kern_w", message_glyph_advance(' '));
    for (int code = message_first_code; code <= message_last_code; ++code) {
        tree.add_int(gmsg, ("custom_kern_w_" + std::to_string(code)).c_str(), message_glyph_advance(code));
        if (code != ' ')
            tree.add_int(gmsg, std::to_string(code).c_str(), code - message_first_code + 1);
    }
    // The letters' cells are taller than their ink: the line sits a little above the centre.
    tree.add_int(gmsg, "gmsg_sx", 0);
    tree.add_int(gmsg, "gmsg_sy", -40);
    tree.add_text(gmsg, "fnt", gui_content::heading_font);
}

// The subtitle sits in the strip under the board, centred on it: cream on a dark shadow, five
// seconds with a half-second fade at either end.
void build_subtitles(content_tree& tree, xml_node_link* root) {
    xml_node_link* sub = tree.add_node(root, "subtitres");
    tree.add_text(sub, "fnt", gui_content::heading_font);
    const int shadow[] = {10, 4, 24, 210}, text[] = {255, 240, 204, 255};
    const char* const channels[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        tree.add_int(sub, (std::string("text_col_0_") + channels[i]).c_str(), shadow[i]);
        tree.add_int(sub, (std::string("text_col_1_") + channels[i]).c_str(), text[i]);
    }
    tree.add_int(sub, "x", 640);
    tree.add_int(sub, "y", 738);
    tree.add_int(sub, "subt_show_time", 500);
    tree.add_int(sub, "subt_alpha_time", 50);
}

// The walk from one checkpoint to the next takes about two and a half seconds. Now and then a
// flash lights up somewhere (never more than four at once); a bird crosses about every six
// seconds, a flock now and then; the clouds drift in and out one after another; a passed
// checkpoint glints every three to six seconds.
const float_setting map_floats[] = {
    {"hero_speed", 0.004},          {"map_cloud_fade_time", 900.0}, {"map_cloud_fade_delay", 500.0},
    {"map_cloud_fade_shift", 350.0}, {"map_text_alpha_speed", 0.025},
};
const int_setting map_ints[] = {
    {"map_max_flash", 4},           {"map_flash_time", 110},       {"map_gen_pause_max", 70},
    {"map_gen_flash_qty", -1},      {"map_max_birds", 2},          {"map_bird_time", 1000},
    {"map_bird_gen_pause_max", 700}, {"map_cloud_x", 0},            {"map_cloud_y", 0},
    {"map_checkpoint_fade_pause", 300}, {"map_checkpoint_fade_time", 70},
};

void build_map(content_tree& tree, xml_node_link* root) {
    xml_node_link* map = tree.add_node(root, "map_spline");
    const std::vector<art::point>& road = gui_content::map_road();
    tree.add_int(map, "qty", int(road.size()));
    for (size_t i = 0; i < road.size(); ++i) {
        tree.add_int(map, (std::to_string(i) + "y").c_str(), int(road[i].y));
        tree.add_int(map, (std::to_string(i) + "x").c_str(), int(road[i].x));
    }
    for (const float_setting& s : map_floats)
        tree.add_float(map, s.key, s.value);
    for (const int_setting& s : map_ints)
        tree.add_int(map, s.key, s.value);
    const std::vector<std::string>& images = gui_content::map_image_names();
    tree.add_int(map, "map_image_qty", int(images.size()));
    for (size_t i = 0; i < images.size(); ++i)
        tree.add_text(map, ("map_image_" + std::to_string(i)).c_str(), images[i]);
}

bool developer_install = false;

} // namespace

void set_developer_install(bool on) {
    developer_install = on;
}

void build_game_file(content_tree& tree) {
    xml_node_link* root = tree.root();
    for (const switch_setting& s : switches)
        tree.add_int(root, s.key, developer_install && std::string(s.key) == "cheats" ? 1 : s.value);
    tree.add_int(tree.add_node(root, "quest_text"), "str_qty", quest_text_qty());
    build_messages(tree, root);
    build_subtitles(tree, root);
    build_map(tree, root);
}
