// The tutorial on the installation the build lays out: a new player's first level, and the first
// level with stones, loaded by the game widget and played until their tutorial box opens by
// itself. The box's pointers end at the cells the event talks about, and the box stands clear of
// them. The frames are kept as PNGs in build/tests/match3_tutorial/ ("tutorial_<event>.png").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/resource_registry.h"
#include "match3/game_field_match3.h"
#include "platform/ImageLib.h"
#include "platform/MemoryImage.h"
#include "shell/after_render.h"
#include "shell/gui_entry.h"
#include "shell/overlay_line.h"
#include "tests/shell/installed_game_fixtures.h"

namespace {

constexpr int tutorial_group = 26;

struct point {
    int x, y;
    bool operator==(const point&) const = default;
};
// The same place within a few pixels: a brick at rest still sways a little from frame to frame.
bool near(point a, point b) {
    return std::abs(a.x - b.x) <= 3 && std::abs(a.y - b.y) <= 3;
}

class tutorial_screen_test : public installed_game_fixtures::installed_game_test {
protected:
    void SetUp() override {
        installed_game_test::SetUp();
        std::filesystem::create_directories(m_shots);
        Sexy::game::set_field_maker(Sexy::game::match3_class, game_field_match3::make);
    }
    // The level loaded for a player whose next level it is, played (without a move) until the
    // tutorial box opens or 4000 frames have passed.
    game_field_match3* play_until_tutorial(const std::string& level) {
        start(installed_game_fixtures::one_player(level));
        m_app->get_resource_registry()->precache_group("root/on_demand");
        EXPECT_TRUE(game()->load_level(level.c_str(), false, false));
        auto* f = dynamic_cast<game_field_match3*>(game()->get_field());
        // The level walks the map first: back to play at once.
        for (int i = 0; i < 10; ++i) {
            open(Sexy::game::play_group);
            m_app->RunFrames(1);
        }
        for (int i = 0; i < 4000 && ui()->get_group() != tutorial_group; ++i)
            m_app->RunFrames(1);
        m_app->RunFrames(60);   // the box fades in
        return f;
    }
    void keep(const std::string& name) {
        const Sexy::MemoryImage& screen = m_app->GetScreenImage();
        ImageLib::Image png;
        png.mWidth = screen.GetWidth();
        png.mHeight = screen.GetHeight();
        png.mBits.assign(screen.GetBits(), screen.GetBits() + png.mWidth * png.mHeight);
        EXPECT_TRUE(ImageLib::SavePng(png, (m_shots / ("tutorial_" + name + ".png")).string()));
    }
    // Where the overlay's lines end, in the order their pointers were queued.
    std::vector<point> pointer_ends() const {
        std::vector<point> ends;
        for (auto* c = game()->get_after_render()->get_lines()->head(); c; c = c->next)
            if (ends.empty() || !(ends.back() == point{c->record.x2, c->record.y2}))
                ends.push_back({c->record.x2, c->record.y2});
        return ends;
    }
    // The box's frame covers the point.
    bool box_covers(point p) const {
        const gui_entry* frame = ui()->get_widget_entry(25005);
        return frame && p.x >= frame->x && p.x < frame->x + frame->w && p.y >= frame->y && p.y < frame->y + frame->h;
    }
    static point point_of(const match3_cell& c) { return {int(c.pixel_x), int(c.pixel_y)}; }

    const std::filesystem::path m_shots = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "match3_tutorial";
};

} // namespace

TEST_F(tutorial_screen_test, ANewPlayersFirstLevelShowsTheSwapWithPointersAtItsTwoCells) {
    game_field_match3* f = play_until_tutorial("content/level/level_000.xml");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ui()->get_group(), tutorial_group) << log();
    keep("swap");
    EXPECT_EQ(f->get_current_tutorial_event(), 0);
    ASSERT_GT(f->get_moves_qty(), 0);
    const match3_move& m = f->get_moves()[0];
    const point a = point_of(f->get_cells()[m.y1 * f->get_width() + m.x1]);
    const point b = point_of(f->get_cells()[m.y2 * f->get_width() + m.x2]);
    const std::vector<point> ends = pointer_ends();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE((near(ends[0], a) && near(ends[1], b)) || (near(ends[0], b) && near(ends[1], a))) << "the first possible move";
    for (const point& p : ends)
        EXPECT_FALSE(box_covers(p)) << p.x << ", " << p.y;
}

TEST_F(tutorial_screen_test, TheFirstLevelWithStonesPointsAtItsFirstStone) {
    game_field_match3* f = play_until_tutorial("content/level/level_005.xml");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ui()->get_group(), tutorial_group) << log();
    keep("stones");
    EXPECT_EQ(f->get_current_tutorial_event(), 2);
    const g_array<match3_cell>& cells = f->get_cells();
    int stone = 0;
    while (stone < cells.size() && !cells[stone].stone)
        ++stone;
    ASSERT_LT(stone, cells.size());
    const std::vector<point> ends = pointer_ends();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(near(ends[0], point_of(cells[stone])));
    EXPECT_FALSE(box_covers(ends[0]));
}

