// "content/level/bonus.xml": the bonus table of the match-3 field. Entries 0 to 7 are the bonus
// objects a run of four or five leaves in a cell (categories 0 and 1), each drawn over its brick;
// 8 to 10 are carried-out bonuses (category 2): the score multiplier, the automatic hint and the
// display of every possible move that the hint button shows (index 10). Every entry is an element
// named by its index, under "root" with "root/bonus_qty".
#include <string>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

struct bonus_row {
    const char* name_id;
    int type, category;
    int time, param_0, param_1, param_2;
    bool act_delay, realize_at_floor, dont_gen;
    const char* ps;     // its one particle effect, or null
};

// The grid blow hits every second cell each way; the repainter paints five bricks.
const bonus_row bonuses[] = {
    {"ID_TXT_BONUS_METEOR", 0, 0, 0, 1, 0, 0, true, false, false, "content/particle/explosion.ps"},
    {"ID_TXT_BONUS_CHAIN_LIGHTNING", 1, 0, 0, 0, 0, 0, true, false, false, "content/particle/sparkle.ps"},
    {"ID_TXT_BONUS_CROSS_LIGHTNING", 2, 1, 0, 0, 0, 0, true, false, false, "content/particle/sparkle.ps"},
    {"ID_TXT_BONUS_ROW_LIGHTNING", 3, 0, 0, 0, 0, 0, true, false, false, "content/particle/sparkle.ps"},
    {"ID_TXT_BONUS_COLUMN_LIGHTNING", 4, 0, 0, 0, 0, 0, true, false, false, "content/particle/sparkle.ps"},
    {"ID_TXT_BONUS_GRID_BLOW", 5, 1, 0, 2, 0, 0, true, false, false, "content/particle/shockwave.ps"},
    {"ID_TXT_BONUS_REPAINTER", 6, 1, 0, 5, 0, 0, true, false, false, "content/particle/swirl.ps"},
    {"ID_TXT_BONUS_MULTICOLOURED", 7, 1, 0, 0, 0, 0, false, false, false, "content/particle/sparkle.ps"},
    {"ID_TXT_BONUS_SCORE_MULTIPLIER", 8, 2, 1000, 1, 0, 0, false, false, true, nullptr},
    {"ID_TXT_BONUS_AUTO_HINT", 9, 2, 500, 0, 0, 0, false, false, true, nullptr},
    {"ID_TXT_BONUS_HINT_DISPLAY", 10, 2, 300, 0, 0, 0, false, false, true, nullptr},
};

} // namespace

void build_bonus_file(content_tree& tree) {
    xml_node_link* root = tree.root();
    tree.add_int(root, "bonus_qty", int(std::size(bonuses)));
    for (size_t i = 0; i < std::size(bonuses); ++i) {
        const bonus_row& b = bonuses[i];
        xml_node_link* e = tree.add_node(root, std::to_string(i));
        tree.add_text(e, "name", b.name_id);
        tree.add_int(e, "type", b.type);
        tree.add_int(e, "category", b.category);
        if (b.type < 8) {
            tree.add_text(e, "image", bonus_object_name(b.type));
            tree.add_text(e, "a_image", "content/image/board/hover_glow.png");
            tree.add_int(e, "img_a_additive", 1);
        }
        tree.add_int(e, "time", b.time);
        tree.add_int(e, "param_0", b.param_0);
        tree.add_int(e, "param_1", b.param_1);
        tree.add_int(e, "param_2", b.param_2);
        tree.add_int(e, "act_delay", b.act_delay ? 1 : 0);
        tree.add_int(e, "realize_at_floor", b.realize_at_floor ? 1 : 0);
        tree.add_int(e, "explode_at_fall", 0);
        tree.add_int(e, "eaf_delta", 0);
        tree.add_int(e, "dont_gen", b.dont_gen ? 1 : 0);
        tree.add_int(e, "img_0_additive", 0);
        tree.add_int(e, "img_a_over", 0);
        tree.add_text(e, "res_ico_text", b.name_id);
        tree.add_text(e, "mh_text", b.name_id);
        tree.add_int(e, "ps_qty", b.ps ? 1 : 0);
        if (b.ps)
            tree.add_text(e, "ps_0", b.ps);
    }
}
