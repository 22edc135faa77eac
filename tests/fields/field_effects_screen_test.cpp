// The play field's generic screen with its effects, on the installation the build lays out: the
// game widget loads a test level and draws it in play with the real fonts, images and particle
// effects; the frames are kept as PNGs beside the test program ("field_effects_<frame>.png").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fields/game_field.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "tests/shell/installed_game_fixtures.h"

namespace {

// The base field with the four effect lists run as every real field runs them: advanced after
// the base's frame and drawn over its screen. Its level names the pictures and the particle
// effect that start_level sets off.
class effect_stage : public game_field {
public:
    effect_stage(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug)
        : game_field(app, level, common, debug) {
        resource_registry* registry = app->get_resource_registry();
        m_picture = registry->find(level->get_string("root/test_fs_image"));
        m_particles = registry->find(level->get_string("root/test_fly_ps"));
    }
    ~effect_stage() override {
        m_app->get_resource_registry()->release(m_picture);
        m_app->get_resource_registry()->release(m_particles);
    }
    void start_level() override {
        reset_level_timer();
        add_float_score(-0.5f, 0.3f, 250);
        add_fly_effect(m_particles, 400, 650, 900, 250, 300, false);
        add_fs_image(m_picture, 512, 384, 0.6f, 1.6f, 1.0f, 0.2f, false, nullptr, false, 400, 0, 0.0f);
        add_screen_flash(40, 255, 220, 140, 180);
    }
    void update(float steps) override {
        game_field::update(steps);
        update_float_scores(steps);
        update_fly_effects();
        update_fs_images(steps);
        update_screen_flashes(steps);
    }
    void draw(Sexy::Graphics* g) override {
        game_field::draw(g);
        draw_fs_images(g);
        draw_float_scores(g);
        draw_screen_flashes(g);
    }

private:
    resource_entry* m_picture = nullptr;
    resource_entry* m_particles = nullptr;
};

game_field* make_stage(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug) {
    return new effect_stage(app, level, common, debug);
}

class field_effects_screen_test : public installed_game_fixtures::installed_game_test {
protected:
    void keep(int frame) {
        save_screen(m_shots / ("field_effects_" + std::to_string(frame) + ".png"));
    }
    // The test program's folder: the program start moves into the installation.
    const std::filesystem::path m_shots = std::filesystem::current_path();
    uint32_t pixel(int x, int y) { return m_app->GetScreenImage().GetBits()[y * m_app->mWidth + x]; }
};

} // namespace

TEST_F(field_effects_screen_test, TheGenericScreenShowsAScoreAFlightAPictureAndAFlash) {
    Sexy::game::set_field_maker(Sexy::game::match3_class, make_stage);
    start(installed_game_fixtures::one_player("content/level/level_000.xml"));
    const std::string level = m_profiles.path() + "/effects.xml";
    fixtures::write_file(level, "<?xml version=\"1.0\"?>\n<root m_class_type=\"0\" name=\"ID_TXT_LEVEL_NAME_0\" "
                                "test_fs_image=\"content/gui/emblem_3.png\" "
                                "test_fly_ps=\"content/particle/glow.ps\"/>\n");
    ASSERT_TRUE(game()->load_level(level.c_str(), false, false));
    open(1);
    game_field* field = game()->get_field();

    // One game-clock unit a frame: the flash peaks at frame 65.
    m_app->RunFrames(65);
    keep(65);
    EXPECT_EQ(field->get_float_scores().size(), 1);
    EXPECT_EQ(field->get_fly_effects().size(), 1);
    EXPECT_EQ(field->get_fs_images().size(), 1);
    EXPECT_EQ(field->get_screen_flashes().size(), 1);
    const fly_effect& flight = field->get_fly_effects().first()->payload;
    EXPECT_GT(flight.x, 400);
    EXPECT_LT(flight.x, 900);
    // The flash lifts the blue of the corner towards its warm colour.
    EXPECT_GT(int((pixel(1000, 740) >> 16) & 0xFF), 100);

    m_app->RunFrames(135);
    keep(200);
    EXPECT_TRUE(field->get_screen_flashes().empty());
    EXPECT_EQ((pixel(1000, 740) & 0xFFFFFFu), 0x0000FFu) << "only the blue once the flash is over";
    EXPECT_EQ(field->get_fs_images().size(), 1);

    m_app->RunFrames(220);
    keep(420);
    EXPECT_TRUE(field->get_fs_images().empty()) << "the picture's 400 units are over";
    EXPECT_TRUE(field->get_float_scores().empty()) << "the score has faded";
    EXPECT_NE(log().find("creating game field of class: 0"), std::string::npos);
}
