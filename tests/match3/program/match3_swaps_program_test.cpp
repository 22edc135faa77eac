#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "tests/shell/shell_fixtures.h"

namespace {

// The session's pictures: the settled board, the first swap's bricks bursting and the bricks above
// them falling, a letter brick opening in the bottom row and its letter on its way, and the board
// after the tenth swap.
using shell_fixtures::shot;
constexpr int end_frame = 5500;
const shot shots[] = {
    {"settled", 1950}, {"falling", 2003}, {"letter_opens", 2148}, {"letter_flies", 2175}, {"end", end_frame},
};

class picture {
public:
    explicit picture(const std::string& file) : m_image(ImageLib::LoadImage(file)) {}
    bool loaded() const { return m_image != nullptr; }
    // The middle of cell (x, y), counted from the bottom left.
    std::vector<uint32_t> cell(int x, int y, int size = 40) const {
        std::vector<uint32_t> bits;
        const int cx = 370 + 77 * x, cy = 653 - 77 * y;
        for (int py = cy - size / 2; py < cy + size / 2; ++py)
            for (int px = cx - size / 2; px < cx + size / 2; ++px)
                bits.push_back(m_image->GetBits()[py * m_image->GetWidth() + px]);
        return bits;
    }

private:
    std::unique_ptr<Sexy::MemoryImage> m_image;
};

} // namespace

// A fixed-seed match-3 level played by a script of swaps that each make a run: the matched bricks
// burst and score, the bricks above fall and new ones drop in, the letters come down the board
// and open at its floor. The pictures are left in build/tests/match3_swaps/ for a person to look
// at.
TEST(match3_swaps_program_test, AScriptOfSwapsPlaysCascadesAndOpensALetter) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    const std::filesystem::path pictures = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "match3_swaps";
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directories(pictures);
    std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames",
                                          std::to_string(end_frame + 1), "--input",
                                          VELMORA_SOURCE_DIR "/tests/match3/match3_swaps_session.txt"};
    shell_fixtures::add_shots(arguments, pictures, shots);
    ASSERT_EQ(shell_fixtures::run_program(VELMORA_PROGRAM, elsewhere.path(), arguments), 0);
    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    const std::string plain = "ERROR: XML header invalid in file: content/game_app.xml\n";
    EXPECT_EQ(log.find("ERROR: ", log.find(plain) + plain.size()), std::string::npos) << log;

    std::vector<picture> p;
    for (const shot& s : shots) {
        p.emplace_back((pictures / (std::string(s.name) + ".png")).string());
        ASSERT_TRUE(p.back().loaded()) << s.name;
    }
    const picture &settled = p[0], &falling = p[1], &letter_opens = p[2], &letter_flies = p[3], &end = p[4];
    // The first swap makes a row and a column of three crossing at (2, 1): those bricks burst, the
    // bricks above them fall between their cells, the other columns stand still.
    for (auto [x, y] : {std::pair{0, 1}, {1, 1}, {2, 1}, {2, 2}, {2, 3}})
        EXPECT_NE(falling.cell(x, y), settled.cell(x, y)) << x << ", " << y;
    // (Nearly: a letter's sparks may drift over its neighbours.) The letter brick at (7, 5) is left
    // out: its glow pulses where it stands.
    for (int x : {6, 7})
        for (int y = 0; y < 8; ++y) {
            if (x == 7 && y == 5)
                continue;
            const std::vector<uint32_t> now = falling.cell(x, y), before = settled.cell(x, y);
            size_t same = 0;
            for (size_t i = 0; i < now.size(); ++i)
                same += now[i] == before[i];
            EXPECT_GE(same * 10, now.size() * 7) << x << ", " << y;
        }
    // The letter brick that the first swap's cascade brought down column 2 opens in the bottom row:
    // its letter flies off to the quest text while the column falls into the emptied cell.
    EXPECT_NE(letter_opens.cell(2, 0), settled.cell(2, 0));
    EXPECT_NE(letter_flies.cell(2, 0), letter_opens.cell(2, 0));
    // After ten swaps most of the board is new.
    int changed = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            changed += end.cell(x, y) != settled.cell(x, y);
    EXPECT_GE(changed, 32);
}
