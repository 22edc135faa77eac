/*
 * Checks two questions about level files: whether a string is acceptable as a name, and whether
 * such a file exists. The first works on the text alone; the second needs real files in a
 * temporary working directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/profiles/level_files.h"
#include "tests/foundation/foundation_fixtures.h"

// Only a relative path into the level folder is a level file's name; existence is asked of the
// data-file layer, relative to the working directory.
TEST(level_files_test, OnlyPathsIntoTheLevelFolderNameLevelFiles) {
    struct name_case {
        const char* name;
        bool level;
    };
    // The prefix has 14 characters, so this name is exactly max_name_length long and the next is
    // one over. It has no extension, so ".xml" is not required.
    const std::string longest = "content/level/" + std::string(level_files::max_name_length - 14, 'x');
    const std::string too_long = longest + "x";
    const name_case cases[] = {
        {"content/level/level_000.xml", true},
        {"content/level/story/level_000.xml", true},
        {longest.c_str(), true},
        {nullptr, false},
        {"", false},
        {"content/level/", false},
        {"content/level/story/", false},
        {"content/level//level_000.xml", false},
        {"../../etc/passwd", false},
        {"/etc/passwd", false},
        {"content/level/../../../etc/passwd", false},
        {"content/level/..\\..\\game.xml", false},
        {"content/level/./level_000.xml", false},
        {"content/level/level\n000.xml", false},
        {"content/game.xml", false},
        {"Content/Level/level_000.xml", false},
        {too_long.c_str(), false},
    };
    // A std::string must not be built from a null pointer, hence the separate label.
    for (const name_case& c : cases)
        EXPECT_EQ(level_files::is_name(c.name), c.level) << (c.name ? std::string(c.name).substr(0, 60) : "null");

    fixtures::temp_dir folder;
    // Declared after folder, so it is destroyed first.
    fixtures::scoped_cwd cwd(folder.path());
    std::filesystem::create_directories(folder / "content/level");
    fixtures::write_file(folder / "content/level/level_000.xml", "<?xml version=\"1.0\"?>\n<root/>\n");
    std::filesystem::create_directories(folder / "content/level/story.xml");
    EXPECT_TRUE(level_files::exists("content/level/level_000.xml"));
    EXPECT_FALSE(level_files::exists("content/level/level_001.xml"));
    EXPECT_FALSE(level_files::exists("content/level/story.xml")) << "a folder is no file";
    // The path leads to the file just written, yet its ".." is refused: exists applies the name
    // rule too.
    EXPECT_FALSE(level_files::exists("content/level/../level/level_000.xml"));
}
