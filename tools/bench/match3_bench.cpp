// A busy frame of the match-3 game on the real program: the installation's content, the play
// screen with its interface, a full board with a cascade running (a row set off whenever the board
// has come to rest) and the particle manager held at 190 systems (its limit) of the game's own
// effects, or at none; each pass is one main-loop frame at 25 frames a second (four update steps, the draw of
// field, particles and interface, the headless present).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "foundation/coded_data_source.h"
#include "foundation/particle_manager.h"
#include "foundation/particle_system.h"
#include "foundation/resource_registry.h"
#include "foundation/resource_entry.h"
#include "foundation/user_folders.h"
#include "match3/game_field_match3.h"
#include "platform/HeadlessBackend.h"
#include "shell/app.h"
#include "shell/game.h"
#include "shell/gui.h"
#include "shell/profile_manager.h"

#ifndef VELMORA_INSTALL_DIR
#define VELMORA_INSTALL_DIR "install"
#endif

namespace {

const char* const effects[] = {"content/particle/sparkle.ps", "content/particle/explosion.ps",
                               "content/particle/glow.ps", "content/particle/smoke.ps"};

// The play screen of level 30 (seven colours, stones), its opening over and its board at rest.
game_field_match3* start_level(Sexy::app& app) {
    auto menu = [&app] {
        gui* ui = app.get_game() ? app.get_game()->get_gui() : nullptr;
        return ui && (ui->get_group() == 0 || ui->get_group() == Sexy::game::name_entry_group);
    };
    if (!app.RunUntil(menu, 6000))
        return nullptr;
    const char* file = "content/level/level_030.xml";
    app.get_profile_manager()->add_user("Bench", file);
    app.get_profile_manager()->select_user(app.get_profile_manager()->get_user_qty() - 1, true);
    Sexy::game* game = app.get_game();
    if (!game->load_level(file, false, false))
        return nullptr;
    gui* ui = game->get_gui();
    for (int g = 0; g < ui->get_group_qty(); ++g) {
        if (g != Sexy::game::play_group && ui->get_group_fade(g) > 0.0f) {
            ui->set_group_visible(g, false);
            ui->set_group_disabled(g, true);
        }
    }
    ui->set_group_disabled(Sexy::game::play_group, false);
    auto* field = dynamic_cast<game_field_match3*>(game->get_field());
    // A story level opens on the map of levels, where the hero walks to it; the board comes at once.
    if (field)
        field->reset_activate_map();
    auto resting = [field] {
        return field && field->is_establishing_done() && !field->is_any_cell_in_motion() && !field->is_any_cell_activated();
    };
    if (!app.RunUntil(resting, 3000))
        return nullptr;
    return field;
}

// Tops the manager up to `systems` with the game's effects, spread over the board.
void fill_particles(Sexy::app& app, int systems, int* next) {
    particle_manager* manager = app.get_particle_manager();
    resource_registry* registry = app.get_resource_registry();
    while (manager->get_qty() < systems) {
        const int i = (*next)++;
        resource_entry* entry = registry->find(effects[i % 4]);
        const particle_system* source = entry ? entry->get_particle_system() : nullptr;
        if (!source || !manager->create_from_template(source, float(340 + (i * 37) % 600), float(90 + (i * 53) % 590)))
            return;
        registry->release(entry);
    }
}

void BM_Match3Frame(benchmark::State& state) {
    std::filesystem::current_path(VELMORA_INSTALL_DIR);
    char documents[] = "/tmp/velmora_bench_XXXXXX";
    if (!mkdtemp(documents)) {
        state.SkipWithError("no profile folder");
        return;
    }
    setenv("XDG_DOCUMENTS_DIR", documents, 1);
    const char* arguments[] = {"bench", "--headless", "--root", VELMORA_INSTALL_DIR};
    Sexy::SexyAppBase::SetCommandLine(4, arguments);
    Sexy::game::set_field_maker(Sexy::game::match3_class, game_field_match3::make);
    init_user_folders();
    coded_data_source::install();
    {
        auto backend = std::make_unique<Sexy::HeadlessBackend>();
        backend->mRefreshRate = 25;   // four update steps a frame
        Sexy::app app;
        app.SetBackend(std::move(backend));
        game_field_match3* field = app.Init() ? start_level(app) : nullptr;
        if (!field) {
            state.SkipWithError("the installation's level did not start");
        } else {
            int next = 0, waves = 0;
            for (auto _ : state) {
                if (!field->is_any_cell_in_motion() && !field->is_any_cell_activated()) {
                    for (int x = 0; x < field->get_width(); ++x)
                        field->activate_cell(x, waves % 3, false, false);
                    ++waves;
                }
                fill_particles(app, int(state.range(0)), &next);
                app.RunFrames(1);
            }
            const particle_manager* manager = app.get_particle_manager();
            int live = 0;
            for (int i = 0; i < manager->get_qty(); ++i)
                live += manager->get_system(i)->get_live_count();
            state.counters["systems"] = manager->get_qty();
            state.counters["particles"] = live;
            state.counters["waves"] = waves;
        }
    }
    coded_data_source::uninstall();
    std::filesystem::remove_all(documents);
}
BENCHMARK(BM_Match3Frame)->Arg(0)->Arg(particle_manager::max_systems)->Unit(benchmark::kMillisecond);

} // namespace
