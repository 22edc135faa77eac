/*
 * Draws the same random calls twice, once straight onto an image and once through a batch that
 * holds them back, and compares the two results pixel by pixel. Both runs take equal seeds, equal
 * starting pixels and the same source images, so a difference can only come from the deferred,
 * threaded path. Two smaller tests check when a batch lets its calls through and that the worker
 * pool runs each job once. The pool is one shared object, so the fixture restores its thread count
 * after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/graphics/RasterBatch.h"
#include "platform/graphics/RasterWorkers.h"
#include "platform/graphics/Transform.h"

using Sexy::Color;
using Sexy::Graphics;
using Sexy::MemoryImage;
using Sexy::RasterBatch;
using Sexy::RasterWorkers;
using Sexy::Rect;

namespace {

MemoryImage noise(int width, int height, std::mt19937& rng, uint32_t alpha_mask) {
    std::vector<uint32_t> bits(size_t(width) * size_t(height));
    for (uint32_t& p : bits)
        p = rng() & alpha_mask;
    MemoryImage image;
    image.SetBits(bits.data(), width, height);
    return image;
}

// A white image whose alpha falls off from the centre, as the particles' are.
MemoryImage glow(int side) {
    std::vector<uint32_t> bits(size_t(side) * size_t(side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distances are doubled to stay whole numbers around a centre that lies between
            // pixels. For a side of 32, x = 15 gives dx = -1 and x = 16 gives 1; the four middle
            // pixels get alpha 255, and in the corner 255 - 478 is raised to 0.
            const int dx = 2 * x + 1 - side, dy = 2 * y + 1 - side;
            const int a = std::max(0, 255 - 255 * (dx * dx + dy * dy) / (side * side));
            bits[size_t(y * side + x)] = uint32_t(a) << 24 | 0xFFFFFFu;
        }
    MemoryImage image;
    image.SetBits(bits.data(), side, side);
    return image;
}

struct Sources {
    // Members initialise in the order they are declared, so the generator must stand before the
    // images that draw from it.
    std::mt19937 rng{7};
    MemoryImage translucent = noise(40, 24, rng, 0xFFFFFFFFu);
    MemoryImage opaque = noise(24, 40, rng, 0x00FFFFFFu | 0xFF000000u);
    MemoryImage white = glow(32);
};

// One random draw call of every kind the rasteriser has, in a random state: clips, modes, tints,
// positions past the edges, turned and unturned maps, and images drawn at their own size.
void random_call(Graphics& g, Sources& s, std::mt19937& rng) {
    auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    MemoryImage* images[] = {&s.translucent, &s.opaque, &s.white};
    MemoryImage* image = images[pick(0, 2)];
    g.SetDrawMode(pick(0, 1) ? Graphics::DRAWMODE_ADDITIVE : Graphics::DRAWMODE_NORMAL);
    g.SetColorizeImages(pick(0, 1));
    g.SetColor(Color(pick(0, 255), pick(0, 255), pick(0, 255), pick(0, 255)));
    if (pick(0, 3) == 0)
        g.SetClipRect(pick(-20, 200), pick(-20, 150), pick(0, 220), pick(0, 180));
    else
        g.ClearClipRect();
    // The target is 200 by 150, so these ranges put calls across each edge and wholly outside it.
    const int x = pick(-40, 230), y = pick(-40, 170);
    switch (pick(0, 5)) {
    case 0:
        return g.FillRect(x, y, pick(0, 90), pick(0, 90));
    case 1:
        return g.DrawImage(image, x, y);
    case 2:
        return g.DrawImageStretched(image, x, y, pick(1, 120), pick(1, 120));
    case 3:
        return g.DrawImageRotated(image, x, y, pick(0, 628) / 100.0);
    case 4: {
        Sexy::Transform t;
        t.Scale(pick(20, 300) / 100.0f, pick(20, 300) / 100.0f);
        return g.DrawImageTransform(image, t, float(x), float(y));
    }
    default:
        return g.DrawLineAA(x + pick(0, 99) / 100.0, y + pick(0, 99) / 100.0, pick(-40, 230), pick(-40, 170));
    }
}

// The same calls drawn at once and through a batch, band by band on `threads` threads.
std::pair<MemoryImage, MemoryImage> draw_both(int calls, int threads, unsigned seed) {
    Sources sources;
    std::mt19937 screen_rng(seed);
    MemoryImage direct = noise(200, 150, screen_rng, 0xFFFFFFFFu);
    MemoryImage batched;
    // Blending depends on the pixels below, so the second image must start with the same pixels as
    // the first.
    batched.SetBits(direct.GetBits(), direct.GetWidth(), direct.GetHeight());
    RasterWorkers::Get().SetThreads(threads);
    RasterBatch batch;
    Graphics at_once(&direct), kept(&batched);
    kept.SetBatch(&batch);
    // Two generators with one seed step through the same sequence; a single shared one would give
    // the two contexts different calls.
    std::mt19937 a(seed), b(seed);
    for (int i = 0; i < calls; ++i) {
        random_call(at_once, sources, a);
        random_call(kept, sources, b);
    }
    // The held calls reach their image only here, so this must come before the results are moved
    // out, while the source images still exist.
    batch.Draw();
    return {std::move(direct), std::move(batched)};
}

class RasterBatchTest : public ::testing::Test {
protected:
    void TearDown() override { RasterWorkers::Get().SetThreads(RasterWorkers::kMaxThreads); }
};

TEST_F(RasterBatchTest, DrawsEveryPixelAsTheCallsDrawnOneByOne) {
    struct Case {
        int calls, threads;
    };
    // Few calls are drawn on the calling thread; many are shared out band by band.
    const Case cases[] = {{RasterBatch::kFewCalls - 1, 4}, {400, 1}, {400, 2}, {400, RasterWorkers::kMaxThreads}};
    for (const Case c : cases) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            const auto [direct, batched] = draw_both(c.calls, c.threads, seed);
            const size_t n = size_t(direct.GetWidth()) * size_t(direct.GetHeight());
            // Counting first gives one failure line per run with the number of differing pixels,
            // not up to 30000 lines.
            size_t differing = 0;
            for (size_t i = 0; i < n; ++i)
                differing += direct.GetBits()[i] != batched.GetBits()[i];
            EXPECT_EQ(differing, 0u) << c.calls << " calls, " << c.threads << " threads, seed " << seed;
        }
    }
}

TEST_F(RasterBatchTest, AContextKeepsItsCallsUntilTheBatchIsDrawn) {
    MemoryImage image;
    std::vector<uint32_t> black(64 * 64, 0xFF000000u);
    image.SetBits(black.data(), 64, 64);
    RasterBatch batch;
    Graphics g(&image);
    g.SetBatch(&batch);
    g.SetColor(Color(255, 0, 0));
    g.FillRect(0, 0, 64, 64);
    Graphics copy(g);   // a copy made meanwhile keeps its calls in the same batch
    copy.FillRect(0, 0, 8, 8);
    EXPECT_EQ(image.GetBits()[0], 0xFF000000u);
    EXPECT_FALSE(batch.IsEmpty());
    batch.Draw();
    // The first pixel lies under both fills, the last one only under the large fill.
    EXPECT_EQ(image.GetBits()[0], 0xFFFF0000u);
    EXPECT_EQ(image.GetBits()[64 * 64 - 1], 0xFFFF0000u);
    EXPECT_TRUE(batch.IsEmpty());
}

TEST_F(RasterBatchTest, WorkersRunEveryJobOnceWhetherAwakeOrAsleep) {
    RasterWorkers& workers = RasterWorkers::Get();
    ASSERT_EQ(workers.SetThreads(4), 4);
    for (int run = 0; run < 300; ++run) {
        // Now and then the workers have fallen asleep; now and then they were woken ahead.
        if (run % 50 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(2 * RasterWorkers::kWaitMicroseconds));
        if (run % 7 == 0)
            workers.Wake();
        const int count = 1 + run % 40;
        std::vector<std::atomic<int>> ran(static_cast<size_t>(count));
        // The counters are read right after this call and die with the loop pass, so Run may
        // return only when every job has finished.
        workers.Run(count, [&ran](int i) { ++ran[size_t(i)]; });
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(ran[size_t(i)].load(), 1) << "run " << run << ", job " << i;
    }
    // The returned count is the one in force: 0 is raised to 1, and 99 is cut to the maximum.
    EXPECT_EQ(workers.SetThreads(0), 1);
    EXPECT_EQ(workers.SetThreads(99), RasterWorkers::kMaxThreads);
}

} // namespace
