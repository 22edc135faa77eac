/*
 * Converts the 128-byte head between file bytes and struct fields. decode and encode walk one
 * offset table for the floats and share two constants for the other fields, so both directions
 * agree on the layout. Neither checks a length: the caller must provide file_size bytes, as
 * read_file does before it calls decode.
 */
#include "foundation/particles/ps_header.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace {

uint32_t get_u32(const uint8_t* p) {
    // Each byte is widened before its shift; left as int, a top byte of 0x80 or more shifted by 24
    // would reach the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void put_u32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Every float field with its offset in the head; H is ps_header or const ps_header.
template <class H>
auto float_fields(H& h) {
    using pair = std::pair<size_t, decltype(&h.m_duration)>;
    // The pairs point into h, so the array must not outlive it. Offset 28 is absent because it
    // holds the single byte m_relative; the next float starts at 32.
    return std::array{
        pair{8, &h.m_duration},           pair{12, &h.m_life_min},          pair{16, &h.m_life_max},
        pair{20, &h.m_direction},         pair{24, &h.m_spread},            pair{32, &h.m_speed_min},
        pair{36, &h.m_speed_max},         pair{40, &h.m_gravity_min},       pair{44, &h.m_gravity_max},
        pair{48, &h.m_radial_min},        pair{52, &h.m_radial_max},        pair{56, &h.m_tangential_min},
        pair{60, &h.m_tangential_max},    pair{64, &h.m_scale_start},       pair{68, &h.m_scale_end},
        pair{72, &h.m_scale_var},         pair{76, &h.m_spin_start},        pair{80, &h.m_spin_end},
        pair{84, &h.m_spin_var},          pair{88, &h.m_color_start.r},     pair{92, &h.m_color_start.g},
        pair{96, &h.m_color_start.b},     pair{100, &h.m_color_start.a},    pair{104, &h.m_color_end.r},
        pair{108, &h.m_color_end.g},      pair{112, &h.m_color_end.b},      pair{116, &h.m_color_end.a},
        pair{120, &h.m_color_var},        pair{124, &h.m_alpha_var},
    };
}

constexpr size_t rate_offset = 4;
constexpr size_t relative_offset = 28;

} // namespace

void ps_header::decode(const uint8_t* bytes) {
    m_texture = nullptr;
    m_emission_rate = int32_t(get_u32(bytes + rate_offset));
    m_relative = bytes[relative_offset];
    for (auto [offset, field] : float_fields(*this))
        *field = std::bit_cast<float>(get_u32(bytes + offset));
}

void ps_header::encode(uint8_t* bytes) const {
    // Bytes 0 to 3 and 29 to 31 get no write below, so without this they would keep whatever the
    // buffer held.
    std::memset(bytes, 0, file_size);
    put_u32(bytes + rate_offset, uint32_t(m_emission_rate));
    bytes[relative_offset] = m_relative;
    for (auto [offset, field] : float_fields(*this))
        put_u32(bytes + offset, std::bit_cast<uint32_t>(*field));
}
