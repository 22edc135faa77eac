// What the particle code needs of the application, and nothing more: a way to load a texture
// image by file name and whether frames are drawn with 3D hardware. The application sets both
// once at start (its GetImage with commit, and its Is3DAccelerated); until then textures do not
// load and drawing takes the software path. Tests set their own.
//
// Textures: every image the host loads for a particle system is kept, one per file name, for the
// rest of the process (copies of a system draw with its image and may outlive it), and handed
// out again for the same name. The particle code never frees one on its own.
#pragma once
#include <functional>
#include <string>

namespace Sexy {
class Image;
}

struct particle_host {
    // Loads an image file; null when it is missing or unreadable. The caller takes the image.
    std::function<Sexy::Image*(const std::string& file_name)> load_image;
    // Whether the application draws with 3D hardware.
    std::function<bool()> is_3d_accelerated;
};

// Replaces the host. Textures loaded through the earlier host stay kept.
void set_particle_host(particle_host host);
// The texture of that file name: the kept one, else one loaded now through the host and kept;
// null when the host has no loader or the image does not load (a failure is not kept).
Sexy::Image* load_particle_texture(const std::string& file_name);
// Whether particles are drawn on the 3D path; false without a host.
bool particle_draw_3d();
// Frees every kept texture. Only while no particle system that may draw one exists (tests, and
// the application's end after its particle manager is gone).
void release_particle_textures();
