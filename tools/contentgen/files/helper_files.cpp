// The configuration files of the match-3 field's level helpers, every key an attribute:
//
// "content/level/ghost.xml": the ghosts. Two kinds: 0 the board's own pale spirits (a brick that
// explodes under one gives a hint and sends it after a letter), 1 the ember wisps a ghost-catching
// task releases. Speeds are path fractions per 10-ms step; the explosion scan looks 2 × 20 pixels
// each way.
//
// "content/level/task.xml": the timed tasks, shown at the task icon point in the left column
// between the quest orb and the clock. Four tasks, one of each type: clear the marked cells, make
// runs of green then orange, open two letters, catch the released wisps. Times are game-clock
// units.
#include <string>

#include "tools/contentgen/content_art.h"
#include "tools/contentgen/content_files.h"
#include "tools/contentgen/content_tree.h"

namespace {

struct ghost_row {
    const char* name;
    const char* base_ps;
    const char* sec_ps;
    double speed, fear_speed_mul;
    int spline_points;
};

const ghost_row ghost_rows[] = {
    {"spirit", "content/particle/ghost_body.ps", "content/particle/ghost_eyes.ps", 0.0012, 4.0, 5},
    {"ember wisp", "content/particle/wisp_body.ps", "content/particle/ghost_eyes.ps", 0.002, 3.0, 4},
};

struct task_row {
    int type, timeout, param;
    std::vector<int> colours;   // a type-1 task's run colours
};

// Colours 2 and 3 are the green and the orange gem, which every level has.
const task_row task_rows[] = {
    {0, 3000, 5, {}},
    {1, 3000, 0, {2, 3}},
    {2, 4500, 2, {}},
    {3, 4000, 2, {}},
};

} // namespace

void build_ghost_file(content_tree& tree) {
    xml_node_link* root = tree.root();
    tree.add_int(root, "fear_check_size", 2);
    tree.add_int(root, "fear_check_step", 20);
    tree.add_int(root, "quad_movement", 0);
    tree.add_int(root, "lfall_max_count", 3);
    tree.add_int(root, "qty", int(std::size(ghost_rows)));
    for (size_t i = 0; i < std::size(ghost_rows); ++i) {
        const ghost_row& g = ghost_rows[i];
        xml_node_link* e = tree.add_node(root, std::to_string(i));
        tree.add_text(e, "name", g.name);
        tree.add_text(e, "base_ps", g.base_ps);
        tree.add_text(e, "sec_ps", g.sec_ps);
        tree.add_float(e, "speed", g.speed);
        tree.add_float(e, "fear_speed_mul", g.fear_speed_mul);
        tree.add_int(e, "spline_points", g.spline_points);
        tree.add_text(e, "kill_ps_0", "content/particle/sparkle.ps");
        tree.add_text(e, "kill_ps_1", "content/particle/smoke.ps");
        tree.add_text(e, "kill_ps_2", "content/particle/shockwave.ps");
    }
}

void build_task_file(content_tree& tree) {
    xml_node_link* root = tree.root();
    tree.add_int(root, "task_icon_x", task_icon_x);
    tree.add_int(root, "task_icon_y", task_icon_y);
    tree.add_text(root, "task_holder_image", "content/image/task/holder.png");
    tree.add_float(root, "init_alpha_speed", 0.02);
    tree.add_text(root, "task_establish_image", "content/image/task/establish.png");
    tree.add_text(root, "ps_init_hilighted", "content/particle/trail.ps");
    tree.add_text(root, "task_timer_ps", "content/particle/timer_spark.ps");
    tree.add_text(root, "timer_label", "content/image/task/timer_label.png");
    tree.add_float(root, "task_timer_radius", 46.0);
    tree.add_int(root, "task_timer_labels_qty", 12);
    tree.add_int(root, "task_timer_image_r", 255);
    tree.add_int(root, "task_timer_image_g", 214);
    tree.add_int(root, "task_timer_image_b", 120);
    tree.add_text(root, "ps_activate_bonus", "content/particle/shockwave.ps");
    tree.add_float(root, "ghost_speed_m_0", 2.0);
    tree.add_float(root, "ghost_speed_m_1", 4.0);
    tree.add_int(root, "use_user_combos_only", 0);
    tree.add_int(root, "task_qty", int(std::size(task_rows)));
    for (size_t i = 0; i < std::size(task_rows); ++i) {
        const task_row& t = task_rows[i];
        xml_node_link* e = tree.add_node(root, std::to_string(i));
        tree.add_int(e, "type", t.type);
        tree.add_int(e, "timeout", t.timeout);
        tree.add_int(e, "param", t.param);
        tree.add_text(e, "icon", task_icon_name(t.type));
        tree.add_text(e, "task_ps", ("content/particle/task_icon_" + std::to_string(t.type) + ".ps").c_str());
        tree.add_int(e, "match_comb_qty", int(t.colours.size()));
        for (size_t j = 0; j < t.colours.size(); ++j)
            tree.add_int(e, ("match_comb_" + std::to_string(j)).c_str(), t.colours[j]);
    }
}
