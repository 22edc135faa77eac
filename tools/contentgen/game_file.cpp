// "content/game.xml": the game widget's own settings. Every key is an attribute of "root" except
// the number of quest texts:
//
//   root        use_system_player_name, cheats, activate_help_at_start_level, rf_enabled
//     quest_text  str_qty = the number of texts "ID_TXT_QUEST_0" onwards
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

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

} // namespace

void build_game_file(content_tree& tree) {
    xml_node_link* root = tree.root();
    for (const switch_setting& s : switches)
        tree.add_int(root, s.key, s.value);
    tree.add_int(tree.add_node(root, "quest_text"), "str_qty", quest_text_qty());
}
