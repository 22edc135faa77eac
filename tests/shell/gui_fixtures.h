// Fixtures of the interface tests: a host whose resources count their references and whose
// particle effects, sounds and music calls are recorded; a game listener that records what the
// automatic actions ask of it; and a test base that writes an interface file into a fresh folder,
// loads it into an interface inside a headless widget manager and, at the end, tears it down and
// checks that every resource was given back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/animation/anim.h"
#include "foundation/resources/data_file.h"
#include "foundation/resources/resource_entry.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/widgets/WidgetManager.h"
#include "platform/app/win.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_host.h"
#include "shell/interface/gui_listener.h"
#include "tests/foundation/foundation_fixtures.h"
#include "tests/platform/widget_test_support.h"

namespace gui_fixtures {

// A resource of the fake registry: the entry the interface holds, with the objects it points to.
struct fake_resource {
    resource_entry entry;                    // m_ref_count counts the holders
    std::string name;
    bool available = true;                   // false: find no longer finds it
    std::unique_ptr<Sexy::MemoryImage> image;
    std::unique_ptr<anim> animation;
    std::unique_ptr<Sexy::Font> font;
    bool endless = false;                    // particle systems: their effects run until stopped
};

// An effect that the fake particle manager runs.
struct fake_ps {
    std::string templ;
    float x = 0, y = 0;
    bool kept = false;
    bool stopped = false;
    bool killed = false;
    bool dragged = false;
    bool running = true;                     // still held by the manager
};

class fake_host : public gui_host {
public:
    // Resources.
    // An image of w x h pixels in a grid of cels, with its animation.
    fake_resource& add_image(const std::string& name, int w, int h, int rows = 1, int cols = 1) {
        fake_resource& r = add(name, resource_image);
        r.image = std::make_unique<Sexy::MemoryImage>(w, h);
        r.image->mNumRows = rows;
        r.image->mNumCols = cols;
        r.animation = std::make_unique<anim>(r.image.get());
        r.entry.m_object = r.image.get();
        r.entry.m_anim = r.animation.get();
        return r;
    }
    fake_resource& add_font(const std::string& name, int height) {
        fake_resource& r = add(name, resource_font);
        r.font = std::make_unique<widget_test::BoxFont>(4, height - 2, height, height + 2);
        return r;
    }
    fake_resource& add_ps(const std::string& name, bool endless = false, int sx = 0, int sy = 0) {
        fake_resource& r = add(name, resource_particles);
        r.endless = endless;
        r.entry.m_par_sx = sx;
        r.entry.m_par_sy = sy;
        return r;
    }
    fake_resource& resource(const std::string& name) { return *m_resources.at(name); }
    int refs(const std::string& name) const { return m_resources.at(name)->entry.m_ref_count; }
    // Resources some holder has not given back, by name.
    std::vector<std::string> held() const {
        std::vector<std::string> names;
        for (const auto& [name, r] : m_resources)
            if (r->entry.m_ref_count != 0)
                names.push_back(name + " x" + std::to_string(r->entry.m_ref_count));
        return names;
    }
    // The record of an entry this host handed out; null for any other.
    const fake_resource* record(const resource_entry* entry) const {
        for (const auto& [name, r] : m_resources)
            if (&r->entry == entry)
                return r.get();
        return nullptr;
    }

    resource_entry* find_resource(const char* name) override {
        if (!name)
            return nullptr;
        const auto found = m_resources.find(name);
        if (found == m_resources.end() || !found->second->available)
            return nullptr;
        ++found->second->entry.m_ref_count;
        return &found->second->entry;
    }
    void release_resource(resource_entry* entry) override {
        if (!entry)
            return;
        const fake_resource* r = record(entry);
        if (!r) {
            ADD_FAILURE() << "a release of an entry no find gave";
            return;
        }
        releases.push_back(r->name);
        if (--entry->m_ref_count < 0)
            ADD_FAILURE() << r->name << " released more often than found";
    }
    Sexy::Image* get_image(const resource_entry* entry) const override {
        return entry ? entry->get_image() : nullptr;
    }
    Sexy::Font* get_font(const resource_entry* entry) const override {
        const fake_resource* r = record(entry);
        return r ? r->font.get() : nullptr;
    }
    anim* get_anim(const resource_entry* entry) const override { return entry ? entry->m_anim : nullptr; }
    int get_ps_offset_x(const resource_entry* entry) const override { return entry ? entry->m_par_sx : 0; }
    int get_ps_offset_y(const resource_entry* entry) const override { return entry ? entry->m_par_sy : 0; }

    const char* get_text(const char* id) const override {
        if (!id)
            return "";
        const auto found = texts.find(id);
        return found != texts.end() ? found->second.c_str() : "";
    }

    float get_game_time() const override { return game_time; }
    void set_game_speed(float speed) override { game_speed = speed; }

    void play_music(const char* track) override {
        if (!track || !*track || music == track)
            return;
        music = track;
        music_started.push_back(track);
    }
    const char* get_music_track() const override { return music.c_str(); }

    void apply_cursors() override { ++cursor_applications; }
    int get_cursor_set() const override { return cursor_set; }
    int get_window_width() const override { return 800; }
    int get_window_height() const override { return 600; }
    bool apply_user_settings() override {
        ++settings_applied;
        return true;
    }

    void play_sound(int id, int extra_repeats, bool looped) override {
        sounds.push_back("play " + std::to_string(id) + " +" + std::to_string(extra_repeats) +
                         (looped ? " looped" : ""));
        if (looped)
            playing[id] = true;
    }
    void stop_sound(int id) override {
        sounds.push_back("stop " + std::to_string(id));
        playing[id] = false;
    }
    bool is_sound_playing(int id) const override {
        const auto found = playing.find(id);
        return found != playing.end() && found->second;
    }
    void set_sound_volume(int id, float volume) override { volumes[id] = volume; }

    ps_ref start_particle_effect(resource_entry* entry, float x, float y, bool keep) override {
        if (!entry)
            return ps_ref();
        const fake_resource* r = record(entry);
        auto ps = std::make_unique<fake_ps>();
        ps->templ = r->name;
        ps->x = x + float(entry->m_par_sx);
        ps->y = y + float(entry->m_par_sy);
        ps->kept = keep;
        fake_ps* started = ps.get();
        systems.push_back(std::move(ps));
        return keep || r->endless ? ps_ref(handle(started), 1) : ps_ref();
    }
    bool is_ps_running(const ps_ref& system) const override {
        const fake_ps* ps = find_ps(system.get());
        return ps && ps->running;
    }
    void remove_ps(const ps_ref& system) override {
        if (is_ps_running(system))
            ps_of(system.get()).running = false;
    }
    void stop_ps(particle_system* system, bool kill) override {
        ps_of(system).stopped = true;
        ps_of(system).killed = ps_of(system).killed || kill;
    }
    void set_ps_kept(particle_system* system, bool kept) override { ps_of(system).kept = kept; }
    void move_ps(particle_system* system, float x, float y, bool drag) override {
        ps_of(system).x = x;
        ps_of(system).y = y;
        ps_of(system).dragged = drag;
    }
    void draw_ps(particle_system* system, Sexy::Graphics*) override { ++ps_draws[&ps_of(system)]; }

    // The effects started from a template, oldest first.
    std::vector<fake_ps*> started(const std::string& templ) const {
        std::vector<fake_ps*> found;
        for (const auto& ps : systems)
            if (ps->templ == templ)
                found.push_back(ps.get());
        return found;
    }
    // The interface only hands a system back to its host, never looks into it: the fake's record
    // serves as the system, in disguise.
    static particle_system* handle(fake_ps* ps) { return reinterpret_cast<particle_system*>(ps); }

    std::map<std::string, std::string> texts;
    float game_time = 60000.0f;
    float game_speed = 1.0f;
    std::string music;
    std::vector<std::string> music_started;
    int cursor_applications = 0;
    int cursor_set = 0;
    int settings_applied = 0;
    std::vector<std::string> sounds;
    std::map<int, bool> playing;
    std::map<int, float> volumes;
    std::vector<std::string> releases;
    std::vector<std::unique_ptr<fake_ps>> systems;
    std::map<const fake_ps*, int> ps_draws;

private:
    fake_resource& add(const std::string& name, resource_type type) {
        auto& slot = m_resources[name];
        slot = std::make_unique<fake_resource>();
        slot->name = name;
        slot->entry.m_type = type;
        return *slot;
    }
    const fake_ps* find_ps(const particle_system* system) const {
        for (const auto& ps : systems)
            if (handle(ps.get()) == system)
                return ps.get();
        return nullptr;
    }
    fake_ps& ps_of(particle_system* system) {
        const fake_ps* ps = find_ps(system);
        if (!ps || !ps->running)
            ADD_FAILURE() << "a call on a particle system the manager does not hold";
        static fake_ps nowhere;
        return ps ? const_cast<fake_ps&>(*ps) : nowhere;
    }
    std::map<std::string, std::unique_ptr<fake_resource>> m_resources;
};

class fake_game : public gui_listener {
public:
    int get_pending_group() override { return pending_group; }
    void set_pending_group(int group) override { pending_group = group; }
    bool load_next_level() override {
        calls.push_back("load_next_level");
        return loads;
    }
    bool has_field() const override { return field; }
    bool get_field_activate_map() const override { return activate_map; }
    bool check_hiscore() override {
        calls.push_back("check_hiscore");
        return false;
    }

    int pending_group = -1;
    bool loads = true;   // load_next_level's answer
    bool field = true;
    bool activate_map = false;
    std::vector<std::string> calls;
};

// An interface file: the attributes of root and its child elements.
inline std::string gui_file(const std::string& root_attributes, const std::string& children) {
    return "<?xml version=\"1.0\"?>\n<root " + root_attributes + ">\n" + children + "</root>\n";
}

// A test with a headless widget manager, a fake host and game, a captured log and a tick count
// of its own; load() builds the interface from a file.
class gui_test : public ::testing::Test {
protected:
    void SetUp() override {
        coding_flag = 1;   // the test files are plain
        win::set_tick_source([this] { return ticks; });
    }
    void TearDown() override {
        unload();
        EXPECT_EQ(manager.GetWidgets().size(), 0u) << "widgets left in the manager";
        EXPECT_TRUE(host.held().empty()) << "resources not given back: " << ::testing::PrintToString(host.held());
        win::set_tick_source({});
        coding_flag = 0;
    }

    // Writes the file, makes the interface and adds it to the manager, which reads the file.
    gui& load(const std::string& text, gui_listener* listener = nullptr) {
        fixtures::write_file(m_folder / "gui.xml", text);
        interface = std::make_unique<gui>(&host, listener ? listener : &game, (m_folder / "gui.xml").c_str());
        manager.AddWidget(interface.get());
        return *interface;
    }
    void unload() {
        if (!interface)
            return;
        manager.RemoveWidget(interface.get());
        interface.reset();
    }
    // Runs frames of `steps` update steps each, the game clock advancing with them.
    void frames(int count, float steps = 1.0f) {
        for (int i = 0; i < count; ++i) {
            host.game_time += steps;
            interface->UpdateF(steps);
        }
    }
    std::string folder_path(const std::string& name) const { return m_folder / name; }

    fake_host host;
    fake_game game;
    uint32_t ticks = 1000000;
    fixtures::log_capture log;
    Sexy::WidgetManager manager{nullptr};
    std::unique_ptr<gui> interface;

private:
    fixtures::temp_dir m_folder;
};

} // namespace gui_fixtures
