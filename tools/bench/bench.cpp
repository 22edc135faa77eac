// Frame-sized drawing loads for the software rasteriser on a 1024x768 screen: whole-screen copies
// and fills, a thousand rotated sprites, a thousand additive particles and a line of text.
// Build with optimisation (RelWithDebInfo or Release) and run build/tools/bench/bench
// (add --baseline for the SSE2 kernels alone).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/MemoryImage.h"
#include "platform/Raster.h"

using Sexy::Color;
using Sexy::Graphics;
using Sexy::MemoryImage;
using Sexy::Rect;

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;
constexpr int kSprites = 1000;

// A small deterministic generator, so that every run draws the same frame.
struct Lcg {
    uint32_t state = 12345;
    uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    int Range(int lo, int hi) { return lo + int(Next() >> 8) % (hi - lo + 1); }
    float Unit() { return float(Next() >> 8) / float(1 << 24); }
};

uint32_t argb(int a, int r, int g, int b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

MemoryImage make_image(int w, int h, uint32_t (*pixel)(int x, int y, int w, int h)) {
    std::vector<uint32_t> bits(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y, w, h);
    MemoryImage image;
    image.SetBits(bits.data(), w, h);
    return image;
}

uint32_t opaque_gradient(int x, int y, int w, int h) { return argb(255, x * 255 / w, y * 255 / h, (x ^ y) & 255); }

// Every pixel translucent (alpha 1-254), so no copy or skip shortcut applies.
uint32_t translucent_noise(int x, int y, int, int) {
    uint32_t v = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
    return argb(1 + int(v >> 24) % 254, x & 255, y & 255, int(v >> 8) & 255);
}

// A gem-like disc: opaque inside, a soft rim, transparent corners.
uint32_t soft_disc(int x, int y, int w, int h) {
    double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1, d = std::sqrt(dx * dx + dy * dy);
    int a = d >= 1 ? 0 : d <= 0.85 ? 255 : int(255 * (1 - d) / 0.15);
    return argb(a, 60 + x * 3, 90 + y * 2, 200 - x);
}

// A particle glow: white with alpha falling off from the centre.
uint32_t glow(int x, int y, int w, int h) {
    double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1, d = std::sqrt(dx * dx + dy * dy);
    return argb(d >= 1 ? 0 : int(255 * (1 - d) * (1 - d)), 255, 255, 255);
}

// A glyph atlas of 16x16 cells, 8x12 pixels each: a white mask whose alpha draws a pattern per code.
uint32_t glyph_mask(int x, int y, int, int) {
    int code = (y / 12) * 16 + x / 8, gx = x % 8, gy = y % 12;
    bool on = gx > 0 && gx < 7 && gy > 1 && gy < 11 && ((code >> (gx % 4)) & 1 || gy == 6);
    return argb(on ? 255 : (gx + gy) % 5 == 0 ? 96 : 0, 255, 255, 255);
}

// An image font in miniature: glyph rectangles from one atlas, drawn with colourising on so that
// the text takes the current colour.
class AtlasFont : public Sexy::Font {
public:
    AtlasFont() : mAtlas(make_image(128, 192, glyph_mask)) {
        mAscent = 10;
        mHeight = 12;
        mLineSpacing = 14;
    }
    int StringWidth(const std::string& text) const override { return int(text.size()) * kAdvance; }
    void DrawString(Graphics* g, int x, int y, const std::string& text) const override {
        const bool colorize = g->GetColorizeImages();
        g->SetColorizeImages(true);
        for (unsigned char c : text) {
            g->DrawImage(&mAtlas, x, y - mAscent, Rect(c % 16 * 8, c / 16 * 12, 8, 12));
            x += kAdvance;
        }
        g->SetColorizeImages(colorize);
    }

private:
    static constexpr int kAdvance = 8;
    mutable MemoryImage mAtlas;
};

// One thing drawn on the screen: where, how big, turned and scaled how far, in what colour.
struct Placed {
    int x, y, size;
    float angle, scale;
    Color colour;
};

// kSprites placements spread over the screen (and a little past its edges), the same every run.
std::vector<Placed> scatter() {
    std::vector<Placed> placed;
    Lcg rng;
    for (int i = 0; i < kSprites; ++i) {
        Placed p;
        p.x = rng.Range(-32, kScreenW - 32), p.y = rng.Range(-32, kScreenH - 32), p.size = rng.Range(16, 32);
        p.angle = rng.Unit() * 6.2832f, p.scale = 0.5f + rng.Unit();
        p.colour = Color(rng.Range(0, 255), rng.Range(0, 255), rng.Range(0, 255), rng.Range(64, 255));
        placed.push_back(p);
    }
    return placed;
}

struct Scene {
    std::vector<Placed> placed = scatter();
    MemoryImage screen = make_image(kScreenW, kScreenH, opaque_gradient);
    MemoryImage opaque = make_image(kScreenW, kScreenH, opaque_gradient);
    MemoryImage translucent = make_image(kScreenW, kScreenH, translucent_noise);
    MemoryImage sprite = make_image(64, 64, soft_disc);
    MemoryImage particle = make_image(32, 32, glow);
    AtlasFont font;
};

Scene& scene() {
    static Scene s;
    return s;
}

// Times `draw` once per iteration; `items` are what one call draws (pixels, sprites, characters).
template <typename Draw>
void frames(benchmark::State& state, int64_t items, Draw draw) {
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * items);
}

// The whole screen covered by one image: opaque (a copy) or translucent in every pixel.
void BM_FullScreenBlit(benchmark::State& state, MemoryImage Scene::*image) {
    Scene& s = scene();
    Graphics g(&s.screen);
    frames(state, kScreenW * kScreenH, [&] { g.DrawImage(&(s.*image), 0, 0); });
}
BENCHMARK_CAPTURE(BM_FullScreenBlit, opaque, &Scene::opaque)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullScreenBlit, alpha, &Scene::translucent)->Unit(benchmark::kMicrosecond);

void BM_AdditiveFill(benchmark::State& state) {
    Scene& s = scene();
    Graphics g(&s.screen);
    g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
    g.SetColor(Color(40, 60, 80, 128));
    frames(state, kScreenW * kScreenH, [&] { g.FillRect(0, 0, kScreenW, kScreenH); });
}
BENCHMARK(BM_AdditiveFill)->Unit(benchmark::kMicrosecond);

void BM_RotatedSprites(benchmark::State& state) {
    Scene& s = scene();
    Graphics g(&s.screen);
    frames(state, kSprites, [&] {
        for (const Placed& p : s.placed)
            g.DrawImageRotated(&s.sprite, p.x, p.y, p.angle);
    });
}
BENCHMARK(BM_RotatedSprites)->Unit(benchmark::kMicrosecond);

// The software path of an additive particle system: stretched, colourised, additive.
void BM_AdditiveParticles(benchmark::State& state) {
    Scene& s = scene();
    Graphics g(&s.screen);
    g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
    g.SetColorizeImages(true);
    frames(state, kSprites, [&] {
        for (const Placed& p : s.placed) {
            g.SetColor(p.colour);
            g.DrawImageStretched(&s.particle, p.x, p.y, p.size, p.size);
        }
    });
}
BENCHMARK(BM_AdditiveParticles)->Unit(benchmark::kMicrosecond);

// The software path of a normal particle system: rotated, scaled, faded by colourising, blended.
void BM_TransformedParticles(benchmark::State& state) {
    Scene& s = scene();
    Graphics g(&s.screen);
    std::vector<Sexy::Transform> transforms(s.placed.size());
    for (size_t i = 0; i < transforms.size(); ++i) {
        transforms[i].RotateRad(s.placed[i].angle);
        transforms[i].Scale(s.placed[i].scale, s.placed[i].scale);
    }
    g.SetColorizeImages(true);
    frames(state, kSprites, [&] {
        for (size_t i = 0; i < transforms.size(); ++i) {
            const Placed& p = s.placed[i];
            g.SetColor(Color(255, 255, 255, p.colour.mAlpha));
            g.DrawImageTransform(&s.particle, transforms[i], float(p.x + 32), float(p.y + 32));
        }
    });
}
BENCHMARK(BM_TransformedParticles)->Unit(benchmark::kMicrosecond);

void BM_TextLine(benchmark::State& state) {
    Scene& s = scene();
    Graphics g(&s.screen);
    g.SetFont(&s.font);
    g.SetColor(Color(255, 220, 120, 230));
    const std::string line = "Level 12 - Score 1,234,567 - Moves left: 17 - Time 03:45 - Bonus x4!";
    frames(state, int64_t(line.size()), [&] { g.DrawString(line, 20, 400); });
}
BENCHMARK(BM_TextLine)->Unit(benchmark::kMicrosecond);

} // namespace

// `--baseline` measures the four-pixel kernels alone, as on a processor without AVX2.
int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--baseline")
            Sexy::Raster::SetWideVectors(false);
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
