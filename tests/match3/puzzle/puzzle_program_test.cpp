#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "tests/shell/shell_fixtures.h"

namespace {

using shell_fixtures::shot;

// The session's pictures, in the order they are taken.
const shot shots[] = {{"puzzle_laid_out", 1790}, {"puzzle_no_more_moves", 2000}, {"puzzle_again", 2240},
                      {"puzzle_solving", 2420}, {"puzzle_won", 2899}};

// The middle of cell (x, y) counted from the bottom left, as in the session script.
uint32_t cell_centre(const Sexy::MemoryImage& image, int x, int y) {
    return image.GetBits()[(653 - 77 * y) * image.GetWidth() + 370 + 77 * x];
}

} // namespace

// A player whose next level is the first puzzle stage of the chain: Play opens it, a swap that
// leaves every stored solution has the stage lay its board out again, and the solution played
// after it clears the board and wins the stage, whose successor in the chain becomes the player's
// next level. The pictures are left in build/tests/puzzle_session/ for a person to look at.
TEST(match3_program_test, APuzzleStageOfTheChainIsLaidOutAgainAfterAWrongMoveAndWonByItsSolution) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    // A first run makes the player Ann; her next level is then set to the puzzle stage.
    std::string profile = shell_fixtures::first_run_profile(VELMORA_PROGRAM, VELMORA_INSTALL_DIR, elsewhere.path(), documents.path(),
                                                           "content/level/level_050.xml");
    ASSERT_FALSE(profile.empty());
    const std::filesystem::path profiles = documents / "Velmora/save/user.xml";
    // A player who has switched the tips off: the script plays the stage, not its tip box.
    profile = std::regex_replace(profile, std::regex("disable_tutorial(\\s*)=(\\s*)\"0\""), "disable_tutorial$1=$2\"1\"");
    fixtures::write_file(profiles, profile);

    const std::filesystem::path pictures = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "puzzle_session";
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directories(pictures);
    std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "2900", "--input",
                                          VELMORA_SOURCE_DIR "/tests/match3/puzzle_session.txt"};
    shell_fixtures::add_shots(arguments, pictures, shots);
    ASSERT_EQ(shell_fixtures::run_program(VELMORA_PROGRAM, elsewhere.path(), arguments), 0);

    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    EXPECT_EQ(log.find("Can't find "), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed loading puzzle"), std::string::npos) << log;
    EXPECT_NE(log.find("USER 'Ann' WINS PUZZLE LEVEL 'Riddle of#the Gate'"), std::string::npos) << log;
    EXPECT_NE(fixtures::read_file(profiles).find("content/level/level_002.xml"), std::string::npos);

    std::vector<std::unique_ptr<Sexy::MemoryImage>> p;
    for (const shot& s : shots) {
        p.push_back(ImageLib::LoadImage((pictures / (std::string(s.name) + ".png")).string()));
        ASSERT_TRUE(p.back()) << s.name;
    }
    // The layout's bricks stand in columns 2 to 4; the wrong swap throws them off the board, and
    // the same layout comes back.
    const uint32_t empty = cell_centre(*p[0], 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x <= 4; ++x) {
            EXPECT_NE(cell_centre(*p[0], x, y), empty) << x << ", " << y;
            EXPECT_EQ(cell_centre(*p[2], x, y), cell_centre(*p[0], x, y)) << x << ", " << y;
        }
    EXPECT_NE(cell_centre(*p[1], 3, 0), cell_centre(*p[0], 3, 0));
    // Two swaps in, the middle column is gone; the third wins the stage and its screen shows.
    EXPECT_NE(cell_centre(*p[3], 3, 3), cell_centre(*p[0], 3, 3));
    EXPECT_NE(cell_centre(*p[4], 4, 0), cell_centre(*p[0], 4, 0));
}
