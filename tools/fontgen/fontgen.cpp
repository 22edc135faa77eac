// fontgen: renders the characters of one 8-bit code page from a TrueType font with FreeType and
// writes the game's image font: <out base>.png, a white mask whose alpha is the glyph coverage,
// and <out base>.txt, its font-v1 descriptor (glyphs by byte code, so the descriptor holds no text).
//
//   fontgen <font.ttf> <pixel size> <1251|1252> <out base> [--image-name NAME] [--bold] [--kerning]
//
// --image-name   the atlas name written into the descriptor, as the game will open it
//                (default <out base>.png)
// --bold         thickens the outlines (for fonts without a bold face, or bolder still)
// --kerning      adds the font's kerning pairs between ASCII letters
//
// The output depends only on the inputs: glyphs are packed in byte order, rows left to right.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/ImageLib.h"
#include "platform/app/rt.h"

namespace {

struct Options {
    std::string font_file;
    int pixel_size = 0;
    int code_page = 0;
    std::string out_base;
    std::string image_name;
    bool bold = false;
    bool kerning = false;
};

struct Glyph {
    int code = 0;
    FT_UInt index = 0;
    int width = 0, height = 0;
    int left = 0, top = 0;           // bitmap offset from the pen, FreeType's convention (top = up)
    int advance = 0;
    std::vector<uint8_t> coverage;   // width * height
    int atlas_x = 0, atlas_y = 0;
};

constexpr int kPadding = 1;   // transparent pixels between glyphs

int Usage() {
    std::fprintf(stderr,
                 "usage: fontgen <font.ttf> <pixel size> <1251|1252> <out base>"
                 " [--image-name NAME] [--bold] [--kerning]\n");
    return 2;
}

bool ParseArgs(int argc, char** argv, Options& options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--bold") {
            options.bold = true;
        } else if (arg == "--kerning") {
            options.kerning = true;
        } else if (arg == "--image-name" && i + 1 < argc) {
            options.image_name = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 4)
        return false;
    options.font_file = positional[0];
    options.pixel_size = std::atoi(positional[1].c_str());
    options.code_page = std::atoi(positional[2].c_str());
    options.out_base = positional[3];
    if (options.image_name.empty())
        options.image_name = options.out_base + ".png";
    return options.pixel_size >= 4 && options.pixel_size <= 512 &&
           (options.code_page == 1251 || options.code_page == 1252);
}

// The Unicode code point of one UTF-8 sequence, or -1.
long DecodeUtf8(const std::string& s) {
    if (s.empty())
        return -1;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (b(0) < 0x80)
        return s.size() == 1 ? b(0) : -1;
    const size_t n = b(0) >= 0xF0 ? 4 : b(0) >= 0xE0 ? 3 : b(0) >= 0xC0 ? 2 : 0;
    if (n == 0 || s.size() != n)
        return -1;
    long cp = b(0) & (0x7F >> n);
    for (size_t i = 1; i < n; ++i)
        cp = cp << 6 | (b(i) & 0x3F);
    return cp;
}

// The character of `byte` in the code page, or -1 where the code page has none.
long CodePoint(int byte, int code_page) {
    const long cp = DecodeUtf8(rt::to_utf8(std::string(1, char(byte)), code_page));
    if (cp == 0xFFFD || (cp == '?' && byte != '?'))
        return -1;
    return cp;
}

bool RenderGlyph(FT_Face face, FT_Pos embolden, Glyph& glyph) {
    if (FT_Load_Glyph(face, glyph.index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    FT_Pos advance = slot->advance.x;
    if (embolden > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Embolden(&slot->outline, embolden);
        advance += embolden;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = int((advance + 32) >> 6);
    glyph.coverage.assign(size_t(glyph.width) * size_t(glyph.height), 0);
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            const unsigned v = bitmap.num_grays == 256 || bitmap.num_grays == 0
                                   ? row[x]
                                   : row[x] * 255u / unsigned(bitmap.num_grays - 1);
            glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)] = uint8_t(v);
        }
    }
    return true;
}

// Shelf packing in byte order; returns the atlas height for `width`.
int Pack(std::vector<Glyph>& glyphs, int width) {
    int x = kPadding, y = kPadding, row_height = 0;
    for (Glyph& g : glyphs) {
        if (g.width == 0 || g.height == 0)
            continue;
        if (x + g.width + kPadding > width) {
            x = kPadding;
            y += row_height + kPadding;
            row_height = 0;
        }
        g.atlas_x = x;
        g.atlas_y = y;
        x += g.width + kPadding;
        row_height = std::max(row_height, g.height);
    }
    return y + row_height + kPadding;
}

// The smallest power-of-two width (at least 64) whose packing is no taller than it is wide.
int AtlasWidth(const std::vector<Glyph>& glyphs) {
    int widest = 0;
    for (const Glyph& g : glyphs)
        widest = std::max(widest, g.width + 2 * kPadding);
    int width = 64;
    while (width < widest)
        width *= 2;
    std::vector<Glyph> trial = glyphs;
    while (Pack(trial, width) > width && width < 8192)
        width *= 2;
    return width;
}

bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Run(const Options& options) {
    if (options.image_name.find_first_of(" \t#") != std::string::npos) {
        std::fprintf(stderr, "fontgen: the image name must hold no blanks and no '#': %s\n",
                     options.image_name.c_str());
        return 1;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "fontgen: FreeType did not start\n");
        return 1;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, options.font_file.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(options.pixel_size)) != 0) {
        std::fprintf(stderr, "fontgen: cannot use the font %s\n", options.font_file.c_str());
        FT_Done_FreeType(library);
        return 1;
    }

    const FT_Size_Metrics& metrics = face->size->metrics;
    const int ascent = int((metrics.ascender + 63) >> 6);
    const int descent = int((-metrics.descender + 63) >> 6);
    const int spacing = int((metrics.height + 32) >> 6);
    // The strength FreeType itself uses for synthetic bold: 1/24 of the em.
    const FT_Pos embolden = options.bold ? FT_MulFix(face->units_per_EM, metrics.y_scale) / 24 : 0;

    std::vector<Glyph> glyphs;
    for (int code = 32; code <= 255; ++code) {
        const long cp = CodePoint(code, options.code_page);
        if (cp < 0)
            continue;
        Glyph glyph;
        glyph.code = code;
        glyph.index = FT_Get_Char_Index(face, FT_ULong(cp));
        if (glyph.index == 0 && code != ' ')
            continue;
        if (glyph.index == 0 || !RenderGlyph(face, embolden, glyph)) {
            if (code != ' ')
                continue;
            glyph = Glyph{};   // a font without a space still gets one
            glyph.code = code;
            glyph.advance = std::max(1, options.pixel_size / 4);
        }
        glyphs.push_back(std::move(glyph));
    }

    const int width = AtlasWidth(glyphs);
    const int height = Pack(glyphs, width);
    ImageLib::Image atlas;
    atlas.mWidth = width;
    atlas.mHeight = height;
    atlas.mBits.assign(size_t(width) * size_t(height), 0x00FFFFFFu);
    for (const Glyph& g : glyphs) {
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                const uint32_t a = g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
                atlas.mBits[size_t(g.atlas_y + y) * size_t(width) + size_t(g.atlas_x + x)] = a << 24 | 0x00FFFFFFu;
            }
        }
    }

    std::string text = "font-v1\n";
    text += rt::format("# %s, %d px%s, code page %d\n", BaseName(options.font_file).c_str(),
                       options.pixel_size, options.bold ? ", emboldened" : "", options.code_page);
    text += "image " + options.image_name + "\n";
    text += rt::format("ascent %d\nheight %d\nspacing %d\n", ascent, ascent + descent, spacing);
    text += "# g code x y w h ox oy advance\n";
    for (const Glyph& g : glyphs) {
        const bool empty = g.width == 0 || g.height == 0;
        text += rt::format("g %d %d %d %d %d %d %d %d\n", g.code, empty ? 0 : g.atlas_x, empty ? 0 : g.atlas_y,
                           empty ? 0 : g.width, empty ? 0 : g.height, empty ? 0 : g.left,
                           empty ? 0 : ascent - g.top, g.advance);
    }
    if (options.kerning && FT_HAS_KERNING(face)) {
        text += "# k first second delta\n";
        const auto is_letter = [](int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        for (const Glyph& first : glyphs) {
            for (const Glyph& second : glyphs) {
                if (!is_letter(first.code) || !is_letter(second.code))
                    continue;
                FT_Vector delta{};
                if (FT_Get_Kerning(face, first.index, second.index, FT_KERNING_DEFAULT, &delta) != 0)
                    continue;
                const int px = int(std::lround(double(delta.x) / 64.0));
                if (px != 0)
                    text += rt::format("k %d %d %d\n", first.code, second.code, px);
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    const std::string png = options.out_base + ".png";
    const std::string txt = options.out_base + ".txt";
    if (!ImageLib::SavePng(atlas, png)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", png.c_str());
        return 1;
    }
    if (!WriteText(txt, text)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", txt.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options))
        return Usage();
    return Run(options);
}
