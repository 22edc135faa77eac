// One cell of the match-3 board: the brick it holds and every state the brick goes through
// (hover, selection, swap, drop, fall, explosion, bonus object, letter, stone, lock, ice). The
// board keeps its cells in a g_array in index order (y × width + x, y = 0 the bottom row).
//
// Positions marked normalised are in the field's screen units; pixel_* are screen pixels as the
// drawing last placed the cell. Times are game-clock units.
#pragma once

#include <cstdint>

#include "foundation/core/g_array.h"
#include "foundation/particles/ps_ref.h"


struct match3_cell {
    int colour = 0;                 // 2 .. brick_qty in play; negative in a puzzle: empty
    float pos_x = -1024.0f;         // current brick position (normalised)
    float pos_y = -1024.0f;
    float base_x = 0.0f;            // the cell's centre relative to the board (normalised)
    float base_y = 0.0f;
    bool hovered = false;           // the pointer is over the unlocked cell
    bool under_pointer = false;     // the pointer is over the cell, locked or not
    float hover_alpha = 0.0f;
    float hover_radius = 0.0f;
    float hover_angle = 0.0f;
    bool selected = false;
    bool moving = false;            // a swap animation runs in the cell
    float swap_progress = 0.0f;     // 0 .. 1
    float swap_to_x = 0.0f;         // the partner's base position
    float swap_to_y = 0.0f;
    int swap_colour = 0;
    int swap_partner = -1;          // the partner's cell index
    bool swap_first = false;        // this cell started the swap
    bool swapping = false;
    bool swap_partner_selected = false;
    bool dropping = false;          // a new brick drops into the cell
    float drop_offset = 0.0f;       // height still to fall (normalised)
    bool activated = false;         // set off: explodes once its delay has passed
    bool falling = false;           // a brick falls into the cell from above
    float fall_distance = 0.0f;
    int fall_rows = 0;
    int object = -1;                // bonus_type index of the bonus object, -1 none
    bool chain_visited = false;
    float pixel_x = 0.0f;           // where the drawing last placed the cell (pixels)
    float pixel_y = 0.0f;
    float pixel_w = 0.0f;           // cel size of the image last drawn for it
    float pixel_h = 0.0f;
    bool explosion_pending = false;
    bool hold = false;
    float activate_time = 0.0f;     // game time of activation, 0 for at once
    bool run_h = false;
    int run_h_len = 0;
    bool run_v = false;
    int run_v_len = 0;
    int letter = -1;                // quest letter, above 0; -1 none
    float lightning_start = 0.0f;
    float lightning_alpha = 0.0f;
    bool task_mark = false;
    bool bonus_pick = false;
    bool stone = false;
    int stone_hits = 0;
    float stone_break_frame = 0.0f;
    bool stone_breaking = false;
    int stone_break_x = 0;
    int stone_break_y = 0;
    bool stone_restoring = false;
    int stone_restore_wait = 0;
    int stone_restore_start = 0;
    float anim_frame = 0.0f;
    bool highlight = false;         // highlighted by a ghost
    float highlight_alpha = 0.0f;
    intptr_t highlight_value = 0;   // the ghost standing on the cell, 0 none
    int lock = 0;                   // lock level of a chained brick, above 0 locked
    float lock_speed = 0.0f;
    float lock_progress = 0.0f;
    g_array<float>* lock_layers = nullptr;     // owned: alpha of each chain layer
    float lock_fx_start = -1.0f;
    bool busy = false;              // a busy activation removes the lock whole
    bool exploded = false;
    bool matched = false;
    bool clicked = false;
    bool frozen = false;
    float freeze_start = 0.0f;
    float freeze_time = 0.0f;
    g_array<float>* freeze_layers = nullptr;   // owned: alpha of each ice layer
    // Sparks orbiting a letter cell; owned by the particle manager, asked for before every use.
    ps_ref letter_ps_0;
    ps_ref letter_ps_1;
    float phase = 0.0f;             // random, 0 .. pi
    float lightning_angle = 0.0f;
    float flash_start = 0.0f;
    float flash_alpha = 0.0f;
    bool bouncing = false;
    float bounce_start = 0.0f;
    float bounce_amplitude = 0.0f;
    bool empty = false;             // holds nothing (puzzle boards)
    int puzzle_bonus = -1;
    bool hidden = false;            // the brick is not drawn
    float ldfx_alpha = 1.0f;        // fade of the column arrows started over the cell
    bool ldfx_fading = false;
};
