/*
 * Checks how the resource registry loads, shares and gives back what a resources XML lists. Each
 * test writes a small list of groups, loads or declares them by path such as "root/game", and then
 * looks at the entries, their reference counts, the log and the popups. A precache takes a
 * reference for the group and a find takes one for the caller; the entry is freed when the last is
 * given back. Sounds and particle templates also occupy places in managers outside the registry,
 * so those are checked after an unload too.
 */
#include "foundation/resources/resource_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/animation/anim.h"
#include "foundation/core/g_string.h"
#include "foundation/core/mem.h"
#include "foundation/particles/particle_file_writer.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "platform/graphics/ImageFont.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/audio/SoundInstance.h"
#include "platform/audio/SoundManager.h"
#include "tests/foundation/resource_fixtures.h"

namespace {

using namespace resource_fixtures;

class resource_registry_test : public installation_test {};

// Walks the linked list of loaded entries and compares names, without taking a reference. The
// result points into the list cell, so it must not be used once the last reference to that entry
// is released.
const resource_entry* loaded_named(const resource_registry& registry, const char* name) {
    for (const resource_cell* cell = registry.get_loaded().head(); cell; cell = cell->next)
        if (*cell->entry.m_name == name)
            return &cell->entry;
    return nullptr;
}

} // namespace

TEST_F(resource_registry_test, precaches_the_loading_stages_group_by_group_with_progress) {
    auto registry = open({
        {"init", {image_entry("img/a.png")}},
        {"title", {image_entry("img/b.png", "rows=\"2\" cols=\"1\"")}},
        {"on_demand", {image_entry("img/c.png")}},
        {"game", {font_entry("font/good.txt"), sound_entry("snd/a", 4), "name=\"img/x.png\" type=\"9\"",
                  image_entry("img/b.png"), image_entry("img/c.png")}},
    });
    registry->precache_group("root/init");
    EXPECT_EQ(registry->get_loaded().count(), 1);
    // Progress is steps done divided by the number of entries less one, which leaves nothing to
    // divide by when there is a single entry; such a group reports 1 at once.
    EXPECT_FLOAT_EQ(registry->get_progress(), 1.0f) << "one entry: done from the start";
    registry->precache_group("root/title");
    registry->declare_group("root/on_demand");
    EXPECT_EQ(registry->get_loaded().count(), 2);
    EXPECT_EQ(registry->get_declared().count(), 1) << "declaring loads nothing";

    registry->start_precache("root/game");
    EXPECT_FLOAT_EQ(registry->get_progress(), 0.0f);
    // Five entries give steps of 1/4, so 1.0 is reached after the fourth step while c is still to
    // be loaded. Only a false from precache_step marks the end. The loaded count starts at 2 (a
    // and b): the font makes 3, the sound 4, and c makes 5.
    const float progress[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    const int loaded[] = {3, 4, 4, 4, 5};   // the unknown type records nothing, the second b adds a reference
    for (int step = 0; step < 5; ++step) {
        EXPECT_TRUE(registry->precache_step()) << step;
        EXPECT_FLOAT_EQ(registry->get_progress(), progress[step]) << step;
        EXPECT_EQ(registry->get_loaded().count(), loaded[step]) << step;
    }
    EXPECT_FALSE(registry->precache_step()) << "the group is done";
    EXPECT_EQ(registry->get_loaded().count(), 5);

    const resource_entry* b = loaded_named(*registry, "img/b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_ref_count, 2);
    EXPECT_TRUE(*b->m_key == "root/title/0") << "a repeated name keeps its first key and group";
    EXPECT_TRUE(*b->m_group == "root/title");
    // The two rows come from the title entry. The later entry in the game group gives no grid, and
    // its reference does not overwrite the settings of the loaded image.
    EXPECT_EQ(b->get_image()->mNumRows, 2);
    const resource_entry* c = loaded_named(*registry, "img/c.png");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(*c->m_group == "root/game") << "precaching a declared name loads it for its own group";
    EXPECT_NE(loaded_named(*registry, "font/good.txt")->get_font(), nullptr);
    EXPECT_NE(loaded_named(*registry, "snd/a")->get_sound(), nullptr);

    registry->unload_group("root/title");
    EXPECT_EQ(b->m_ref_count, 1) << "the game's reference keeps it";
    // Unloading goes by the group recorded in the entry, not by who asked for it. The font, the
    // sound and c are recorded under game and go, so five become two; b keeps the reference that
    // game added.
    registry->unload_group("root/game");
    EXPECT_EQ(registry->get_loaded().count(), 2) << "a and b stay: b belongs to the title group";
    EXPECT_EQ(loaded_named(*registry, "img/b.png"), b);
    EXPECT_EQ(logged(), "");
    EXPECT_TRUE(popups().empty());
}

TEST_F(resource_registry_test, progress_counts_one_entry_per_step_whatever_it_holds) {
    struct progress_case {
        const char* quantity;
        // Element 0 is the progress before any step, so a list of n values stands for n - 1
        // successful steps.
        std::vector<float> after_steps;   // progress at the start and after every step that loaded
    };
    // A count that is zero, negative or not a number makes an empty group, finished from the
    // start. With 5, the numbers 1 to 3 have no entry but still take one step each, so progress
    // stays even.
    const progress_case cases[] = {
        {"-2", {1.0f}},
        {"0", {1.0f}},
        {"1", {1.0f, 1.0f}},
        {"5", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
        {"x", {1.0f}},
        // Beyond the last entry present the walk stops there.
        {"2147483647", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
    };
    for (const progress_case& c : cases) {
        // Only the entries 0 and 4 are written. The last one present is 4, so the huge count is
        // cut to 5 and must give the same progress as the case that says 5.
        write_text(resources_file, std::string("<?xml version=\"1.0\"?>\n<root><game resource_qty=\"") + c.quantity +
                                       "\"><0 name=\"img/a.png\" type=\"1\"/><4 name=\"img/b.png\" type=\"1\"/>"
                                       "</game></root>\n");
        resource_registry registry(m_app.get(), resources_file);
        registry.start_precache("root/game");
        size_t steps = 0;
        EXPECT_FLOAT_EQ(registry.get_progress(), c.after_steps[0]) << c.quantity;
        while (registry.precache_step()) {
            ++steps;
            // Stops the test before the index below runs past the list, and also ends a walk that
            // would otherwise go through two thousand million steps.
            ASSERT_LT(steps, c.after_steps.size()) << c.quantity;
            EXPECT_FLOAT_EQ(registry.get_progress(), c.after_steps[steps]) << c.quantity << " step " << steps;
        }
        EXPECT_EQ(steps, c.after_steps.size() - 1) << c.quantity;
        EXPECT_FALSE(registry.precache_step()) << "nothing changes after the end";
        EXPECT_FLOAT_EQ(registry.get_progress(), c.after_steps.back()) << c.quantity;
    }
    EXPECT_NE(logged().find("ERROR: XML count root/game/resource_qty is 2147483647 in file: content/resources.xml; "
                            "reading up to the last entry present, 5\n"),
              std::string::npos)
        << logged();
}

TEST_F(resource_registry_test, find_and_release_count_references_and_reload_on_demand) {
    auto registry = open({{"on_demand", {image_entry("img/c.png")}}, {"game", {image_entry("img/a.png")}}});
    registry->declare_group("root/on_demand");
    registry->precache_group("root/game");

    // The name is only declared, so the first find loads it and the second shares the result. The
    // loaded entry is separate from the declaration and has its own count, which is why two finds
    // give 2 here while the declaration stays at 1.
    resource_entry* first = registry->find("img/c.png");
    resource_entry* second = registry->find("img/c.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->m_ref_count, 2);
    EXPECT_TRUE(*first->m_group == "root/on_demand");
    EXPECT_EQ(first->get_image()->mWidth, 3);
    EXPECT_EQ(registry->get_declared().head()->entry.m_ref_count, 1) << "the declaration is left as it was";

    // The result tells whether this call freed the entry: going from 2 to 1 gives false, from 1 to
    // 0 gives true. After the second call both pointers are stale, since they are the same entry.
    EXPECT_FALSE(registry->release(first));
    EXPECT_TRUE(registry->release(second)) << "the last release frees it";
    EXPECT_EQ(loaded_named(*registry, "img/c.png"), nullptr);
    EXPECT_FALSE(registry->holds(first));

    // A holder that gives the same entry back once too often: the registry sees by its address
    // that the entry is gone and never reads it.
    EXPECT_FALSE(registry->release(first));
    EXPECT_NE(logged().find("not held by the registry"), std::string::npos);

    // The picture on disk changes from width 3 to width 5, so a copy kept after the last release
    // would show up as the old width.
    write_image("img/c.png", 5, 1, 0xFF000000u);
    resource_entry* again = registry->find("img/c.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_ref_count, 1);
    EXPECT_EQ(again->get_image()->mWidth, 5) << "the file is read again";
    EXPECT_TRUE(registry->holds(again));
    registry->release(again);

    resource_entry* a = registry->find("img/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_ref_count, 2) << "one reference of the precache, one of the find";
    registry->release(a);

    // The log already holds the line about the surplus release, so its length is compared instead
    // of expecting an empty log.
    const size_t log_length = logged().size();
    EXPECT_EQ(registry->find(nullptr), nullptr);
    EXPECT_EQ(registry->find(""), nullptr);
    EXPECT_EQ(registry->find("img/none.png"), nullptr);
    EXPECT_FALSE(registry->release(nullptr));
    EXPECT_EQ(logged().size(), log_length) << "a failed find logs nothing";
}

TEST_F(resource_registry_test, unloading_a_group_keeps_what_others_still_hold) {
    auto registry = open({{"title", {image_entry("img/a.png"), image_entry("img/b.png")}}});
    registry->precache_group("root/title");
    resource_entry* held = registry->find("img/b.png");
    // The unload gives back one reference of each image: a goes from 1 to 0 and is freed, b goes
    // from 2 to 1 because of the find above. The holder's own release then frees b, although its
    // group is already unloaded.
    registry->unload_group("root/title");
    EXPECT_EQ(loaded_named(*registry, "img/a.png"), nullptr);
    ASSERT_EQ(loaded_named(*registry, "img/b.png"), held);
    EXPECT_NE(held->get_image(), nullptr);
    EXPECT_TRUE(registry->release(held));
    EXPECT_EQ(registry->get_loaded().count(), 0);
}

TEST_F(resource_registry_test, image_keys_set_the_grid_texture_depth_and_palette) {
    struct grid_case {
        const char* keys;
        int rows, cols;
    };
    // Rows and columns are corrected separately: a missing value, 0 or a negative one becomes 1,
    // so -3 by 4 gives 1 by 4. A grid is therefore at least one cel in size.
    const grid_case grids[] = {{"", 1, 1}, {"rows=\"0\" cols=\"0\"", 1, 1}, {"rows=\"-3\" cols=\"4\"", 1, 4}, {"rows=\"2\" cols=\"5\"", 2, 5}};
    for (const grid_case& c : grids) {
        auto registry = open({{"game", {image_entry("img/a.png", c.keys)}}});
        registry->precache_group("root/game");
        const Sexy::Image* image = loaded_named(*registry, "img/a.png")->get_image();
        ASSERT_NE(image, nullptr) << c.keys;
        EXPECT_EQ(image->mNumRows, c.rows) << c.keys;
        EXPECT_EQ(image->mNumCols, c.cols) << c.keys;
    }

    struct depth_case {
        int bits;
        int flags;
    };
    // Pairs the argument of set_image_bits with the texture flags expected on the image: 16 and 1
    // give the same flags, so do 32 and 2, and 0 or 24 sets none.
    const depth_case depths[] = {{0, 0}, {16, 4}, {1, 4}, {32, 8}, {2, 8}, {24, 0}};
    for (const depth_case& c : depths) {
        auto registry = open({{"game", {image_entry("img/a.png", "pal=\"1\""), image_entry("img/b.png")}}});
        // Has to come before the precache, because the flags are checked on the images which that
        // precache makes.
        registry->set_image_bits(c.bits);
        registry->precache_group("root/game");
        const auto* a = dynamic_cast<const Sexy::MemoryImage*>(loaded_named(*registry, "img/a.png")->get_image());
        const auto* b = dynamic_cast<const Sexy::MemoryImage*>(loaded_named(*registry, "img/b.png")->get_image());
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->mTextureFlags, c.flags) << c.bits;
        // The depth is set for the registry as a whole, but the palette is a key of the single
        // entry: only a has pal="1", and b must stay without a palette.
        EXPECT_TRUE(a->IsPalettized());
        EXPECT_FALSE(b->IsPalettized());
    }
    EXPECT_TRUE(popups().empty());
}

TEST_F(resource_registry_test, alpha_images_give_their_blue_byte_or_a_popup) {
    // The mask's lowest byte replaces the alpha of the colour pixel, and the mask's own alpha is
    // ignored. For the last pixel, mask 0xFFFFFF28 gives 0x28, so 0x00AABBCC becomes 0x28AABBCC.
    // The second pixel loses its old alpha 0x80 in the same way and becomes 0x14445566.
    write_pixels("img/colour.png", 2, 2, {0xFF112233u, 0x80445566u, 0xFF778899u, 0x00AABBCCu});
    write_pixels("img/mask.png", 2, 2, {0xFF00000Au, 0xFF000014u, 0x1E00001Eu, 0xFFFFFF28u});
    auto registry = open({{"game",
                           {image_entry("img/colour.png", "alpha_image=\"img/mask.png\""),
                            image_entry("img/a.png", "alpha_image=\"img/mask.png\""),
                            image_entry("img/b.png", "alpha_image=\"img/none.png\""),
                            image_entry("img/none.png", "alpha_image=\"img/mask.png\" rows=\"3\"")}}});
    registry->precache_group("root/game");

    const auto* merged = dynamic_cast<const Sexy::MemoryImage*>(loaded_named(*registry, "img/colour.png")->get_image());
    ASSERT_NE(merged, nullptr);
    const std::vector<uint32_t> bits(merged->GetBits(), merged->GetBits() + 4);
    EXPECT_EQ(bits, (std::vector<uint32_t>{0x0A112233u, 0x14445566u, 0x1E778899u, 0x28AABBCCu}));
    EXPECT_EQ(popups(), (std::vector<std::string>{
                            "Alpha image size mismatch: img/mask.png for image: img/a.png in resource: root/game/1",
                            "Can't load alpha image: img/none.png for image: img/b.png in resource: root/game/2",
                        }))
        << "a missing image shows no popup";
    const resource_entry* a = loaded_named(*registry, "img/a.png");
    ASSERT_NE(a->get_image(), nullptr) << "the image stays loaded";
    // The first pixel still has its full alpha, so a mask of the wrong size is rejected as a whole
    // and not applied to the part that fits.
    EXPECT_EQ(dynamic_cast<const Sexy::MemoryImage*>(a->get_image())->GetBits()[0], 0xFF102030u);
    EXPECT_NE(loaded_named(*registry, "img/b.png")->get_image(), nullptr);

    // The image itself could not be read, so its alpha mask has nothing to work on and adds no
    // popup. The entry is still in the loaded list, so code that looks it up has to check for a
    // null object.
    const resource_entry* missing = loaded_named(*registry, "img/none.png");
    ASSERT_NE(missing, nullptr) << "recorded without object";
    EXPECT_EQ(missing->m_object, nullptr);
    EXPECT_EQ(missing->m_anim, nullptr);
    EXPECT_EQ(logged(), "ERROR: Can't load image: img/none.png in resource: root/game/3\n")
        << "but its line names the file";
}

TEST_F(resource_registry_test, a_font_whose_descriptor_does_not_load_is_kept_after_a_popup) {
    auto registry = open({{"game", {font_entry("font/good.txt"), font_entry("font/bad.txt"), font_entry("font/none.txt")}}});
    registry->precache_group("root/game");
    const Sexy::ImageFont* good = loaded_named(*registry, "font/good.txt")->get_font();
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->IsValid());
    // A failed font still gives a font object, unlike a failed image, so a null check alone does
    // not tell whether it can be used; IsValid does. The bad descriptor and the missing one behave
    // alike.
    for (const char* name : {"font/bad.txt", "font/none.txt"}) {
        const Sexy::ImageFont* font = loaded_named(*registry, name)->get_font();
        ASSERT_NE(font, nullptr) << name;
        EXPECT_FALSE(font->IsValid()) << name;
        EXPECT_EQ(loaded_named(*registry, name)->get_image(), nullptr) << "a font is no image";
    }
    EXPECT_EQ(popups(), (std::vector<std::string>{"Can't load font: font/bad.txt in resource: root/game/1",
                                                  "Can't load font: font/none.txt in resource: root/game/2"}));
    EXPECT_EQ(logged(), "ERROR: Can't load font: font/bad.txt in resource: root/game/1\n"
                        "ERROR: Can't load font: font/none.txt in resource: root/game/2\n");
}

TEST_F(resource_registry_test, sounds_play_by_id_at_most_once_per_frame) {
    auto registry = open({{"game", {sound_entry("snd/a", 4), sound_entry("snd/b", 9, "play_inf_per_frame=\"1\"")}}});
    // The highest id starts at 0 and rises as sounds load, here to 9.
    EXPECT_EQ(registry->get_max_sound_id(), 0);
    registry->precache_group("root/game");
    const resource_entry* a = loaded_named(*registry, "snd/a");
    ASSERT_NE(a->get_sound(), nullptr);
    EXPECT_EQ(registry->get_sound_instance(4), a->get_sound());
    EXPECT_EQ(registry->get_max_sound_id(), 9);
    EXPECT_EQ(registry->get_sound_instance(5), nullptr);
    // An id far beyond the slots gives null just as the unused id 5 does, so callers need not
    // check the range first.
    EXPECT_EQ(registry->get_sound_instance(1000), nullptr);

    EXPECT_FALSE(registry->is_sound_blocked(4));
    // Playing marks the id, and the mark blocks it until clear_sound_flags is called. Sound 9 is
    // marked as well, but its play_inf_per_frame key makes the mark count for nothing.
    registry->flag_sound_played(4);
    EXPECT_TRUE(registry->is_sound_blocked(4)) << "once per frame";
    registry->flag_sound_played(9);
    EXPECT_FALSE(registry->is_sound_blocked(9)) << "no limit";
    registry->clear_sound_flags();
    EXPECT_FALSE(registry->is_sound_blocked(4)) << "a new frame";
    // An id without an entry counts as blocked. 0 and 5 are within the slots but unused, 256 is
    // the first beyond the last slot, and 4000000000 would turn negative if it were converted to a
    // 32-bit int.
    for (unsigned int id : {0u, 5u, 256u, 4000000000u})
        EXPECT_TRUE(registry->is_sound_blocked(id)) << "no entry for " << id;

    // The unload must empty the registry's slot and the sound manager's slot together. Id 4 then
    // answers like one that never had an entry: no instance, and blocked.
    registry->unload_group("root/game");
    EXPECT_EQ(registry->get_sound_instance(4), nullptr);
    EXPECT_FALSE(sounds().IsSoundLoaded(4));
    EXPECT_TRUE(registry->is_sound_blocked(4));
    EXPECT_EQ(registry->get_max_sound_id(), 9) << "never lowered";
    EXPECT_EQ(logged(), "");
}

TEST_F(resource_registry_test, a_bad_sound_id_is_logged_and_touches_no_slot) {
    // 256 is the first id past the last slot, -1 the first below 0, and 1000 lies well outside.
    // The init group fills slots 0 and 255, the two ends, where a wrongly clamped or wrapped id
    // would do its damage.
    for (int id : {256, -1, 1000}) {
        auto registry = open({{"init", {sound_entry("snd/b", 0), sound_entry("snd/b2", 255)}},
                              {"game", {sound_entry("snd/a", id)}}});
        // The sound file may be written after the registry is opened, because sounds are read
        // during the precache that follows.
        write_sound("snd/b2");
        registry->precache_group("root/init");
        registry->precache_group("root/game");
        EXPECT_NE(logged().find("Sound: snd/a in resource: root/game/0 have invalid id.\n"), std::string::npos) << id;
        EXPECT_EQ(loaded_named(*registry, "snd/a")->m_object, nullptr);
        // The rejected entry is still recorded under game, so unloading it must not free a slot on
        // its behalf; both end slots have to keep their sounds.
        registry->unload_group("root/game");
        EXPECT_TRUE(sounds().IsSoundLoaded(0) && sounds().IsSoundLoaded(255)) << id;
        EXPECT_NE(registry->get_sound_instance(0), nullptr);
        EXPECT_NE(registry->get_sound_instance(255), nullptr);
        EXPECT_EQ(registry->get_max_sound_id(), 255);
    }
}

// A second entry with an id already in use must not break the first: it takes none of the id's
// slots, and giving it back releases nothing of the first's sound.
TEST_F(resource_registry_test, a_duplicate_sound_id_leaves_the_first_entry_intact) {
    auto registry = open({{"init", {sound_entry("snd/a", 3)}}, {"game", {sound_entry("snd/b", 3, "play_inf_per_frame=\"1\"")}}});
    registry->precache_group("root/init");
    registry->precache_group("root/game");
    EXPECT_EQ(logged(), "ERROR: Sound id already in use: snd/b in resource: root/game/0, may be duplicate id.\n");
    Sexy::SoundInstance* first = loaded_named(*registry, "snd/a")->get_sound();
    ASSERT_NE(first, nullptr);
    // The second entry is recorded without an object, so it owns nothing in slot 3.
    EXPECT_EQ(loaded_named(*registry, "snd/b")->m_object, nullptr);

    // The second entry asked for unlimited plays. Had its key reached the shared id, sound 3 would
    // not be blocked after being played.
    registry->flag_sound_played(3);
    EXPECT_TRUE(registry->is_sound_blocked(3)) << "the first entry's once-per-frame limit holds";
    registry->clear_sound_flags();

    // Gives back the second entry while the first is loaded. Instance, manager slot and limit of
    // id 3 must all still belong to the first.
    registry->unload_group("root/game");
    EXPECT_EQ(registry->get_sound_instance(3), first);
    EXPECT_TRUE(sounds().IsSoundLoaded(3));
    EXPECT_FALSE(registry->is_sound_blocked(3));
    EXPECT_TRUE(first->Play(false, false)) << "the first entry still plays";

    // A sound whose file failed holds its id until a later entry of that id loads; giving the
    // failed one back then leaves the later one alone.
    auto other = open({{"init", {sound_entry("snd/missing", 6)}}, {"game", {sound_entry("snd/a", 6)}}});
    // The order is the point here: the failed sound takes id 6 first, the working one then takes
    // it over, and the unload comes last. If the unload cleared the slot by id alone, it would
    // remove the working sound.
    other->precache_group("root/init");
    other->precache_group("root/game");
    other->unload_group("root/init");
    ASSERT_NE(other->get_sound_instance(6), nullptr);
    EXPECT_TRUE(sounds().IsSoundLoaded(6));
    EXPECT_FALSE(other->is_sound_blocked(6));
}

TEST_F(resource_registry_test, sound_failures_are_logged_and_the_entry_recorded_without_object) {
    auto registry = open({{"game", {sound_entry("snd/missing", 7)}}});
    registry->precache_group("root/game");
    EXPECT_EQ(logged(), "ERROR: Can't load sound: snd/missing in resource: root/game/0\n");
    const resource_entry* entry = loaded_named(*registry, "snd/missing");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_object, nullptr);
    EXPECT_EQ(registry->get_sound_instance(7), nullptr);
    // An id whose sound failed differs from an id with no entry: it is not blocked, yet its
    // instance is null. A caller that passes the block check must still test the instance.
    EXPECT_FALSE(registry->is_sound_blocked(7)) << "the id has an entry, which plays nothing";
    // The failed sound has id 7, but the highest id does not move until a sound loads.
    EXPECT_EQ(registry->get_max_sound_id(), 0);
}

TEST_F(resource_registry_test, the_destructor_gives_back_every_reference_and_every_sound) {
    // The count is taken before the registry exists and compared after the inner block has
    // destroyed it, so anything the registry fails to free shows as a difference.
    const uint32_t before = allocated_bytes;
    {
        auto registry = open({{"init", {image_entry("img/a.png"), sound_entry("snd/a", 2)}},
                              {"on_demand", {image_entry("img/c.png"), image_entry("img/c.png")}},
                              {"game", {font_entry("font/good.txt"), image_entry("img/a.png")}}});
        registry->precache_group("root/init");
        registry->declare_group("root/on_demand");
        registry->precache_group("root/game");
        // These references are dropped on purpose. Nobody releases them, so the destructor has to
        // free each entry whatever its count.
        for (int i = 0; i < 3; ++i) {
            registry->find("img/a.png");
            registry->find("img/c.png");
        }
        // One reference from init, one from game and three from the finds make 5. Image c is also
        // found three times, but its declaration counts only the two declarations.
        EXPECT_EQ(loaded_named(*registry, "img/a.png")->m_ref_count, 5);
        EXPECT_EQ(registry->get_declared().head()->entry.m_ref_count, 2) << "declared twice";
        EXPECT_GT(allocated_bytes, before);
    }
    EXPECT_EQ(allocated_bytes, before) << "every string and the tree are freed";
    EXPECT_FALSE(sounds().IsSoundLoaded(2));
}

TEST_F(resource_registry_test, malformed_resource_lists_give_an_error_and_no_crash) {
    // One broken list and a piece of the message it must cause. The message is searched for as a
    // part of the report, so other lines may appear beside it.
    struct malformed_case {
        const char* what;
        std::string file;       // the resources file; empty: there is none
        std::string expected;   // in the log or in a popup
    };
    const std::string header = "<?xml version=\"1.0\"?>\n";
    // The cases run from files that are no usable XML, through entries with missing names or bad
    // ids, to keys that name a file of the wrong kind. A stray closing tag is the mildest: it is
    // skipped with a log line.
    const malformed_case cases[] = {
        {"no file", "", "Error, xml file 'content/resources.xml' invalid"},
        {"not XML", "resources", "Error, xml file 'content/resources.xml' invalid"},
        {"no header", "<root><game resource_qty=\"1\"><0 name=\"img/a.png\" type=\"1\"/></game></root>",
         "Error, xml file 'content/resources.xml' invalid"},
        {"closes more than it opens (read, the stray closing skipped)",
         header + "<root><game resource_qty=\"1\"><0 name=\"img/a.png\" type=\"1\"/></game></root></root>",
         "XML closing tag without an open element ignored in file: content/resources.xml\n"},
        {"nested too deep", header + repeated("<a>", 2100), "Error, xml file 'content/resources.xml' invalid"},
        {"sound id is text", resources_xml({{"game", {"name=\"snd/x\" type=\"3\" id=\"loud\""}}}),
         "Can't load sound: snd/x in resource: root/game/0\n"},
        {"huge sound id", resources_xml({{"game", {sound_entry("snd/a", 1 << 30)}}}), "have invalid id.\n"},
        {"sound without name", resources_xml({{"game", {"type=\"3\" id=\"1\""}}}), "Resource without name: root/game/0\n"},
        {"image without name", resources_xml({{"on_demand", {"type=\"1\""}}, {"game", {"name=\"\" type=\"1\""}}}),
         "Resource without name: root/game/0\n"},
        {"font without name", resources_xml({{"game", {"type=\"2\""}}}), "Resource without name: root/game/0\n"},
        {"font that is an image", resources_xml({{"game", {font_entry("img/a.png")}}}),
         "Can't load font: img/a.png in resource: root/game/0"},
        {"alpha image that is a font", resources_xml({{"game", {image_entry("img/a.png", "alpha_image=\"font/bad.txt\"")}}}),
         "Can't load alpha image: font/bad.txt"},
        {"two ids on one sound", resources_xml({{"game", {sound_entry("snd/a", 1), sound_entry("snd/b", 1)}}}),
         "Sound id already in use: snd/b"},
        {"particle file missing", resources_xml({{"game", {particle_entry("ps/none.ps")}}}), "Can't open ps info file: ps/none.ps"},
        {"particle file that is an image", resources_xml({{"game", {particle_entry("img/a.png")}}}), "Ps info file"},
        {"particle template without name", resources_xml({{"init", {particle_entry("")}}, {"game", {"type=\"4\""}}}),
         "Can't create reference particle system:  in resource: root/game/0"},
        {"more entries counted than written", header + "<root><game resource_qty=\"3\"><0 name=\"snd/a\" type=\"3\" id=\"300\"/></game></root>",
         "have invalid id.\n"},
    };
    for (const malformed_case& c : cases) {
        // Removes the list of the case before, so that an empty text really means that there is no
        // file.
        std::filesystem::remove(m_root / resources_file);
        if (!c.file.empty())
            write_text(resources_file, c.file);
        // Log and popups keep growing through the loop. Their sizes are noted here so that the
        // search below sees only what this case added, and an earlier message cannot satisfy it.
        const size_t log_start = logged().size();
        const size_t popup_start = popups().size();
        {
            // Every case goes through loading, declaring, finding, releasing and unloading, even
            // where the list has none of these groups. A find that fails hands null to release,
            // which has to accept it. The inner block ends the registry before the report is
            // collected, so its destructor runs as part of the case.
            resource_registry registry(m_app.get(), resources_file);
            registry.precache_group("root/init");
            registry.precache_group("root/title");
            registry.declare_group("root/on_demand");
            registry.precache_group("root/game");
            for (const char* name : {"img/a.png", "snd/a", "", "font/bad.txt"})
                registry.release(registry.find(name));
            registry.unload_group("root/game");
            registry.unload_group("root/title");
        }
        std::string reported = logged().substr(log_start);
        const std::vector<std::string> shown = popups();
        // Some errors go to the log and others to a popup, so both are joined before the search.
        for (size_t i = popup_start; i < shown.size(); ++i)
            reported += shown[i] + "\n";
        EXPECT_NE(reported.find(c.expected), std::string::npos) << c.what << ": " << reported;
    }
}

TEST_F(resource_registry_test, an_image_carries_an_animation_made_from_its_keys) {
    auto registry = open({{"game",
                           {image_entry("img/a.png", "rows=\"2\" cols=\"2\" anim_type=\"2\" anim_speed=\"0.5\" time_shift=\"3\" "
                                                     "anim_speed_sx=\"1\" anim_speed_sy=\"2\" anim_speed_mx=\"7.9\" "
                                                     "anim_speed_my=\"-4.5\" anim_speed_r=\"0.25\" anim_rx=\"6\" anim_ry=\"8\""),
                            image_entry("img/b.png")}}});
    registry->precache_group("root/game");
    anim* animation = loaded_named(*registry, "img/a.png")->m_anim;
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->get_type(), 2);
    EXPECT_FLOAT_EQ(animation->get_speed(), 0.5f);
    EXPECT_FLOAT_EQ(animation->get_time_shift(), 3.0f);
    // Fractions are cut towards zero: 7.9 gives 7 and -4.5 gives -4, not -5.
    EXPECT_EQ(animation->get_max_x(), 7);
    EXPECT_EQ(animation->get_max_y(), -4);
    EXPECT_EQ(animation->get_rx(), 6);
    EXPECT_EQ(animation->get_ry(), 8);
    // The time shift is added before the speed is applied: 3 + 3 = 6 units at 0.5 gives cel 3, the
    // last of the 2 by 2 grid. The angle below works alike: (1 + 3) * 0.25 = 1.
    EXPECT_EQ(animation->get_frame(3.0f), 3) << "once forward over 4 cels at half a cel per unit, 6 units in";
    EXPECT_FLOAT_EQ(animation->get_angle(1.0f), 1.0f) << "0.25 radians per unit, 4 units in";

    // An image without animation keys still gets an animation object, of type 0 and speed 1.
    const anim* plain = loaded_named(*registry, "img/b.png")->m_anim;
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->get_type(), 0);
    EXPECT_FLOAT_EQ(plain->get_speed(), 1.0f) << "no speed counts as 1";
}

TEST_F(resource_registry_test, particle_templates_stay_stopped_and_kept_in_the_manager_while_their_entry_lives) {
    write_particles("ps/spark.ps", particle_head());
    const std::string settings = "custom_render=\"1\" render_layer=\"1\" upd_timing=\"1\" par_play=\"1\" par_play_mode=\"1\" "
                                 "par_sx=\"5\" par_sy=\"-3\"";
    auto registry = open({{"init", {particle_entry("ps/none.ps")}},
                          {"game", {particle_entry("ps/spark.ps", settings), particle_entry("")}}});
    particle_manager& manager = *m_app->get_particle_manager();
    registry->precache_group("root/init");
    registry->precache_group("root/game");

    const resource_entry* spark = loaded_named(*registry, "ps/spark.ps");
    const particle_system* reference = spark->get_particle_system();
    ASSERT_NE(reference, nullptr);
    // A copy of the reference is kept so that the manager can be asked about the template after
    // its entry is gone; the entry and the raw pointer must not be used by then.
    const ps_ref noted = spark->m_reference;
    EXPECT_EQ(noted.get(), reference);
    EXPECT_TRUE(manager.contains(noted));
    EXPECT_EQ(reference->m_keep, 1);
    EXPECT_EQ(reference->m_emitter_age, particle_system::age_stopped);
    EXPECT_EQ(reference->get_live_count(), 0);
    EXPECT_EQ(reference->m_custom_render, 1) << "copies take the entry's drawing and timing from the template";
    EXPECT_EQ(reference->m_render_layer, 1);
    EXPECT_EQ(reference->m_upd_timing, 1);
    EXPECT_TRUE(spark->m_custom_render && spark->m_par_play);
    EXPECT_EQ(spark->m_par_play_mode, 1);
    EXPECT_EQ(spark->m_par_sx, 5);
    EXPECT_EQ(spark->m_par_sy, -3);
    // The entry has no key for a sound, which is recorded as -1 because 0 is a valid sound id.
    EXPECT_EQ(spark->m_sound_id, -1);

    EXPECT_NE(loaded_named(*registry, "ps/none.ps")->get_particle_system(), nullptr)
        << "an unreadable file still gives a system, reported by the system itself";
    // The entry without a name is recorded but has no template, unlike the one whose file is
    // missing.
    EXPECT_EQ(loaded_named(*registry, "")->m_object, nullptr);
    EXPECT_EQ(popups(), std::vector<std::string>{"Can't create reference particle system:  in resource: root/game/1"});

    // About 3.3 seconds in steps of 1/30, run through both update timings because the templates
    // may belong to either. The two that exist, none.ps and spark.ps, must survive it although
    // they are stopped and have no live particles.
    for (int i = 0; i < 100; ++i) {
        manager.update_timing_0(1.0f / 30.0f);
        manager.update_timing_1(1.0f / 30.0f);
    }
    EXPECT_EQ(manager.get_qty(), 2) << "templates are kept";
    registry->unload_group("root/game");
    EXPECT_FALSE(manager.contains(noted));
    EXPECT_EQ(manager.get_qty(), 1);
    // The init group was never unloaded, so its template is still in the manager until the
    // registry is destroyed.
    registry.reset();
    EXPECT_EQ(manager.get_qty(), 0) << "the destructor gives the other template back";

    // A manager that holds all it can makes no template.
    while (manager.get_qty() < particle_manager::max_systems)
        ASSERT_NE(manager.create("ps/spark.ps", 0.0f, 0.0f), nullptr);
    // The manager is now full, so a valid particle file ends like the entry without a name:
    // recorded, a null object and a popup. Code that uses a template therefore has to check for
    // null even when the file is good.
    registry = open({{"game", {particle_entry("ps/spark.ps")}}});
    registry->precache_group("root/game");
    EXPECT_EQ(loaded_named(*registry, "ps/spark.ps")->m_object, nullptr);
    EXPECT_EQ(popups().back(), "Can't create reference particle system: ps/spark.ps in resource: root/game/0");
}
