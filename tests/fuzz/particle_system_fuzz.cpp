// Fuzz target for the particle-system file reader: any bytes must read without reaching outside
// them, leaking a tracked byte, hanging or crashing; the head must lay out again as it was read;
// and whatever was read must survive a copy, its path, updates of any length and drawing in both
// paths with its polygon.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/core/mem.h"
#include "foundation/particles/particle_file_writer.h"
#include "foundation/particles/particle_host.h"
#include "foundation/particles/particle_system.h"
#include "foundation/particles/ps_random.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool draw_3d = false;

// Every texture name loads, as a small opaque image, except names that start with "x".
void set_host() {
    set_particle_host({[](const std::string& name) -> Sexy::Image* {
                           if (name[0] == 'x')
                               return nullptr;
                           auto* image = new Sexy::MemoryImage(3, 2);
                           std::memset(image->GetBits(), 0xFF, 3 * 2 * sizeof(uint32_t));
                           return image;
                       },
                       [] { return draw_3d; }});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    static const bool host_set = (set_host(), true);
    (void)host_set;
    const uint32_t start = allocated_bytes;
    {
        particle_system ps("fuzz.ps", data, size, 30.0f);
        if (size >= ps_header::file_size) {
            uint8_t head[ps_header::file_size];
            std::memcpy(head, data, sizeof head);
            std::memset(head, 0, 4);
            std::memset(head + 29, 0, 3);
            const particle_file_writer again(ps.m_header);
            check(std::memcmp(again.data().data(), head, sizeof head) == 0);
        }

        ps_random_seed(size + 1);
        particle_system copy(ps);
        copy.start(16.0f, 12.0f);
        copy.start_path(particle_system::path_mode_keep);
        Sexy::MemoryImage screen(32, 24);
        Sexy::Graphics g(&screen);
        for (int i = 0; i < 12; ++i) {
            copy.update_fixed(1.0f / 30.0f);
            if (i == 5)
                copy.update(1e6f);   // one absurd frame
            if (i == 8)
                copy.move_to(-4.0f, 30.0f, true);
        }
        for (bool hardware : {false, true}) {
            draw_3d = hardware;
            copy.draw(&g);
        }
        copy.stop(true);
        check(copy.get_live_count() == 0);
    }
    release_particle_textures();
    check(allocated_bytes == start);
    return 0;
}
