#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavReader.h"
#include "tests/shell/shell_fixtures.h"

namespace {

using shell_fixtures::shot;

// The session's pictures, in the order they are taken.
const shot shots[] = {
    {"opening", 1700}, {"settled", 1940}, {"hover", 1955}, {"selected", 1970},
    {"drag_start", 1983}, {"swapping", 1993}, {"swapped_back", 2030}, {"matched", 2075},
};

// The pixels of one picture.
class picture {
public:
    explicit picture(const std::string& file) : m_image(ImageLib::LoadImage(file)) {}
    bool loaded() const { return m_image != nullptr; }
    uint32_t at(int x, int y) const { return m_image->GetBits()[y * m_image->GetWidth() + x]; }
    // The pixels of cell (x, y), counted from the bottom left: its middle `size` × `size`.
    std::vector<uint32_t> cell(int x, int y, int size = 40) const {
        std::vector<uint32_t> bits;
        const int cx = 370 + 77 * x, cy = 653 - 77 * y;
        for (int py = cy - size / 2; py < cy + size / 2; ++py)
            for (int px = cx - size / 2; px < cx + size / 2; ++px)
                bits.push_back(at(px, py));
        return bits;
    }

private:
    std::unique_ptr<Sexy::MemoryImage> m_image;
};

// Two cells show the same brick: their mean colours agree within a tolerance. A brick the
// pointer has just left still runs the glint of its animation out over a band of it, and the
// background shows through a gem's soft edge; a gem of another colour is far off.
bool same_brick(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    for (int shift = 0; shift < 24; shift += 8) {
        long sum_a = 0, sum_b = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            sum_a += long((a[i] >> shift) & 0xFF);
            sum_b += long((b[i] >> shift) & 0xFF);
        }
        if (std::abs(sum_a - sum_b) > long(a.size()) * 40)
            return false;
    }
    return true;
}

} // namespace

// A match-3 level opened from the level selection, played by the input script kept beside this
// test: the level's frame opens, the board of bricks drops in and settles, the pointer hovers a
// brick and selects it with a click, a drag of a brick onto a neighbour that makes no run slides
// both back, and one that makes a run leaves them exchanged. The pictures are left in
// build/tests/match3_session/ for a person to look at.
TEST(match3_program_test, ALevelFromTheLevelSelectionShowsItsBoardAndTakesClicksAndDrags) {
    fixtures::temp_dir elsewhere, documents;
    fixtures::scoped_env docs("VELMORA_DOCUMENTS", documents.path().c_str());
    const std::filesystem::path pictures = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "match3_session";
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directories(pictures);
    // The session's switches, its pictures and its sound going into `folder`.
    auto arguments_into = [](const std::filesystem::path& folder) {
        std::vector<std::string> arguments = {"--headless", "--root", VELMORA_INSTALL_DIR, "--frames", "2080", "--input",
                                              VELMORA_SOURCE_DIR "/tests/match3/match3_session.txt",
                                              "--audio-out", (folder / "session.wav").string()};
        shell_fixtures::add_shots(arguments, folder, shots);
        return arguments;
    };
    const std::vector<std::string> arguments = arguments_into(pictures);
    ASSERT_EQ(shell_fixtures::run_program(VELMORA_PROGRAM, elsewhere.path(), arguments), 0);

    // The level is a match-3 level, and everything it names is found.
    const std::string log = fixtures::read_file(documents / "Velmora/log/log.txt");
    EXPECT_NE(log.find("creating game field of class: 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("game_field_match3::game_field_match3() end\n"), std::string::npos) << log;
    const std::string plain = "ERROR: XML header invalid in file: content/game_app.xml\n";
    EXPECT_EQ(log.find("ERROR: "), log.find(plain)) << log;
    EXPECT_EQ(log.find("ERROR: ", log.find(plain) + plain.size()), std::string::npos) << log;

    std::vector<picture> p;
    for (const shot& s : shots) {
        p.emplace_back((pictures / (std::string(s.name) + ".png")).string());
        ASSERT_TRUE(p.back().loaded()) << s.name;
    }
    const picture& opening = p[0];
    const picture& settled = p[1];
    const picture& hover = p[2];
    const picture& selected = p[3];
    const picture& swapping = p[5];
    const picture& swapped_back = p[6];
    const picture& matched = p[7];
    // While the frame opens the board is empty; once settled a gem stands in every cell.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_FALSE(same_brick(settled.cell(x, y), opening.cell(x, y))) << x << ", " << y;
    // The click draws the selection ring round the clicked cell, and only there.
    EXPECT_NE(selected.cell(5, 5, 76), hover.cell(5, 5, 76));
    EXPECT_EQ(selected.cell(3, 3, 76), hover.cell(3, 3, 76));
    // The first drag slides the two bricks (of different colours) past each other and, as they
    // make no run, back to their places.
    ASSERT_FALSE(same_brick(settled.cell(3, 2), settled.cell(3, 3)));
    EXPECT_FALSE(same_brick(swapping.cell(3, 2), settled.cell(3, 2)));
    EXPECT_TRUE(same_brick(swapped_back.cell(3, 2), settled.cell(3, 2)));
    EXPECT_TRUE(same_brick(swapped_back.cell(3, 3), settled.cell(3, 3)));
    // The second makes a row and a column of three crossing at (2, 1): the bricks stay exchanged
    // and the runs' streaks lie over their cells.
    ASSERT_FALSE(same_brick(settled.cell(2, 0), settled.cell(2, 1)));
    EXPECT_TRUE(same_brick(matched.cell(2, 0), settled.cell(2, 1)));
    EXPECT_NE(matched.cell(0, 1), settled.cell(0, 1));
    EXPECT_NE(matched.cell(2, 3), settled.cell(2, 3));
    EXPECT_EQ(matched.cell(4, 4), settled.cell(4, 4));

    // The bricks' sounds over the music stay under the mixer's ceiling: nothing clips.
    const std::unique_ptr<Sexy::WavReader> sound = Sexy::WavReader::OpenFile((pictures / "session.wav").string());
    ASSERT_NE(sound, nullptr);
    int loudest = 0;
    std::vector<int16_t> chunk(2 * 4096);
    for (int n; (n = sound->Read(chunk.data(), 4096)) > 0;)
        for (int i = 0; i < 2 * n; ++i)
            loudest = std::max(loudest, std::abs(int(chunk[size_t(i)])));
    EXPECT_GT(loudest, 0);
    EXPECT_LE(loudest, Sexy::Mixer::kCeiling);

    // The level has a fixed seed and a headless run repeats itself: played again in a new run by a
    // new player, every picture (the pointer's sparkling trail too) and the sound are the same
    // bytes.
    fixtures::temp_dir documents_again;
    fixtures::scoped_env docs_again("VELMORA_DOCUMENTS", documents_again.path().c_str());
    const std::filesystem::path again = pictures / "again";
    std::filesystem::create_directories(again);
    ASSERT_EQ(shell_fixtures::run_program(VELMORA_PROGRAM, elsewhere.path(), arguments_into(again)), 0);
    std::vector<std::string> files = {"session.wav"};
    for (const shot& s : shots)
        files.push_back(std::string(s.name) + ".png");
    for (const std::string& file : files) {
        const std::string first = fixtures::read_file(pictures / file);
        EXPECT_FALSE(first.empty()) << file;
        EXPECT_TRUE(first == fixtures::read_file(again / file)) << file << " differs between the runs";
    }
}
