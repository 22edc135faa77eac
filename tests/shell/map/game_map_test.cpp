#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/core/g_array.h"
#include "foundation/particles/particle_file_writer.h"
#include "foundation/animation/spline.h"
#include "tests/shell/game_fixtures.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/app/rt.h"
#include "shell/interface/gui_entry.h"
#include "shell/interface/gui_group.h"
#include "tests/foundation/particle_fixtures.h"
#include "shell/map/map_records.h"

using game_fixtures::game_test;
using game_fixtures::level_file;
using game_fixtures::recording_field;

namespace {

// The level of the map tests: its walk goes from 0.2 to 0.6 of the path, the hero growing from
// scale 1 to 2.
class walking_field : public recording_field {
public:
    using recording_field::recording_field;
    float get_perc_start() override { return 0.2f; }
    float get_perc_end() override { return 0.6f; }
    float get_map_scale() override { return 1.0f; }
    float get_map_start_scale() override { return 2.0f; }
};

game_field* make_walking_field(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug) {
    return new walking_field(app, level, common, debug, "match3");
}

constexpr int map_group = Sexy::game::map_group;
constexpr uint32_t black = 0xFF000000u, red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu;

// The strongest channel of a pixel as a pure colour (black when none stands out).
uint32_t dominant(uint32_t pixel) {
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    if (r > 0xC0 && g < 0x40 && b < 0x40)
        return red;
    if (g > 0xC0 && r < 0x40 && b < 0x40)
        return green;
    if (b > 0xC0 && r < 0x40 && g < 0x40)
        return blue;
    return r < 0x10 && g < 0x10 && b < 0x10 ? black : pixel;
}

class map_test : public game_test {
protected:
    void SetUp() override {
        game_test::SetUp();
        Sexy::game::set_field_maker(Sexy::game::match3_class, make_walking_field);
    }

    // The game file: a straight path from (0, 100) to (980, 100) and the map keys `keys`; the
    // map's fourteen images, which the fixture images of `with_images` make (a black background,
    // red passed and blue later checkpoints, the glint green, the rest transparent).
    void write_map(const std::string& keys, bool with_images = true) {
        std::string images = "map_image_qty=\"14\"";
        for (int i = 0; i < 14; ++i)
            images += " map_image_" + std::to_string(i) + "=\"map/" + std::to_string(i) + ".png\"";
        m_folder.write("content/game.xml", "<?xml version=\"1.0\"?>\n<root cheats=\"0\">\n  <quest_text str_qty=\"0\"/>\n"
                                           "  <map_spline qty=\"2\" 0y=\"100\" 0x=\"0\" 1y=\"100\" 1x=\"980\" " +
                                               images + " " + keys + "/>\n</root>\n");
        if (!with_images)
            return;
        for (int i = 0; i < 14; ++i) {
            const uint32_t colour = i == 0 ? black : i == 11 ? red : i == 12 ? green : i == 13 ? blue : 0u;
            const int size = i == 0 ? 8 : 4;
            m_images.push_back({"map/" + std::to_string(i) + ".png", colour, size, size});
        }
    }
    // The checkpoints of levels 0 to 49 at 20 pixels apart along the path.
    void write_checkpoints() {
        for (int i = 0; i < 50; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "content/level/level_%03d.xml", i);
            m_folder.write(name, level_file("m_perc_end=\"" + std::to_string(i / 49.0) + "\""));
        }
    }
    // The level of quest number n, started, with the map shown and faded in.
    void open_map_for_level(int n) {
        m_folder.write("content/level/a.xml", level_file("quest_str_text_num=\"" + std::to_string(n) + "\""));
        ASSERT_TRUE(game()->load_level("content/level/a.xml", false, false));
        enter(Sexy::game::play_group);
        game()->show_map();
        ASSERT_EQ(game()->get_gui()->get_group(), map_group);
        ASSERT_TRUE(m_app->RunUntil([&] { return game()->get_gui()->get_group_fade(map_group) > 0.999f; }, 100));
    }
    float now() const { return m_app->get_game_time(); }
    void at(float time) { m_app->set_game_time(time); }
    int bird_count() const { return game()->get_map_birds()->count(); }
    int leader_count() const {
        int leaders = 0;
        for (auto* c = game()->get_map_birds()->head(); c; c = c->next)
            leaders += c->record.follower ? 0 : 1;
        return leaders;
    }
};

// The interface of the fixture with the map's widgets in group 23: its button, the hero, the ten
// covers and emblems and its two texts.
std::string interface_with_map() {
    std::string widgets;
    int w = 0;
    auto widget = [&](int type, int id, int x, int y) {
        widgets += "    <widget_" + std::to_string(w++) + " type=\"" + std::to_string(type) + "\" id=\"" +
                   std::to_string(id) + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                   "\" w=\"40\" h=\"40\"/>\n";
    };
    widget(1, 23020, 700, 500);
    widget(7, 23040, 0, -30);
    for (int j = 0; j < 10; ++j) {
        widget(7, 23060 + 20 * j, 80 * j, 0);
        widget(7, 23070 + 20 * j, 80 * j, 200);
    }
    widget(7, 23101, 300, 20);
    widget(7, 23102, 300, 20);
    std::string file = game_fixtures::interface_file();
    const std::string empty = "  <group_23 widgets_qty=\"0\">\n  </group_23>\n";
    file.replace(file.find(empty), empty.size(),
                 "  <group_23 widgets_qty=\"" + std::to_string(w) + "\">\n" + widgets + "  </group_23>\n");
    return file;
}

} // namespace

TEST_F(map_test, TheHeroStandsWhileTheMapFadesInThenWalksAlongThePathAtItsSpeed) {
    write_map("hero_speed=\"0.01\" map_flash_time=\"50\" map_bird_time=\"40\"");
    start(true, true);
    m_folder.write("content/level/a.xml", level_file("quest_str_text_num=\"3\""));
    ASSERT_TRUE(game()->load_level("content/level/a.xml", false, false));
    enter(Sexy::game::play_group);
    const float before = now();
    game()->show_map();
    // The birds and clouds were run ahead by half a bird's flight.
    EXPECT_FLOAT_EQ(now(), before + 20.0f);
    user_profile* ada = user(0);
    EXPECT_FLOAT_EQ(ada->map_hero_x, 196.0f);   // 0.2 of the way
    EXPECT_FLOAT_EQ(ada->map_walk, 0.0f);

    m_app->RunFrames(3);   // still fading in: the hero waits
    EXPECT_FLOAT_EQ(ada->map_walk, 0.0f);
    EXPECT_FLOAT_EQ(ada->map_hero_x, 196.0f);
    ASSERT_TRUE(m_app->RunUntil([&] { return ada->map_walk > 0.0f; }, 100));
    const float first = ada->map_walk;   // one step of 0.01

    struct moment {
        int frames;   // after the first step of the walk
        float walk;
    };
    for (const moment m : {moment{24, 0.25f}, moment{25, 0.5f}, moment{49, 0.99f}, moment{5, 1.0f}}) {
        m_app->RunFrames(m.frames);
        EXPECT_NEAR(ada->map_walk, m.walk, 0.0005f);
        EXPECT_NEAR(ada->map_hero_x, 980.0f * (0.2f + 0.4f * ada->map_walk), 0.01f) << m.walk;
        EXPECT_FLOAT_EQ(ada->map_hero_y, 100.0f);
    }
    EXPECT_NEAR(first, 0.01f, 1e-6f);
}

// The hero's alpha k and the sections' covers by the level's quest number n, at walk t; system 0
// of the group (the hero's trail) is not in this interface file, so only the widgets are seen.
TEST_F(map_test, SectionsUncoverAndTheHeroFadesByTheLevelsPlaceInItsSection) {
    m_folder.write("content/gui.xml", interface_with_map());
    write_map("hero_speed=\"0\" map_flash_time=\"50\" map_bird_time=\"2\" map_text_alpha_speed=\"0.5\"");
    start(true, true);
    struct section_case {
        int n;
        float t;
        float k;
        float cover_of_n;   // the cover of the section that starts at n (when n is 5j)
    };
    const section_case cases[] = {
        {0, 0.5f, 0.0f, 0.5f}, {1, 0.3f, 0.3f, -1.0f}, {5, 0.25f, 0.75f, 0.75f},
        {6, 0.25f, 0.25f, -1.0f}, {7, 0.25f, 1.0f, -1.0f}, {7, 0.99f, 1.0f, -1.0f},
    };
    gui* ui = game()->get_gui();
    for (const section_case& c : cases) {
        open_map_for_level(c.n);
        user(0)->map_walk = c.t;
        game()->update_map(1.0f);
        EXPECT_FLOAT_EQ(ui->get_widget_entry(23040)->alpha_factor, c.k) << c.n;
        for (int j = 0; j < 10; ++j) {
            const float cover = ui->get_widget_entry(23060 + 20 * j)->alpha_factor;
            if (5 * j < c.n)
                EXPECT_FLOAT_EQ(cover, 0.0f) << c.n << " section " << j;
            else if (5 * j > c.n)
                EXPECT_FLOAT_EQ(cover, 1.0f) << c.n << " section " << j;
            else
                EXPECT_FLOAT_EQ(cover, c.cover_of_n) << c.n;
        }
        // The texts are the map's to draw; the button wakes on arrival, when the walk text
        // starts to give way.
        EXPECT_FALSE(ui->get_widget(23101)->mVisible);
        EXPECT_FALSE(ui->get_widget(23102)->mVisible);
        EXPECT_EQ(ui->get_widget(23020)->mDisabled, c.t < 0.98f) << c.t;
        EXPECT_FLOAT_EQ(game()->get_map_text_alpha(), c.t < 0.98f ? 1.0f : 0.5f) << c.t;
    }
    // Half way the hero stands on the path's point at 0.4 (30 pixels up, as the interface file
    // places it), moved in place every frame.
    user(0)->map_walk = 0.5f;
    game()->update_map(1.0f);
    const gui_entry* hero = ui->get_widget_entry(23040);
    EXPECT_EQ(hero->x, int(392 - hero->w / 2));
    EXPECT_EQ(hero->y, int(100 - hero->h / 2 - 30));
    EXPECT_TRUE(ui->get_widget(23040)->mVisible);
}

// The hero's trail (system 0 of the map's group) follows the hero on an interface that has no
// hero widget.
TEST_F(map_test, TheHerosTrailFollowsTheHeroWithoutItsWidget) {
    std::string file = game_fixtures::interface_file();
    const std::string empty = "  <group_23 widgets_qty=\"0\">\n";
    file.replace(file.find(empty), empty.size(), "  <group_23 widgets_qty=\"0\" ps_qty=\"1\" ps_0=\"ps/trail.ps\" ps_0_auto_kill_pars=\"1\">\n");
    m_folder.write("content/gui.xml", file);
    std::filesystem::create_directories(m_folder.path() + "/ps");
    ASSERT_TRUE(particle_file_writer(fixtures::still_header()).save((m_folder.path() + "/ps/trail.ps").c_str()));
    m_particle_names = {"ps/trail.ps"};
    write_map("hero_speed=\"0\"");
    start(true, true);
    open_map_for_level(3);
    gui* ui = game()->get_gui();
    ASSERT_EQ(ui->get_widget_entry(23040), nullptr);
    user(0)->map_walk = 0.5f;
    game()->update_map(1.0f);
    const gui_ps* trail = (*ui->get_group_info(map_group)->particle_systems)[0];
    ASSERT_TRUE(trail->system);
    EXPECT_FLOAT_EQ(trail->system.get()->get_position().x, 392.0f);
    EXPECT_FLOAT_EQ(trail->system.get()->get_position().y, 100.0f);
}

// Checkpoints of the levels passed (below the level's quest number) are lit, the others dim, and
// every fifth (0, 5, ...) carries its land's emblem instead: none is drawn there.
TEST_F(map_test, CheckpointsBelowTheLevelAreLitTheRestDimAndEveryFifthIsLeftToItsEmblem) {
    // A glint that takes a long time to rise leaves the lit checkpoints plain red.
    write_map("map_flash_time=\"50\" map_bird_time=\"2\" map_checkpoint_fade_time=\"2000000\"");
    write_checkpoints();
    start(true, true);
    for (int passed : {0, 7, 23, 49}) {
        open_map_for_level(passed);
        Sexy::MemoryImage screen;
        screen.Create(800, 600);
        Sexy::Graphics g(&screen);
        game()->draw_map(&g);
        for (int i = 0; i < 40; ++i) {   // 20 pixels apart: the screen holds levels 0 to 39
            const uint32_t expected = i % 5 == 0 ? black : i < passed ? red : blue;
            EXPECT_EQ(dominant(screen.GetBits()[100 * 800 + 20 * i]), expected)
                << "level " << i << " with " << passed << " passed";
        }
    }
    EXPECT_EQ(game()->get_checkpoints()->size(), 50);
    EXPECT_FLOAT_EQ((*game()->get_checkpoints())[49].perc, 1.0f);
}

TEST_F(map_test, AShortImageListAndMissingLevelsAreLoggedOnceAndNeverRead) {
    m_folder.write("content/game.xml",
                   "<?xml version=\"1.0\"?>\n<root>\n  <quest_text str_qty=\"0\"/>\n"
                   "  <map_spline qty=\"2\" 0y=\"100\" 0x=\"0\" 1y=\"100\" 1x=\"980\" map_image_qty=\"1\" "
                   "map_image_0=\"map/none.png\"/>\n</root>\n");
    start(true, true);
    // Missing times would divide by zero: 1 is used. No level files: every checkpoint at 0.5.
    EXPECT_NE(log().find("Map key root/map_spline/map_flash_time below 1, 1 used\n"), std::string::npos);
    EXPECT_NE(log().find("Map key root/map_spline/map_bird_time below 1, 1 used\n"), std::string::npos);
    EXPECT_FLOAT_EQ((*game()->get_checkpoints())[12].perc, 0.5f);
    open_map_for_level(3);
    const size_t logged = log().size();
    Sexy::MemoryImage screen;
    screen.Create(800, 600);
    Sexy::Graphics g(&screen);
    for (int frame = 0; frame < 5; ++frame) {
        m_app->RunFrames(1);
        game()->draw_map(&g);
        game()->draw_map_overlay(&g);
    }
    EXPECT_EQ(log().find("ivalid index"), std::string::npos) << log();
    EXPECT_EQ(log().size(), logged) << log().substr(logged);
    EXPECT_NE(log().find("Can't find image in game for map: map/none.png\n"), std::string::npos);
}

TEST_F(map_test, FlashesAndBirdsLiveTheirTimeOnTheGameClock) {
    write_map("map_flash_time=\"100\" map_bird_time=\"400\" map_max_flash=\"0\" map_max_birds=\"0\"");
    start(true, true);
    open_map_for_level(3);
    const float t0 = 70000.0f;
    at(t0);
    game()->add_map_flash(400, 400);   // too close to the middle of the title: refused
    game()->add_map_flash(700, 500);
    const map_flash_list* flashes = game()->get_map_flashes();
    ASSERT_EQ(flashes->count(), 1);
    const float scale = flashes->head()->record.scale;
    EXPECT_GE(scale, 0.5f);
    EXPECT_LE(scale, 1.0f);
    struct flash_moment {
        float age;
        float intensity;   // -1: gone
    };
    for (const flash_moment m : {flash_moment{25, 0.70710678f * scale}, flash_moment{50, scale},
                                 flash_moment{100, 0.0f}, flash_moment{101, -1.0f}}) {
        at(t0 + m.age);
        game()->update_map(1.0f);
        if (m.intensity < 0.0f) {
            EXPECT_EQ(flashes->count(), 0) << m.age;
        } else {
            ASSERT_EQ(flashes->count(), 1) << m.age;
            EXPECT_NEAR(flashes->head()->record.intensity, m.intensity, 1e-5f) << m.age;
        }
    }

    // A bird crosses the screen in its flight time; a flock of nine raises the cap by its eight
    // followers until they have flown.
    at(t0);
    game()->spawn_birds(false);
    game()->spawn_birds(true);
    EXPECT_EQ(bird_count(), 10);
    EXPECT_EQ(game()->get_map_bird_cap(), 8);
    const map_bird& bird = game()->get_map_birds()->head()->record;
    EXPECT_EQ(bird.image, bird.from_right ? 3 : 4);
    EXPECT_EQ(bird.start_y, bird.end_y);
    at(t0 + 200.0f);
    game()->update_map_ambience(1.0f);
    EXPECT_EQ(bird.x, (bird.start_x + bird.end_x) / 2);
    at(t0 + 400.0f);
    game()->update_map_ambience(1.0f);
    EXPECT_EQ(bird_count(), 10);
    at(t0 + 401.0f);
    game()->update_map_ambience(1.0f);
    EXPECT_EQ(bird_count(), 0);
    EXPECT_EQ(game()->get_map_bird_cap(), 0);
}

// With a pause of 0 or 1 between birds, spawning runs until the cap in one frame; flocks raise
// the cap as they come, so it is every bird of a flock that counts toward it.
TEST_F(map_test, BirdSpawningStopsWithinTheFrameForEveryPauseAndCap) {
    struct config {
        int pause_max, cap;
    };
    for (const config c : {config{0, 3}, config{0, 10}, config{1, 3}, config{1, 10}}) {
        m_app.reset();
        m_log.reset();
        m_start.reset();
        m_images.clear();
        write_map("map_flash_time=\"50\" map_bird_time=\"30\" map_max_birds=\"" + std::to_string(c.cap) +
                  "\" map_bird_gen_pause_max=\"" + std::to_string(c.pause_max) + "\"");
        start(true, true);
        open_map_for_level(3);
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            rt::srand(seed);
            game()->clear_map_birds();
            at(80000.0f + 100.0f * float(seed));   // the birds of the last round have flown
            game()->update_map_ambience(1.0f);
            EXPECT_LE(leader_count(), c.cap) << c.pause_max << " " << c.cap << " seed " << seed;
            EXPECT_LE(bird_count(), 9 * c.cap) << c.pause_max << " " << c.cap << " seed " << seed;
            EXPECT_GE(bird_count(), 1);
        }
    }
}

TEST_F(map_test, CloudsFadeInAndOutInTurnAndCheckpointsGlint) {
    write_map("map_flash_time=\"50\" map_bird_time=\"2\" map_cloud_fade_time=\"100\" map_cloud_fade_delay=\"50\" "
              "map_cloud_fade_shift=\"30\" map_checkpoint_fade_pause=\"300\" map_checkpoint_fade_time=\"40\"");
    write_checkpoints();
    start(true, true);
    open_map_for_level(3);
    // Restart layer 0 at t0: the others follow 30 apart.
    const float t0 = 90000.0f;
    at(t0);
    game()->update_map_ambience(1.0f);
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(game()->get_cloud_alpha(k), 0.0f);
    struct cloud_moment {
        float age;
        float alpha[4];
    };
    const cloud_moment moments[] = {
        {25, {0.5f, 0.0f, 0.0f, 0.0f}},   // layers 1 to 3 start in the future
        {50, {1.0f, 0.4f, 0.0f, 0.0f}},
        {90, {0.2f, 0.8f, 0.6f, 0.0f}},
        {120, {0.0f, 0.2f, 0.8f, 0.6f}},   // layer 0 waits out its delay
    };
    for (const cloud_moment& m : moments) {
        at(t0 + m.age);
        game()->update_map_ambience(1.0f);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(game()->get_cloud_alpha(k), m.alpha[k], 1e-4f) << m.age << " layer " << k;
    }
    // A glint rises over half its time and falls over the other half; the first comes at once.
    at(t0);
    game()->update_map(1.0f);
    const auto& checkpoints = *game()->get_checkpoints();
    const float start = checkpoints[1].blink_start;
    for (const auto& [age, alpha] : {std::pair{10.0f, 0.5f}, std::pair{20.0f, 1.0f}, std::pair{30.0f, 0.5f},
                                     std::pair{45.0f, 0.0f}}) {
        at(start + age);
        game()->update_map(1.0f);
        EXPECT_NEAR(checkpoints[1].alpha, alpha, 1e-4f) << age;
    }
    EXPECT_GE(checkpoints[1].next_blink, start + 300.0f);
    EXPECT_FLOAT_EQ(checkpoints[5].alpha, 0.0f);   // an emblem's place never glints
}
