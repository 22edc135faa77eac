/*
 * Holds the application's callbacks and the loaded textures in function-local statics, which are
 * built on first use and so are ready whenever they are first called for.
 */
#include "foundation/particles/particle_host.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/graphics/Image.h"

namespace {

particle_host& host() {
    static particle_host h;
    return h;
}

std::map<std::string, std::unique_ptr<Sexy::Image>>& textures() {
    static std::map<std::string, std::unique_ptr<Sexy::Image>> kept;
    return kept;
}

} // namespace

void set_particle_host(particle_host h) { host() = std::move(h); }

Sexy::Image* load_particle_texture(const std::string& file_name) {
    auto& kept = textures();
    if (auto found = kept.find(file_name); found != kept.end())
        return found->second.get();
    // Checked after the lookup, so kept textures are still handed out when the host has no loader.
    if (!host().load_image)
        return nullptr;
    Sexy::Image* image = host().load_image(file_name);
    if (image)
        kept.emplace(file_name, std::unique_ptr<Sexy::Image>(image));
    return image;
}

// Calling an empty std::function throws, hence the test first.
bool particle_draw_3d() { return host().is_3d_accelerated && host().is_3d_accelerated(); }

void release_particle_textures() { textures().clear(); }
