// Builds particle-system information files: the head of ps_header.h, then chunks in the order
// they are added. The content generator writes the game's effects with it, and tests build their
// files in code with it, well-formed or, through the raw appenders, damaged on purpose.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/particles/ps_header.h"

struct ps_point;

class particle_file_writer {
public:
    explicit particle_file_writer(const ps_header& header);

    // The chunks, as the reader takes them.
    particle_file_writer& additive(bool on);
    particle_file_writer& position(float x, float y);
    // The name's bytes with no terminator.
    particle_file_writer& texture(const std::string& file_name);
    particle_file_writer& polygon(const std::vector<ps_point>& points);
    particle_file_writer& path(const std::vector<ps_point>& points);
    particle_file_writer& path_time(float time, int32_t mode);

    // Raw little-endian values and bytes, for chunks of one's own making.
    particle_file_writer& u8(uint8_t v);
    particle_file_writer& u32(uint32_t v);
    particle_file_writer& f32(float v);
    particle_file_writer& bytes(const std::string& raw);

    // The file so far.
    const std::vector<uint8_t>& data() const { return m_bytes; }
    // Writes the file through the data-file layer (coded while the coding flag says so), via a
    // temporary file renamed over `file_name`; false when it could not be written whole.
    bool save(const char* file_name) const;

private:
    particle_file_writer& points(uint8_t tag, const std::vector<ps_point>& points);
    std::vector<uint8_t> m_bytes;
};
