/*
 * Runs the short-lived effects of a game_field (floating scores, particle flights, full screen
 * images and flashes) over a headless application. The fixture writes two particle files and a
 * resource list and builds the field from XML text in memory. A test adds an effect, moves the
 * clock, calls the matching update, then looks at the effect's list or at pixels drawn on a black
 * picture. Flights, images and flashes are timed from the clock as it stood when they were added,
 * so it must be set first; floating scores move by the units handed to their update. The last test
 * takes the list template alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fields/game_field.h"
#include "foundation/particles/particle_file_writer.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "tests/foundation/particle_fixtures.h"
#include "tests/shell/game_fixtures.h"

namespace {

// The attributes go into the root element as they are, so they must be complete name="value"
// pairs; an empty string gives a root without keys.
std::unique_ptr<xml_config> tree(const char* name, const std::string& attributes) {
    const std::string text = "<?xml version=\"1.0\"?>\n<root " + attributes + "/>\n";
    return std::make_unique<xml_config>(name, text.data(), int32_t(text.size()));
}

// Far from zero, so an effect that counted from 0 and not from its start would fail. Floats just
// above 60000 lie 1/256 apart, so a moment 0.01 before an end is still distinct from the end.
constexpr float t0 = 60000.0f;

// A field over a headless application with a particle manager and two particle effects: one
// that runs until it is stopped and a one-shot burst. The clock is set by hand.
class effects_test : public game_fixtures::game_test {
protected:
    // The order matters: start() comes before the first use of m_app, and both particle files and
    // the resource list are on disk before the registry is made and loads them. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        game_test::SetUp();
        start();
        m_app->set_particle_manager(new particle_manager(30.0f));
        std::filesystem::create_directories(m_folder.path() + "/ps");
        ps_header endless = fixtures::still_header();
        ASSERT_TRUE(particle_file_writer(endless).save((m_folder.path() + "/ps/endless.ps").c_str()));
        ps_header burst = fixtures::still_header();
        // The one difference between the two files. The flight tests rely on it: a flight with
        // this effect keeps no reference to its particle system.
        burst.m_duration = 0.05f;
        ASSERT_TRUE(particle_file_writer(burst).save((m_folder.path() + "/ps/burst.ps").c_str()));
        // The children are numbered from 0 and resource_qty gives their count, so a third effect
        // needs both a new number and a higher count.
        m_folder.write("content/resources.xml", "<?xml version=\"1.0\"?>\n<root>\n  <init resource_qty=\"2\">\n"
                                                "    <0 name=\"ps/endless.ps\" type=\"4\"/>\n"
                                                "    <1 name=\"ps/burst.ps\" type=\"4\"/>\n  </init>\n</root>\n");
        m_app->set_resource_registry(new resource_registry(m_app.get(), "content/resources.xml"));
        m_app->get_resource_registry()->precache_group("root/init");
    }
    void TearDown() override {
        // The entry only borrows the picture that m_image owns, so the pointer is dropped before
        // the base class takes the application down.
        m_image_entry.m_object = nullptr;
        game_test::TearDown();
    }
    // The field with these common keys (the level file is bare).
    std::unique_ptr<game_field> build(const std::string& common_attributes) {
        // Set before the field is made, so that its life starts at t0. Both trees are destroyed on
        // return, and the tests use the field without them.
        m_app->set_game_time(t0);
        const auto level = tree("content/level/test.xml", "");
        const auto common = tree("content/level/common.xml", common_attributes);
        return std::make_unique<game_field>(m_app.get(), level.get(), common.get(), false);
    }
    resource_entry* particles(const char* name) {
        resource_registry* registry = m_app->get_resource_registry();
        resource_entry* entry = registry->find(name);
        registry->release(entry);   // the precache keeps it loaded
        return entry;
    }
    // An image entry of a 40 x 20 white picture, as the registry would hand it out.
    resource_entry* white_image() {
        // Each call destroys the picture of the call before and points the one shared entry at the
        // new one. Tests may add several images because these pictures are alike.
        m_image.reset(new Sexy::MemoryImage(40, 20));
        for (int i = 0; i < 40 * 20; ++i)
            m_image->GetBits()[i] = 0xFFFFFFFFu;
        // The pixels were written straight into the buffer, so the image must be told that its
        // contents changed.
        m_image->BitsChanged();
        m_image_entry.m_type = resource_image;
        m_image_entry.m_object = static_cast<Sexy::Image*>(m_image.get());
        return &m_image_entry;
    }
    // Sets a moment counted from t0 and does not advance the clock, so a test can go back to
    // at(0.0f) for its next case.
    void at(float elapsed) { m_app->set_game_time(t0 + elapsed); }

    std::unique_ptr<Sexy::MemoryImage> m_image;
    resource_entry m_image_entry;
};

// The screen as a field draws on it: black, the size of the application.
struct screen {
    explicit screen(const Sexy::app& app) : image(app.mWidth, app.mHeight), g(&image) {
        // Opaque black has no red, green or blue, so any colour read later comes from an effect.
        for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
            image.GetBits()[i] = 0xFF000000u;
        image.BitsChanged();
    }
    uint32_t at(int x, int y) const { return image.GetBits()[y * image.GetWidth() + x]; }
    // Red is bits 16 to 23 of a pixel: 0xFF7F0000 gives 127.
    int red(int x, int y) const { return int((at(x, y) >> 16) & 0xFF); }
    // Must stay declared before g: members are built in this order, and g is made over the
    // finished image.
    Sexy::MemoryImage image;
    Sexy::Graphics g;
};

} // namespace

TEST_F(effects_test, FloatingScoresDriftFadeAndGoOldestFirst) {
    auto f = build("m_fscore_speed_x=\"0.01\" m_fscore_speed_y=\"0.02\" m_fscore_speed_a=\"0.1\"");
    f->add_float_score(0.0f, 0.0f, 5);
    // Each speed is multiplied by the units passed: x is 0.01 * 5 = 0.05, y is 0.02 * 5 = 0.1 and
    // alpha falls from 1 to 1 - 0.1 * 5 = 0.5.
    f->update_float_scores(5.0f);
    // Refers into the list's node, so it must not be read after the next update, which removes
    // that node.
    const float_score& first = f->get_float_scores().first()->payload;
    EXPECT_FLOAT_EQ(first.x, 0.05f);
    EXPECT_FLOAT_EQ(first.y, 0.1f);
    EXPECT_FLOAT_EQ(first.alpha, 0.5f);
    f->add_float_score(0.5f, 0.5f, 7);
    f->add_float_score(0.5f, 0.5f, 9);
    EXPECT_EQ(f->get_float_scores().first()->payload.value, 5) << "oldest first";
    // The first score falls to 0.5 - 0.55 = -0.05 and goes. The two new ones stand at 0.45, so the
    // next 4.4 units leave 0.01 and a further 0.2 takes them below zero.
    f->update_float_scores(5.5f);
    ASSERT_EQ(f->get_float_scores().size(), 2) << "the spent first node goes while the walk goes on";
    EXPECT_EQ(f->get_float_scores().first()->payload.value, 7);
    EXPECT_EQ(f->get_float_scores().last()->payload.value, 9);
    f->update_float_scores(4.4f);
    EXPECT_EQ(f->get_float_scores().size(), 2) << "alpha 0.01 still shows";
    f->update_float_scores(0.2f);
    EXPECT_TRUE(f->get_float_scores().empty());

    auto lasting = build("m_fscore_speed_a=\"0\"");
    lasting->add_float_score(0.0f, 0.0f, 1);
    lasting->update_float_scores(100000.0f);
    EXPECT_EQ(lasting->get_float_scores().size(), 1) << "without fading it never goes";
    lasting->clear_float_scores();
    EXPECT_TRUE(lasting->get_float_scores().empty());
}

TEST_F(effects_test, FlightsArcOverTheirLineAndTakeTheDefaultOrAtLeastOneUnit) {
    auto f = build("m_fpar_time=\"40.7\"");
    struct flight_case {
        int duration;
        bool straight;
        float expected_duration;
        int y_at_half;   // from (0, 100) to (200, 300): the line's middle is y 200
    };
    // An arc adds 75 at the middle of the line, 200 + 75 = 275, and a straight flight adds
    // nothing. A negative duration takes the common default with its fraction cut, 40.7 to 40, and
    // zero is raised to 1.
    const flight_case cases[] = {
        {100, false, 100.0f, 275},
        {100, true, 100.0f, 200},
        {-5, false, 40.0f, 275},
        {0, true, 1.0f, 200},
    };
    for (const flight_case& c : cases) {
        SCOPED_TRACE(c.duration);
        // Keeps first() on the flight added below even if the case before failed to remove its
        // own.
        f->clear_fly_effects();
        at(0.0f);
        f->add_fly_effect(particles("ps/burst.ps"), 0, 100, 200, 300, c.duration, c.straight);
        const fly_effect& e = f->get_fly_effects().first()->payload;
        EXPECT_FLOAT_EQ(e.duration, c.expected_duration);
        EXPECT_FALSE(e.system) << "a burst plays on by itself";
        EXPECT_EQ(e.x, 0);
        EXPECT_EQ(e.y, 100);
        at(c.expected_duration / 2.0f);
        f->update_fly_effects();
        EXPECT_EQ(e.x, 100) << "x keeps to the line";
        EXPECT_EQ(e.y, c.y_at_half);
        // A flight goes at exactly its duration, not one moment before. The reference e is dead
        // after the second update, which erases its node.
        at(c.expected_duration - 0.01f);
        f->update_fly_effects();
        EXPECT_EQ(f->get_fly_effects().size(), 1);
        at(c.expected_duration);
        f->update_fly_effects();
        EXPECT_TRUE(f->get_fly_effects().empty()) << "without particles to wait for it goes at its end";
    }
    f->add_fly_effect(nullptr, 0, 0, 10, 10, 10, true);
    EXPECT_TRUE(f->get_fly_effects().empty());
}

TEST_F(effects_test, AFinishedFlightStopsItsParticlesAndWaitsAtItsEndUntilTheyAreGone) {
    auto f = build("");
    particle_manager* manager = m_app->get_particle_manager();
    at(0.0f);
    f->add_fly_effect(particles("ps/endless.ps"), 0, 0, 100, 0, 10, false);
    f->add_fly_effect(particles("ps/burst.ps"), 0, 0, 100, 0, 50, true);
    f->add_fly_effect(particles("ps/endless.ps"), 0, 0, 100, 0, 10, true);
    // Copies of the references, so that the manager can still be asked about the systems once the
    // flights are gone.
    const ps_ref first_ref = f->get_fly_effects().first()->payload.system;
    const ps_ref last = f->get_fly_effects().last()->payload.system;
    // A bare pointer, good only until the manager removes the system further down.
    particle_system* first = first_ref.get();
    ASSERT_TRUE(manager->contains(first_ref));
    ASSERT_TRUE(manager->contains(last));

    at(5.0f);
    f->update_fly_effects();
    EXPECT_EQ(f->get_fly_effects().first()->payload.y, 75);
    EXPECT_NE(first->m_emitter_age, particle_system::age_stopped) << "still emitting";
    // Past the 10 units of both endless flights but not the 50 of the burst. The finished ones
    // stop emitting and stay at x 100, not running on beyond the line.
    at(20.0f);
    f->update_fly_effects();
    ASSERT_EQ(f->get_fly_effects().size(), 3) << "both finished flights wait for their particles";
    EXPECT_EQ(first->m_emitter_age, particle_system::age_stopped);
    EXPECT_EQ(f->get_fly_effects().first()->payload.x, 100);

    // The manager is never updated here, so the stopped particles cannot die out by themselves;
    // removing the system stands for that.
    manager->remove(first_ref);
    f->update_fly_effects();
    ASSERT_EQ(f->get_fly_effects().size(), 2) << "the first goes once its particles have";
    // The burst has moved up to first place; its empty reference tells it from the endless flight.
    EXPECT_FALSE(f->get_fly_effects().first()->payload.system);

    f->clear_fly_effects();
    EXPECT_TRUE(f->get_fly_effects().empty());
    EXPECT_FALSE(manager->contains(last)) << "clearing removes the particles at once";
}

TEST_F(effects_test, AFullScreenImageWaitsForItsDelayThenGrowsAndFadesForItsDuration) {
    auto f = build("m_fs_img_time=\"80\"");
    screen s(*m_app);
    at(0.0f);
    f->add_fs_image(white_image(), 300, 200, 1.0f, 2.0f, 1.0f, 0.0f, false, nullptr, false, 100, 100, 0.0f);
    f->add_fs_image(nullptr, 300, 200, 1.0f, 1.0f, 1.0f, 1.0f, false, nullptr, false, 100, 0, 0.0f);
    ASSERT_EQ(f->get_fs_images().size(), 1) << "nothing for a null entry";
    at(99.0f);
    f->update_fs_images(1.0f);
    f->draw_fs_images(&s.g);
    EXPECT_EQ(s.at(300, 200), 0xFF000000u) << "not during its delay";
    // The delay ends at 100 and the duration is 100, so 150 is progress 0.5.
    at(150.0f);
    f->update_fs_images(1.0f);
    f->draw_fs_images(&s.g);
    // Half way: 1.5 times as large (60 x 30, from 270 to 329) and half faded.
    EXPECT_NEAR(s.red(300, 200), 127, 2);
    // The picture is centred on its point, so its rows run from 185 to 214. This pixel lies just
    // inside a corner, and the two black ones lie just beyond the left and top edges.
    EXPECT_NEAR(s.red(271, 186), 127, 2);
    EXPECT_EQ(s.red(268, 200), 0);
    EXPECT_EQ(s.red(300, 183), 0);
    // Delay plus duration. An image is removed only after this moment, unlike a flight, which goes
    // on reaching its end.
    at(200.0f);
    f->update_fs_images(1.0f);
    EXPECT_EQ(f->get_fs_images().size(), 1) << "on its last unit";
    at(201.0f);
    f->update_fs_images(1.0f);
    EXPECT_TRUE(f->get_fs_images().empty());

    f->add_fs_image(white_image(), 0, 0, 1, 1, 1, 1, false, nullptr, false, -1, 0, 0.0f);
    EXPECT_EQ(f->get_fs_images().first()->payload.duration, 80) << "the common default";
}

TEST_F(effects_test, APeakImageIsInvisibleAtBothEndsAndWholeAtItsPeakTimesItsFactor) {
    auto f = build("");
    const float factor = 0.5f;
    struct peak_case {
        float elapsed;
        int alpha, halved;
    };
    // The peak is at 0.25 of 100 units, so 25 shows the image whole. At 62.5 it is half way down,
    // (1 - 0.625) / 0.75 = 0.5, giving 127, and 63 with the factor.
    const peak_case cases[] = {{0, 0, 0}, {25, 255, 127}, {62.5f, 127, 63}, {100, 0, 0}};
    for (const peak_case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        screen s(*m_app);
        at(0.0f);
        f->add_fs_image(white_image(), 100, 100, 1, 1, 1, 0, false, nullptr, true, 100, 0, 0.25f);
        f->add_fs_image(white_image(), 400, 100, 1, 1, 1, 0, false, &factor, true, 100, 0, 0.25f);
        at(c.elapsed);
        f->update_fs_images(1.0f);
        f->draw_fs_images(&s.g);
        EXPECT_NEAR(s.red(100, 100), c.alpha, 1);
        EXPECT_NEAR(s.red(400, 100), c.halved, 1);
        // At 100 the images are still listed, so without this they would be drawn again in the
        // next case.
        f->free_fs_images();
    }
    // A peak at the very start divides nothing by zero: it starts whole and fades.
    screen s(*m_app);
    at(0.0f);
    f->add_fs_image(white_image(), 100, 100, 1, 1, 1, 0, false, nullptr, true, 100, 0, 0.0f);
    f->update_fs_images(1.0f);
    f->draw_fs_images(&s.g);
    EXPECT_NEAR(s.red(100, 100), 255, 1);
}

TEST_F(effects_test, AScreenFlashRisesToItsAlphaAtHalfItsLifeAfterItsDelay) {
    auto f = build("m_scr_flash_time=\"100\"");
    at(0.0f);
    f->add_screen_flash(0, 255, 0, 0, 300);
    f->add_screen_flash(100, 0, 0, 255, 200);
    struct flash_case {
        float elapsed;
        int red, blue, left;
    };
    // The cases share one pair of flashes, so their times must rise. The 6 at 101 fits a half
    // sine, 200 * sin(pi * 0.01) = 6.28; a straight rise to the middle would give 4 and fail.
    const flash_case cases[] = {
        {0, 0, 0, 2},
        {50, 255, 0, 2},      // 300 clamped
        {100, 0, 0, 2},       // the first at its end, the second at its start
        {101, 0, 6, 1},       // the first has gone
        {150, 0, 200, 1},
        {201, 0, 0, 0},
    };
    for (const flash_case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        screen s(*m_app);
        at(c.elapsed);
        f->update_screen_flashes(1.0f);
        f->draw_screen_flashes(&s.g);
        EXPECT_EQ(f->get_screen_flashes().size(), c.left);
        EXPECT_NEAR(s.red(10, 10), c.red, 1);
        // Blue is the lowest byte. With (10, 10) above, this last pixel shows that a flash reaches
        // across the screen.
        EXPECT_NEAR(int(s.at(m_app->mWidth - 1, m_app->mHeight - 1) & 0xFF), c.blue, 1);
        // Drawing a flash must leave the normal mode behind, or whatever is drawn next with this
        // Graphics would be blended differently.
        EXPECT_EQ(s.g.GetDrawMode(), Sexy::Graphics::DRAWMODE_NORMAL);
    }
}

// A common file without the two effect times would divide by zero: each becomes 1, logged.
TEST_F(effects_test, MissingEffectTimesBecomeOneUnitWithAnErrorLine) {
    auto f = build("");
    EXPECT_NE(log().find("ERROR: game_field: root/m_fs_img_time is 0, 1 is used\n"), std::string::npos);
    EXPECT_NE(log().find("ERROR: game_field: root/m_scr_flash_time is 0, 1 is used\n"), std::string::npos);
    at(0.0f);
    f->add_screen_flash(0, 255, 255, 255, 255);
    // The duration of -1 asks for the common default, which is now the substituted 1, so 0.5 units
    // later the progress is 0.5.
    f->add_fs_image(white_image(), 0, 0, 1, 1, 1, 1, false, nullptr, false, -1, 0, 0.0f);
    at(0.5f);
    f->update_screen_flashes(1.0f);
    f->update_fs_images(1.0f);
    EXPECT_FLOAT_EQ(f->get_screen_flashes().first()->payload.progress, 0.5f);
    EXPECT_FLOAT_EQ(f->get_fs_images().first()->payload.progress, 0.5f);
    at(2.0f);
    f->update_screen_flashes(1.0f);
    f->update_fs_images(1.0f);
    EXPECT_TRUE(f->get_screen_flashes().empty());
    EXPECT_TRUE(f->get_fs_images().empty());
}

// The list itself: a node knows its list, erasing yields the next, foreign nodes are refused.
TEST(effect_list_test, ErasingWhileWalkingKeepsTheLinksAndRefusesForeignNodes) {
    effect_list<int> list, other;
    for (int i = 1; i <= 5; ++i)
        list.push_back(i);
    // push_back returns the new node, which here belongs to the other list. Refusing it must leave
    // that list's count at 1.
    auto* foreign = other.push_back(9);
    EXPECT_EQ(list.erase(foreign), nullptr);
    EXPECT_EQ(other.size(), 1);
    // The successor has to come from erase, as n->next cannot be read once n is gone. Erasing 5
    // yields null, which ends the walk with 2 and 4 left.
    for (auto* n = list.first(); n;)
        n = n->payload % 2 == 1 ? list.erase(n) : n->next;
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.first()->payload, 2);
    EXPECT_EQ(list.last()->payload, 4);
    EXPECT_EQ(list.first()->next, list.last());
    EXPECT_EQ(list.last()->previous, list.first());
    EXPECT_EQ(list.first()->previous, nullptr);
    // Null here means that no node follows, not a refusal: the next line shows that the erase took
    // place.
    EXPECT_EQ(list.erase(list.last()), nullptr);
    EXPECT_EQ(list.first(), list.last());
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.first(), nullptr);
}
