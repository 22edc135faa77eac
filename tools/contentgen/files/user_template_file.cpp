// "save/user.xml": the profile template. The game copies it into a new save folder and over a
// profile file that no longer parses, so it holds what a first start should find: no player yet
// (the first start opens the name entry) and a local high-score table to beat.
//
//   root           user_qty = 0, last_user = 0
//     local_scores name_0, score_0, ... name_9, score_9     row 0 the highest
#include <string>

#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

struct score_row {
    const char* name;
    int score;
};

// The travellers who went before the player; the lower rows fall within reach of the first
// few levels.
const score_row local_scores[] = {
    {"Elowen", 30000}, {"Bramble", 26000}, {"Corin", 22000}, {"Dara", 18000}, {"Fenwick", 15000},
    {"Isolde", 12000}, {"Marek", 9000},    {"Nella", 6000},  {"Orrin", 4000}, {"Tamsin", 2000},
};

} // namespace

void build_user_template_file(content_tree& tree) {
    xml_node_link* root = tree.root();
    tree.add_int(root, "user_qty", 0);
    tree.add_int(root, "last_user", 0);
    xml_node_link* scores = tree.add_node(root, "local_scores");
    for (size_t i = 0; i < std::size(local_scores); ++i) {
        tree.add_text(scores, ("name_" + std::to_string(i)).c_str(), local_scores[i].name);
        tree.add_int(scores, ("score_" + std::to_string(i)).c_str(), local_scores[i].score);
    }
}
