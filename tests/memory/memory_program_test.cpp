#include <gtest/gtest.h>

#include <cstdlib>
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
const shot shots[] = {{"face_down", 1760}, {"two_faces_up", 1875}, {"turned_back", 1998}, {"won", 2650}};

// The middle 40 × 40 pixels of cell (x, y), counted from the bottom left, of a picture.
std::vector<uint32_t> cell(const Sexy::MemoryImage& image, int x, int y) {
    std::vector<uint32_t> bits;
    const int cx = 370 + 77 * x, cy = 653 - 77 * y;
    for (int py = cy - 20; py < cy + 20; ++py)
        for (int px = cx - 20; px < cx + 20; ++px)
            bits.push_back(image.GetBits()[py * image.GetWidth() + px]);
    return bits;
}

// Two cells show the same picture: most pixels agree within a tolerance (the sparks of a turn
// still fly over the stones, differently in every run).
bool same(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t close = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        bool near = true;
        for (int shift = 0; shift < 32; shift += 8)
            near = near && std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) <= 48;
        close += near;
    }
    return close * 100 >= a.size() * 85;
}

std::string value_of(const std::string& file, const std::string& key) {
    std::smatch m;
    return std::regex_search(file, m, std::regex("\\b" + key + "\\s*=\\s*\"([^\"]*)\"")) ? m[1].str() : "";
}

} // namespace

// A player who has won story level 3 comes back and presses Play: the level chain leads into the
// first memory-training stage. The input script kept beside this test turns a sun and a star (no
// pair: both turn back), then the three pairs, and the stage is won: its result screen shows and
// the player is saved on the way to story level 4. The pictures are left in
// build/tests/memory_session/ for a person to look at.
TEST(memory_program_test, TheStageAfterLevelThreeIsWonByTurningItsPairs) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    const std::filesystem::path pictures = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "memory_session";
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directories(pictures);

    // The first start makes the player; the profile then says what winning level 3 leaves in it.
    ASSERT_EQ(shell_fixtures::run_program(VELMORA_PROGRAM, elsewhere.path(),
                                          {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "1600", "--input",
                                           VELMORA_SOURCE_DIR "/tests/memory/memory_name_session.txt"}),
              0);
    const std::string stage = value_of(fixtures::read_file(VELMORA_INSTALL_DIR "/content/level/level_003.xml"), "m_next_level");
    ASSERT_EQ(stage, "content/level/level_060.xml");
    const std::filesystem::path velmora = std::filesystem::path(documents.path()) / "Velmora";
    const std::string profile = (velmora / "save/user.xml").string();
    std::string saved = fixtures::read_file(profile);
    ASSERT_EQ(value_of(saved, "next_level"), "content/level/level_000.xml");
    saved = std::regex_replace(saved, std::regex("content/level/level_000\\.xml"), stage);
    // A returning player who has switched the tips off: the script turns stones, not tip boxes.
    saved = std::regex_replace(saved, std::regex("disable_tutorial(\\s*)=(\\s*)\"0\""), "disable_tutorial$1=$2\"1\"");
    fixtures::write_file(profile, saved);

    std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "2700", "--input",
                                          VELMORA_SOURCE_DIR "/tests/memory/memory_session.txt"};
    shell_fixtures::add_shots(arguments, pictures, shots);
    ASSERT_EQ(shell_fixtures::run_program(VELMORA_PROGRAM, elsewhere.path(), arguments), 0);

    const std::string log = fixtures::read_file((velmora / "log/log.txt").string());
    EXPECT_NE(log.find("creating game field of class: 2\n"), std::string::npos) << log;
    EXPECT_NE(log.find("game_field_tm::check_victory() win\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("game_field_tm: "), std::string::npos) << "the stage's data needs no mending\n" << log;
    EXPECT_EQ(log.find("Can't find"), std::string::npos) << log;

    std::vector<std::unique_ptr<Sexy::MemoryImage>> p;
    for (const shot& s : shots) {
        p.push_back(ImageLib::LoadImage((pictures / (std::string(s.name) + ".png")).string()));
        ASSERT_TRUE(p.back()) << s.name;
    }
    const Sexy::MemoryImage& face_down = *p[0];
    const Sexy::MemoryImage& two_up = *p[1];
    const Sexy::MemoryImage& turned_back = *p[2];
    const Sexy::MemoryImage& won = *p[3];
    // The six stones all look alike face down; the two turned show two different faces.
    const int stones[6][2] = {{3, 3}, {4, 3}, {2, 4}, {5, 4}, {3, 5}, {4, 5}};
    for (const auto& s : stones)
        EXPECT_TRUE(same(cell(face_down, s[0], s[1]), cell(face_down, 3, 5))) << s[0] << ", " << s[1];
    EXPECT_FALSE(same(cell(face_down, 3, 5), cell(face_down, 3, 4))) << "a stone stands out from an empty cell";
    EXPECT_FALSE(same(cell(two_up, 3, 3), cell(face_down, 3, 3)));
    EXPECT_FALSE(same(cell(two_up, 4, 3), cell(face_down, 4, 3)));
    EXPECT_FALSE(same(cell(two_up, 3, 3), cell(two_up, 4, 3)));
    EXPECT_TRUE(same(cell(two_up, 2, 4), cell(face_down, 2, 4)));
    // Not a pair: both lie face down again.
    EXPECT_TRUE(same(cell(turned_back, 3, 3), cell(face_down, 3, 3)));
    EXPECT_TRUE(same(cell(turned_back, 4, 3), cell(face_down, 4, 3)));
    // The won screen covers the board.
    EXPECT_FALSE(same(cell(won, 3, 3), cell(face_down, 3, 3)));

    // The win is saved: the stage is completed and the chain goes on with story level 4.
    saved = fixtures::read_file(profile);
    EXPECT_EQ(value_of(saved, "next_level"), "content/level/level_004.xml");
    EXPECT_EQ(value_of(saved, "completed_level_60"), "1");
}

// The level selection's Memory button opens the memory hall: a memory-training stage of its own,
// outside the chain, whose stones lie face down once its frame is in.
TEST(memory_program_test, TheLevelSelectionsMemoryButtonOpensAMemoryStage) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    const std::filesystem::path pictures = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "memory_session";
    std::filesystem::create_directories(pictures);
    ASSERT_EQ(shell_fixtures::run_program(VELMORA_PROGRAM, elsewhere.path(),
                                          {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "1600", "--input",
                                           VELMORA_SOURCE_DIR "/tests/memory/memory_name_session.txt"}),
              0);
    const std::string hall = (pictures / "memory_hall.png").string();
    ASSERT_EQ(shell_fixtures::run_program(VELMORA_PROGRAM, elsewhere.path(),
                                          {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "1850", "--input",
                                           VELMORA_SOURCE_DIR "/tests/memory/memory_hall_session.txt", "--screenshot",
                                           hall + "@1840"}),
              0);
    const std::string log = fixtures::read_file((std::filesystem::path(documents.path()) / "Velmora/log/log.txt").string());
    EXPECT_NE(log.find("creating game field of class: 2\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("GAME_FIELD_GENERIC"), std::string::npos) << log;
    const std::string plain = "ERROR: XML header invalid in file: content/game_app.xml\n";
    EXPECT_EQ(log.find("ERROR: ", log.find(plain) + plain.size()), std::string::npos) << log;
    std::unique_ptr<Sexy::MemoryImage> picture = ImageLib::LoadImage(hall);
    ASSERT_TRUE(picture);
    // A stone at (1, 4), an empty cell at (3, 4).
    EXPECT_FALSE(same(cell(*picture, 1, 4), cell(*picture, 3, 4)));
    EXPECT_TRUE(same(cell(*picture, 1, 4), cell(*picture, 6, 5)));
}
