// The ghosts of the match-3 field: particle creatures that drift over the board along closed
// paths through random cells, light up the cell under them, shy away from explosions, can be
// frightened off the screen, and can be sent after a quest letter, which they push down the
// board by knocking out the cell below it, one cell at a time.
//
// Reads its configuration file only while it is constructed. Reaches the field through the game
// widget (app::get_game, game::get_field) and the field's virtual operations; holds no pointer to
// it. Positions are screen pixels; "steps" the frame's number of 10-ms update steps. Random draws
// come from rt::rand, in the order a seeded level replays.
#pragma once

#include <memory>
#include <vector>

#include "fields/ghost.h"
#include "fields/ghost_type.h"
#include "foundation/core/g_array.h"

class game_field;
struct resource_entry;

namespace Sexy {
class app;
class Graphics;
}

class ghost_manager {
public:
    static constexpr int sound_spawned = 45;
    static constexpr int sound_removed = 46;
    static constexpr int tutorial_ghost_moves = 10;

    ghost_manager(Sexy::app* app, const char* config_file);
    ~ghost_manager();
    ghost_manager(const ghost_manager&) = delete;
    ghost_manager& operator=(const ghost_manager&) = delete;

    // Removes every ghost at once and gives back the types and their resources.
    void free();

    // A new ghost of `type` at (x, y) on a wander path; null when the type is unknown, lacks a
    // body effect, or there is no field.
    ghost* spawn(int type, int x, int y);
    // With its death effects, or (immediate) at once; sound 46 either way. Null, or a ghost the
    // manager does not hold, does nothing.
    void remove(ghost* g, bool immediate);
    // Every ghost at once (the level start).
    void clear();
    // A straight path from where the ghost stands to (x, y), from its start.
    void retarget(ghost* g, int x, int y);
    // A new wander path that starts and ends where the ghost stands.
    void new_path(ghost* g);
    // speed := the type's speed × factor.
    void set_speed(ghost* g, float factor);
    // Progress on the current path, 0 to 1; 1 for null.
    float get_progress(const ghost* g) const;
    // Sends every ghost off beyond the right edge of the screen; the number of ghosts.
    int scare_all();
    // Sends the ghost after the nearest letter, or removes it when the board has none.
    void hunt_nearest_letter(ghost* g);
    void update(float steps);
    // The custom-rendered body effects of the ghosts not hunting, or of those hunting.
    void draw_base(Sexy::Graphics* g);
    void draw_hunting(Sexy::Graphics* g);

    // The oldest live ghost or null; the number of live ghosts.
    ghost* get_first() const { return m_ghosts.empty() ? nullptr : m_ghosts.front().get(); }
    int get_qty() const { return int(m_ghosts.size()); }
    // Whether g is a live ghost of this manager: a pointer kept elsewhere (a cell's highlight, a
    // task's list) is used only after this said yes.
    bool holds(const ghost* g) const;
    const g_array<ghost_type>& get_types() const { return m_types; }

private:
    // The wander path from (sx, sy) through random cells and back.
    void make_wander_path(ghost& g, float sx, float sy);
    // One ghost's update; true when it is due for removal.
    bool update_ghost(ghost& g, float steps, const int rect[4]);
    void scan_for_explosions(ghost& g, float px, float py, const int rect[4]);
    void step_on_letter(ghost& g, bool* due);
    void draw_bodies(Sexy::Graphics* g, bool hunting);
    const ghost_type* type_of(const ghost& g) const;
    resource_entry* find_particles(const char* key_name, int type, const char* name);
    game_field* field() const;

    Sexy::app* m_app = nullptr;
    g_array<ghost_type> m_types;
    std::vector<std::unique_ptr<ghost>> m_ghosts;   // in spawn order
    int m_fear_check_size = 0;
    int m_fear_check_step = 0;                      // pixels; below 1 no scan runs
    bool m_quad_movement = false;
    int m_lfall_max_count = 0;
};
