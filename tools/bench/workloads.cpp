/*
 * Computes the benchmark's pictures pixel by pixel and draws them through Sexy::Graphics.
 * make_image calls a colour function for each pixel, and Scene's constructor uses it for the
 * images and scatter() for the placements. draw_ours reads a Scene and writes to whichever screen
 * it is handed. Callers of scene() share one object, so a change to it reaches later passes.
 */
#include "workloads.h"

#include <cmath>

#include "platform/graphics/Graphics.h"

namespace bench {

namespace {

// A small deterministic generator, so that every run draws the same frame.
struct Lcg {
    uint32_t state = 12345;
    uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    // The shift drops the low bits, which repeat with short periods, and leaves 24, so the int is
    // never negative. Both ends are included: Range(16, 32) takes a remainder by 17.
    int Range(int lo, int hi) { return lo + int(Next() >> 8) % (hi - lo + 1); }
    // 24 bits fit a float exactly, so the result stays below 1.
    float Unit() { return float(Next() >> 8) / float(1 << 24); }
};

// Nothing is masked: a component outside 0 to 255 would spill into its neighbours.
uint32_t argb(int a, int r, int g, int b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

uint32_t translucent_noise(int x, int y, int, int) {
    uint32_t v = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
    return argb(1 + int(v >> 24) % 254, x & 255, y & 255, int(v >> 8) & 255);
}

uint32_t soft_disc(int x, int y, int w, int h) {
    double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1, d = std::sqrt(dx * dx + dy * dy);
    // Alpha falls linearly over the outer 15% of the radius: d = 0.925 gives 127.
    int a = d >= 1 ? 0 : d <= 0.85 ? 255 : int(255 * (1 - d) / 0.15);
    // These terms fit a byte at 64 x 64, where red peaks at 60 + 63 * 3 = 249; at x = 66 it would
    // be 258.
    return argb(a, 60 + x * 3, 90 + y * 2, 200 - x);
}

uint32_t glow(int x, int y, int w, int h) {
    double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1, d = std::sqrt(dx * dx + dy * dy);
    return argb(d >= 1 ? 0 : int(255 * (1 - d) * (1 - d)), 255, 255, 255);
}

// kSprites placements spread over the screen (and a little past its edges).
std::vector<Placed> scatter() {
    std::vector<Placed> placed;
    Lcg rng;
    for (int i = 0; i < kSprites; ++i) {
        Placed p;
        // Each placement takes nine numbers from the one generator, so an added or removed draw
        // changes all that follow.
        p.x = rng.Range(-32, kScreenW - 32), p.y = rng.Range(-32, kScreenH - 32), p.size = rng.Range(16, 32);
        p.angle = rng.Unit() * 6.2832f, p.scale = 0.5f + rng.Unit();
        p.colour = Sexy::Color(rng.Range(0, 255), rng.Range(0, 255), rng.Range(0, 255), rng.Range(64, 255));
        placed.push_back(p);
    }
    return placed;
}

} // namespace

uint32_t opaque_gradient(int x, int y, int w, int h) { return argb(255, x * 255 / w, y * 255 / h, (x ^ y) & 255); }

Sexy::MemoryImage make_image(int w, int h, uint32_t (*pixel)(int x, int y, int w, int h)) {
    std::vector<uint32_t> bits(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y, w, h);
    Sexy::MemoryImage image;
    image.SetBits(bits.data(), w, h);
    return image;
}

Scene::Scene()
    : placed(scatter()), screen(make_image(kScreenW, kScreenH, opaque_gradient)),
      opaque(make_image(kScreenW, kScreenH, opaque_gradient)),
      translucent(make_image(kScreenW, kScreenH, translucent_noise)), sprite(make_image(64, 64, soft_disc)),
      particle(make_image(32, 32, glow)) {}

int64_t items_of(Workload w) {
    return w == Workload::RotatedSprites || w == Workload::AdditiveParticles ? kSprites : int64_t(kScreenW) * kScreenH;
}

void draw_ours(Workload w, Scene& s, Sexy::MemoryImage& screen) {
    // The screen is not reset here, so a repeated pass draws over the last one's result. The plain
    // cases rely on the draw mode a new Graphics starts with.
    Sexy::Graphics g(&screen);
    switch (w) {
    case Workload::OpaqueBlit:
        g.DrawImage(&s.opaque, 0, 0);
        break;
    case Workload::AlphaBlit:
        g.DrawImage(&s.translucent, 0, 0);
        break;
    case Workload::AdditiveBlit:
        g.SetDrawMode(Sexy::Graphics::DRAWMODE_ADDITIVE);
        g.DrawImage(&s.translucent, 0, 0);
        break;
    case Workload::RotatedSprites:
        for (const Placed& p : s.placed)
            g.DrawImageRotated(&s.sprite, p.x, p.y, p.angle);
        break;
    case Workload::AdditiveParticles:
        // The software path of an additive particle system: stretched, colourised, additive.
        g.SetDrawMode(Sexy::Graphics::DRAWMODE_ADDITIVE);
        g.SetColorizeImages(true);
        for (const Placed& p : s.placed) {
            // The tint is the current colour, so it must be set before each draw.
            g.SetColor(p.colour);
            g.DrawImageStretched(&s.particle, p.x, p.y, p.size, p.size);
        }
        break;
    }
}

Scene& scene() {
    static Scene s;
    return s;
}

} // namespace bench
