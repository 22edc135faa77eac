// Particle effects at the manager's limit: 190 live systems, half drawn additively, each updated
// by one fixed step and drawn into an 800 x 600 screen per frame, on the software path (additive
// particles stretched, the others transformed) and on the 3D path (all transformed). The second
// argument is the particles each system holds in its steady state.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "foundation/particles/particle_file_writer.h"
#include "foundation/particles/particle_host.h"
#include "foundation/particles/particle_manager.h"
#include "foundation/particles/particle_system.h"
#include "foundation/particles/ps_random.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"

namespace {

constexpr float step = 1.0f / 30.0f;

// A soft round dot: white, alpha falling off from the centre.
Sexy::MemoryImage* soft_dot(int size) {
    auto* image = new Sexy::MemoryImage(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            const uint32_t a = d >= 1.0f ? 0 : uint32_t(255 * (1.0f - d));
            image->GetBits()[y * size + x] = a << 24 | 0xFFFFFF;
        }
    image->BitsChanged();
    return image;
}

// An effect that keeps `particles` alive: it emits them over one unit of life.
std::string effect_bytes(int particles, bool additive) {
    ps_header h;
    h.m_emission_rate = particles;
    h.m_duration = -1.0f;
    h.m_life_min = 0.8f;
    h.m_life_max = 1.0f;
    h.m_spread = 6.2f;
    h.m_speed_min = 0.5f;
    h.m_speed_max = 2.0f;
    h.m_gravity_min = h.m_gravity_max = 1.5f;
    h.m_scale_start = 1.0f;
    h.m_scale_end = 0.3f;
    h.m_scale_var = 0.5f;
    h.m_spin_start = 0.0f;
    h.m_spin_end = 4.0f;
    h.m_color_start = {1.0f, 0.8f, 0.3f, 1.0f};
    h.m_color_end = {1.0f, 0.2f, 0.0f, 0.0f};
    h.m_color_var = 0.2f;
    particle_file_writer file(h);
    file.additive(additive).texture("dot.png");
    return std::string(file.data().begin(), file.data().end());
}

void BM_ParticleFrame(benchmark::State& state) {
    const bool hardware = state.range(0) != 0;
    const int particles = int(state.range(1));
    set_particle_host({[](const std::string&) -> Sexy::Image* { return soft_dot(16); }, [hardware] { return hardware; }});
    ps_random_seed(2024);
    {
        const std::string bytes[2] = {effect_bytes(particles, false), effect_bytes(particles, true)};
        particle_system normal("normal.ps", reinterpret_cast<const uint8_t*>(bytes[0].data()), bytes[0].size(), 30.0f);
        particle_system additive("additive.ps", reinterpret_cast<const uint8_t*>(bytes[1].data()), bytes[1].size(),
                                 30.0f);
        particle_manager manager(30.0f);
        for (int i = 0; i < particle_manager::max_systems; ++i)
            manager.create_from_template(i % 2 ? &additive : &normal, float(40 + (i * 37) % 720),
                                         float(60 + (i * 53) % 480));
        for (int i = 0; i < 40; ++i)   // into the steady state
            manager.update_timing_0(step);

        Sexy::MemoryImage screen(800, 600);
        Sexy::Graphics g(&screen);
        for (auto _ : state) {
            manager.update_timing_0(step);
            manager.draw_layer_0(&g);
            benchmark::DoNotOptimize(screen.GetBits());
        }
        int live = 0;
        for (int i = 0; i < manager.get_qty(); ++i)
            live += manager.get_system(i)->get_live_count();
        state.counters["systems"] = manager.get_qty();
        state.counters["particles"] = live;
        state.SetItemsProcessed(state.iterations() * live);
    }
    set_particle_host({});
    release_particle_textures();
}

BENCHMARK(BM_ParticleFrame)
    ->ArgNames({"3d", "per_system"})
    ->Args({0, 60})
    ->Args({1, 60})
    ->Args({0, 400})
    ->Args({1, 400})
    ->Unit(benchmark::kMillisecond);

} // namespace
