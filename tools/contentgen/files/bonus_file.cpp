// "content/level/bonus.xml": the bonus table of the match-3 field, 46 entries. Entries 0 to 7 are
// the bonus objects a run of four or five leaves in a cell (categories 0 and 1), each drawn over
// its brick; 10 is the display of every possible move that the hint button shows, 13 sets how many
// cells every bonus rain picks, and 45 is the reward of a task. Category 2 and 3 bonuses are held
// and carried out from the task icon, category 4 holds the objects a bonus drop leaves, and
// category 5 the bonuses only applied by the game (never dealt at random). Every entry is an
// element named by its index, under "root" with "root/bonus_qty".
#include <string>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

struct bonus_row {
    const char* name_id;
    const char* help_id;
    int type, category;
    int time, param_0, param_1, param_2;
    bool act_delay, dont_gen;
    const char* ps[2];   // its particle effects, in order (flight and arrival for the timed ones)
};

constexpr const char* explosion = "content/particle/explosion.ps";
constexpr const char* sparkle = "content/particle/sparkle.ps";
constexpr const char* shockwave = "content/particle/shockwave.ps";
constexpr const char* swirl = "content/particle/swirl.ps";
constexpr const char* glow = "content/particle/glow.ps";
constexpr const char* trail = "content/particle/trail.ps";
constexpr const char* smoke = "content/particle/smoke.ps";

// The repainter paints five bricks; the grid blow hits every second cell each way. Times are
// hundredths of a second: the hit of a carried-out bonus follows its paths by about half a second.
const bonus_row bonuses[] = {
    {"ID_TXT_BONUS_METEOR", "ID_TXT_BONUS_METEOR_HELP", 0, 0, 0, 1, 0, 0, true, false, {explosion, shockwave}},
    {"ID_TXT_BONUS_CHAIN_LIGHTNING", "ID_TXT_BONUS_CHAIN_LIGHTNING_HELP", 1, 0, 0, 0, 0, 0, true, false, {sparkle}},
    {"ID_TXT_BONUS_CROSS_LIGHTNING", "ID_TXT_BONUS_CROSS_LIGHTNING_HELP", 2, 1, 0, 0, 0, 0, true, false, {sparkle}},
    {"ID_TXT_BONUS_ROW_LIGHTNING", "ID_TXT_BONUS_ROW_LIGHTNING_HELP", 3, 0, 0, 0, 0, 0, true, false, {sparkle}},
    {"ID_TXT_BONUS_COLUMN_LIGHTNING", "ID_TXT_BONUS_COLUMN_LIGHTNING_HELP", 4, 0, 0, 0, 0, 0, true, false, {sparkle}},
    {"ID_TXT_BONUS_GRID_BLOW", "ID_TXT_BONUS_GRID_BLOW_HELP", 5, 1, 0, 2, 0, 0, true, false, {shockwave}},
    {"ID_TXT_BONUS_REPAINTER", "ID_TXT_BONUS_REPAINTER_HELP", 6, 1, 0, 5, 0, 0, true, false, {swirl}},
    {"ID_TXT_BONUS_MULTICOLOURED", "ID_TXT_BONUS_MULTICOLOURED_HELP", 7, 1, 0, 0, 0, 0, false, false, {sparkle}},
    {"ID_TXT_BONUS_SCORE_MULTIPLIER", "ID_TXT_BONUS_SCORE_MULTIPLIER", 8, 5, 1000, 1, 0, 0, false, true, {}},
    {"ID_TXT_BONUS_AUTO_HINT", "ID_TXT_BONUS_AUTO_HINT", 9, 5, 500, 0, 0, 0, false, true, {}},
    {"ID_TXT_BONUS_HINT_DISPLAY", "ID_TXT_BONUS_HINT_DISPLAY", 10, 5, 300, 0, 0, 0, false, true, {}},
    {"ID_TXT_BONUS_CLOCK", "ID_TXT_BONUS_CLOCK", 11, 5, 0, 1000, 0, 0, false, true, {glow, sparkle}},
    {"ID_TXT_BONUS_LETTER_STRIKE", "ID_TXT_BONUS_LETTER_STRIKE", 12, 2, 60, 0, 0, 0, false, true, {explosion}},
    {"ID_TXT_BONUS_RAIN", "ID_TXT_BONUS_RAIN", 13, 2, 60, 3, 0, 0, false, true, {trail}},
    {"ID_TXT_BONUS_CLICK_STRIKE", "ID_TXT_BONUS_CLICK_STRIKE", 14, 3, 0, 3, 0, 0, false, true, {}},
    {"ID_TXT_BONUS_RAIN", "ID_TXT_BONUS_RAIN", 15, 5, 60, 3, 0, 0, false, true, {trail}},
    {"ID_TXT_BONUS_STRIKE", "ID_TXT_BONUS_STRIKE", 16, 5, 40, 6, 0, 0, false, true, {}},
    {"ID_TXT_BONUS_RAIN", "ID_TXT_BONUS_RAIN", 18, 5, 60, 2, 0, 0, false, true, {trail}},
    {"ID_TXT_BONUS_LOCK_BREAKER", "ID_TXT_BONUS_LOCK_BREAKER", 19, 5, 40, 1, 0, 2, false, true, {}},
    {"ID_TXT_BONUS_CLOCK", "ID_TXT_BONUS_CLOCK", 20, 5, 30, 1500, 0, 0, false, true, {glow, sparkle}},
    {"ID_TXT_BONUS_ICE", "ID_TXT_BONUS_ICE", 21, 5, 0, 1, 500, 0, false, true, {glow}},
    {"ID_TXT_BONUS_RAIN", "ID_TXT_BONUS_RAIN", 22, 5, 60, 3, 1, 0, false, true, {trail}},
    {"ID_TXT_BONUS_SPEED_CRYSTAL", "ID_TXT_BONUS_SPEED_CRYSTAL", 23, 5, 50, 2, 3, 0, false, true, {explosion}},
    {"ID_TXT_BONUS_FREEZER", "ID_TXT_BONUS_FREEZER", 24, 5, 60, 1000, 60, 1, false, true, {smoke, glow}},
    {"ID_TXT_BONUS_SKY_STRIKE", "ID_TXT_BONUS_SKY_STRIKE", 25, 5, 60, 1, 60, 1, false, true, {explosion, shockwave}},
    {"ID_TXT_BONUS_LETTER_CATCH", "ID_TXT_BONUS_LETTER_CATCH", 26, 5, 30, 300, 0, 0, false, true, {sparkle, glow}},
    {"ID_TXT_BONUS_GHOST_CALL", "ID_TXT_BONUS_GHOST_CALL", 27, 5, 0, 2, 0, 0, false, true, {}},
    {"ID_TXT_BONUS_GRID_BLOW", "ID_TXT_BONUS_GRID_BLOW_HELP", 5, 5, 0, 3, 0, 0, false, true, {shockwave}},
    // The objects of a bonus drop: stronger kin of the first ones.
    {"ID_TXT_BONUS_METEOR", "ID_TXT_BONUS_METEOR_HELP", 0, 4, 0, 2, 0, 0, true, false, {explosion, shockwave}},
    {"ID_TXT_BONUS_CHAIN_LIGHTNING", "ID_TXT_BONUS_CHAIN_LIGHTNING_HELP", 1, 4, 0, 0, 0, 0, true, false, {sparkle}},
    {"ID_TXT_BONUS_CROSS_LIGHTNING", "ID_TXT_BONUS_CROSS_LIGHTNING_HELP", 2, 4, 0, 0, 0, 0, true, false, {sparkle}},
    {"ID_TXT_BONUS_SCORE_MULTIPLIER", "ID_TXT_BONUS_SCORE_MULTIPLIER", 8, 5, 800, 2, 0, 0, false, true, {}},
    {"ID_TXT_BONUS_STRIKE", "ID_TXT_BONUS_STRIKE", 16, 5, 40, 10, 0, 0, false, true, {}},
    {"ID_TXT_BONUS_FREEZER", "ID_TXT_BONUS_FREEZER", 24, 5, 60, 1500, 60, 1, false, true, {smoke, glow}},
    {"ID_TXT_BONUS_RAIN", "ID_TXT_BONUS_RAIN", 13, 3, 60, 3, 0, 0, false, true, {trail}},
    {"ID_TXT_BONUS_CLOCK", "ID_TXT_BONUS_CLOCK", 11, 5, 0, 500, 0, 0, false, true, {glow, sparkle}},
    {"ID_TXT_BONUS_SPEED_CRYSTAL", "ID_TXT_BONUS_SPEED_CRYSTAL", 23, 5, 50, 3, 2, 0, false, true, {explosion}},
    {"ID_TXT_BONUS_RAIN", "ID_TXT_BONUS_RAIN", 15, 5, 60, 5, 0, 0, false, true, {trail}},
    {"ID_TXT_BONUS_RAIN", "ID_TXT_BONUS_RAIN", 22, 5, 60, 2, 0, 0, false, true, {trail}},
    {"ID_TXT_BONUS_SKY_STRIKE", "ID_TXT_BONUS_SKY_STRIKE", 25, 5, 60, 2, 60, 1, false, true, {explosion, shockwave}},
    {"ID_TXT_BONUS_LOCK_BREAKER", "ID_TXT_BONUS_LOCK_BREAKER", 19, 5, 40, 2, 0, 1, false, true, {}},
    {"ID_TXT_BONUS_CLOCK", "ID_TXT_BONUS_CLOCK", 20, 5, 30, 3000, 0, 0, false, true, {glow, sparkle}},
    {"ID_TXT_BONUS_REPAINTER", "ID_TXT_BONUS_REPAINTER_HELP", 6, 4, 0, 8, 0, 0, true, false, {swirl}},
    {"ID_TXT_BONUS_LETTER_STRIKE", "ID_TXT_BONUS_LETTER_STRIKE", 12, 3, 60, 0, 0, 0, false, true, {explosion}},
    {"ID_TXT_BONUS_AUTO_HINT", "ID_TXT_BONUS_AUTO_HINT", 9, 5, 1000, 0, 0, 0, false, true, {}},
    // The task's reward: lightning from the task icon onto eight bricks.
    {"ID_TXT_BONUS_STRIKE", "ID_TXT_BONUS_STRIKE", 16, 5, 40, 8, 0, 0, false, true, {}},
};
static_assert(std::size(bonuses) == 46);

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
        // The icon stands for the bonus wherever it shows: in its cell, at the task icon while it
        // is carried out, as the pointer of the click strike.
        const std::string image = bonus_object_name(b.type);
        tree.add_text(e, "image", image.c_str());
        tree.add_text(e, "image_sec", image.c_str());
        tree.add_text(e, "image_sec_2", image.c_str());
        tree.add_text(e, "a_image", "content/image/board/hover_glow.png");
        tree.add_int(e, "img_a_additive", 1);
        tree.add_int(e, "time", b.time);
        tree.add_int(e, "param_0", b.param_0);
        tree.add_int(e, "param_1", b.param_1);
        tree.add_int(e, "param_2", b.param_2);
        tree.add_int(e, "act_delay", b.act_delay ? 1 : 0);
        tree.add_int(e, "realize_at_floor", 0);
        tree.add_int(e, "explode_at_fall", 0);
        tree.add_int(e, "eaf_delta", 0);
        tree.add_int(e, "dont_gen", b.dont_gen ? 1 : 0);
        tree.add_int(e, "img_0_additive", 0);
        tree.add_int(e, "img_a_over", 0);
        tree.add_text(e, "res_ico_text", b.name_id);
        tree.add_text(e, "mh_text", b.help_id);
        const int ps_qty = b.ps[0] ? (b.ps[1] ? 2 : 1) : 0;
        tree.add_int(e, "ps_qty", ps_qty);
        for (int k = 0; k < ps_qty; ++k)
            tree.add_text(e, ("ps_" + std::to_string(k)).c_str(), b.ps[k]);
    }
}
