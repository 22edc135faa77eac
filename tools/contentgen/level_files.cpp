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
// offers. The extra stages (the memory-training stages "level_060.xml" to "level_069.xml") are
// played on the way: each stands in the chain right after its story level, between it and the
// next, linked both ways; they keep their own numbers and never show the map. The three mode
// levels of the level selection (relax, fun, iq) follow them in the list but stand outside the
// story's chain: each names itself as its successor, so winning one offers it again, and none
// names a predecessor.
#include <iterator>

#include "platform/rt.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"
#include "tools/contentgen/map_layout.h"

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

// The mode levels: class 0 match-3 (a relaxed one and a puzzle), class 2 memory training.
struct mode_row {
    const char* mode;
    int class_type;
    const char* name;
};
const mode_row modes[] = {
    {"relax", 0, "Quiet Garden"},
    {"fun", 2, "Memory#Hall"},
    {"iq", 0, "Riddle Room"},
};
// The board of the memory-training mode level: one of the middle stages'.
constexpr int mode_memory_stage = 4;

// An extra stage: its number (also its file, "level_0NN.xml", and its place in the profile's
// list of won levels), its class, its board among the stages of its kind, the story level it
// follows, and its name.
struct extra_stage {
    int number;
    int class_type;
    int stage;
    int after;
    const char* name;
};
const extra_stage extra_stages[] = {
    {60, 2, 0, 3, "Meadow#Stones"},   {61, 2, 1, 8, "Woodland#Stones"}, {62, 2, 2, 13, "Crystal#Stones"},
    {63, 2, 3, 18, "River#Stones"},   {64, 2, 4, 23, "Desert#Stones"},  {65, 2, 5, 28, "Coral#Stones"},
    {66, 2, 6, 33, "Frost#Stones"},   {67, 2, 7, 38, "Cloud#Stones"},   {68, 2, 8, 43, "Shadow#Stones"},
    {69, 2, 9, 48, "Royal#Stones"},
};

const extra_stage* extra_after(int story_level) {
    for (const extra_stage& extra : extra_stages)
        if (extra.after == story_level)
            return &extra;
    return nullptr;
}

const extra_stage* extra_of(const level_info& level) {
    for (const extra_stage& extra : extra_stages)
        if (level.number == extra.number && level.file == story_level_file(extra.number))
            return &extra;
    return nullptr;
}

// The next story level's file, or the extra stage that comes first.
std::string story_successor(int n) {
    const extra_stage* extra = extra_after(n);
    return story_level_file(extra ? extra->number : (n + 1) % story_levels);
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
    for (const extra_stage& extra : extra_stages)
        table.push_back({extra.number, extra.class_type, story_level_file(extra.number),
                         rt::format("ID_TXT_LEVEL_NAME_%d", extra.number), extra.name, extra.stage});
    // A mode level counts as the first level in the profile's list of won levels.
    for (const mode_row& row : modes)
        table.push_back({0, row.class_type, rt::format("content/level/level_%s.xml", row.mode),
                         rt::format("ID_TXT_LEVEL_NAME_%s", row.mode), row.name, mode_memory_stage});
    return table;
}

// The fifty story levels lie on the map's road: each after the first is played once the hero has
// walked to it from the checkpoint before. The first stands at the road's start, where there is
// no walk to show (and the map hides the hero there): the story pages lead straight into it.
// Other levels never show the map.
void add_map_walk_keys(content_tree& tree, xml_node_link* root, const level_info& level) {
    const int n = level.number;
    const bool story = is_story_level(level) && n < gui_content::map_checkpoints;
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
    return level.number >= 0 && level.number < story_levels && level.file == story_level_file(level.number);
}

void build_level_file(content_tree& tree, const level_info& level) {
    const int n = level.number;
    std::string next = level.file, prev;
    if (is_story_level(level)) {
        const int before = (n + story_levels - 1) % story_levels;
        next = story_successor(n);
        prev = extra_after(before) ? story_level_file(extra_after(before)->number) : story_level_file(before);
    } else if (const extra_stage* extra = extra_of(level)) {
        next = story_level_file((extra->after + 1) % story_levels);
        prev = story_level_file(extra->after);
    }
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
