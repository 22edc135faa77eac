// The board's living cells on the installation the build lays out: a story level of stones and
// chains, loaded by the game widget and drawn with the real pictures and particle effects, whose
// stone is hit as a bonus hits it, a brick chained and hit open as runs hit it, and bricks frozen
// as the freezer freezes them. The frames are kept as PNGs in build/tests/match3_cells/
// ("cells_<moment>.png").
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/resources/resource_registry.h"
#include "match3/game_field_match3.h"
#include "platform/graphics/MemoryImage.h"
#include "tests/shell/installed_game_fixtures.h"

namespace {

class cells_screen_test : public installed_game_fixtures::installed_game_test {
protected:
    void keep(const std::string& moment) {
        save_screen(m_shots / ("cells_" + moment + ".png"));
    }
    // The mean of one colour channel (shift 0 blue, 8 green, 16 red) over the middle of a cell.
    double mean(const match3_cell& c, int shift) const {
        const Sexy::MemoryImage& screen = m_app->GetScreenImage();
        double sum = 0.0;
        for (int y = int(c.pixel_y) - 20; y < int(c.pixel_y) + 20; ++y)
            for (int x = int(c.pixel_x) - 20; x < int(c.pixel_x) + 20; ++x)
                sum += double((screen.GetBits()[y * screen.GetWidth() + x] >> shift) & 0xFF);
        return sum / 1600.0;
    }
    // Frames until the board rests, at most `limit`.
    void settle(game_field_match3& f, int limit = 3000) {
        for (int i = 0; i < limit && (!f.is_establishing_done() || f.is_any_cell_in_motion() || f.is_any_cell_activated()); ++i)
            m_app->RunFrames(1);
    }
    void SetUp() override {
        installed_game_test::SetUp();
        std::filesystem::create_directories(m_shots);
    }
    const std::filesystem::path m_shots = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "match3_cells";
};

} // namespace

TEST_F(cells_screen_test, AStoneBreaksAChainOpensAndIceThawsOnALevelOfStonesAndChains) {
    Sexy::game::set_field_maker(Sexy::game::match3_class, game_field_match3::make);
    start(installed_game_fixtures::one_player("content/level/level_011.xml"));
    // The level's background and stone map are loaded on demand, as the level selection does.
    m_app->get_resource_registry()->precache_group("root/on_demand");
    ASSERT_TRUE(game()->load_level("content/level/level_011.xml", false, false));
    auto* f = dynamic_cast<game_field_match3*>(game()->get_field());
    ASSERT_NE(f, nullptr);
    // The level walks the map first: back to play at once.
    for (int i = 0; i < 10; ++i) {
        open(Sexy::game::play_group);
        m_app->RunFrames(1);
    }
    ASSERT_EQ(ui()->get_group(), Sexy::game::play_group);
    settle(*f);
    ASSERT_TRUE(f->is_establishing_done());
    g_array<match3_cell>& cells = f->cells();
    int stone = -1;
    for (int i = 0; i < cells.size() && stone < 0; ++i)
        if (cells[i].stone)
            stone = i;
    ASSERT_GE(stone, 0) << "the level lays stones\n" << log();
    const int w = f->get_width();
    const int sx = stone % w, sy = stone / w;

    // The stone takes hits until it breaks; its break plays, and the cell is refilled.
    const double grey = mean(cells[stone], 16);
    for (int hit = 0; hit < 8 && !cells[stone].stone_breaking; ++hit) {
        f->activate_cell_busy(sx, sy, false);
        m_app->RunFrames(2);
    }
    ASSERT_TRUE(cells[stone].stone_breaking);
    m_app->RunFrames(10);
    keep("stone_breaking");
    for (int i = 0; i < 400 && cells[stone].stone; ++i)
        m_app->RunFrames(1);
    EXPECT_FALSE(cells[stone].stone) << "the break ends and the stone goes";
    settle(*f);
    keep("stone_gone");
    EXPECT_NE(mean(cells[stone], 16), grey);

    // A plain brick low on the board chained twice in a few seconds, then hit open by two runs.
    int chained = -1;
    for (int i = 0; i < cells.size() && chained < 0; ++i)
        if (!cells[i].stone && cells[i].letter < 0 && cells[i].object < 0 && !cells[i].empty)
            chained = i;
    ASSERT_GE(chained, 0);
    match3_cell& c = cells[chained];
    c.lock_speed = 0.02f;
    for (int i = 0; i < 400 && c.lock < 2; ++i)
        m_app->RunFrames(1);
    ASSERT_EQ(c.lock, 2);
    const double plain = mean(c, 8);
    m_app->RunFrames(50);
    keep("chain_closed");
    const double under_chains = mean(c, 8);
    EXPECT_GT(std::abs(under_chains - plain), 3.0) << "the chains and their plate show over the brick";
    for (int level : {1, 0}) {
        f->activate_cell(chained % w, chained / w, false, false);
        m_app->RunFrames(2);
        EXPECT_EQ(c.lock, level);
    }
    keep("chain_opens");
    c.lock_speed = 0.0f;

    // Ice over a block of bricks, as the freezer lays it, grows layer by layer and thaws again.
    settle(*f);
    const float now = m_app->get_game_time();
    std::vector<int> frozen;
    for (int y = 1; y <= 3; ++y)
        for (int x = 5; x <= 7 && x < w; ++x) {
            match3_cell& ice = cells[y * w + x];
            if (ice.stone || ice.letter > 0 || ice.lock > 0)
                continue;
            ice.frozen = true;
            ice.freeze_start = now;
            ice.freeze_time = 400.0f;
            frozen.push_back(y * w + x);
        }
    ASSERT_FALSE(frozen.empty());
    const double blue_before = mean(cells[frozen[0]], 0) + mean(cells[frozen[0]], 8);
    m_app->RunFrames(150);
    keep("ice");
    EXPECT_GT(mean(cells[frozen[0]], 0) + mean(cells[frozen[0]], 8), blue_before + 10.0) << "the ice pales the brick";
    m_app->RunFrames(220);
    keep("ice_thawing");
    EXPECT_TRUE(cells[frozen[0]].frozen);
    m_app->RunFrames(40);
    EXPECT_FALSE(cells[frozen[0]].frozen);
    keep("ice_gone");
    EXPECT_EQ(log().find("ivalid index"), std::string::npos);
}
