// The emission parameters of a particle system: the fixed 128-byte head of a particle-system
// information file (little-endian), and the tags of the chunks that follow it. The reader
// (particle_system) and the writer (particle_file_writer) share this one description of the bytes.
//
// Units: times in update-time units (see particle_system), angles in radians with 0 straight up
// on the screen growing clockwise, speeds in pixels per update step, colours 0 to 1.
#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/animation/color4f.h"

namespace Sexy {
class Image;
}

// Tag bytes of the chunks after the head; any other byte is skipped when read.
enum ps_tag : uint8_t {
    ps_tag_additive = 0,   // u8: non-zero draws additively
    ps_tag_position = 1,   // f32 x, f32 y: the emitter's position
    ps_tag_texture = 2,    // u32 n, n bytes: the texture's file name
    ps_tag_polygon = 3,    // u32 n, n x (i32 x, i32 y): clipping polygon points
    ps_tag_path = 4,       // u32 n, n x (i32 x, i32 y): emitter path points
    ps_tag_path_time = 5,  // f32 path time, i32 path mode
};

struct ps_header {
    static constexpr size_t file_size = 128;

    // The file's first word holds nothing; at run time it is the system's texture (not owned).
    Sexy::Image* m_texture = nullptr;
    int32_t m_emission_rate = 0;        // particles per update-time unit
    float m_duration = 0.0f;            // emitter duration; -1 emits for ever
    float m_life_min = 0.0f, m_life_max = 0.0f;
    float m_direction = 0.0f;
    float m_spread = 0.0f;              // the direction varies by half of it either side
    uint8_t m_relative = 0;             // non-zero: direction measured from the reverse of the emitter's movement
    float m_speed_min = 0.0f, m_speed_max = 0.0f;
    float m_gravity_min = 0.0f, m_gravity_max = 0.0f;          // downward acceleration
    float m_radial_min = 0.0f, m_radial_max = 0.0f;            // away from the emitter
    float m_tangential_min = 0.0f, m_tangential_max = 0.0f;
    float m_scale_start = 0.0f, m_scale_end = 0.0f, m_scale_var = 0.0f;
    float m_spin_start = 0.0f, m_spin_end = 0.0f, m_spin_var = 0.0f;
    color4f m_color_start, m_color_end;
    float m_color_var = 0.0f;           // for red, green and blue
    float m_alpha_var = 0.0f;

    // Fills every field but the texture from the 128 bytes at `bytes`; the texture becomes null.
    void decode(const uint8_t* bytes);
    // Writes the 128 bytes of the head to `bytes`; the texture word and the padding are zero.
    void encode(uint8_t* bytes) const;
};
