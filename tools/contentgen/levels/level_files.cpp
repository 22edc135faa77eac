// The level files "content/level/level_000.xml" onwards, one per row of the level table:
//
//   root   m_class_type      0 match-3, 2 memory training, any other value the plain field
//          name              the text id of the level's name ("ID_TXT_LEVEL_NAME_" + number)
//          m_next_level, m_prev_level   the neighbouring levels' file names
//          quest_str_text_num           the level's number: its quest text and map checkpoint
//          and for a match-3 level its keys (match3_levels.cpp), the map walk among them:
//          m_activate_map               1: the map is shown, and the hero walks, before play
//          m_perc_start, m_perc_end     the walk: from the previous checkpoint to the level's own
//          m_map_scale, m_map_start_scale   the hero's scale at the walk's start and end
//
// Every level names a real successor (the last one the first), so a won level always leaves the
// player a level to continue with. The fifty story levels are the ones the level selection
// offers. The bonus stages (puzzles from "level_050.xml", memory-training stages from
// "level_060.xml") are numbered after them and stand in the story's chain, each between two story
// levels, so one comes every few levels; they never show the map. The three mode levels of the level selection (relax, fun, iq) follow them in the
// list but stand outside the chain: each names itself as its successor, so winning one offers it
// again, and none names a predecessor.
#include <iterator>

#include "platform/app/rt.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"
#include "tools/contentgen/files/map_layout.h"

namespace {

// The story walks through ten lands of five levels each; the first level is the gate the story
// pages tell of.
const char* const lands[] = {
    "Moonlit Meadows", "Whispering Woods", "Crystal Hills", "River Lands",  "Golden Desert",
    "Coral Coast",     "Frozen North",     "Cloud Peaks",   "Shadow Fen",   "Royal Citadel",
};
const char* const numerals[] = {"I", "II", "III", "IV", "V"};
constexpr int levels_per_land = 5;
constexpr int story_levels = int(std::size(lands)) * levels_per_land;

// The mode levels: class 0 match-3 (a relaxed one and a puzzle), class 2 memory training. The
// relaxed level, untimed, is numbered after the chain's seventy: its seed and quest text are its
// own, and a win of it marks no level of the journey won. The others count as the first level.
struct mode_row {
    const char* mode;
    int number;
    int class_type;
    const char* name;
    int puzzle;   // the puzzle stage whose board it lays out, -1 none
    int memory;   // the memory-training stage whose board it lays out, -1 none
};
const mode_row modes[] = {
    {"relax", relax_level_number, 0, "Quiet Garden", -1, -1},
    {"fun", 0, 2, "Memory#Hall", -1, 4},
    {"iq", 0, 0, "Riddle Room", 0, -1},
};

// The bonus stages in the chain: puzzle stage k follows story level 5k + 1.
constexpr int first_puzzle_level = 50;
int story_level_before_puzzle(int stage) {
    return levels_per_land * stage + 1;
}

// The memory-training stages in the chain, "level_060.xml" on: stage k follows story level
// 5k + 3 and stands in that level's land. A "#" breaks the name in two over the quest letters.
constexpr int first_memory_level = 60;
struct memory_row {
    int after_story;
    const char* name;
};
const memory_row memory_stages[] = {
    {3, "Meadow#Stones"},  {8, "Woodland#Stones"}, {13, "Crystal#Stones"}, {18, "River#Stones"},
    {23, "Desert#Stones"}, {28, "Coral#Stones"},   {33, "Frost#Stones"},   {38, "Cloud#Stones"},
    {43, "Shadow#Stones"}, {48, "Royal#Stones"},
};

// The extra stage that follows story level n in the chain; null when none does.
const level_info* extra_after(const std::vector<level_info>& table, int n) {
    for (const level_info& level : table)
        if (level.after_story == n)
            return &level;
    return nullptr;
}

std::string level_name(int number) {
    if (number == 0)
        return "The Moon Gate";
    return rt::format("%s %s", lands[number / levels_per_land], numerals[number % levels_per_land]);
}

} // namespace

std::vector<level_info> level_table() {
    std::vector<level_info> table;
    for (int n = 0; n < story_levels; ++n)
        table.push_back({n, 0, story_level_file(n), rt::format("ID_TXT_LEVEL_NAME_%d", n), level_name(n)});
    for (int k = 0; k < puzzle_stage_qty(); ++k) {
        const int n = first_puzzle_level + k;
        table.push_back({n, 0, story_level_file(n), rt::format("ID_TXT_LEVEL_NAME_%d", n), puzzle_stage_name(k), k,
                         story_level_before_puzzle(k)});
    }
    for (int k = 0; k < int(std::size(memory_stages)); ++k) {
        const int n = first_memory_level + k;
        table.push_back({n, 2, story_level_file(n), rt::format("ID_TXT_LEVEL_NAME_%d", n), memory_stages[k].name, -1,
                         memory_stages[k].after_story, k});
    }
    for (const mode_row& row : modes)
        table.push_back({row.number, row.class_type, rt::format("content/level/level_%s.xml", row.mode),
                         rt::format("ID_TXT_LEVEL_NAME_%s", row.mode), row.name, row.puzzle, -1, row.memory});
    return table;
}

// The fifty story levels lie on the map's road: each after the first is played once the hero has
// walked to it from the checkpoint before. The first stands at the road's start, where there is
// no walk to show (and the map hides the hero there): the story pages lead straight into it.
// Other levels never show the map.
void add_map_walk_keys(content_tree& tree, xml_node_link* root, const level_info& level) {
    const int n = level.number;
    const bool story = level.file == story_level_file(n) && n >= 0 && n < gui_content::map_checkpoints;
    const int from = n > 0 ? n - 1 : 0;
    tree.add_int(root, "m_activate_map", story && n > 0 ? 1 : 0);
    tree.add_float(root, "m_perc_start", story ? gui_content::map_checkpoint_perc(from) : 0.0);
    tree.add_float(root, "m_perc_end", story ? gui_content::map_checkpoint_perc(n) : 0.0);
    tree.add_float(root, "m_map_scale", story ? gui_content::map_hero_scale(from) : 1.0);
    tree.add_float(root, "m_map_start_scale", story ? gui_content::map_hero_scale(n) : 1.0);
}

std::string story_level_file(int number) {
    return rt::format("content/level/level_%03d.xml", number);
}

int story_level_qty() {
    return story_levels;
}

bool is_story_level(const level_info& level) {
    return level.number < story_levels && level.file == story_level_file(level.number);
}

// The neighbours in the chain: a story level's successor is the extra stage after it, if any,
// else the next story level; an extra stage lies between its story level and the next.
void chain_neighbours(const level_info& level, std::string* next, std::string* prev) {
    const std::vector<level_info> table = level_table();
    const int n = level.after_story >= 0 ? level.after_story : level.number;
    const std::string following = story_level_file((n + 1) % story_levels);
    if (level.after_story >= 0) {
        *next = following;
        *prev = story_level_file(n);
        return;
    }
    const level_info* extra = extra_after(table, n);
    const level_info* extra_before = extra_after(table, (n + story_levels - 1) % story_levels);
    *next = extra ? extra->file : following;
    *prev = extra_before ? extra_before->file : story_level_file((n + story_levels - 1) % story_levels);
}

void build_level_file(content_tree& tree, const level_info& level) {
    std::string next = level.file, prev;
    if (is_story_level(level) || level.after_story >= 0)
        chain_neighbours(level, &next, &prev);
    xml_node_link* root = tree.root();
    tree.add_int(root, "m_class_type", level.class_type);
    tree.add_text(root, "name", level.name_id);
    tree.add_text(root, "m_next_level", next);
    tree.add_text(root, "m_prev_level", prev);
    tree.add_int(root, "quest_str_text_num", level.number);
    if (level.class_type == 0)
        add_match3_level_keys(tree, level);
    else if (level.class_type == 2)
        add_memory_level_keys(tree, level);
}
