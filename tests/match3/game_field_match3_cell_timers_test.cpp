// The cells' own timers over the headless clock: stones that break and grow back, chains that
// close on quiet bricks and open under hits, ice that grows and thaws, the hover wobble, the
// brick animation and a letter's sparks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/animation/anim.h"
#include "foundation/particles/particle_file_writer.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/resources/resource_registry.h"
#include "match3/game_field_match3.h"
#include "platform/graphics/MemoryImage.h"
#include "shell/app/app.h"
#include "tests/foundation/particle_fixtures.h"
#include "tests/match3/match3_fixtures.h"

using match3_fixtures::match3_test;

namespace {

// The ids the field hands to play_sound at these three moments. The tests compare them with the
// recorded list, so they must match the field's own numbers.
constexpr int sound_lock_closes = 44;
constexpr int sound_stone_breaks = 50;
constexpr int sound_stone_regrows = 51;

// Opens protected settings of the field through using-declarations, so that a test can change them
// after construction, and records sounds instead of playing them.
class timers_field : public game_field_match3 {
public:
    using game_field_match3::game_field_match3;
    using game_field_match3::check_cell_timer_speeds;
    using game_field_match3::m_br_alpha_speed;
    using game_field_match3::m_brick_images;
    using game_field_match3::m_chained_bricks_max;
    using game_field_match3::m_letter_ps;
    using game_field_match3::m_letter_ps_radius;
    using game_field_match3::m_rm_radius_max;
    using game_field_match3::m_rm_radius_speed;
    using game_field_match3::m_stone_destruction_image;
    using game_field_match3::m_stone_last_cel;
    using game_field_match3::m_stone_restore_delay;
    bool intro_running() const { return m_intro_running; }
    // Mutable because play_sound is a const method and still has to append here.
    mutable std::vector<int> sounds;

protected:
    void play_sound(int id) const override { sounds.push_back(id); }
};

// A 4 × 4 board of bricks in a pattern without runs, the opening over, a particle manager with an
// endless glow for the letters' sparks. Chains grow one level per 100 quiet steps and show their
// layers over 40 units, 10 apart; ice grows over 50 units, its layers 0, 10 and 20 apart.
class cell_timers_test : public match3_test {
protected:
    void SetUp() override {
        // The order matters: the application must exist before it is given its managers, and the
        // glow and the resource list must be on disk before the registry is made from that list
        // and loads the group.
        match3_test::SetUp();
        start();
        m_app->set_particle_manager(new particle_manager(30.0f));
        std::filesystem::create_directories(m_folder.path() + "/ps");
        ASSERT_TRUE(particle_file_writer(fixtures::still_header()).save((m_folder.path() + "/ps/glow.ps").c_str()));
        m_folder.write("content/resources.xml", "<?xml version=\"1.0\"?>\n<root>\n  <init resource_qty=\"1\">\n"
                                                "    <0 name=\"ps/glow.ps\" type=\"4\"/>\n  </init>\n</root>\n");
        m_app->set_resource_registry(new resource_registry(m_app.get(), "content/resources.xml"));
        m_app->get_resource_registry()->precache_group("root/init");
    }
    void TearDown() override {
        // The field goes first, while the images, entries and application it points to still
        // exist. Only then are the animations deleted, and the application is left to the base
        // class.
        m_field.reset();
        // The registry frees an entry's animation; these entries are the test's own.
        for (auto& entry : m_entries)
            delete entry->m_anim;
        match3_test::TearDown();
    }
    timers_field& field(const std::string& common_more = "", const std::string& level_more = "") {
        m_app->set_game_time(60000.0f);
        // The caller's attributes stand before the defaults of the same element, here and in the
        // common tree below. The test with a ghost speed of -1 relies on its value counting
        // although 0.1 follows under the same name.
        const auto l = match3_fixtures::tree("content/level/test.xml",
                                             match3_fixtures::level_attributes(level_more + " m_chained_speed=\"0.01\" m_chained_bricks_max=\"16\""));
        const auto c = match3_fixtures::tree(
            "content/level/common.xml",
            match3_fixtures::common_attributes(common_more + " m_fall_speed=\"0.01\" m_rm_radius_max=\"0.01\" m_rm_radius_speed=\"0.1\" m_br_alpha_speed=\"0.05\""
                                                             " m_rm_angle_speed=\"0.2\" m_ghost_alpha_hilite_speed=\"0.1\""),
            "  <bricks m_chained_per_brick=\"4\" m_freezed_per_brick=\"3\" m_chained_fx_time=\"40\" m_chained_fx_time_shift=\"10\""
            " m_chained_pre_end_time=\"30\" m_chained_pre_end_freq=\"0.3\" m_freezed_fx_time=\"50\" m_freezed_fx_time_shift_0=\"10\""
            " m_freezed_fx_time_shift_1=\"20\" ldfx_dec_alpha_speed=\"0.02\"" + match3_fixtures::brick_colours);
        m_field = std::make_unique<timers_field>(m_app.get(), l.get(), c.get(), false);
        g_array<match3_cell>& cells = m_field->cells();
        for (int i = 0; i < cells.size(); ++i) {
            // Rows run 2 3 4 5, then 4 5 2 3, and so on in turn. The shift by two keeps equal
            // colours from touching along a row or a column, and colour 1 stays unused, which the
            // letter test relies on.
            cells[i].colour = 2 + (i % 4 + 2 * (i / 4)) % 4;
            cells[i].pos_x = cells[i].base_x;
            cells[i].pos_y = cells[i].base_y;
            // With no speed of its own a brick gathers no chain progress, so locks close only on
            // the cells to which a test gives a speed.
            cells[i].lock_speed = 0.0f;
        }
        // The opening is run out by real frames rather than by setting flags. The limit of ten
        // keeps a field that stays in its opening from hanging the test.
        for (int i = 0; i < 10 && m_field->intro_running(); ++i)
            frame(1.0f);
        // Sounds made during the opening are dropped, so a test can compare the whole list with
        // what it caused itself.
        m_field->sounds.clear();
        return *m_field;
    }
    // The clock moves before the update, by the same amount. Timers that compare game times and
    // timers that add up steps therefore stay together, and the update already sees the new time.
    void frame(float steps) {
        m_app->set_game_time(m_app->get_game_time() + steps);
        m_field->update(steps);
    }
    void frames(int n, float steps = 1.0f) {
        for (int i = 0; i < n; ++i)
            frame(steps);
    }
    // Cells are stored row by row, four to a row: at(1, 2) is cells()[9].
    match3_cell& at(int x, int y) { return m_field->cells()[y * 4 + x]; }
    float layer(g_array<float>* layers, int k) { return (*layers)[k]; }
    // An image entry of `cels` cels whose animation runs at `speed` cels a step in `mode`.
    resource_entry* animated(int cels, float speed, int mode) {
        // A strip with its cels side by side, 10 pixels each: four cels make an image 40 wide. The
        // column count has to be set before the animation is made from the image.
        auto image = std::make_unique<Sexy::MemoryImage>(10 * cels, 10);
        image->mNumCols = cels;
        auto entry = std::make_unique<resource_entry>();
        entry->m_type = resource_image;
        entry->m_object = static_cast<Sexy::Image*>(image.get());
        entry->m_anim = new anim(image.get());
        entry->m_anim->set_type(mode);
        entry->m_anim->set_speed(speed);
        // The fixture keeps ownership and the caller gets a plain pointer. Growing the vectors
        // moves the unique_ptrs but not the objects, so pointers handed out earlier stay valid.
        // The animation is freed in TearDown.
        m_images.push_back(std::move(image));
        m_entries.push_back(std::move(entry));
        return m_entries.back().get();
    }
    // The cell set off with its delay over, as a run beside it would.
    void hit(int x, int y) {
        match3_cell& c = at(x, y);
        // This only marks the cell; the next update acts on the marks, which is why each hit is
        // followed by a frame.
        c.activated = c.explosion_pending = true;
        c.activate_time = 0.0f;
    }

    // Members are destroyed in reverse order, so left to itself the field would outlive the
    // entries and images below that it points to. TearDown resets it early for that reason.
    std::unique_ptr<timers_field> m_field;
    std::vector<std::unique_ptr<Sexy::MemoryImage>> m_images;
    std::vector<std::unique_ptr<resource_entry>> m_entries;
};

} // namespace

TEST_F(cell_timers_test, AStoneHitThreeTimesBreaksGoesAndGrowsBackOnlyAfterAQuietDelay) {
    timers_field& f = field();
    // The last cel is also the number of hits the stone survives: with 2, hits one and two only
    // raise the count and the third starts the breaking.
    f.m_stone_last_cel = 2;
    f.m_stone_restore_delay = 300;
    f.m_stone_destruction_image = animated(4, 0.1f, anim::once_forward);
    match3_cell& stone = at(1, 1);
    stone.stone = true;
    for (int k = 1; k <= 2; ++k) {
        hit(1, 1);
        frame(1.0f);
        EXPECT_EQ(stone.stone_hits, k);
        EXPECT_FALSE(stone.stone_breaking);
    }
    hit(1, 1);
    frame(1.0f);
    ASSERT_TRUE(stone.stone_breaking);
    // The list holds this one sound, so the first two hits were silent.
    EXPECT_EQ(f.sounds, std::vector<int>{sound_stone_breaks});
    // Four cels at 0.1 a step: past the last after 31 steps, then the cell goes off again.
    // Its activation's delay is already over, so the same frame's explosion removes the stone.
    frames(30);
    EXPECT_TRUE(stone.stone_breaking);
    frame(1.0f);
    EXPECT_FALSE(stone.stone_breaking);
    EXPECT_FLOAT_EQ(stone.stone_break_frame, 3.0f) << "it stays on its last cel";
    EXPECT_FALSE(stone.stone);
    EXPECT_TRUE(stone.stone_restoring);
    EXPECT_TRUE(stone.falling) << "the brick above falls into its place";

    // A brick dropping into the cell starts the wait over.
    frames(100);
    ASSERT_TRUE(stone.stone_restoring);
    stone.dropping = true;
    stone.drop_offset = 0.0001f;
    frame(1.0f);
    const int restart = int(m_app->get_game_time());
    // The limit of 1000 steps makes a stone that does not come back fail the checks below instead
    // of looping for ever.
    while (stone.stone_restoring && m_app->get_game_time() < float(restart) + 1000.0f)
        frame(10.0f);
    EXPECT_TRUE(stone.stone);
    EXPECT_EQ(stone.stone_hits, 0);
    // Had the earlier hundred frames still counted, the stone would be back about 200 steps after
    // the restart. More than 300 shows that the wait began anew; the upper bound leaves room for
    // the frames of 10 steps.
    EXPECT_GT(stone.stone_restore_start - restart, 300);
    EXPECT_LE(stone.stone_restore_start - restart, 320);
    EXPECT_EQ(f.sounds.back(), sound_stone_regrows);
}

TEST_F(cell_timers_test, AQuietBrickIsChainedLevelByLevelItsLayersAppearAndHitsOpenIt) {
    timers_field& f = field();
    match3_cell& c = at(2, 2);
    // A power of two is exact in a float, so 64 additions give exactly 1 and the lock closes on
    // the 64th step. A speed like 0.01 could round its way to a step earlier or later.
    c.lock_speed = 1.0f / 64.0f;
    // 64 quiet steps: the first lock, its sound, and three chain layers one after another.
    frames(63);
    EXPECT_EQ(c.lock, 0);
    frame(1.0f);
    ASSERT_EQ(c.lock, 1);
    EXPECT_EQ(f.sounds, std::vector<int>{sound_lock_closes});
    const float gained = c.lock_fx_start;
    EXPECT_FLOAT_EQ(gained, m_app->get_game_time());
    struct sample {
        float after;
        float layers[3];
    };
    // Layer k starts 10k steps after the lock and takes 40 to appear. After 20 steps that gives
    // 20/40, 10/40 and 0/40; after 40 it gives 1, 30/40 and 20/40.
    for (const sample& s : {sample{20, {0.5f, 0.25f, 0.0f}}, sample{40, {1.0f, 0.75f, 0.5f}}, sample{60, {1.0f, 1.0f, 1.0f}}}) {
        // The number of frames is worked out from the clock, so the samples are times since the
        // lock and not since the previous sample.
        frames(int(s.after + gained - m_app->get_game_time()));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(layer(c.lock_layers, k), s.layers[k], 1e-4) << s.after << " layer " << k;
    }
    EXPECT_FLOAT_EQ(c.lock_fx_start, -1.0f) << "the appearance is over";
    // Within the last 30 steps before the second lock the fourth layer flickers.
    frames(int(gained + 50 - m_app->get_game_time()));
    // The second lock is due 64 steps after the first, so the flicker starts at about 34 and step
    // 50 lies within it. The expected strength uses the whole-number game time, as a phase of 0.3
    // a step.
    EXPECT_NEAR(layer(c.lock_layers, 3), std::fabs(std::sin(0.3f * float(int(m_app->get_game_time())))), 1e-4);
    frames(int(gained + 63 - m_app->get_game_time()));
    EXPECT_EQ(c.lock, 1);
    frame(1.0f);
    ASSERT_EQ(c.lock, 2);
    frames(60);
    EXPECT_FLOAT_EQ(layer(c.lock_layers, 3), 1.0f);
    // At the second lock the growth starts over, with no sound and no new appearance.
    f.sounds.clear();
    // With the 60 frames above this makes 124 steps since the second lock, enough for another at
    // this speed, yet the level stays at 2.
    frames(64);
    EXPECT_EQ(c.lock, 2);
    EXPECT_TRUE(f.sounds.empty());
    EXPECT_FLOAT_EQ(c.lock_fx_start, -1.0f);

    // Each hit takes a layer of chain off; the brick stays in place until it is free.
    const int colour = c.colour;
    // The rows are the layers after the first and the second hit. Going from lock 2 to 1 takes off
    // just the fourth layer; going from 1 to 0 takes off the three that came with the first lock.
    const float expected[2][4] = {{1, 1, 1, 0}, {0, 0, 0, 0}};
    for (int level : {1, 0}) {
        hit(2, 2);
        frame(1.0f);
        EXPECT_EQ(c.lock, level);
        EXPECT_EQ(c.colour, colour);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(layer(c.lock_layers, k), expected[1 - level][k]) << level << " layer " << k;
    }
}

TEST_F(cell_timers_test, WithTheLevelsChainsAllMadeOnlyLockedBricksGoOnGrowing) {
    timers_field& f = field();
    // The brick locked below already fills this allowance of one.
    f.m_chained_bricks_max = 1;
    at(0, 3).lock = 1;
    at(0, 3).lock_speed = 1.0f / 64.0f;
    // At this speed the unlocked brick would have closed its first lock after 32 of the 64 frames,
    // so a lock of 0 shows that it was held back and not merely slow.
    at(3, 3).lock_speed = 1.0f / 32.0f;
    frames(64);
    EXPECT_EQ(at(0, 3).lock, 2) << "a chained brick still closes its second lock";
    EXPECT_EQ(at(3, 3).lock, 0) << "an unlocked brick waits";
    EXPECT_FLOAT_EQ(at(3, 3).lock_progress, 0.0f);
}

TEST_F(cell_timers_test, IceGrowsLayerByLayerAndThawsTheSameWayBeforeItsTimeIsUp) {
    field();
    match3_cell& c = at(1, 2);
    c.frozen = true;
    c.freeze_start = m_app->get_game_time();
    c.freeze_time = 200.0f;
    struct sample {
        float after;
        float layers[3];
    };
    // T 50, shifts 0, 10, 20: in by 50, 60, 70; out from 150, 140, 130.
    const sample samples[] = {
        {25, {0.5f, 0.3f, 0.1f}}, {70, {1, 1, 1}}, {140, {1, 1, 0.8f}}, {175, {0.5f, 0.3f, 0.1f}}, {195, {0.1f, 0, 0}},
    };
    // At 25 the layers stand at 25/50, 15/50 and 5/50. At 140 the third has been thawing for 10
    // steps and is at 1 - 10/50 = 0.8 while the others are whole. The last layer to grow is the
    // first to go.
    for (const sample& s : samples) {
        frames(int(c.freeze_start + s.after - m_app->get_game_time()));
        ASSERT_TRUE(c.frozen) << s.after;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(layer(c.freeze_layers, k), s.layers[k], 1e-4) << s.after << " layer " << k;
    }
    // This brings the clock to exactly freeze_time after the start: the ice ends on that step, not
    // on the one after.
    frames(5);
    EXPECT_FALSE(c.frozen);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(layer(c.freeze_layers, k), 0.0f);
}

TEST_F(cell_timers_test, TheHoveredBrickWobblesOutAndGlowsThenShrinksBackWhenItFalls) {
    field();
    match3_cell& c = at(1, 1);
    c.hovered = true;
    frames(5);
    // The step is 0.1 of the maximum 0.01, that is 0.001, so five steps give 0.005. The glow gains
    // 0.05 a step and reaches 0.25.
    EXPECT_NEAR(c.hover_radius, 0.005f, 1e-6) << "a tenth of the largest radius a step";
    EXPECT_NEAR(c.hover_alpha, 0.25f, 1e-6);
    EXPECT_NE(c.pos_x, c.base_x) << "the brick runs round its circle";
    frames(20);
    // After 25 steps both have run past their ends, the radius at step 10 and the glow at step 20,
    // and are held there.
    EXPECT_FLOAT_EQ(c.hover_radius, 0.01f);
    EXPECT_FLOAT_EQ(c.hover_alpha, 1.0f);
    // Falling, it shrinks back at the rates it grew, turning until the radius has gone.
    c.falling = true;
    // A long way to fall, so that the brick is still falling through all five frames. The hover
    // flag stays set meanwhile: falling outweighs it.
    c.fall_distance = 100.0f;
    frames(5);
    EXPECT_NEAR(c.hover_radius, 0.005f, 1e-6);
    EXPECT_NEAR(c.hover_alpha, 0.75f, 1e-6);
    c.falling = false;
    c.fall_distance = 0.0f;
    c.hovered = false;
    // The slower of the two is the glow, which needs 0.75 / 0.05 = 15 more steps. With the radius
    // at 0 the brick must be exactly on its base position again.
    frames(20);
    EXPECT_FLOAT_EQ(c.hover_radius, 0.0f);
    EXPECT_FLOAT_EQ(c.hover_alpha, 0.0f);
    EXPECT_FLOAT_EQ(c.pos_x, c.base_x);
    EXPECT_FLOAT_EQ(c.pos_y, c.base_y);
}

TEST_F(cell_timers_test, TheBrickAnimationLoopsWhileHoveredRunsOutToItsFirstCelAndStandsWhenChained) {
    timers_field& f = field();
    struct anim_case {
        const char* name;
        int mode;
        bool hovered;
        int lock;
        // Cels run from 0 to 3, and a frame of 3.0 still stands. From 2.5, two steps give 3.0 and
        // then 3.5, which wraps to 0.0 without keeping the remainder. Backwards, 0.0 - 0.5 wraps
        // to 3.0. A chained brick is put on cel 0 straight away: run out from 1.0 it would be at
        // 2.0 after its two steps.
        float from, steps, to;
    };
    // Four cels at 0.5 a step.
    const anim_case cases[] = {
        {"hovered runs on", anim::loop_forward, true, 0, 0.0f, 3, 1.5f},
        {"hovered wraps past the last cel", anim::loop_forward, true, 0, 2.5f, 2, 0.0f},
        {"backwards wraps below the first", anim::loop_backward, true, 0, 0.0f, 1, 3.0f},
        {"let go runs out to cel 0", anim::loop_forward, false, 0, 2.0f, 3, 0.0f},
        {"let go at cel 0 stands", anim::loop_forward, false, 0, 0.0f, 3, 0.0f},
        {"let go backwards runs out too", anim::loop_backward, false, 0, 1.0f, 3, 0.0f},
        {"chained stands", anim::loop_forward, true, 1, 1.0f, 2, 0.0f},
    };
    for (const anim_case& k : cases) {
        f.m_brick_images.clear();
        // One image for each colour from 1 to 5, so the cell has an animation in the case's mode
        // whatever its colour.
        for (int colour = 1; colour <= 5; ++colour)
            f.m_brick_images.push_back(animated(4, 0.5f, k.mode));
        match3_cell& c = at(2, 1);
        c.hovered = k.hovered;
        c.lock = k.lock;
        c.anim_frame = k.from;
        frames(int(k.steps));
        EXPECT_FLOAT_EQ(c.anim_frame, k.to) << k.name;
        // All cases share one cell. Without this the hover radius and glow gained in one case
        // would carry over into the next.
        c.hovered = false;
        c.lock = 0;
        c.anim_frame = 0.0f;
        c.hover_radius = c.hover_alpha = 0.0f;
    }
}

TEST_F(cell_timers_test, ALetterCellKeepsTwoSparksOrbitingItAndACellWithoutALetterLosesThem) {
    timers_field& f = field();
    particle_manager* particles = m_app->get_particle_manager();
    f.m_letter_ps = m_app->get_resource_registry()->find("ps/glow.ps");
    m_app->get_resource_registry()->release(f.m_letter_ps);
    f.m_letter_ps_radius = 20.0f;
    match3_cell& letter = at(0, 0);
    letter.letter = 0;   // a letter cell whose letter is 0 keeps its sparks but is not coloured 1
    letter.pixel_x = 100.0f;
    letter.pixel_y = 200.0f;
    // The update makes the sparks for a cell with a letter; the test itself creates none.
    frame(1.0f);
    ASSERT_TRUE(particles->contains(letter.letter_ps_0));
    ASSERT_TRUE(particles->contains(letter.letter_ps_1));
    EXPECT_NE(letter.colour, 1);
    frame(1.0f);
    // Half a turn apart on the circle round the cell's centre.
    const vec2 a = letter.letter_ps_0.get()->get_position(), b = letter.letter_ps_1.get()->get_position();
    // One spark at distance 20, together with a midpoint on the centre, puts the other directly
    // opposite at the same distance.
    EXPECT_NEAR(std::hypot(a.x - 100.0f, a.y - 200.0f), 20.0f, 0.01f);
    EXPECT_NEAR((a.x + b.x) / 2.0f, 100.0f, 0.01f);
    EXPECT_NEAR((a.y + b.y) / 2.0f, 200.0f, 0.01f);
    // Copies are taken because the cell's own references are emptied when the letter goes. The
    // copies can still be used to ask the manager whether the sparks are gone.
    const ps_ref first = letter.letter_ps_0, second = letter.letter_ps_1;
    letter.letter = -1;
    frame(1.0f);
    EXPECT_FALSE(particles->contains(first));
    EXPECT_FALSE(particles->contains(second));
    EXPECT_FALSE(letter.letter_ps_0);
}

TEST_F(cell_timers_test, TimersWhoseSpeedIsZeroOrBelowEndWithAnErrorLine) {
    timers_field& f = field(" m_ghost_alpha_hilite_speed=\"-1\"", "");
    EXPECT_FLOAT_EQ(f.m_br_alpha_speed, 0.05f) << "a speed above 0 stays";
    // With a last cel of 0 the first hit breaks the stone.
    f.m_stone_last_cel = 0;
    // Far longer than the 40 frames of 100 steps below, so the stone cannot grow back before it is
    // checked.
    f.m_stone_restore_delay = 100000;
    f.m_stone_destruction_image = animated(3, -0.5f, anim::once_forward);
    // Called by hand because the image was put in after the field was built, and its speed has to
    // pass the same check.
    f.check_cell_timer_speeds();
    const std::string log = m_log->text();
    EXPECT_NE(log.find("game_field_match3: root/m_ghost_alpha_hilite_speed is 0 or below, 0.001 is used\n"), std::string::npos) << log;
    EXPECT_NE(log.find("game_field_match3: the animation speed of root/m_stone_destruction_image is 0 or below, 0.001 is used\n"),
              std::string::npos)
        << log;
    // The stone still breaks and goes, if slowly: three cels at 0.001 a step.
    match3_cell& stone = at(3, 0);
    stone.stone = true;
    hit(3, 0);
    frame(1.0f);
    ASSERT_TRUE(stone.stone_breaking);
    for (int i = 0; i < 40 && stone.stone_breaking; ++i)
        frame(100.0f);
    // At 0.001 a step a frame of 100 steps moves the animation by 0.1, so it passes the last cel,
    // 2, after about 21 frames, well inside the limit of 40.
    EXPECT_FALSE(stone.stone_breaking);
    EXPECT_FALSE(stone.stone);
    // A ghost's glow comes and goes.
    at(0, 1).highlight = true;
    frame(100.0f);
    // The replacement speed of 0.001 over 100 steps gives 0.1. The next frame takes the same
    // amount off again, though the test does not touch the highlight flag in between.
    EXPECT_NEAR(at(0, 1).highlight_alpha, 0.1f, 1e-5);
    frame(100.0f);
    EXPECT_FLOAT_EQ(at(0, 1).highlight_alpha, 0.0f);
}

TEST_F(cell_timers_test, AFlashWithoutALengthNeverShowsAndFewerLayersThanTheTimersMoveAreLeftAlone) {
    field(" m_letter_flash_on=\"1\" m_letter_flash_delay=\"50\" m_letter_flash_length=\"0\"");
    match3_cell& c = at(1, 3);
    c.lock = 1;
    // Ninety frames bring the progress to about 0.9: short of the second lock but within its last
    // 30 steps, where the fourth layer would flicker. That layer is not there, as the list is cut
    // to three.
    c.lock_speed = 0.01f;
    c.lock_layers->resize(3);
    c.frozen = true;
    c.freeze_start = m_app->get_game_time();
    c.freeze_time = 1000.0f;
    // The third ice layer would start growing after 20 steps, so the 90 frames reach it as well,
    // and they outlast the flash delay of 50.
    c.freeze_layers->resize(2);
    frames(90);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m_field->cells()[i].flash_alpha, 0.0f) << i;
    EXPECT_EQ(m_log->text().find("ivalid index"), std::string::npos) << m_log->text();
}
