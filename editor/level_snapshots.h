// The profile snapshots of the level editor: for each story level, what a player would have on
// reaching it (the artifacts granted by the levels before, the levels won, the bonuses had),
// computed from the table, and copied into a profile before the editor starts that level.
#pragma once
#include <vector>

#include "editor/level_progress.h"

class level_table;
class profile_manager;

class level_snapshots {
public:
    // The player the editor plays its levels as, so that a tuner's own progress is never
    // overwritten by a snapshot (the profiles are saved when a field ends).
    static constexpr const char* editor_player_name = "Level editor";
    // Entries of a snapshot's completed_level.
    static constexpr int completed_entries = 70;

    // One snapshot per column of the first 50.
    void compute(const level_table& table);
    // Makes the editor's player current (adding it when missing) and replaces its artifact,
    // level and bonus arrays with the snapshot of the level. Nothing, and false, for a level
    // without a snapshot; saves nothing.
    bool apply(int level, profile_manager& profiles) const;

    int size() const { return int(m_progress.size()); }
    const level_progress& at(int level) const { return m_progress[level]; }

private:
    std::vector<level_progress> m_progress;
};
