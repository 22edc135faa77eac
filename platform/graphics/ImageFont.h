// Fonts drawn from a glyph atlas: a white mask whose alpha is the glyph coverage, cut into one
// rectangle per byte value by a descriptor file of our own ("font-v1", one key per line):
//
//   font-v1                          first line
//   image   content/font/Sans18.png  the atlas, loaded through the data source
//   alpha   content/font/Sans18_a.png  optional: its blue byte becomes the atlas's alpha
//   ascent  17                       required
//   height  22                       required
//   spacing 24                       line spacing for wrapped text; default = height
//   default 63                       byte code drawn for codes without a glyph; optional
//   g <code> <x> <y> <w> <h> <ox> <oy> <advance>
//   k <code1> <code2> <delta>        kerning added to the advance of code1 when code2 follows
//
// "#" starts a comment, blank lines are ignored, tokens are separated by blanks or tabs, numbers
// are decimal integers, file names hold no blanks. The descriptor is read one character at a time
// through the installed DataSource (so the game's byte coding applies), carriage returns dropped.
//
// A font that did not load is still safe to use: it measures 0 and draws nothing.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/graphics/Font.h"
#include "platform/graphics/Rect.h"

namespace Sexy {

class SexyAppBase;
class MemoryImage;

class ImageFont : public Font {
public:
    // Reads the descriptor and its atlas; `app` may be null. IsValid tells whether it loaded.
    ImageFont(SexyAppBase* app, const std::string& descriptor_file);
    ~ImageFont() override;
    ImageFont(const ImageFont&) = delete;
    ImageFont& operator=(const ImageFont&) = delete;

    // True when the descriptor and the atlas loaded and every glyph lies inside the atlas.
    bool IsValid() const { return mValid; }

    // Advances plus kerning, in pixels; 0 for an invalid font.
    int StringWidth(const std::string& text) const override;
    // Each glyph at (pen + ox, y - ascent + oy), tinted by g's colour and its alpha whatever g's
    // colourising flag; g's state is left as it was. Nothing for an invalid font or a null g.
    void DrawString(Graphics* g, int x, int y, const std::string& text) const override;

    // The kerning added after `first` when `second` follows; 0 when the pair has none.
    int GetKerning(unsigned char first, unsigned char second) const;

private:
    struct Glyph {
        Rect mSrc;            // in the atlas
        int mOffsetX = 0;     // from the pen
        int mOffsetY = 0;     // from the top of the line (baseline - ascent)
        int mAdvance = 0;
        bool mPresent = false;
    };

    bool Load(const std::string& descriptor_file);
    // The glyph drawn for byte c: its own, else the default glyph, else null.
    const Glyph* GlyphFor(unsigned char c) const;

    std::array<Glyph, 256> mGlyphs{};
    int mDefault = -1;                              // byte code, -1 when none
    std::unordered_map<unsigned, int> mKerning;     // key: first << 8 | second
    std::unique_ptr<MemoryImage> mAtlas;
    bool mValid = false;
};

} // namespace Sexy
