// The field's side of its ghosts, tasks and combo meter: the task bonus, the stable ghosts that
// drift in while no task runs, and what happens when the brick under a ghost explodes. The objects
// themselves live in fields/ and reach the field back through its virtual operations.
#include <cstdlib>

#include "fields/ghost_manager.h"
#include "fields/task.h"
#include "match3/game_field_match3.h"
#include "platform/app/rt.h"
#include "shell/app/app.h"

namespace {

// The fixed index of the bonus a finished task gives.
constexpr int task_bonus = 45;
constexpr int tutorial_ghost_gave_hint = 9;

} // namespace

void game_field_match3::fire_task_bonus() {
    if (m_task)
        set_bonus_target(m_task->get_icon_x(), m_task->get_icon_y());
    apply_bonus(task_bonus);
}

// A stable ghost drifts in from beyond the right edge of the screen, at a random height.
void game_field_match3::send_in_ghost() {
    if (!m_ghost_manager || !m_app)
        return;
    m_ghost_manager->spawn(stable_ghost_type, m_app->mWidth + 75, std::abs(rt::rand()) * m_app->mHeight / 32767);
    ++m_stable_ghost_count;
}

// After the first fill, and again after ghosts were frightened away, the stable ghosts come in,
// but never while a task runs: its own ghosts have the board then.
void game_field_match3::update_ghost_arrival() {
    if (m_initial_fill || !m_ghosts_pending || (m_task && m_task->get_current() >= 0))
        return;
    m_ghosts_pending = false;
    for (int k = 0; k < m_stable_ghost_qty && m_stable_ghost_count < m_stable_ghost_overall_qty; ++k)
        send_in_ghost();
}

// The brick under a stable ghost leaves a bonus and a hint, and the ghost goes after a letter;
// a task's ghost is caught.
void game_field_match3::hit_ghost(match3_cell& c, int index) {
    ghost* g = reinterpret_cast<ghost*>(c.highlight_value);
    c.highlight_value = 0;
    // The value was set before this frame's ghosts moved; a ghost that has gone since is not hit.
    if (!m_ghost_manager || !m_ghost_manager->holds(g))
        return;
    if (g->type == stable_ghost_type) {
        spawn_bonus_in_cell(0, index, false);
        ++m_hint_count;
        show_tutorial_event(tutorial_ghost_gave_hint);
        m_ghost_manager->hunt_nearest_letter(g);
        if (m_stable_ghost_count < m_stable_ghost_overall_qty && !(m_task && m_task->get_current() >= 0))
            send_in_ghost();
    } else if (g->type == task::task_ghost_type && m_task) {
        m_task->remove_task_ghosts(g);
    }
}
