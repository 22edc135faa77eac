/*
 * Runs one timed task at a time from a configured list, rewards it when its goal is met and draws
 * its holder and countdown ring. m_current and m_active together give the state: current but not
 * active is opening, both is running, active but not current is closing, neither is idle. start
 * enters opening; update moves on to running, and from closing to idle, when the establish
 * animation ends; run tests the goal and the timeout, both of which end in stop. Ghosts can
 * outlast their task while they fly back to the icon.
 */
#include "fields/task.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "fields/artiman.h"
#include "fields/game_field.h"
#include "fields/game_field_local.h"
#include "fields/ghost_manager.h"
#include "foundation/animation/anim.h"
#include "foundation/core/g_string.h"
#include "foundation/animation/jitter.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

namespace {

// The class of the random bonus a ghost-catching task gives.
constexpr int ghost_reward_class = 2;
// How close to the end of its path a released ghost counts as arrived.
constexpr float arrived = 0.9999f;

// Tasks are numbered from 0, so the type of the first one is at root/0/type.
std::string task_key(int i, const std::string& field) {
    return "root/" + std::to_string(i) + "/" + field;
}

// The file's value, or the given one when the key is missing.
float value_or(const xml_config& tree, const char* key, float otherwise) {
    return tree.get_string(key) ? tree.get_float(key) : otherwise;
}

// The type of the fallback picks this overload or the float one. A zero written in the file is
// kept, as a key counts as missing only when its string is null.
int value_or(const xml_config& tree, const char* key, int otherwise) {
    return tree.get_string(key) ? tree.get_int(key) : otherwise;
}

int frame_of(resource_entry* entry, float time) {
    return entry && entry->m_anim ? entry->m_anim->get_frame(time) : 0;
}

} // namespace

task::task(Sexy::app* app, const char* config_file, int width, int height)
    : m_app(app), m_width(width), m_height(height) {
    xml_config tree(config_file ? config_file : "");
    if (tree.is_valid()) {
        m_icon_x = tree.get_int("root/task_icon_x");
        m_icon_y = tree.get_int("root/task_icon_y");
        m_holder_image = find(tree.get_string("root/task_holder_image"), "Can't find holder image in task : ", true);
        // test_clear_cells divides by this speed, so it must stay above 0; with the floor the
        // quotient is at most about 35000, which still fits an int.
        m_init_alpha_speed = std::max(tree.get_float("root/init_alpha_speed"), 1e-5f);
        const char* establish = tree.get_string("root/task_establish_image");
        m_establish_name = new g_string(establish ? establish : "");
        m_ps_init_hilighted = find(tree.get_string("root/ps_init_hilighted"), "Can't find psys in task : ", true);
        m_timer_ps = find(tree.get_string("root/task_timer_ps"), "Can't find psys in task : ", true);
        m_timer_label = find(tree.get_string("root/timer_label"), "Can't find timer label image in task : ", false);
        m_timer_radius = tree.get_float("root/task_timer_radius");
        // At least one label, because the ring's angles and the labels' alphas divide by the
        // count.
        m_timer_labels_qty = std::max(tree.get_int("root/task_timer_labels_qty"), 1);
        m_timer_r = value_or(tree, "root/task_timer_image_r", m_timer_r);
        m_timer_g = value_or(tree, "root/task_timer_image_g", m_timer_g);
        m_timer_b = value_or(tree, "root/task_timer_image_b", m_timer_b);
        m_ps_activate_bonus = find(tree.get_string("root/ps_activate_bonus"), "Can't find particle system in task : ", false);
        m_ghost_speed_m_0 = value_or(tree, "root/ghost_speed_m_0", m_ghost_speed_m_0);
        m_ghost_speed_m_1 = value_or(tree, "root/ghost_speed_m_1", m_ghost_speed_m_1);
        m_use_user_combos_only = tree.get_int("root/use_user_combos_only") != 0;
        for (int i = 0; i < tree.get_int("root/task_qty"); ++i) {
            task_info t;
            t.type = tree.get_int(task_key(i, "type").c_str());
            // label_alpha divides by the timeout, hence the floor of 1.
            t.timeout = std::max(tree.get_int(task_key(i, "timeout").c_str()), 1);
            t.param = tree.get_int(task_key(i, "param").c_str());
            const char* icon = tree.get_string(task_key(i, "icon").c_str());
            // Looked up here rather than through find so that the log line can carry the task's
            // number. A task without an icon is still added, which keeps the indices given to
            // start equal to those in the file; draw then leaves out its particle effect.
            resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
            t.icon = registry && icon ? registry->find(icon) : nullptr;
            if (!t.icon) {
                g_string line("Can't find icon for task ");
                line << i << (icon ? icon : "");
                log_message(2, line.c_str());
            }
            t.task_ps = find(tree.get_string(task_key(i, "task_ps").c_str()), "Can't find psys in task : ", true);
            const int combs = tree.get_int(task_key(i, "match_comb_qty").c_str());
            for (int j = 0; j < combs; ++j)
                t.match_combs.push_back(tree.get_int(task_key(i, "match_comb_" + std::to_string(j)).c_str()));
            m_tasks.push_back(std::move(t));
        }
    }
    if (!m_establish_name)
        m_establish_name = new g_string("");
    // Sized after the file is read, since draw_timer_ring uses one effect reference for each
    // label.
    m_label_ps.resize(m_timer_labels_qty);
    for (int i = 0; i < m_label_ps.size(); ++i)
        m_label_ps[i] = ps_ref();
}

// Effects go first, while the entries they were started from are still held. Each successful find
// is matched by one release; ghosts are left to their manager.
task::~task() {
    stop_effects();
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    if (registry) {
        for (resource_entry* entry : {m_holder_image, m_timer_label, m_establish, m_ps_activate_bonus,
                                      m_ps_init_hilighted, m_timer_ps})
            if (entry)
                registry->release(entry);
        for (const task_info& t : m_tasks)
            for (resource_entry* entry : {t.icon, t.task_ps})
                if (entry)
                    registry->release(entry);
    }
    delete m_establish_name;
}

resource_entry* task::find(const char* name, const char* message, bool line_end) {
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    resource_entry* entry = registry && name ? registry->find(name) : nullptr;
    if (!entry) {
        g_string line(message);
        line << (name ? name : "") << (line_end ? "\n" : "");
        log_message(2, line.c_str());
    }
    return entry;
}

game_field* task::field() const {
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    return game ? game->get_field() : nullptr;
}

ghost_manager* task::ghosts() const {
    game_field* f = field();
    return f ? f->get_ghost_manager() : nullptr;
}

float task::now() const {
    return field_local::game_time(m_app);
}

// Recorded whatever the current task is; start empties the list for a match_sequence task, so
// earlier matches do not count towards it.
void task::record_match(int colour) {
    m_recorded.push_back(colour);
}

// Acts only on a ghost in this task's list. The slot is set to null instead of erased, because
// m_ghost_wandering runs parallel to m_ghosts by index.
void task::remove_task_ghosts(ghost* g) {
    ghost_manager* manager = ghosts();
    if (!g || !manager)
        return;
    for (int i = 0; i < m_ghosts.size(); ++i)
        if (m_ghosts[i] == g) {
            manager->remove(g, false);
            m_ghosts[i] = nullptr;
        }
}

// A stored pointer is checked against the manager before use and dropped when the manager no
// longer holds it. A non-null result also means that there is a manager, which is why callers use
// theirs without a test.
ghost* task::live_ghost(int i) {
    ghost_manager* manager = ghosts();
    if (m_ghosts[i] && !(manager && manager->holds(m_ghosts[i])))
        m_ghosts[i] = nullptr;
    return m_ghosts[i];
}

void task::forget_ghosts() {
    ghost_manager* manager = ghosts();
    for (int i = 0; i < m_ghosts.size(); ++i)
        if (ghost* g = live_ghost(i))
            manager->remove(g, true);
    m_ghosts.clear();
    m_ghost_wandering.clear();
}

// Releases the earlier hold first: a new task may start while the closing animation of the last
// one still has its image.
void task::open_establish() {
    release_establish();
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    m_establish = registry && m_establish_name ? registry->find(m_establish_name->c_str()) : nullptr;
    if (m_establish && m_establish->m_anim) {
        m_establish->m_anim->set_type(anim::once_forward);
        m_establish->m_anim->restart(now());
    }
}

void task::release_establish() {
    if (m_establish && m_app && m_app->get_resource_registry())
        m_app->get_resource_registry()->release(m_establish);
    m_establish = nullptr;
}

// Does nothing for an index out of range, while another task is current or while the field's
// active bonus is above 0. The start time set here is provisional: update sets it again once the
// opening animation has ended.
void task::start(int i) {
    game_field* f = field();
    if (i < 0 || i >= int(m_tasks.size()) || is_current() || (f && f->get_active_bonus() > 0))
        return;
    m_current = i;
    m_start_time = now();
    m_alpha = 0.0f;
    m_active = false;
    open_establish();
    const task_info& t = m_tasks[size_t(i)];
    switch (t.type) {
    case task_info::clear_cells:
        mark_cells(t);
        break;
    case task_info::match_sequence:
        m_recorded.clear();
        break;
    case task_info::open_letters:
        m_opened_letters = 0;
        break;
    case task_info::catch_ghosts:
        release_ghosts(t);
        break;
    default:
        break;
    }
}

// The limits are passed in because mark_cells uses the task's own size for the stretch and the
// field's for the squares. A cell already marked is refused, so overlapping squares do not count
// it twice. m_marks holds x and y in turn, two entries for each one in m_mark_done.
bool task::try_mark(int x, int y, int width, int height) {
    game_field* f = field();
    if (!f || x < 0 || y < 0 || x >= width || y >= height || f->is_cell_stone(x, y) || f->is_cell_locked(x, y) ||
        f->get_cell_mark(x, y))
        return false;
    f->set_cell_mark(x, y, true);
    m_marks.push_back(x);
    m_marks.push_back(y);
    m_mark_done.push_back(false);
    return true;
}

// A stretch of one row or column around a random centre; where stones, locks or the board's edge
// cut it short, squares of growing size around the centre fill up the count.
void task::mark_cells(const task_info& t) {
    m_marks.clear();
    m_mark_done.clear();
    // A draw equal to rand_max would give m_width, one past the last column, hence the clamp. The
    // draws come in the order x, y, direction; another order would place the marks elsewhere for
    // the same seed.
    const int cx = std::clamp(rt::rand() * m_width / rt::rand_max, 0, std::max(m_width - 1, 0));
    const int cy = std::clamp(rt::rand() * m_height / rt::rand_max, 0, std::max(m_height - 1, 0));
    const bool row = rt::rand() * 100 / rt::rand_max < 50;
    // The ceiling gives odd counts their last cell: 5 runs k from -2 to 2, and 4 runs it from -2
    // to 1.
    for (int k = -(t.param / 2); k < int(std::ceil(float(t.param) * 0.5f)); ++k)
        try_mark(row ? cx + k : cx, row ? cy : cy + k, m_width, m_height);
    game_field* f = field();
    const int width = f ? f->get_width() : 0, height = f ? f->get_height() : 0;
    // For 5 cells in a row centred on column 0, the stretch marks at most columns 0, 1 and 2; the
    // square at d = 1 then adds the cells above and below the centre if they are free. After d = 6
    // the search gives up, so fewer cells than t.param may be marked, and the test asks just for
    // those.
    for (int d = 1; d <= 6 && m_mark_done.size() < t.param; ++d)
        for (int x = cx - d; x <= cx + d && m_mark_done.size() < t.param; ++x)
            for (int y = cy - d; y <= cy + d && m_mark_done.size() < t.param; ++y)
                try_mark(x, y, width, height);
}

// The ghosts on the board flee, and the task's own fly out from the icon to random cells.
void task::release_ghosts(const task_info& t) {
    game_field* f = field();
    ghost_manager* manager = ghosts();
    // The board's ghosts are scared before the spawning, so that the task's own are not among
    // them.
    if (f)
        f->scare_ghosts();
    m_ghosts.clear();
    m_ghost_wandering.clear();
    const int cells = m_width * m_height;
    for (int k = 0; k < t.param; ++k) {
        ghost* g = manager ? manager->spawn(task_ghost_type, m_icon_x, m_icon_y) : nullptr;
        // A failed spawn still takes a slot, to keep both lists in step; test_catch_ghosts passes
        // over it.
        m_ghosts.push_back(g);
        m_ghost_wandering.push_back(false);
        if (!g)
            continue;
        // The product is formed in 64 bits. On 64 cells a half-way draw gives a cell near 32, and
        // a draw of rand_max gives 64, which is brought back to 63.
        int n = int(int64_t(rt::rand()) * cells / rt::rand_max);
        if (n >= cells)
            n = cells - 1;
        // The field needs no test here: the manager was reached through it, so having a ghost
        // implies having both.
        manager->retarget(g, f->get_cell_x(n), f->get_cell_y(n));
        manager->set_speed(g, m_ghost_speed_m_0);
    }
}

// Serves success and timeout alike. Unless immediate, a running task keeps m_active set, which is
// the closing state: update waits for the backward animation before it lets the image go. With
// immediate, the ghosts, the image and the state are dropped at once.
void task::stop(bool immediate) {
    // Ghosts flying back after an earlier stop would outlive the level start's clearing of the
    // board's ghosts in this list: they go now, whatever the state.
    if (immediate)
        forget_ghosts();
    if (!is_current())
        return;
    task_info& t = m_tasks[size_t(m_current)];
    game_field* f = field();
    switch (t.type) {
    case task_info::clear_cells:
        for (int k = 0; f && k + 1 < m_marks.size(); k += 2)
            f->set_cell_mark(m_marks[k], m_marks[k + 1], false);
        m_marks.clear();
        m_mark_done.clear();
        break;
    case task_info::match_sequence:
        m_recorded.clear();
        break;
    case task_info::open_letters:
        m_opened_letters = 0;
        break;
    case task_info::catch_ghosts:
        // Ghosts still alive turn back to the icon at the return speed and stay listed, so that
        // update_released_ghosts can remove them on arrival.
        if (!immediate)
            if (ghost_manager* manager = ghosts())
                for (int i = 0; i < m_ghosts.size(); ++i)
                    if (ghost* g = live_ghost(i)) {
                        manager->retarget(g, m_icon_x, m_icon_y);
                        manager->set_speed(g, m_ghost_speed_m_1);
                    }
        break;
    default:
        break;
    }
    // Cleared so that the flight effects of test_clear_cells start again on this task's next run.
    t.effects_started = false;
    m_current = -1;
    if (immediate) {
        m_active = false;
        release_establish();
    } else if (m_establish && m_establish->m_anim) {
        m_establish->m_anim->set_type(anim::once_backward);
        m_establish->m_anim->restart(now());
    }
    stop_effects();
    // The bonus artifacts charged for this task's run go home with it.
    if (game_field* owner = field())
        if (artiman* artifacts = owner->get_artiman())
            artifacts->reset_charged();
}

void task::stop_effects() {
    particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr;
    auto remove = [manager](ps_ref& ps) {
        // An effect may have ended by itself, so the manager is asked before the removal; the
        // reference is cleared in either case.
        if (manager && ps && manager->contains(ps))
            manager->remove(ps);
        ps = ps_ref();
    };
    remove(m_task_ps_instance);
    for (int i = 0; i < m_label_ps.size(); ++i)
        remove(m_label_ps[i]);
}

// Ghosts sent back to the icon vanish there once no task is current.
void task::update_released_ghosts() {
    ghost_manager* manager = ghosts();
    bool any = false;
    for (int i = 0; i < m_ghosts.size(); ++i) {
        ghost* g = live_ghost(i);
        if (!g)
            continue;
        // A ghost removed in this pass still counts, so the lists are emptied one update after the
        // last arrival.
        any = true;
        if (manager->get_progress(g) > arrived) {
            manager->remove(g, false);
            m_ghosts[i] = nullptr;
        }
    }
    if (!any) {
        m_ghosts.clear();
        m_ghost_wandering.clear();
    }
}

void task::update(float steps) {
    game_field* f = field();
    if (!is_current())
        update_released_ghosts();
    // A bonus in progress holds the task in its state: the animation is put back to its start
    // every update, so an opening or closing plays in full afterwards.
    if (f && f->get_active_bonus() >= 0) {
        if (m_establish && m_establish->m_anim)
            m_establish->m_anim->restart(now());
        return;
    }
    // An establish image that is missing (or has no animation) ends its animation at once, so a
    // task without one still runs, and a closing task still ends.
    const bool animation_done = !m_establish || !m_establish->m_anim || m_establish->m_anim->is_finished(now());
    if (is_current() && !m_active) {
        if (animation_done) {
            m_active = true;
            // The countdown begins here, so the opening animation takes nothing from the timeout.
            m_start_time = now();
            if (f)
                f->show_tutorial_event(tutorial_task_opened);
        }
        return;
    }
    if (!is_current() && m_active) {
        if (animation_done) {
            m_active = false;
            release_establish();
        }
        return;
    }
    if (is_current())
        run(steps);
}

void task::run(float steps) {
    game_field* f = field();
    // Moving the start on by the frame's steps takes frozen time out of the elapsed time.
    if (f && f->is_frozen())
        m_start_time += steps;
    if (m_alpha < 1.0f)
        m_alpha = std::clamp(m_alpha + m_init_alpha_speed * steps, 0.0f, 1.0f);
    task_info& t = m_tasks[size_t(m_current)];
    // Tested before the timeout, so a goal reached in the last frame is still rewarded.
    if (test_and_reward(t)) {
        stop(false);
        if (m_app && m_ps_activate_bonus)
            m_app->start_particle_effect(m_ps_activate_bonus, float(m_icon_x), float(m_icon_y), false);
    }
    // A task stopped just above must not get its flag set again, or its next run would begin
    // without the flight effects.
    if (!is_current())
        return;
    t.effects_started = true;
    if (now() - m_start_time >= float(t.timeout))
        stop(false);
}

// Gives the reward itself when the goal is met, so the caller has to stop the task at once;
// another call would reward it again. Without a field no goal is met, and a task of an unknown
// type runs into its timeout.
bool task::test_and_reward(task_info& t) {
    game_field* f = field();
    if (!f)
        return false;
    switch (t.type) {
    case task_info::clear_cells:
        if (!test_clear_cells(t))
            return false;
        f->fire_task_bonus();
        return true;
    case task_info::match_sequence:
        if (!sequence_matched(t))
            return false;
        f->fire_task_bonus();
        return true;
    case task_info::open_letters:
        if (m_opened_letters < t.param)
            return false;
        f->fire_task_bonus();
        return true;
    case task_info::catch_ghosts:
        if (!test_catch_ghosts())
            return false;
        f->spawn_bonus_in_cell(ghost_reward_class, 0, true);
        return true;
    default:
        return false;
    }
}

bool task::test_clear_cells(task_info& t) {
    game_field* f = field();
    const int width = f->get_width();
    // Happens once a run, as the flag is set after the first test. Cells are numbered row by row:
    // x 3, y 2 on a board 8 wide is 2 * 8 + 3 = 19. The last number is the count of steps in which
    // m_alpha climbs by 0.35, for example 35 at a speed of 0.01.
    if (!t.effects_started)
        for (int k = 0; k + 1 < m_marks.size(); k += 2)
            f->add_fly_effect(m_ps_init_hilighted, m_icon_x, m_icon_y, f->get_cell_x(m_marks[k + 1] * width + m_marks[k]),
                              f->get_cell_y(m_marks[k + 1] * width + m_marks[k]), int(0.35f / m_init_alpha_speed), true);
    bool all = true;
    for (int m = 0; m < m_mark_done.size(); ++m) {
        const int x = m_marks[2 * m], y = m_marks[2 * m + 1];
        // A mark counts when its cell is activated with an explosion pending, but not yet being
        // removed or falling; with m_use_user_combos_only the cell must also be matched. The done
        // flag stays set, so whatever comes into the cell later changes nothing.
        if (!m_mark_done[m] && f->is_cell_activated(x, y) && !f->is_cell_removing(x, y) && !f->is_cell_falling(x, y) &&
            f->is_cell_explosion_pending(x, y) && (f->is_cell_matched(x, y) || !m_use_user_combos_only)) {
            m_mark_done[m] = true;
            f->set_cell_mark(x, y, false);
        }
        all = all && m_mark_done[m];
    }
    return all;
}

// Looks for the sequence as an unbroken run anywhere in the record: 2, 5 is found in 1, 2, 5 at s
// = 1, but not in 2, 1, 5. With fewer matches than needed r - q is negative and no position is
// tried; an empty sequence matches at once.
bool task::sequence_matched(const task_info& t) const {
    const int q = int(t.match_combs.size()), r = m_recorded.size();
    for (int s = 0; s <= r - q; ++s) {
        bool same = true;
        for (int j = 0; j < q && same; ++j)
            same = m_recorded[s + j] == t.match_combs[size_t(j)];
        if (same)
            return true;
    }
    return q == 0;
}

// Released ghosts that have reached their first cell start wandering; the task is done when the
// player has destroyed every one.
bool task::test_catch_ghosts() {
    ghost_manager* manager = ghosts();
    bool any = false;
    for (int i = 0; i < m_ghosts.size(); ++i) {
        ghost* g = live_ghost(i);
        if (!g)
            continue;
        any = true;
        // The flag gives each ghost its new path once; from then on it moves at speed 1 rather
        // than at the release speed.
        if (!m_ghost_wandering[i] && manager->get_progress(g) >= arrived) {
            manager->new_path(g);
            m_ghost_wandering[i] = true;
            manager->set_speed(g, 1.0f);
        }
    }
    return !any;
}

// The time is split into one slice a label, and a label fades during its own slice. With 4 labels,
// m_alpha at 1 and 375 of 1000 units gone, 0.625 remains: labels 0 and 1 are clamped to 255, label
// 2 gets 0.125 * 255 / 0.25, cut to 127, and label 3 gets 0. m_alpha multiplies before the clamp,
// so in the fade-in label 0 reaches full strength well before the last label.
int task::label_alpha(int i) const {
    if (!is_current())
        return 0;
    const float step = 1.0f / float(m_timer_labels_qty);
    const float remaining = 1.0f - (now() - m_start_time) / float(m_tasks[size_t(m_current)].timeout);
    return std::clamp(int((remaining - float(i) * step) * m_alpha * 255.0f / step), 0, 255);
}

void task::draw(Sexy::Graphics* g) {
    if (!g)
        return;
    jitter* shake = m_app && m_app->get_game() ? m_app->get_game()->get_jitter() : nullptr;
    const int jx = shake ? shake->get_x() : 0, jy = shake ? shake->get_y() : 0;
    const float time = now();
    auto draw_centred = [&](resource_entry* entry) {
        if (Sexy::Image* image = entry ? entry->get_image() : nullptr)
            g->DrawImageCel(image, m_icon_x - image->GetCelWidth() / 2 + jx, m_icon_y - image->GetCelHeight() / 2 + jy,
                            frame_of(entry, time));
    };
    // The two differ while the task opens or closes, when only the establish image shows.
    if (is_current() != m_active) {
        draw_centred(m_establish);
        return;
    }
    if (!is_current())
        return;
    draw_centred(m_holder_image);
    g->SetColorizeImages(true);
    const task_info& t = m_tasks[size_t(m_current)];
    particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr;
    // Starts the task's effect on the first draw of a run and again whenever the manager no longer
    // has it; stop_effects takes it away at the end.
    if (t.icon && manager && !manager->contains(m_task_ps_instance))
        m_task_ps_instance = ps_ref(m_app->start_particle_effect(t.task_ps, float(m_icon_x), float(m_icon_y), false));
    draw_timer_ring(g, jx, jy);
    g->SetColorizeImages(false);
}

// Label n - 1 fades first, label 0 (straight above the icon) last, each over one n-th of the time.
void task::draw_timer_ring(Sexy::Graphics* g, int jx, int jy) {
    Sexy::Image* image = m_timer_label ? m_timer_label->get_image() : nullptr;
    if (!image)
        return;
    particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr;
    const float time = now();
    const int n = m_timer_labels_qty;
    for (int i = 0; i < n; ++i) {
        // The quarter turn taken off puts label 0 at the top, since screen y grows downwards; with
        // 4 labels, label 1 is at the right and label 2 at the bottom.
        const float angle = float(i) * 2.0f * std::numbers::pi_v<float> / float(n) - std::numbers::pi_v<float> / 2.0f;
        const float lx = std::cos(angle) * m_timer_radius + float(m_icon_x) - float(image->GetCelWidth() / 2);
        const float ly = std::sin(angle) * m_timer_radius + float(m_icon_y) - float(image->GetCelHeight() / 2);
        const int a = label_alpha(i);
        ps_ref& effect = m_label_ps[i];
        const bool held = manager && effect && manager->contains(effect);
        // The effect of a label that has faded out is told to stop and forgotten, so stop_effects
        // no longer reaches it; a visible label whose effect is gone gets a new one.
        if (a == 0 && held) {
            effect.get()->stop(false);
            effect = ps_ref();
        } else if (a > 0 && !held && m_app) {
            effect = ps_ref(m_app->start_particle_effect(m_timer_ps, lx, ly, false));
        }
        g->SetDrawMode(Sexy::Graphics::DRAWMODE_ADDITIVE);
        g->SetColor(Sexy::Color(m_timer_r, m_timer_g, m_timer_b, a));
        g->DrawImageCel(image, int(lx) + jx, int(ly) + jy, frame_of(m_timer_label, time));
        // Put back after each label, so that additive drawing does not carry over to whatever is
        // drawn next.
        g->SetDrawMode(Sexy::Graphics::DRAWMODE_NORMAL);
    }
}
