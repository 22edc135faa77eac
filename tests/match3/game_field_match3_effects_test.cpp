/*
 * Drives the field's short-lived effects by hand and checks how long they last and what they leave
 * behind: falling sprites, paths of points, crystals that refill the level clock, and column
 * arrows. A test adds effects, then advances time and reads the field's lists and values. Time
 * comes in two forms: sprites advance by the steps passed to their update, while paths are
 * measured against the app's game clock, which has to be set before they are added. Crystals pay
 * out per update, while the time left also falls with the game clock.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/resources/resource_entry.h"
#include "match3/game_field_match3.h"
#include "shell/app/app.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::match3_test;

namespace {

class effects_test : public match3_test {
protected:
    // A field with the standard attributes and a filled board. Tests that need attributes of their
    // own call start() and build() themselves.
    std::unique_ptr<game_field_match3> field() {
        if (!m_app)
            start();
        auto f = build();
        fill(*f);
        return f;
    }
};

} // namespace

TEST_F(effects_test, VectorAnglesCoverTheWholeCircle) {
    struct angle_case {
        float a, b, degrees;
    };
    // The angle runs from the first component towards the second: (2, 0) is 0 and (0, 2) is 90.
    // Length plays no part, and the zero vector gives 0.
    const angle_case cases[] = {{1, 1, 45},  {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {0, 0, 0},
                                {0, 2, 90},  {0, -2, 270}, {2, 0, 0},     {-2, 0, 180}};
    for (const angle_case& c : cases)
        EXPECT_NEAR(game_field_match3::vector_angle_degrees(c.a, c.b), c.degrees, 1e-4) << c.a << ", " << c.b;
}

TEST_F(effects_test, ASpriteLivesUntilItHasFallenOneScreenHeight) {
    auto f = field();
    resource_entry image;
    image.m_type = resource_image;
    f->add_sprite_effect(nullptr, 10, 10, 5.0f, 0.0f);
    EXPECT_EQ(f->get_sprite_effects().size(), 0);
    f->add_sprite_effect(&image, 10, 0, 5.0f, 0.2f);
    const int h = m_app->mHeight;
    // 5 pixels a step: gone on the first step that takes it past the screen height.
    const int steps = h / 5 + 1;
    // Stops one step short. With a height of 600, 120 steps bring the sprite to exactly 600, where
    // it still lives, and step 121 takes it to 605 and removes it.
    for (int i = 1; i < steps; ++i)
        f->update_sprite_effects(1.0f);
    ASSERT_EQ(f->get_sprite_effects().size(), 1);
    EXPECT_NEAR(f->get_sprite_effects().first()->payload.angle, 0.2f * float(steps - 1), 1e-3);
    f->update_sprite_effects(1.0f);
    EXPECT_EQ(f->get_sprite_effects().size(), 0);
}

TEST_F(effects_test, PathsTakeTheirDurationOrTheMatchDelayAndGainPointsAtTheirEnd) {
    auto f = field();
    // With no path to extend, the point is dropped.
    f->add_path_effect_point(1, 1);
    EXPECT_EQ(f->get_path_effects().size(), 0);
    m_app->set_game_time(1000.0f);
    f->add_path_effect(0, 0, -1, 0);
    f->add_path_effect(-300, -200, 0, 1);
    f->add_path_effect(2, 3, 100, 0);
    f->add_path_effect_point(3, 3);
    f->add_path_effect_point(-5, -6);
    const auto* first = f->get_path_effects().first();
    EXPECT_FLOAT_EQ(first->payload.duration, 25.0f);              // the match delay
    EXPECT_FLOAT_EQ(first->next->payload.duration, 1.0f);         // at least 1
    const path_effect& last = f->get_path_effects().last()->payload;
    // The starting point and the two added ones; points go to the path added last.
    ASSERT_EQ(last.xs->size(), 3);
    EXPECT_EQ((*last.xs)[2], -5);
    EXPECT_EQ((*last.ys)[1], 3);
    // 24 units on, only the path of duration 1 has ended. At 1025 the first reaches its 25
    // exactly, which is enough to end it.
    m_app->set_game_time(1024.0f);
    f->update_path_effects();
    EXPECT_EQ(f->get_path_effects().size(), 2);
    m_app->set_game_time(1025.0f);
    f->update_path_effects();
    EXPECT_EQ(f->get_path_effects().size(), 1);
    m_app->set_game_time(1100.0f);
    f->update_path_effects();
    EXPECT_EQ(f->get_path_effects().size(), 0);
}

TEST_F(effects_test, ATimeCrystalThatHasArrivedFeedsTheClockWhatItHoldsAndNoMore) {
    start();
    auto f = build(match3_fixtures::level_attributes(),
                   match3_fixtures::common_attributes("m_tadder_fly_time=\"50\" m_tadder_add_speed=\"30\""));
    m_app->set_game_time(10000.0f);
    f->reset_level_timer();
    m_app->set_game_time(20000.0f);
    f->add_flying_particle(nullptr, nullptr, 100.0f, 100.0f, 70.0f, true);
    ASSERT_EQ(f->get_time_adders().size(), 1);
    const float left = f->get_time_left();
    f->update_flying_particles(1.0f);
    EXPECT_FLOAT_EQ(f->get_time_left(), left + 30.0f);
    f->update_flying_particles(1.0f);
    // Each update pays out at most 30: 30, 30 and then the 10 left of the 70, after which the
    // crystal is removed.
    f->update_flying_particles(1.0f);
    EXPECT_FLOAT_EQ(f->get_time_left(), left + 70.0f);
    EXPECT_EQ(f->get_time_adders().size(), 0);

    // One still in flight gives nothing yet and moves towards the clock.
    f->add_flying_particle(nullptr, nullptr, 100.0f, 100.0f, 70.0f, false);
    m_app->set_game_time(20025.0f);
    f->update_flying_particles(1.0f);
    // Halfway through its flight of 50 the crystal has paid nothing, so the time left has only
    // lost the 25 that passed on the clock.
    EXPECT_FLOAT_EQ(f->get_time_left(), left + 70.0f - 25.0f);
    f->stop_flying_particles();
    EXPECT_EQ(f->get_time_adders().size(), 0);
}

TEST_F(effects_test, ColumnArrowsRunDownBelowTheCellInPairs) {
    start();
    auto f = build(match3_fixtures::level_attributes(), match3_fixtures::common_attributes(),
                   "", "<bricks m_chained_per_brick=\"4\" ldfx_arrow_time=\"60\" ldfx_start_time=\"40\"" + match3_fixtures::brick_colours);
    const int before = f->get_fs_images().size();
    // A cell outside the board is ignored.
    f->start_ldfx(9, 9);
    EXPECT_EQ(f->get_fs_images().size(), before);
    // Cell 6 is (2, 1) on a board four wide. The starting value of 0.3 shows that the call sets
    // the alpha to full.
    f->cells()[6].ldfx_alpha = 0.3f;
    f->start_ldfx(2, 1);
    EXPECT_FLOAT_EQ(f->get_cells()[6].ldfx_alpha, 1.0f);
    // Without the selector and arrow pictures nothing is added; the wave itself is the images.
    EXPECT_EQ(f->get_fs_images().size(), before);
}
