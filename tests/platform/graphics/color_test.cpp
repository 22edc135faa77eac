/*
 * Checks colour packing, the cutting of an image into cels, and the pixel storage of memory
 * images. The last two tests are about what an image works out from its pixels, a palette or a
 * range of alphas, which has to agree with the pixels after they are set or changed.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/MemoryImage.h"

using Sexy::Color;
using Sexy::MemoryImage;
using Sexy::Rect;

TEST(Color, PacksAndUnpacksArgbWithClamping) {
    EXPECT_EQ(Color::FromARGB(0x80FF2010u), Color(0xFF, 0x20, 0x10, 0x80));
    // Each channel is clamped before packing: 300 becomes 0xFF, -5 becomes 0, and 254 stays 0xFE
    // in the alpha byte.
    EXPECT_EQ(Color(300, -5, 7, 254).ToARGB(), 0xFEFF0007u);
}

TEST(Image, CelRectsFollowRowTimesColumnsPlusColumn) {
    MemoryImage image(6, 4);
    image.mNumCols = 3;
    image.mNumRows = 2;
    EXPECT_EQ(image.GetCelWidth(), 2);
    EXPECT_EQ(image.GetCelHeight(), 2);
    // With three columns, cel 5 is column 5 % 3 = 2 of row 5 / 3 = 1, so it starts at (2 x 2, 1 x
    // 2) = (4, 2).
    EXPECT_EQ(image.GetCelRect(5), Rect(4, 2, 2, 2));
    EXPECT_EQ(image.GetCelRect(1, 1), Rect(2, 2, 2, 2));
}

TEST(MemoryImage, SetBitsResizesAndConvertToPaletteKeepsValues) {
    MemoryImage image(2, 2);
    // The first two values differ only in alpha, by one, and must not share a palette entry.
    const uint32_t bits[] = {0xFFFFFFFFu, 0xFEFFFFFFu, 0x00000000u, 0x80FF0000u, 0xFF000000u, 0x12345678u};
    image.SetBits(bits, 3, 2);
    ASSERT_EQ(image.mWidth, 3);
    ASSERT_EQ(image.mHeight, 2);
    image.ConvertToPalette();
    EXPECT_TRUE(image.IsPalettized());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(image.GetBits()[i], bits[i]);
    EXPECT_EQ(MemoryImage().GetBits(), nullptr);
}

// The range of alphas is worked out over whole groups of pixels and the rest one by one, so one
// pixel anywhere widens it; it follows each change of the pixels.
TEST(MemoryImage, AlphaRangeCoversEveryPixel) {
    for (int count : {1, 15, 16, 17, 64, 200}) {
        std::vector<uint32_t> bits(size_t(count), 0x80FFFFFFu);
        MemoryImage image;
        image.SetBits(bits.data(), count, 1);
        for (int k : {0, count / 2, count - 1}) {
            // The other pixels have alpha 128, so one changed pixel moves one end of the range; in
            // a one-pixel image it moves both. The last change sets alpha 128 again, which gives
            // the next position an even start.
            const std::pair<uint32_t, std::pair<int, int>> changes[] = {
                {0xFF000000u, {count == 1 ? 255 : 128, 255}}, {0x00FFFFFFu, {0, count == 1 ? 0 : 128}},
                {0x80000000u, {128, 128}}};
            for (const auto& [pixel, range] : changes) {
                // Writing through GetBits has to discard a range worked out earlier.
                image.GetBits()[k] = pixel;
                const MemoryImage::AlphaRange alphas = image.GetAlphaRange();
                EXPECT_EQ(alphas.low, range.first) << count << " pixels, " << std::hex << pixel << " at " << k;
                EXPECT_EQ(alphas.high, range.second) << count << " pixels, " << std::hex << pixel << " at " << k;
                EXPECT_EQ(image.IsOpaque(), range.first == 255) << count << " pixels at " << k;
            }
        }
    }
    // An image without pixels counts as opaque.
    EXPECT_TRUE(MemoryImage().IsOpaque());
}
