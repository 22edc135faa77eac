// Shared fixtures of the particle tests: a host whose textures are small images made in code, a
// head of emission parameters that tests adjust, and the bounding box of what a draw changed.
#pragma once
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "foundation/particles/particle_file_writer.h"
#include "foundation/particles/particle_host.h"
#include "foundation/particles/particle_system.h"
#include "foundation/particles/ps_random.h"
#include "platform/graphics/MemoryImage.h"

namespace fixtures {

// The particle host for one test: textures are opaque white images of the sizes registered by
// name; every other name fails to load. The names asked for are recorded.
class texture_host {
public:
    explicit texture_host(bool is_3d = false) : m_3d(is_3d) {
        set_particle_host({[this](const std::string& name) -> Sexy::Image* {
                               m_requests.push_back(name);
                               auto size = m_sizes.find(name);
                               if (size == m_sizes.end())
                                   return nullptr;
                               auto* image = new Sexy::MemoryImage(size->second.first, size->second.second);
                               for (int i = 0; i < image->GetWidth() * image->GetHeight(); ++i)
                                   image->GetBits()[i] = 0xFFFFFFFF;
                               image->BitsChanged();
                               return image;
                           },
                           [this] { return m_3d; }});
    }
    ~texture_host() {
        set_particle_host({});
        release_particle_textures();
    }
    texture_host(const texture_host&) = delete;
    texture_host& operator=(const texture_host&) = delete;

    void add(const std::string& name, int width, int height) { m_sizes[name] = {width, height}; }
    void set_3d(bool on) { m_3d = on; }
    const std::vector<std::string>& requests() const { return m_requests; }

private:
    std::map<std::string, std::pair<int, int>> m_sizes;
    std::vector<std::string> m_requests;
    bool m_3d;
};

// Particles that live long, keep still and keep their look: a base for tests that vary one thing.
inline ps_header still_header() {
    ps_header h;
    h.m_emission_rate = 30;
    h.m_duration = -1.0f;
    h.m_life_min = h.m_life_max = 100.0f;
    h.m_scale_start = h.m_scale_end = 1.0f;
    h.m_color_start = h.m_color_end = {1.0f, 1.0f, 1.0f, 1.0f};
    return h;
}

// A system read from the writer's bytes, at the game's update rate.
inline particle_system system_from(const particle_file_writer& file, const char* name = "test.ps") {
    return particle_system(name, file.data().data(), file.data().size(), 30.0f);
}

// The box of every pixel that is no longer `background`: {x0, y0, x1, y1} with x1, y1 exclusive;
// x0 = INT_MAX when none changed.
struct pixel_box {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x0 == INT_MAX; }
};

inline pixel_box changed_box(const Sexy::MemoryImage& image, uint32_t background) {
    pixel_box box;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetBits()[y * image.GetWidth() + x] != background) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
    return box;
}

} // namespace fixtures
