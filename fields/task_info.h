// One timed task of the task configuration file: its type, its time limit, its icon and effect,
// and what it asks of the player (cells to clear, letters to open, ghosts to catch, or a sequence
// of run colours). Held by the task object, which gives the resources back.
#pragma once

#include <vector>

struct resource_entry;

struct task_info {
    // The task types; any other type never succeeds and only times out.
    enum { clear_cells = 0, match_sequence = 1, open_letters = 2, catch_ghosts = 3 };

    int type = 0;
    int timeout = 1;                       // game-clock units, at least 1
    resource_entry* icon = nullptr;        // while it exists the task's effect runs at the icon point
    int param = 0;                         // cells to mark, letters to open, ghosts to release
    bool effects_started = false;          // the task has had its first running update
    resource_entry* task_ps = nullptr;
    std::vector<int> match_combs;          // the colour sequence of a match_sequence task
};
