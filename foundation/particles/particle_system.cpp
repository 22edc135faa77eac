// Particle systems: construction and copies, the emitter, its path, and one update step.
#include "foundation/particles/particle_system.h"

#include <cmath>

#include "foundation/core/float_to_int.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/ps_random.h"

namespace {

constexpr float half_pi = 1.57079632679489661923f;

} // namespace

void particle_system::init_empty(const char* name, float update_rate) {
    m_name = name ? new g_string(name) : nullptr;
    m_fixed_step = update_rate != 0.0f ? 1.0f / update_rate : 0.0f;
    m_emitter_age = age_stopped;
    ps_random_seed_once();
}

particle_system::particle_system(const particle_system& source)
    : m_header(source.m_header),
      m_custom_render(source.m_custom_render),
      m_render_layer(source.m_render_layer),
      m_upd_timing(source.m_upd_timing),
      m_additive(source.m_additive),
      m_texture_name(source.m_texture_name),
      m_path_mode(source.m_path_mode),
      m_path_time(source.m_path_time),
      m_segment_timer(source.m_segment_timer),
      m_segment_time(source.m_segment_time),
      m_following(source.m_following),
      m_segment_index(source.m_segment_index),
      m_direction(source.m_direction),
      m_prev_pos(source.m_prev_pos),
      m_pos(source.m_pos),
      m_fixed_step(source.m_fixed_step) {
    m_name = new g_string(source.m_name ? source.m_name->c_str() : "created from ref");
    m_polygon.append(&source.m_polygon);
    m_path.append(&source.m_path);
    ps_random_seed_once();
}

particle_system::~particle_system() { delete m_name; }

void particle_system::start(float x, float y) {
    m_emitter_age = age_stopped;
    m_prev_pos = m_pos = {x, y};
    m_emitter_age = m_header.m_duration == age_endless ? age_endless : 0.0f;
    m_step_residue = 0.0f;
}

void particle_system::start_path(int mode) {
    if (mode != path_mode_keep)
        m_path_mode = mode;
    const int n = m_path.size();
    if (n < 2) {
        m_following = 0;
        return;
    }
    start(float(m_path[0].x), float(m_path[0].y));
    m_following = 1;
    m_segment_index = 0;
    m_segment_timer = 0.0f;
    m_segment_time = m_path_time / float(n);
    if (!(m_segment_time > 0.0f)) {
        m_segment_time = 0.05f;
    } else if (m_segment_time < min_segment_time) {
        // A tiny time would make follow_path change segments without end.
        m_segment_time = min_segment_time;
        log_line("Ps path time too small, segments of 0.001 used, in system: ");
    }
}

void particle_system::move_to(float x, float y, bool drag) {
    if (drag) {
        const float dx = x - m_pos.x, dy = y - m_pos.y;
        for (int i = 0; i < m_live; ++i) {
            m_particles[i].m_pos.x += dx;
            m_particles[i].m_pos.y += dy;
        }
        m_prev_pos.x += dx;
        m_prev_pos.y += dy;
    } else {
        m_prev_pos = m_emitter_age == age_stopped ? vec2{x, y} : m_pos;
    }
    m_pos = {x, y};
}

void particle_system::stop(bool kill) {
    m_emitter_age = age_stopped;
    if (kill)
        m_live = 0;
}

void particle_system::update_fixed(float dt) {
    if (m_fixed_step == 0.0f) {
        update(dt);
        return;
    }
    m_step_residue += dt;
    if (m_step_residue >= m_fixed_step) {
        update(m_fixed_step);
        // Whole steps beyond the one run are dropped; the exact remainder rather than a loop,
        // which a long frame would keep busy for ever.
        m_step_residue = std::fmod(m_step_residue, m_fixed_step);
    }
}

void particle_system::update(float dt) {
    if (m_emitter_age >= 0.0f) {
        m_emitter_age += dt;
        if (m_emitter_age >= m_header.m_duration)
            m_emitter_age = age_stopped;
    }

    if (m_following)
        follow_path(dt);

    for (int i = 0; i < m_live;) {
        particle& p = m_particles[i];
        p.m_age += dt;
        if (p.m_age >= p.m_life) {
            p = m_particles[--m_live];
            continue;
        }
        vec2 r{p.m_pos.x - m_pos.x, p.m_pos.y - m_pos.y};
        r.normalize();
        p.m_vel.x += dt * (p.m_radial * r.x - p.m_tangential * r.y);
        p.m_vel.y += dt * (p.m_radial * r.y + p.m_tangential * r.x);
        p.m_vel.y += p.m_gravity * dt;
        p.m_pos.x += p.m_vel.x;
        p.m_pos.y += p.m_vel.y;
        p.m_spin += p.m_spin_rate * dt;
        p.m_scale += p.m_scale_rate * dt;
        p.m_color.r += p.m_color_rate.r * dt;
        p.m_color.g += p.m_color_rate.g * dt;
        p.m_color.b += p.m_color_rate.b * dt;
        p.m_color.a += p.m_color_rate.a * dt;
        ++i;
    }

    if (m_emitter_age != age_stopped) {
        const float need = dt * float(m_header.m_emission_rate) + m_emission_residue;
        const float whole = std::trunc(need);
        m_emission_residue = need - whole;
        // More than the free slots can never be made; the count is capped before it becomes an int.
        const int n = whole >= float(max_particles) ? max_particles : trunc_to_int(whole);
        for (int k = 0; k < n && m_live < max_particles; ++k)
            emit_one();
    }

    m_prev_pos = m_pos;
}

void particle_system::emit_one() {
    const ps_header& h = m_header;
    particle& p = m_particles[m_live];
    p.m_age = 0.0f;
    p.m_life = ps_random(h.m_life_min, h.m_life_max);

    const float t = ps_random(0.0f, 1.0f);
    p.m_pos.x = m_prev_pos.x + t * (m_pos.x - m_prev_pos.x);
    p.m_pos.y = m_prev_pos.y + t * (m_pos.y - m_prev_pos.y);
    p.m_pos.x += ps_random(-2.0f, 2.0f);
    p.m_pos.y += ps_random(-2.0f, 2.0f);

    float angle = h.m_direction - half_pi + ps_random(0.0f, h.m_spread) - h.m_spread * 0.5f;
    if (h.m_relative) {
        const vec2 back{m_prev_pos.x - m_pos.x, m_prev_pos.y - m_pos.y};
        angle += back.angle_to(nullptr) + half_pi;
    }
    const float speed = ps_random(h.m_speed_min, h.m_speed_max);
    p.m_vel = {std::cos(angle) * speed, std::sin(angle) * speed};

    p.m_gravity = ps_random(h.m_gravity_min, h.m_gravity_max);
    p.m_radial = ps_random(h.m_radial_min, h.m_radial_max);
    p.m_tangential = ps_random(h.m_tangential_min, h.m_tangential_max);

    // A value drawn between its start and the way toward its end that the variation allows, and
    // the rate that brings it to its end at the particle's death.
    auto vary = [&p](float start, float end, float variation, float& value, float& rate) {
        value = ps_random(start, start + (end - start) * variation);
        rate = (end - value) / p.m_life;
    };
    vary(h.m_scale_start, h.m_scale_end, h.m_scale_var, p.m_scale, p.m_scale_rate);
    vary(h.m_spin_start, h.m_spin_end, h.m_spin_var, p.m_spin, p.m_spin_rate);
    vary(h.m_color_start.r, h.m_color_end.r, h.m_color_var, p.m_color.r, p.m_color_rate.r);
    vary(h.m_color_start.g, h.m_color_end.g, h.m_color_var, p.m_color.g, p.m_color_rate.g);
    vary(h.m_color_start.b, h.m_color_end.b, h.m_color_var, p.m_color.b, p.m_color_rate.b);
    vary(h.m_color_start.a, h.m_color_end.a, h.m_alpha_var, p.m_color.a, p.m_color_rate.a);
    ++m_live;
}

void particle_system::follow_path(float dt) {
    if (!m_following)
        return;
    const int n = m_path.size();
    m_segment_timer += dt;
    // Looping paths return to the same segment and direction after a whole cycle of changes; a
    // step far longer than a cycle skips whole cycles instead of walking them one by one.
    const int cycle = m_path_mode == path_loop ? n - 1 : m_path_mode == path_ping_pong ? 2 * n : 0;
    if (cycle > 0) {
        const float span = m_segment_time * float(cycle);
        if (m_segment_timer > 64.0f * span)
            m_segment_timer = span + std::fmod(m_segment_timer, span);
    }
    while (m_following && m_segment_time < m_segment_timer) {
        m_segment_timer -= m_segment_time;
        switch (m_path_mode) {
        case path_once:
            if (++m_segment_index >= n - 1)
                m_following = 0;
            break;
        case path_loop:
            m_segment_index = n > 1 ? (m_segment_index + 1) % (n - 1) : 0;
            break;
        case path_ping_pong:
            if (m_direction == 0) {
                if (++m_segment_index >= n) {
                    m_segment_index = n - 1;
                    m_direction = 1;
                }
            } else if (--m_segment_index < 0) {
                m_segment_index = 0;
                m_direction = 0;
            }
            break;
        default:
            m_following = 0;
            break;
        }
    }
    if (!m_following || m_segment_index < 0 || m_segment_index >= n - 1)
        return;
    // The emitter leaves the segment's start by at most one pixel toward its end, and reaches the
    // next point only when the segment's time is over: effects are tuned to this step.
    const ps_point a = m_path[m_segment_index], b = m_path[m_segment_index + 1];
    vec2 d{float(b.x) - float(a.x), float(b.y) - float(a.y)};
    d.normalize();
    if (m_segment_time != 0.0f) {
        const float f = m_segment_timer / m_segment_time;
        d.x *= f;
        d.y *= f;
    }
    move_to(float(trunc_to_int(float(a.x) + d.x)), float(trunc_to_int(float(a.y) + d.y)), false);
}

bool particle_system::is_inside_polygon(int x, int y) const { return winding(x, y, false) != 0; }

int particle_system::winding(int px, int py, bool closed) const {
    const int n = m_polygon.size();
    const ps_point* pts = m_polygon.data();
    int sum = 0;
    for (int i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
        const ps_point a = pts[i], b = pts[(i + 1) % n];
        // Coordinates from the file may be anything an int holds: their differences take 33 bits
        // and the products 66, so the cross product is taken in 128 bits.
        const __int128 side = __int128(int64_t(b.x) - a.x) * (int64_t(py) - a.y) -
                              __int128(int64_t(px) - a.x) * (int64_t(b.y) - a.y);
        if (a.y <= py && py < b.y && side > 0)
            ++sum;
        else if (b.y <= py && py < a.y && side < 0)
            --sum;
    }
    return sum;
}
