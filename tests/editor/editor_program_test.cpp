// The level editor in the real program, headless, on a developer's copy of the installation the
// build lays out: the session script kept beside this test opens the table, previews a level's
// stone map, edits level 0's time limit, saves and plays it. Its pictures are left in
// build/tests/editor_session/ to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/resources/data_file.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "tests/shell/shell_fixtures.h"

namespace {

// A copy of the installation with the cheat mode on from the start, as `contentgen --cheats`
// writes it.
void make_developer_copy(const std::filesystem::path& folder) {
    std::filesystem::copy(VELMORA_INSTALL_DIR, folder, std::filesystem::copy_options::recursive);
    set_coding_flag(1);
    {
        xml_config game((folder / "content/game.xml").c_str());
        ASSERT_TRUE(game.is_valid());
        game.set_string("root/cheats", "1");
        ASSERT_TRUE(game.save());
    }
    set_coding_flag(0);
}

std::vector<uint32_t> pixels(const std::filesystem::path& file) {
    const std::unique_ptr<Sexy::MemoryImage> image = ImageLib::LoadImage(file.string());
    if (!image)
        return {};
    return std::vector<uint32_t>(image->GetBits(), image->GetBits() + image->mWidth * image->mHeight);
}

TEST(editor_program_test, ATunerEditsALevelsTimeSavesAndPlaysIt) {
    fixtures::temp_dir install, documents;
    const std::filesystem::path root = std::filesystem::path(install.path()) / "velmora";
    make_developer_copy(root);
    const std::string level_file = (root / "content/level/level_000.xml").string();
    const std::string before = fixtures::read_file(level_file);
    const std::filesystem::path pictures = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "editor_session";
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directories(pictures);

    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    const char* const shots[][2] = {{"table", "1866"}, {"preview", "1915"}, {"edit", "1958"}, {"level_0", "2150"}};
    std::vector<std::string> arguments = {"--headless", "--root", root.string(), "--frames", "2155", "--input",
                                          VELMORA_SOURCE_DIR "/tests/editor/editor_session.txt"};
    for (const auto& shot : shots) {
        arguments.push_back("--screenshot");
        arguments.push_back((pictures / (std::string(shot[0]) + ".png")).string() + "@" + shot[1]);
    }
    ASSERT_EQ(shell_fixtures::run_program(VELMORA_PROGRAM, install.path(), arguments), 0);

    // Only the time limit changed in level 0's file, and no other level file changed at all.
    std::string expected = before;
    const size_t at = expected.find("\"", expected.find("lose_time"));
    expected.replace(at, expected.find("\"", at + 1) - at + 1, "\"20000\"");
    EXPECT_EQ(fixtures::read_file(level_file), expected);
    EXPECT_EQ(fixtures::read_file((root / "content/level/level_001.xml").string()),
              fixtures::read_file(VELMORA_INSTALL_DIR "/content/level/level_001.xml"));

    const std::string log = fixtures::read_file(documents.path() + "/Velmora/log/log.txt");
    const std::string plain = "ERROR: XML header invalid in file: content/game_app.xml\n";
    EXPECT_EQ(log.find("ERROR: "), log.find(plain)) << log;
    EXPECT_EQ(log.find("ERROR: ", log.find(plain) + plain.size()), std::string::npos) << log;
    size_t fields = 0;
    for (size_t i = log.find("creating game field"); i != std::string::npos; i = log.find("creating game field", i + 1))
        ++fields;
    EXPECT_EQ(fields, 2u) << "the level played into, and the level started from the editor";

    // The table is white where no band lies, the preview is not, and every picture is its own.
    std::vector<std::vector<uint32_t>> seen;
    for (const auto& shot : shots) {
        seen.push_back(pixels(pictures / (std::string(shot[0]) + ".png")));
        ASSERT_EQ(seen.back().size(), 1024u * 768u) << shot[0];
        for (size_t j = 0; j + 1 < seen.size(); ++j)
            EXPECT_NE(seen[j], seen.back()) << shot[0];
    }
    const size_t blank = 120 * 1024 + 1010;   // beside the buttons, above the table
    EXPECT_EQ(seen[0][blank], 0xFFFFFFFFu);
    EXPECT_NE(seen[1][blank], 0xFFFFFFFFu);
}

} // namespace
