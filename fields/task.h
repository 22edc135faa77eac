// The timed tasks of a match-3 level. A task artifact starts one by its index; at most one runs at
// a time. The task display sits at the task icon point: an establish image opens, then the task
// runs with a holder image, its own effect and a ring of timer labels that go dark one after
// another as the time limit runs down; success rewards the player with a bonus, a time-out with
// nothing, and either way the establish image closes again.
//
// Reads its configuration file only while it is constructed. Reaches the field through the game
// widget (app::get_game, game::get_field) and the field's virtual operations, and the ghost
// manager through the field; holds no pointer to either beyond the ghosts it released, which it
// uses only while the manager still holds them. Times are game-clock units; "steps" the frame's
// number of 10-ms update steps; positions screen pixels. Random draws come from rt::rand.
#pragma once

#include <vector>

#include "fields/task_info.h"
#include "foundation/core/g_array.h"
#include "foundation/particles/ps_ref.h"

class g_string;
class game_field;
class ghost_manager;
struct ghost;
struct resource_entry;

namespace Sexy {
class app;
class Graphics;
}

class task {
public:
    // The ghost type a ghost-catching task releases.
    static constexpr int task_ghost_type = 1;
    static constexpr int tutorial_task_opened = 11;

    task(Sexy::app* app, const char* config_file, int width, int height);
    ~task();
    task(const task&) = delete;
    task& operator=(const task&) = delete;

    // Starts task i; nothing for a bad index, while a task is current or while a bonus is active.
    void start(int i);
    // Ends the current task: at once (the level start), or through the closing animation. The
    // immediate stop also removes every ghost the tasks released, current task or not.
    void stop(bool immediate);
    void update(float steps);
    void draw(Sexy::Graphics* g);
    // The colours of resolved runs, and the letters opened: counted whether a task runs or not.
    void record_match(int colour);
    void count_letter() { ++m_opened_letters; }
    // A released ghost that the player destroyed leaves with its death effects.
    void remove_task_ghosts(ghost* g);

    int get_current() const { return m_current; }
    bool is_active() const { return m_active; }
    float get_alpha() const { return m_alpha; }
    int get_icon_x() const { return m_icon_x; }
    int get_icon_y() const { return m_icon_y; }
    float get_start_time() const { return m_start_time; }
    const g_array<int>& get_marks() const { return m_marks; }
    const g_array<ghost*>& get_ghosts() const { return m_ghosts; }
    int get_opened_letters() const { return m_opened_letters; }
    const resource_entry* get_establish() const { return m_establish; }
    // The alpha of timer label i (0 to 255) at the present game time.
    int label_alpha(int i) const;

private:
    bool is_current() const { return m_current >= 0 && m_current < int(m_tasks.size()); }
    void mark_cells(const task_info& t);
    bool try_mark(int x, int y, int width, int height);
    void release_ghosts(const task_info& t);
    // Removes every released ghost at once and forgets them all.
    void forget_ghosts();
    // Null for an entry whose ghost the manager no longer holds (the entry is cleared).
    ghost* live_ghost(int i);
    void update_released_ghosts();
    void run(float steps);
    bool test_and_reward(task_info& t);
    bool test_clear_cells(task_info& t);
    bool sequence_matched(const task_info& t) const;
    bool test_catch_ghosts();
    void open_establish();
    void release_establish();
    void stop_effects();
    void draw_timer_ring(Sexy::Graphics* g, int jx, int jy);
    resource_entry* find(const char* name, const char* message, bool line_end);
    game_field* field() const;
    ghost_manager* ghosts() const;
    float now() const;

    Sexy::app* m_app = nullptr;
    int m_current = -1;
    float m_start_time = 0.0f;
    std::vector<task_info> m_tasks;
    int m_icon_x = 0, m_icon_y = 0;
    resource_entry* m_timer_label = nullptr;
    resource_entry* m_timer_ps = nullptr;
    float m_timer_radius = 0.0f;
    int m_timer_labels_qty = 1;
    int m_width = 0, m_height = 0;
    g_array<ghost*> m_ghosts;              // released ghosts; null once gone
    g_array<bool> m_ghost_wandering;
    resource_entry* m_ps_activate_bonus = nullptr;
    resource_entry* m_holder_image = nullptr;
    resource_entry* m_establish = nullptr;
    g_string* m_establish_name = nullptr;  // owned
    bool m_active = false;
    float m_alpha = 0.0f;
    float m_init_alpha_speed = 1e-5f;
    ps_ref m_task_ps_instance;
    float m_ghost_speed_m_0 = 1.0f, m_ghost_speed_m_1 = 1.0f;
    g_array<int> m_marks;                  // x, y of every marked cell
    g_array<bool> m_mark_done;
    resource_entry* m_ps_init_hilighted = nullptr;
    g_array<ps_ref> m_label_ps;
    g_array<int> m_recorded;
    int m_opened_letters = 0;
    bool m_use_user_combos_only = false;
    int m_timer_r = 255, m_timer_g = 255, m_timer_b = 255;
};
