/*
 * Builds a particle file in memory and writes it out in one go. The constructor lays down the
 * header, then each chunk method appends a tag byte and its values through the raw appenders,
 * which return the writer so that calls chain in file order. Integers and floats all pass through
 * u32, so the byte order is settled in one place.
 */
#include "foundation/particles/particle_file_writer.h"

#include <bit>

#include "foundation/resources/data_file.h"
#include "foundation/particles/particle_system.h"

// The vector starts at the header's full size because encode writes into existing storage;
// everything appended later lands after it.
particle_file_writer::particle_file_writer(const ps_header& header) : m_bytes(ps_header::file_size) {
    header.encode(m_bytes.data());
}

particle_file_writer& particle_file_writer::additive(bool on) { return u8(ps_tag_additive).u8(on ? 1 : 0); }

particle_file_writer& particle_file_writer::position(float x, float y) { return u8(ps_tag_position).f32(x).f32(y); }

particle_file_writer& particle_file_writer::texture(const std::string& file_name) {
    // The length goes before the name: "a.png" gives the tag, 5 0 0 0, then five bytes.
    return u8(ps_tag_texture).u32(uint32_t(file_name.size())).bytes(file_name);
}

particle_file_writer& particle_file_writer::polygon(const std::vector<ps_point>& list) {
    return points(ps_tag_polygon, list);
}

particle_file_writer& particle_file_writer::path(const std::vector<ps_point>& list) { return points(ps_tag_path, list); }

particle_file_writer& particle_file_writer::path_time(float time, int32_t mode) {
    return u8(ps_tag_path_time).f32(time).u32(uint32_t(mode));
}

particle_file_writer& particle_file_writer::points(uint8_t tag, const std::vector<ps_point>& list) {
    // An empty list still writes its tag and a zero count, 5 bytes; two points make 21.
    u8(tag).u32(uint32_t(list.size()));
    for (const ps_point& p : list)
        u32(uint32_t(p.x)).u32(uint32_t(p.y));
    return *this;
}

particle_file_writer& particle_file_writer::u8(uint8_t v) {
    m_bytes.push_back(v);
    return *this;
}

particle_file_writer& particle_file_writer::u32(uint32_t v) {
    // Lowest byte first on every machine: 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(uint8_t(v >> shift));
    return *this;
}

particle_file_writer& particle_file_writer::f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }

particle_file_writer& particle_file_writer::bytes(const std::string& raw) {
    m_bytes.insert(m_bytes.end(), raw.begin(), raw.end());
    return *this;
}

bool particle_file_writer::save(const char* file_name) const {
    data_file* file = data_file_open_save(file_name);
    if (!file)
        return false;
    // A short write does not return early: finishing is still called and told that the file is not
    // whole.
    const bool whole = data_file_write(m_bytes.data(), 1, m_bytes.size(), file) == m_bytes.size();
    return data_file_finish_save(file, file_name, whole);
}
