// The game widget over the installation the build lays out: a headless application in the
// installation folder with the game's resources loaded, the real interface made from the
// installed "content/gui.xml", the installed level files, and a profile file of its own in a
// private folder. The field classes are the recording doubles of game_fixtures.h, so a test sees
// which level a press loaded and what it asked of the field.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <filesystem>
#include <functional>

#include "foundation/particles/particle_host.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/resources/resource_registry.h"
#include "game_fixtures.h"
#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/interface/gui_group.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"
#include "shell_fixtures.h"

namespace installed_game_fixtures {

// The profile file of the tests: one player, Ada, whose next level is `next_level`.
inline std::string one_player(const std::string& next_level) {
    return "<?xml version=\"1.0\"?>\n<root user_qty=\"1\" last_user=\"0\">\n  <user_0 name=\"Ada\" sfx_volume=\"1\" mus_volume=\"1\" next_level=\"" +
           next_level + "\"/>\n</root>\n";
}

class installed_game_test : public ::testing::Test {
protected:
    void SetUp() override {
        game_fixtures::calls.clear();
        game_fixtures::next_field = {};
        Sexy::game::set_field_maker(Sexy::game::match3_class, game_fixtures::make_match3);
        Sexy::game::set_field_maker(Sexy::game::memory_class, game_fixtures::make_memory);
    }
    void TearDown() override {
        m_app.reset();
        set_particle_host({});
        release_particle_textures();
        m_log.reset();
        m_start.reset();
        Sexy::game::set_field_maker(Sexy::game::match3_class, nullptr);
        Sexy::game::set_field_maker(Sexy::game::memory_class, nullptr);
        // The tests' profiles live in their own folder: the installation keeps only its template.
        for (const auto& entry : std::filesystem::directory_iterator(VELMORA_INSTALL_DIR "/save"))
            EXPECT_EQ(entry.path().filename(), "user.xml") << "a test wrote into the installation";
    }

    // Starts the application in the installation with the profiles of `profile_text` (none when
    // empty) and hands over to the game widget, as the end of loading does, after `before_game`.
    Sexy::game* start(const std::string& profile_text, const std::function<void()>& before_game = {}) {
        m_start = std::make_unique<shell_fixtures::program_start>(
            VELMORA_INSTALL_DIR, std::vector<std::string>{"--headless", "--root", VELMORA_INSTALL_DIR});
        set_coding_flag(1);   // the build lays out a plain installation
        m_log = std::make_unique<fixtures::log_capture>();
        m_app = std::make_unique<Sexy::app>();
        EXPECT_TRUE(m_app->Init());
        set_particle_host({[app = m_app.get()](const std::string& name) { return app->GetImage(name); },
                           [] { return false; }});
        m_app->set_particle_manager(new particle_manager(30.0f));
        auto* registry = new resource_registry(m_app.get(), "content/resources.xml");
        m_app->set_resource_registry(registry);
        registry->precache_group("root/init");
        registry->start_precache("root/game");
        while (registry->precache_step()) {
        }
        if (!profile_text.empty())
            fixtures::write_file(std::filesystem::path(m_profiles.path()) / "user.xml", profile_text);
        const std::string profiles = m_profiles.path() + "/user.xml";
        m_app->set_profile_manager(
            new profile_manager(m_app.get(), profiles.c_str(), "content/artifact.xml", 1.0f, 1.0f));
        if (before_game)
            before_game();
        m_app->start_game();
        return m_app->get_game();
    }

    Sexy::game* game() const { return m_app->get_game(); }
    gui* ui() const { return game()->get_gui(); }
    user_profile* user() const { return m_app->get_profile_manager()->get_user(0); }
    game_fixtures::recording_field* field() const {
        return dynamic_cast<game_fixtures::recording_field*>(game()->get_field());
    }
    // Makes `group` the only shown group and the current one, faded in to `fade`.
    void open(int group, float fade = 1.0f) {
        for (int g = 0; g < ui()->get_group_qty(); ++g) {
            ui()->set_group_disabled(g, true);
            ui()->set_group_visible(g, false);
        }
        ui()->set_group_visible(group, true);
        ui()->set_group_disabled(group, false);
        set_fade(group, fade);
    }
    void set_fade(int group, float fade) { const_cast<gui_group*>(ui()->get_group_info(group))->fade = fade; }
    bool shown(int group) const {
        const gui_group* info = ui()->get_group_info(group);
        return info && info->showing;
    }
    std::string log() const { return m_log ? m_log->text() : ""; }
    // Writes the screen as it stands into `file`, a PNG kept for a person to look at.
    void save_screen(const std::filesystem::path& file) const {
        const Sexy::MemoryImage& screen = m_app->GetScreenImage();
        ImageLib::Image png;
        png.mWidth = screen.GetWidth();
        png.mHeight = screen.GetHeight();
        png.mBits.assign(screen.GetBits(), screen.GetBits() + png.mWidth * png.mHeight);
        EXPECT_TRUE(ImageLib::SavePng(png, file.string()));
    }

    fixtures::temp_dir m_profiles;
    std::unique_ptr<shell_fixtures::program_start> m_start;
    std::unique_ptr<fixtures::log_capture> m_log;
    std::unique_ptr<Sexy::app> m_app;
};

} // namespace installed_game_fixtures
