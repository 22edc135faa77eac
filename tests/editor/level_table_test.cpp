/*
 * Exercises the level editor's table, in which each row is a parameter of a level and each column
 * a level file. Most tests write a chain of level files, read it into a table, change cells and
 * look at the cells or at the bytes on disk. Cells hold text in shown units, which is converted
 * from the stored units on reading and back on saving. A value that could not be read is kept as
 * the text "can't load".
 */
#include "editor/level_table.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/editor/editor_fixtures.h"

namespace {

using editor_fixtures::level_chain;

// Finds a row by its exact XML path and gives -1 if there is none. The callers use the result as a
// row index unchecked, so the path must be one the table has.
int row_of(const level_table& table, const char* path) {
    for (int r = 0; r < table.row_count(); ++r)
        if (table.rows()[r].xml_path == path)
            return r;
    return -1;
}

TEST(LevelTable, BuildsTheSixtyTwoRowsWithTheirLimitsInShownUnits) {
    const level_table table;
    ASSERT_EQ(table.row_count(), 62);
    const auto& rows = table.rows();
    EXPECT_EQ(rows[0].xml_path, "root/lose_time");
    EXPECT_EQ(rows[0].min_value, 10);
    EXPECT_EQ(rows[0].max_value, 43100);
    EXPECT_EQ(rows[3].min_value, 0);   // 1 / 100 truncates
    EXPECT_EQ(rows[3].max_value, 1800);
    EXPECT_EQ(rows[4].scale_mode, level_param_row::inverse);
    EXPECT_EQ(rows[level_table::stone_map_row].xml_path, "root/m_stone_map");
    EXPECT_EQ(rows[level_table::perc_end_row].xml_path, "root/m_perc_end");
    EXPECT_EQ(rows[level_table::first_artifact_disable_row + 6].xml_path, "root/artifact_disable/6");
    EXPECT_EQ(rows[61].xml_path, "root/brick_freq_multiplier/6");
    EXPECT_EQ(rows[0].caption, "\xC2\xF0\xE5\xEC\xFF (\xF1\xE5\xEA)");

    level_table extra;
    extra.add_row({"t", "root/x", level_param_row::text, 0, 0, 250, 950, false, level_param_row::hundredths});
    EXPECT_EQ(extra.rows().back().scale_mode, level_param_row::none);   // only numbers scale
    // The limits are converted even though the row itself does not scale: 250 / 100 truncates to
    // 2.
    EXPECT_EQ(extra.rows().back().min_value, 2);
}

TEST(LevelTable, ConvertsBetweenStoredAndShownUnits) {
    const level_table table;
    const level_param_row& time = table.rows()[0];
    const level_param_row& speed = table.rows()[4];
    const level_param_row& name = table.rows()[31];
    struct conversion { const level_param_row* row; const char* stored; const char* shown; const char* saved; };
    const conversion cases[] = {
        {&time, "250", "2", "200"},
        {&time, "300", "3", "300"},
        {&speed, "0.0005", "20", "0.0005"},
        {&speed, "0", "0", "0"},
        {&speed, "0.0003", "33", "0.00030303"},
        {&name, "ID_X", "ID_X", "ID_X"},
    };
    for (const conversion& c : cases) {
        EXPECT_EQ(level_table::shown_text(*c.row, c.stored), c.shown) << c.stored;
        EXPECT_EQ(level_table::stored_text(*c.row, c.shown), c.saved) << c.stored;
    }
    EXPECT_EQ(level_table::stored_text(speed, "3"), "0.00333333");
    // An empty text is saved as one space, so the attribute does not end up empty.
    EXPECT_EQ(level_table::stored_text(name, ""), " ");
    EXPECT_EQ(level_table::shown_text(time, nullptr), "can't load");
}

TEST(LevelTable, ReadsTheChainOfLevelFilesAndKeepsAColumnForABrokenOne) {
    // Files 0 to 3 and 5 exist, so the table needs columns 0 to 5. The gap at 4 must not end the
    // reading, and the levels behind a gap or a broken file must keep their own column numbers.
    level_chain chain(4);
    chain.write_level(5, editor_fixtures::level_text(5));
    fixtures::write_file(chain.dir() / level_chain::file(2), "<root broken");
    level_table table;
    table.read_levels();
    ASSERT_EQ(table.column_count(), 6);   // 4 is missing, 2 does not parse
    EXPECT_EQ(table.columns()[1].file_name, "content/level/level_001.xml");
    EXPECT_EQ(table.text(1, 0), "312");    // 31250 hundredths
    EXPECT_EQ(table.text(1, 1), "5");
    EXPECT_EQ(table.text(1, 4), "20");
    EXPECT_EQ(table.text(1, 31), "ID_TXT_LEVEL_NAME_1");
    EXPECT_EQ(table.text(1, row_of(table, "root/track")), "can't load");
    EXPECT_EQ(table.text(2, 0), "can't load");
    EXPECT_EQ(table.text(4, 31), "can't load");
    EXPECT_EQ(table.text(5, 31), "ID_TXT_LEVEL_NAME_5");
}

TEST(LevelTable, SavesOnlyTheEditedAttributeAndLeavesEveryOtherByteAlone) {
    level_chain chain(3);
    const std::string before0 = chain.bytes(0), before1 = chain.bytes(1);
    level_table table;
    table.read_levels();
    table.set_text(1, 0, "45");
    table.set_text(1, row_of(table, "root/track"), "content/music/x.ogg");   // missing: never added
    EXPECT_TRUE(table.save_levels().empty());

    std::string expected = before1;
    // The quotes belong to the search so that it matches a whole attribute value; with them the
    // text is 7 characters long.
    const size_t at = expected.find("\"31250\"");
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, 7, "\"4500\"");
    EXPECT_EQ(chain.bytes(1), expected);
    // Column 0 was not edited. Saving its shown texts back would alter values that lost digits
    // when they were converted, so an untouched cell must not be written.
    EXPECT_EQ(chain.bytes(0), before0);   // the rounded time and the inverse speed are kept

    // A fresh table shows what reached the disk and not what the first one still has in memory.
    level_table again;
    again.read_levels();
    EXPECT_EQ(again.text(1, 0), "45");
    EXPECT_EQ(again.text(1, row_of(again, "root/track")), "can't load");
}

TEST(LevelTable, AFailedSaveLeavesTheFileWholeAndIsReported) {
    level_chain chain(2);
    const std::string before = chain.bytes(1);
    level_table table;
    table.read_levels();
    // A name of 4000 characters cannot fit into a file limited to its old size plus 100 bytes, so
    // this save is bound to fail partway.
    table.set_text(1, 31, std::string(4000, 'x'));
    // Level 0 is spoiled only after it was read: its column is good, but the file can no longer be
    // parsed when the save opens it.
    fixtures::write_file(chain.dir() / level_chain::file(0), "no longer a level");
    table.set_text(0, 31, "changed");
    fixtures::log_capture log;
    std::vector<std::string> failed;
    {
        // The limit ends with this block, so that the second save below can write the long name.
        fixtures::scoped_file_size_limit limit(before.size() + 100);
        failed = table.save_levels();
    }
    EXPECT_EQ(failed, (std::vector<std::string>{"content/level/level_000.xml", "content/level/level_001.xml"}));
    EXPECT_EQ(chain.bytes(1), before);
    EXPECT_NE(log.text().find("Can't open XML level file 'content/level/level_000.xml' for saving in level editor.\n"),
              std::string::npos);
    EXPECT_NE(log.text().find("could not save 'content/level/level_001.xml'"), std::string::npos);
    // The edit is still there to be saved again.
    EXPECT_EQ(table.text(1, 31), std::string(4000, 'x'));
    // Level 0 is still broken and fails again; level 1 now goes through, which leaves one failure.
    EXPECT_EQ(table.save_levels().size(), 1u);
    EXPECT_NE(chain.bytes(1).find(std::string(4000, 'x')), std::string::npos);
}

TEST(LevelTable, ArtifactFlagsFollowTheGrantsOfTheStoryLevels) {
    level_chain chain(4);
    level_table table;
    table.read_levels();
    const int green = level_table::first_arti_upgrade_row, red = green + 2;
    const int green_on = level_table::first_artifact_disable_row, red_on = green_on + 2;
    table.set_text(1, green, "0");
    table.set_text(0, red, " -1");   // only the exact text "-1" grants nothing
    table.derive_artifact_flags();
    // A flag of "1" means disabled. A grant counts from the level after the one that gives it:
    // green is granted by level 1 and opens at column 2, red by level 0 and opens at column 1. The
    // artifact between them is never granted and stays at "1".
    const char* expected_green[] = {"1", "1", "0", "0"};
    const char* expected_red[] = {"1", "0", "0", "0"};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(table.text(j, green_on), expected_green[j]) << j;
        EXPECT_EQ(table.text(j, red_on), expected_red[j]) << j;
        EXPECT_EQ(table.text(j, green_on + 1), "1") << j;
    }
}

TEST(LevelTable, MapPositionsMoveTheCheckpointAndTheNextStart) {
    level_chain chain(3);
    level_table table;
    table.read_levels();
    // Moving a level's position sets its end and the start of the next level. For column 0 the
    // level's own start moves along as well.
    table.set_map_position(0, 0.125f);
    EXPECT_EQ(table.text(0, level_table::perc_start_row), "0.125");
    EXPECT_EQ(table.text(0, level_table::perc_end_row), "0.125");
    EXPECT_EQ(table.text(1, level_table::perc_start_row), "0.125");
    EXPECT_FLOAT_EQ(table.get_map_position(0), 0.125f);
    table.set_map_position(1, 1.0f / 3.0f);
    EXPECT_EQ(table.text(1, level_table::perc_end_row), "0.333333");
    EXPECT_EQ(table.text(2, level_table::perc_start_row), "0.333333");
    table.set_map_position(2, 0.5f);   // the last column: no next level to move
    EXPECT_EQ(table.text(2, level_table::perc_end_row), "0.5");
    // A position above 1 is refused, as is a column outside the table, so column 1 keeps the third
    // it was given before.
    table.set_map_position(1, 1.5f);
    table.set_map_position(7, 0.5f);   // beyond the columns
    table.set_map_position(-1, 0.5f);
    EXPECT_EQ(table.text(1, level_table::perc_end_row), "0.333333");
    EXPECT_EQ(table.get_map_position(7), 0.0f);
    EXPECT_EQ(table.get_map_position(50), 0.0f);
}

} // namespace
