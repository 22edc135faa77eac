/*
 * Encodes small PNG and JPEG pictures with libpng and libjpeg, then checks how ImageLib decodes,
 * loads and saves them. The expected pixels are written out by hand as 0xAARRGGBB words, so they
 * do not depend on the code under test. Decoding is tested on bytes in memory, while the tests of
 * loading and saving work in a temporary folder. The last test installs a global data source and
 * must remove it before the source goes out of scope.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <png.h>
#include <jpeglib.h>
#include <string>
#include <vector>

#include "platform/graphics/ImageLib.h"
#include "tests/platform/shifting_source.h"
#include "tests/platform/temp_folder.h"

using Bytes = std::vector<uint8_t>;

namespace {

// The string is built from an iterator range, so zero bytes inside the picture are kept.
void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
    test::write_text(path, std::string(bytes.begin(), bytes.end()));
}

// A PNG made with libpng itself, from samples at the file's own bit depth (one value per channel).
struct PngSpec {
    const char* label;
    int color_type, bit_depth, width, height;
    // Must hold width * height * channels values; make_png indexes it without a check.
    std::vector<unsigned> samples;           // row by row, channel by channel
    std::vector<png_color> palette = {};
    // May be shorter than the palette; entries past its end are opaque, as the third colour of the
    // "palette8 with tRNS" case shows.
    std::vector<uint8_t> palette_alpha = {}; // tRNS of a palette image
    // Borrowed, so the colour it points to must outlive the call to make_png.
    const png_color_16* key = nullptr;       // tRNS of a grey or RGB image
    bool interlaced = false;
    double gamma = 0.0;                      // written as a gAMA chunk when not 0
};

// libpng calls this repeatedly with pieces of the file; the io pointer is the vector that make_png
// registered with png_set_write_fn.
void append_to(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Describes the picture in the info struct, writes the header chunks, packs the samples into rows
// and writes those. Everything set on the info struct must be there before png_write_info. The
// spec has to be one libpng accepts, as no error handling is set up.
Bytes make_png(const PngSpec& spec) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append_to, nullptr);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bit_depth, spec.color_type,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.palette_alpha.empty())
        png_set_tRNS(png, info, spec.palette_alpha.data(), int(spec.palette_alpha.size()), nullptr);
    if (spec.key)
        png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16p>(spec.key));
    if (spec.gamma != 0.0)
        png_set_gAMA(png, info, spec.gamma);
    png_write_info(png, info);

    // Palette and plain grey pictures carry a single value per pixel.
    const int channels = spec.color_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : spec.color_type == PNG_COLOR_TYPE_RGB    ? 3
                         : spec.color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                        : 1;
    const size_t per_row = size_t(spec.width * channels);
    // Row sizes round up to whole bytes: three 1-bit samples take (3 + 7) / 8 = 1 byte. Rows start
    // at zero because the packing below only sets bits.
    std::vector<Bytes> rows(size_t(spec.height), Bytes((per_row * size_t(spec.bit_depth) + 7) / 8));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t i = 0; i < per_row; ++i) {
            unsigned v = spec.samples[y * per_row + i];
            // PNG stores 16-bit samples with the high byte first.
            if (spec.bit_depth == 16) {
                rows[y][2 * i] = uint8_t(v >> 8);
                rows[y][2 * i + 1] = uint8_t(v);
            } else {
                size_t bit = i * size_t(spec.bit_depth);
                // Smaller samples fill each byte from its top bit down. The 4-bit samples 15 and 8
                // are shifted by 4 and 0 and give 0xF8; the 1-bit samples 1, 0, 1 give 0xA0. At 8
                // bits the shift is always 0.
                rows[y][bit / 8] |= uint8_t(v << (8 - spec.bit_depth - bit % 8));
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Takes all rows at once and runs the Adam7 passes itself, so interlaced specs need no loop
    // here.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Draws a gradient: red, or grey, rises from 0 at the left to 255 at the right, green rises
// downwards and blue stays at 0x40. Width must be above 1, and for colour height too, because each
// is divided by itself less one.
Bytes make_jpeg(int width, int height, bool grey, int quality = 100) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, libjpeg allocates the output itself and leaves it to the
    // caller to free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Derives its settings from in_color_space, so the input format has to be set first.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    Bytes row(size_t(width * cinfo.input_components));
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &row[size_t(x * cinfo.input_components)];
            p[0] = uint8_t(x * 255 / (width - 1));
            if (!grey) {
                p[1] = uint8_t(cinfo.next_scanline * 255 / JDIMENSION(height - 1));
                p[2] = 0x40;
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // Buffer and size are final only after this call, so the copy is taken below, before the
    // buffer is freed.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// An image without bits gives an empty vector, so a comparison fails with a message instead of
// reading through null.
std::vector<uint32_t> words_of(const Sexy::MemoryImage& image) {
    const uint32_t* bits = image.GetBits();
    return bits ? std::vector<uint32_t>(bits, bits + size_t(image.mWidth) * size_t(image.mHeight))
                : std::vector<uint32_t>{};
}

// GoogleTest builds a new fixture for each test, so no test sees files left by another.
class ImageFiles : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (folder / name).string(); }
    test::TempFolder folder;
};

} // namespace

TEST(ImageLibPng, EveryColourTypeGivesExactArgb) {
    // The fields are index, red, green, blue and grey. Keys are given at the file's own bit depth:
    // the grey key 1 matches a 2-bit sample of 1.
    static const png_color_16 rgb_key = {0, 1, 2, 3, 0};
    static const png_color_16 grey_key = {0, 0, 0, 0, 1};
    struct png_case {
        PngSpec spec;
        std::vector<uint32_t> expected;
    };
    // Low depths stretch to the full range: a 4-bit 8 becomes 8 * 17 = 0x88, a 2-bit 1 becomes 85
    // = 0x55. 16-bit samples are scaled, not cut: 0x00FF becomes 0x01, where its high byte alone
    // would give 0. Pixels with alpha 0 keep their colour, and a gAMA chunk must not change any
    // value.
    const png_case cases[] = {
        {{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, 5, 1,
          {255, 255, 255, 255, 255, 255, 255, 254, 0, 0, 0, 0, 255, 0, 0, 128, 0x12, 0x34, 0x56, 0x78}},
         {0xFFFFFFFF, 0xFEFFFFFF, 0x00000000, 0x80FF0000, 0x78123456}},
        {{"rgb8 with gamma 0.25", PNG_COLOR_TYPE_RGB, 8, 2, 1, {255, 255, 255, 1, 2, 0x80}, {}, {}, nullptr, false, 0.25},
         {0xFFFFFFFF, 0xFF010280}},
        {{"rgb8 with colour key", PNG_COLOR_TYPE_RGB, 8, 2, 1, {1, 2, 3, 1, 2, 4}, {}, {}, &rgb_key},
         {0x00010203, 0xFF010204}},
        {{"grey8", PNG_COLOR_TYPE_GRAY, 8, 2, 1, {0x80, 0xFF}}, {0xFF808080, 0xFFFFFFFF}},
        {{"grey1", PNG_COLOR_TYPE_GRAY, 1, 3, 1, {1, 0, 1}}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {{"grey4", PNG_COLOR_TYPE_GRAY, 4, 2, 1, {15, 8}}, {0xFFFFFFFF, 0xFF888888}},
        {{"grey2 with key", PNG_COLOR_TYPE_GRAY, 2, 2, 1, {1, 3}, {}, {}, &grey_key}, {0x00555555, 0xFFFFFFFF}},
        {{"grey+alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, 1, {255, 254, 0x40, 0}}, {0xFEFFFFFF, 0x00404040}},
        {{"palette8 with tRNS", PNG_COLOR_TYPE_PALETTE, 8, 3, 1, {0, 1, 2},
          {{255, 0, 0}, {0, 255, 0}, {255, 255, 255}}, {0x80, 0x00}},
         {0x80FF0000, 0x0000FF00, 0xFFFFFFFF}},
        {{"palette4", PNG_COLOR_TYPE_PALETTE, 4, 2, 1, {1, 0}, {{1, 2, 3}, {0, 255, 0}}}, {0xFF00FF00, 0xFF010203}},
        {{"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, 2, 1,
          {0xFFFF, 0xFFFF, 0xFFFF, 0xFEFE, 0x00FF, 0x8080, 0xFFFF, 0xFFFF}},
         {0xFEFFFFFF, 0xFF0180FF}},
        {{"grey16", PNG_COLOR_TYPE_GRAY, 16, 2, 1, {0xFFFF, 0x7F7F}}, {0xFFFFFFFF, 0xFF7F7F7F}},
        {{"grey+alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, 1, 1, {0, 0xFFFF}}, {0xFF000000}},
        {{"interlaced rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, 3, 3,
          {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
           19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36},
          {}, {}, nullptr, true},
         {0x04010203, 0x08050607, 0x0C090A0B, 0x100D0E0F, 0x14111213, 0x18151617, 0x1C191A1B, 0x201D1E1F,
          0x24212223}},
    };
    for (const auto& c : cases) {
        const Bytes png = make_png(c.spec);
        auto image = ImageLib::DecodeImage(png.data(), png.size());
        ASSERT_NE(image, nullptr) << c.spec.label;
        EXPECT_EQ(image->mWidth, c.spec.width) << c.spec.label;
        EXPECT_EQ(image->mHeight, c.spec.height) << c.spec.label;
        EXPECT_EQ(words_of(*image), c.expected) << c.spec.label;
    }
}

TEST(ImageLibPng, BrokenFilesGiveNull) {
    std::vector<unsigned> noise;
    // The product wraps at 32 bits and its top byte is kept, which scatters the values so that the
    // image data compresses badly and fills much of the file.
    for (unsigned i = 0; i < 16 * 16 * 4; ++i)
        noise.push_back((i * 2654435761u) >> 24);
    const Bytes good = make_png({"noise", PNG_COLOR_TYPE_RGB_ALPHA, 8, 16, 16, noise});
    ASSERT_NE(ImageLib::DecodeImage(good.data(), good.size()), nullptr);
    // Tries each shorter length from 0 up, so even a file that lacks just its last byte must be
    // refused.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_EQ(ImageLib::DecodeImage(good.data(), length), nullptr) << "cut at " << length << " of " << good.size();

    // The signature takes 8 bytes and the IHDR data starts at byte 16, so byte 20 is the top byte
    // of the height. IHDR ends at byte 33, which makes byte 40 the last letter of the IDAT name.
    // Chunk checksums cover both name and data.
    for (size_t at : {size_t(20), size_t(40), good.size() / 2}) {   // in IHDR, in IDAT
        Bytes corrupt = good;
        corrupt[at] ^= 0x5A;
        EXPECT_EQ(ImageLib::DecodeImage(corrupt.data(), corrupt.size()), nullptr) << "byte " << at << " flipped";
    }
    const Bytes text = test::bytes_of("not an image at all");
    EXPECT_EQ(ImageLib::DecodeImage(text.data(), text.size()), nullptr);
}

TEST(ImageLibJpeg, DecodesOpaqueAndRejectsTruncation) {
    for (bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "colour");
        const Bytes jpeg = make_jpeg(64, 32, grey);
        auto image = ImageLib::DecodeImage(jpeg.data(), jpeg.size());
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->mWidth, 64);
        ASSERT_EQ(image->mHeight, 32);
        const std::vector<uint32_t> words = words_of(*image);
        for (uint32_t w : words)
            ASSERT_EQ(w >> 24, 0xFFu) << std::hex << w;
        // Lossy, but the gradient must come out where it was put: red rises to the right.
        const uint32_t left = words[16 * 64], right = words[16 * 64 + 63];
        EXPECT_LT((left >> 16) & 0xFF, 16u);
        EXPECT_GT((right >> 16) & 0xFF, 239u);
        if (grey)
            EXPECT_EQ(right & 0xFF, (right >> 16) & 0xFF);
        else
            EXPECT_NEAR(double(right & 0xFF), 0x40, 8);

        // The cuts drop the end marker, then part of the compressed data, then nearly everything.
        // libjpeg's own sources only warn when data ends early and supply an end marker, so the
        // decoder has to turn that into a failure.
        for (size_t length : {jpeg.size() - 2, jpeg.size() - 40, size_t(3)})
            EXPECT_EQ(ImageLib::DecodeImage(jpeg.data(), length), nullptr) << "cut at " << length << " of " << jpeg.size();
    }
}

TEST_F(ImageFiles, SavePngRoundTripsExactWords) {
    ImageLib::Image picture{3, 2, {0xFFFFFFFF, 0xFF000000, 0xFEFFFFFF, 0x00000000, 0x80FF0000, 0x12345678}};
    const std::string file = path("stones.png");
    // The target already exists, so saving must replace it rather than refuse or append.
    test::write_text(file, "an older map");
    ASSERT_TRUE(ImageLib::SavePng(picture, file));
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

    const std::string stored = test::read_text(file);
    EXPECT_EQ(stored.find("gAMA"), std::string::npos);
    // Guards the two lookups below. IHDR data starts at byte 16 with two 4-byte sizes, which puts
    // the bit depth at 24 and the colour type at 25.
    ASSERT_GT(stored.size(), 26u);
    EXPECT_EQ(stored[24], 8) << "8 bits per channel";
    EXPECT_EQ(stored[25], PNG_COLOR_TYPE_RGB_ALPHA);

    auto loaded = ImageLib::LoadImage(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mWidth, 3);
    EXPECT_EQ(loaded->mHeight, 2);
    // The picture includes a fully transparent word and 0x12345678, whose four bytes all differ,
    // so swapped channels or altered transparent pixels would show.
    EXPECT_EQ(words_of(*loaded), picture.mBits);
}

TEST_F(ImageFiles, SavePngFailsWithoutLeavingFiles) {
    const ImageLib::Image good{1, 1, {0xFFFFFFFF}};
    // Three words where 2 x 2 needs four, an empty picture, and a negative width.
    const ImageLib::Image cases[] = {{2, 2, {1, 2, 3}}, {0, 0, {}}, {-1, 1, {}}};
    const std::string target = path("kept.png");
    test::write_text(target, "kept");
    for (const auto& bad : cases)
        EXPECT_FALSE(ImageLib::SavePng(bad, target)) << bad.mWidth << "x" << bad.mHeight;
    // A refused save must leave the earlier file as it was.
    EXPECT_EQ(test::read_text(target), "kept");
    EXPECT_FALSE(ImageLib::SavePng(good, path("no/such/folder/x.png")));
    std::filesystem::create_directory(folder / "sub");
    EXPECT_FALSE(ImageLib::SavePng(good, path("sub"))) << "a folder cannot be replaced";
    // Counting the entries also catches a leftover temporary file, or a "no" folder created for
    // the path that does not exist.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2) << "only kept.png and sub";
}

TEST_F(ImageFiles, LoadImageFindsFilesByNameAndSignature) {
    const Bytes png = make_png({"one", PNG_COLOR_TYPE_RGB_ALPHA, 8, 1, 1, {1, 2, 3, 4}});
    write_bytes(folder / "pic.png", png);
    write_bytes(folder / "photo.jpeg", make_jpeg(4, 4, false));
    write_bytes(folder / "really-a-png.jpg", png);
    test::write_text(folder / "notes.txt", "hello");

    struct load_case {
        const char* name;
        int width;   // 0: null
    };
    const load_case cases[] = {
        {"pic", 1},          {"pic.png", 1},    {"photo", 4}, {"really-a-png.jpg", 1},
        {"pic.bmp", 0},      {"missing", 0},    {"notes.txt", 0}, {"notes", 0},
    };
    for (const auto& c : cases) {
        auto image = ImageLib::LoadImage(path(c.name));
        EXPECT_EQ(image ? image->mWidth : 0, c.width) << c.name;
    }
    EXPECT_EQ(words_of(*ImageLib::LoadImage(path("really-a-png.jpg"))), std::vector<uint32_t>{0x04010203});
}

TEST_F(ImageFiles, LoadImageReadsThroughTheInstalledSource) {
    // Adding one below wraps the 255 samples' stored bytes like any others, and the source's -1
    // restores each byte exactly.
    Bytes coded = make_png({"coded", PNG_COLOR_TYPE_RGB_ALPHA, 8, 2, 1, {255, 255, 255, 255, 9, 8, 7, 254}});
    for (uint8_t& b : coded)
        b += 1;
    write_bytes(folder / "coded.png", coded);
    EXPECT_EQ(ImageLib::LoadImage(path("coded.png")), nullptr) << "the stored bytes are no PNG";

    test::ShiftingSource source(-1);   // undoes the +1 with which the file is stored
    Sexy::SetDataSource(&source);
    auto image = ImageLib::LoadImage(path("coded"));
    // Removed before the assertion, which would leave the test at once on failure and let the
    // global pointer outlive the local source.
    Sexy::SetDataSource(nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(words_of(*image), (std::vector<uint32_t>{0xFFFFFFFF, 0xFE090807}));
}
