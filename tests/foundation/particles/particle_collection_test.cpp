/*
 * Tests particle_collection against an installation written to disk for each test, with effect
 * files, a resources file, and the application's own registry and manager. Adding a name takes a
 * reference on its registry entry, starting puts copies into the manager, and stopping ends just
 * the endless ones, which the collection remembers as a ps_ref by index. The copies live in the
 * manager, which frees finished ones during an update, so a system can still be read right after
 * stop but has to be asked for through its ps_ref once an update has run. The templates sit in the
 * same manager, so quantities are compared with a count taken beforehand.
 */
#include "foundation/particles/particle_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_registry.h"
#include "tests/foundation/resource_fixtures.h"

namespace {

using namespace resource_fixtures;

constexpr float step = 1.0f / 30.0f;

// The application holds a registry with an endless effect (with an offset), an effect of limited
// duration that runs its path once, an endless one on a looping path, an on-demand endless effect
// and an image.
class particle_collection_test : public installation_test {
protected:
    void SetUp() override {
        installation_test::SetUp();
        write_particles("ps/glow.ps", particle_head());
        write_particles("ps/burst.ps", particle_head(0.5f));
        write_particles("ps/trail.ps", particle_head());
        // The glow stands in two groups, and just its game entry carries an offset: a start at
        // (100, 50) has to land at (104, 48).
        write_text(resources_file,
                   resources_xml({{"on_demand", {particle_entry("ps/glow.ps")}},
                                  {"game",
                                   {particle_entry("ps/glow.ps", "par_sx=\"4\" par_sy=\"-2\""),
                                    particle_entry("ps/burst.ps", "par_play=\"1\" par_play_mode=\"1\""),
                                    particle_entry("ps/trail.ps", "par_play=\"1\" par_play_mode=\"0\""),
                                    image_entry("img/a.png")}}}));
        m_app->set_resource_registry(new resource_registry(m_app.get(), resources_file));
        // Precaching holds one reference on an entry, so adding an effect raises its count to 2,
        // and an image that add refuses has to come back to 1.
        registry().precache_group("root/game");
    }

    resource_registry& registry() { return *m_app->get_resource_registry(); }
    particle_manager& manager() { return *m_app->get_particle_manager(); }
    const resource_entry* entry(const char* name) {
        for (const resource_cell* cell = registry().get_loaded().head(); cell; cell = cell->next)
            if (*cell->entry.m_name == name)
                return &cell->entry;
        return nullptr;
    }
    // The first copy of the template in the manager, the template itself left out.
    particle_system* copy_of(const char* name) {
        // The entry must be loaded, since the result is used without a check. Template and copies
        // share one name, so the address tells them apart.
        const particle_system* reference = entry(name)->get_particle_system();
        for (int i = 0; i < manager().get_qty(); ++i)
            if (particle_system* system = manager().get_system(i);
                system != reference && system->get_name() && std::string(system->get_name()) == reference->get_name())
                return system;
        return nullptr;
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i)
            manager().update_timing_0(step);
    }
};

} // namespace

TEST_F(particle_collection_test, an_endless_effect_runs_once_and_a_limited_one_starts_on_every_call) {
    particle_collection effects(m_app.get());
    effects.add("ps/glow.ps");
    effects.add("ps/burst.ps");
    ASSERT_EQ(effects.get_size(), 2);
    EXPECT_EQ(entry("ps/glow.ps")->m_ref_count, 2);

    // Taken after both adds, so whatever the manager holds above this number is copies.
    const int templates = manager().get_qty();
    effects.start(100.0f, 50.0f);
    const ps_ref glow_ref = effects.get_instance(0);
    particle_system* glow = glow_ref.get();
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(effects.get_instance(1)) << "a limited effect plays on by itself";
    EXPECT_EQ(manager().get_qty(), templates + 2);
    EXPECT_FLOAT_EQ(glow->get_position().x, 104.0f) << "started at the point plus the entry's offset";
    EXPECT_FLOAT_EQ(glow->get_position().y, 48.0f);
    EXPECT_FALSE(glow->is_following());
    EXPECT_EQ(glow->m_keep, 0);
    const particle_system* burst = copy_of("ps/burst.ps");
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->is_following());
    EXPECT_EQ(burst->get_path_mode(), particle_system::path_once) << "mode 1 of the resources file runs the path once";

    // Three steps are 0.1 of the burst's 0.5, so the first burst is still held when the second
    // start adds another: one glow and two bursts.
    run(3);
    effects.start(0.0f, 0.0f);
    EXPECT_EQ(effects.get_instance(0).get(), glow) << "no second copy while the first runs";
    EXPECT_EQ(manager().get_qty(), templates + 3) << "one more limited copy";

    // Once the running copy is gone, the next start makes a new one.
    manager().remove(glow_ref);
    // Removing the glow left templates + 2; a new glow and a third burst make + 4.
    effects.start(0.0f, 0.0f);
    EXPECT_TRUE(manager().contains(effects.get_instance(0)));
    EXPECT_FALSE(manager().contains(glow_ref)) << "even where the new copy took the old one's address";
    EXPECT_EQ(manager().get_qty(), templates + 4);

    particle_collection trail(m_app.get());
    trail.add("ps/trail.ps");
    trail.start(0.0f, 0.0f);
    ASSERT_TRUE(manager().contains(trail.get_instance(0)));
    EXPECT_TRUE(trail.get_instance(0).get()->is_following());
    EXPECT_EQ(trail.get_instance(0).get()->get_path_mode(), particle_system::path_loop) << "mode 0 loops";
}

TEST_F(particle_collection_test, stop_ends_the_endless_effects_with_or_without_their_particles) {
    particle_collection effects(m_app.get());
    effects.add("ps/glow.ps");
    effects.add("ps/burst.ps");

    for (bool kill : {false, true}) {
        effects.start(10.0f, 10.0f);
        // Five steps bring the burst to an age of about 0.167, short of its 0.5, so it is still
        // emitting when stop is called.
        run(5);
        const ps_ref glow_ref = effects.get_instance(0);
        particle_system* glow = glow_ref.get();
        const ps_ref burst_ref(copy_of("ps/burst.ps"));
        particle_system* burst = burst_ref.get();
        ASSERT_TRUE(glow && burst) << kill;
        const int live = glow->get_live_count();
        ASSERT_GT(live, 0);

        effects.stop(kill);
        EXPECT_FALSE(effects.get_instance(0));
        // The raw pointer is still good here, because stop leaves even a killed system in the
        // manager. The next update frees it, and from then on the ps_ref has to be used.
        EXPECT_EQ(glow->m_emitter_age, particle_system::age_stopped) << kill;
        EXPECT_EQ(glow->get_live_count(), kill ? 0 : live) << kill;
        EXPECT_GE(burst->m_emitter_age, 0.0f) << "an effect of limited duration is never stopped";
        run(1);
        EXPECT_EQ(manager().contains(glow_ref), !kill) << "without kill its particles live out their lives";
        // Both copies must go before the next round, because copy_of returns the first match and
        // would find the old burst. After a kill the glow is already gone and this removal does
        // nothing.
        manager().remove(burst_ref);
        manager().remove(glow_ref);
    }
}

TEST_F(particle_collection_test, names_that_hold_no_effect_are_logged_and_added_nowhere) {
    particle_collection effects(m_app.get());
    // A null name is passed over without a log line, so three calls leave two lines.
    effects.add(nullptr);
    effects.add("ps/none.ps");
    effects.add("img/a.png");
    EXPECT_EQ(effects.get_size(), 0);
    EXPECT_EQ(logged(), "ERROR: Can't find particle collection ps: ps/none.ps\n"
                        "ERROR: Can't find particle collection ps: img/a.png\n");
    EXPECT_EQ(entry("img/a.png")->m_ref_count, 1) << "the image found by the name is given back";
    // An empty collection has to get through both calls.
    effects.start(0.0f, 0.0f);
    effects.stop(true);
}

TEST_F(particle_collection_test, the_destructor_stops_its_effects_and_gives_its_templates_back) {
    // With the game group unloaded, the effect is loaded by add alone, so the collection holds the
    // last reference and its destructor makes the entry disappear.
    registry().unload_group("root/game");
    registry().declare_group("root/on_demand");
    const int before = manager().get_qty();
    particle_system* glow = nullptr;
    {
        particle_collection effects(m_app.get());
        effects.add("ps/glow.ps");
        ASSERT_NE(entry("ps/glow.ps"), nullptr) << "loaded on demand";
        effects.start(0.0f, 0.0f);
        run(5);
        glow = effects.get_instance(0).get();
        ASSERT_NE(glow, nullptr);
        ASSERT_GT(glow->get_live_count(), 0);
    }
    // The destructor stops the copy but leaves the object to the manager until the update below,
    // so it can still be read here and not after.
    EXPECT_EQ(glow->get_live_count(), 0) << "killed with its particles";
    EXPECT_EQ(entry("ps/glow.ps"), nullptr) << "the last reference is given back";
    run(1);
    EXPECT_EQ(manager().get_qty(), before) << "the template and the stopped copy are gone";
}
