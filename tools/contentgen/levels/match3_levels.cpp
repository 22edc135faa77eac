// The match-3 keys of a level file, for every level of class 0: the time limit, the colours and
// their switches, the letters kept on the board, the locks, the artifact and bonus switches, the
// board's seed and stones, the background and the music, the map walk. The story levels follow
// one course rule (course_step_of): a fifth gem from the fourth land, a stone map of its own for
// every level from the second land, chained bricks from the third land, and a clock that falls
// steadily through each land; every level has its own fixed seed, so its first board is always
// the same.
#include <algorithm>
#include <iterator>
#include <string>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"
#include "tools/contentgen/interface/gui_layout.h"

namespace {

constexpr int levels_per_land = 5;
constexpr int chains_land = 2;
// The clock of each land, tuned with tools/play_course.sh: its first level has `first` seconds
// and each level after it `step` fewer, so the time falls steadily through a land.
struct land_clock {
    int first, step;
};
constexpr land_clock land_clocks[] = {
    {280, 5}, {265, 10}, {260, 10}, {220, 5}, {200, 10},
    {175, 5}, {155, 5}, {135, 5}, {135, 10}, {110, 5},
};
// The board of each story level: its seed is 1000 + n + 97 k for the k of this table. Each was
// chosen with tools/play_course.sh among eight boards, so that the time the simple player has
// left follows one smooth curve over the course (about 20 + 200 x (1 - n / 49)^1.3 seconds: three
// and a half minutes on the first level, twenty seconds on the last).
constexpr int board_choice[] = {
    6, 1, 1, 0, 0, 4, 0, 6, 5, 3,
    5, 5, 6, 3, 7, 0, 4, 5, 7, 3,
    6, 6, 1, 4, 5, 3, 3, 2, 3, 6,
    3, 1, 5, 3, 2, 7, 2, 2, 4, 4,
    0, 2, 3, 4, 2, 2, 1, 3, 0, 6,
};
constexpr int board_seed_step = 97;
// The relaxed level's board: one that no story level plays.
constexpr int relax_seed = 1000;
// A clock of twelve hours or more is no clock: the field never loses such a level and its hand
// stays at the start. This is the length the shell gives a level it starts untimed.
constexpr int untimed_lose_time = 8640000;

// The story level from which each bonus object 0 to 7 is dealt: one new bonus a level over the
// first land, the third and the sixth level offering a choice of two, the fifth bringing stones
// instead (a level announces one novelty at a time).
constexpr int bonus_unlock_level[8] = {1, 4, 3, 2, 3, 6, 6, 7};

int bonuses_new_at(int level) {
    int count = 0;
    for (int from : bonus_unlock_level)
        count += from == level;
    return count;
}

} // namespace

static_assert(std::size(land_clocks) * levels_per_land == std::size(board_choice));

course_step course_step_of(int number) {
    const int n = std::clamp(number, 0, story_level_qty() - 1);
    const int land = n / levels_per_land;
    course_step step;
    // Four gems on the first three lands, five from level 15. A sixth gem doubles the time a
    // letter takes, more than the quest texts' lengths can carry: a level would last ten minutes.
    step.brick_qty = n < 15 ? 5 : 6;
    // Three letters wait on the board at a time all along: fewer only stretch a level's minutes.
    step.letters_on_field = 3;
    step.letter_gen_delay = 100;
    // Chains come in with the third land: one brick at a time may be chained, one more every
    // third land after. A brick left alone for half a minute to a minute is chained, as long
    // again and it is chained twice.
    step.chained_max = land >= chains_land ? 1 + (land - chains_land) / 3 : 0;
    step.chained_speed = step.chained_max > 0 ? 1.0 / 6000.0 : 0.0;
    const land_clock& clock = land_clocks[land];
    step.lose_time = 100 * (clock.first - (n % levels_per_land) * clock.step);
    step.random_seed = 1000 + n + board_seed_step * board_choice[n];
    // The first land is open; from the second on every level lays a stone map of its own, with
    // more stones along the course.
    step.stone_shape = has_stone_map(n) ? n : 0;
    // Ghosts come with the second land, one at a time; from the fourth land two drift together.
    step.ghosts_at_once = land == 0 ? 0 : land < 3 ? 1 : 2;
    step.ghosts_overall = land == 0 ? 0 : std::min(2 + land, 8);
    return step;
}

void add_match3_level_keys(content_tree& tree, const level_info& level) {
    xml_node_link* root = tree.root();
    const int n = level.number;
    const bool story = is_story_level(level);
    const bool puzzle = level.puzzle >= 0;
    const course_step step = course_step_of(n);
    tree.add_int(root, "random_seed", story ? step.random_seed : n == relax_level_number ? relax_seed : 1000 + n);
    // The relaxed level has no clock; a puzzle's clock follows its moves.
    tree.add_int(root, "lose_time", puzzle ? puzzle_stage_time(level.puzzle) : story ? step.lose_time : untimed_lose_time);
    tree.add_int(root, "brick_qty", story ? step.brick_qty : course_step_of(0).brick_qty);
    tree.add_int(root, "m_on_field_letters_qty", step.letters_on_field);
    tree.add_int(root, "m_letter_gen_delay_time", step.letter_gen_delay);
    if (story && step.stone_shape > 0)
        tree.add_text(root, "m_stone_map", stone_map_name(step.stone_shape));
    tree.add_int(root, "m_repair_fallings", 1);
    tree.add_int(root, "m_forced_repair_fallings", 0);
    tree.add_float(root, "m_chained_speed", story ? step.chained_speed : 0.0);
    tree.add_float(root, "m_chained_bricks_max", story ? step.chained_max : 0);
    tree.add_int(root, "m_task_bns_time", 0);
    tree.add_int(root, "m_arti_ghost_max", 0);
    tree.add_int(root, "m_stable_ghost_qty", story ? step.ghosts_at_once : 0);
    tree.add_int(root, "m_stable_ghost_overall_qty", story ? step.ghosts_overall : 0);
    tree.add_text(root, "track", gui_content::play_track);
    // A bonus stage takes the land of the story level before it, a mode level the first land.
    const int land = story ? n / levels_per_land : level.after_story >= 0 ? level.after_story / levels_per_land : 0;
    tree.add_text(root, "m_background", level_background_name(land));
    tree.add_int(root, "artifact_limit", 0);
    tree.add_int(root, "m_last_level", story && n == story_level_qty() - 1 ? 1 : 0);
    add_map_walk_keys(tree, root, level);
    // A level that brings one new bonus gives it; one that brings two lets the player choose.
    tree.add_int(root, "select_last_bonus", story && bonuses_new_at(n) == 1 ? 1 : 0);
    tree.add_int(root, "quest_str_ao", 0);
    tree.add_int(root, "m_puzzle_mode", puzzle ? 1 : 0);
    if (puzzle) {
        add_puzzle_layout(tree, root, level.puzzle);
        // Under the clock, in the panel left of the board.
        tree.add_text(root, "m_hole_image", puzzle_emblem_name());
        tree.add_int(root, "m_hole_image_x", 168);
        tree.add_int(root, "m_hole_image_y", 470);
    }
    add_level_tables(tree, root, story ? n : -1);
    xml_node_link* override_keys = tree.add_node(root, "gui_override");
    tree.add_int(override_keys, "m_gui_override", 0);
}

namespace {

// The story levels that grant each artifact (green to gold) at its levels 0, 1 and 2, upgraded a
// land or three later. The level after a grant shows the artifact in its new-feature box, so no
// grant comes the level before another novelty (a bonus, the stones, the chains, the fifth gem).
constexpr int artifact_grants[7][3] = {{7, 17, 32},  {8, 20, 35},  {10, 24, 39}, {12, 27, 42},
                                       {13, 29, 44}, {22, 37, 46}, {30, 40, 48}};
// The gem (colour k + 2) that the fifth gem of the course brings: switched off on the levels of
// four gems, so the first level with five announces it.
constexpr int fifth_gem = 4;

// The artifact level a win of story level n grants, -1 none.
int artifact_upgrade(int n, int k) {
    for (int l = 0; l < 3; ++l)
        if (artifact_grants[k][l] == n)
            return l;
    return -1;
}

} // namespace

void add_level_tables(content_tree& tree, xml_node_link* root, int story_level) {
    xml_node_link* victory = tree.add_node(root, "victory");
    tree.add_int(victory, "arti_upgrades_qty", 7);
    for (int k = 0; k < 7; ++k)
        tree.add_int(victory, ("arti_upgrade_" + std::to_string(k)).c_str(),
                     story_level >= 0 ? artifact_upgrade(story_level, k) : -1);
    // An artifact stays off in every level up to the one that grants it: the level editor
    // derives the same flags, so its saves leave them as they are.
    for (const char* list : {"bonus_flags", "color_disabled", "artifact_disable"}) {
        xml_node_link* flags = tree.add_node(root, list);
        const bool bonuses = std::string(list) == "bonus_flags";
        const bool artifacts = std::string(list) == "artifact_disable";
        const int qty = bonuses ? 8 : 7;
        for (int k = 0; k < qty; ++k) {
            const bool colours = !bonuses && !artifacts;
            const bool off = bonuses    ? story_level >= 0 && story_level < bonus_unlock_level[k]
                             : artifacts ? story_level < 0 || story_level <= artifact_grants[k][0]
                                         : colours && k == fifth_gem && story_level >= 0 &&
                                               course_step_of(story_level).brick_qty < k + 2;
            tree.add_int(flags, std::to_string(k).c_str(), off ? 1 : 0);
        }
    }
    xml_node_link* freq = tree.add_node(root, "brick_freq_multiplier");
    for (int k = 0; k < 7; ++k)
        tree.add_int(freq, std::to_string(k).c_str(), 100);
}
