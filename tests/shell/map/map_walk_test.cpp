// The map of levels in the installed game: a player who has won the first seven levels starts
// the eighth, the map fades in and the hero walks from the seventh checkpoint to the eighth. The
// game runs in-process on the installation the build lays out, headless, with its real content;
// a field that asks for the map as the match-3 field does stands in for the level. Screenshots
// of the start, the middle and the end of the walk (at 25 frames a second) are left in the test's
// build folder (map_walk_<frame>.png) to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fields/game_field.h"
#include "tests/shell/installed_game_fixtures.h"
#include "foundation/animation/spline.h"
#include "foundation/xml/xml_config.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_entry.h"
#include "shell/map/map_records.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

namespace {

// A level that asks for the map before it is played, with the walk its file gives.
class walking_field : public game_field {
public:
    walking_field(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug)
        : game_field(app, level, common, debug) {
        m_activate = level->get_int("root/m_activate_map") != 0;
        m_start = level->get_float("root/m_perc_start");
        m_end = level->get_float("root/m_perc_end");
        m_scale = level->get_float("root/m_map_scale");
        m_end_scale = level->get_float("root/m_map_start_scale");
    }
    bool get_activate_map() override { return m_activate; }
    void reset_activate_map() override { m_activate = false; }
    float get_perc_start() override { return m_start; }
    float get_perc_end() override { return m_end; }
    float get_map_scale() override { return m_scale; }
    float get_map_start_scale() override { return m_end_scale; }

private:
    bool m_activate = false;
    float m_start = 0.0f, m_end = 0.0f, m_scale = 1.0f, m_end_scale = 1.0f;
};

game_field* make_walking_field(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug) {
    return new walking_field(app, level, common, debug);
}

constexpr int won_levels = 7;

std::string profile_with_won_levels() {
    std::string won;
    for (int i = 0; i < won_levels; ++i)
        won += " completed_level_" + std::to_string(i) + "=\"1\"";
    return "<?xml version=\"1.0\"?>\n<root user_qty=\"1\" last_user=\"0\">\n"
           "  <user_0 name=\"Ada\" next_level=\"content/level/level_007.xml\"" +
           won + "/>\n</root>\n";
}

class map_walk_test : public installed_game_fixtures::installed_game_test {
protected:
    void SetUp() override {
        installed_game_test::SetUp();
        m_shots = std::filesystem::current_path();
        Sexy::game::set_field_maker(Sexy::game::match3_class, make_walking_field);
        start(profile_with_won_levels());
        // A display of 25 frames a second: four update steps a frame.
        m_app->GetHeadlessBackend()->mRefreshRate = 25;
        m_app->RunFrames(15);   // the main menu fades in
    }

    user_profile* player() const { return user(); }
    std::string shoot(int frame) {
        Sexy::MemoryImage& screen = m_app->GetScreenImage();
        ImageLib::Image out;
        out.mWidth = screen.mWidth;
        out.mHeight = screen.mHeight;
        out.mBits.assign(screen.GetBits(), screen.GetBits() + size_t(screen.mWidth) * screen.mHeight);
        for (uint32_t& p : out.mBits)
            p |= 0xFF000000u;
        const std::string file = (m_shots / ("map_walk_" + std::to_string(frame) + ".png")).string();
        EXPECT_TRUE(ImageLib::SavePng(out, file)) << file;
        m_pictures.push_back(out.mBits);
        return file;
    }

    std::filesystem::path m_shots;
    std::vector<std::vector<uint32_t>> m_pictures;
};

} // namespace

TEST_F(map_walk_test, AfterSevenWonLevelsTheHeroWalksToTheEighthCheckpoint) {
    game()->ButtonDepress(6);   // the main menu's play button starts the player's next level
    m_app->RunFrames(1);        // whose first frame asks for the map
    ASSERT_EQ(ui()->get_group(), Sexy::game::map_group);
    user_profile* ada = player();
    ASSERT_NE(ada, nullptr);
    const spline* path = game()->get_map_spline();
    ASSERT_NE(path, nullptr);
    ASSERT_GT(path->get_qty(), 100);

    // The walk goes from the seventh level's checkpoint to the eighth's.
    const auto& checkpoints = *game()->get_checkpoints();
    EXPECT_FLOAT_EQ(ada->map_perc_start, checkpoints[6].perc);
    EXPECT_FLOAT_EQ(ada->map_perc_end, checkpoints[7].perc);
    float x = 0, y = 0;
    path->get_point(&x, &y, checkpoints[6].perc);
    EXPECT_FLOAT_EQ(ada->map_hero_x, x);
    EXPECT_FLOAT_EQ(ada->map_hero_y, y);

    // Frames of the walk, each shot where the walk stands at its start, half way and at its end;
    // the frame numbers count from the map's first frame.
    struct moment {
        int frame;
        float walk;
    };
    const moment moments[] = {{6, 0.02f}, {36, 0.5f}, {84, 1.0f}};
    int frame = 1;
    gui_entry* hero = ui()->get_widget_entry(23040);
    ASSERT_NE(hero, nullptr);
    for (const moment& m : moments) {
        m_app->RunFrames(m.frame - frame);
        frame = m.frame;
        shoot(frame);
        EXPECT_NEAR(ada->map_walk, m.walk, 0.06f) << "frame " << frame;
        const float at = ada->map_perc_start + (ada->map_perc_end - ada->map_perc_start) * ada->map_walk;
        path->get_point(&x, &y, at);
        EXPECT_FLOAT_EQ(ada->map_hero_x, x) << "frame " << frame;
        // The hero stands on its point, 30 pixels up as the interface file places it.
        EXPECT_EQ(hero->x, int(x - hero->w / 2)) << "frame " << frame;
        EXPECT_EQ(hero->y, int(y - hero->h / 2 - 30)) << "frame " << frame;
    }
    // Arrived: the button wakes and the arrival text has taken over.
    EXPECT_FALSE(ui()->get_widget(23020)->mDisabled);
    EXPECT_FLOAT_EQ(game()->get_map_text_alpha(), 0.0f);
    for (size_t i = 1; i < m_pictures.size(); ++i)
        EXPECT_NE(m_pictures[i], m_pictures[i - 1]);

    // The map's button leads on into the level.
    game()->ButtonDepress(23020);
    EXPECT_EQ(ui()->get_group(), Sexy::game::play_group);
}
