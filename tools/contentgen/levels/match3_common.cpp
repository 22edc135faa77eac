// The match-3 part of "content/level/common.xml": the board's geometry (8 × 8 cells, 77 pixels
// apart on a 1024 × 768 screen, the board's centre at x 640), the bricks' motion, the pictures and
// particle effects of bricks, locks, ice, stones, letters and the level's frame, the opening's
// timings, the column arrows and the score messages. Most keys are attributes of "root"; the
// bricks' own ("root/bricks/...") and the score messages ("root/gmsg/...") are elements.
//
// Times are game-clock units (hundredths of a second); speeds amounts per 10-ms update step;
// positions normalised unless named in pixels.
#include <string>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

struct number_key {
    const char* key;
    double value;
};
struct text_key {
    const char* key;
    const char* value;
};

// One cell is 77 pixels: 77 / 512 across and 77 / 768 × 1.5 down, the same in both directions.
constexpr double cell_pitch = 77.0 / 512.0;

const number_key root_numbers[] = {
    {"m_width", 8}, {"m_height", 8}, {"m_kernw", cell_pitch}, {"m_kernh", cell_pitch},
    {"m_total_sx", 0.25}, {"m_total_sy", 0.0},
    // A hovered brick wobbles a little and glows; a swap takes an eighth of a second; new bricks
    // fall from above the board at about a cell in ten steps, later ones further right and up.
    {"m_rm_radius_max", 0.006}, {"m_rm_radius_speed", 0.1}, {"m_rm_angle_speed", 0.15},
    {"m_br_alpha_speed", 0.05}, {"m_ex_speed", 0.08}, {"m_fall_speed", 0.016}, {"m_fall_shift", 1.3},
    {"m_fall_shift_factor", 0.0003}, {"m_brick_match_delay", 25},
    {"m_image_lightning_qty", 2},
    {"m_letter_ps_radius", 24}, {"m_letter_ps_speed", 0.05}, {"m_letter_lightning_delay", 400},
    {"m_letter_lightning_show_time", 40}, {"m_letter_flash_on", 1}, {"m_letter_flash_delay", 250},
    {"m_letter_flash_length", 60}, {"m_letter_flash_multiplier", 1.0},
    {"m_ghost_alpha_hilite_speed", 0.02}, {"m_render_ghosts_over_field", 1},
    {"m_tadder_fly_time", 80}, {"m_tadder_add_speed", 20}, {"m_tadder_radius", 40},
    {"m_task_bns_rx", 166}, {"m_task_bns_ry", 600},
    {"m_dont_gen_bonus_for_45_combos", 0}, {"m_gen_bonus_only_for_selected_ex", 0},
    {"m_autohint_show_after_time", 1500}, {"m_autohint_show_time", 300},
    {"m_hint_r", 200}, {"m_hint_g", 200}, {"m_hint_b", 200}, {"m_hint_scale_speed", 0.02},
    // The opening: the background dims, the decoration, the clock, the grid and the sphere come
    // in one after the other within two seconds, and the board fades in after them.
    {"m_background_luminance", 0.75}, {"m_gui_grid_dt", 30}, {"m_gui_grid_len", 50},
    {"m_gui_sphere_dt", 60}, {"m_gui_sphere_len", 50}, {"m_gui_add_sphere_dt", 90}, {"m_gui_add_sphere_len", 60},
    {"m_gui_decor_dt", 0}, {"m_gui_decor_len", 50}, {"m_gui_sphere_x", 78}, {"m_gui_sphere_y", 20},
    {"m_gui_sphere_fx_qty", 1}, {"m_gui_sphere_fx_dt", 60}, {"m_gui_establishing_delay", 10},
    {"m_gui_establishing_bg_time", 80}, {"m_field_overall_alpha_speed", 0.02},
    {"m_gui_clock_angle_start", 1.5707963}, {"m_gui_clock_x", 168}, {"m_gui_clock_y", 330},
    {"m_gui_clock_dt", 20}, {"m_gui_clock_len", 60}, {"m_gui_clock_start_y", -300},
    {"m_stone_restore_delay", 3000}, {"m_stone_restore_fade_time", 100},
    {"log_puzzle_calcs", 0}, {"m_puzzle_victory_delay", 150},
    // The quest text stands in the orb at the top left.
    {"quest_str_x", 168}, {"quest_str_y", 110},
};

const text_key root_texts[] = {
    {"m_pcomb_image_0", "content/image/board/move_mark_v.png"},
    {"m_pcomb_image_1", "content/image/board/hint_arrow_v.png"},
    {"m_pcomb_image_2", "content/image/board/move_mark_h.png"},
    {"m_pcomb_image_3", "content/image/board/hint_arrow_h.png"},
    {"m_image_lightning_0", "content/image/board/lightning_0.png"},
    {"m_image_lightning_1", "content/image/board/lightning_1.png"},
    {"m_chained_res_ico_text", "ID_TXT_CHAINS_NEWS"},
    {"m_chained_mh_text", "ID_TXT_CHAINS_HELP"},
    {"m_letter_ps", "content/particle/glow.ps"},
    {"m_letter_lightning", "content/image/board/lightning_0.png"},
    {"m_grid", "content/texture/Grid.png"},
    {"m_gui_sphere", "content/image/board/sphere.png"},
    {"m_background_decor", "content/texture/Main_Border.png"},
    {"m_gui_sphere_fx_0", "content/particle/swirl.ps"},
    {"m_gui_clock_image", "content/image/board/clock.png"},
    {"m_stone_image", "content/image/board/stone.png"},
    {"m_stone_destruction_image", "content/image/board/stone_breaking.png"},
    {"m_stone_res_ico_text", "ID_TXT_STONES_NEWS"},
    {"m_stone_mh_text", "ID_TXT_STONES_HELP"},
    {"bonus_config", "content/level/bonus.xml"},
    {"quest_str_config", "content/level/quest_str.xml"},
    {"ghost_config", "content/level/ghost.xml"},
    {"task_config", "content/level/task.xml"},
    {"artifact_config", "content/artifact.xml"},
};

const number_key brick_numbers[] = {
    {"brick_gen_mode", 0}, {"m_bouncing_time", 30}, {"m_bouncing_periods", 2}, {"m_bouncing_max_amplitude", 0.02},
    {"m_score_per_brick", 10}, {"m_image_hilight_r", 255}, {"m_image_hilight_g", 220}, {"m_image_hilight_b", 120},
    {"m_chained_per_brick", 4}, {"m_chained_fx_time", 40}, {"m_chained_fx_time_shift", 10},
    {"m_chained_pre_end_time", 100}, {"m_chained_pre_end_freq", 0.3},
    {"m_freezed_per_brick", 3}, {"m_freezed_fx_time", 50}, {"m_freezed_fx_time_shift_0", 0},
    {"m_freezed_fx_time_shift_1", 20}, {"m_freezed_bonus_letter_alpha", 0.6}, {"m_freezed_fast_unfreeze_time", 100},
    {"m_nmm_action", 1}, {"m_nmm_action_activate_delay", 100},
    // A wave of arrows every eight seconds below each letter, pair after pair down the column.
    {"ldfx_arrow_asx_left", 22}, {"ldfx_arrow_asx_right", 22}, {"ldfx_arrow_sy", 40}, {"ldfx_arrow_asy", 50},
    {"ldfx_arrow_delay", 8}, {"ldfx_arrow_start_delay", 20}, {"ldfx_arrow_time", 60}, {"ldfx_start_time", 60},
    {"ldfx_timer_delay", 800}, {"ldfx_alpha", 0.8}, {"ldfx_dec_alpha_speed", 0.02}, {"ldfx_start_sep_perc", 0.3},
    {"ldfx_arrow_sep_perc", 0.3},
};

const text_key brick_texts[] = {
    {"m_selector_image", "content/image/board/selector.png"},
    {"m_image_integrate", "content/image/board/run_streak.png"},
    {"m_image_lightmap", "content/image/board/hover_glow.png"},
    {"m_image_hilight", "content/image/board/ghost_highlight.png"},
    {"m_image_hilight_2", "content/image/board/task_mark.png"},
    {"m_chained_cell_image", "content/image/board/chain_plate.png"},
    {"m_chained_stone_ps", "content/particle/sparkle.ps"},
    {"m_chained_stone_destroy_ps", "content/particle/stone_chips.ps"},
    {"m_chained_crack_ps", "content/particle/chain_break.ps"},
    {"m_freezed_screen_image", "content/image/board/frost_screen.png"},
    {"m_freezed_msg_text", ""},
    {"m_freezed_fast_unfreeze_ps", "content/particle/ice_shards.ps"},
    {"ps_add_be_0", "content/particle/explosion.ps"},
    {"ps_add_be_1", "content/particle/smoke.ps"},
    {"m_ldfx_arrow_image", "content/image/board/column_arrow.png"},
};

// The combo meter stands in the strip above the board: five pairs of chevrons either side of the
// board's centre, lit from the outside in, one pair for every six bricks that burst without a
// pause of three seconds. When the last pair is full the meter sets off a grid blow.
const number_key combo_meter_numbers[] = {
    {"x", 640}, {"y", 28}, {"small_y", 10}, {"shift_first", 34}, {"shift", 52}, {"secondary_qty", 5},
    {"remove_combo_time", 300}, {"max_combo", 30}, {"activate_bonus", 5}, {"fade_speed", 0.03},
    {"deactivate_time", 250}, {"allow_only_user_comb", 0},
};

const text_key combo_meter_texts[] = {
    {"small_label_left", "content/image/meter/label_left.png"},
    {"small_label_right", "content/image/meter/label_right.png"},
    {"central_label", "content/image/meter/centre.png"},
    {"activate_ps_0", "content/particle/shockwave.ps"},
    {"activate_ps_1", "content/particle/swirl.ps"},
};

void add_combo_meter(content_tree& tree, xml_node_link* root) {
    xml_node_link* meter = tree.add_node(root, "speeder");
    for (const number_key& k : combo_meter_numbers)
        tree.add_float(meter, k.key, k.value);
    for (const text_key& k : combo_meter_texts)
        tree.add_text(meter, k.key, k.value);
}

struct score_message_row {
    const char* text_id;
    int score_limit, show_limit;
};

// Praise as the collected score grows: the lower limits show more often in a level.
const score_message_row score_messages[] = {
    {"ID_TXT_GMSG_GOOD", 150, 3},
    {"ID_TXT_GMSG_GREAT", 300, 2},
    {"ID_TXT_GMSG_SUPERB", 600, 1},
};

} // namespace

// The level files allow up to eight colours: the letter brick and seven gems.
constexpr int brick_image_qty = 8;

void add_match3_settings(content_tree& tree) {
    xml_node_link* root = tree.root();
    for (const number_key& k : root_numbers)
        tree.add_float(root, k.key, k.value);
    for (const text_key& k : root_texts)
        tree.add_text(root, k.key, k.value);
    xml_node_link* bricks = tree.add_node(root, "bricks");
    for (const number_key& k : brick_numbers)
        tree.add_float(bricks, k.key, k.value);
    for (const text_key& k : brick_texts)
        tree.add_text(bricks, k.key, k.value);
    for (int k = 0; k < brick_image_qty; ++k) {
        xml_node_link* brick = tree.add_node(bricks, std::to_string(k));
        tree.add_text(brick, "image", "content/image/brick/brick_" + std::to_string(k) + ".png");
        for (int j = 0; j < 4; ++j)
            tree.add_text(brick, ("chained_image_" + std::to_string(j)).c_str(), "content/image/board/chain_" + std::to_string(j) + ".png");
        for (int j = 0; j < 3; ++j)
            tree.add_text(brick, ("freezed_image_" + std::to_string(j)).c_str(), "content/image/board/ice_" + std::to_string(j) + ".png");
        tree.add_text(brick, "color_res_ico_text", "ID_TXT_COLOUR_NEWS");
        tree.add_text(brick, "color_mh_text", "ID_TXT_COLOUR_HELP");
    }
    add_combo_meter(tree, root);
    xml_node_link* gmsg = tree.add_node(root, "gmsg");
    tree.add_int(gmsg, "qty", int(std::size(score_messages)));
    tree.add_int(gmsg, "reset_time", 300);
    for (size_t i = 0; i < std::size(score_messages); ++i) {
        xml_node_link* m = tree.add_node(gmsg, std::to_string(i));
        tree.add_text(m, "text", score_messages[i].text_id);
        tree.add_int(m, "score_lim", score_messages[i].score_limit);
        tree.add_int(m, "show_lim", score_messages[i].show_limit);
    }
}
