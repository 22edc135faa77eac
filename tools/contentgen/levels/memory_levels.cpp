// The memory-training stages: the keys of their level files and the field's part of the common
// file.
//
//   level   random_seed       each stage's own, so its deal is always the same
//           lose_time         half a minute and eight seconds a pair
//           artifact_limit    the number of faces dealt: one per pair, at most every face there is
//           m_stone_map       the stage's board (memory_art.cpp)
//           m_background, track, the map walk (none), gui_override 0, and the level editor's
//           rows of a match-3 level, all neutral
//   common  train_memory      the turn's speed and the pause after a pair test, the faces and the
//                             three particle effects of a turn, a pair and its flight
//
// Times are game-clock units (hundredths of a second); speeds amounts per 10-ms update step.
#include <algorithm>
#include <string>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"
#include "tools/contentgen/interface/gui_layout.h"

namespace {

constexpr int base_time = 3000;
constexpr int time_per_pair = 800;

} // namespace

void add_memory_level_keys(content_tree& tree, const level_info& level) {
    xml_node_link* root = tree.root();
    const int stage = std::clamp(level.memory_stage, 0, memory_map_qty() - 1);
    const int pairs = memory_map_stones(stage) / 2;
    tree.add_int(root, "random_seed", 6000 + level.number);
    tree.add_int(root, "lose_time", base_time + time_per_pair * pairs);
    tree.add_int(root, "artifact_limit", std::min(pairs, memory_face_qty()));
    tree.add_text(root, "m_stone_map", memory_map_name(stage));
    tree.add_text(root, "track", gui_content::memory_track);
    // Stage k follows a level of land k, and stands in that land.
    const int land = std::min(stage, level_background_qty() - 1);
    tree.add_text(root, "m_background", level_background_name(land));
    add_map_walk_keys(tree, root, level);
    // The level editor's rows of a match-3 level, unused here.
    for (const char* key : {"brick_qty", "m_on_field_letters_qty", "m_letter_gen_delay_time", "m_chained_speed",
                            "m_chained_bricks_max", "m_task_bns_time", "m_arti_ghost_max", "m_repair_fallings",
                            "m_last_level", "select_last_bonus", "quest_str_ao"})
        tree.add_int(root, key, 0);
    add_level_tables(tree, root, -1);
    xml_node_link* override_keys = tree.add_node(root, "gui_override");
    tree.add_int(override_keys, "m_gui_override", 0);
}

void add_memory_settings(content_tree& tree) {
    xml_node_link* memory = tree.add_node(tree.root(), "train_memory");
    // Half a turn in an eighth of a second; both faces of a pair stay in view for two thirds of
    // a second.
    tree.add_float(memory, "m_brick_scale_speed", 0.08);
    tree.add_float(memory, "m_scale_delay", 65);
    tree.add_text(memory, "m_rescale_ps", "content/particle/sparkle.ps");
    tree.add_text(memory, "m_match_ps", "content/particle/shockwave.ps");
    tree.add_text(memory, "m_match_fly_ps", "content/particle/trail.ps");
    tree.add_int(memory, "face_image_qty", memory_face_qty());
    for (int k = 0; k < memory_face_qty(); ++k)
        tree.add_text(memory, ("face_image_" + std::to_string(k)).c_str(), memory_face_name(k));
}
