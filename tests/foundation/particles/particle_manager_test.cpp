/*
 * Tests how a particle_manager creates, finds, updates, draws and frees the systems it holds, with
 * textures and the log supplied by fixtures. Templates stay with the test, outside the manager;
 * create_from_template puts a running copy into it, which is then watched through a ps_ref, a
 * pairing of address and serial. An update advances the systems of its own timing and frees those
 * that have stopped and have no particles left, unless they are kept. Time moves only through
 * steps(), a thirtieth at a time, so the step in which a system ends can be counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/particles/particle_file_writer.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/particles/ps_random.h"
#include "tests/foundation/foundation_fixtures.h"
#include "tests/foundation/particle_fixtures.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"

using fixtures::still_header;

namespace {

constexpr float step = 1.0f / 30.0f;

// Templates as the resource registry keeps them: read from bytes, stopped.
class particle_manager_test : public ::testing::Test {
protected:
    // The fixed seed makes the random part of each birth the same in every run.
    particle_manager_test() : m_manager(30.0f) { ps_random_seed(99); }

    // Emits for one step, so a copy finishes once its particles (life 0.1) have died.
    std::unique_ptr<particle_system> short_template() {
        ps_header h = still_header();
        // Lies between one step and two: at age 0.033 the emitter still gives its one particle (30
        // a unit times 1/30), and at 0.067 it stops.
        h.m_duration = 0.04f;
        // Three steps of life: born in step 1, the particle dies in step 4, and the copy is
        // finished then.
        h.m_life_min = h.m_life_max = 0.1f;
        return from(h);
    }
    std::unique_ptr<particle_system> endless_template() { return from(still_header()); }
    std::unique_ptr<particle_system> from(const ps_header& h, const char* texture = nullptr) {
        particle_file_writer file(h);
        // The texture is asked for while the bytes are read, so a test must register the name with
        // m_host before it calls this. Without a name the system has no image and draws nothing.
        if (texture)
            file.texture(texture);
        return std::make_unique<particle_system>("t.ps", file.data().data(), file.data().size(), 30.0f);
    }
    void fill_with(const particle_system* source) {
        // The assertion also ends the loop: if a create failed below the limit, the quantity would
        // stop growing and the loop would not finish.
        while (m_manager.get_qty() < particle_manager::max_systems)
            ASSERT_NE(m_manager.create_from_template(source, 0.0f, 0.0f), nullptr);
    }
    void steps(int n, int timing = 0) {
        for (int i = 0; i < n; ++i)
            timing == 0 ? m_manager.update_timing_0(step) : m_manager.update_timing_1(step);
    }

    // The order matters: members are destroyed in reverse, so the manager goes first, while the
    // texture host and the captured log are still in place.
    fixtures::log_capture m_log;
    fixtures::texture_host m_host;
    particle_manager m_manager;
};

TEST_F(particle_manager_test, HoldsAtMost190AndFreesFinishedSystems) {
    const auto endless = endless_template();
    const auto brief = short_template();
    const ps_ref finishing(m_manager.create_from_template(brief.get(), 5.0f, 6.0f));
    ASSERT_NE(finishing.get(), nullptr);
    EXPECT_EQ(finishing.get()->get_position().x, 5.0f);   // started where asked
    // One slot is already taken, so this adds 189 copies, and being endless they stay through the
    // updates below.
    fill_with(endless.get());
    EXPECT_EQ(m_manager.get_qty(), 190);
    EXPECT_EQ(m_manager.create_from_template(endless.get(), 0.0f, 0.0f), nullptr);
    EXPECT_EQ(m_manager.create("t.ps", 0.0f, 0.0f), nullptr);
    EXPECT_EQ(m_manager.create_from_template(nullptr, 0.0f, 0.0f), nullptr);

    steps(1);   // emits, then stops
    EXPECT_TRUE(m_manager.contains(finishing));
    steps(3);   // its particle dies in the third step after, and the system goes with it
    EXPECT_FALSE(m_manager.contains(finishing));
    EXPECT_EQ(m_manager.get_qty(), 189);
    // The slot of the finished system can be used again at once.
    EXPECT_NE(m_manager.create_from_template(endless.get(), 0.0f, 0.0f), nullptr);

    m_manager.remove_all();
    EXPECT_EQ(m_manager.get_qty(), 0);
}

TEST_F(particle_manager_test, KeptAndOtherTimingsSurviveUpdates) {
    const auto brief = short_template();
    const ps_ref kept(m_manager.create_from_template(brief.get(), 0.0f, 0.0f));
    kept.get()->m_keep = 1;
    const ps_ref timing_1(m_manager.create_from_template(brief.get(), 0.0f, 0.0f));
    timing_1.get()->m_upd_timing = 1;
    const ps_ref timing_2(m_manager.create_from_template(brief.get(), 0.0f, 0.0f));
    timing_2.get()->m_upd_timing = 2;
    const ps_ref plain(m_manager.create_from_template(brief.get(), 0.0f, 0.0f));
    EXPECT_EQ(m_manager.get_kept_qty(), 1);

    // A brief copy is finished after four steps, so ten are ample. The kept one has finished as
    // well and stays because of its flag.
    steps(10, 0);
    EXPECT_TRUE(m_manager.contains(kept));
    EXPECT_FALSE(m_manager.contains(plain));
    EXPECT_TRUE(m_manager.contains(timing_1));
    EXPECT_EQ(timing_1.get()->m_emitter_age, 0.0f);   // timing 0 never advanced it
    steps(10, 1);
    EXPECT_FALSE(m_manager.contains(timing_1));
    EXPECT_TRUE(m_manager.contains(timing_2));   // no update ever reaches timing 2
    EXPECT_EQ(timing_2.get()->m_emitter_age, 0.0f);
    // What remains is the kept system and the one with timing 2.
    EXPECT_EQ(m_manager.get_qty(), 2);
}

TEST_F(particle_manager_test, RemoveTakesOnlyHeldSystemsAndKeepsTheRest) {
    const auto endless = endless_template();
    std::vector<ps_ref> held;
    for (int i = 0; i < 4; ++i)
        held.emplace_back(m_manager.create_from_template(endless.get(), float(i), 0.0f));
    // A copy on the stack that was never given to the manager. Removing it must do nothing, since
    // the manager may free only what it holds.
    particle_system stranger(*endless);
    m_manager.remove(ps_ref(&stranger));
    m_manager.remove(ps_ref());
    EXPECT_EQ(m_manager.get_qty(), 4);

    // The order goes from 0, 1, 2, 3 to 0, 3, 2, so an index does not keep naming the same system
    // across a removal, while a ps_ref does.
    m_manager.remove(held[1]);
    EXPECT_EQ(m_manager.get_qty(), 3);
    EXPECT_FALSE(m_manager.contains(held[1]));
    for (int i : {0, 2, 3})
        EXPECT_TRUE(m_manager.contains(held[i])) << i;
    EXPECT_EQ(m_manager.get_system(1), held[3].get());   // the last one moved into the gap
    m_manager.remove(held[1]);   // a second time: no longer held
    EXPECT_EQ(m_manager.get_qty(), 3);
}

// A system made after another was freed may take the freed one's address (the allocator decides,
// so the test makes that note itself: the same address with the serial before). Such a note
// never finds the new system, nor removes it.
TEST_F(particle_manager_test, ANoteOfAFreedSystemNeverFindsTheSystemAtItsAddress) {
    const auto endless = endless_template();
    const ps_ref old(m_manager.create_from_template(endless.get(), 0.0f, 0.0f));
    m_manager.remove(old);
    EXPECT_FALSE(m_manager.contains(old));
    // Made right after the removal, so it may or may not get the freed address; the serials have
    // to differ either way.
    const ps_ref fresh(m_manager.create_from_template(endless.get(), 0.0f, 0.0f));
    EXPECT_NE(fresh.serial(), old.serial());
    EXPECT_NE(fresh.serial(), 0u);
    const ps_ref stale(fresh.get(), old.serial());
    EXPECT_FALSE(m_manager.contains(stale)) << "the system at the old address is not the old one";
    m_manager.remove(stale);
    EXPECT_TRUE(m_manager.contains(fresh)) << "nor is it removed through the old note";
    EXPECT_EQ(m_manager.get_qty(), 1);
    EXPECT_FALSE(m_manager.contains(ps_ref()));
}

TEST_F(particle_manager_test, CreateReadsTheFileAndAnUnreadableOneStillGivesASystem) {
    fixtures::temp_dir dir;
    const std::string name = dir / "fire.ps";
    particle_file_writer file(still_header());
    file.position(1.0f, 1.0f);
    ASSERT_TRUE(file.save(name.c_str()));
    particle_system* ps = m_manager.create(name.c_str(), 40.0f, 50.0f);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->get_position().x, 40.0f);   // the start replaces the file's position
    EXPECT_EQ(ps->m_emitter_age, particle_system::age_endless);
    // At rate 30 each step adds one particle, and with a life of 100 none has died after three.
    steps(3);
    EXPECT_EQ(ps->get_live_count(), 3);

    const ps_ref broken(m_manager.create("missing.ps", 0.0f, 0.0f));
    ASSERT_TRUE(broken);
    // The whole log is compared, so this also shows that reading the good file logged nothing.
    EXPECT_EQ(m_log.text(), "ERROR: Can't open ps info file: missing.ps\n");
    steps(1);   // its zero duration stops it at once; with no particles it is freed
    EXPECT_FALSE(m_manager.contains(broken));
}

TEST_F(particle_manager_test, LayersDrawTheirOwnSystemsWithTheOffset) {
    m_host.add("dot.png", 2, 2);
    ps_header h = still_header();
    h.m_duration = 0.04f;
    const auto dot = from(h, "dot.png");
    struct layer_case {
        int layer;
        bool custom;
        bool in_0, in_1;
    };
    // The render layer picks the draw call that shows a system: 0 and 1 have one each, layer 2 has
    // none, and custom rendering takes a system out of both.
    const layer_case cases[] = {
        {0, false, true, false},
        {1, false, false, true},
        {2, false, false, false},
        {0, true, false, false},
        {1, true, false, false},
    };
    for (const layer_case& c : cases) {
        particle_system* ps = m_manager.create_from_template(dot.get(), 10.0f, 10.0f);
        ps->m_render_layer = c.layer;
        ps->m_custom_render = c.custom;
        ps->m_keep = 1;
        // One step gives the system its single particle, which lives 100, so there is something to
        // draw.
        steps(1);
        // Set after the system was made, so the offset has to reach systems already held.
        m_manager.set_offset(20.0f, 0.0f);
        for (int layer : {0, 1}) {
            // A fresh screen for each layer, so that a system drawn by the wrong call shows up.
            // Pixels still 0 count as untouched.
            Sexy::MemoryImage screen(40, 24);
            Sexy::Graphics g(&screen);
            layer == 0 ? m_manager.draw_layer_0(&g) : m_manager.draw_layer_1(&g);
            const fixtures::pixel_box box = fixtures::changed_box(screen, 0);
            EXPECT_EQ(!box.empty(), layer == 0 ? c.in_0 : c.in_1) << c.layer << c.custom << layer;
            if (!box.empty()) {
                // The centre is at 10 + 20 = 30. A birth up to two pixels off and half of the
                // 2-pixel image bring the left edge to about 27, while without the offset it would
                // lie near 10.
                EXPECT_GE(box.x0, 26) << "drawn 20 pixels to the right";
            }
        }
        // Takes kept systems too; one left over would be drawn in the next case and spoil its
        // result.
        m_manager.remove_all();
        m_manager.set_offset(0.0f, 0.0f);
    }

    m_manager.set_offset(7.0f, 8.0f);   // systems made later take the offset too
    particle_system* later = m_manager.create_from_template(dot.get(), 0.0f, 0.0f);
    EXPECT_EQ(later->get_offset().x, 7.0f);
    EXPECT_EQ(later->get_offset().y, 8.0f);
}

} // namespace
