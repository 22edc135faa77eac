// Construction and destruction of the match-3 field: everything it reads from the level file and
// the common file, in the order the reads happen (the random draws of the cell phases and, later,
// of the board depend on that order), and the interface records it changes and gives back.
#include "match3/game_field_match3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "fields/artiman.h"
#include "fields/game_field_local.h"
#include "fields/ghost_manager.h"
#include "fields/quest_str.h"
#include "fields/speeder.h"
#include "fields/task.h"
#include "foundation/core/g_string.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_collection.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/controls/ButtonWidget.h"
#include "platform/graphics/Image.h"
#include "platform/app/rt.h"
#include "platform/app/win.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

using field_local::interface_of;

namespace {

// Interface records the field reads and changes.
constexpr int news_picture_ids[2] = {221609, 11072};
// Row i belongs to picture i of news_picture_ids: read_interface_records blanks the frames of row
// i when that picture's name is too short. The two tables have to keep the same order.
constexpr int news_frame_ids[2][2] = {{221632, 19310}, {11372, 20300}};
// On destruction these records are all given one name, the one the constructor read from the first
// frame, news_frame_ids[0][0].
constexpr int restored_news_frame_ids[3] = {221632, 11372, 19310};
// The image names of these three records are kept in slots 4 to 6 of m_choice_images, in this
// order, and the destructor puts them back from there.
constexpr int choice_image_ids[3] = {26670, 26671, 26672};
// A news picture name shorter than this means there is no news.
constexpr int news_name_min = 5;

const char* image_prefix = "Can't find image in game_field_match3: ";

// Builds the numbered paths of the configuration files: "root/bricks/", 3 and "/image" give
// "root/bricks/3/image". The result is a temporary, so a c_str() taken from it is good only until
// the end of the full expression. Pass it straight to a lookup and never keep the pointer.
std::string key(const char* prefix, int i, const char* suffix = "") {
    return std::string(prefix) + std::to_string(i) + suffix;
}

// Raises only what lies below the minimum: with a minimum of 1, both 0.2 and -5 become 1, while 30
// stays 30. The times and lengths passed through it therefore come out neither zero nor negative.
float at_least(float value, float minimum) {
    return value < minimum ? minimum : value;
}

// A negative pitch is usable, since only the magnitude is tested. Zero, anything up to 0.000001 in
// size, infinity and NaN are not.
bool is_usable_pitch(float pitch) {
    return std::isfinite(pitch) && std::fabs(pitch) > 1e-6f;
}

// A board side beyond this has cells too small to see or press.
constexpr int max_board_side = 64;
// Fewer colours than this make every brick that falls in a match, for ever.
constexpr int min_brick_qty = 3;

// A board side of the common file held between 3 cells and as many as the screen (-1 to 1 in
// field units) holds at the pitch.
int read_board_side(const xml_config* common, const char* path, float pitch) {
    // A pitch of 0.25 gives a fit of 8, so the side may be 3 to 8. A pitch of 0.01 gives 200, cut
    // to 64, and a pitch of 1 gives 2, raised to 3 so that the upper bound never drops below the
    // lower one. An unusable pitch is not divided by: the bound is then 64, and the constructor
    // refuses the level afterwards.
    const float fit = is_usable_pitch(pitch) ? 2.0f / std::fabs(pitch) : float(max_board_side);
    return common->get_int_in(path, 3, std::clamp(int(std::min(fit, float(max_board_side))), 3, max_board_side));
}

// The first image name of an interface record; null when it has none.
const char* image_name_of(const gui_entry* entry) {
    // The pointer leads into the record's own string, so it holds only until that name is changed
    // or freed. Use it at once or copy it, above all before writing to image_names.
    return entry && entry->image_names[0] ? entry->image_names[0]->c_str() : nullptr;
}

} // namespace

// The caller gets an object even when the level is refused: a refusal shows in m_valid, not in a
// null result.
game_field* game_field_match3::make(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug) {
    return new game_field_match3(app, level, common, debug);
}

// Reads the configuration in a fixed order, since later steps size their arrays and choose their
// branches by what earlier ones stored. The early returns still leave a constructed object whose
// destructor will run, so any member first set after a return needs an initial value, null for a
// pointer, that the destructor can cope with.
game_field_match3::game_field_match3(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug)
    : game_field(app, level, common, debug) {
    // Only a construction that runs to its end makes the field valid.
    m_valid = false;
    log_message(0, "game_field_match3::game_field_match3() start\n");
    if (!level || !common) {
        log_message(2, "Trying create game_field with NULL xml config objects\n");
        return;
    }

    // A negative seed takes the tick count, so the draws differ from run to run. A seed of 0 or
    // more repeats the same draws each time. The seeding has to come before build_cells, which
    // makes the first draws in this constructor.
    const int seed = level->get_int("root/random_seed");
    rt::srand(seed < 0 ? win::GetTickCount() : uint32_t(seed));
    m_debug_level = debug;

    // Extra time from the current profile, left at 0 when there is no app, profile manager or
    // user. It is added only to a timed level and plays no part in deciding whether the level is
    // timed.
    float extra = 0.0f;
    profile_manager* profiles = m_app ? m_app->get_profile_manager() : nullptr;
    user_profile* user = profiles ? profiles->get_user(profiles->get_current_user_index()) : nullptr;
    if (user)
        extra = user->lose_additional_time;
    // A level file without a time limit is played untimed rather than lost at its first frame.
    if (!level->get_string("root/lose_time")) {
        log_message(2, "game_field_match3: root/lose_time is missing, the level is untimed\n");
        set_time_limit(Sexy::game::untimed_time_limit);
    } else if (level->get_int("root/lose_time") <= 0) {
        // A level lost before its first move is no level: it is played untimed.
        g_string line("game_field_match3: root/lose_time of ");
        line << level->get_name() << " is " << level->get_int("root/lose_time") << ", the level is untimed\n";
        log_message(2, line.c_str());
        set_time_limit(Sexy::game::untimed_time_limit);
    } else {
        // A lose_time of 120 with 15 extra gives a limit of 135. The test above looks at lose_time
        // alone, so 0 with 15 extra is still untimed and not a level of 15.
        set_time_limit(float(level->get_int("root/lose_time")) + extra);
    }

    // Has to come before the rest of the reading: it sets the pitch tested below, the brick count
    // read_colours loops over, the board size build_cells and the task use, and the match delay
    // turned into an integer further down.
    read_tuning(level, common);
    check_motion_speeds();
    // The hit test divides by the cell pitch: a board without one cannot be played.
    if (!is_usable_pitch(m_kernw) || !is_usable_pitch(m_kernh)) {
        // read_board_side has already allowed for an unusable pitch, so nothing here has divided
        // by it yet. Leaving now keeps m_valid false and comes before any cell, companion object
        // or interface record is touched.
        g_string line("game_field_match3: the cell pitch root/m_kernw, root/m_kernh of ");
        line << common->get_name() << " is zero or missing, the level is refused\n";
        log_message(2, line.c_str());
        return;
    }
    // Started only after the pitch test, so a level refused above does not change the music.
    if (m_app)
        m_app->play_music(level->get_string("root/track"));
    m_autohint_show_after_time = at_least(common->get_float("root/m_autohint_show_after_time"), 1.0f);
    m_autohint_show_time = at_least(common->get_float("root/m_autohint_show_time"), 1.0f);
    const int upgrade_qty = level->get_count("root/victory/arti_upgrades_qty", xml_config::numbered::attributes, "arti_upgrade_");
    for (int k = 0; k < upgrade_qty; ++k)
        m_arti_upgrades.push_back(level->get_int(key("root/victory/arti_upgrade_", k).c_str()));
    // The fraction is cut off, not rounded: a delay of 12.7 becomes 12. m_fpar_time starts from
    // the cut value, so the two agree.
    m_match_delay_int = int(m_brick_match_delay);
    m_fpar_time = m_match_delay_int;

    // Sets the number of lock and ice layers per colour. read_colours uses those numbers to load
    // the images and build_cells to size the layers of each cell, so both have to follow it.
    read_locks_and_ice(level, common);
    read_colours(level, common);
    read_letters(common);

    log_message(0, "game_field_match3::game_field_match3() loading bricks...\n");
    build_cells();
    m_selector_image = find_resource(common->get_string("root/bricks/m_selector_image"), image_prefix, true);

    log_message(0, "game_field_match3::game_field_match3() loading bonuses...\n");
    // Has to precede read_puzzle, which accepts a bonus letter in a layout row only if
    // m_bonus_types already has an entry for it.
    load_bonus_types(level, common);
    read_board_images(common);

    // The quest string, the task, the artifacts, the ghosts and the combo meter are the level's
    // companions; each reads its own configuration file.
    m_quest_str = new quest_str(m_app, common->get_int("root/quest_str_x"), common->get_int("root/quest_str_y"),
                                common->get_string("root/quest_str_config"), level->get_int("root/quest_str_ao"));
    g_string quest(m_app && m_app->get_game() ? m_app->get_game()->get_quest_text(m_quest_str_text_num) : "");
    quest.unescape_newlines();
    m_quest_text = new g_string(quest);
    // With a letter count of zero or less the quest string is set to show open from the start. The
    // count comes from read_tuning.
    if (m_on_field_letters_qty < 1)
        m_quest_str->set_show_open(true);
    m_task = new task(m_app, common->get_string("root/task_config"), m_width, m_height);

    m_image_hilight = find_resource(common->get_string("root/bricks/m_image_hilight"), image_prefix, false);
    m_image_hilight_2 = find_resource(common->get_string("root/bricks/m_image_hilight_2"), image_prefix, false);
    m_image_hilight_r = std::clamp(common->get_int("root/bricks/m_image_hilight_r"), 0, 255);
    m_image_hilight_g = std::clamp(common->get_int("root/bricks/m_image_hilight_g"), 0, 255);
    m_image_hilight_b = std::clamp(common->get_int("root/bricks/m_image_hilight_b"), 0, 255);

    read_artifacts(level, common);
    log_message(0, "game_field_match3::game_field_match3() loading interface overrides...\n");
    // Has to run before read_look, which picks the common look or the overridden one by the
    // m_gui_override set here.
    read_interface_override(level);
    read_look(level, common);
    m_ghost_manager = new ghost_manager(m_app, common->get_string("root/ghost_config"));
    m_chained_crack_ps =
        find_resource(common->get_string("root/bricks/m_chained_crack_ps"), "Can't find chained crack ps in game_field_match3: ", true);
    m_last_level = level->get_int("root/m_last_level") != 0;
    m_speeder = new speeder(m_app, common);
    load_score_messages(common);
    read_interface_records(common);
    read_texts();
    m_level_start_time = now();
    if (Sexy::game* game = m_app ? m_app->get_game() : nullptr)
        game->set_subtitle_alpha(1.0f);
    // Has to follow read_interface_records. A puzzle moves the hint button to -1024, and if the
    // record were saved after that, restore_interface would put the button back off the screen.
    read_puzzle(level, common);
    // Has to follow read_colours, as the frequency total skips the colours marked in
    // m_colour_disabled.
    read_colour_quotas(level, common);
    m_nmm_action = common->get_int("root/bricks/m_nmm_action");
    m_nmm_action_activate_delay = common->get_int("root/bricks/m_nmm_action_activate_delay");
    // A box that gives or offers a bonus loads the player's bonus state once it is confirmed.
    auto_detect_stuff(level);
    if (m_bonus_choice_mode != 1 && m_bonus_choice_mode != 2)
        load_bonus_state();

    m_ldfx_arrow_image = find_resource(common->get_string("root/bricks/m_ldfx_arrow_image"), image_prefix, true);
    m_ldfx_arrow_asx_left = common->get_int("root/bricks/ldfx_arrow_asx_left");
    m_ldfx_arrow_asx_right = common->get_int("root/bricks/ldfx_arrow_asx_right");
    m_ldfx_arrow_sy = common->get_int("root/bricks/ldfx_arrow_sy");
    m_ldfx_arrow_asy = common->get_int("root/bricks/ldfx_arrow_asy");
    m_ldfx_arrow_delay = common->get_int("root/bricks/ldfx_arrow_delay");
    m_ldfx_arrow_start_delay = common->get_int("root/bricks/ldfx_arrow_start_delay");
    m_ldfx_arrow_time = common->get_int("root/bricks/ldfx_arrow_time");
    m_ldfx_start_time = common->get_int("root/bricks/ldfx_start_time");
    m_ldfx_timer_delay = common->get_int("root/bricks/ldfx_timer_delay");
    m_ldfx_alpha = common->get_float("root/bricks/ldfx_alpha");
    m_ldfx_dec_alpha_speed = common->get_float("root/bricks/ldfx_dec_alpha_speed");
    m_ldfx_start_sep_perc = common->get_float("root/bricks/ldfx_start_sep_perc");
    m_ldfx_arrow_sep_perc = common->get_float("root/bricks/ldfx_arrow_sep_perc");
    check_cell_timer_speeds();

    log_message(0, "game_field_match3::game_field_match3() end\n");
    // Set last, so that each return above leaves the field invalid.
    m_valid = true;
}

void game_field_match3::read_tuning(const xml_config* level, const xml_config* common) {
    // The colours are the bricks the common file describes.
    const int colours = common->get_numbered_end("root/bricks/", xml_config::numbered::elements, "");
    m_brick_qty = level->get_count("root/brick_qty", colours);
    // The count is raised only when the common file describes enough colours to raise it to: a
    // level asking for 2 out of 6 gets 3. If just 2 are described, the count stays as it is,
    // because a third colour would have no images to load. The log line shows the number written
    // in the level, not the count that came out of get_count.
    if (m_brick_qty < min_brick_qty && colours >= min_brick_qty) {
        g_string line("game_field_match3: root/brick_qty of ");
        line << level->get_name() << " is " << level->get_int("root/brick_qty") << ", " << min_brick_qty << " used\n";
        log_message(2, line.c_str());
        m_brick_qty = min_brick_qty;
    }
    m_kernw = common->get_float("root/m_kernw");
    m_kernh = common->get_float("root/m_kernh");
    // Both pitches have to be read by now, since each side is bounded by the pitch along it: the
    // width by m_kernw, the height by m_kernh.
    m_width = read_board_side(common, "root/m_width", m_kernw);
    m_height = read_board_side(common, "root/m_height", m_kernh);
    m_total_sx = common->get_float("root/m_total_sx");
    m_total_sy = common->get_float("root/m_total_sy");
    m_rm_radius_max = common->get_float("root/m_rm_radius_max");
    m_rm_radius_speed = common->get_float("root/m_rm_radius_speed");
    m_rm_angle_speed = common->get_float("root/m_rm_angle_speed");
    m_br_alpha_speed = common->get_float("root/m_br_alpha_speed");
    m_ex_speed = common->get_float("root/m_ex_speed");
    m_fall_speed = common->get_float("root/m_fall_speed");
    m_fall_shift = common->get_float("root/m_fall_shift");
    m_fall_shift_factor = common->get_float("root/m_fall_shift_factor");
    m_brick_match_delay = common->get_float("root/m_brick_match_delay");
    // Held to 1 or more, as are the fly time and the background time further down. The speeds,
    // shifts and delays around them are taken as they stand in the file.
    m_bouncing_time = at_least(common->get_float("root/bricks/m_bouncing_time"), 1.0f);
    m_bouncing_periods = common->get_int("root/bricks/m_bouncing_periods");
    m_bouncing_max_amplitude = common->get_float("root/bricks/m_bouncing_max_amplitude");
    m_score_per_brick = common->get_int("root/bricks/m_score_per_brick");
    m_on_field_letters_qty = level->get_int("root/m_on_field_letters_qty");
    m_repair_fallings = level->get_int("root/m_repair_fallings") != 0;
    m_forced_repair_fallings = level->get_int("root/m_forced_repair_fallings") != 0;
    m_ghost_alpha_hilite_speed = common->get_float("root/m_ghost_alpha_hilite_speed");
    m_stable_ghost_qty = level->get_int("root/m_stable_ghost_qty");
    m_stable_ghost_overall_qty = level->get_int("root/m_stable_ghost_overall_qty");
    m_render_ghosts_over_field = common->get_int("root/m_render_ghosts_over_field") != 0;
    m_tadder_fly_time = at_least(float(common->get_int("root/m_tadder_fly_time")), 1.0f);
    m_tadder_add_speed = float(common->get_int("root/m_tadder_add_speed"));
    m_tadder_radius = float(common->get_int("root/m_tadder_radius"));
    m_gui_establishing_bg_time = at_least(common->get_float("root/m_gui_establishing_bg_time"), 1.0f);
    m_gui_establishing_delay = common->get_float("root/m_gui_establishing_delay");
    m_task_bns_time = level->get_int("root/m_task_bns_time");
    m_task_bns_rx = common->get_int("root/m_task_bns_rx");
    m_task_bns_ry = common->get_int("root/m_task_bns_ry");
    m_arti_ghost_max = level->get_int("root/m_arti_ghost_max");
    m_letter_gen_delay_time = float(level->get_int("root/m_letter_gen_delay_time"));
    m_dont_gen_bonus_for_45_combos = common->get_int("root/m_dont_gen_bonus_for_45_combos") != 0;
    m_gen_bonus_only_for_selected_ex = common->get_int("root/m_gen_bonus_only_for_selected_ex") != 0;
    m_activate_map = level->get_int("root/m_activate_map") != 0;
    m_perc_start = level->get_float("root/m_perc_start");
    m_perc_end = level->get_float("root/m_perc_end");
    // A level without map scales keeps the hero at its natural size.
    if (level->get_string("root/m_map_scale"))
        m_map_scale = level->get_float("root/m_map_scale");
    // Each scale is tested separately, so a level may give one and leave the other at its initial
    // value. Without the test, a missing attribute would still overwrite that value with whatever
    // the read returns.
    if (level->get_string("root/m_map_start_scale"))
        m_map_start_scale = level->get_float("root/m_map_start_scale");
}

void game_field_match3::read_locks_and_ice(const xml_config* level, const xml_config* common) {
    // Every colour has as many lock images as the first one.
    m_chained_per_brick = common->get_count(
        "root/bricks/m_chained_per_brick", common->get_numbered_end("root/bricks/0/", xml_config::numbered::attributes, "chained_image_"));
    m_chained_speed = level->get_float("root/m_chained_speed");
    // Read as a float and cut to a whole number, so 3.9 allows 3.
    m_chained_bricks_max = int(level->get_float("root/m_chained_bricks_max"));
    m_chained_cell_image = find_resource(common->get_string("root/bricks/m_chained_cell_image"),
                                         "Can't find chained cell image in game_field_match3: ", false);
    const char* ps_prefix = "Can't find ps in game_field_match3: ";
    m_chained_stone_ps = find_resource(common->get_string("root/bricks/m_chained_stone_ps"), ps_prefix, false);
    m_chained_stone_destroy_ps = find_resource(common->get_string("root/bricks/m_chained_stone_destroy_ps"), ps_prefix, false);
    m_chained_fx_time = at_least(common->get_float("root/bricks/m_chained_fx_time"), 1.0f);
    m_chained_fx_time_shift = std::max(common->get_float("root/bricks/m_chained_fx_time_shift"), 0.0f);
    m_chained_pre_end_time = common->get_int("root/bricks/m_chained_pre_end_time");
    m_chained_pre_end_freq = common->get_float("root/bricks/m_chained_pre_end_freq");
    // The attribute holds a text id, which text_copy looks up in the registry. The new string
    // belongs to the field and is deleted in the destructor.
    m_chained_res_ico_text = text_copy(common->get_string("root/m_chained_res_ico_text"));
    m_chained_mh_text = text_copy(common->get_string("root/m_chained_mh_text"));

    m_freezed_per_brick = common->get_count(
        "root/bricks/m_freezed_per_brick", common->get_numbered_end("root/bricks/0/", xml_config::numbered::attributes, "freezed_image_"));
    m_freezed_fx_time = at_least(common->get_float("root/bricks/m_freezed_fx_time"), 1.0f);
    m_freezed_fx_time_shift_0 = common->get_float("root/bricks/m_freezed_fx_time_shift_0");
    m_freezed_fx_time_shift_1 = common->get_float("root/bricks/m_freezed_fx_time_shift_1");
    m_freezed_bonus_letter_alpha = common->get_float("root/bricks/m_freezed_bonus_letter_alpha");
    m_freezed_screen_image = find_resource(common->get_string("root/bricks/m_freezed_screen_image"),
                                           "Can't find freezed screen image in game_field_match3: ", false);
    // Unlike the lock texts above, this takes the attribute's own words as the message and does
    // not look them up as a text id. It is owned and deleted in the same way.
    m_freezed_msg_text = new g_string(common->get_string("root/bricks/m_freezed_msg_text"));
}

void game_field_match3::read_colours(const xml_config* level, const xml_config* common) {
    // A failed lookup still pushes its null entry, so the arrays keep their positions and a
    // missing image does not shift the ones after it. Whoever draws with an entry has to expect
    // null.
    for (int k = 0; k < m_brick_qty; ++k) {
        m_brick_images.push_back(find_resource(common->get_string(key("root/bricks/", k, "/image").c_str()), image_prefix, true));
        // The lock images of all colours lie in one flat array: image j of brick k is at k *
        // m_chained_per_brick + j. With 3 per brick, image 1 of brick 2 is at 7. The ice images
        // below follow the same rule with m_freezed_per_brick.
        for (int j = 0; j < m_chained_per_brick; ++j)
            m_chained_images.push_back(find_resource(common->get_string(key("root/bricks/", k, ("/chained_image_" + std::to_string(j)).c_str()).c_str()),
                                                     "Can't find chained image in game_field_match3: ", true));
        for (int j = 0; j < m_freezed_per_brick; ++j)
            m_freezed_images.push_back(find_resource(common->get_string(key("root/bricks/", k, ("/freezed_image_" + std::to_string(j)).c_str()).c_str()),
                                                     "Can't find freezed image in game_field_match3: ", true));
        // These two arrays hold owned strings, one of each per brick, indexed by the brick number
        // k and not by the colour number, which is 2 higher.
        m_colour_res_ico_texts.push_back(text_copy(common->get_string(key("root/bricks/", k, "/color_res_ico_text").c_str())));
        m_colour_mh_texts.push_back(text_copy(common->get_string(key("root/bricks/", k, "/color_mh_text").c_str())));
    }

    // Colour numbers of bricks start at 2, so two false entries come first and brick k has its
    // flag at k + 2. With six bricks the array has 8 entries and brick 0 is entry 2.
    // m_colour_counts and m_brick_freq are laid out the same way.
    m_colour_disabled.push_back(false);
    m_colour_disabled.push_back(false);
    // Starts false when there are no bricks, since an empty set would otherwise count as all
    // switched off. After that a single colour left on is enough to make it false.
    bool all = m_brick_qty > 0;
    for (int k = 0; k < m_brick_qty; ++k) {
        const bool off = level->get_int(key("root/color_disabled/", k).c_str()) != 0;
        m_colour_disabled.push_back(off);
        all = all && off;
    }
    // A level that switches every colour off has switched none off.
    if (all)
        for (int c = 2; c < m_colour_disabled.size(); ++c)
            m_colour_disabled[c] = false;

    const char* ps_prefix = "Can't find particle system in game_field_match3: ";
    m_add_be_ps[0] = find_resource(common->get_string("root/bricks/ps_add_be_0"), ps_prefix, true);
    m_add_be_ps[1] = find_resource(common->get_string("root/bricks/ps_add_be_1"), ps_prefix, true);
}

void game_field_match3::read_letters(const xml_config* common) {
    m_letter_ps = find_resource(common->get_string("root/m_letter_ps"), "Can't find letter ps in game_field_match3: ", true);
    m_letter_ps_radius = common->get_float("root/m_letter_ps_radius");
    m_letter_ps_speed = common->get_float("root/m_letter_ps_speed");
    m_letter_lightning = find_resource(common->get_string("root/m_letter_lightning"), "Can't find letter image in game_field_match3: ", true);
    m_letter_lightning_delay = common->get_float("root/m_letter_lightning_delay");
    m_letter_lightning_show_time = at_least(common->get_float("root/m_letter_lightning_show_time"), 1.0f);
    m_letter_flash_on = common->get_int("root/m_letter_flash_on") != 0;
    m_letter_flash_delay = common->get_float("root/m_letter_flash_delay");
    m_letter_flash_length = common->get_float("root/m_letter_flash_length");
    m_letter_flash_multiplier = common->get_float("root/m_letter_flash_multiplier");
}

// Cells in index order, one random draw each for its phase.
void game_field_match3::build_cells() {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            match3_cell c;
            // Centres the board on 0. With a width of 8 and a pitch of 0.25, column 0 is at -3.5 *
            // 0.25 = -0.875 and column 7 at 0.875. With an odd width the middle column is exactly
            // at 0. Rows work the same way with m_kernh.
            c.base_x = (float(x) - float(m_width - 1) / 2.0f) * m_kernw;
            c.base_y = (float(y) - float(m_height - 1) / 2.0f) * m_kernh;
            // The layers are separate heap arrays. The local cell goes out of scope after
            // push_back while the stored one keeps the pointers, so the cell must not delete them
            // by itself: free_cells does that. They are filled by hand so that each layer starts
            // at 0 whatever resize leaves in it.
            c.lock_layers = new g_array<float>();
            c.lock_layers->resize(m_chained_per_brick);
            for (int j = 0; j < m_chained_per_brick; ++j)
                (*c.lock_layers)[j] = 0.0f;
            c.freeze_layers = new g_array<float>();
            c.freeze_layers->resize(m_freezed_per_brick);
            for (int j = 0; j < m_freezed_per_brick; ++j)
                (*c.freeze_layers)[j] = 0.0f;
            // Scales a draw to an angle: 0 gives 0, 32767 gives about 3.14159 and 16384 about half
            // of that. The sign is dropped first, so the phase is not negative. An 8 by 8 board
            // takes 64 draws here, and one draw more or less would shift everything drawn later
            // from a fixed seed.
            c.phase = float(std::abs(rt::rand())) * 31415.927734375f / 32767.0f / 10000.0f;
            m_cells.push_back(c);
        }
    }
}

void game_field_match3::read_board_images(const xml_config* common) {
    for (int k = 0; k < 4; ++k)
        m_pcomb_images[k] = find_resource(common->get_string(key("root/m_pcomb_image_", k).c_str()), image_prefix, false);
    m_image_integrate = find_resource(common->get_string("root/bricks/m_image_integrate"), image_prefix, false);
    const int lightning_qty = common->get_count("root/m_image_lightning_qty", xml_config::numbered::attributes, "m_image_lightning_");
    for (int k = 0; k < lightning_qty; ++k)
        m_lightning_images.push_back(find_resource(common->get_string(key("root/m_image_lightning_", k).c_str()),
                                                   "Can't find lightning image in game_field_match3: ", false));
    m_image_lightmap = find_resource(common->get_string("root/bricks/m_image_lightmap"), image_prefix, false);
}

void game_field_match3::read_interface_override(const xml_config* level) {
    // The changes apply makes to the interface are undone by m_button_override.restore in the
    // destructor.
    m_gui_override = m_button_override.apply(interface_of(m_app), level);
}

void game_field_match3::read_look(const xml_config* level, const xml_config* common) {
    // Without an app there is no collection, which is why the loop that fills it further down
    // tests the pointer on every pass.
    if (m_app)
        m_sphere_fx = new particle_collection(m_app);
    if (!m_gui_override) {
        // The field's own copy of the name. It keeps the name as the level gives it, while the
        // name inside the resource entry is changed a few lines below.
        m_background_name = new g_string(level->get_string("root/m_background"));
        m_background = find_resource(m_background_name->c_str(), image_prefix, true);
        // Turns luminance into the strength of the dimming: 0.7 gives 0.3, while 1 or more gives
        // no dimming and 0 or less gives full dimming.
        m_background_dim = std::clamp(1.0f - common->get_float("root/m_background_luminance"), 0.0f, 1.0f);
        // The field bakes its frame into this image: the next lookup of the name must load it
        // afresh.
        if (m_background && m_background->m_name)
            m_background->m_name->append("_image_renamed");
        m_grid = find_resource(common->get_string("root/m_grid"), image_prefix, true);
        m_gui_sphere = find_resource(common->get_string("root/m_gui_sphere"), image_prefix, true);
        m_background_decor = find_resource(common->get_string("root/m_background_decor"), image_prefix, true);
        // Of each pair, the length is held to 1 or more while the dt value is taken as it is, so a
        // zero or negative dt passes through.
        m_gui_grid_dt = common->get_float("root/m_gui_grid_dt");
        m_gui_grid_len = at_least(common->get_float("root/m_gui_grid_len"), 1.0f);
        m_gui_sphere_dt = common->get_float("root/m_gui_sphere_dt");
        m_gui_sphere_len = at_least(common->get_float("root/m_gui_sphere_len"), 1.0f);
        m_gui_add_sphere_dt = common->get_float("root/m_gui_add_sphere_dt");
        m_gui_add_sphere_len = at_least(common->get_float("root/m_gui_add_sphere_len"), 1.0f);
        m_gui_decor_dt = common->get_float("root/m_gui_decor_dt");
        m_gui_decor_len = at_least(common->get_float("root/m_gui_decor_len"), 1.0f);
        m_gui_sphere_x = common->get_int("root/m_gui_sphere_x");
        m_gui_sphere_y = common->get_int("root/m_gui_sphere_y");
        const int sphere_fx_qty = common->get_count("root/m_gui_sphere_fx_qty", xml_config::numbered::attributes, "m_gui_sphere_fx_");
        for (int k = 0; m_sphere_fx && k < sphere_fx_qty; ++k)
            m_sphere_fx->add(common->get_string(key("root/m_gui_sphere_fx_", k).c_str()));
        m_gui_sphere_fx_dt = common->get_float("root/m_gui_sphere_fx_dt");
    } else {
        // With an override only the decor is loaded, from its own path. The background, grid,
        // sphere and their timings keep their initial values, so code that uses them has to check
        // m_gui_override or the pointers first.
        m_background_decor = find_resource(common->get_string("root/gui_override/m_background_decor"), image_prefix, true);
    }

    // The start lies in the future by the delay: at time 500 with a delay of 40 it is 540. An
    // overridden interface or a debug level leaves it at its initial value.
    if (!m_gui_override && !m_debug_level)
        m_establishing_start = now() + m_gui_establishing_delay;
    m_field_overall_alpha_speed = common->get_float("root/m_field_overall_alpha_speed");
    m_gui_clock_image = find_resource(common->get_string("root/m_gui_clock_image"), image_prefix, true);
    m_gui_clock_angle_start = common->get_float("root/m_gui_clock_angle_start");
    m_gui_clock_x = common->get_int("root/m_gui_clock_x");
    m_gui_clock_y = common->get_int("root/m_gui_clock_y");
    m_gui_clock_dt = common->get_float("root/m_gui_clock_dt");
    m_gui_clock_len = at_least(common->get_float("root/m_gui_clock_len"), 1.0f);
    m_gui_clock_start_y = common->get_float("root/m_gui_clock_start_y");
    m_stone_image = find_resource(common->get_string("root/m_stone_image"), image_prefix, true);
    m_stone_destruction_image = find_resource(common->get_string("root/m_stone_destruction_image"), image_prefix, true);
    // Cels count from 0, so an image of 4 rows and 5 columns ends at 19. If the entry or its image
    // is missing, the number keeps its initial value.
    if (Sexy::Image* stone = m_stone_image ? m_stone_image->get_image() : nullptr)
        m_stone_last_cel = stone->mNumRows * stone->mNumCols - 1;
    m_stone_restore_delay = common->get_int("root/m_stone_restore_delay");
    m_stone_restore_fade_time = common->get_int("root/m_stone_restore_fade_time");
    // A level without a stone map has no stones.
    if (const char* map = level->get_string("root/m_stone_map"); map && *map)
        m_stone_map = find_resource(map, image_prefix, true);
    m_stone_res_ico_text = text_copy(common->get_string("root/m_stone_res_ico_text"));
    m_stone_mh_text = text_copy(common->get_string("root/m_stone_mh_text"));
}

void game_field_match3::read_interface_records(const xml_config* common) {
    gui* ui = interface_of(m_app);
    // Answers null both for a missing interface and for a missing record, so each use below needs
    // just one test.
    auto entry_of = [ui](int id) { return ui ? ui->get_widget_entry(id) : nullptr; };

    if (gui_entry* hint = entry_of(hint_button_id)) {
        // Saved before read_puzzle can move the button. The colour is taken only if the record has
        // a widget, and the saved flag is set either way, so restore_interface tests the widget
        // again before it sets a colour.
        m_hint_button_x = hint->x;
        m_hint_button_y = hint->y;
        if (hint->widget) {
            const Sexy::Color& colour = hint->widget->GetColor(0);
            m_hint_button_colour_r = colour.mRed;
            m_hint_button_colour_g = colour.mGreen;
            m_hint_button_colour_b = colour.mBlue;
        }
        m_hint_button_saved = true;
    }
    m_hint_r = common->get_int("root/m_hint_r");
    m_hint_g = common->get_int("root/m_hint_g");
    m_hint_b = common->get_int("root/m_hint_b");
    m_hint_scale_speed = common->get_float("root/m_hint_scale_speed");
    m_next_news_image = new g_string();
    m_next_news_text = new g_string();
    m_next_news_prev_image = new g_string();
    // Has to be read before the loop below, which may blank this very record. Read afterwards, the
    // name saved for the destructor could be the empty one.
    m_news_frame_image = new g_string(image_name_of(entry_of(news_frame_ids[0][0])));
    // A news picture without a real name has no news: its frames go blank.
    for (int i = 0; i < 2; ++i) {
        // A name of four characters counts as no news and one of five as news. A missing record or
        // name counts as no news as well.
        const char* picture = image_name_of(entry_of(news_picture_ids[i]));
        if (picture && int(std::string(picture).size()) >= news_name_min)
            continue;
        // Changes the text inside the record's existing string and leaves the pointer alone. A
        // record without a string is skipped, since there is nothing to write into.
        for (int frame : news_frame_ids[i])
            if (gui_entry* e = entry_of(frame); e && e->image_names[0])
                *e->image_names[0] = "";
    }

    auto read_area = [&](int id, area& out, bool& saved) {
        gui_entry* e = entry_of(id);
        if (!e)
            return;
        // The shift time is kept as its inverse: 50 becomes 0.02. Zero or less cannot be inverted
        // and is kept as 1, which restore_area takes as a sign to leave the record's time alone.
        out = {float(e->x), float(e->y), float(e->w), float(e->h), e->sx, e->sy,
               e->shift_time > 0.0f ? 1.0f / e->shift_time : 1.0f};
        saved = true;
    };
    // The names run crosswise: the record of unfreeze_button_id goes into m_freeze_area and that
    // of task_button_id into m_unfreeze_area. restore_interface uses the same pairs, so a change
    // to one has to be made in the other.
    read_area(unfreeze_button_id, m_freeze_area, m_freeze_area_saved);
    m_freezed_fast_unfreeze_time = common->get_float("root/bricks/m_freezed_fast_unfreeze_time");
    // The thaw divides by its length, and one of nothing or less would never end.
    if (!(m_freezed_fast_unfreeze_time >= 1.0f)) {
        // The test is written as "not at least 1" so that it also catches NaN, which would slip
        // through a plain "below 1".
        log_message(2, "game_field_match3: root/bricks/m_freezed_fast_unfreeze_time is below 1, 1 is used\n");
        m_freezed_fast_unfreeze_time = 1.0f;
    }
    m_freezed_fast_unfreeze_ps = find_resource(common->get_string("root/bricks/m_freezed_fast_unfreeze_ps"),
                                               "Can't find m_freezed_fast_unfreeze_ps in game_field_match3: ", true);
    read_area(task_button_id, m_unfreeze_area, m_unfreeze_area_saved);

    // Slots 0 to 3 start empty. Slots 4 to 6, filled below, hold the original image names of the
    // three choice records for the destructor to put back.
    for (int i = 0; i < 4; ++i)
        m_choice_images[i] = new g_string();
    m_first_bonus_text = new g_string();
    m_second_bonus_text = new g_string();
    for (int i = 0; i < 3; ++i)
        m_choice_images[4 + i] = new g_string(image_name_of(entry_of(choice_image_ids[i])));
}

void game_field_match3::read_texts() {
    m_txt_bonus_activate = text_copy("ID_TXT_GAME_BONUS_ACTIVATE");
    m_txt_speedcrystal_activated = text_copy("ID_TXT_GAME_SPEEDCRYSTAL_ACTIVATED");
    m_txt_freezer_activated = text_copy("ID_TXT_GAME_FREEZER_ACTIVATED");
    m_txt_letter_collected = text_copy("ID_TXT_GAME_LETTER_COLLECTED");
    m_txt_level_completed = text_copy("ID_TXT_GAME_LEVEL_COMPLETED");
    m_txt_level_completed->to_upper();
}

// The layout rows name an 8 × 8 corner of the board, row 0 at the top. Bricks whose cell lies off
// the board, and colours that have no brick image, are left out with an error line.
void game_field_match3::read_puzzle(const xml_config* level, const xml_config* common) {
    m_puzzle_mode = level->get_int("root/m_puzzle_mode") != 0;
    if (!m_puzzle_mode)
        return;
    m_log_puzzle_calcs = common->get_int("root/log_puzzle_calcs") != 0;
    m_puzzle_victory_delay = common->get_int("root/m_puzzle_victory_delay");
    const int common_bonus = level->get_int("root/puzzle_bricks/common_bonus_id");
    for (int row = 0; row < 8; ++row) {
        // A missing row gives null and lays out nothing. A row shorter than 8 characters ends at
        // its terminator and leaves the rest of its cells empty, and characters past the eighth
        // are ignored.
        const char* text = level->get_string(key("root/puzzle_bricks/", row).c_str());
        for (int x = 0; text && x < 8 && text[x]; ++x) {
            const char c = text[x];
            puzzle_brick brick;
            brick.x = x;
            // The text runs from the top down while y grows the other way: row 0 has y 7 and row 7
            // has y 0. A '3' in row 2 at position 5 becomes a brick at 5, 5 with colour 5.
            brick.y = 7 - row;
            brick.common_bonus = common_bonus;
            if (c >= '0' && c <= '7') {
                // Digits count bricks from 0 and colours start at 2, so '0' is colour 2 and '7' is
                // colour 9. The check below decides whether the level has that colour.
                brick.colour = 2 + (c - '0');
            } else if (c >= 'A' && c <= 'H' && c - 'A' < m_bonus_types.size()) {
                // A letter stands for a bonus type: 'C' is bonus 2 and needs at least three loaded
                // types. The brick takes colour 2, which keeps its colour number valid.
                brick.colour = 2;
                brick.has_bonus = true;
                brick.bonus = c - 'A';
            } else {
                // Any other character leaves the cell empty without a log line, and so does a
                // letter beyond the loaded bonus types. A layout can therefore use a space or a
                // dot for a gap.
                continue;
            }
            if (!on_board(brick.x, brick.y) || brick.colour > m_brick_qty) {
                g_string line("game_field_match3: puzzle brick '");
                line.append(c);
                line << "' at " << brick.x << ", " << brick.y << " does not fit the board or its colours\n";
                log_message(2, line.c_str());
                continue;
            }
            m_puzzle_bricks.push_back(brick);
        }
    }
    if (m_puzzle_bricks.size() == 0)
        log_message(2, "game_field_match3: the puzzle lays out no brick\n");
    m_hole_image = find_resource(level->get_string("root/m_hole_image"), image_prefix, true);
    m_hole_image_x = level->get_int("root/m_hole_image_x");
    m_hole_image_y = level->get_int("root/m_hole_image_y");
    // Puzzles have no hint button.
    if (gui* ui = interface_of(m_app))
        if (gui_entry* hint = ui->get_widget_entry(hint_button_id)) {
            // Record and widget are both moved, because changing the record's numbers does not
            // itself call Resize on the widget. The widget keeps its size, and restore_interface
            // moves both back.
            hint->x = hint->y = -1024;
            if (hint->widget)
                hint->widget->Resize(-1024, -1024, hint->widget->mWidth, hint->widget->mHeight);
        }
}

void game_field_match3::read_colour_quotas(const xml_config* level, const xml_config* common) {
    m_brick_gen_mode = common->get_int("root/bricks/brick_gen_mode");
    // Two entries more than there are bricks, so that a colour number can be used as the index
    // without subtracting 2.
    for (int c = 0; c < m_brick_qty + 2; ++c)
        m_colour_counts.push_back(0);
    m_brick_freq.push_back(0);
    m_brick_freq.push_back(0);
    for (int c = 2; c <= m_brick_qty + 1; ++c)
        m_brick_freq.push_back(level->get_int(key("root/brick_freq_multiplier/", c - 2).c_str()));
    // Disabled colours stay out of the total but keep their number in m_brick_freq. With 10, 20
    // and 30 and the middle colour off, the total is 40, so a draw against it has to skip disabled
    // colours too or the shares will not add up. In other modes the total keeps its initial value.
    if (m_brick_gen_mode == 1)
        for (int c = 2; c <= m_brick_qty + 1; ++c)
            if (!m_colour_disabled[c])
                m_freq_total += m_brick_freq[c];
}

// Records each successful lookup, not each distinct resource: an entry found twice is in
// m_held_resources twice and is released twice by the destructor. Resources looked up past this
// function would not be given back there. A null name is looked up as an empty one.
resource_entry* game_field_match3::find_quietly(const char* name) {
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    resource_entry* entry = registry ? registry->find(name ? name : "") : nullptr;
    if (entry)
        m_held_resources.push_back(entry);
    return entry;
}

// A failed lookup is logged and answered with null, and loading goes on. The null may end up in a
// member or an array, so callers that use the entry at once test it first, as read_look does with
// the background and the stone image.
resource_entry* game_field_match3::find_resource(const char* name, const char* prefix, bool line_end) {
    resource_entry* entry = find_quietly(name);
    if (!entry) {
        g_string line(prefix);
        line << (name ? name : "");
        if (line_end)
            line << "\n";
        log_message(2, line.c_str());
    }
    return entry;
}

// The caller owns the new string. A member filled from here has to be added to the destructor's
// list, or it is never freed.
g_string* game_field_match3::text_copy(const char* id) const {
    return new g_string(field_local::registry_text(m_app, id));
}

float game_field_match3::now() const {
    return field_local::game_time(m_app);
}

void game_field_match3::play_sound(int id) const {
    if (m_app)
        m_app->play_sound(id, 0, false);
}

// The interface records go back to what the constructor found, for every record it saved.
void game_field_match3::restore_interface() {
    gui* ui = interface_of(m_app);
    if (!ui)
        return;
    if (gui_entry* hint = ui->get_widget_entry(hint_button_id); hint && m_hint_button_saved) {
        // Undoes the move made for a puzzle. Nothing is written unless the constructor got as far
        // as saving the button, since the members would otherwise hold no real position.
        hint->x = m_hint_button_x;
        hint->y = m_hint_button_y;
        if (hint->widget) {
            hint->widget->Resize(m_hint_button_x, m_hint_button_y, hint->widget->mWidth, hint->widget->mHeight);
            hint->widget->SetColor(0, Sexy::Color(m_hint_button_colour_r, m_hint_button_colour_g, m_hint_button_colour_b));
        }
    }
    // The type is tested before the cast because only a record of type gui_button is taken to hold
    // a ButtonWidget. Casting another widget would write the fade into memory that does not belong
    // to such a field.
    for (int id : {hint_button_id, menu_button_id})
        if (gui_entry* e = ui->get_widget_entry(id); e && e->widget && e->type == gui_button)
            static_cast<Sexy::ButtonWidget*>(e->widget)->mOverlayFade = 0.0;
    // Null when the constructor returned before read_interface_records. In that case no frame was
    // blanked and there is no name to write back.
    if (m_news_frame_image)
        for (int id : restored_news_frame_ids)
            if (gui_entry* e = ui->get_widget_entry(id); e && e->image_names[0])
                *e->image_names[0] = m_news_frame_image->c_str();
    auto restore_area = [ui](int id, const area& a, bool saved) {
        gui_entry* e = ui->get_widget_entry(id);
        if (!e || !saved)
            return;
        e->x = int(a.x);
        e->y = int(a.y);
        e->w = int(a.w);
        e->h = int(a.h);
        e->sx = a.sx;
        e->sy = a.sy;
        // Turns the inverse back: 0.02 becomes 50. An inverse of exactly 1 may stand for a time
        // that could not be inverted, so the record keeps the time it has now.
        e->shift_time = a.inv_time > 0.0f && a.inv_time != 1.0f ? 1.0f / a.inv_time : e->shift_time;
    };
    restore_area(unfreeze_button_id, m_freeze_area, m_freeze_area_saved);
    restore_area(task_button_id, m_unfreeze_area, m_unfreeze_area_saved);
}

void game_field_match3::free_cells() {
    particle_manager* particles = m_app ? m_app->get_particle_manager() : nullptr;
    for (int i = 0; i < m_cells.size(); ++i) {
        match3_cell& c = m_cells[i];
        delete c.lock_layers;
        delete c.freeze_layers;
        c.lock_layers = c.freeze_layers = nullptr;
        // The effects are removed from the manager before the references are reset, because a
        // blank reference could no longer name them. Without a manager the references are simply
        // dropped.
        for (ps_ref* ps : {&c.letter_ps_0, &c.letter_ps_1}) {
            if (particles)
                particles->remove(*ps);
            *ps = ps_ref();
        }
    }
    m_cells.clear();
}

game_field_match3::~game_field_match3() {
    log_message(0, "game_field_match3::~game_field_match3() start\n");
    m_colour_counts.clear();
    // Has to run while m_news_frame_image still exists, since the frame names are written back
    // from it. That string is deleted further down.
    restore_interface();
    // Deleting null does nothing, so this list also serves a field whose constructor stopped early
    // and never made some of these strings.
    for (g_string* text : {m_chained_res_ico_text, m_chained_mh_text, m_freezed_msg_text, m_quest_text, m_background_name,
                           m_stone_res_ico_text, m_stone_mh_text, m_next_news_image, m_next_news_text,
                           m_next_news_prev_image, m_first_bonus_text, m_second_bonus_text, m_txt_bonus_activate,
                           m_txt_speedcrystal_activated, m_txt_freezer_activated, m_txt_letter_collected,
                           m_txt_level_completed})
        delete text;
    for (g_array<g_string*>* texts : {&m_colour_res_ico_texts, &m_colour_mh_texts}) {
        // The arrays hold bare pointers, so each string is deleted before clear drops the pointers
        // to them.
        for (int i = 0; i < texts->size(); ++i)
            delete (*texts)[i];
        texts->clear();
    }
    free_cells();
    stop_flying_particles();
    free_bonus_types();
    delete m_quest_str;
    delete m_task;
    m_task = nullptr;
    // free is a member call and needs the null test, which the delete below does not. The pointer
    // is null when construction stopped before the artifacts were read. The ghost manager is
    // treated in the same way.
    if (m_artiman)
        m_artiman->free();
    delete m_artiman;
    m_artiman = nullptr;
    delete m_sphere_fx;
    if (m_ghost_manager)
        m_ghost_manager->free();
    delete m_ghost_manager;
    delete m_speeder;
    free_path_effects();
    m_sprite_effects.clear();
    free_score_messages();

    gui* ui = interface_of(m_app);
    m_button_override.restore(ui);
    // Gives the three choice records their original images back. This has to come before the loop
    // below deletes the saved names, and it is skipped for names that an early return never saved.
    for (int i = 0; i < 3; ++i)
        if (ui && m_choice_images[4 + i])
            ui->set_widget_image(choice_image_ids[i], m_choice_images[4 + i]->c_str(), false);
    for (g_string* name : m_choice_images)
        delete name;
    delete m_news_frame_image;
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    if (game)
        game->set_subtitle_alpha(1.0f);
    m_puzzle_bricks.clear();
    m_moves_made.clear();
    free_puzzle_sequences();
    // The next screen shows none of this level's messages.
    if (game)
        game->clear_gmsg();
    // Every entry found goes back once, after everything that drew with it has gone.
    if (resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr)
        for (int i = 0; i < m_held_resources.size(); ++i)
            registry->release(m_held_resources[i]);
    m_held_resources.clear();
    m_brick_freq.clear();
    log_message(0, "game_field_match3::~game_field_match3() end\n");
}
