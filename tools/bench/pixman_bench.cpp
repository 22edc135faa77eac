// The frame workloads on pixman, in the same process and from the same pictures, so that the
// program can print how our rasteriser's times compare. pixman works on premultiplied pixels: its
// images are premultiplied copies of ours, made once before timing; the screen stays opaque, where
// both forms are the same. Sampling is nearest, as ours. Each benchmark first draws one pass on
// both sides from the same screen and reports the share of pixels where a channel differs by more
// than kRounding as "differing": pixman rounds where we round down, and premultiplies, so layered
// translucent pixels drift apart by a few steps; a pixel sampled from another place differs by more.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "workloads.h"

namespace {

using bench::Placed;
using bench::Scene;
using bench::Workload;
using Sexy::MemoryImage;

uint32_t premultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    auto scale = [&](int shift) { return (((p >> shift) & 0xFFu) * a + 127) / 255 << shift; };
    return a << 24 | scale(16) | scale(8) | scale(0);
}

// A pixman image over its own premultiplied copy of `image`'s pixels.
class PixmanImage {
public:
    explicit PixmanImage(const MemoryImage& image)
        : mWidth(image.GetWidth()), mHeight(image.GetHeight()),
          mBits(image.GetBits(), image.GetBits() + size_t(mWidth) * size_t(mHeight)) {
        std::transform(mBits.begin(), mBits.end(), mBits.begin(), premultiply);
        mImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, mWidth, mHeight, mBits.data(), mWidth * 4);
        pixman_image_set_filter(mImage, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    ~PixmanImage() { pixman_image_unref(mImage); }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;

    pixman_image_t* Get() const { return mImage; }
    const uint32_t* Bits() const { return mBits.data(); }
    void Reset(const MemoryImage& image) {
        std::transform(image.GetBits(), image.GetBits() + mBits.size(), mBits.begin(), premultiply);
    }
    // Sampling through `m`, a map from destination pixel positions to image positions.
    void SetTransform(const pixman_f_transform& m) {
        pixman_transform t;
        pixman_transform_from_pixman_f_transform(&t, &m);
        pixman_image_set_transform(mImage, &t);
    }

private:
    int mWidth, mHeight;
    std::vector<uint32_t> mBits;
    pixman_image_t* mImage = nullptr;
};

// A solid colour for a component-alpha mask: each channel of the image is scaled by its own
// channel of the colour, alpha by alpha, as our colourising does.
pixman_image_t* tint(const Sexy::Color& c) {
    auto wide = [](int v) { return uint16_t(v * 257); };
    const int a = c.mAlpha;
    const pixman_color_t colour{wide((c.mRed * a + 127) / 255), wide((c.mGreen * a + 127) / 255),
                                wide((c.mBlue * a + 127) / 255), wide(a)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&colour);
    pixman_image_set_component_alpha(mask, 1);
    return mask;
}

struct PixmanScene {
    explicit PixmanScene(const Scene& s)
        : screen(s.screen), opaque(s.opaque), translucent(s.translucent), sprite(s.sprite), particle(s.particle) {
        for (const Placed& p : s.placed)
            tints.push_back(tint(p.colour));
    }
    ~PixmanScene() {
        for (pixman_image_t* mask : tints)
            pixman_image_unref(mask);
    }
    PixmanImage screen, opaque, translucent, sprite, particle;
    std::vector<pixman_image_t*> tints;   // one per placement
};

// pixman takes the pixel left of a sample that falls exactly on a pixel edge, ours the one right
// of it; a shift by pixman's smallest step makes both take the same pixel.
constexpr double kEdgeStep = 1.0 / 65536;

// One pass of the workload on pixman, with the same placements as ours.
void draw_pixman(Workload w, const Scene& s, PixmanScene& px) {
    pixman_image_t* screen = px.screen.Get();
    switch (w) {
    case Workload::OpaqueBlit:
        // The source is opaque, so pixman's fastest operator gives the same pixels as blending over.
        pixman_image_composite32(PIXMAN_OP_SRC, px.opaque.Get(), nullptr, screen, 0, 0, 0, 0, 0, 0, bench::kScreenW,
                                 bench::kScreenH);
        break;
    case Workload::AlphaBlit:
        pixman_image_composite32(PIXMAN_OP_OVER, px.translucent.Get(), nullptr, screen, 0, 0, 0, 0, 0, 0,
                                 bench::kScreenW, bench::kScreenH);
        break;
    case Workload::AdditiveBlit:
        pixman_image_composite32(PIXMAN_OP_ADD, px.translucent.Get(), nullptr, screen, 0, 0, 0, 0, 0, 0,
                                 bench::kScreenW, bench::kScreenH);
        break;
    case Workload::RotatedSprites:
        for (const Placed& p : s.placed) {
            // The screen point (X, Y) samples the sprite at its centre plus the offset from
            // (cx, cy) turned back by the angle; the box is the turned sprite's extent.
            const double c = std::cos(double(p.angle)), sn = std::sin(double(p.angle));
            const double half = 32, cx = p.x + half, cy = p.y + half;
            pixman_f_transform m{};
            m.m[0][0] = c, m.m[0][1] = -sn, m.m[0][2] = half - c * cx + sn * cy + kEdgeStep;
            m.m[1][0] = sn, m.m[1][1] = c, m.m[1][2] = half - sn * cx - c * cy + kEdgeStep;
            m.m[2][2] = 1;
            px.sprite.SetTransform(m);
            const double reach = half * (std::fabs(c) + std::fabs(sn));
            const int x0 = std::max(int(std::floor(cx - reach)), 0), y0 = std::max(int(std::floor(cy - reach)), 0);
            const int x1 = std::min(int(std::ceil(cx + reach)), bench::kScreenW);
            const int y1 = std::min(int(std::ceil(cy + reach)), bench::kScreenH);
            if (x0 < x1 && y0 < y1)
                pixman_image_composite32(PIXMAN_OP_OVER, px.sprite.Get(), nullptr, screen, x0, y0, 0, 0, x0, y0,
                                         x1 - x0, y1 - y0);
        }
        break;
    case Workload::AdditiveParticles:
        for (size_t i = 0; i < s.placed.size(); ++i) {
            const Placed& p = s.placed[i];
            const double k = 32.0 / p.size;
            pixman_f_transform m{};
            m.m[0][0] = k, m.m[0][2] = -k * p.x + kEdgeStep;
            m.m[1][1] = k, m.m[1][2] = -k * p.y + kEdgeStep;
            m.m[2][2] = 1;
            px.particle.SetTransform(m);
            pixman_image_composite32(PIXMAN_OP_ADD, px.particle.Get(), px.tints[i], screen, p.x, p.y, 0, 0, p.x, p.y,
                                     p.size, p.size);
        }
        break;
    }
}

PixmanScene& pixman_scene() {
    static PixmanScene px(bench::scene());
    return px;
}

constexpr int kRounding = 8;

// One pass on each side from the starting screen: the share of pixels where any channel differs by
// more than kRounding. The screens are opaque, so premultiplied and plain pixels compare directly.
double differing(Workload w) {
    Scene& s = bench::scene();
    MemoryImage ours = bench::make_image(bench::kScreenW, bench::kScreenH, bench::opaque_gradient);
    PixmanScene& px = pixman_scene();
    px.screen.Reset(ours);
    bench::draw_ours(w, s, ours);
    draw_pixman(w, s, px);
    const uint32_t* a = ours.GetBits();
    const uint32_t* b = px.screen.Bits();
    const size_t n = size_t(bench::kScreenW) * bench::kScreenH;
    size_t off = 0;
    for (size_t i = 0; i < n; ++i)
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > kRounding) {
                ++off;
                break;
            }
    return double(off) / double(n);
}

void BM_Pixman(benchmark::State& state, Workload w) {
    const double off = differing(w);
    const Scene& s = bench::scene();
    PixmanScene& px = pixman_scene();
    for (auto _ : state) {
        draw_pixman(w, s, px);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * bench::items_of(w));
    state.counters["differing"] = off;
}
BENCHMARK_CAPTURE(BM_Pixman, opaque_blit, Workload::OpaqueBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pixman, alpha_blit, Workload::AlphaBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pixman, additive_blit, Workload::AdditiveBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pixman, rotated_sprites, Workload::RotatedSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pixman, additive_particles, Workload::AdditiveParticles)->Unit(benchmark::kMicrosecond);

} // namespace
