/*
 * Checks the software drawing context pixel by pixel. Small cases list the pixels they want by
 * hand; large sweeps compute them with a plain reference blend and repeat the draw for each vector
 * kernel set the processor supports, so the fast paths and the formula must agree exactly. The
 * usual path is to build a source image, draw it through a context onto a destination of known
 * background, and compare the pixels, including those that should not have changed. Random input
 * comes from seeded generators, so the pixel data is the same on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/graphics/Raster.h"

using Sexy::Color;
using Sexy::Graphics;
using Sexy::Image;
using Sexy::MemoryImage;
using Sexy::Rect;
using Sexy::Transform;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Pixels by (x, y).
using Pixels = std::map<std::pair<int, int>, uint32_t>;

MemoryImage image_of(int width, int height, const std::vector<uint32_t>& bits) {
    MemoryImage image;
    // The bits are read row by row from the top, and there must be width x height of them. The
    // image keeps its own copy, since callers pass temporary vectors.
    image.SetBits(bits.data(), width, height);
    return image;
}

MemoryImage filled(int width, int height, uint32_t value) {
    return image_of(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), value));
}

// The const image gives read-only pixels, so looking at a pixel does not count as changing the
// image. The coordinates are not checked and must lie inside it.
uint32_t at(const MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }

// Every pixel that is no longer `background`.
Pixels changed(const MemoryImage& image, uint32_t background) {
    // A pixel overwritten with exactly the background value does not appear in the result, so
    // draws under test need colours that differ from the background.
    Pixels out;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (at(image, x, y) != background)
                out[{x, y}] = at(image, x, y);
    return out;
}

// A destination of transparent black with a context over it.
struct Canvas {
    explicit Canvas(int width = 8, int height = 8, uint32_t background = 0)
        : image(filled(width, height, background)), g(&image) {}
    // The image has to stay declared before the context: members are set up in this order, and the
    // context is given the image's address and draws into it.
    MemoryImage image;
    Graphics g;
};

// A 2x2 image with a distinct opaque colour in each quadrant.
constexpr uint32_t kA = 0xFF102030, kB = 0xFF405060, kC = 0xFF708090, kD = 0xFFA0B0C0;
MemoryImage quadrants() { return image_of(2, 2, {kA, kB, kC, kD}); }

// Runs a check with each kernel width the processor has, so that every kernel set is held to the
// same pixels; the widest stays in force after.
void for_each_kernel_set(const std::function<void(const char*)>& check) {
    // The widths rise, which is what leaves the widest set in force at the end. A width is checked
    // only when SetVectorWidth answers with that same width, so a set the processor lacks is
    // skipped and not run again under a wrong name.
    const std::pair<int, const char*> sets[] = {
        {4, "four-pixel kernels"}, {8, "eight-pixel kernels"}, {16, "sixteen-pixel kernels"}};
    for (const auto& [width, name] : sets)
        if (Sexy::Raster::SetVectorWidth(width) == width)
            check(name);
}

// The reference blend, written plainly with divisions.
uint32_t reference_blend(uint32_t d, uint32_t s, bool additive, bool colorize, const Color& c) {
    auto ch = [](uint32_t p, int shift) { return int((p >> shift) & 0xFF); };
    int sa = ch(s, 24), sr = ch(s, 16), sg = ch(s, 8), sb = ch(s, 0);
    if (colorize) {
        // The tint scales each channel and the alpha, rounding down. White under a tint of alpha
        // 128 gets 255 x 128 / 255 = 128 as its alpha, and the blend below then works with the
        // scaled values.
        sa = sa * c.mAlpha / 255, sr = sr * c.mRed / 255, sg = sg * c.mGreen / 255, sb = sb * c.mBlue / 255;
    }
    int da = ch(d, 24), dr = ch(d, 16), dg = ch(d, 8), db = ch(d, 0);
    int a, r, g, b;
    if (additive) {
        // Additive drawing keeps the destination's alpha. The source channel is scaled by the
        // source alpha and rounded down before it is added, so a red of 255 at alpha 128 adds 128;
        // the sum is then capped at 255.
        a = da;
        r = std::min(255, dr + sr * sa / 255);
        g = std::min(255, dg + sg * sa / 255);
        b = std::min(255, db + sb * sa / 255);
    } else {
        // Alpha rounds down while the colours round to nearest, which is what the added 127 does.
        // For 0x80FF0000 over 0x800000FF, alpha is 128 + 128 x 127 / 255 = 191, red is (255 x 128
        // + 127) / 255 = 128 and blue is (255 x 127 + 127) / 255 = 127, giving 0xBF80007F. A
        // kernel that rounds otherwise fails by one.
        a = sa + da * (255 - sa) / 255;
        r = (sr * sa + dr * (255 - sa) + 127) / 255;
        g = (sg * sa + dg * (255 - sa) + 127) / 255;
        b = (sb * sa + db * (255 - sa) + 127) / 255;
    }
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

} // namespace

TEST(Graphics, StartsWhiteNormalUncolourisedWithoutFontOverTheWholeDestination) {
    // The tests below that set no state lean on these defaults: a fill is opaque white and an
    // image is drawn with its own colours.
    Canvas c(5, 3);
    EXPECT_EQ(c.g.GetColor(), Color(255, 255, 255, 255));
    EXPECT_EQ(c.g.GetDrawMode(), Graphics::DRAWMODE_NORMAL);
    EXPECT_FALSE(c.g.GetColorizeImages());
    EXPECT_EQ(c.g.GetFont(), nullptr);
    EXPECT_EQ(c.g.GetClipRect(), Rect(0, 0, 5, 3));
    EXPECT_EQ(c.g.GetTransX(), 0);
    EXPECT_EQ(c.g.GetTransY(), 0);
}

TEST(Graphics, CelsAreCutExactlyAndBadCelsDrawNothing) {
    // 4x2, two cels side by side; every pixel tells where it came from.
    std::vector<uint32_t> bits;
    // Red holds the column and green the row, so a wrong pixel shows at once which source position
    // it was taken from.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            bits.push_back(0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x55u);
    MemoryImage sheet = image_of(4, 2, bits);
    // Two columns over the default single row make cels of 2x2 pixels, so cel 1 starts at x 2.
    sheet.mNumCols = 2;
    auto src = [&](int x, int y) { return at(sheet, x, y); };

    struct CelCase {
        const char* name;
        std::function<void(Graphics&)> draw;
        Pixels want;
    };
    // Cel 1 drawn at (-1, -1) covers columns and rows -1 and 0, so just its bottom right pixel,
    // source (3, 1), is visible. A cel number, column or row outside the sheet's two columns and
    // one row has to draw nothing and must not wrap round to another cel.
    const CelCase cases[] = {
        {"cel 1", [&](Graphics& g) { g.DrawImageCel(&sheet, 1, 0, 1); },
         {{{1, 0}, src(2, 0)}, {{2, 0}, src(3, 0)}, {{1, 1}, src(2, 1)}, {{2, 1}, src(3, 1)}}},
        {"column 0, row 0", [&](Graphics& g) { g.DrawImageCel(&sheet, 0, 3, 0, 0); },
         {{{0, 3}, src(0, 0)}, {{1, 3}, src(1, 0)}, {{0, 4}, src(0, 1)}, {{1, 4}, src(1, 1)}}},
        {"cel 1 partly off the top left", [&](Graphics& g) { g.DrawImageCel(&sheet, -1, -1, 1); },
         {{{0, 0}, src(3, 1)}}},
        {"cel 1 stretched", [&](Graphics& g) { g.DrawImageCelStretched(&sheet, Rect(0, 0, 4, 2), 1); },
         {{{0, 0}, src(2, 0)}, {{1, 0}, src(2, 0)}, {{2, 0}, src(3, 0)}, {{3, 0}, src(3, 0)},
          {{0, 1}, src(2, 1)}, {{1, 1}, src(2, 1)}, {{2, 1}, src(3, 1)}, {{3, 1}, src(3, 1)}}},
        {"cel 2", [&](Graphics& g) { g.DrawImageCel(&sheet, 0, 0, 2); }, {}},
        {"cel -1", [&](Graphics& g) { g.DrawImageCel(&sheet, 0, 0, -1); }, {}},
        {"column 2", [&](Graphics& g) { g.DrawImageCel(&sheet, 0, 0, 2, 0); }, {}},
        {"row 1", [&](Graphics& g) { g.DrawImageCel(&sheet, 0, 0, 0, 1); }, {}},
        {"stretched cel 2", [&](Graphics& g) { g.DrawImageCelStretched(&sheet, Rect(0, 0, 4, 4), 2); }, {}},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        c.draw(canvas.g);
        EXPECT_EQ(changed(canvas.image, 0), c.want) << c.name;
    }
}

TEST(Graphics, BlendsOnePixelByModeAndColourising) {
    struct BlendCase {
        const char* name;
        int mode;
        bool colorize;
        Color colour;
        uint32_t src, dst, want;
    };
    const int kNormal = Graphics::DRAWMODE_NORMAL, kAdd = Graphics::DRAWMODE_ADDITIVE;
    // In the first case the tint turns white into 0x80FF0000, which over opaque black gives red
    // 128 and alpha 128 + 127 = 255. In the clamping case red is 100 + 200 = 300, capped at 255,
    // while the destination's alpha of 0x40 stays as it was.
    const BlendCase cases[] = {
        {"colourised white at half red", kNormal, true, Color(255, 0, 0, 128), 0xFFFFFFFF, 0xFF000000, 0xFF800000},
        {"uncolourised ignores colour and its alpha", kNormal, false, Color(255, 0, 0, 128), 0xFFFFFFFF, 0xFF000000,
         0xFFFFFFFF},
        {"half-transparent over half-transparent", kNormal, false, Color::White, 0x80FF0000, 0x800000FF, 0xBF80007F},
        {"transparent source changes nothing", kNormal, false, Color::White, 0x00FFFFFF, 0x12345678, 0x12345678},
        {"additive red over blue", kAdd, false, Color::White, 0xFFFF0000, 0xFF0000C8, 0xFFFF00C8},
        {"additive clamps and keeps alpha", kAdd, false, Color::White, 0xFF640000, 0x40C80000, 0x40FF0000},
        {"additive scales by source alpha", kAdd, false, Color::White, 0x80FF0000, 0xFF000000, 0xFF800000},
        {"additive colourised by alpha", kAdd, true, Color(255, 255, 255, 128), 0xFFFFFFFF, 0xFF000000, 0xFF808080},
    };
    for (const auto& c : cases) {
        Canvas canvas(1, 1, c.dst);
        MemoryImage src = filled(1, 1, c.src);
        canvas.g.SetDrawMode(c.mode);
        canvas.g.SetColorizeImages(c.colorize);
        canvas.g.SetColor(c.colour);
        canvas.g.DrawImage(&src, 0, 0);
        EXPECT_EQ(at(canvas.image, 0, 0), c.want) << c.name;
    }
}

// Spans of every length run through the sixteen-, eight- and four-pixel paths and the single-pixel
// rest; all must give the plain formula for every mode, tint and alpha, for images and for fills,
// and for images of translucent pixels only, which are mixed without looking for shortcuts.
// (An image as wide as the destination goes as one span of all its rows.)
TEST(Graphics, SpansOfEveryLengthFollowTheBlendFormula) {
    std::mt19937 rng(7);
    auto random_pixel = [&](bool translucent) {
        uint32_t p = rng();
        // The alpha is 1 to 254, so a translucent image has no opaque and no fully transparent
        // pixel in it.
        if (translucent)
            return (1 + uint32_t(rng() % 254)) << 24 | (p & 0x00FFFFFFu);
        // A quarter of the pixels are made opaque, a quarter transparent, and the rest are left as
        // they come.
        switch (rng() % 4) {
        case 0: return p | 0xFF000000u;   // opaque
        case 1: return p & 0x00FFFFFFu;   // transparent
        default: return p;
        }
    };
    // Tall enough that every rounding case of the formula turns up.
    const int height = 64;
    auto check = [&](const char* kernels, int width, int mode, bool colorize, const Color& colour, bool translucent) {
        std::vector<uint32_t> src(size_t(width) * height), dst(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = random_pixel(translucent), dst[i] = random_pixel(false);
        // An opaque run, so that whole groups take the copy and skip shortcuts too.
        if (!translucent)
            std::fill(src.begin(), src.begin() + std::min(width, 8), 0xFF00FF00u);
        MemoryImage image = image_of(width, height, src);
        // Image and fill each start from a fresh copy of the same destination, so the second draw
        // does not see what the first one did.
        for (bool fill : {false, true}) {
            MemoryImage dest = image_of(width, height, dst);
            Graphics g(&dest);
            g.SetDrawMode(mode);
            g.SetColorizeImages(colorize);
            g.SetColor(colour);
            if (fill)
                g.FillRect(0, 0, width, height);
            else
                g.DrawImage(&image, 0, 0);
            for (size_t i = 0; i < dst.size(); ++i) {
                // A fill uses its colour as the source pixel itself. It is passed without
                // colourising, since tinting the colour by itself would scale it twice. The
                // comparison with 1 relies on that being the value of the additive mode.
                uint32_t want = fill ? reference_blend(dst[i], colour.ToARGB(), mode == 1, false, colour)
                                     : reference_blend(dst[i], src[i], mode == 1, colorize, colour);
                // A failed ASSERT leaves only this lambda, so the remaining widths, modes and
                // colours are still checked and each reports its own first wrong pixel.
                ASSERT_EQ(dest.GetBits()[i], want) << kernels << ": width " << width << " mode " << mode
                                                   << " colourise " << colorize << " fill " << fill << " colour "
                                                   << colour.ToARGB() << " translucent " << translucent << " pixel "
                                                   << i;
            }
        }
    };
    const Color colours[] = {Color::White, Color(200, 100, 50, 128), Color(255, 255, 255, 77), Color(0, 255, 9, 255)};
    for_each_kernel_set([&](const char* kernels) {
        for (int width = 1; width <= 19; ++width)
            for (int mode : {int(Graphics::DRAWMODE_NORMAL), int(Graphics::DRAWMODE_ADDITIVE)})
                for (bool colorize : {false, true})
                    for (const Color& colour : colours)
                        for (bool translucent : {false, true})
                            check(kernels, width, mode, colorize, colour, translucent);
    });
}

// Image blits at every position of the destination within a 64-byte line, of widths around each
// kernel's group, from every position in the source row, with rows apart in memory and with rows
// that follow each other (one span for the whole block): each pixel gets the plain formula for the
// edge alphas and random ones, in runs of opaque and of transparent pixels long enough for whole
// groups to take the copy and skip shortcuts, and nothing outside the rectangle changes.
TEST(Graphics, BlitsAtEveryAlignmentAndStrideFollowTheBlendFormula) {
    std::mt19937 rng(11);
    const uint32_t edge_alphas[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
    auto random_pixel = [&] {
        // Three pixels in four take one of the nine edge alphas, where shortcuts and rounding
        // change over; the rest take any alpha.
        const uint32_t a = rng() % 4 ? edge_alphas[rng() % 9] : rng() & 0xFFu;
        return a << 24 | (rng() & 0xFFFFFFu);
    };
    struct Paint {
        int mode;
        bool colorize;
        Color colour;
    };
    // Each mode is run once untinted and once tinted, since these may go through different
    // kernels.
    const Paint paints[] = {{Graphics::DRAWMODE_NORMAL, false, Color::White},
                            {Graphics::DRAWMODE_ADDITIVE, false, Color::White},
                            {Graphics::DRAWMODE_NORMAL, true, Color(200, 100, 50, 128)},
                            {Graphics::DRAWMODE_ADDITIVE, true, Color(255, 255, 255, 77)}};
    const int height = 3;
    // `offset` is the destination column and the source column both; rows together when it is -1.
    auto check = [&](const char* kernels, const Paint& paint, int width, int offset) {
        // With an offset of -1 the image and the destination are both exactly as wide as the
        // block, so the end of one row touches the start of the next. Otherwise both have spare
        // columns, which keeps the rows apart.
        const bool together = offset < 0;
        // The source column runs over 0 to 4, which the five spare columns of the image leave room
        // for.
        const int src_x = together ? 0 : offset % 5, image_w = together ? width : width + 5;
        // Sixteen offsets of 4-byte pixels step through 64 bytes. The largest, 15, still leaves
        // five columns free on the right within the 20 spare ones, and the two extra rows lie
        // above and below the block, so writes outside it are caught on each side.
        const int dest_x = together ? 0 : offset, dest_w = together ? width : width + 20, dest_h = height + 2;
        std::vector<uint32_t> src(size_t(image_w) * height), dst(size_t(dest_w) * dest_h);
        for (uint32_t& p : src)
            p = random_pixel();
        for (uint32_t& p : dst)
            p = random_pixel();
        for (int x = 0; x < std::min(image_w, 80); ++x) {
            // The two masks change the alpha only. The transparent row keeps its random colours,
            // which would show in the result if a kernel blended them instead of skipping them.
            src[size_t(x)] |= 0xFF000000u;                   // the first row opaque
            src[size_t(image_w + x)] &= 0x00FFFFFFu;         // the second transparent
        }
        MemoryImage image = image_of(image_w, height, src), dest = image_of(dest_w, dest_h, dst);
        Graphics g(&dest);
        g.SetDrawMode(paint.mode);
        g.SetColorizeImages(paint.colorize);
        g.SetColor(paint.colour);
        g.DrawImage(&image, dest_x, 1, Rect(src_x, 0, width, height));
        for (int y = 0; y < dest_h; ++y)
            for (int x = 0; x < dest_w; ++x) {
                const uint32_t before = dst[size_t(y * dest_w + x)];
                // This takes a destination pixel back to its source pixel. With offset 7 the block
                // starts at column 7 and reads from source column 2, so destination column 8 takes
                // source column 8 - 7 + 2 = 3.
                const int u = x - dest_x + src_x, v = y - 1;
                const bool inside = x >= dest_x && x < dest_x + width && v >= 0 && v < height;
                const uint32_t want = inside ? reference_blend(before, src[size_t(v * image_w + u)],
                                                               paint.mode == 1, paint.colorize, paint.colour)
                                             : before;
                ASSERT_EQ(at(dest, x, y), want) << kernels << ": width " << width << " offset " << offset
                                                << " mode " << paint.mode << " colourise " << paint.colorize
                                                << " at " << x << ", " << y;
            }
    };
    for_each_kernel_set([&](const char* kernels) {
        for (const Paint& paint : paints)
            for (int width : {1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 33, 47, 64, 65, 100})
                for (int offset = -1; offset < 16; ++offset)
                    check(kernels, paint, width, offset);
    });
}

namespace {

// One image column per channel value, one row per alpha, as 256 x 256 pixels.
std::vector<uint32_t> every_channel_at_every_alpha() {
    // Alpha is the outer loop, so pixel i has channel value i % 256 and alpha i / 256, which the
    // failure messages print. Green runs against red, and blue takes seven times the value modulo
    // 256; as 7 is odd, blue still meets each value once per row. The three channels thus carry
    // different values, and a kernel that mixes them up is found.
    std::vector<uint32_t> src;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c)
            src.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c * 7 & 0xFFu));
    return src;
}

} // namespace

// Untinted blits of every channel value at every alpha (one image column per value, one row per
// alpha) over destinations of fixed values and of values next to the source's, where the
// rounding of each kernel's arithmetic would show.
TEST(Graphics, UntintedBlitsOfEveryChannelAtEveryAlphaFollowTheBlendFormula) {
    const std::vector<uint32_t> src = every_channel_at_every_alpha();
    MemoryImage image = image_of(256, 256, src);
    auto clamp = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    std::vector<std::function<uint32_t(int)>> dests;   // destination pixel by source column
    // The multiplication puts the same value into all four bytes, the alpha included: 127 becomes
    // 0x7F7F7F7F.
    for (int v : {0, 1, 127, 128, 254, 255})
        dests.push_back([v](int) { return uint32_t(v) * 0x01010101u; });
    // The destination is kept within two steps of the source in each colour channel. For column 10
    // and a delta of 1, red is 11 against 10, green 244 against 245 and blue 71 against 70. The
    // delta is captured by value because these functions are called after the loop is over.
    for (int delta : {-2, -1, 0, 1, 2})
        dests.push_back([=](int c) {
            return clamp(c) << 24 | clamp(c + delta) << 16 | clamp(255 - c - delta) << 8 | clamp((c * 7 & 255) + delta);
        });
    for_each_kernel_set([&](const char* kernels) {
        image.BitsChanged();   // the additive terms made again, by this kernel set
        for (int mode : {int(Graphics::DRAWMODE_NORMAL), int(Graphics::DRAWMODE_ADDITIVE)})
            for (size_t k = 0; k < dests.size(); ++k) {
                std::vector<uint32_t> dst(src.size());
                // Only the column decides the destination pixel, so a column meets all 256 alphas
                // over the same destination.
                for (size_t i = 0; i < dst.size(); ++i)
                    dst[i] = dests[k](int(i % 256));
                MemoryImage dest = image_of(256, 256, dst);
                Graphics g(&dest);
                g.SetDrawMode(mode);
                g.DrawImage(&image, 0, 0);
                for (size_t i = 0; i < dst.size(); ++i)
                    ASSERT_EQ(dest.GetBits()[i], reference_blend(dst[i], src[i], mode == 1, false, Color::White))
                        << kernels << ": mode " << mode << " destination " << k << " value " << i % 256 << " alpha "
                        << i / 256;
            }
    });
}

// Tinted blits of every channel value at every alpha, as above, under tints whose channels take
// the edge values and values between: each kernel's tint and alpha products round as the formula.
TEST(Graphics, TintedBlitsOfEveryChannelAtEveryAlphaFollowTheBlendFormula) {
    const std::vector<uint32_t> src = every_channel_at_every_alpha();
    MemoryImage image = image_of(256, 256, src);
    // Each tint mixes channels at or next to 0, 128 and 255 with others between, and the alphas
    // run from 1 to 255, so that products are rounded in many different places.
    const Color tints[] = {Color(255, 255, 255, 254), Color(0, 1, 2, 255), Color(254, 128, 127, 1),
                           Color(1, 254, 255, 128), Color(200, 100, 50, 77), Color(3, 250, 129, 200)};
    for_each_kernel_set([&](const char* kernels) {
        for (int mode : {int(Graphics::DRAWMODE_NORMAL), int(Graphics::DRAWMODE_ADDITIVE)})
            for (const Color& tint : tints) {
                // The multiplier scatters the index over all the bits, and the mask keeps each
                // byte at 127 or less. Additive results can then rise by up to 128 without being
                // capped, so a product that is off by one stays visible.
                std::vector<uint32_t> dst(src.size());
                for (size_t i = 0; i < dst.size(); ++i)
                    dst[i] = uint32_t(i * 2654435761u) & 0x7F7F7F7Fu;   // room below saturation, and some at it
                // The first source pixel has alpha 0, so this destination of all ones has to come
                // through unchanged in both modes.
                dst[0] = 0xFFFFFFFFu;
                MemoryImage dest = image_of(256, 256, dst);
                Graphics g(&dest);
                g.SetDrawMode(mode);
                g.SetColorizeImages(true);
                g.SetColor(tint);
                g.DrawImage(&image, 0, 0);
                for (size_t i = 0; i < dst.size(); ++i)
                    ASSERT_EQ(dest.GetBits()[i], reference_blend(dst[i], src[i], mode == 1, true, tint))
                        << kernels << ": mode " << mode << " tint " << tint.ToARGB() << " value " << i % 256
                        << " alpha " << i / 256;
            }
    });
}

// An untinted additive blit adds the image's kept terms in one saturating add per channel: the
// terms and the drawn pixels are the plain formula's at the edge alphas and channels, with and
// without saturation, for every kernel set.
TEST(Graphics, AdditiveCopyHoldsWhatTheBlendAddsAndTheBlitSaturates) {
    struct AddCase {
        const char* name;
        uint32_t src, dst, term, want;
    };
    // The term is what the blend adds, with a zero alpha byte so that the destination's alpha
    // stays. At alpha 1 only a full channel is left after rounding down: 255 / 255 = 1, but 254 /
    // 255 = 0. At alpha 254, 0x80 becomes 128 x 254 / 255 = 127, or 0x7F.
    const AddCase cases[] = {
        {"alpha 0 adds nothing", 0x00FFFFFF, 0xFF102030, 0x00000000, 0xFF102030},
        {"alpha 1 adds 1 of 255 only", 0x01FFFE01, 0x80102030, 0x00010000, 0x80112030},
        {"alpha 254 rounds down", 0xFEFF0180, 0xFF000000, 0x00FE007F, 0xFFFE007F},
        {"alpha 255 adds the colour", 0xFF123456, 0x00010203, 0x00123456, 0x00133659},
        {"saturates each channel apart", 0xFFC864FF, 0xFF64C801, 0x00C864FF, 0xFFFFFFFF},
        {"saturates at 254", 0xFEFFFFFF, 0x40020100, 0x00FEFEFE, 0x40FFFFFE},
    };
    std::vector<uint32_t> src, dst;
    // Twenty copies of each case, so that the vector groups take them as well as the single pixels.
    for (int copy = 0; copy < 20; ++copy)
        for (const AddCase& c : cases)
            src.push_back(c.src), dst.push_back(c.dst);
    // One image row holds each case once, so pixel i belongs to case i modulo the number of cases.
    const int width = int(std::size(cases));
    for_each_kernel_set([&](const char* kernels) {
        // The image is made anew for each kernel set, so that set works out the terms itself and
        // does not find those kept from the set before.
        MemoryImage image = image_of(width, 20, src), dest = image_of(width, 20, dst);
        // The terms are fetched before the draw and compared after it. Drawing from the image does
        // not change it, so the pointer has to stay good.
        const uint32_t* terms = image.GetAdditiveBits();
        Graphics g(&dest);
        g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
        g.DrawImage(&image, 0, 0);
        for (size_t i = 0; i < src.size(); ++i) {
            const AddCase& c = cases[i % std::size(cases)];
            ASSERT_EQ(terms[i], c.term) << kernels << ": " << c.name;
            ASSERT_EQ(dest.GetBits()[i], c.want) << kernels << ": " << c.name;
            // This holds the table to the reference formula, so a mistyped expectation is not
            // mistaken for a kernel error.
            ASSERT_EQ(c.want, reference_blend(c.dst, c.src, true, false, Color::White)) << c.name;
        }
    });
    // An image without pixels has no terms to give.
    EXPECT_EQ(MemoryImage().GetAdditiveBits(), nullptr);
}

// What an image keeps about its pixels for drawing (its additive terms, that it is opaque) follows
// every way its pixels change: after each change, drawing it additively and drawing it as an
// opaque copy give the formula for its new pixels.
TEST(Graphics, ImagesChangedAfterBeingDrawnAreDrawnWithTheirNewPixels) {
    // 21 is 16 + 4 + 1, and the destination is four pixels wider, so rows do not run together and
    // each one has to end in a short rest.
    const int width = 21, height = 3;   // long enough rows for every kernel's groups
    auto pixels = [&](uint32_t alpha) {
        std::vector<uint32_t> bits(size_t(width) * height);
        for (size_t i = 0; i < bits.size(); ++i)
            bits[i] = alpha << 24 | uint32_t(i * 0x0B1D2Fu & 0xFFFFFFu);
        return bits;
    };
    MemoryImage other = image_of(width, height, pixels(0x90));
    struct ChangeCase {
        const char* name;
        // The change is also handed a way to draw the image, for the cases in which the kept data
        // must be built again halfway through the change.
        std::function<void(MemoryImage&, const std::function<void()>& draw)> change;
    };
    const ChangeCase cases[] = {
        {"written through GetBits", [](MemoryImage& m, auto&) { m.GetBits()[5] = 0x7F406080; }},
        {"written through a kept pointer, then BitsChanged",
         [](MemoryImage& m, auto& draw) {
             uint32_t* bits = m.GetBits();
             // Taking the pointer has already counted as a change. This draw builds the kept data
             // again, so the write that follows through the old pointer goes unnoticed until
             // BitsChanged is called. Without this draw the case would pass even if BitsChanged
             // did nothing.
             draw();
             bits[20] = 0x7F406080;
             m.BitsChanged();
         }},
        {"given new pixels by SetBits",
         [&](MemoryImage& m, auto&) { m.SetBits(pixels(0x30).data(), width, height); }},
        {"made larger by Create", [](MemoryImage& m, auto&) { m.Create(width + 3, height + 1); }},
        {"filled", [](MemoryImage& m, auto&) {
             Graphics g(&m);
             g.SetColor(Color(255, 0, 0, 100));
             g.FillRect(2, 0, 9, 2);
         }},
        {"drawn into additively",
         [&](MemoryImage& m, auto&) {
             Graphics g(&m);
             g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
             g.DrawImage(&other, 3, 1);
         }},
        {"drawn into itself additively",
         [](MemoryImage& m, auto&) {
             Graphics g(&m);
             g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
             // Source and destination are the same image, so the draw reads pixels that it is also
             // changing; what was kept about them must not outlive the draw.
             g.DrawImage(&m, 1, 0);
         }},
        {"drawn into itself as a copy",
         [](MemoryImage& m, auto&) {
             Graphics g(&m);
             // Nine pixels of row 0, from column 4 on, are copied onto the start of row 1 of the
             // same image.
             g.DrawImage(&m, 0, 1, Rect(4, 0, 9, 1));
         }},
        {"assigned another drawn image",
         [&](MemoryImage& m, auto& draw) {
             // This image is drawn in both modes first, so it carries kept data of its own when it
             // is assigned. It is destroyed at the end of the change, so the target may not go on
             // using anything that belongs to it.
             MemoryImage drawn = image_of(width, height, pixels(0x50));
             Canvas canvas(width, height);
             canvas.g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
             canvas.g.DrawImage(&drawn, 0, 0);
             canvas.g.SetDrawMode(Graphics::DRAWMODE_NORMAL);
             canvas.g.DrawImage(&drawn, 0, 0);
             m = drawn;
             draw();
         }},
    };
    const uint32_t background = 0xFF203040;
    auto draw_into = [&](MemoryImage& image, int mode) {
        MemoryImage dest = filled(width + 4, height + 2, background);
        Graphics g(&dest);
        g.SetDrawMode(mode);
        g.DrawImage(&image, 0, 0);
        return dest;
    };
    for (const ChangeCase& c : cases)
        for (int mode : {int(Graphics::DRAWMODE_NORMAL), int(Graphics::DRAWMODE_ADDITIVE)}) {
            // Opaque pixels for the copy, translucent ones for the additive blend.
            MemoryImage image = image_of(width, height, pixels(mode == Graphics::DRAWMODE_NORMAL ? 0xFF : 0xC0));
            const MemoryImage& now = image;   // read through this: the writable pixels count as a change
            // The first draw makes the image work out and keep its data. Without it there would be
            // nothing stale for the change to expose.
            draw_into(image, mode);
            const std::vector<uint32_t> before(now.GetBits(), now.GetBits() + size_t(width) * height);
            c.change(image, [&] { draw_into(image, mode); });
            // This guards the case itself: a change that leaves the pixels alone would prove
            // nothing. The width is compared first, since a resized image counts as changed
            // without a look at its pixels.
            ASSERT_FALSE(now.GetWidth() == width && std::equal(before.begin(), before.end(), now.GetBits()))
                << c.name << ": the pixels did not change";
            const MemoryImage dest = draw_into(image, mode);
            for (int y = 0; y < dest.GetHeight(); ++y)
                for (int x = 0; x < dest.GetWidth(); ++x) {
                    // The size is read again after the change because Create makes the image 24 x
                    // 4, which still fits the 25 x 5 destination.
                    const bool inside = x < now.GetWidth() && y < now.GetHeight();
                    const uint32_t want =
                        inside ? reference_blend(background, at(now, x, y), mode == 1, false, Color::White) : background;
                    ASSERT_EQ(at(dest, x, y), want) << c.name << ", mode " << mode << ", at " << x << ", " << y;
                }
        }
}

TEST(Graphics, FillRectUsesTheColourItselfClampedToItsRange) {
    struct FillCase {
        const char* name;
        int mode;
        bool colorize;
        Color colour;
        uint32_t dst, want;
    };
    // Colourising makes no difference to a fill, as the colour is the source already. In the
    // additive case red is 200 + 100, capped at 0xFF, green 0x0A + 0x64 = 0x6E and blue 0x64.
    // Channels out of range are clamped first, so (300, -5, 0, 999) fills as opaque red.
    const FillCase cases[] = {
        {"opaque", 0, false, Color(1, 2, 3), 0xFF808080, 0xFF010203},
        {"half alpha, colourising ignored", 0, true, Color(255, 0, 0, 128), 0xFF000000, 0xFF800000},
        {"additive clamps", 1, false, Color(100, 100, 100, 255), 0xFFC80A00, 0xFFFF6E64},
        {"channels clamped", 0, false, Color(300, -5, 0, 999), 0xFF00FFFF, 0xFFFF0000},
    };
    for (const auto& c : cases) {
        Canvas canvas(3, 2, c.dst);
        canvas.g.SetDrawMode(c.mode);
        canvas.g.SetColorizeImages(c.colorize);
        canvas.g.SetColor(c.colour);
        // Only the middle column of the 3x2 canvas is filled, which leaves a column on each side
        // to show a fill that is too wide.
        canvas.g.FillRect(1, 0, 1, 2);
        EXPECT_EQ(changed(canvas.image, c.dst), (Pixels{{{1, 0}, c.want}, {{1, 1}, c.want}})) << c.name;
    }
}

TEST(Graphics, DrawRectOutlinesInsideCoveringEachPixelOnce) {
    Canvas canvas(6, 5, 0xFF000000);
    // Half alpha shows double painting: white at alpha 128 over black gives 0x80 once, but a
    // corner painted twice would reach (255 x 128 + 128 x 127 + 127) / 255 = 192, or 0xC0.
    canvas.g.SetColor(Color(255, 255, 255, 128));
    canvas.g.DrawRect(1, 1, 4, 3);
    const uint32_t half = 0xFF808080;
    Pixels want;
    // Width 4 and height 3 count the pixels covered, so the outline runs over columns 1 to 4 and
    // rows 1 to 3.
    for (int x = 1; x <= 4; ++x)
        want[{x, 1}] = want[{x, 3}] = half;
    want[{1, 2}] = want[{4, 2}] = half;
    EXPECT_EQ(changed(canvas.image, 0xFF000000), want);
}

TEST(Graphics, SetClipRectReplacesTheClipInTranslatedCoordinates) {
    Canvas canvas(6, 6);
    Graphics& g = canvas.g;
    g.SetClipRect(0, 0, 2, 2);
    // The two rectangles do not overlap. If the second were cut with the first, the clip would be
    // empty and the fill below would draw nothing.
    g.SetClipRect(2, 2, 2, 2);
    g.FillRect(0, 0, 6, 6);
    Pixels want;
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            want[{x, y}] = 0xFFFFFFFF;
    EXPECT_EQ(changed(canvas.image, 0), want);

    g.Translate(1, 2);
    // After the translation, (0, 0) is the destination's pixel (1, 2), so the large fill may touch
    // that pixel only. It lies outside the 2x2 block drawn before, hence five changed pixels in
    // total.
    g.SetClipRect(0, 0, 1, 1);
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 1, 1));
    g.SetColor(Color(9, 9, 9));
    g.FillRect(-10, -10, 100, 100);
    EXPECT_EQ(at(canvas.image, 1, 2), 0xFF090909u);
    EXPECT_EQ(changed(canvas.image, 0).size(), 5u);

    g.SetClipRect(-50, -50, 1000, 1000);   // cut to the destination only
    // The clip is told in translated coordinates: the destination's corner is (-1, -2) seen from
    // an origin at (1, 2).
    EXPECT_EQ(g.GetClipRect(), Rect(-1, -2, 6, 6));
    // Adding this width to x 10 goes past the largest int, so the far edge has to be worked out
    // without wrapping. The rectangle starts beyond the 6x6 destination and comes out empty.
    g.SetClipRect(10, 10, INT_MAX, INT_MAX);
    EXPECT_TRUE(g.GetClipRect().IsEmpty());
    g.ClearClipRect();
    EXPECT_EQ(g.GetClipRect(), Rect(-1, -2, 6, 6));
}

TEST(Graphics, PopStateRestoresEverythingPushStateSaved) {
    // Only the font's address matters here; the overrides are there to make the type one that can
    // be created.
    struct NullFont : Sexy::Font {
        int StringWidth(const std::string&) const override { return 0; }
        void DrawString(Graphics*, int, int, const std::string&) const override {}
    } font;
    Canvas canvas;
    Graphics& g = canvas.g;
    g.PopState();   // an empty stack: no effect
    EXPECT_EQ(g.GetColor(), Color::White);

    g.SetColor(Color(1, 2, 3, 4));
    g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
    g.SetColorizeImages(true);
    g.SetFont(&font);
    g.Translate(2, 3);
    g.SetClipRect(0, 0, 4, 4);
    // Each setting differs from its default before the push and is changed again after it, so one
    // that is not saved or not restored shows up in the checks below.
    g.PushState();
    g.SetColor(Color(9, 9, 9, 9));
    g.SetDrawMode(Graphics::DRAWMODE_NORMAL);
    g.SetColorizeImages(false);
    g.SetFont(nullptr);
    g.Translate(1, 1);
    // The clip was set relative to the saved translation, so both must be restored together for
    // (0, 0, 4, 4) to mean the same pixels as before.
    g.ClearClipRect();
    g.PopState();

    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(g.GetDrawMode(), Graphics::DRAWMODE_ADDITIVE);
    EXPECT_TRUE(g.GetColorizeImages());
    EXPECT_EQ(g.GetFont(), &font);
    EXPECT_EQ(g.GetTransX(), 2);
    EXPECT_EQ(g.GetTransY(), 3);
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 4, 4));
}

TEST(Graphics, TranslatedCopyDrawsOffsetAndLeavesTheOriginalAlone) {
    Canvas canvas;
    Graphics copy(canvas.g);
    copy.Translate(5, 5);
    // The state pushed here belongs to the copy. Popping on the original below finds an empty
    // stack and changes nothing, so its translation stays 0.
    copy.PushState();
    copy.FillRect(0, 0, 1, 1);
    canvas.g.PopState();   // the copy's stack is its own
    canvas.g.SetColor(Color(7, 7, 7));
    canvas.g.FillRect(0, 0, 1, 1);
    EXPECT_EQ(canvas.g.GetTransX(), 0);
    // The colour set on the original after copying must not reach the copy.
    EXPECT_EQ(copy.GetColor(), Color::White);
    EXPECT_EQ(changed(canvas.image, 0), (Pixels{{{0, 0}, 0xFF070707}, {{5, 5}, 0xFFFFFFFF}}));
}

// A 1x3 bar of red over green over blue, rotated about its top-left corner (4, 4).
TEST(Graphics, RotationTurnsCounterClockwiseOnTheScreen) {
    const uint32_t r = 0xFFFF0000, gr = 0xFF00FF00, b = 0xFF0000FF;
    MemoryImage bar = image_of(1, 3, {r, gr, b});
    MemoryImage quad = quadrants();
    // Taller than the vector samplers' 16-bit addressing takes.
    std::vector<uint32_t> tall(40000, 0xFF777777u);
    tall[0] = r, tall[1] = gr, tall[2] = b;
    MemoryImage tall_bar = image_of(1, 40000, tall);
    struct RotateCase {
        const char* name;
        std::function<void(Graphics&)> draw;
        Pixels want;
    };
    // At pi/2 a destination pixel is turned back by u = -dy, v = dx from the pivot. The centre of
    // (5, 3) is (1.5, -0.5) from (4, 4), so it reads u 0.5, v 1.5: the green pixel. A centre of
    // (0, 1) moves the pivot to (4, 5), and the red pixel lands on (3, 4). The tall bar runs on to
    // the canvas edge, so column 7 shows its fourth row.
    const RotateCase cases[] = {
        {"0", [&](Graphics& g) { g.DrawImageRotated(&bar, 4, 4, 0.0, 0, 0); },
         {{{4, 4}, r}, {{4, 5}, gr}, {{4, 6}, b}}},
        {"pi/2: grows right along the row above", [&](Graphics& g) { g.DrawImageRotated(&bar, 4, 4, kPi / 2, 0, 0); },
         {{{4, 3}, r}, {{5, 3}, gr}, {{6, 3}, b}}},
        {"pi: grows up the column to the left", [&](Graphics& g) { g.DrawImageRotated(&bar, 4, 4, kPi, 0, 0); },
         {{{3, 3}, r}, {{3, 2}, gr}, {{3, 1}, b}}},
        {"-pi/2: grows left", [&](Graphics& g) { g.DrawImageRotated(&bar, 4, 4, -kPi / 2, 0, 0); },
         {{{3, 4}, r}, {{2, 4}, gr}, {{1, 4}, b}}},
        {"pi/2 with a shorter source",
         [&](Graphics& g) { g.DrawImageRotated(&bar, 4, 4, kPi / 2, 0, 0, Rect(0, 0, 1, 2)); },
         {{{4, 3}, r}, {{5, 3}, gr}}},
        {"pi/2 about a centre below", [&](Graphics& g) { g.DrawImageRotated(&bar, 4, 4, kPi / 2, 0, 1); },
         {{{3, 4}, r}, {{4, 4}, gr}, {{5, 4}, b}}},
        {"pi/2 about the image centre", [&](Graphics& g) { g.DrawImageRotated(&quad, 4, 4, kPi / 2); },
         {{{4, 4}, kB}, {{5, 4}, kD}, {{4, 5}, kA}, {{5, 5}, kC}}},
        {"pi/2, an image too tall for the vector samplers",
         [&](Graphics& g) { g.DrawImageRotated(&tall_bar, 4, 4, kPi / 2, 0, 0); },
         {{{4, 3}, r}, {{5, 3}, gr}, {{6, 3}, b}, {{7, 3}, 0xFF777777u}}},
        {"translated", [&](Graphics& g) { g.Translate(-1, 1), g.DrawImageRotated(&bar, 4, 4, kPi / 2, 0, 0); },
         {{{3, 4}, r}, {{4, 4}, gr}, {{5, 4}, b}}},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        c.draw(canvas.g);
        EXPECT_EQ(changed(canvas.image, 0), c.want) << c.name;
    }
}

// The rasteriser walks spans in fixed point; every pixel must still be the one that sampling the
// rotated (or transformed) image at that pixel's centre gives, ties at a pixel edge aside.
TEST(Graphics, MappedSpansMatchSamplingEachPixelCentre) {
    std::vector<uint32_t> bits;
    // Adding one to the index gives each pixel of the 5x7 image a colour of its own, so a sample
    // taken one pixel off is seen.
    for (uint32_t i = 0; i < 5 * 7; ++i)
        bits.push_back(0xFF000000u | (i + 1));
    // A round patch that shows, translucent and opaque, amid coloured transparent pixels and with
    // a hole, as the particles' images are: only the patch shows, however the image is turned.
    const int rw = 23, rh = 21;
    std::vector<uint32_t> round_bits(size_t(rw) * rh);
    for (int v = 0; v < rh; ++v)
        for (int u = 0; u < rw; ++u) {
            const bool shows = (u - 11) * (u - 11) + (v - 10) * (v - 10) <= 81 && !(u == 12 && v == 13);
            round_bits[size_t(v * rw + u)] = (shows ? uint32_t(0x30 + 0x09 * u) << 24 : 0) | (0x1F2F3Fu * (v + 1));
        }
    struct Source {
        const std::vector<uint32_t>& bits;
        int width, height;
    };
    const Source sources[] = {{bits, 5, 7}, {round_bits, rw, rh}};
    // Image point of a destination point, worked out plainly for each draw.
    using Inverse = std::function<void(double x, double y, double& u, double& v)>;
    for_each_kernel_set([&](const char* kernels) {
        for (const Source& source : sources) {
            const int iw = source.width, ih = source.height;
            MemoryImage image = image_of(iw, ih, source.bits);
            // The generator starts again for each source and kernel set, so all sets are given the
            // same draws and a round number in a message names the same draw for each.
            std::mt19937 rng(11);
            std::uniform_real_distribution<double> angle(-7.0, 7.0), scale(0.3, 3.0), place(-6.0, 20.0);
            // The positions reach off the canvas's top left, and the centre of rotation may lie
            // outside the image.
            std::uniform_int_distribution<int> pos(-6, 20), centre(-3, 8);
            for (int round = 0; round < 600; ++round) {
                Canvas canvas(40, 40);
                Inverse inverse;
                // A third of the draws are not turned at all (only scaled, some of them flipped upside
                // down), which maps whole rows onto image rows.
                const double a = round % 3 == 0 ? 0.0 : angle(rng);
                const double c = std::cos(a), s = std::sin(a);
                // Even rounds rotate about an integer pivot, odd rounds go through a transform
                // with its own scales and a fractional position.
                if (round % 2 == 0) {
                    const int x = pos(rng), y = pos(rng), rx = centre(rng), ry = centre(rng);
                    canvas.g.DrawImageRotated(&image, x, y, a, rx, ry);
                    inverse = [=](double px, double py, double& u, double& v) {
                        const double qx = px - (x + rx), qy = py - (y + ry);
                        // The pixel is taken relative to the pivot, turned back by the angle, and
                        // moved by the centre of rotation into image coordinates.
                        u = qx * c - qy * s + rx, v = qx * s + qy * c + ry;
                    };
                } else {
                    Transform t;
                    t.RotateRad(float(a));
                    // The two scales are independent, so the image may be squeezed as well as
                    // resized. Odd rounds that divide by five turn it upside down; round 15 also
                    // divides by three, so there it is flipped without being turned.
                    t.Scale(float(scale(rng)), float(scale(rng) * (round % 5 == 0 ? -1 : 1)));
                    const float x = float(place(rng)), y = float(place(rng));
                    canvas.g.DrawImageTransform(&image, t, x, y);
                    const auto& m = t.m;
                    // The inverse of the matrix divides by its determinant. Both scales are at
                    // least 0.3 in size, so its size stays near 0.09 or above and the division is
                    // sound.
                    const double det = double(m[0][0]) * m[1][1] - double(m[0][1]) * m[1][0];
                    inverse = [=](double px, double py, double& u, double& v) {
                        const double qx = px - x, qy = py - y;
                        // The position given to the transform is where the image's centre goes, so
                        // half the size is added to get back to coordinates from the image's
                        // corner.
                        u = iw / 2.0 + (m[1][1] * qx - m[0][1] * qy) / det;
                        v = ih / 2.0 + (m[0][0] * qy - m[1][0] * qx) / det;
                    };
                }
                for (int py = 0; py < 40; ++py) {
                    for (int px = 0; px < 40; ++px) {
                        double u = 0, v = 0;
                        inverse(px + 0.5, py + 0.5, u, v);
                        const double eps = 1e-3;   // the rasteriser steps in 1/65536 of a pixel
                        // Close to the border between two image pixels, fixed-point steps and the
                        // exact formula may choose different neighbours, and both are acceptable.
                        // Only sample points more than a thousandth of a pixel from such a border
                        // are compared.
                        if (std::fabs(u - std::round(u)) < eps || std::fabs(v - std::round(v)) < eps)
                            continue;
                        // The range is tested before the conversion to int. Truncation moves
                        // towards zero, so a u of -0.4 would otherwise read column 0.
                        const bool in = u >= 0 && v >= 0 && u < iw && v < ih;
                        const uint32_t want =
                            in ? reference_blend(0, at(image, int(u), int(v)), false, false, Color::White) : 0;
                        ASSERT_EQ(at(canvas.image, px, py), want) << kernels << ": image " << iw << "x" << ih
                                                                  << " round " << round << " pixel " << px << "," << py;
                    }
                }
            }
        }
    });
}

TEST(Graphics, TransformedImagesAreCentredOnThePosition) {
    MemoryImage quad = quadrants();
    auto transform = [](float angle, float scale) {
        Transform t;
        t.RotateRad(angle);
        t.Scale(scale, scale);
        return t;
    };
    // Builds the expected picture of a 2x2 image enlarged without blending: four squares of the
    // given size, in the order top left, top right, bottom left, bottom right.
    auto block = [](int x0, int y0, int size, uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) {
        Pixels p;
        for (int y = 0; y < 2 * size; ++y)
            for (int x = 0; x < 2 * size; ++x)
                p[{x0 + x, y0 + y}] = y < size ? (x < size ? tl : tr) : (x < size ? bl : br);
        return p;
    };
    struct TransformCase {
        const char* name;
        Transform t;
        float x, y;
        bool f_form;
        Pixels want;
    };
    // At scale 2 the 2x2 image covers four pixels and starts at 4 - 2 = 2. In the half-pixel case
    // the left edge is 4.6 - 1 = 3.6: the centre of pixel 3, at 3.5, is outside, and pixel 4, at
    // 4.5, is the first one drawn. Its top edge is 2.4, so row 2 is the first row.
    const TransformCase cases[] = {
        {"identity", transform(0, 1), 4, 4, false, block(3, 3, 1, kA, kB, kC, kD)},
        {"scale 2", transform(0, 2), 4, 4, false, block(2, 2, 2, kA, kB, kC, kD)},
        {"scale 2, F form", transform(0, 2), 4, 4, true, block(2, 2, 2, kA, kB, kC, kD)},
        {"quarter turn like DrawImageRotated", transform(float(kPi / 2), 1), 4, 4, false,
         block(3, 3, 1, kB, kD, kA, kC)},
        {"half-pixel position", transform(0, 1), 4.6f, 3.4f, false, block(4, 2, 1, kA, kB, kC, kD)},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        if (c.f_form)
            canvas.g.DrawImageTransformF(&quad, c.t, c.x, c.y);
        else
            canvas.g.DrawImageTransform(&quad, c.t, c.x, c.y);
        EXPECT_EQ(changed(canvas.image, 0), c.want) << c.name;
    }
}

TEST(Graphics, StretchFillsExactlyTheRectangleFromPixelCentres) {
    MemoryImage quad = quadrants();
    MemoryImage row4 = image_of(4, 1, {kA, kB, kC, kD});
    MemoryImage row2 = image_of(2, 1, {kA, kB});
    auto grid = [](int x0, int y0, const std::vector<std::vector<uint32_t>>& rows) {
        Pixels p;
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                p[{x0 + int(x), y0 + int(y)}] = rows[y][x];
        return p;
    };
    struct StretchCase {
        const char* name;
        std::function<void(Graphics&)> draw;
        Pixels want;
    };
    // Destination pixel i reads source pixel (2i + 1) x source width / (2 x destination width).
    // From 2 to 5 this gives 0, 0, 1, 1, 1, and from 4 to 2 it gives 1 and 3, so kB and kD. A
    // source rectangle that reaches past the image keeps its scale: the two destination columns
    // that would read column 2 of the two-wide image stay empty. A size of zero or less draws
    // nothing.
    const StretchCase cases[] = {
        {"2x2 to 5x3", [&](Graphics& g) { g.DrawImageStretched(&quad, 1, 1, 5, 3); },
         grid(1, 1, {{kA, kA, kB, kB, kB}, {kC, kC, kD, kD, kD}, {kC, kC, kD, kD, kD}})},
        {"4 to 2 takes the centres", [&](Graphics& g) { g.DrawImageStretched(&row4, 0, 0, 2, 1); },
         grid(0, 0, {{kB, kD}})},
        {"region of an image", [&](Graphics& g) { g.DrawImage(&row4, Rect(2, 2, 4, 2), Rect(1, 0, 2, 1)); },
         grid(2, 2, {{kB, kB, kC, kC}, {kB, kB, kC, kC}})},
        {"source past the image edge leaves that part out",
         [&](Graphics& g) { g.DrawImage(&row2, Rect(0, 0, 4, 1), Rect(1, 0, 2, 1)); }, grid(0, 0, {{kB, kB}})},
        {"partly off the left", [&](Graphics& g) { g.DrawImageStretched(&row2, -2, 0, 4, 1); }, grid(0, 0, {{kB, kB}})},
        {"zero width", [&](Graphics& g) { g.DrawImageStretched(&quad, 0, 0, 0, 4); }, {}},
        {"negative height", [&](Graphics& g) { g.DrawImageStretched(&quad, 0, 0, 4, -4); }, {}},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        c.draw(canvas.g);
        EXPECT_EQ(changed(canvas.image, 0), c.want) << c.name;
    }
}

// Stretches of parts of an image, the last ending at its right edge, to widths around each
// kernel's group, enlarged and shrunk to a tenth, partly off the left: each destination pixel takes
// the source pixel under its centre by the blend formula, and nothing else changes.
TEST(Graphics, StretchesOfEverySizeTakeThePixelUnderEachCentre) {
    std::mt19937 rng(5);
    const int iw = 70, ih = 5;
    std::vector<uint32_t> pixels(size_t(iw) * ih);
    // About one pixel in three is made opaque; the others keep a random alpha.
    for (uint32_t& p : pixels)
        p = rng() % 3 ? uint32_t(rng()) : uint32_t(rng()) | 0xFF000000u;
    // The same with rows that show only between margins of coloured transparent pixels, and a row
    // that does not show at all: what does not show changes nothing, whatever its colour.
    std::vector<uint32_t> margined = pixels;
    // Each row shows from the first number up to, but not including, the second, so row 2 shows
    // nothing and row 4 shows columns 5 to 11.
    const int shows_from[ih] = {0, 9, 0, 30, 5}, shows_to[ih] = {70, 50, 0, 69, 12};
    for (int v = 0; v < ih; ++v)
        for (int u = 0; u < iw; ++u)
            if (u < shows_from[v] || u >= shows_to[v])
                margined[size_t(v * iw + u)] &= 0xFFFFFFu;
    // The second part ends on the image's right edge, 40 + 30 = 70. The fourth goes on to column
    // 75 and row 6 of an image of 70 x 5, so some destination pixels have no source and must stay
    // as they were.
    const Rect parts[] = {Rect(0, 0, iw, ih), Rect(40, 0, 30, ih), Rect(3, 1, 20, 3), Rect(60, 2, 15, 4)};
    const Color tint(200, 100, 50, 177);
    for_each_kernel_set([&](const char* kernels) {
        for (const std::vector<uint32_t>* source : {&pixels, &margined}) {
            const std::vector<uint32_t>& src = *source;
            MemoryImage image = image_of(iw, ih, src);
            for (int mode : {int(Graphics::DRAWMODE_NORMAL), int(Graphics::DRAWMODE_ADDITIVE)})
                for (const Rect& part : parts)
                    for (int width : {1, 7, 15, 16, 17, 31, 33, 47, 64, 100, 140})
                        for (int height : {1, 3, 7})
                            for (int x : {-3, 2}) {
                                // The widest stretch ends at 2 + 140 = 142 and the tallest covers
                                // rows 1 to 7, so untouched pixels remain to the right, above and
                                // below.
                                const int dest_w = 150, dest_h = 9;
                                std::vector<uint32_t> dst(size_t(dest_w) * dest_h);
                                for (uint32_t& p : dst)
                                    p = rng();
                                MemoryImage dest = image_of(dest_w, dest_h, dst);
                                Graphics g(&dest);
                                g.SetDrawMode(mode);
                                // Tinting goes with the additive mode here, so the sweep covers
                                // untinted normal drawing and tinted additive drawing. The
                                // reference call below is given the same pairing.
                                g.SetColorizeImages(mode == Graphics::DRAWMODE_ADDITIVE);
                                g.SetColor(tint);
                                g.DrawImage(&image, Rect(x, 1, width, height), part);
                                for (int py = 0; py < dest_h; ++py)
                                    for (int px = 0; px < dest_w; ++px) {
                                        const int i = px - x, j = py - 1;
                                        // This is the pixel centre (i + 0.5) x part width / width
                                        // in whole numbers. For a part 20 wide starting at 3,
                                        // drawn 7 wide, i = 3 gives 3 + 7 x 20 / 14 = 13.
                                        const int u = part.mX + (2 * i + 1) * part.mWidth / (2 * width);
                                        const int v = part.mY + (2 * j + 1) * part.mHeight / (2 * height);
                                        const uint32_t before = dst[size_t(py * dest_w + px)];
                                        // The test on i and j cannot be left to u and v: integer
                                        // division rounds towards zero, so a pixel just left of
                                        // the rectangle can still map to a valid source column.
                                        const bool inside =
                                            i >= 0 && i < width && j >= 0 && j < height && u < iw && v < ih;
                                        const uint32_t want = inside ? reference_blend(before, src[size_t(v * iw + u)],
                                                                                       mode == 1, mode == 1, tint)
                                                                     : before;
                                        ASSERT_EQ(at(dest, px, py), want)
                                            << kernels << ": margins " << (source == &margined) << " mode " << mode
                                            << " part " << part.mX << "," << part.mY << " " << part.mWidth << "x"
                                            << part.mHeight << " to " << width << "x" << height << " at " << x
                                            << ", pixel " << px << "," << py;
                                    }
                            }
        }
    });
}

// Images white wherever they show, as the particles' are, stretched and turned tinted and
// additive: white at every alpha and transparent pixels of any colour take the formula under tints
// with the edge values; once a pixel that shows gets a colour (through the writable pixels, or new
// pixels), the image is drawn by its new colours.
TEST(Graphics, TintedAdditiveWhiteImagesFollowTheBlendFormulaAndTheirChanges) {
    // The first row is white at each alpha from 0 to 255.
    std::vector<uint32_t> white;
    for (uint32_t a = 0; a < 256; ++a)
        white.push_back(a << 24 | 0xFFFFFFu);
    // In the second row the odd columns are white with the column as alpha, and the even ones are
    // transparent with varied colours. Those colours do not show, so the image still counts as
    // white wherever it shows.
    for (uint32_t a = 0; a < 256; ++a)
        white.push_back(a % 2 ? a << 24 | 0xFFFFFFu : (a * 0x00010203u) & 0xFFFFFFu);
    const Color tints[] = {Color(255, 255, 255, 254), Color(0, 1, 2, 255), Color(254, 128, 127, 1),
                           Color(200, 100, 50, 77), Color(3, 250, 129, 200)};
    // The first entry changes nothing and serves as the control. Pixels 300 and 256 are columns 44
    // and 0 of the second row, both transparent until they are given a colour that shows. The last
    // entry hands over new pixels in which one faint pixel of the first row is no longer white.
    const std::function<void(MemoryImage&)> changes[] = {
        [](MemoryImage&) {},
        [](MemoryImage& m) { m.GetBits()[300] = 0xC0406080u; },
        [](MemoryImage& m) { m.GetBits()[256] = 0xC0406080u; },   // a pixel of the margin comes to show
        [](MemoryImage& m) {
            std::vector<uint32_t> bits(m.GetBits(), m.GetBits() + 512);
            bits[7] = 0x10FF00FFu;
            m.SetBits(bits.data(), 256, 2);
        },
    };
    for_each_kernel_set([&](const char* kernels) {
        for (size_t change = 0; change < std::size(changes); ++change)
            for (const Color& tint : tints)
                for (int way = 0; way < 3; ++way) {
                    MemoryImage image = image_of(256, 2, white);
                    auto draw = [&] {
                        Canvas canvas(512, 4, 0x40206080u);
                        canvas.g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
                        canvas.g.SetColorizeImages(true);
                        canvas.g.SetColor(tint);
                        if (way > 0) {   // doubled through the affine map about the centre, or also half turned
                            Transform t;
                            if (way == 2)
                                t.RotateRad(float(std::numbers::pi));
                            t.Scale(2, 2);
                            canvas.g.DrawImageTransform(&image, t, 256, 2);
                        } else {
                            canvas.g.DrawImage(&image, Rect(0, 0, 512, 4), Rect(0, 0, 256, 2));
                        }
                        // The image is a member of a local object, which a plain return would
                        // copy, so it is moved out explicitly.
                        return std::move(canvas.image);
                    };
                    // This draw comes before the change so that the image has already been found
                    // to be white; its result is not needed.
                    draw();
                    changes[change](image);
                    const MemoryImage dest = draw();
                    const MemoryImage& now = image;
                    for (int y = 0; y < 4; ++y)
                        for (int x = 0; x < 512; ++x) {
                            // Doubling maps two destination pixels onto each source pixel. The
                            // half turn reverses both axes, so x 0 reads column (511 - 0) / 2 =
                            // 255 and y 0 reads row 1.
                            const int u = way == 2 ? (511 - x) / 2 : x / 2, v = way == 2 ? (3 - y) / 2 : y / 2;
                            ASSERT_EQ(at(dest, x, y), reference_blend(0x40206080u, at(now, u, v), true, true, tint))
                                << kernels << ": change " << change << " tint " << tint.ToARGB() << " way " << way
                                << " at " << x << "," << y;
                        }
                }
    });
}

TEST(Graphics, AntiAliasedLinesCoverBothEndPoints) {
    // Half coverage acts as an alpha of 128: over transparent black the alpha is 128 and each
    // channel is (255 x 128 + 127) / 255 = 128.
    const uint32_t full = 0xFFFFFFFF, half = 0x80808080;   // white at that coverage over transparent black
    struct LineCase {
        const char* name;
        double x1, y1, x2, y2;
        Pixels want;
    };
    // Whole coordinates lie on pixels, so a line at y 0.5 is shared evenly by rows 0 and 1. Both
    // end points are drawn, so 0 to 3 covers four pixels, and a line of no length still draws one.
    const LineCase cases[] = {
        {"horizontal", 0, 0, 3, 0, {{{0, 0}, full}, {{1, 0}, full}, {{2, 0}, full}, {{3, 0}, full}}},
        {"horizontal, reversed", 3, 0, 0, 0, {{{0, 0}, full}, {{1, 0}, full}, {{2, 0}, full}, {{3, 0}, full}}},
        {"vertical", 1, 0, 1, 3, {{{1, 0}, full}, {{1, 1}, full}, {{1, 2}, full}, {{1, 3}, full}}},
        {"diagonal", 5, 5, 2, 2, {{{2, 2}, full}, {{3, 3}, full}, {{4, 4}, full}, {{5, 5}, full}}},
        {"between rows", 0, 0.5, 1, 0.5, {{{0, 0}, half}, {{1, 0}, half}, {{0, 1}, half}, {{1, 1}, half}}},
        {"a point", 2, 2, 2, 2, {{{2, 2}, full}}},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.g.DrawLineAA(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(changed(canvas.image, 0), c.want) << c.name;
    }
}

TEST(Graphics, NothingIsWrittenOutsideTheClipWhateverTheCoordinates) {
    MemoryImage sprite = filled(8, 8, 0xFFFF8000);
    // The slight turn keeps the image off the pixel axes, so the general path is taken instead of
    // a plain stretch.
    auto scaled = [](float s) {
        Transform t;
        t.RotateRad(0.3f);
        t.Scale(s, s);
        return t;
    };
    const double nan = std::nan("");
    struct FarCase {
        const char* name;
        std::function<void(Graphics&)> draw;
        bool reaches_clip;
    };
    // The flag says whether the draw must leave something inside the clip, which covers 4 to 11 on
    // both axes. The huge outline starts at INT_MIN with a size of INT_MAX, so it ends at -1 and
    // misses it; the huge stretch runs from minus to plus a billion and crosses it. Coordinates
    // that are not numbers must draw nothing.
    const FarCase cases[] = {
        {"huge fill", [](Graphics& g) { g.FillRect(-1000000000, -1000000000, 2000000000, 2000000000); }, true},
        {"fill at the int limits", [](Graphics& g) { g.FillRect(INT_MAX - 1, INT_MIN, INT_MAX, INT_MAX); }, false},
        {"huge outline", [](Graphics& g) { g.DrawRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, false},
        {"image far left", [&](Graphics& g) { g.DrawImage(&sprite, -1000000000, 5); }, false},
        {"image at the int limits", [&](Graphics& g) { g.DrawImage(&sprite, INT_MAX, INT_MIN); }, false},
        {"image over the corner", [&](Graphics& g) { g.DrawImage(&sprite, 0, 0); }, true},
        {"image source past the image", [&](Graphics& g) { g.DrawImage(&sprite, 2, 2, Rect(-4, -4, 100, 100)); }, true},
        {"huge stretch", [&](Graphics& g) { g.DrawImageStretched(&sprite, -1000000000, -7, 2000000000, 30); }, true},
        {"stretch to the int limits", [&](Graphics& g) { g.DrawImageStretched(&sprite, 1, 1, INT_MAX, INT_MAX); },
         true},
        {"rotated, partly off", [&](Graphics& g) { g.DrawImageRotated(&sprite, 9, -3, 0.7); }, true},
        {"rotated far away", [&](Graphics& g) { g.DrawImageRotated(&sprite, INT_MAX, INT_MIN, 2.0, 5, 5); }, false},
        {"rotated about a far centre", [&](Graphics& g) { g.DrawImageRotated(&sprite, 4, 4, 1.0, -1000000000, 0); },
         false},
        {"transform scaled up", [&](Graphics& g) { g.DrawImageTransform(&sprite, scaled(1000), 8, 8); }, true},
        {"transform scaled to nothing", [&](Graphics& g) { g.DrawImageTransform(&sprite, scaled(1e-9f), 8, 8); },
         false},
        {"transform at nan", [&](Graphics& g) { g.DrawImageTransform(&sprite, scaled(1), float(nan), 8); }, false},
        {"transform at 1e30", [&](Graphics& g) { g.DrawImageTransform(&sprite, scaled(1), 1e30f, -1e30f); }, false},
        {"long line", [](Graphics& g) { g.DrawLineAA(-1e12, 6, 1e12, 9); }, true},
        {"line across everything", [](Graphics& g) { g.DrawLineAA(-1e9, -1e9, 1e9, 1e9); }, true},
        {"line with extreme ends", [](Graphics& g) { g.DrawLineAA(-1e300, 5, 1e300, 5); }, true},
        {"steep line", [](Graphics& g) { g.DrawLineAA(7, -1e9, 8, 1e9); }, true},
        {"nan line", [=](Graphics& g) { g.DrawLineAA(nan, 0, 5, 5); }, false},
    };
    const uint32_t bg = 0x11111111;
    const Rect clip(4, 4, 8, 8);
    for_each_kernel_set([&](const char* kernels) {
        for (const auto& c : cases) {
            for (bool additive : {false, true}) {
                // Without a clip of its own the destination's edge is the limit (the sanitizer watches).
                Canvas bare(16, 16, bg);
                // The flag serves as the mode itself: false and true convert to 0 and 1, the
                // normal and the additive mode.
                bare.g.SetDrawMode(additive);
                c.draw(bare.g);

                Canvas canvas(16, 16, bg);
                canvas.g.SetDrawMode(additive);
                canvas.g.SetClipRect(clip);
                c.draw(canvas.g);
                bool inside = false;
                for (const auto& [pos, value] : changed(canvas.image, bg)) {
                    EXPECT_TRUE(clip.Contains(pos.first, pos.second))
                        << kernels << ": " << c.name << " wrote " << pos.first << "," << pos.second;
                    inside = true;
                }
                // Staying inside the clip is not enough, since a draw that gives up on large
                // numbers would pass too. This check demands that draws crossing the clip really
                // appear.
                EXPECT_EQ(inside, c.reaches_clip) << kernels << ": " << c.name;
            }
        }
    });
}

TEST(Graphics, UndrawableImagesAndDestinationsDrawNothing) {
    Image plain;   // an image without pixels of its own
    // The plain image has a size but no pixels, so a check of the size alone would not be enough
    // to refuse it.
    plain.mWidth = plain.mHeight = 4;
    MemoryImage empty;
    MemoryImage sprite = filled(2, 2, 0xFFFFFFFF);
    Transform t;
    const std::function<void(Graphics&, Image*)> draws[] = {
        [](Graphics& g, Image* i) { g.DrawImage(i, 0, 0); },
        [](Graphics& g, Image* i) { g.DrawImage(i, 0, 0, Rect(0, 0, 2, 2)); },
        [](Graphics& g, Image* i) { g.DrawImage(i, Rect(0, 0, 4, 4), Rect(0, 0, 2, 2)); },
        [](Graphics& g, Image* i) { g.DrawImageCel(i, 0, 0, 0); },
        [](Graphics& g, Image* i) { g.DrawImageCelStretched(i, Rect(0, 0, 4, 4), 0); },
        [](Graphics& g, Image* i) { g.DrawImageStretched(i, 0, 0, 4, 4); },
        [](Graphics& g, Image* i) { g.DrawImageRotated(i, 1, 1, 0.5); },
        [&](Graphics& g, Image* i) { g.DrawImageTransform(i, t, 2, 2); },
    };
    for (size_t k = 0; k < std::size(draws); ++k) {
        // The three are an image of the base type, a memory image without pixels, and no image at
        // all; each way of drawing has to accept them and leave the canvas alone.
        for (Image* image : {static_cast<Image*>(&plain), static_cast<Image*>(&empty), static_cast<Image*>(nullptr)}) {
            Canvas canvas(4, 4);
            draws[k](canvas.g, image);
            EXPECT_TRUE(changed(canvas.image, 0).empty()) << "draw " << k;
        }
        // Nowhere to draw: must not crash.
        MemoryImage no_pixels;
        Graphics on_empty(&no_pixels);
        // The sprite itself can be drawn, so here it is the missing destination that has to stop
        // the draw.
        draws[k](on_empty, &sprite);
        on_empty.FillRect(0, 0, 4, 4);
        on_empty.DrawLineAA(0, 0, 3, 3);
    }
}

TEST(Graphics, DrawStringGoesThroughTheFontWithTheBaseline) {
    struct RecordingFont : Sexy::Font {
        int StringWidth(const std::string& text) const override { return int(text.size()); }
        void DrawString(Graphics* g, int x, int y, const std::string& text) const override {
            calls.push_back({g, x, y, text});
        }
        struct Call {
            Graphics* g;
            int x, y;
            std::string text;
        };
        // The list is mutable because DrawString is const in the font's interface, yet has to
        // record the call.
        mutable std::vector<Call> calls;
    } font;
    Canvas canvas;
    canvas.g.DrawString("no font", 1, 2);   // nothing, and no crash
    canvas.g.SetFont(&font);
    canvas.g.DrawString("Ab", 3, 7);
    ASSERT_EQ(font.calls.size(), 1u);
    // The font is handed the context it was called through, and with no translation set the
    // position arrives as given. Since this font paints nothing, the canvas must stay empty: the
    // context adds no drawing of its own.
    EXPECT_EQ(font.calls[0].g, &canvas.g);
    EXPECT_EQ(font.calls[0].x, 3);
    EXPECT_EQ(font.calls[0].y, 7);
    EXPECT_EQ(font.calls[0].text, "Ab");
    EXPECT_TRUE(changed(canvas.image, 0).empty());
}
