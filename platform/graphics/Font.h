// Fonts as the game measures and draws them: 8-bit text (bytes of the current code page), one glyph
// per byte value, drawn in the current colour of the Graphics, alpha included.
#pragma once
#include <string>

namespace Sexy {

class Graphics;

class Font {
public:
    virtual ~Font() = default;

    int GetAscent() const { return mAscent; }
    int GetHeight() const { return mHeight; }
    int GetLineSpacing() const { return mLineSpacing; }

    // Width in pixels of the text drawn on one line (advances plus kerning).
    virtual int StringWidth(const std::string& text) const = 0;
    int CharWidth(unsigned char c) const { return StringWidth(std::string(1, char(c))); }
    // Draws the text on one line with its baseline at y, in g's current colour.
    virtual void DrawString(Graphics* g, int x, int y, const std::string& text) const = 0;

protected:
    int mAscent = 0;
    int mHeight = 0;
    int mLineSpacing = 0;
};

} // namespace Sexy
