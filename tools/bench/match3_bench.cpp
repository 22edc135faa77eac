// A busy frame of the match-3 game on the real program: the installation's content, the play
// screen with its interface, a full board with a cascade running (a row set off whenever the board
// has come to rest), a lightning bonus set off on the board every few frames so that lightning is
// drawn in every frame, the level's ghosts drifting over the board, the task display with a task
// running, and the particle manager topped up to near its limit of 190 systems with the game's own
// effects, or left to what the board starts; each pass is one main-loop frame at 25 frames a
// second (four update steps, the draw of field, particles and interface, the headless present).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fields/ghost_manager.h"
#include "fields/task.h"
#include "foundation/resources/coded_data_source.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/particles/ps_ref.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/resources/resource_entry.h"
#include "foundation/core/user_folders.h"
#include "foundation/xml/xml_config.h"
#include "match3/game_field_match3.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "shell/app/app.h"
#include "shell/game/game.h"
#include "shell/interface/gui.h"
#include "tools/player/tool_level_start.h"

#ifndef VELMORA_INSTALL_DIR
#define VELMORA_INSTALL_DIR "install"
#endif

namespace {

// Bonus kinds 1 to 4 are the chain, cross, row and column lightnings; the task artifact's type.
constexpr int first_lightning_kind = 1, last_lightning_kind = 4;
constexpr int task_artifact_type = 0;
// A frame at 25 frames a second: four 10-ms update steps, four game-clock units.
constexpr float frame_time = 4.0f;
// Lightning bonuses placed at most before a frame, should the first draw nothing.
constexpr int lightning_tries = 8;
// Slots the bench's effects leave free for the game's own (bursts, ghosts, the task's sparks).
constexpr int game_effect_room = 20;

const char* const effects[] = {"content/particle/sparkle.ps", "content/particle/explosion.ps",
                               "content/particle/glow.ps", "content/particle/smoke.ps"};

// The first story level of the course that holds all the busy frame shows, at the course's most
// colours: stones, ghosts of its own, and a task artifact the level leaves on. Read from the level
// chain, so that the choice follows the course; empty when no level has them all.
struct busy_level {
    std::string file;
    int ghosts = 0;   // the level's stable ghosts at a time
    int task = -1;    // the task its task artifact sets at the artifact's first level
};

busy_level find_busy_level(const char* first) {
    const xml_config common(Sexy::game::common_level_file);
    const xml_config artifacts(common.get_string("root/artifact_config"));
    busy_level best;
    int best_colours = 0;
    std::vector<std::string> seen;
    auto unseen = [&seen](const std::string& file) { return std::find(seen.begin(), seen.end(), file) == seen.end(); };
    for (std::string file = first ? first : ""; !file.empty() && unseen(file);) {
        seen.push_back(file);
        const xml_config level(file.c_str());
        if (!level.is_valid())
            break;
        const int colours = level.get_int("root/brick_qty");
        const int ghosts = level.get_int("root/m_stable_ghost_qty");
        const char* stones = level.get_string("root/m_stone_map");
        int task = -1;
        for (int i = 0; task < 0 && i < artifacts.get_int("root/arti_qty"); ++i) {
            const std::string n = std::to_string(i);
            if (artifacts.get_int(("root/" + n + "/type").c_str()) == task_artifact_type &&
                level.get_int(("root/artifact_disable/" + n).c_str()) == 0)
                task = artifacts.get_int(("root/" + n + "/realize_param_0").c_str());
        }
        const bool story = level.get_int("root/m_class_type") == 0 && level.get_int("root/m_puzzle_mode") == 0;
        if (story && ghosts > 0 && stones && *stones && task >= 0 && colours > best_colours) {
            best = {file, ghosts, task};
            best_colours = colours;
        }
        const char* next = level.get_string("root/m_next_level");
        file = next ? next : "";
    }
    return best;
}

// Whether a screen other than play is drawn over the board.
bool other_screen_shows(const gui& ui) {
    for (int g = 0; g < ui.get_group_qty(); ++g)
        if (g != Sexy::game::play_group && ui.get_group_fade(g) > 0.0f)
            return true;
    return false;
}

// The play screen of the busy level, its opening over and its board at rest.
game_field_match3* start_level(Sexy::app& app, busy_level& chosen) {
    if (!app.RunUntil([&app] { return tool_menu_ready(app); }, 6000))
        return nullptr;
    Sexy::game* game = app.get_game();
    chosen = find_busy_level(game->get_first_level());
    if (chosen.file.empty() || !start_level_for_tool(app, "Bench", chosen.file.c_str()))
        return nullptr;
    auto* field = dynamic_cast<game_field_match3*>(game->get_field());
    // A story level opens on the map of levels, where the hero walks to it; the board comes at once.
    if (field)
        field->reset_activate_map();
    // The new-feature box and the tips the level opens over play are taken as a player takes them.
    auto resting = [&app, field] {
        return !take_box_over_play(app) && field && field->is_establishing_done() && !field->is_any_cell_in_motion() &&
               !field->is_any_cell_activated();
    };
    if (!app.RunUntil(resting, 3000))
        return nullptr;
    // No other screen may still be drawn over the board, or the frame measured is not the game's.
    return other_screen_shows(*game->get_gui()) ? nullptr : field;
}

// What the bench keeps on the board besides the cascade, through the field's own calls: a
// lightning bonus set off whenever the last lightning is about to end, the level's own number of
// ghosts, sent in again where the cascade took them, and the task of the level's task artifact,
// started again once it has ended.
struct board_upkeep {
    std::vector<int> lightnings;   // the bonus table's lightning bonuses, placed in turn
    int placed = 0;
    int set_off = 0;
    int ghosts_sent = 0;
    int tasks_started = 0;
};

std::vector<int> lightning_bonuses(game_field_match3& field) {
    std::vector<int> found;
    g_array<bonus_type>& table = field.bonus_types();
    for (int b = 0; b < table.size(); ++b)
        if (!table[b].dont_gen && table[b].type >= first_lightning_kind && table[b].type <= last_lightning_kind)
            found.push_back(b);
    return found;
}

// A lightning path draws once it leads somewhere: a cross set off at the board's edge also opens
// paths from its cell to itself.
bool draws(const path_effect& p) {
    return p.xs->size() > 1 && ((*p.xs)[0] != (*p.xs)[1] || (*p.ys)[0] != (*p.ys)[1]);
}

// Whether a lightning path is still drawn at the end of the frame about to run.
bool lightning_outlasts_frame(game_field_match3& field, float now) {
    for (const auto* n = field.get_path_effects().first(); n; n = n->next)
        if (draws(n->payload) && n->payload.start_time + n->payload.duration > now + frame_time)
            return true;
    return false;
}

// A lightning bonus lies in the cell, not yet set off nor reached by another's lightning.
bool holds_lightning(const board_upkeep& upkeep, const match3_cell& c) {
    const auto& kinds = upkeep.lightnings;
    return !c.empty && !c.activated && !c.chain_visited &&
           std::find(kinds.begin(), kinds.end(), c.object) != kinds.end();
}

// A lightning bonus is placed on the board, the kinds in turn, and those that lie there are set
// off, as a click on them would, whenever the lightning drawn would end with the coming frame.
// A chain lightning with no brick of its colour to reach, or a bonus placed in a cell already
// going off, draws nothing at once: the next is tried.
void set_off_lightning(Sexy::app& app, game_field_match3& field, board_upkeep& upkeep) {
    const float now = app.get_game_time();
    for (int tries = 0; !upkeep.lightnings.empty() && tries < lightning_tries; ++tries) {
        if (lightning_outlasts_frame(field, now))
            return;
        field.place_bonus(upkeep.lightnings[size_t(upkeep.placed++) % upkeep.lightnings.size()]);
        for (int y = 0; y < field.get_height(); ++y) {
            for (int x = 0; x < field.get_width(); ++x) {
                const match3_cell* c = field.cell(x, y);
                if (!holds_lightning(upkeep, *c) || lightning_outlasts_frame(field, now))
                    continue;
                field.activate_cell(x, y, field.bonus_types()[c->object].act_delay, false);
                ++upkeep.set_off;
            }
        }
    }
}

void keep_ghosts_and_task(game_field_match3& field, const busy_level& level, board_upkeep& upkeep) {
    ghost_manager* ghosts = field.get_ghost_manager();
    const int cells = field.get_width() * field.get_height();
    while (ghosts && cells > 0 && ghosts->get_qty() < level.ghosts) {
        const int i = (upkeep.ghosts_sent++ * 37) % cells;
        if (!ghosts->spawn(game_field_match3::stable_ghost_type, field.get_cell_x(i), field.get_cell_y(i)))
            break;
    }
    task* t = field.get_task();
    if (t && t->get_current() < 0) {
        t->start(level.task);
        upkeep.tasks_started += t->get_current() >= 0;
    }
}

// What one frame drew besides the board and the particles. The ghosts it began with are all in
// it: one that the frame's cascade took leaves with its body fading out.
struct board_show {
    int lightnings = 0, ghosts = 0, ghosts_at_start = 0;
    bool task = false;
    bool only_play = false;
    bool complete() const { return lightnings > 0 && std::max(ghosts, ghosts_at_start) > 0 && task && only_play; }
};

int ghost_qty(game_field_match3& field) {
    const ghost_manager* ghosts = field.get_ghost_manager();
    return ghosts ? ghosts->get_qty() : 0;
}

board_show shown(Sexy::app& app, game_field_match3& field, int ghosts_at_start) {
    const task* t = field.get_task();
    int lightnings = 0;
    for (const auto* n = field.get_path_effects().first(); n; n = n->next)
        lightnings += draws(n->payload);
    const bool task_shows = t && (t->get_current() >= 0 || t->is_active());
    return {lightnings, ghost_qty(field), ghosts_at_start, task_shows, !other_screen_shows(*app.get_game()->get_gui())};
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
        busy_level level;
        game_field_match3* field = app.Init() ? start_level(app, level) : nullptr;
        if (!field) {
            state.SkipWithError("no level of the installation with ghosts, a task and stones started");
        } else {
            effect_mix mix;
            board_upkeep upkeep{lightning_bonuses(*field)};
            int waves = 0;
            const int own_systems = std::max(int(state.range(0)) - game_effect_room, 0);
            auto frame = [&] {
                if (!field->is_any_cell_in_motion() && !field->is_any_cell_activated()) {
                    for (int x = 0; x < field->get_width(); ++x)
                        field->activate_cell(x, waves % 3, false, false);
                    ++waves;
                }
                take_box_over_play(app);
                set_off_lightning(app, *field, upkeep);
                keep_ghosts_and_task(*field, level, upkeep);
                fill_particles(app, own_systems, mix);
                const int ghosts_at_start = ghost_qty(*field);
                app.RunFrames(1);
                return shown(app, *field, ghosts_at_start);
            };
            // Two seconds first, past the burst of 190 effects started at once: every kind but the
            // glow has ended and been started again by then, so short runs see the same frame as long ones.
            for (int i = 0; i < 50; ++i)
                frame();
            // The particles, lightnings and ghosts come and go: the counts are means over the frames
            // timed, and a frame without lightning, ghosts or the task display is not the busy frame.
            double particles = 0, systems = 0, lightnings = 0, ghosts = 0;
            int lacking = 0;
            for (auto _ : state) {
                const board_show show = frame();
                particles += live_particles(app);
                systems += app.get_particle_manager()->get_qty();
                lightnings += show.lightnings;
                ghosts += show.ghosts;
                lacking += !show.complete();
            }
            const double frames = double(state.iterations());
            if (lacking > 0)
                state.SkipWithError("a timed frame lacked the lightning, the ghosts or the task display, "
                                    "or showed another screen");
            state.SetLabel(level.file);
            state.counters["systems"] = systems / frames;
            state.counters["particles"] = particles / frames;
            state.counters["lightnings"] = lightnings / frames;
            state.counters["ghosts"] = ghosts / frames;
            state.counters["waves"] = waves;
            state.counters["bonuses"] = upkeep.set_off;
            state.counters["tasks"] = upkeep.tasks_started;
            state.counters["glows"] = double(mix.playing[2].size());   // effects[2]
        }
    }
    coded_data_source::uninstall();
    std::filesystem::remove_all(documents);
}
BENCHMARK(BM_Match3Frame)->Arg(0)->Arg(particle_manager::max_systems)->Unit(benchmark::kMillisecond);

} // namespace
