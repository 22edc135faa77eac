// The match-3 keys of a level file, for every level of class 0: the time limit, the colours and
// their switches, the letters kept on the board, the locks, the artifact and bonus switches, the
// board's seed, the background and the music, the map walk. Later levels have more colours and a
// little more time; every level has its own fixed seed, so its first board is always the same.
#include <string>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"
#include "tools/contentgen/gui_layout.h"

namespace {

// The colours of a level: 2 to brick_qty, from four gems on the first levels to all seven.
int brick_qty_of(int number) {
    return 5 + std::min(number / 10, 3);
}

// Three minutes, and ten seconds more for each land.
int lose_time_of(int number) {
    return 18000 + 1000 * (number / 5);
}

} // namespace

void add_match3_level_keys(content_tree& tree, const level_info& level) {
    xml_node_link* root = tree.root();
    const int n = level.number;
    tree.add_int(root, "random_seed", 1000 + n);
    tree.add_int(root, "lose_time", lose_time_of(n));
    tree.add_int(root, "brick_qty", brick_qty_of(n));
    tree.add_int(root, "m_on_field_letters_qty", 2);
    tree.add_int(root, "m_letter_gen_delay_time", 100);
    tree.add_int(root, "m_repair_fallings", 1);
    tree.add_int(root, "m_forced_repair_fallings", 0);
    tree.add_float(root, "m_chained_speed", 0.0);
    tree.add_float(root, "m_chained_bricks_max", 0.0);
    tree.add_int(root, "m_task_bns_time", 0);
    tree.add_int(root, "m_arti_ghost_max", 0);
    tree.add_int(root, "m_stable_ghost_qty", 0);
    tree.add_int(root, "m_stable_ghost_overall_qty", 0);
    tree.add_text(root, "track", gui_content::play_track);
    tree.add_text(root, "m_background", level_background_name(n / 5));
    tree.add_int(root, "artifact_limit", 0);
    tree.add_int(root, "m_last_level", 0);
    add_map_walk_keys(tree, root, level);
    tree.add_int(root, "select_last_bonus", 0);
    tree.add_int(root, "quest_str_ao", 0);
    tree.add_int(root, "m_puzzle_mode", 0);
    xml_node_link* victory = tree.add_node(root, "victory");
    tree.add_int(victory, "arti_upgrades_qty", 7);
    // Seven rows, one per artifact; none of them is upgraded by these levels.
    for (int k = 0; k < 7; ++k)
        tree.add_int(victory, ("arti_upgrade_" + std::to_string(k)).c_str(), -1);
    for (const char* list : {"bonus_flags", "color_disabled", "artifact_disable"}) {
        xml_node_link* flags = tree.add_node(root, list);
        const int qty = std::string(list) == "bonus_flags" ? 8 : 7;
        for (int k = 0; k < qty; ++k)
            tree.add_int(flags, std::to_string(k).c_str(), 0);
    }
    xml_node_link* freq = tree.add_node(root, "brick_freq_multiplier");
    for (int k = 0; k < 7; ++k)
        tree.add_int(freq, std::to_string(k).c_str(), 100);
    xml_node_link* override_keys = tree.add_node(root, "gui_override");
    tree.add_int(override_keys, "m_gui_override", 0);
}
