/*
 * Loads a bitmap font from a text descriptor and an atlas image, then measures and draws 8-bit
 * text with it. The constructor runs Load once: the descriptor is read whole, parsed line by line,
 * and its glyphs are accepted only after the atlas is there to check them against. Any failure is
 * logged to stderr and leaves a font that measures 0 and draws nothing. StringWidth and DrawString
 * walk the text with the same advance and kerning steps and must stay in step, or measured text
 * would not match what is drawn.
 */
#include "platform/graphics/ImageFont.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/files/DataSource.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageLib.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/app/rt.h"

namespace Sexy {

namespace {

// Larger descriptors are not fonts (256 glyph lines and every letter pair fit in far less).
constexpr size_t kMaxDescriptorBytes = 4u << 20;
// Bounds every number, so that sums of advances over any text stay far from overflow.
constexpr int kMaxValue = 1 << 16;

void LogError(const std::string& file, int line, const char* what) {
    if (line > 0)
        std::fprintf(stderr, "ImageFont: %s: line %d: %s\n", file.c_str(), line, what);
    else
        std::fprintf(stderr, "ImageFont: %s: %s\n", file.c_str(), what);
}

// The whole descriptor through the installed source, one GetChar at a time, without CR bytes.
bool ReadDescriptor(const std::string& name, std::string& out) {
    DataSource* source = GetDataSource();
    PakFile* file = source->Open(name.c_str(), "rb");
    if (!file)
        return false;
    // Both ways out of the loop reach Close below, so the file is released even when the
    // descriptor is too large. The limit counts the bytes kept, not the CR bytes dropped.
    bool ok = true;
    for (int c; (c = source->GetChar(file)) >= 0;) {
        if (c == 13)
            continue;
        if (out.size() >= kMaxDescriptorBytes) {
            ok = false;
            break;
        }
        out.push_back(char(c));
    }
    source->Close(file);
    return ok;
}

// Splits at runs of blanks and tabs. The pieces are views into the caller's text and are valid
// only as long as that text is.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// Fails on a number outside -65536 to 65536 as well as on one that does not parse.
bool ParseInt(std::string_view token, int& value) {
    return rt::parse_int(token, value) && value >= -kMaxValue && value <= kMaxValue;
}

// Parses tokens[1..] as exactly `count` integers into `values`.
bool ParseInts(const std::vector<std::string_view>& tokens, size_t count, int* values) {
    // The key counts as one token, so "k 65 86 -2" has 4 tokens for a count of 3. Missing and
    // surplus numbers both fail.
    if (tokens.size() != count + 1)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!ParseInt(tokens[i + 1], values[i]))
            return false;
    }
    return true;
}

bool IsByte(int v) { return v >= 0 && v <= 255; }

// The atlas through the installed source; null when it cannot be read as an image.
std::unique_ptr<MemoryImage> LoadAtlas(const std::string& name) {
    std::unique_ptr<MemoryImage> atlas = ImageLib::LoadImage(name);
    if (!atlas || !atlas->GetBits())
        return nullptr;
    return atlas;
}

} // namespace

ImageFont::ImageFont(SexyAppBase* /*app*/, const std::string& descriptor_file) {
    mValid = Load(descriptor_file);
    // Load may stop halfway with tables already filled, so these are emptied to leave no part of a
    // rejected font in use.
    if (!mValid) {
        mGlyphs = {};
        mKerning.clear();
        mDefault = -1;
        mAtlas.reset();
    }
}

ImageFont::~ImageFont() = default;

bool ImageFont::Load(const std::string& file) {
    std::string text;
    if (!ReadDescriptor(file, text)) {
        LogError(file, 0, "cannot read the descriptor");
        return false;
    }

    std::string image_name, alpha_name;
    bool have_header = false, have_ascent = false, have_height = false, have_spacing = false;
    // Glyphs wait here because their rectangles can be checked only against the loaded atlas, and
    // the image line may come after them.
    std::vector<std::pair<int, Glyph>> glyphs;
    int line_number = 0;
    // The end of the text counts as the end of a line, so a last line without a newline is still
    // parsed. After a final newline one empty line more is seen and skipped; then pos passes the
    // size and the loop ends.
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        ++line_number;
        // Everything from "#" on is cut before the split, so an image name cannot contain that
        // character.
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::vector<std::string_view> t = Tokens(line);
        if (t.empty())
            continue;

        if (!have_header) {
            if (t.size() != 1 || t[0] != "font-v1") {
                LogError(file, line_number, "not a font-v1 descriptor");
                return false;
            }
            have_header = true;
            continue;
        }

        const std::string_view key = t[0];
        // Stays false for an unknown key, so such a line rejects the whole font, just as a
        // malformed one does.
        bool ok = false;
        // Eight is the largest count asked for below, by the "g" line; a key with more numbers
        // needs a larger array.
        int v[8] = {};
        if (key == "image" || key == "alpha") {
            ok = t.size() == 2;
            if (ok)
                (key == "image" ? image_name : alpha_name) = std::string(t[1]);
        } else if (key == "ascent" || key == "height" || key == "spacing") {
            ok = ParseInts(t, 1, v) && v[0] >= 0;
            if (ok) {
                const bool ascent = key == "ascent", height = key == "height";
                (ascent ? mAscent : height ? mHeight : mLineSpacing) = v[0];
                (ascent ? have_ascent : height ? have_height : have_spacing) = true;
            }
        } else if (key == "default") {
            ok = ParseInts(t, 1, v) && IsByte(v[0]);
            if (ok)
                mDefault = v[0];
        } else if (key == "g") {
            // Byte, source x, y, width and height, x and y offset, advance. Only the byte and the
            // size are checked here; offsets and advance may be negative, and the source position
            // is tested against the atlas later.
            ok = ParseInts(t, 8, v) && IsByte(v[0]) && v[3] >= 0 && v[4] >= 0;
            if (ok)
                glyphs.push_back({v[0], Glyph{Rect(v[1], v[2], v[3], v[4]), v[5], v[6], v[7], true}});
        } else if (key == "k") {
            ok = ParseInts(t, 3, v) && IsByte(v[0]) && IsByte(v[1]);
            // The pair is packed with the first byte on top, as GetKerning looks it up: bytes 65
            // and 86 give 65 * 256 + 86 = 16726. A repeated pair keeps its last value.
            if (ok)
                mKerning[unsigned(v[0]) << 8 | unsigned(v[1])] = v[2];
        }
        if (!ok) {
            LogError(file, line_number, "bad line");
            return false;
        }
    }
    if (!have_header || !have_ascent || !have_height || image_name.empty()) {
        LogError(file, 0, "the header, image, ascent or height is missing");
        return false;
    }
    if (!have_spacing)
        mLineSpacing = mHeight;

    mAtlas = LoadAtlas(image_name);
    if (!mAtlas) {
        LogError(file, 0, ("cannot load the image " + image_name).c_str());
        return false;
    }
    if (!alpha_name.empty()) {
        std::unique_ptr<MemoryImage> alpha = LoadAtlas(alpha_name);
        // The sizes must be equal because one index runs over the pixels of both images below.
        if (!alpha || alpha->GetWidth() != mAtlas->GetWidth() || alpha->GetHeight() != mAtlas->GetHeight()) {
            LogError(file, 0, ("cannot use the alpha image " + alpha_name).c_str());
            return false;
        }
        uint32_t* bits = mAtlas->GetBits();
        const uint32_t* alpha_bits = alpha->GetBits();
        // The alpha image's lowest byte, its blue channel, replaces the atlas's alpha: 0xFFFFFFFF
        // with 0xFF808080 gives 0x80FFFFFF.
        for (size_t i = 0, n = size_t(mAtlas->GetWidth()) * size_t(mAtlas->GetHeight()); i < n; ++i)
            bits[i] = (bits[i] & 0x00FFFFFFu) | (alpha_bits[i] & 0xFFu) << 24;
        mAtlas->BitsChanged();
    }

    const Rect bounds(0, 0, mAtlas->GetWidth(), mAtlas->GetHeight());
    for (const auto& [code, glyph] : glyphs) {
        const Rect& r = glyph.mSrc;
        // Each number is at most 65536 in size, so these sums cannot overflow an int.
        if (r.mX < 0 || r.mY < 0 || r.mX + r.mWidth > bounds.mWidth || r.mY + r.mHeight > bounds.mHeight) {
            LogError(file, 0, ("the glyph of byte " + std::to_string(code) + " lies outside the image").c_str());
            return false;
        }
        // When a byte is listed twice the later glyph wins, though both must lie inside the atlas.
        mGlyphs[size_t(code)] = glyph;
    }
    return true;
}

// Falls back to the default byte's glyph, and gives null when that has none either; callers then
// skip the byte without an advance.
const ImageFont::Glyph* ImageFont::GlyphFor(unsigned char c) const {
    if (mGlyphs[c].mPresent)
        return &mGlyphs[c];
    if (mDefault >= 0 && mGlyphs[size_t(mDefault)].mPresent)
        return &mGlyphs[size_t(mDefault)];
    return nullptr;
}

int ImageFont::GetKerning(unsigned char first, unsigned char second) const {
    if (mKerning.empty())
        return 0;
    auto it = mKerning.find(unsigned(first) << 8 | second);
    return it == mKerning.end() ? 0 : it->second;
}

int ImageFont::StringWidth(const std::string& text) const {
    if (!mValid)
        return 0;
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast a signed char would turn byte 233 into -23, no use as a table index.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (const Glyph* glyph = GlyphFor(c))
            width += glyph->mAdvance;
        // Kerning belongs to a pair, so the last byte adds none. It applies even where a byte has
        // no glyph.
        if (i + 1 < text.size())
            width += GetKerning(c, static_cast<unsigned char>(text[i + 1]));
    }
    return width;
}

void ImageFont::DrawString(Graphics* g, int x, int y, const std::string& text) const {
    if (!mValid || !g || text.empty())
        return;
    g->PushState();
    // The atlas is a white mask: colourising turns it into the current colour, alpha included.
    g->SetColorizeImages(true);
    // Turns the baseline into the top of the line: y 100 with ascent 12 gives 88, and a glyph
    // offset of 3 then draws at 91.
    const int top = y - mAscent;
    int pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (const Glyph* glyph = GlyphFor(c)) {
            // A glyph with an empty rectangle, such as a space, draws nothing but still moves the
            // pen.
            if (!glyph->mSrc.IsEmpty())
                g->DrawImage(mAtlas.get(), pen + glyph->mOffsetX, top + glyph->mOffsetY, glyph->mSrc);
            pen += glyph->mAdvance;
        }
        if (i + 1 < text.size())
            pen += GetKerning(c, static_cast<unsigned char>(text[i + 1]));
    }
    // Gives the caller back its own colourising setting; the early return above comes before the
    // push, so the two stay paired.
    g->PopState();
}

} // namespace Sexy
