// The particle textures: white shapes with soft edges, which each particle tints with its own
// colour. A particle system names its texture by file name and loads it itself.
#include <cmath>
#include <numbers>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/contentgen/content_art.h"

namespace {

using art::hex;

ImageLib::Image glow() {
    art::canvas c(64, 64);
    art::soft_glow(c.cr(), 32.0, 32.0, 31.5, hex(0xFFFFFF));
    return c.to_image();
}

// A hot point of light with a short halo: embers, sparks, trails.
ImageLib::Image spark() {
    art::canvas c(32, 32);
    art::soft_glow(c.cr(), 16.0, 16.0, 15.5, hex(0xFFFFFF, 0.55), 0.0);
    art::soft_glow(c.cr(), 16.0, 16.0, 5.0, hex(0xFFFFFF), 0.45);
    return c.to_image();
}

// A four-rayed twinkle, the sparkle of magic and of polished stone.
ImageLib::Image star() {
    art::canvas c(32, 32);
    art::twinkle(c.cr(), 16.0, 16.0, 15.5, hex(0xFFFFFF));
    art::twinkle(c.cr(), 16.0, 16.0, 8.0, hex(0xFFFFFF, 0.6), std::numbers::pi / 4.0);
    return c.to_image();
}

// A puff of smoke or dust: a soft round cloud with billows from noise.
ImageLib::Image smoke() {
    art::canvas c(64, 64);
    art::paint_pixels(c, [](double x, double y) {
        const double d = std::hypot(x - 32.0, y - 32.0) / 31.0;
        const double billow = art::fractal_noise(x * 0.08, y * 0.08, 4, 11);
        const double fade = std::clamp(1.0 - d * d, 0.0, 1.0);
        const double density = std::clamp(fade * (0.35 + 0.9 * billow) - 0.1, 0.0, 1.0);
        return art::rgba{0.9 + 0.1 * billow, 0.9 + 0.1 * billow, 0.9 + 0.1 * billow, density * 0.95};
    });
    return c.to_image();
}

// A thin bright ring that grows with its particle: the shock of a blast.
ImageLib::Image ring() {
    art::canvas c(64, 64);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 32.0, 32.0, 31.0, 0.0, 2.0 * std::numbers::pi);
    art::set_radial(cr, 32.0, 32.0, 31.0,
                    {{0.0, hex(0xFFFFFF, 0.0)}, {0.62, hex(0xFFFFFF, 0.0)}, {0.84, hex(0xFFFFFF, 0.9)}, {1.0, hex(0xFFFFFF, 0.0)}});
    cairo_fill(cr);
    return c.to_image();
}

} // namespace

const std::vector<art_image>& particle_texture_art() {
    static const std::vector<art_image> images = {
        {"content/particle/glow.png", glow},
        {"content/particle/spark.png", spark},
        {"content/particle/star.png", star},
        {"content/particle/smoke.png", smoke},
        {"content/particle/ring.png", ring},
    };
    return images;
}
