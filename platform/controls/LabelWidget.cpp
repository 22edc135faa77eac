/*
 * Draws an optional image and, over it, a block of text. The image layer picks a destination
 * rectangle and hands one or two cels to DrawCel, which draws directly, rotated, or rotated from a
 * scaled copy kept in mScaled. The text layer has LayoutLines cut the string into lines, places
 * the block vertically, then sends each line to DrawLine, once more beforehand for the shadow.
 * Both layers change the clip or colours only between PushState and PopState, so neither affects
 * the other.
 */
#include "platform/controls/LabelWidget.h"

#include <algorithm>

#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Image.h"

namespace Sexy {

namespace {

// Each blank ends a word, so two blanks in a row give an empty word between them, and joining the
// words with single blanks restores the text. The result holds at least one word, even for an
// empty text, which LayoutLines relies on when it takes words[0].
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words(1);
    for (char c : text) {
        if (c == ' ')
            words.emplace_back();
        else
            words.back() += c;
    }
    return words;
}

} // namespace

LabelWidget::LabelWidget(int id) : mId(id) {
    mMouseVisible = false;
    mColors = {Color(0, 0, 0), Color(0, 0, 0)};
}

void LabelWidget::SetText(const char* text) {
    if (text != nullptr)
        SetText(std::string(text));
}

void LabelWidget::SetText(const std::string& text) {
    mText = text;
    MarkDirty();
}

// The result is in the widget's own coordinates. With a translation of 100, 40 the window starts
// at -100, -40, which the translation brings back to 0, 0.
Rect LabelWidget::WindowRect(const Graphics* g) const {
    if (mWindowWidth > 0 && mWindowHeight > 0)
        return Rect(-g->GetTransX(), -g->GetTransY(), mWindowWidth, mWindowHeight);
    return ScreenRect(g);
}

void LabelWidget::Draw(Graphics* g) {
    DrawImageLayer(g);
    DrawTextLayer(g);
}

void LabelWidget::DrawImageLayer(Graphics* g) {
    if (mImage == nullptr || mImage->GetWidth() <= 0 || mImage->GetHeight() <= 0)
        return;
    g->PushState();
    Rect dest = mFill ? WindowRect(g) : Rect(0, 0, mWidth, mHeight);
    if (mFill || mOverdraw)
        g->SetClipRect(WindowRect(g));
    // The offsets come after the clip is set, so the picture slides beneath a clip that stays in
    // place.
    dest.mX += mOffsetX;
    dest.mY += mOffsetY;
    DrawCel(g, mCel, dest, 1.0);
    if (mCrossFade)
        DrawCel(g, mPrevCel, dest, std::clamp(mCrossFadeBlend, 0.0, 1.0));
    g->PopState();
}

void LabelWidget::DrawCel(Graphics* g, int cel, const Rect& dest, double alpha) {
    alpha = std::clamp(mOpacity * alpha, 0.0, 1.0);
    if (alpha <= 0.0 || dest.IsEmpty())
        return;
    // Column and row counts below 1 are taken as 1, so the clamp on the cel has a valid range.
    int cels = std::max(1, mImage->mNumCols) * std::max(1, mImage->mNumRows);
    Rect src = mImage->GetCelRect(std::clamp(cel, 0, cels - 1));
    if (src.IsEmpty())
        return;
    Color tint = mColorize ? mColorizeColor : Color::White;
    g->SetDrawMode(mAdditive ? Graphics::DRAWMODE_ADDITIVE : Graphics::DRAWMODE_NORMAL);
    g->SetColorizeImages(true);
    // Adding 0.5 rounds to the nearest step: an alpha of 0.5 gives 128.
    g->SetColor(Color(tint.mRed, tint.mGreen, tint.mBlue, int(alpha * 255 + 0.5)));
    if (mAngle == 0.0) {
        g->DrawImage(mImage, dest, src);
        return;
    }
    if (dest.mWidth == src.mWidth && dest.mHeight == src.mHeight) {
        g->DrawImageRotated(mImage, dest.mX, dest.mY, mAngle, mRotCenterX, mRotCenterY, src);
        return;
    }
    // Rotated drawing takes no destination size, so a stretched cel is first scaled into a bitmap.
    // If that cannot be made, nothing is drawn.
    Image* scaled = ScaledCel(cel, src, dest.mWidth, dest.mHeight);
    if (scaled == nullptr)
        return;
    // The centre is given in pixels of the unscaled cel: 16 in a cel 32 wide becomes 32 when
    // stretched to 64.
    int rx = mRotCenterX * dest.mWidth / src.mWidth;
    int ry = mRotCenterY * dest.mHeight / src.mHeight;
    g->DrawImageRotated(scaled, dest.mX, dest.mY, mAngle, rx, ry);
}

// Needs an image whose pixels are in memory and returns null otherwise. One copy is kept; another
// source, bits version, cel or size overwrites it, so the returned pointer should not be held
// beyond the draw.
Image* LabelWidget::ScaledCel(int cel, const Rect& src, int width, int height) {
    const auto* source = dynamic_cast<const MemoryImage*>(mImage);
    if (source == nullptr || source->GetBits() == nullptr)
        return nullptr;
    ScaledCache& c = mScaled;
    if (c.source == source && c.version == source->GetBitsVersion() && c.cel == cel && c.width == width &&
        c.height == height)
        return &c.image;
    c.source = source;
    c.version = source->GetBitsVersion();
    c.cel = cel;
    c.width = width;
    c.height = height;
    c.image.Create(width, height);
    const uint32_t* in = source->GetBits();
    uint32_t* out = c.image.GetBits();
    for (int y = 0; y < height; ++y) {
        // Picks the nearest source row at or above: scaling 4 rows to 8, row 5 reads source row 2.
        // Columns work the same way.
        int sy = src.mY + y * src.mHeight / height;
        for (int x = 0; x < width; ++x)
            out[y * width + x] = in[sy * source->GetWidth() + src.mX + x * src.mWidth / width];
    }
    c.image.BitsChanged();
    return &c.image;
}

// Splits the text at line breaks first, then wraps each paragraph by itself. A break at the very
// end therefore adds an empty last line.
std::vector<LabelWidget::Line> LabelWidget::LayoutLines() const {
    std::vector<std::string> paragraphs(1);
    for (size_t i = 0; i < mText.size(); ++i) {
        char c = mText[i];
        if (c == '\n' || (c == '\\' && i + 1 < mText.size() && mText[i + 1] == 'n')) {
            if (c == '\\')
                ++i;
            paragraphs.emplace_back();
        } else if (c != '\r') {
            paragraphs.back() += c;
        }
    }

    std::vector<Line> lines;
    bool wrap = mWordWrap && !mUnclipped && mWidth > 0;
    for (const std::string& paragraph : paragraphs) {
        if (!wrap) {
            lines.push_back({paragraph, true});
            continue;
        }
        std::vector<std::string> words = SplitWords(paragraph);
        // The first word of a line is taken without measuring, so a word wider than the widget
        // gets its own line and is not broken.
        std::string current = words[0];
        for (size_t i = 1; i < words.size(); ++i) {
            std::string candidate = current + ' ' + words[i];
            if (mFont->StringWidth(candidate) <= mWidth) {
                current = std::move(candidate);
            } else {
                lines.push_back({current, false});
                current = words[i];
            }
        }
        lines.push_back({current, true});
    }
    return lines;
}

void LabelWidget::DrawTextLayer(Graphics* g) const {
    if (mFont == nullptr || mText.empty())
        return;
    std::vector<Line> lines = LayoutLines();
    bool wrapped = mWordWrap && !mUnclipped;
    int spacing = mFont->GetLineSpacing() > 0 ? mFont->GetLineSpacing() : mFont->GetHeight();
    // The last line adds its height, not its spacing: 3 lines at spacing 20 and height 18 make 58,
    // which in a widget 100 high starts at 21.
    int block_height = int(lines.size() - 1) * spacing + mFont->GetHeight();
    int top = (mHeight - block_height) / 2;
    auto place = [this](int width) { return mJustify < 0 ? 0 : mJustify > 0 ? mWidth - width : (mWidth - width) / 2; };
    int block_x = 0;
    if (wrapped) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, mFont->StringWidth(line.text));
        // The widest line fixes one left edge for the whole wrapped block.
        block_x = place(widest);
    }

    g->PushState();
    if (mOverdraw || mUnclipped)
        g->SetClipRect(WindowRect(g));
    // The shadow pass covers all lines before the text pass begins, so no shadow falls on the text
    // of a neighbouring line.
    for (int pass = mShadow ? 0 : 1; pass < 2; ++pass) {
        int shift = pass == 0 ? 2 : 0;
        g->SetColor(Faded(GetColor(pass == 0 ? COLOR_SHADOW : COLOR_TEXT)));
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            int width = mFont->StringWidth(line.text);
            bool spread = wrapped && mWrapJustify != 0 && !line.paragraph_end;
            int x = spread ? 0 : !wrapped ? place(width) : mWrapCentered ? (mWidth - width) / 2 : block_x;
            int baseline = top + mFont->GetAscent() + int(i) * spacing;
            DrawLine(g, line, x + shift, baseline + shift, spread);
        }
    }
    g->PopState();
}

void LabelWidget::DrawLine(Graphics* g, const Line& line, int x, int baseline, bool spread) const {
    std::vector<std::string> words = SplitWords(line.text);
    if (!spread || words.size() < 2) {
        mFont->DrawString(g, x, baseline, line.text);
        return;
    }
    int used = 0;
    for (const std::string& word : words)
        used += mFont->StringWidth(word);
    int gaps = int(words.size()) - 1;
    int room = std::max(0, mWidth - used);
    for (size_t i = 0; i < words.size(); ++i) {
        mFont->DrawString(g, x, baseline, words[i]);
        // The pixels left over from the division go to the first gaps: 23 pixels over 3 gaps
        // become 8, 8 and 7, so the last word ends at the right edge.
        if (int(i) < gaps)
            x += mFont->StringWidth(words[i]) + room / gaps + (int(i) < room % gaps ? 1 : 0);
    }
}

} // namespace Sexy
