// "content/artifact.xml": the artifacts of the game. The profiles take their number from it (one
// enable switch and one upgrade level per artifact in every profile); the play field's artifact
// manager reads the same file, so that the two counts agree.
//
//   root           active_x, active_y (the holder in the left panel, between the clock and the
//                  buttons), scale_speed, arti_holder_image, max_level = 3,
//                  disable_when_task_active, arti_qty = 7
//   <i>            name, type (0 starts a task, 1 applies a bonus), act_type (the colour of the
//                  gem that charges it, 2 to 8), its icons per level, realize_ps, realize_sample,
//                  x, y (its home in the row under the holder), realize_param_<l>, up_text_<l>,
//                  pause_time, res_ico_text_<l>, mh_text_<l>, act_gui_group_<l>
#include <array>
#include <string>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

constexpr int levels = 3;

// Each artifact by the gem that charges it, green to gold. A bonus artifact's params are indices
// of the bonus file, a task artifact's of the task file, by level.
struct artifact_row {
    const char* name_id;
    const char* help_id;
    int type;
    std::array<int, levels> params;
    std::array<const char*, levels> up_texts;
};

const artifact_row artifacts[] = {
    {"ID_TXT_ARTI_GREEN", "ID_TXT_ARTI_GREEN_HELP", 1, {3, 2, 5},
     {"Strikes a row of gems.", "Strikes a row and a column.", "Strikes every second gem of the board."}},
    {"ID_TXT_ARTI_ORANGE", "ID_TXT_ARTI_ORANGE_HELP", 1, {0, 0, 5},
     {"Drops a meteor on the board.", "Drops a heavier meteor.", "Shakes the whole board apart."}},
    {"ID_TXT_ARTI_RED", "ID_TXT_ARTI_RED_HELP", 0, {0, 2, 3},
     {"Sets a quest: clear the marked gems.", "Sets a quest: open letters.", "Sets a quest: catch the wisps."}},
    {"ID_TXT_ARTI_BLUE", "ID_TXT_ARTI_BLUE_HELP", 1, {4, 2, 5},
     {"Strikes a column of gems.", "Strikes a column and a row.", "Strikes every second gem of the board."}},
    {"ID_TXT_ARTI_VIOLET", "ID_TXT_ARTI_VIOLET_HELP", 1, {6, 6, 7},
     {"Repaints gems to one colour.", "Repaints more gems.", "Brings a gem of every colour."}},
    {"ID_TXT_ARTI_WHITE", "ID_TXT_ARTI_WHITE_HELP", 1, {1, 1, 9},
     {"Sends a chain lightning.", "Sends a longer chain lightning.", "Shows the best move for a while."}},
    {"ID_TXT_ARTI_GOLD", "ID_TXT_ARTI_GOLD_HELP", 1, {8, 8, 8},
     {"Doubles the score for a while.", "Doubles the score for longer.", "Doubles the score for longer still."}},
};

constexpr int artifact_count = int(std::size(artifacts));

// The holder sits in the left panel between the clock and the buttons; the seven homes stand in
// a row under it.
constexpr int holder_x = 168, holder_y = 480;
constexpr int home_x0 = 54, home_step = 38, home_y = 588;

} // namespace

int artifact_qty() { return artifact_count; }

void build_artifact_file(content_tree& tree) {
    xml_node_link* root = tree.root();
    tree.add_int(root, "active_x", holder_x);
    tree.add_int(root, "active_y", holder_y);
    tree.add_float(root, "scale_speed", 1.5);
    tree.add_text(root, "arti_holder_image", artifact_holder_name());
    tree.add_int(root, "max_level", levels);
    tree.add_int(root, "disable_when_task_active", 0);
    tree.add_int(root, "arti_qty", artifact_count);
    for (int i = 0; i < artifact_count; ++i) {
        const artifact_row& a = artifacts[i];
        xml_node_link* e = tree.add_node(root, std::to_string(i));
        tree.add_text(e, "name", a.name_id);
        tree.add_int(e, "type", a.type);
        tree.add_int(e, "act_type", 2 + i);
        for (int l = 0; l < levels; ++l)
            tree.add_text(e, ("inact_icon_" + std::to_string(l)).c_str(), artifact_icon_name(i, l, false).c_str());
        for (int l = 0; l < levels; ++l)
            tree.add_text(e, ("act_icon_" + std::to_string(l)).c_str(), artifact_icon_name(i, l, true).c_str());
        tree.add_text(e, "realize_ps", "content/particle/artifact_realize.ps");
        tree.add_int(e, "realize_sample", a.type == 0 ? 48 : 14);
        tree.add_int(e, "x", home_x0 + home_step * i);
        tree.add_int(e, "y", home_y);
        for (int l = 0; l < levels; ++l) {
            const std::string n = std::to_string(l);
            tree.add_int(e, ("realize_param_" + n).c_str(), a.params[size_t(l)]);
            tree.add_text(e, ("up_text_" + n).c_str(), a.up_texts[size_t(l)]);
        }
        tree.add_int(e, "pause_time", 300);
        for (int l = 0; l < levels; ++l) {
            const std::string n = std::to_string(l);
            tree.add_text(e, ("res_ico_text_" + n).c_str(), a.name_id);
            tree.add_text(e, ("mh_text_" + n).c_str(), a.help_id);
            tree.add_int(e, ("act_gui_group_" + n).c_str(), 1);
        }
    }
}
