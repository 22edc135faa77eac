/*
 * Builds small colours and images in memory and compares the results with literal values, with no
 * screen or application. The image tests write pixels through SetBits or straight through GetBits,
 * then ask the image about its cels, palette or opacity.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Color.h"
#include "platform/MemoryImage.h"

using Sexy::Color;
using Sexy::MemoryImage;
using Sexy::Rect;

TEST(Color, PacksAndUnpacksArgbWithClamping) {
    EXPECT_EQ(Color::FromARGB(0x80FF2010u), Color(0xFF, 0x20, 0x10, 0x80));
    // Out-of-range channels are clamped: 300 becomes 0xFF and -5 becomes 0x00, while 7 and the
    // alpha 254 (0xFE) pass unchanged.
    EXPECT_EQ(Color(300, -5, 7, 254).ToARGB(), 0xFEFF0007u);
}

TEST(Image, CelRectsFollowRowTimesColumnsPlusColumn) {
    MemoryImage image(6, 4);
    image.mNumCols = 3;
    image.mNumRows = 2;
    EXPECT_EQ(image.GetCelWidth(), 2);
    EXPECT_EQ(image.GetCelHeight(), 2);
    // Six pixels over three columns and four over two rows give 2x2 cels. Cel 5 is row 1, column 2
    // (1 * 3 + 2), so its corner is (4, 2).
    EXPECT_EQ(image.GetCelRect(5), Rect(4, 2, 2, 2));
    EXPECT_EQ(image.GetCelRect(1, 1), Rect(2, 2, 2, 2));
}

TEST(MemoryImage, SetBitsResizesAndConvertToPaletteKeepsValues) {
    MemoryImage image(2, 2);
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

// Opacity is worked out over whole groups of pixels and the rest one by one; one translucent pixel
// anywhere makes the image translucent.
TEST(MemoryImage, IsOpaqueOnlyWhenEveryAlphaIs255) {
    for (int count : {1, 63, 64, 65, 200}) {
        std::vector<uint32_t> bits(size_t(count), 0xFF000000u);
        MemoryImage image;
        image.SetBits(bits.data(), count, 1);
        EXPECT_TRUE(image.IsOpaque()) << count;
        for (int k : {0, count / 2, count - 1}) {
            image.GetBits()[k] = 0xFEFFFFFFu;
            EXPECT_FALSE(image.IsOpaque()) << count << " pixels, translucent at " << k;
            image.GetBits()[k] = 0xFFFFFFFFu;
            EXPECT_TRUE(image.IsOpaque()) << count << " pixels, opaque again at " << k;
        }
    }
}
