// One particle effect: an emitter point that spawns textured particles, each of which flies,
// accelerates, spins, scales and fades over its life and is drawn as a tinted image. A system is
// read from a particle-system information file (the head of ps_header.h, then tagged chunks); the
// resource registry keeps such a system stopped as a template, and every effect that plays is a
// copy of one, made and owned by the particle_manager.
//
// Time: "update-time units" are whatever the caller's dt measures (real seconds, or update steps
// / 75); update_fixed turns them into fixed steps of 1 / update rate. Velocities are pixels per
// step. Random numbers come from ps_random only. Textures come through particle_host.h and are
// never freed here. Main thread only.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "foundation/core/g_array.h"
#include "foundation/core/g_string.h"
#include "foundation/particles/ps_header.h"
#include "foundation/animation/vec2.h"

namespace Sexy {
class Graphics;
}

// A point of a clipping polygon or an emitter path, in whole pixels.
struct ps_point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const ps_point&, const ps_point&) = default;
};

struct particle {
    vec2 m_pos;
    vec2 m_vel;                 // pixels per update step
    float m_gravity = 0.0f;
    float m_radial = 0.0f;
    float m_tangential = 0.0f;
    float m_spin = 0.0f, m_spin_rate = 0.0f;
    float m_scale = 0.0f, m_scale_rate = 0.0f;
    color4f m_color, m_color_rate;
    float m_age = 0.0f;
    float m_life = 0.0f;
};

class particle_system {
public:
    static constexpr int max_particles = 400;
    // Emitter ages with a meaning of their own; any other value is the time since the start.
    static constexpr float age_stopped = -2.0f;
    static constexpr float age_endless = -1.0f;
    // Path modes; start_path(path_mode_keep) keeps the file's mode.
    enum { path_once = 0, path_loop = 1, path_ping_pong = 2, path_mode_keep = 3 };
    // The shortest segment time a path may have: shorter ones from the data are raised to it.
    static constexpr float min_segment_time = 0.001f;

    // Reads the system from its information file through the data-file layer; a file that does
    // not open or is damaged is logged, and what could be read is kept. Stopped. `update_rate`
    // sets the fixed step (1 / rate, 0 for a rate of 0).
    particle_system(const char* file_name, float update_rate);
    // The same from the bytes of a file already in memory; `name` is used in messages.
    particle_system(const char* name, const uint8_t* bytes, size_t size, float update_rate);
    // A copy of a loaded system: its parameters, texture, polygon, path and emitter position;
    // stopped, without particles, not kept.
    explicit particle_system(const particle_system& source);
    particle_system& operator=(const particle_system&) = delete;
    ~particle_system();   // frees the name, the texture name and both point lists, not the image

    // Starts emitting at (x, y): for ever when m_duration is -1, else for m_duration.
    void start(float x, float y);
    // Starts at the first path point and follows the path (two points or more) in `mode`
    // (path_mode_keep keeps the file's). With fewer points following is switched off.
    void start_path(int mode);
    // Moves the emitter; with drag the live particles and the previous position move along.
    void move_to(float x, float y, bool drag);
    // Ends emission; with kill the live particles vanish at once.
    void stop(bool kill);
    // Advances by dt in fixed steps: at most one step per call, time beyond it is dropped.
    void update_fixed(float dt);
    // One step of dt: emitter age, path, particles, emission.
    void update(float dt);
    // Advances the emitter along its path by dt; called by update while following.
    void follow_path(float dt);
    // Draws the live particles tinted, at their positions plus the draw offset. Nothing without
    // a texture. The graphics' colour, colourising and draw mode come back as they were.
    void draw(Sexy::Graphics* g);
    // Whether (x, y) lies inside the polygon's edges from point 0 to the last (non-zero winding).
    bool is_inside_polygon(int x, int y) const;
    // Reads the tagged chunks that follow the head.
    void read_chunks(const uint8_t* bytes, size_t size);

    // The emitter duration of the file (below 0 means endless to the callers).
    float get_duration() const { return m_header.m_duration; }
    Sexy::Image* get_texture() const { return m_header.m_texture; }
    int get_live_count() const { return m_live; }
    // Live particle i, 0 <= i < get_live_count().
    const particle& get_particle(int i) const {
        assert(i >= 0 && i < m_live);
        return m_particles[i];
    }
    vec2 get_position() const { return m_pos; }
    vec2 get_prev_position() const { return m_prev_pos; }
    const char* get_name() const { return m_name ? m_name->c_str() : nullptr; }
    const char* get_texture_name() const { return m_texture_name.c_str(); }
    bool is_following() const { return m_following != 0; }
    int get_segment_index() const { return m_segment_index; }
    float get_segment_time() const { return m_segment_time; }
    bool is_additive() const { return m_additive != 0; }
    int get_path_mode() const { return m_path_mode; }
    float get_path_time() const { return m_path_time; }
    const g_array<ps_point>& get_polygon() const { return m_polygon; }
    const g_array<ps_point>& get_path() const { return m_path; }
    void set_offset(float x, float y) { m_offset = {x, y}; }
    vec2 get_offset() const { return m_offset; }

    ps_header m_header;             // as read; m_header.m_duration is the emitter duration
    uint32_t m_serial = 0;          // given by the manager that holds it, never twice (ps_ref)
    uint8_t m_keep = 0;             // the manager never frees the system when it is finished
    uint8_t m_custom_render = 0;    // the manager's layers never draw it; its owner does
    int32_t m_render_layer = 0;     // 0 or 1
    int32_t m_upd_timing = 0;       // 0 or 1: which of the manager's updates advances it
    float m_emitter_age = age_stopped;

private:
    void init_empty(const char* name, float update_rate);
    void read_file(const uint8_t* bytes, size_t size);
    void set_texture(const uint8_t* name, size_t size);
    void log_line(const char* text);   // text, the system's name and a line end, at error level
    void emit_one();
    int winding(int x, int y, bool closed) const;

    g_array<ps_point> m_polygon;
    g_array<ps_point> m_path;
    uint8_t m_additive = 0;
    g_string m_texture_name;
    int32_t m_path_mode = 0;
    float m_path_time = 0.0f;
    float m_segment_timer = 0.0f;
    float m_segment_time = 0.0f;
    uint8_t m_following = 0;
    int32_t m_segment_index = 0;
    int32_t m_direction = 0;        // ping-pong: 0 forward, 1 backward
    vec2 m_prev_pos;
    vec2 m_pos;
    float m_fixed_step = 0.0f;
    g_string* m_name = nullptr;     // the information file's name, for messages
    float m_step_residue = 0.0f;
    float m_emission_residue = 0.0f;
    vec2 m_offset;
    int32_t m_live = 0;
    particle m_particles[max_particles];
};
