// The owner of every particle system that plays: at most 190 at a time, each a copy of a template
// (or, for the resource registry, a system read from its file). Systems are updated in two
// timings and drawn in two layers; a system that has stopped emitting and whose last particle has
// died is freed by the next update of its timing, unless it is kept (m_keep).
//
// A holder keeps a ps_ref of a system it started and asks contains() before each use, since the
// manager may have freed it and given its address to a new system. One manager per application,
// reached through the application. Main thread only (its draws are shared out by the rasteriser).
#pragma once

#include <cstdint>

#include "foundation/particles/ps_ref.h"
#include "foundation/animation/vec2.h"
#include "platform/graphics/RasterBatch.h"

namespace Sexy {
class Graphics;
}
class particle_system;

class particle_manager {
public:
    static constexpr int max_systems = 190;

    // No systems, draw offset (0, 0). Systems made here step at 1 / update_rate.
    explicit particle_manager(float update_rate);
    ~particle_manager();   // destroys every system
    particle_manager(const particle_manager&) = delete;
    particle_manager& operator=(const particle_manager&) = delete;

    // A system read from the file, started at (x, y) with the manager's draw offset; null when
    // 190 systems are held.
    particle_system* create(const char* file_name, float x, float y);
    // The same with a copy of `source`; null for a null template or when 190 systems are held.
    particle_system* create_from_template(const particle_system* source, float x, float y);
    // Whether the noted system is still held: its address is, and it is still the system noted.
    bool contains(const ps_ref& system) const;
    // Destroys the noted system when it is still held; else nothing.
    void remove(const ps_ref& system);
    // Destroys every system.
    void remove_all();

    // Advance the systems of timing 0 (or 1) by dt and free the finished ones among them.
    void update_timing_0(float dt) { update_timing(0, dt); }
    void update_timing_1(float dt) { update_timing(1, dt); }
    // Draw, in list order, the systems of layer 0 (or 1) not drawn by their owners.
    void draw_layer_0(Sexy::Graphics* g) { draw_layer(0, g); }
    void draw_layer_1(Sexy::Graphics* g) { draw_layer(1, g); }

    // The draw offset of every held system and of those made later (the screen shake).
    void set_offset(float x, float y);
    int get_qty() const { return m_count; }
    int get_kept_qty() const;
    particle_system* get_system(int i) const { return i >= 0 && i < m_count ? m_systems[i] : nullptr; }

private:
    particle_system* add(particle_system* system, float x, float y);
    void destroy_at(int i);   // frees slot i and moves the last held system into it
    void update_timing(int timing, float dt);
    void draw_layer(int layer, Sexy::Graphics* g);

    float m_update_rate;
    uint32_t m_last_serial = 0;
    int m_count = 0;
    vec2 m_offset;
    particle_system* m_systems[max_systems] = {};
    Sexy::RasterBatch m_batch;   // the draws of a layer, kept between frames for its storage
};
