// Frame-sized drawing loads for the software rasteriser on a 1024x768 screen: whole-screen copies,
// blends and fills, a thousand rotated sprites, a thousand additive particles and a line of text.
// Five of them are also drawn by pixman (pixman_bench.cpp), and the program ends with a table of
// our times over pixman's. Build with optimisation (RelWithDebInfo or Release) and run
// build/tools/bench/bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// (add --baseline for the SSE2 kernels alone, --avx2 for the AVX2 ones, --threads 1 to draw the
// frames of the installed game on one thread).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/graphics/Raster.h"
#include "platform/graphics/RasterWorkers.h"
#include "ratio_reporter.h"
#include "workloads.h"

using Sexy::Color;
using Sexy::Graphics;
using Sexy::MemoryImage;
using Sexy::Rect;
using bench::kScreenH;
using bench::kScreenW;
using bench::kSprites;
using bench::Placed;
using bench::Scene;
using bench::scene;
using bench::Workload;

namespace {

uint32_t argb(int a, int r, int g, int b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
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
    AtlasFont() : mAtlas(bench::make_image(128, 192, glyph_mask)) {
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

// Times `draw` once per iteration; `items` are what one call draws (pixels, sprites, characters).
template <typename Draw>
void frames(benchmark::State& state, int64_t items, Draw draw) {
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * items);
}

// The workloads measured against pixman (pixman_bench.cpp).
void BM_Ours(benchmark::State& state, Workload w) {
    Scene& s = scene();
    frames(state, bench::items_of(w), [&] { bench::draw_ours(w, s, s.screen); });
}
BENCHMARK_CAPTURE(BM_Ours, opaque_blit, Workload::OpaqueBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Ours, alpha_blit, Workload::AlphaBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Ours, additive_blit, Workload::AdditiveBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Ours, rotated_sprites, Workload::RotatedSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Ours, additive_particles, Workload::AdditiveParticles)->Unit(benchmark::kMicrosecond);

// The floor under the opaque blit: the screen's bytes copied from the image, nothing checked.
void BM_ByteCopy(benchmark::State& state) {
    Scene& s = scene();
    const size_t bytes = size_t(kScreenW) * kScreenH * sizeof(uint32_t);
    frames(state, kScreenW * kScreenH, [&] { std::memcpy(s.screen.GetBits(), s.opaque.GetBits(), bytes); });
}
BENCHMARK(BM_ByteCopy)->Unit(benchmark::kMicrosecond);

void BM_AdditiveFill(benchmark::State& state) {
    Scene& s = scene();
    Graphics g(&s.screen);
    g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
    g.SetColor(Color(40, 60, 80, 128));
    frames(state, kScreenW * kScreenH, [&] { g.FillRect(0, 0, kScreenW, kScreenH); });
}
BENCHMARK(BM_AdditiveFill)->Unit(benchmark::kMicrosecond);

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
    static AtlasFont font;
    Graphics g(&scene().screen);
    g.SetFont(&font);
    g.SetColor(Color(255, 220, 120, 230));
    const std::string line = "Level 12 - Score 1,234,567 - Moves left: 17 - Time 03:45 - Bonus x4!";
    frames(state, int64_t(line.size()), [&] { g.DrawString(line, 20, 400); });
}
BENCHMARK(BM_TextLine)->Unit(benchmark::kMicrosecond);

} // namespace

// `--baseline` measures the four-pixel kernels alone, as on a processor without AVX2, and
// `--avx2` the eight-pixel ones, as on one without AVX-512; the widest the processor has otherwise.
// `--threads N` draws the game's batched draws (the frames of play and of the map) on N threads.
int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--baseline" || arg == "--avx2")
            Sexy::Raster::SetVectorWidth(arg == "--avx2" ? 8 : 4);
        else if (arg == "--threads" && i + 1 < argc)
            Sexy::RasterWorkers::Get().SetThreads(std::atoi(argv[++i]));
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    bench::RatioReporter reporter("ours", "other", {
        {"opaque blit / pixman", "BM_Ours/opaque_blit", "BM_Pixman/opaque_blit"},
        {"opaque blit / byte copy", "BM_Ours/opaque_blit", "BM_ByteCopy"},
        {"alpha blit / pixman", "BM_Ours/alpha_blit", "BM_Pixman/alpha_blit"},
        {"additive blit / pixman", "BM_Ours/additive_blit", "BM_Pixman/additive_blit"},
        {"1,000 rotated sprites / pixman", "BM_Ours/rotated_sprites", "BM_Pixman/rotated_sprites"},
        {"1,000 additive particles / pixman", "BM_Ours/additive_particles", "BM_Pixman/additive_particles"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
