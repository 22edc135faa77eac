// The tutorial on the installation the build lays out: a new player's first level, and the first
// levels of the course with stones, chains, a bonus and a ghost, loaded by the game widget and
// played until their tutorial box opens. Each level is found the way the game finds it, as the
// first along the course that enables the event, so the test follows the course as it changes.
// The box's pointers end at the things the event talks about, and the box and the picture above
// it (for the swap, the chains and the bonus) stand clear of them.
// The frames are kept as PNGs in build/tests/match3_tutorial/ ("tutorial_<event>.png").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fields/ghost.h"
#include "fields/ghost_manager.h"
#include "foundation/resources/resource_registry.h"
#include "match3/game_field_match3.h"
#include "platform/graphics/Image.h"
#include "shell/overlay/after_render.h"
#include "shell/interface/gui_entry.h"
#include "shell/overlay/overlay_line.h"
#include "tests/shell/installed_game_fixtures.h"

namespace {

constexpr int tutorial_group = 26;
constexpr const char* first_level = "content/level/level_000.xml";
// The events of the course's first stones, chains, bonus and ghost.
constexpr int stone_event = 2;
constexpr int chain_event = 6;
constexpr int bonus_event = 8;
constexpr int ghost_event = 10;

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
    // The first level along the course, from the first level on, that enables tutorial event
    // `event` as the game loads it for a player whose next level it is; empty when none does.
    std::string first_level_enabling(int event) {
        start(installed_game_fixtures::one_player(first_level));
        m_app->get_resource_registry()->precache_group("root/on_demand");
        std::set<std::string> seen;
        for (std::string level = first_level; seen.insert(level).second;) {
            if (!load(level))
                break;
            auto* f = dynamic_cast<game_field_match3*>(game()->get_field());
            if (f && f->is_tutorial_event_enabled(event)) {
                // The level is played from a fresh start.
                m_app.reset();
                set_particle_host({});
                release_particle_textures();
                m_start.reset();
                return level;
            }
            const char* next = game()->get_field()->get_next_level();
            level = next ? next : "";
        }
        return "";
    }
    // Loads the level and takes the bonus its box offers, as the player's press on "Play on"
    // does.
    bool load(const std::string& level) {
        if (!game()->load_level(level.c_str(), false, false))
            return false;
        const int mode = game()->get_field()->get_bonus_choice_mode();
        if (mode == 1 || mode == 2) {
            open(Sexy::game::bonus_choice_group);
            game()->ButtonDepress(26010);
        }
        return true;
    }
    // The level loaded for a player whose next level it is, played (without a move) until the
    // box of `event` opens or 4000 frames have passed; the boxes of other events are closed.
    game_field_match3* play_until_tutorial(const std::string& level, int event) {
        if (!m_app) {
            start(installed_game_fixtures::one_player(level));
            m_app->get_resource_registry()->precache_group("root/on_demand");
        }
        EXPECT_TRUE(load(level));
        auto* f = dynamic_cast<game_field_match3*>(game()->get_field());
        // The level walks the map first: back to play at once.
        for (int i = 0; i < 10; ++i) {
            open(Sexy::game::play_group);
            m_app->RunFrames(1);
        }
        for (int i = 0; i < 4000 && f; ++i) {
            if (ui()->get_group() == tutorial_group) {
                if (f->get_current_tutorial_event() == event)
                    break;
                game()->ButtonDepress(25002);
            }
            m_app->RunFrames(1);
        }
        m_app->RunFrames(60);   // the box fades in
        return f;
    }
    void keep(const std::string& name) {
        save_screen(m_shots / ("tutorial_" + name + ".png"));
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
    // The box shows a picture that stands above its frame, clear of the frame and of the points.
    void expect_picture_above_box(const std::vector<point>& ends) const {
        const gui_entry* picture = ui()->get_widget_entry(25001);
        const gui_entry* frame = ui()->get_widget_entry(25005);
        ASSERT_TRUE(picture && frame && picture->image_names[0]);
        resource_entry* image = m_app->get_resource_registry()->find(picture->image_names[0]->c_str());
        ASSERT_TRUE(image && image->get_image()) << "the event's picture " << picture->image_names[0]->c_str();
        const int w = image->get_image()->GetWidth(), h = image->get_image()->GetHeight();
        m_app->get_resource_registry()->release(image);
        EXPECT_LE(picture->y + h, frame->y) << "above the box";
        for (const point& p : ends)
            EXPECT_FALSE(p.x >= picture->x && p.x < picture->x + w && p.y >= picture->y && p.y < picture->y + h);
    }
    static point point_of(const match3_cell& c) { return {int(c.pixel_x), int(c.pixel_y)}; }

    const std::filesystem::path m_shots = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / "match3_tutorial";
};

} // namespace

TEST_F(tutorial_screen_test, ANewPlayersFirstLevelShowsTheSwapWithPointersAtItsTwoCells) {
    game_field_match3* f = play_until_tutorial(first_level, 0);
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
    expect_picture_above_box(ends);
}

// The index of the first cell that holds what `holds` asks; the cells' count when none does.
template <class Holds>
int first_cell(const g_array<match3_cell>& cells, Holds holds) {
    int i = 0;
    while (i < cells.size() && !holds(cells[i]))
        ++i;
    return i;
}

TEST_F(tutorial_screen_test, TheFirstLevelWithStonesPointsAtItsFirstStone) {
    const std::string level = first_level_enabling(stone_event);
    ASSERT_FALSE(level.empty()) << "the course brings in stones";
    game_field_match3* f = play_until_tutorial(level, stone_event);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ui()->get_group(), tutorial_group) << log();
    keep("stones");
    const g_array<match3_cell>& cells = f->get_cells();
    const int stone = first_cell(cells, [](const match3_cell& c) { return c.stone; });
    ASSERT_LT(stone, cells.size());
    const std::vector<point> ends = pointer_ends();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(near(ends[0], point_of(cells[stone])));
    EXPECT_FALSE(box_covers(ends[0]));
}

TEST_F(tutorial_screen_test, TheFirstLevelWithChainsPointsAtItsFirstChainedBrick) {
    const std::string level = first_level_enabling(chain_event);
    ASSERT_FALSE(level.empty()) << "the course brings in chains";
    game_field_match3* f = play_until_tutorial(level, chain_event);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ui()->get_group(), tutorial_group) << log();
    keep("chains");
    ASSERT_EQ(f->get_current_tutorial_event(), chain_event);
    const g_array<match3_cell>& cells = f->get_cells();
    const int chained = first_cell(cells, [](const match3_cell& c) { return c.lock > 0; });
    ASSERT_LT(chained, cells.size());
    const std::vector<point> ends = pointer_ends();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(near(ends[0], point_of(cells[chained])));
    EXPECT_FALSE(box_covers(ends[0]));
    expect_picture_above_box(ends);
}

TEST_F(tutorial_screen_test, TheFirstLevelWithABonusPointsAtEveryBonusOnTheBoard) {
    const std::string level = first_level_enabling(bonus_event);
    ASSERT_FALSE(level.empty()) << "the course brings in a bonus";
    game_field_match3* f = play_until_tutorial(level, bonus_event);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ui()->get_group(), tutorial_group) << log();
    keep("bonus");
    ASSERT_EQ(f->get_current_tutorial_event(), bonus_event);
    const g_array<match3_cell>& cells = f->get_cells();
    std::vector<point> bonuses;
    for (int i = 0; i < cells.size(); ++i)
        if (cells[i].object >= 0)
            bonuses.push_back(point_of(cells[i]));
    const std::vector<point> ends = pointer_ends();
    ASSERT_EQ(ends.size(), bonuses.size());
    ASSERT_FALSE(ends.empty());
    for (size_t i = 0; i < ends.size(); ++i) {
        EXPECT_TRUE(near(ends[i], bonuses[i])) << i;
        EXPECT_FALSE(box_covers(ends[i]));
    }
    expect_picture_above_box(ends);
}

TEST_F(tutorial_screen_test, TheFirstLevelWithAGhostPointsAtTheGhost) {
    const std::string level = first_level_enabling(ghost_event);
    ASSERT_FALSE(level.empty()) << "the course brings in ghosts";
    game_field_match3* f = play_until_tutorial(level, ghost_event);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ui()->get_group(), tutorial_group) << log();
    keep("ghost");
    ASSERT_EQ(f->get_current_tutorial_event(), ghost_event);
    const ghost* g = f->get_ghost_manager() ? f->get_ghost_manager()->get_first() : nullptr;
    ASSERT_NE(g, nullptr);
    const std::vector<point> ends = pointer_ends();
    ASSERT_EQ(ends.size(), 1u) << "the box waits until the ghost has drifted in over the board";
    // The ghost sways on its loop while the box stands.
    EXPECT_LE(std::abs(ends[0].x - g->x) + std::abs(ends[0].y - g->y), 16) << g->x << ", " << g->y;
    EXPECT_FALSE(box_covers(ends[0]));
}
