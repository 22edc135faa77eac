// Reading a particle system from its information file: the head, then the tagged chunks. The
// whole file is read into memory first, so no count or length from the file can reach past it.
#include <bit>
#include <cstring>
#include <vector>

#include "foundation/resources/data_file.h"
#include "foundation/core/log_file.h"
#include "foundation/particles/particle_host.h"
#include "foundation/particles/particle_system.h"

namespace {

// The longest texture file name a system takes.
constexpr size_t max_texture_name = 259;

// Little-endian fields from a byte range; a field that does not fit whole is not taken.
class byte_cursor {
public:
    byte_cursor(const uint8_t* bytes, size_t size) : m_at(bytes), m_left(bytes ? size : 0) {}

    bool at_end() const { return m_left == 0; }
    size_t left() const { return m_left; }

    bool take(size_t n, const uint8_t*& out) {
        if (n > m_left)
            return false;
        out = m_at;
        m_at += n;
        m_left -= n;
        return true;
    }
    bool u8(uint8_t& v) {
        const uint8_t* p;
        if (!take(1, p))
            return false;
        v = *p;
        return true;
    }
    bool u32(uint32_t& v) {
        const uint8_t* p;
        if (!take(4, p))
            return false;
        v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        return true;
    }
    bool f32(float& v) {
        uint32_t bits;
        if (!u32(bits))
            return false;
        v = std::bit_cast<float>(bits);
        return true;
    }
    bool point(ps_point& p) {
        uint32_t x, y;
        if (m_left < 8 || !u32(x) || !u32(y))
            return false;
        p = {int32_t(x), int32_t(y)};
        return true;
    }
    // Skips to the end (a payload that does not fit ends the file).
    void finish() {
        m_at += m_left;
        m_left = 0;
    }

private:
    const uint8_t* m_at;
    size_t m_left;
};

// Every byte of an open file.
std::vector<uint8_t> read_all(data_file* file) {
    std::vector<uint8_t> bytes;
    uint8_t block[4096];
    for (;;) {
        const size_t got = data_file_read(block, 1, sizeof block, file);
        bytes.insert(bytes.end(), block, block + got);
        if (got < sizeof block)
            return bytes;
    }
}

} // namespace

particle_system::particle_system(const char* file_name, float update_rate) {
    init_empty(file_name, update_rate);
    data_file* file = file_name ? data_file_open(file_name, "rb") : nullptr;
    if (!file) {
        log_line("Can't open ps info file: ");
        return;
    }
    const std::vector<uint8_t> bytes = read_all(file);
    data_file_close(file);
    read_file(bytes.data(), bytes.size());
}

particle_system::particle_system(const char* name, const uint8_t* bytes, size_t size, float update_rate) {
    init_empty(name, update_rate);
    read_file(bytes, size);
}

void particle_system::read_file(const uint8_t* bytes, size_t size) {
    if (!bytes || size < ps_header::file_size) {
        log_line("Ps info file too short in system: ");
        return;
    }
    m_header.decode(bytes);
    read_chunks(bytes + ps_header::file_size, size - ps_header::file_size);
}

void particle_system::read_chunks(const uint8_t* bytes, size_t size) {
    byte_cursor in(bytes, size);
    uint8_t tag;
    while (in.u8(tag)) {
        bool whole = true;
        switch (tag) {
        case ps_tag_additive:
            whole = in.u8(m_additive);
            break;
        case ps_tag_position: {
            // Both floats or neither, as a point of the lists below.
            float x, y;
            whole = in.left() >= 8 && in.f32(x) && in.f32(y);
            if (whole)
                m_pos = m_prev_pos = {x, y};
            break;
        }
        case ps_tag_texture: {
            m_header.m_texture = nullptr;
            uint32_t n;
            const uint8_t* name;
            if (!in.u32(n) || !in.take(n, name)) {
                log_line("Can't open ps texture file in system: ");
                in.finish();
                break;
            }
            set_texture(name, n);
            break;
        }
        case ps_tag_polygon:
        case ps_tag_path: {
            g_array<ps_point>& points = tag == ps_tag_polygon ? m_polygon : m_path;
            uint32_t n;
            whole = in.u32(n);
            // Points stop at the end of the data: a count beyond it is damage, not a loop to run.
            for (uint32_t i = 0; whole && i < n; ++i) {
                ps_point p;
                whole = in.point(p);
                if (whole)
                    points.push_back(p);
            }
            break;
        }
        case ps_tag_path_time: {
            float time;
            uint32_t mode;
            whole = in.f32(time);
            if (whole)
                m_path_time = time;
            whole = whole && in.u32(mode);
            if (whole)
                m_path_mode = int32_t(mode);
            break;
        }
        default:
            break;   // an unknown tag byte is skipped on its own
        }
        if (!whole) {
            log_line("Ps info file cut short in system: ");
            in.finish();
        }
    }
}

void particle_system::set_texture(const uint8_t* name, size_t size) {
    const void* zero = std::memchr(name, 0, size);
    const size_t length = zero ? size_t(static_cast<const uint8_t*>(zero) - name) : size;
    if (length == 0 || length > max_texture_name) {
        log_line("Ps texture file name wrong in system: ");
        return;
    }
    const std::string text(reinterpret_cast<const char*>(name), length);
    m_texture_name = text.c_str();
    m_header.m_texture = load_particle_texture(text);
    if (!m_header.m_texture) {
        g_string line("Can't load ps texture file: ");
        line << text.c_str() << " in system: " << get_name() << "\n";
        log_message(2, line.c_str());
    }
}

void particle_system::log_line(const char* text) {
    g_string line(text);
    line << get_name() << "\n";
    log_message(2, line.c_str());
}
