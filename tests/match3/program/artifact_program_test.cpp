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
const shot shots[] = {{"artifacts_idle", 3003}, {"artifact_ready", 3303}, {"artifact_activated", 3464},
                      {"artifact_screen", 4144}, {"artifact_screen_hover", 4203}};

uint32_t pixel(const Sexy::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }

// How many pixels of the rectangle differ between the two pictures.
int changed(const Sexy::MemoryImage& a, const Sexy::MemoryImage& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += pixel(a, x, y) != pixel(b, x, y);
    return n;
}

} // namespace

// A player who has won the first five artifacts sees them in a row beside the board of story
// level 15; a violet run brings the violet one onto the holder, a second violet run sets it to
// work with its name as the subtitle, and after the level the artifact screen describes the
// artifact under the pointer. The pictures are left in build/tests/artifact_session/.
TEST(match3_program_test, AWonArtifactChargesOnTheBoardAndTheArtifactScreenDescribesIt) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    // A first run makes the player Ann; her next level is then story level 15, with the
    // artifacts the levels before it grant.
    std::string profile = shell_fixtures::first_run_profile(VELMORA_PROGRAM, VELMORA_INSTALL_DIR, elsewhere.path(), documents.path(),
                                                           "content/level/level_015.xml");
    ASSERT_FALSE(profile.empty());
    const std::filesystem::path profiles = documents / "Velmora/save/user.xml";
    for (int k = 0; k < 5; ++k) {
        const std::string n = std::to_string(k);
        profile = std::regex_replace(profile, std::regex("(arti_enable_" + n + " *= *)\"0\""), "$1\"1\"");
        profile = std::regex_replace(profile, std::regex("(arti_level_" + n + " *= *)\"-1\""), "$1\"0\"");
    }
    fixtures::write_file(profiles, profile);

    const std::filesystem::path pictures = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "artifact_session";
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directories(pictures);
    std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "4204", "--input",
                                          VELMORA_SOURCE_DIR "/tests/match3/artifact_session.txt"};
    shell_fixtures::add_shots(arguments, pictures, shots);
    ASSERT_EQ(shell_fixtures::run_program(VELMORA_PROGRAM, elsewhere.path(), arguments), 0);

    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    EXPECT_EQ(log.find("Can't find "), std::string::npos) << log;
    EXPECT_EQ(log.find("In artiman"), std::string::npos) << log;
    EXPECT_EQ(log.find("of the profile is outside"), std::string::npos) << log;
    EXPECT_NE(log.find("USER 'Ann' WINS LEVEL"), std::string::npos) << log;

    std::vector<std::unique_ptr<Sexy::MemoryImage>> p;
    for (const shot& s : shots) {
        p.push_back(ImageLib::LoadImage((pictures / (std::string(s.name) + ".png")).string()));
        ASSERT_TRUE(p.back()) << s.name;
    }
    // The holder is empty, then the violet artifact sits on it and has left its home, the fifth
    // in the row under the holder.
    const int holder_x = 168, holder_y = 480, violet_x = 54 + 38 * 4, home_y = 588;
    EXPECT_NE(pixel(*p[1], holder_x, holder_y), pixel(*p[0], holder_x, holder_y));
    EXPECT_NE(pixel(*p[1], violet_x, home_y), pixel(*p[0], violet_x, home_y));
    EXPECT_EQ(pixel(*p[1], violet_x - 38, home_y), pixel(*p[0], violet_x - 38, home_y)) << "the blue one stays";
    // Its burst lights the holder, and its name shows under the board.
    EXPECT_GT(changed(*p[2], *p[1], holder_x - 50, holder_y - 50, holder_x + 50, holder_y + 50), 200);
    EXPECT_GT(changed(*p[2], *p[1], 520, 712, 760, 744), 500);
    // The artifact screen's description, under its grid, is the violet artifact's first level's.
    EXPECT_GT(changed(*p[4], *p[3], 200, 460, 600, 500), 500);
    EXPECT_EQ(changed(*p[4], *p[3], 680, 190, 900, 380), 0) << "the page's own text stays";
}
