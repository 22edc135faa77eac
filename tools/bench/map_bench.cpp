// The map of levels, one frame: the installed game (build/install, its real content and
// interface) on the headless backend with the map shown and the hero walking, a flock of birds,
// the flashes and the four clouds in the air. A frame is one pass of the main loop: the game's
// and the interface's updates, the map's lower layer, every widget of group 23, and the overlay
// with the map's upper layer (birds, clouds, frame and texts).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fields/game_field.h"
#include "foundation/resources/data_file.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/app/SexyAppBase.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "shell/map/map_records.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"

#ifndef VELMORA_INSTALL_DIR
#define VELMORA_INSTALL_DIR "install"
#endif

namespace {

// A level that asks for the map, with the walk its file gives, as the match-3 field reads it.
class walking_field : public game_field {
public:
    walking_field(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug)
        : game_field(app, level, common, debug), m_start(level->get_float("root/m_perc_start")),
          m_end(level->get_float("root/m_perc_end")) {}
    bool get_activate_map() override { return m_activate; }
    void reset_activate_map() override { m_activate = false; }
    float get_perc_start() override { return m_start; }
    float get_perc_end() override { return m_end; }
    float get_map_scale() override { return 1.0f; }
    float get_map_start_scale() override { return 1.0f; }

private:
    bool m_activate = true;
    float m_start, m_end;
};

game_field* make_walking_field(Sexy::app* app, const xml_config* level, const xml_config* common, bool debug) {
    return new walking_field(app, level, common, debug);
}

void BM_MapFrame(benchmark::State& state) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "velmora_map_bench";
    std::filesystem::create_directories(home);
    setenv("VELMORA_DOCUMENTS", home.c_str(), 1);
    std::ofstream(home / "user.xml") << "<?xml version=\"1.0\"?>\n<root user_qty=\"1\" last_user=\"0\">\n"
                                        "  <user_0 name=\"Ada\" next_level=\"content/level/level_012.xml\""
                                        " sfx_volume=\"0\" mus_volume=\"0\"/>\n</root>\n";
    std::error_code error;
    std::filesystem::current_path(VELMORA_INSTALL_DIR, error);
    if (error) {
        state.SkipWithError("no installation folder");
        return;
    }
    const char* argv[] = {"bench", "--headless", "--root", "."};
    Sexy::SexyAppBase::SetCommandLine(4, argv);
    set_coding_flag(1);
    Sexy::game::set_field_maker(Sexy::game::match3_class, make_walking_field);
    auto application = std::make_unique<Sexy::app>();
    if (!application->Init()) {
        state.SkipWithError("no headless application");
        return;
    }
    application->set_particle_manager(new particle_manager(30.0f));
    auto* registry = new resource_registry(application.get(), "content/resources.xml");
    application->set_resource_registry(registry);
    registry->precache_group("root/init");
    registry->precache_group("root/game");
    application->set_profile_manager(new profile_manager(application.get(), (home / "user.xml").c_str(),
                                                         "content/artifact.xml", 0.0f, 0.0f));
    application->start_game();
    Sexy::game* game = application->get_game();
    gui* ui = game->get_gui();
    application->RunFrames(5);
    if (!game->load_next_level()) {
        state.SkipWithError("the level does not load");
        return;
    }
    ui->set_group_visible(ui->get_group(), false);
    ui->set_group_disabled(ui->get_group(), true);
    ui->set_group_disabled(Sexy::game::play_group, false);
    application->RunFrames(60);   // the map is shown and faded in
    if (ui->get_group() != Sexy::game::map_group) {
        state.SkipWithError("the map is not shown");
        return;
    }
    profile_manager* profiles = application->get_profile_manager();
    user_profile* player = profiles->get_user(profiles->get_current_user_index());
    int frame = 0;
    for (auto _ : state) {
        // The walk starts again now and then, and a flock is always in the air.
        if (++frame % 200 == 0)
            player->map_walk = 0.0f;
        if (game->get_map_birds()->count() < 9)
            game->spawn_birds(true);
        application->RunFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["birds"] = double(game->get_map_birds()->count());
    state.counters["flashes"] = double(game->get_map_flashes()->count());
    application.reset();
    Sexy::game::set_field_maker(Sexy::game::match3_class, nullptr);
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond);

} // namespace
