// A busy frame of the match-3 game on the real program: the installation's content, the play
// screen with its interface, a full board with a cascade running (a row set off whenever the board
// has come to rest) and the particle manager held at 190 systems (its limit) of the game's own
// effects, or at none; each pass is one main-loop frame at 25 frames a second (four update steps, the draw of
// field, particles and interface, the headless present).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

#include "foundation/coded_data_source.h"
#include "foundation/particle_manager.h"
#include "foundation/particle_system.h"
#include "foundation/ps_ref.h"
#include "foundation/resource_registry.h"
#include "foundation/resource_entry.h"
#include "foundation/user_folders.h"
#include "match3/game_field_match3.h"
#include "platform/HeadlessBackend.h"
#include "shell/app.h"
#include "shell/game.h"
#include "shell/gui.h"
#include "tools/player/tool_level_start.h"

#ifndef VELMORA_INSTALL_DIR
#define VELMORA_INSTALL_DIR "install"
#endif

namespace {

const char* const effects[] = {"content/particle/sparkle.ps", "content/particle/explosion.ps",
                               "content/particle/glow.ps", "content/particle/smoke.ps"};

// The play screen of level 30 (seven colours, stones), its opening over and its board at rest.
game_field_match3* start_level(Sexy::app& app) {
    if (!app.RunUntil([&app] { return tool_menu_ready(app); }, 6000))
        return nullptr;
    if (!start_level_for_tool(app, "Bench", "content/level/level_030.xml"))
        return nullptr;
    Sexy::game* game = app.get_game();
    auto* field = dynamic_cast<game_field_match3*>(game->get_field());
    // A story level opens on the map of levels, where the hero walks to it; the board comes at once.
    if (field)
        field->reset_activate_map();
    auto resting = [field] {
        return field && field->is_establishing_done() && !field->is_any_cell_in_motion() && !field->is_any_cell_activated();
    };
    if (!app.RunUntil(resting, 3000))
        return nullptr;
    // No other screen may still be drawn over the board, or the frame measured is not the game's.
    const gui* ui = game->get_gui();
    for (int g = 0; g < ui->get_group_qty(); ++g)
        if (g != Sexy::game::play_group && ui->get_group_fade(g) > 0.0f)
            return nullptr;
    return field;
}

// The bench's own effects as they play, one list per kind. The manager is topped up with the kinds
// that ended, so that each keeps its share of the slots: the glow never ends, and refilling in turn
// would hand it more of them at every turn, making the frame depend on how long the run is.
struct effect_mix {
    std::vector<ps_ref> playing[std::size(effects)];
    int placed = 0;   // effects started, which spreads them over the board
};

// Tops the manager up to `systems` with the game's effects, the kind with the fewest playing first.
void fill_particles(Sexy::app& app, int systems, effect_mix& mix) {
    particle_manager* manager = app.get_particle_manager();
    resource_registry* registry = app.get_resource_registry();
    for (std::vector<ps_ref>& refs : mix.playing)
        std::erase_if(refs, [manager](const ps_ref& ref) { return !manager->contains(ref); });
    while (manager->get_qty() < systems) {
        const auto fewest = std::min_element(std::begin(mix.playing), std::end(mix.playing),
                                             [](const auto& a, const auto& b) { return a.size() < b.size(); });
        resource_entry* entry = registry->find(effects[fewest - std::begin(mix.playing)]);
        const particle_system* source = entry ? entry->get_particle_system() : nullptr;
        const int i = mix.placed++;
        particle_system* made =
            source ? manager->create_from_template(source, float(340 + (i * 37) % 600), float(90 + (i * 53) % 590))
                   : nullptr;
        if (entry)
            registry->release(entry);
        if (!made)
            return;
        fewest->emplace_back(made);
    }
}

// The particles alive in all the manager's systems.
int live_particles(Sexy::app& app) {
    const particle_manager* manager = app.get_particle_manager();
    int live = 0;
    for (int i = 0; i < manager->get_qty(); ++i)
        live += manager->get_system(i)->get_live_count();
    return live;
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
            effect_mix mix;
            int waves = 0;
            auto frame = [&] {
                if (!field->is_any_cell_in_motion() && !field->is_any_cell_activated()) {
                    for (int x = 0; x < field->get_width(); ++x)
                        field->activate_cell(x, waves % 3, false, false);
                    ++waves;
                }
                fill_particles(app, int(state.range(0)), mix);
                app.RunFrames(1);
            };
            // Two seconds first, past the burst of 190 effects started at once: every kind but the
            // glow has ended and been started again by then, so short runs see the same frame as long ones.
            for (int i = 0; i < 50; ++i)
                frame();
            // The particles come and go with the bursts: the count is the mean over the frames timed.
            double particles = 0;
            for (auto _ : state) {
                frame();
                particles += live_particles(app);
            }
            state.counters["systems"] = app.get_particle_manager()->get_qty();
            state.counters["particles"] = particles / double(state.iterations());
            state.counters["waves"] = waves;
            state.counters["glows"] = double(mix.playing[2].size());   // effects[2]
        }
    }
    coded_data_source::uninstall();
    std::filesystem::remove_all(documents);
}
BENCHMARK(BM_Match3Frame)->Arg(0)->Arg(particle_manager::max_systems)->Unit(benchmark::kMillisecond);

} // namespace
