// One frame of the match-3 field, in its fixed order. While the level opens, only the opening
// runs. Then every cell steps (swaps, explosions, refills, falls); a board at rest is searched
// for the runs the falls made, which starts the next wave of a cascade; letters enter and open;
// the possible moves are listed; the effects run; the freeze holds the clock and the play screen's
// buttons follow the board; the automatic hint comes and goes; a board without moves reacts
// after its delay; and last the board fades in and the clock turns.
//
// The game time is read once, truncated, at the frame's start ("now" below); the level's timers
// compare with it, the cell timers with the game time itself. Speeds are per 10-ms update step
// times the frame's steps.
#include <cstdlib>

#include "fields/artiman.h"
#include "fields/game_field_local.h"
#include "fields/ghost_manager.h"
#include "fields/quest_str.h"
#include "fields/speeder.h"
#include "fields/task.h"
#include "foundation/core/g_string.h"
#include "foundation/animation/jitter.h"
#include "foundation/core/log_file.h"
#include "match3/game_field_match3.h"
#include "shell/app/app.h"
#include "shell/game/game.h"

namespace {

constexpr int sound_grid_blow = 1;
constexpr int sound_board_shuffled = 41;

// The bonus kind whose grid no-more-moves reaction 0 sets off.
constexpr int grid_blow_kind = 5;
constexpr int nmm_grid = 0;
constexpr int nmm_shuffle = 1;

// The slowest swap and fall the board runs with: a swap of at most ten seconds.
constexpr float min_speed = 0.001f;

} // namespace

// A swap or a fall that never ends would keep the board in motion for ever: such speeds are
// raised to the slowest one that still ends.
void game_field_match3::check_motion_speeds() {
    auto check = [](float* speed, const char* key) {
        if (*speed >= min_speed)
            return;
        g_string line("game_field_match3: ");
        line << key << " is below 0.001, 0.001 is used\n";
        log_message(2, line.c_str());
        *speed = min_speed;
    };
    check(&m_ex_speed, "root/m_ex_speed");
    check(&m_fall_speed, "root/m_fall_speed");
}

void game_field_match3::update(float steps) {
    const int frame_now = int(now());
    if (!m_intro_running)
        play_frame(steps, frame_now);
    if (!m_establishing_done)
        update_opening(steps);
    else
        update_play_display(steps);
}

void game_field_match3::play_frame(float steps, int frame_now) {
    m_chained_count = 0;
    for (int i = 0; i < m_cells.size(); ++i)
        m_chained_count += m_cells[i].lock > 0;
    m_ldfx_burst = frame_now - int(m_ldfx_last) > m_ldfx_timer_delay;
    if (m_ldfx_burst)
        m_ldfx_last = float(frame_now);

    bool in_motion = false;
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y)
            in_motion = update_cell(x, y, frame_now, steps) || in_motion;
    m_ldfx_burst = false;

    // A board at rest: the runs that falls and new bricks made start the next wave.
    if (!in_motion && !is_any_cell_activated()) {
        resolve_matches();
        clear_swap_flags();
        if (m_letter_gen_time < 0.0f)
            m_letter_pending = false;
        m_board_settled = true;
    }
    if (m_puzzle_mode)
        check_puzzle_move(in_motion);
    check_floor();
    if (!m_puzzle_mode && is_any_cell_removing())
        repick_new_brick_colours();
    if (!m_puzzle_mode && !m_letter_pending)
        spawn_letters();
    if (m_letter_gen_time > 0.0f && now() - m_letter_gen_time > m_letter_gen_delay_time)
        m_letter_gen_time = -1.0f;
    // New bricks are repaired once per settling of the board, or every frame when forced.
    if (m_repair_fallings && !m_initial_fill && is_any_cell_removing() && (m_board_settled || m_forced_repair_fallings)) {
        if (!m_puzzle_mode)
            repair_special_cells();
        m_board_settled = false;
    }
    find_all_moves();
    update_bonuses();

    update_float_scores(steps);
    update_path_effects();
    update_fly_effects();
    if (m_quest_str)
        m_quest_str->update(steps);
    if (m_task)
        m_task->update(steps);
    if (m_artiman && !m_puzzle_mode)
        m_artiman->update(steps);
    if (m_ghost_manager)
        m_ghost_manager->update(steps);
    update_flying_particles(steps);
    if (m_speeder)
        m_speeder->update(steps);
    update_sprite_effects(steps);
    update_score_messages(steps);
    update_tutorial(steps);
    update_fs_images(steps);
    update_screen_flashes(steps);
    find_puzzle_sequences();
    update_board_freeze(frame_now, steps);
    update_fast_unfreeze();
    update_play_buttons();
    update_buttons_by_freeze();

    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i].clicked = false;
    if (!is_any_cell_removing())
        m_initial_fill = false;
    update_ghost_arrival();
    update_autohint(frame_now);
    update_hint_button(steps);
    react_to_no_more_moves();
}

// Once the board is at rest after a puzzle swap, the swaps made so far must begin one of the
// stored solutions; when they leave every one, the board has no more moves.
void game_field_match3::check_puzzle_move(bool in_motion) {
    if (in_motion || is_any_cell_activated() || !m_move_made || !m_puzzle_sequences)
        return;
    m_move_made = false;
    for (int s = 0; s < m_puzzle_sequences->size(); ++s) {
        const g_array<uint32_t>* moves = (*m_puzzle_sequences)[s].moves;
        if (!moves || moves->size() < m_moves_made.size())
            continue;
        bool same = true;
        for (int k = 0; k < m_moves_made.size() && same; ++k)
            same = int((*moves)[k]) == m_moves_made[k];
        if (same) {
            m_chosen_sequence = s;
            return;
        }
    }
    start_no_more_moves();
    m_chosen_sequence = -1;
}

// The reaction is due after its delay; the message shows at once and replaces any on screen.
void game_field_match3::start_no_more_moves() {
    m_nmm_pending = true;
    m_nmm_start = int(now() + float(m_nmm_action_activate_delay));
    queue_floating_message(field_local::registry_text(m_app, "ID_TXT_GAME_NO_MORE_MOVES"), true);
}

// The first possible move shows after a quiet while, for a while, and comes back while the
// board stays quiet; on puzzle levels the hint button shows it and this only takes it away. The
// automatic hint takes away only the hint it showed itself: a hint asked for lasts until the board
// moves after having come to rest.
void game_field_match3::update_autohint(int frame_now) {
    const float quiet = float(frame_now) - m_autohint_start;
    if (m_puzzle_mode) {
        if (quiet > m_autohint_show_time)
            m_hint_on = false;
        return;
    }
    if (m_hint_auto) {
        m_hint_on = false;
        m_hint_auto = false;
    }
    if (quiet > m_autohint_show_after_time && m_moves.size() > 0 && !m_hint_on) {
        m_hint_move = 0;
        m_hint_on = true;
        m_hint_auto = true;
    }
    if (quiet > m_autohint_show_after_time + m_autohint_show_time)
        m_autohint_start = float(frame_now);
}

void game_field_match3::react_to_no_more_moves() {
    if (!m_nmm_pending || (m_puzzle_mode && (m_solver_running || m_puzzle_victory_time >= 0)))
        return;
    if (!(float(m_nmm_start) < now()))
        return;
    m_nmm_pending = false;
    if (m_nmm_action == nmm_shuffle) {
        shuffle_board();
        shake_screen();
        play_sound(sound_board_shuffled);
    } else if (m_nmm_action == nmm_grid) {
        blow_grid();
    }
}

// Every p-th cell of every p-th column goes off, p the grid blow's step.
void game_field_match3::blow_grid() {
    int kind = -1;
    for (int i = 0; i < m_bonus_types.size() && kind < 0; ++i)
        if (m_bonus_types[i].type == grid_blow_kind)
            kind = i;
    if (kind < 0)
        return;
    const bonus_type& blow = m_bonus_types[kind];
    int p = blow.param_0;
    if (p < 1) {
        // A step below 1 would never leave the first cell.
        g_string line("game_field_match3: param_0 of grid blow bonus ");
        line << kind << " is below 1, a step of 1 is used\n";
        log_message(2, line.c_str());
        p = 1;
    }
    resource_entry* effect = blow.ps && blow.ps->size() > 0 ? (*blow.ps)[0] : nullptr;
    for (int x = 0; x < m_width; x += p) {
        for (int y = 0; y < m_height; y += p) {
            const match3_cell& c = m_cells[index_of(x, y)];
            if (c.letter >= 0)
                continue;
            activate_cell(x, y, false, false);
            if (blow.ps && blow.ps->size() > 0) {
                start_effect_at(effect, c);
                play_sound(sound_grid_blow);
            }
        }
    }
    shake_screen();
}

void game_field_match3::shake_screen() {
    Sexy::game* game = m_app ? m_app->get_game() : nullptr;
    if (jitter* j = game ? game->get_jitter() : nullptr)
        j->start();
}
