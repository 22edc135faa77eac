/*
 * Writes a small PNG atlas and text font descriptors into a fresh temporary folder, then checks
 * how ImageFont parses, measures and draws them. Most expected widths and pixel positions follow
 * from one shared glyph table and from the alpha values of the atlas. One test swaps the global
 * data source to prove that both files are read through it, and the fixture resets that source
 * after each test. Drawing is compared pixel by pixel with a blend computed here, within a small
 * tolerance.
 */
#include "platform/graphics/ImageFont.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/DataSource.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"

namespace {

namespace fs = std::filesystem;
using Sexy::Color;
using Sexy::Graphics;
using Sexy::ImageFont;
using Sexy::MemoryImage;

// The atlas: glyph 'A' at (0, 0, 2, 3) with a different alpha in every pixel, so that a shifted or
// flipped source shows; 'B' at (4, 0, 3, 2) and byte 0xC0 at (8, 0, 2, 2) opaque; the rest empty.
constexpr int kAtlasW = 12, kAtlasH = 4;
// Over the 2 by 3 glyph this gives 250, 210, 170, 130, 90 and 50: all different, and none equal to
// 0 or 255, the two values used elsewhere in the atlas.
uint8_t GlyphAAlpha(int col, int row) { return uint8_t(250 - 40 * (row * 2 + col)); }

ImageLib::Image MakeAtlas() {
    ImageLib::Image image;
    image.mWidth = kAtlasW;
    image.mHeight = kAtlasH;
    // Colour is white even where alpha is 0, so the shape of a glyph lives in the alpha byte
    // alone.
    image.mBits.assign(kAtlasW * kAtlasH, 0x00FFFFFFu);
    // Words are 0xAARRGGBB, row by row: set(1, 2, 50) writes word 2 * 12 + 1 = 25 as 0x32FFFFFF.
    const auto set = [&](int x, int y, uint32_t alpha) { image.mBits[size_t(y * kAtlasW + x)] = alpha << 24 | 0xFFFFFFu; };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            set(c, r, GlyphAAlpha(c, r));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            set(4 + c, r, 255);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            set(8 + c, r, 255);
    return image;
}

// adv(A) 4, adv(B) 5, adv(0xC0) 7, kern(A, B) -1; A drawn at (pen + 1, top + 2), B at (pen, top + 1).
const char* const kGlyphs =
    "g 65 0 0 2 3 1 2 4\n"
    "g 66 4 0 3 2 0 1 5\n"
    "g 192 8 0 2 2 0 0 7\n"
    "k 65 66 -1\n";

// The body comes last, so a test can replace or extend the glyph lines while the header stays
// valid.
std::string Descriptor(const std::string& image, const std::string& body = kGlyphs) {
    return "font-v1\nimage " + image + "\nascent 6\nheight 8\nspacing 10\n" + body;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are on file before a
// font opens it. Binary mode keeps "\r\n" and PNG bytes unchanged.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Serves every file with its bytes shifted back by one, counting character reads: a font loads
// from files stored shifted only when both the descriptor and the atlas go through the hook.
class ShiftingSource : public Sexy::DataSource {
public:
    explicit ShiftingSource(Sexy::DataSource* inner) : mInner(inner) {}
    Sexy::PakFile* Open(const char* name, const char* mode) override { return mInner->Open(name, mode); }
    // The inner source returns a count of items, not bytes, so n * size bytes are decoded and the
    // rest of the buffer is left alone. A stored 0 becomes 255, which undoes the wrap of 255 + 1.
    size_t Read(void* buffer, size_t size, size_t count, Sexy::PakFile* file) override {
        const size_t n = mInner->Read(buffer, size, count, file);
        auto* bytes = static_cast<unsigned char*>(buffer);
        for (size_t i = 0; i < n * size; ++i)
            bytes[i] = static_cast<unsigned char>(bytes[i] - 1);
        return n;
    }
    int Seek(Sexy::PakFile* file, long offset, int origin) override { return mInner->Seek(file, offset, origin); }
    long Tell(Sexy::PakFile* file) override { return mInner->Tell(file); }
    int GetChar(Sexy::PakFile* file) override {
        ++mGetChars;
        const int c = mInner->GetChar(file);
        // A negative result marks the end of the file and must pass through unshifted. The mask
        // turns a stored 0 into 255; without it the result would be -1 and look like the end.
        return c < 0 ? c : (c - 1) & 0xFF;
    }
    int Close(Sexy::PakFile* file) override { return mInner->Close(file); }

    int mGetChars = 0;

private:
    // Not owned; it must outlive this wrapper.
    Sexy::DataSource* mInner;
};

class ImageFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "image_font_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        mAtlas = (mDir / "atlas.png").string();
        ASSERT_TRUE(ImageLib::SavePng(MakeAtlas(), mAtlas));
    }
    // Runs after a failed test body as well. The source installed by a test is a local of that
    // body, so the global pointer has to be cleared before another test reads a file.
    void TearDown() override {
        Sexy::SetDataSource(nullptr);
        fs::remove_all(mDir);
    }

    // Writing a name again replaces the earlier contents, which the parsing loop relies on when it
    // reuses "font.txt".
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = mDir / name;
        WriteFile(path, bytes);
        return path.string();
    }

    fs::path mDir;
    std::string mAtlas;
};

struct ParseCase {
    const char* name;
    std::string text;   // "@" stands for the atlas's path
    bool valid;
};

TEST_F(ImageFontTest, ParsesValidDescriptorsAndRejectsBrokenOnes) {
    const std::string lf = Descriptor("@");
    std::string crlf;
    // The atlas path is now followed by a carriage return, which must not become part of the file
    // name.
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The two cases without an image or ascent line also lack "spacing", but that is not what
    // makes them invalid: the drawing test loads a font with no spacing line. The rectangles leave
    // the 12 by 4 atlas by one pixel: 11 + 2 = 13 columns and 2 + 3 = 5 rows.
    const ParseCase cases[] = {
        {"valid", lf, true},
        {"crlf line ends", crlf, true},
        {"comments, blanks and tabs",
         "# made by hand\n\nfont-v1   # header\nimage\t@ # atlas\nascent 6 # top\nheight 8\nspacing 10\n\n" +
             std::string(kGlyphs),
         true},
        {"no final line end", lf.substr(0, lf.size() - 1), true},
        {"bad first line", "font-v2\n" + lf.substr(lf.find('\n') + 1), false},
        {"missing image", Descriptor((mDir / "nowhere.png").string()), false},
        {"no image line", "font-v1\nascent 6\nheight 8\n" + std::string(kGlyphs), false},
        {"no ascent", "font-v1\nimage @\nheight 8\n" + std::string(kGlyphs), false},
        {"g line with a field missing", Descriptor("@", "g 65 0 0 2 3 1 2\n"), false},
        {"g line with a word", Descriptor("@", "g 65 0 0 two 3 1 2 4\n"), false},
        {"g code above 255", Descriptor("@", "g 256 0 0 2 3 1 2 4\n"), false},
        {"rectangle outside the atlas", Descriptor("@", "g 65 11 0 2 3 1 2 4\n"), false},
        {"rectangle below the atlas", Descriptor("@", "g 65 0 2 2 3 1 2 4\n"), false},
        {"negative rectangle position", Descriptor("@", "g 65 -1 0 2 3 1 2 4\n"), false},
        {"unknown key", Descriptor("@", "glyph 65 0 0 2 3 1 2 4\n"), false},
        {"huge number", Descriptor("@", "g 65 0 0 2 3 1 2 99999999999\n"), false},
    };
    for (const ParseCase& c : cases) {
        std::string text = c.text;
        // The search restarts at the beginning after each replacement, so the loop ends only if
        // the atlas path itself holds no "@".
        for (size_t at; (at = text.find('@')) != std::string::npos;)
            text.replace(at, 1, mAtlas);
        ImageFont font(nullptr, Write("font.txt", text));
        EXPECT_EQ(font.IsValid(), c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(font.GetAscent(), 6) << c.name;
            EXPECT_EQ(font.GetHeight(), 8) << c.name;
            EXPECT_EQ(font.GetLineSpacing(), 10) << c.name;
            EXPECT_EQ(font.StringWidth("AB"), 4 - 1 + 5) << c.name;
        } else {
            // Several broken cases carry the complete glyph table, so a width of 0 shows that a
            // rejected font does not measure with glyphs it has already read.
            EXPECT_EQ(font.StringWidth("AB"), 0) << c.name;
        }
    }
    ImageFont missing(nullptr, (mDir / "no_such_font.txt").string());
    EXPECT_FALSE(missing.IsValid());
}

TEST_F(ImageFontTest, MeasuresAdvancesKerningAndHighBytes) {
    ImageFont font(nullptr, Write("font.txt", Descriptor(mAtlas)));
    ASSERT_TRUE(font.IsValid());
    EXPECT_EQ(font.StringWidth(""), 0);
    EXPECT_EQ(font.StringWidth("AB"), 8);        // kerning of the pair A, B
    EXPECT_EQ(font.StringWidth("BA"), 9);        // ... and none for B, A
    EXPECT_EQ(font.StringWidth("A"), 4);         // no kerning after the last letter
    // Where char is signed this byte is negative, so it must be converted to unsigned before it
    // can select glyph 192.
    EXPECT_EQ(font.StringWidth("\xC0"), 7);      // a byte above 127 is a glyph of its own
    EXPECT_EQ(font.StringWidth("AZB"), 9);       // a code without a glyph advances 0, no pair
    EXPECT_EQ(font.CharWidth(0xC0), 7);
    EXPECT_EQ(font.GetKerning('A', 'B'), -1);

    // Glyph 192 now stands in for codes without a glyph: "Z" takes its advance of 7, and "AZ" is 4
    // + 7 = 11.
    ImageFont with_default(nullptr, Write("default.txt", Descriptor(mAtlas, std::string(kGlyphs) + "default 192\n")));
    ASSERT_TRUE(with_default.IsValid());
    EXPECT_EQ(with_default.StringWidth("Z"), 7);
    EXPECT_EQ(with_default.StringWidth("AZ"), 11);
}

TEST_F(ImageFontTest, ReadsDescriptorAndAtlasThroughTheDataSource) {
    // Adds one to each byte, with 255 wrapping to 0: the exact inverse of what ShiftingSource does
    // on reading.
    const auto shift_forward = [](std::string bytes) {
        for (char& c : bytes)
            c = char(static_cast<unsigned char>(c) + 1);
        return bytes;
    };
    const std::string coded_atlas = Write("coded.png", shift_forward(ReadFile(mAtlas)));
    const std::string descriptor = Descriptor(coded_atlas);
    const std::string coded_font = Write("coded.txt", shift_forward(descriptor));

    EXPECT_FALSE(ImageFont(nullptr, coded_font).IsValid());   // stored shifted: unreadable as it is

    // The current source is fetched before the new one is installed; the other way round the
    // wrapper would forward to itself.
    ShiftingSource source(Sexy::GetDataSource());
    Sexy::SetDataSource(&source);
    ImageFont font(nullptr, coded_font);
    EXPECT_TRUE(font.IsValid());
    EXPECT_EQ(font.StringWidth("AB"), 8);
    // A lower bound, because the call that meets the end of the file is counted too.
    EXPECT_GE(source.mGetChars, int(descriptor.size()));   // one character read per byte
}

// Colour of a glyph pixel of coverage `alpha` drawn in `color` over opaque black.
Color OverBlack(const Color& color, int alpha) {
    // The two alphas multiply first: coverage 250 at colour alpha 128 gives 32000 / 255 = 125. A
    // red of 255 then becomes 125 and a green of 40 becomes 20. Black adds nothing, and the 127
    // rounds to nearest.
    const int a = alpha * color.mAlpha / 255;
    const auto channel = [&](int v) { return (v * a + 127) / 255; };
    return Color(channel(color.mRed), channel(color.mGreen), channel(color.mBlue));
}

// Allows a difference of 2 per channel for other ways of rounding the blend. The alpha of the
// pixel is not compared.
void ExpectNear(uint32_t pixel, const Color& expected, const std::string& where) {
    const Color got = Color::FromARGB(pixel);
    EXPECT_NEAR(got.mRed, expected.mRed, 2) << where;
    EXPECT_NEAR(got.mGreen, expected.mGreen, 2) << where;
    EXPECT_NEAR(got.mBlue, expected.mBlue, 2) << where;
}

TEST_F(ImageFontTest, DrawsGlyphsBelowTheBaselineInTheCurrentColourAndAlpha) {
    // The same coverage twice: from the atlas's own alpha, and from a separate alpha image's blue byte.
    const ImageLib::Image atlas = MakeAtlas();
    ImageLib::Image opaque = atlas, alpha_image = atlas;
    for (size_t i = 0; i < atlas.mBits.size(); ++i) {
        // Solid everywhere, so a font that ignored the alpha image would draw full blocks.
        opaque.mBits[i] = 0xFFFFFFFFu;
        // Red is 0x7F, green 0 and alpha 255, so coverage taken from the wrong byte shows up as a
        // wrong pixel.
        alpha_image.mBits[i] = 0xFF7F0000u | (atlas.mBits[i] >> 24);
    }
    const std::string opaque_path = (mDir / "opaque.png").string(), alpha_path = (mDir / "alpha.png").string();
    ASSERT_TRUE(ImageLib::SavePng(opaque, opaque_path));
    ASSERT_TRUE(ImageLib::SavePng(alpha_image, alpha_path));
    const std::string with_alpha = "font-v1\nimage " + opaque_path + "\nalpha " + alpha_path +
                                   "\nascent 6\nheight 8\n" + kGlyphs;
    const std::string fonts[] = {Write("plain.txt", Descriptor(mAtlas)), Write("alpha.txt", with_alpha)};

    const Color color(255, 40, 0, 128);
    for (const std::string& file : fonts) {
        // The text must take the current colour with the flag off as well as on, and drawing must
        // leave both settings as it found them.
        for (bool colourise : {false, true}) {
            ImageFont font(nullptr, file);
            ASSERT_TRUE(font.IsValid()) << file;
            MemoryImage screen(14, 10);
            for (int i = 0; i < 14 * 10; ++i)
                screen.GetBits()[i] = 0xFF000000u;
            Graphics g(&screen);
            g.SetColor(color);
            g.SetColorizeImages(colourise);
            font.DrawString(&g, 3, 9, "AB");
            EXPECT_EQ(g.GetColorizeImages(), colourise);
            EXPECT_EQ(g.GetColor(), color);

            // Top of the line: 9 - 6 = 3. A at (3 + 1, 3 + 2); B at pen 3 + 4 - 1 = 6, row 3 + 1.
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 14; ++x) {
                    // Pixels outside both glyphs keep coverage 0 and must stay black, so a stray
                    // pixel fails as well.
                    int alpha = 0;
                    if (x >= 4 && x < 6 && y >= 5 && y < 8)
                        alpha = GlyphAAlpha(x - 4, y - 5);
                    else if (x >= 6 && x < 9 && y >= 4 && y < 6)
                        alpha = 255;
                    ExpectNear(screen.GetBits()[y * 14 + x], OverBlack(color, alpha),
                               file + " colourise " + std::to_string(colourise) + " at " + std::to_string(x) +
                                   "," + std::to_string(y));
                }
            }
        }
    }
}

// Both measuring and drawing must do nothing with a rejected font, even when the Graphics pointer
// is null.
TEST_F(ImageFontTest, InvalidFontDrawsNothing) {
    ImageFont font(nullptr, Write("bad.txt", Descriptor(mAtlas, "g 65 0 0 2 3 1 2\n")));
    ASSERT_FALSE(font.IsValid());
    MemoryImage screen(8, 8);
    Graphics g(&screen);
    font.DrawString(&g, 0, 6, "AB");
    font.DrawString(nullptr, 0, 6, "AB");
    // The screen was never filled, so this also relies on a new MemoryImage starting with all
    // words 0.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(screen.GetBits()[i], 0u);
    EXPECT_EQ(font.CharWidth('A'), 0);
}

} // namespace
