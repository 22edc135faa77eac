/*
 * Checks that the progress a player would have on reaching a level can be worked out from the
 * edited level table and loaded into a separate editor player. The fixture reads a chain of four
 * level files, edits a few cells and computes one snapshot per level. One test compares the
 * snapshots with values worked out by hand; the other applies them through a profile manager and
 * checks that the real player stays untouched.
 */
#include "editor/level_snapshots.h"

#include <gtest/gtest.h>

#include "editor/level_table.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"
#include "tests/editor/editor_fixtures.h"

namespace {

using editor_fixtures::level_chain;

// A null array gives an empty vector, so a missing list shows up as a failed comparison and not as
// a crash.
template <class T>
std::vector<T> values(const g_array<T>* a) {
    std::vector<T> out;
    for (int i = 0; a && i < a->size(); ++i)
        out.push_back((*a)[i]);
    return out;
}

class LevelSnapshots : public ::testing::Test {
protected:
    LevelSnapshots() : chain(4) {
        table.read_levels();
        const int bonus = level_table::first_bonus_flag_row, green = level_table::first_arti_upgrade_row;
        table.set_text(1, bonus + 2, "1");   // level 1 changes two flags: only the first counts
        table.set_text(1, bonus + 5, "1");
        table.set_text(2, bonus + 2, "1");
        table.set_text(2, bonus + 5, "1");
        table.set_text(2, level_table::select_last_bonus_row, "1");
        // Artifact 0 is granted level 1 by level 0 and then only 0 by level 1; the snapshots keep
        // 1, so a lower later grant takes nothing back. Artifact 3 gets its level from level 2 and
        // therefore first appears in snapshot 3.
        table.set_text(0, green, "1");
        table.set_text(1, green, "0");
        table.set_text(2, green + 3, "2");
        // The snapshots are worked out from the cells as they stand now, so the edits above have
        // to come first.
        snapshots.compute(table);
    }
    level_chain chain;
    level_table table;
    level_snapshots snapshots;
};

TEST_F(LevelSnapshots, HoldWhatAPlayerHasOnReachingEachLevel) {
    ASSERT_EQ(snapshots.size(), 4);
    const level_progress& first = snapshots.at(0);
    EXPECT_EQ(first.arti_level, std::vector<int>(7, -1));
    EXPECT_EQ(first.arti_enable, std::vector<uint8_t>(7, 0));   // nothing granted before level 0
    EXPECT_EQ(first.bonus_disabled, std::vector<uint8_t>(8, 1));
    EXPECT_EQ(first.bonus_disabled_last, std::vector<uint8_t>(8, 1));
    EXPECT_EQ(first.completed_level, std::vector<uint8_t>(70, 0));

    EXPECT_EQ(snapshots.at(1).arti_level, (std::vector<int>{1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(snapshots.at(1).bonus_disabled, (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(snapshots.at(3).arti_level, (std::vector<int>{1, -1, -1, 2, -1, -1, -1}));
    EXPECT_EQ(snapshots.at(3).arti_enable, (std::vector<uint8_t>{1, 0, 0, 1, 0, 0, 0}));
    // Level 3 clears flags 2 and 5 of level 2: only bonus 2 takes it; and level 2 lets the
    // player keep the last bonus, so the first one still disabled is had too.
    EXPECT_EQ(snapshots.at(3).bonus_disabled, (std::vector<uint8_t>{0, 1, 0, 1, 1, 1, 1, 1}));
    // The "last" flags trail by one level: they hold what was disabled one snapshot earlier.
    EXPECT_EQ(snapshots.at(3).bonus_disabled_last, snapshots.at(2).bonus_disabled);
    std::vector<uint8_t> completed(70, 0);
    completed[0] = completed[1] = completed[2] = 1;
    EXPECT_EQ(snapshots.at(3).completed_level, completed);
}

TEST_F(LevelSnapshots, AreCopiedIntoTheEditorsOwnPlayerBeforePlay) {
    profile_manager profiles(nullptr, (chain.dir() / "user.xml").c_str(), "content/artifact.xml", 0.5f, 0.5f);
    profiles.add_user("Ada", "content/level/level_000.xml");
    const int ada = profiles.get_user_qty() - 1;
    profiles.select_user(ada, false);
    user_profile* player = profiles.get_user(ada);
    player->sfx_volume = 0.25f;
    const std::vector<uint8_t> own_completed = values(player->completed_level);

    // Four levels give snapshots 0 to 3, so 4 is the first index out of range.
    EXPECT_FALSE(snapshots.apply(4, profiles));   // no snapshot: nothing changes
    EXPECT_EQ(profiles.get_current_user_index(), ada);

    ASSERT_TRUE(snapshots.apply(3, profiles));
    const user_profile* editor = profiles.get_user(profiles.get_current_user_index());
    ASSERT_NE(editor, player);
    EXPECT_STREQ(editor->name->c_str(), level_snapshots::editor_player_name);
    EXPECT_EQ(values(editor->arti_level), snapshots.at(3).arti_level);
    EXPECT_EQ(values(editor->arti_enable), snapshots.at(3).arti_enable);
    EXPECT_EQ(values(editor->completed_level), snapshots.at(3).completed_level);
    EXPECT_EQ(values(editor->bonus_disabled), snapshots.at(3).bonus_disabled);
    EXPECT_EQ(values(editor->bonus_disabled_last), snapshots.at(3).bonus_disabled_last);
    EXPECT_EQ(editor->sfx_volume, 0.25f);
    EXPECT_EQ(values(player->completed_level), own_completed);   // the player's own progress stays

    const int users = profiles.get_user_qty();
    // Snapshot 0 has no completed level, so finding it here shows that the three levels marked by
    // snapshot 3 were overwritten, not merged.
    ASSERT_TRUE(snapshots.apply(0, profiles));   // the same editor player again
    EXPECT_EQ(profiles.get_user_qty(), users);
    EXPECT_EQ(values(profiles.get_user(profiles.get_current_user_index())->completed_level),
              snapshots.at(0).completed_level);
}

} // namespace
