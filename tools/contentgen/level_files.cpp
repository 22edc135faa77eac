// The level files "content/level/level_000.xml" onwards, one per row of the level table:
//
//   root   m_class_type      0 match-3, 2 memory training, any other value the plain field
//          name              the text id of the level's name ("ID_TXT_LEVEL_NAME_" + number)
//          m_next_level, m_prev_level   the neighbouring levels' file names
//          quest_str_text_num           the level's number: its quest text and map checkpoint
//          m_activate_map               1: the map is shown, and the hero walks, before play
//          m_perc_start, m_perc_end     the walk: from the previous checkpoint to the level's own
//          m_map_scale, m_map_start_scale   the hero's scale at the walk's start and end
//
// Every level names a real successor (the last one the first), so a won level always leaves the
// player a level to continue with.
#include <iterator>

#include "platform/rt.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"
#include "tools/contentgen/map_layout.h"

namespace {

struct level_row {
    int number;
    int class_type;
    const char* name;   // UTF-8; text.xml stores it in code page 1252
};

// The levels, in the order the story plays them.
const level_row levels[] = {
    {0, 0, "The Moon Gate"},
};

std::string level_file(int number) {
    return rt::format("content/level/level_%03d.xml", number);
}

// The fifty levels of the map lie on its road: each is played after the hero has walked to it
// from the checkpoint before (the first stands at the road's start).
void add_map_walk(content_tree& tree, xml_node_link* root, int number) {
    if (number < 0 || number >= gui_content::map_checkpoints)
        return;
    const int from = number > 0 ? number - 1 : 0;
    tree.add_int(root, "m_activate_map", 1);
    tree.add_float(root, "m_perc_start", gui_content::map_checkpoint_perc(from));
    tree.add_float(root, "m_perc_end", gui_content::map_checkpoint_perc(number));
    tree.add_float(root, "m_map_scale", gui_content::map_hero_scale(from));
    tree.add_float(root, "m_map_start_scale", gui_content::map_hero_scale(number));
}

} // namespace

std::vector<level_info> level_table() {
    std::vector<level_info> table;
    for (const level_row& row : levels)
        table.push_back({row.number, row.class_type, level_file(row.number),
                         rt::format("ID_TXT_LEVEL_NAME_%d", row.number), row.name});
    return table;
}

void build_level_file(content_tree& tree, const level_info& level) {
    const std::vector<level_info> table = level_table();
    size_t at = 0;
    while (at < table.size() && table[at].number != level.number)
        ++at;
    const level_info& next = table[(at + 1) % table.size()];
    const level_info& prev = table[(at + table.size() - 1) % table.size()];
    xml_node_link* root = tree.root();
    tree.add_int(root, "m_class_type", level.class_type);
    tree.add_text(root, "name", level.name_id);
    tree.add_text(root, "m_next_level", next.file);
    tree.add_text(root, "m_prev_level", prev.file);
    tree.add_int(root, "quest_str_text_num", level.number);
    add_map_walk(tree, root, level.number);
}
