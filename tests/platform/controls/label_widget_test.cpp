/*
 * Renders LabelWidget on a small screen and works out from the lit pixels where text and images
 * landed. LabelFixture holds one label with a box font, and its helpers render before they look,
 * so a test can change a field and probe at once. The text tests compare rows and columns with
 * positions computed from the font's 4-pixel advance and 10-pixel spacing. The image tests build
 * their own manager, putting a coloured widget behind the label where blending matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/controls/LabelWidget.h"
#include "tests/platform/widget_test_support.h"

using Sexy::Color;
using Sexy::LabelWidget;
using Sexy::MemoryImage;
using namespace widget_test;

namespace {

// A label on a screen of its own size plus a margin, drawn at full opacity in white.
struct LabelFixture {
    BoxFont font;   // 4-pixel advance, 3-pixel boxes from the ascent 6 to the baseline, line spacing 10
    MemoryImage screen;
    Sexy::WidgetManager manager{nullptr};
    LabelWidget label{1};

    // The extra 8 pixels on each axis leave room to see anything drawn past the label's edges.
    LabelFixture(int w, int h, const char* text) : screen(w + 8, h + 8) {
        label.Resize(0, 0, w, h);
        label.mOpacity = 1.0;
        label.SetFont(&font);
        label.SetText(text);
        label.SetColor(LabelWidget::COLOR_TEXT, Color(255, 255, 255));
        manager.AddWidget(&label);
    }
    // Returns the leftmost column in the row that is not black, or -1 when the row is empty.
    int FirstLit(int row) {
        Render(manager, screen);
        std::vector<int> lit = LitColumns(screen, row);
        return lit.empty() ? -1 : lit.front();
    }
    std::vector<int> LitRows(int column) {
        Render(manager, screen);
        std::vector<int> rows;
        for (int y = 0; y < screen.GetHeight(); ++y)
            if (Pixel(screen, column, y) != 0xFF000000u)
                rows.push_back(y);
        return rows;
    }
};

// Both ends are included: Span(11, 16) gives the six rows of one box.
std::vector<int> Span(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(LabelWidget, JustificationPlacesTheLine) {
    // "ab" is 8 wide in a 40-wide label.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 16}, {1, 32}, {5, 32}};
    // The free space is 40 - 8 = 32, so the line starts at 0, 16 or 32. The value 5 acts like 1:
    // positive numbers beyond 1 still mean right.
    for (auto [justify, x] : cases) {
        LabelFixture f(40, 10, "ab");
        f.label.mJustify = justify;
        EXPECT_EQ(f.FirstLit(3), x) << justify;
    }
    LabelFixture f(40, 10, "ab");
    EXPECT_EQ(f.label.mMouseVisible, false) << "labels never take the mouse";
}

TEST(LabelWidget, LineBreaksAndWrappingGiveLinesOneSpacingApart) {
    // Two lines in a 40-high label: block of 18 centred from row 11, boxes in rows 11-16 and 21-26.
    struct Case { const char* text; bool wrap; std::vector<int> rows; };
    // A real line feed, a carriage return with line feed, and the two characters backslash and n
    // all break the line the same way. Without a break the single line is 8 high, so it starts at
    // row (40 - 8) / 2 = 16.
    const Case cases[] = {
        {"aa bb", true, [] { auto r = Span(11, 16); for (int y : Span(21, 26)) r.push_back(y); return r; }()},
        {"aa\nbb", false, [] { auto r = Span(11, 16); for (int y : Span(21, 26)) r.push_back(y); return r; }()},
        {"aa\\nbb", false, [] { auto r = Span(11, 16); for (int y : Span(21, 26)) r.push_back(y); return r; }()},
        {"aa\r\nbb", false, [] { auto r = Span(11, 16); for (int y : Span(21, 26)) r.push_back(y); return r; }()},
        {"aa bb", false, Span(16, 21)},   // one line, wider than the label
        {"aabb", true, Span(16, 21)},     // one word never breaks
    };
    for (const Case& c : cases) {
        LabelFixture f(12, 40, c.text);
        // Left justification starts the lines at column 0, the column that LitRows probes.
        f.label.mJustify = -1;
        f.label.mWordWrap = c.wrap;
        EXPECT_EQ(f.LitRows(0), c.rows) << c.text;
    }
}

TEST(LabelWidget, WrappedLinesArePlacedByTheWrapModes) {
    // "aa bb cc" in 22 pixels wraps to "aa bb" (20) and "cc" (8); rows 3 and 13 cross the two lines.
    struct Case { const char* name; int justify; bool centred; int spread; int second_word_x; int last_line_x; };
    // Justification moves the wrapped block as a whole: its 20 pixels leave 2 free, so block right
    // shifts both lines by 2 and "cc" starts at 2, not at 14. Centring treats lines separately,
    // giving (22 - 20) / 2 = 1 and (22 - 8) / 2 = 7. Spreading puts the 2 spare pixels into the
    // gap between the words, moving "bb" from 12 to 14, and leaves the last line alone.
    const Case cases[] = {
        {"block left", -1, false, 0, 12, 0},
        {"block right", 1, false, 0, 14, 2},
        {"lines centred", -1, true, 0, 13, 7},
        {"spread", -1, false, 1, 14, 0},
    };
    for (const Case& c : cases) {
        LabelFixture f(22, 20, "aa bb cc");
        f.label.mWordWrap = true;
        f.label.mJustify = c.justify;
        f.label.mWrapCentered = c.centred;
        f.label.mWrapJustify = c.spread;
        Render(f.manager, f.screen);
        std::vector<int> first = LitColumns(f.screen, 3);
        // Four letters of three columns each light 12 columns, and the space lights none. Entry 6
        // is therefore the left edge of the third letter, where the second word begins.
        ASSERT_EQ(first.size(), 12u) << c.name;
        EXPECT_EQ(first[6], c.second_word_x) << c.name;
        EXPECT_EQ(f.FirstLit(13), c.last_line_x) << c.name;
    }
}

TEST(LabelWidget, ShadowOpacityAndNullText) {
    LabelFixture f(8, 10, "a");
    f.label.mJustify = -1;
    f.label.mShadow = true;
    f.label.SetColor(LabelWidget::COLOR_TEXT, Color(255, 0, 0));
    f.label.SetColor(LabelWidget::COLOR_SHADOW, Color(0, 0, 255));
    f.label.SetText(nullptr);
    // Setting a null text changes nothing; the label keeps "a".
    EXPECT_EQ(f.label.GetText(), "a");
    Render(f.manager, f.screen);
    EXPECT_EQ(Pixel(f.screen, 0, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(f.screen, 4, 8), 0xFF0000FFu) << "shadow 2 right, 2 down";
    // The text covers columns 0 to 2 and rows 1 to 6, the shadow columns 2 to 4 and rows 3 to 8,
    // so this pixel lies in both.
    EXPECT_EQ(Pixel(f.screen, 2, 6), 0xFFFF0000u) << "the text lies over its shadow";

    f.label.SetColor(LabelWidget::COLOR_TEXT, Color(255, 0, 0, 128));
    f.label.mShadow = false;
    f.label.mOpacity = 0.5;
    Render(f.manager, f.screen);
    // Alpha 128 times opacity 0.5 is 64 out of 255, which over black leaves a red of about 64.
    EXPECT_NEAR(Red(Pixel(f.screen, 0, 1)), 64, 1) << "the colour's alpha times the opacity";
    f.label.mOpacity = 0.0;
    EXPECT_EQ(f.FirstLit(3), -1);
}

TEST(LabelWidget, ImageCelsAreStretchedFadedTintedAndPlaced) {
    // Two 1x1 cels, red and blue; a white one for tinting; a label at (1, 1), 2x2, on a 4x4 screen.
    MemoryImage cels(2, 1), white = SolidImage(1, 1, 0xFFFFFFFFu), grey = SolidImage(1, 1, 0xFF404040u);
    const uint32_t bits[] = {0xFFFF0000u, 0xFF0000FFu};
    cels.SetBits(bits, 2, 1);
    cels.mNumCols = 2;

    struct Case {
        const char* name;
        void (*setup)(LabelWidget&, MemoryImage&, MemoryImage&, MemoryImage&);
        std::vector<std::pair<int, int>> probes;   // screen pixels
        // Matched with the probes by index, so both lists need the same length.
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"cel stretched", [](LabelWidget& l, MemoryImage& c, MemoryImage&, MemoryImage&) { l.mImage = &c; l.mCel = 1; },
         {{1, 1}, {2, 2}, {0, 0}, {3, 3}}, {0xFF0000FFu, 0xFF0000FFu, 0xFF200000u, 0xFF200000u}},
        {"cross-fade at half", [](LabelWidget& l, MemoryImage& c, MemoryImage&, MemoryImage&) {
             // The two cels mix half and half, and the ground's 0x20 red does not show through.
             // Fading both over the ground separately would let some of it in.
             l.mImage = &c; l.mCel = 1; l.mCrossFade = true; l.mPrevCel = 0; l.mCrossFadeBlend = 0.5; },
         {{2, 2}}, {0xFF80007Fu}},
        {"tinted", [](LabelWidget& l, MemoryImage&, MemoryImage& w, MemoryImage&) {
             // The tint multiplies the image's channels, so white becomes the tint colour itself.
             l.mImage = &w; l.mColorize = true; l.mColorizeColor = Color(0, 255, 0); },
         {{1, 1}}, {0xFF00FF00u}},
        {"added", [](LabelWidget& l, MemoryImage&, MemoryImage&, MemoryImage& g) { l.mImage = &g; l.mAdditive = true; },
         {{1, 1}}, {0xFF604040u}},
        {"moved by its offsets, clipped", [](LabelWidget& l, MemoryImage& c, MemoryImage&, MemoryImage&) {
             // The image moves to columns 2 and 3 but the label still ends at column 2, so column
             // 1 is uncovered and column 3 is cut off.
             l.mImage = &c; l.mOffsetX = 1; },
         {{1, 1}, {2, 1}, {3, 1}}, {0xFF200000u, 0xFFFF0000u, 0xFF200000u}},
        {"fill covers the window", [](LabelWidget& l, MemoryImage& c, MemoryImage&, MemoryImage&) {
             // Both corners lie outside the 2x2 label, so red there shows that the image is no
             // longer held to the label's rectangle.
             l.mImage = &c; l.mFill = true; },
         {{0, 0}, {3, 3}}, {0xFFFF0000u, 0xFFFF0000u}},
        {"no opacity", [](LabelWidget& l, MemoryImage& c, MemoryImage&, MemoryImage&) { l.mImage = &c; l.mOpacity = 0; },
         {{1, 1}}, {0xFF200000u}},
    };
    for (const Case& c : cases) {
        Sexy::WidgetManager manager(nullptr);
        RecordingWidget back("back", nullptr, 0, 0, 4, 4);   // a dark red ground shows blending
        back.mFill = Color(0x20, 0, 0);
        LabelWidget label(1);
        label.Resize(1, 1, 2, 2);
        // Set before the case's setup, which may override it, as the "no opacity" case does.
        label.mOpacity = 1.0;
        c.setup(label, cels, white, grey);
        // Added first so that it is drawn under the label. The "added" case relies on this: 0x20 +
        // 0x40 gives a red of 0x60.
        manager.AddWidget(&back);
        manager.AddWidget(&label);
        MemoryImage screen(4, 4);
        Render(manager, screen);
        for (size_t i = 0; i < c.probes.size(); ++i) {
            uint32_t got = Pixel(screen, c.probes[i].first, c.probes[i].second);
            // Colour channels are compared one by one, each with its own rounding tolerance, and
            // alpha is left out. Comparing whole words would turn a difference of 1 in red into
            // 65536.
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected[i] >> shift) & 0xFF), 1)
                    << c.name << " probe " << i;
        }
    }
}

TEST(LabelWidget, RotationTurnsTheCelAboutItsCentreAlsoWhenStretched) {
    // A 2x2 image with its one red pixel at the top left; half a turn about the centre puts it at
    // the bottom right, one pixel unstretched and a 2x2 block when the label is twice the size.
    MemoryImage image(2, 2);
    image.GetBits()[0] = 0xFFFF0000u;
    image.BitsChanged();
    for (int scale : {1, 2}) {
        Sexy::WidgetManager manager(nullptr);
        LabelWidget label(1);
        label.Resize(0, 0, 2 * scale, 2 * scale);
        label.mOpacity = 1.0;
        label.mImage = &image;
        label.mAngle = M_PI;
        // The centre is given in the image's own pixels: (1, 1) is the middle of the 2x2 image and
        // stays the same when the label is doubled.
        label.mRotCenterX = 1;
        label.mRotCenterY = 1;
        manager.AddWidget(&label);
        MemoryImage screen(4, 4);
        Render(manager, screen);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // At scale 1 this is the single pixel (1, 1), at scale 2 the block from (2, 2) to
                // (3, 3). The other pixels must be black, which also catches smeared edges.
                bool red = x >= scale && x < 2 * scale && y >= scale && y < 2 * scale;
                EXPECT_EQ(Pixel(screen, x, y), red ? 0xFFFF0000u : 0xFF000000u) << scale << ": " << x << "," << y;
            }
    }
}
