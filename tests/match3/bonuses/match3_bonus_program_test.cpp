#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "tests/shell/shell_fixtures.h"

namespace {

using shell_fixtures::shot;

// The session's pictures: the new-feature box with its choice of two, the chosen bonus lying on
// the board, its lightning, and its row and column bursting.
const shot shots[] = {{"box", 1854}, {"lying", 2304}, {"lightning", 2316}, {"burst", 2338}};

class picture {
public:
    explicit picture(const std::string& file) : m_image(ImageLib::LoadImage(file)) {}
    bool loaded() const { return m_image != nullptr; }
    // The pixels of a square of `size` centred on (cx, cy).
    std::vector<uint32_t> square(int cx, int cy, int size) const {
        std::vector<uint32_t> bits;
        for (int py = cy - size / 2; py < cy + size / 2; ++py)
            for (int px = cx - size / 2; px < cx + size / 2; ++px)
                bits.push_back(m_image->GetBits()[py * m_image->GetWidth() + px]);
        return bits;
    }
    // The middle of cell (x, y), counted from the bottom left.
    std::vector<uint32_t> cell(int x, int y, int size = 40) const { return square(370 + 77 * x, 653 - 77 * y, size); }
    // The part of a strip of pixels from (x0, y) to (x1, y) brighter than `level` in every channel.
    int bright_in_row(int x0, int x1, int y, int level) const {
        int bright = 0;
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = m_image->GetBits()[y * m_image->GetWidth() + x];
            bright += int((p >> 16) & 0xFF) > level && int((p >> 8) & 0xFF) > level && int(p & 0xFF) > level;
        }
        return bright;
    }

private:
    std::unique_ptr<Sexy::MemoryImage> m_image;
};

} // namespace

// A story level that brings two bonuses, played by the script kept beside this test: its box
// offers the choice, the chosen cross lightning lies on the board (at (2, 2)), a click sets it off, its
// lightning runs along its row and column and the bricks there burst. The pictures are left in
// build/tests/match3_bonus/ for a person to look at.
TEST(match3_bonus_program_test, TheBoxOffersTwoBonusesAndTheChosenOneLiesOnTheBoardAndGoesOff) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    std::filesystem::create_directories(documents / "Velmora/save");
    std::filesystem::copy_file(VELMORA_SOURCE_DIR "/tests/match3/match3_bonus_profile.xml",
                               documents / "Velmora/save/user.xml");
    const std::filesystem::path pictures = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "match3_bonus";
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directories(pictures);
    std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "2344", "--input",
                                          VELMORA_SOURCE_DIR "/tests/match3/match3_bonus_session.txt"};
    shell_fixtures::add_shots(arguments, pictures, shots);
    ASSERT_EQ(shell_fixtures::run_program(VELMORA_PROGRAM, elsewhere.path(), arguments), 0);

    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    EXPECT_NE(log.find("detected first bonus 2\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("detected second bonus 4\r\n"), std::string::npos) << log;
    const std::string plain = "ERROR: XML header invalid in file: content/game_app.xml\n";
    EXPECT_EQ(log.find("ERROR: ", log.find(plain) + plain.size()), std::string::npos) << log;
    // Ann took the cross lightning; the column lightning is still to come.
    const std::string profile = fixtures::read_file(documents / "Velmora/save/user.xml");
    EXPECT_NE(profile.find("bonus_disabled_2     = \"0\""), std::string::npos);
    EXPECT_NE(profile.find("bonus_disabled_4     = \"1\""), std::string::npos);

    std::vector<picture> p;
    for (const shot& s : shots) {
        p.emplace_back((pictures / (std::string(s.name) + ".png")).string());
        ASSERT_TRUE(p.back().loaded()) << s.name;
    }
    const picture &box = p[0], &lying = p[1], &lightning = p[2], &burst = p[3];
    // The box stands over the board: its two offers in the middle of the screen.
    EXPECT_NE(box.square(405, 335, 60), lying.square(405, 335, 60));
    EXPECT_NE(box.square(618, 335, 60), lying.square(618, 335, 60));
    // The lightning runs along row 6 and up and down column 6, and nowhere near the bottom left.
    EXPECT_GT(lightning.bright_in_row(330, 720, 191, 200), lying.bright_in_row(330, 720, 191, 200) + 20);
    EXPECT_NE(lightning.cell(6, 4), lying.cell(6, 4));
    EXPECT_EQ(lightning.cell(0, 0), lying.cell(0, 0));
    // Then the bricks of its row and column burst, the others stand.
    for (int x : {0, 1, 3, 4})
        EXPECT_NE(burst.cell(x, 6), lying.cell(x, 6)) << x;
    for (int y : {0, 1, 3, 4})
        EXPECT_NE(burst.cell(6, y), lying.cell(6, y)) << y;
    EXPECT_EQ(burst.cell(0, 0), lying.cell(0, 0));
}
