/*
 * Reads the ghost types from a configuration file, then creates, moves, draws and removes the live
 * ghosts that roam the field. Each update advances a ghost along its path, moves its two particle
 * systems there and lets its state flags choose the next path: a closed wandering loop, a straight
 * flight from an explosion, or a hunt for a letter that ends in pushing it down. A change of state
 * replaces the path first and sets the speed after it, since speed is a fraction of the path per
 * step. The manager owns the ghosts; pointers given out die with remove.
 */
#include "fields/ghost_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "fields/game_field.h"
#include "fields/game_field_local.h"
#include "foundation/core/g_string.h"
#include "foundation/animation/jitter.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

namespace {

// |rand()| × n / 32767, kept within 0 .. n - 1 (0 for an empty range).
int random_below(int n) {
    // The 64-bit product cannot overflow. The largest random number gives exactly n, which the
    // next line pulls back: for n = 8, 16384 gives 4 and 32767 gives 8, cut to 7.
    const int r = int(int64_t(std::abs(rt::rand())) * n / rt::rand_max);
    return std::max(0, std::min(r, n - 1));
}

std::string type_key(int i, const char* field) {
    return "root/" + std::to_string(i) + "/" + field;
}

// The two bounds may come in either order, which std::clamp does not allow: 12 between 10 and 0
// gives 10.
int clamp_between(int v, int a, int b) {
    return std::min(std::max(v, std::min(a, b)), std::max(a, b));
}

} // namespace

// If the tree cannot be read, the type list stays empty and spawn refuses every type.
ghost_manager::ghost_manager(Sexy::app* app, const char* config_file) : m_app(app) {
    xml_config tree(config_file ? config_file : "");
    if (!tree.is_valid())
        return;
    m_fear_check_size = tree.get_int("root/fear_check_size");
    m_fear_check_step = tree.get_int("root/fear_check_step");
    // A scan that never advances would hang the frame.
    if (m_fear_check_step < 1) {
        log_message(2, "ghost_manager: root/fear_check_step is below 1, 1 is used\n");
        m_fear_check_step = 1;
    }
    m_quad_movement = tree.get_int("root/quad_movement") != 0;
    m_lfall_max_count = tree.get_int("root/lfall_max_count");
    const int qty = tree.get_int("root/qty");
    for (int i = 0; i < qty; ++i) {
        ghost_type t;
        const char* name = tree.get_string(type_key(i, "name").c_str());
        t.name = new g_string(name ? name : "");
        // A missing effect is logged and stays null. Without base_ps or sec_ps the type cannot be
        // spawned; a missing kill effect is merely skipped on removal.
        t.base_ps = find_particles("base_ps", i, tree.get_string(type_key(i, "base_ps").c_str()));
        t.sec_ps = find_particles("sec_ps", i, tree.get_string(type_key(i, "sec_ps").c_str()));
        t.speed = tree.get_float(type_key(i, "speed").c_str());
        t.fear_speed_mul = tree.get_float(type_key(i, "fear_speed_mul").c_str());
        t.spline_points = tree.get_int(type_key(i, "spline_points").c_str());
        t.kill_ps_0 = find_particles("kill_ps_0", i, tree.get_string(type_key(i, "kill_ps_0").c_str()));
        t.kill_ps_1 = find_particles("kill_ps_1", i, tree.get_string(type_key(i, "kill_ps_1").c_str()));
        t.kill_ps_2 = find_particles("kill_ps_2", i, tree.get_string(type_key(i, "kill_ps_2").c_str()));
        m_types.push_back(t);
    }
}

ghost_manager::~ghost_manager() {
    free();
}

// The ghosts go first, so their particle systems are removed before the entries they were started
// from are released. Both lists end up empty, so the destructor can follow an explicit call. The
// application must still exist at that time.
void ghost_manager::free() {
    clear();
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    for (int i = 0; i < m_types.size(); ++i) {
        ghost_type& t = m_types[i];
        delete t.name;
        for (resource_entry* entry : {t.base_ps, t.sec_ps, t.kill_ps_0, t.kill_ps_1, t.kill_ps_2})
            if (entry && registry)
                registry->release(entry);
    }
    m_types.clear();
}

// Each entry found here is given back to the registry by free.
resource_entry* ghost_manager::find_particles(const char* key_name, int type, const char* name) {
    resource_registry* registry = m_app ? m_app->get_resource_registry() : nullptr;
    resource_entry* entry = registry && name ? registry->find(name) : nullptr;
    if (!entry) {
        g_string line("Can't find ");
        line << key_name << " for ghost " << type << ": " << (name ? name : "");
        log_message(2, line.c_str());
    }
    return entry;
}

game_field* ghost_manager::field() const {
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    return game ? game->get_field() : nullptr;
}

// Null for an index outside the list; the callers then take a speed of 0.
const ghost_type* ghost_manager::type_of(const ghost& g) const {
    return g.type >= 0 && g.type < m_types.size() ? &m_types[g.type] : nullptr;
}

// Only addresses are compared and g is not read through, so a pointer to a removed ghost can be
// asked about.
bool ghost_manager::holds(const ghost* g) const {
    return g && std::any_of(m_ghosts.begin(), m_ghosts.end(), [g](const auto& live) { return live.get() == g; });
}

// Quad movement goes along rows and columns: after the first point the attempts alternate
// between a new row in the same column and a new column in the same row, rejected ones included.
void ghost_manager::make_wander_path(ghost& g, float sx, float sy) {
    g.path.clear();
    g.path.add_point(sx, sy);
    game_field* f = field();
    const ghost_type* t = type_of(g);
    const int w = f ? f->get_width() : 0, h = f ? f->get_height() : 0;
    // A board without cells has no cell to visit.
    if (t && w > 0 && h > 0) {
        std::vector<int> used;
        bool placed = false, vertical = true;
        int column = 0, row = 0;
        // spline_points counts attempts, not stops: a cell that was already used is dropped
        // without a replacement, so the path can be shorter.
        for (int a = 0; a < t->spline_points; ++a) {
            int cx = column, cy = row;
            if (!m_quad_movement) {
                // One number picks the cell, which is then split into column and row: on a board 8
                // wide and 6 high, cell 19 is column 3, row 2. The clamp turns a draw of 48 into
                // the last cell, 47.
                const int c = int(int64_t(std::abs(rt::rand())) * w * h / rt::rand_max);
                cx = std::clamp(c, 0, w * h - 1) % w;
                cy = std::clamp(c, 0, w * h - 1) / w;
            } else if (!placed) {
                cx = random_below(w);
                cy = random_below(h);
            } else {
                // From column 3, row 2 a new row 5 leads to column 3, row 5, and a new column 6
                // then to column 6, row 5.
                if (vertical)
                    cy = random_below(h);
                else
                    cx = random_below(w);
                vertical = !vertical;
            }
            const int c = w * std::clamp(cy, 0, h - 1) + std::clamp(cx, 0, w - 1);
            if (std::find(used.begin(), used.end(), c) != used.end())
                continue;
            g.path.add_point(float(f->get_cell_x(c)), float(f->get_cell_y(c)));
            used.push_back(c);
            // Only an accepted cell becomes the base of the next attempt.
            column = c % w;
            row = c / w;
            placed = true;
        }
    }
    // Ending where it began closes the loop, so a ghost that wraps from 1 to 0 in update_ghost
    // does not jump.
    g.path.add_point(sx, sy);
    g.path_pos = g.progress = 0.0f;
}

// The returned pointer is for looking only; the list owns the ghost. It stays valid while the list
// grows, because the list holds pointers and not the ghosts themselves.
ghost* ghost_manager::spawn(int type, int x, int y) {
    if (type < 0 || type >= m_types.size() || !m_types[type].base_ps || !m_types[type].sec_ps || !field())
        return nullptr;
    const ghost_type& t = m_types[type];
    auto g = std::make_unique<ghost>();
    g->type = type;
    if (m_app) {
        g->ps_base = ps_ref(m_app->start_particle_effect(t.base_ps, float(x), float(y), false));
        g->ps_sec = ps_ref(m_app->start_particle_effect(t.sec_ps, float(x), float(y), false));
    }
    make_wander_path(*g, float(x), float(y));
    g->speed = t.speed;
    g->lfall_left = m_lfall_max_count;
    if (m_app)
        m_app->play_sound(sound_spawned, 0, false);
    m_ghosts.push_back(std::move(g));
    return m_ghosts.back().get();
}

// A pointer that is not in the list is ignored. With immediate the bodies vanish at once;
// otherwise they die out and the type's kill effects start at the ghost's last position.
void ghost_manager::remove(ghost* g, bool immediate) {
    auto it = std::find_if(m_ghosts.begin(), m_ghosts.end(), [g](const auto& live) { return live.get() == g; });
    if (!g || it == m_ghosts.end())
        return;
    particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr;
    for (const ps_ref& ps : {g->ps_base, g->ps_sec}) {
        if (!manager || !ps || !manager->contains(ps))
            continue;
        if (immediate) {
            manager->remove(ps);
        } else {
            // The manager draws the last particles once their owner is gone.
            ps.get()->stop(false);
            ps.get()->m_custom_render = 0;
        }
    }
    if (!immediate && m_app)
        if (const ghost_type* t = type_of(*g))
            for (resource_entry* effect : {t->kill_ps_0, t->kill_ps_1, t->kill_ps_2})
                if (effect)
                    m_app->start_particle_effect(effect, float(g->x), float(g->y), false);
    // The ghost is destroyed here, so everything that reads it has to come before.
    m_ghosts.erase(it);
    if (m_app)
        m_app->play_sound(sound_removed, 0, false);
}

void ghost_manager::clear() {
    while (!m_ghosts.empty())
        remove(m_ghosts.back().get(), true);
}

// The new path is a straight line from the present point, which must be read before the old path
// is cleared. The speed is left alone, so callers set it afterwards to suit the new path.
void ghost_manager::retarget(ghost* g, int x, int y) {
    if (!g)
        return;
    float sx = 0.0f, sy = 0.0f;
    g->path.get_point(&sx, &sy, g->path_pos);
    g->path.clear();
    g->path.add_point(sx, sy);
    g->path.add_point(float(x), float(y));
    g->path_pos = g->progress = 0.0f;
}

void ghost_manager::new_path(ghost* g) {
    if (!g)
        return;
    float sx = 0.0f, sy = 0.0f;
    g->path.get_point(&sx, &sy, g->path_pos);
    make_wander_path(*g, sx, sy);
}

// The factor applies to the type's speed, not to the present one, so repeated calls do not add up:
// 0.002 with a factor of 3 is 0.006 each time.
void ghost_manager::set_speed(ghost* g, float factor) {
    if (const ghost_type* t = g ? type_of(*g) : nullptr)
        g->speed = t->speed * factor;
}

// A null ghost counts as one that has finished its path.
float ghost_manager::get_progress(const ghost* g) const {
    return g ? g->progress : 1.0f;
}

// Sends every ghost to a point 75 pixels beyond the right edge. The frightened flag keeps
// explosions from replacing that path, and leave has update remove the ghost at its end.
int ghost_manager::scare_all() {
    const int width = m_app ? m_app->mWidth : 0, height = m_app ? m_app->mHeight : 0;
    for (auto& g : m_ghosts) {
        g->frightened = g->leave = true;
        g->fleeing = false;
        retarget(g.get(), width + 75, random_below(height));
        set_speed(g.get(), type_of(*g) ? type_of(*g)->fear_speed_mul : 0.0f);
    }
    return int(m_ghosts.size());
}

void ghost_manager::hunt_nearest_letter(ghost* g) {
    game_field* f = field();
    if (!g || !f)
        return;
    if (!f->has_letters()) {
        // Without a letter to hunt the ghost is removed at once, and the caller's pointer is dead
        // after the call.
        remove(g, false);
        return;
    }
    g->hunting = true;
    int lx = 0, ly = 0;
    f->get_nearest_letter_cell(g->x, g->y, &lx, &ly);
    retarget(g, lx, ly);
    set_speed(g, type_of(*g) ? type_of(*g)->fear_speed_mul : 0.0f);
}

void ghost_manager::update(float steps) {
    game_field* f = field();
    if (!f)
        return;
    int rect[4] = {0, 0, 0, 0};   // left, top, right, bottom
    f->get_field_rect(&rect[0], &rect[1], &rect[2], &rect[3]);
    // Highlights last for one update; each ghost that is not hunting sets its own again below.
    f->clear_cell_highlights();
    // A ghost removed here leaves its place to the next one, which is then taken at once.
    for (size_t i = 0; i < m_ghosts.size();) {
        ghost* g = m_ghosts[i].get();
        if (update_ghost(*g, steps, rect))
            remove(g, false);
        else
            ++i;
    }
}

// Returns true when the ghost is to go. The removal is left to update, because g is still in use
// here.
bool ghost_manager::update_ghost(ghost& g, float steps, const int rect[4]) {
    game_field* f = field();
    const ghost_type* t = type_of(g);
    const float type_speed = t ? t->speed : 0.0f, fear = t ? t->fear_speed_mul : 0.0f;
    jitter* shake = m_app && m_app->get_game() ? m_app->get_game()->get_jitter() : nullptr;
    const float jx = shake ? float(shake->get_x()) : 0.0f, jy = shake ? float(shake->get_y()) : 0.0f;

    g.path_pos += g.speed * steps;
    if (!g.hunting && !g.on_letter) {
        // Whole rounds are taken off: 1.3 becomes 0.3, and 2.4 after a long step becomes 0.4.
        if (g.path_pos > 1.0f)
            g.path_pos -= std::ceil(g.path_pos - 1.0f);   // keeps circling its loop
    } else {
        // The way to a letter is an open line, so the ghost waits at its end instead of starting
        // over.
        g.path_pos = std::min(g.path_pos, 1.0f);
    }
    if (g.path_pos > 0.01f)
        f->show_tutorial_event(tutorial_ghost_moves);
    // Unlike path_pos this does not wrap, so the tests below still see a finished path after the
    // ghost has begun another round.
    g.progress = std::min(g.progress + g.speed * steps, 1.0f);

    float px = 0.0f, py = 0.0f;
    g.path.get_point(&px, &py, g.path_pos);
    // The field finds the ghost that stands on an exploding cell by this value.
    if (!g.hunting)
        f->highlight_cell_at(int(px + jx), int(py + jy), reinterpret_cast<intptr_t>(&g));
    // These include the shake while the path does not, so a new path that starts from path_pos
    // does not pick up the shake.
    g.x = int(px + jx);
    g.y = int(py + jy);

    particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr;
    // Pointers to the ghost's own references, so that a system started anew below replaces the one
    // that has ended.
    const std::pair<ps_ref*, resource_entry*> bodies[] = {{&g.ps_base, t ? t->base_ps : nullptr},
                                                          {&g.ps_sec, t ? t->sec_ps : nullptr}};
    for (const auto& [ps, resource] : bodies) {
        if (manager && *ps && manager->contains(*ps))
            ps->get()->move_to(px + jx, py + jy, false);
        else if (m_app)
            *ps = ps_ref(m_app->start_particle_effect(resource, px + jx, py + jy, false));
    }

    // A ghost already in flight is checked as well, so another explosion can turn it again.
    if (!g.frightened && !g.hunting)
        scan_for_explosions(g, px, py, rect);
    // The flight is an open line too. Taking a new loop at 0.95 normally comes before the wrap
    // that would throw the ghost back to the flight's start.
    if (g.fleeing && !g.hunting && g.progress > 0.95f) {
        g.fleeing = false;
        new_path(&g);
        g.speed = type_speed;
    }
    bool due = false;
    if (g.hunting && !g.on_letter && g.progress > 0.99f) {
        if (f->is_letter_at(g.x, g.y)) {
            g.on_letter = true;
            g.pushing = false;
            // A path to its own place serves as a short wait: with a type speed of 0.002 and a
            // fear factor of 3 the progress grows by 0.6 per step and is full after two.
            retarget(&g, g.x, g.y);
            g.speed = type_speed * fear * 100.0f;
        } else if (f->has_letters()) {
            // The letter has moved on in the meantime, so the ghost heads for another at three
            // times its fear speed.
            int lx = 0, ly = 0;
            f->get_first_letter_cell(&lx, &ly);
            retarget(&g, lx, ly);
            g.speed = type_speed * fear * 3.0f;
        } else {
            due = true;
        }
    }
    // In the update of the arrival the progress is 0 again, so this call returns without acting.
    if (g.on_letter)
        step_on_letter(g, &due);
    return due || (g.leave && g.progress > 0.999f);
}

// The first exploded cell in a square around the ghost sends it off the other way, as far as the
// board reaches.
void ghost_manager::scan_for_explosions(ghost& g, float px, float py, const int rect[4]) {
    game_field* f = field();
    const ghost_type* t = type_of(g);
    // Half the side of the square in pixels. With size 4 and step 10 a ghost at 100 tests 60, 70
    // and so on up to 130 along each axis.
    const float r = float(m_fear_check_size * m_fear_check_step);
    for (int i = int(px - r); float(i) < px + r; i += m_fear_check_step)
        for (int j = int(py - r); float(j) < py + r; j += m_fear_check_step) {
            if (!f->is_exploded_at(i, j))
                continue;
            g.fleeing = true;
            float dx = px - float(i), dy = py - float(j);
            const float length = std::sqrt(dx * dx + dy * dy);
            // A ghost exactly on the tested point has no direction to flee in; skipping the
            // division keeps it at 0, 0, and the target is its own place.
            if (length > 0.00001f) {
                dx /= length;
                dy /= length;
            }
            // The far point is cut to the board on each axis by itself: fleeing right from 300,
            // 200 with a right edge at 640 leads to 640, 200.
            retarget(&g, clamp_between(int(px + 4096.0f * dx), rect[0], rect[2]),
                     clamp_between(int(py + 4096.0f * dy), rect[1], rect[3]));
            g.speed = t ? t->speed * t->fear_speed_mul : 0.0f;
            return;
        }
}

// A ghost on its letter knocks out the cell below once the board is still, follows the letter
// down, and dies when the letter reaches the bottom, is gone, or its knock-outs are used up.
void ghost_manager::step_on_letter(ghost& g, bool* due) {
    game_field* f = field();
    const ghost_type* t = type_of(g);
    const float type_speed = t ? t->speed : 0.0f, fear = t ? t->fear_speed_mul : 0.0f;
    // The blow falls at three quarters of the push. Clearing the flag makes it one blow, and one
    // count, per push.
    if (g.progress > 0.75f && g.pushing) {
        f->activate_cell_at(g.x, g.y, 1);
        g.pushing = false;
        --g.lfall_left;
    }
    if (g.progress <= 0.99f)
        return;
    // While the board moves the ghost stays put on this short path, and the board is tested again
    // each time it is full.
    retarget(&g, g.x, g.y);
    g.speed = type_speed * fear * 100.0f;
    if (f->is_any_cell_in_motion() || f->is_any_cell_activated())
        return;
    int bx = 0, by = 0;
    // The call also fills bx and by, the target of the push. With three knock-outs allowed, the
    // fourth time round ends the ghost.
    if (f->is_letter_at(g.x, g.y) && f->hit_cell_below_at(g.x, g.y, &bx, &by, false) && g.lfall_left > 0) {
        retarget(&g, bx, by);
        set_speed(&g, fear * 3.0f);
        g.pushing = true;
    } else {
        *due = true;
    }
}

// Hunting ghosts are drawn in a pass of their own. Systems with m_custom_render at 0 are left out,
// since the particle manager draws those itself.
void ghost_manager::draw_bodies(Sexy::Graphics* g, bool hunting) {
    particle_manager* manager = m_app ? m_app->get_particle_manager() : nullptr;
    if (!g || !manager)
        return;
    for (const auto& ghost : m_ghosts) {
        if (ghost->hunting != hunting)
            continue;
        for (const ps_ref& ps : {ghost->ps_base, ghost->ps_sec})
            if (ps && manager->contains(ps) && ps.get()->m_custom_render)
                ps.get()->draw(g);
    }
}

void ghost_manager::draw_base(Sexy::Graphics* g) {
    draw_bodies(g, false);
}

void ghost_manager::draw_hunting(Sexy::Graphics* g) {
    draw_bodies(g, true);
}
