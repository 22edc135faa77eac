/*
 * Drives ButtonWidget through a WidgetManager and checks the pixels it leaves on a small in-memory
 * screen. Most tests set the button's public fields, send mouse events to the manager, render, and
 * read back a pixel or the lit columns of a row. ButtonFixture supplies red, green and blue images
 * so that a single pixel tells which state was drawn. The label tests build their own button and
 * use a box font whose glyph edges can be worked out by hand. Opacity is raised to 1.0 first,
 * because a new button starts at half.
 */
#include <gtest/gtest.h>

#include "platform/controls/ButtonWidget.h"
#include "platform/app/SexyAppBase.h"
#include "platform/widgets/WidgetManager.h"
#include "tests/platform/widget_test_support.h"

using Sexy::ButtonWidget;
using Sexy::Color;
using Sexy::MemoryImage;
using Sexy::WidgetManager;
using namespace widget_test;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

// A 4x4 button at (1, 1) on an 8x8 screen, at full opacity, in a manager with no application.
struct ButtonFixture {
    // Members are destroyed in reverse order, so the button goes before the images it points at.
    MemoryImage normal = SolidImage(2, 2, kRed), over = SolidImage(2, 2, kGreen), down = SolidImage(2, 2, kBlue);
    MemoryImage screen{8, 8};
    WidgetManager manager{nullptr};
    ButtonWidget button{7, nullptr};

    ButtonFixture() {
        button.Resize(1, 1, 4, 4);
        button.mOpacity = 1.0;
        button.mButtonImage = &normal;
        button.mOverImage = &over;
        button.mDownImage = &down;
        manager.AddWidget(&button);
    }
    // The default pixel (2, 2) lies inside the button, which covers columns and rows 1 to 4. It
    // renders on each call, so changes made to the button beforehand show up.
    uint32_t Draw(int x = 2, int y = 2) {
        Render(manager, screen);
        return Pixel(screen, x, y);
    }
};

} // namespace

TEST(ButtonWidget, StartsWithTheSevenDefaultColoursAndHalfOpacity) {
    ButtonWidget button(1, nullptr);
    const Color expected[] = {Color(0, 0, 0),       Color(0, 0, 0),       Color(0, 0, 0), Color(255, 255, 255),
                              Color(132, 132, 132), Color(212, 212, 212), Color(0, 0, 0)};
    // The bound comes from the widget and the table is written by hand, so the two have to keep
    // the same length and order.
    for (int i = 0; i < ButtonWidget::NUM_COLORS; ++i)
        EXPECT_EQ(button.GetColor(i), expected[i]) << i;
    EXPECT_EQ(button.mOpacity, 0.5);
    EXPECT_EQ(button.mOverlayFade, 1.0);
    EXPECT_TRUE(button.mVisible);
    EXPECT_FALSE(button.mDisabled);
}

TEST(ButtonWidget, DrawsTheImageOfItsState) {
    struct Case { const char* name; void (*act)(ButtonFixture&); uint32_t expected; };
    // The lambdas capture nothing, so they convert to plain function pointers and take the fixture
    // as their argument. A missing over image, a disabled button and a press whose pointer has
    // left for (7, 7) all fall back to the normal red image. With drawing switched off the pixel
    // stays background black.
    const Case cases[] = {
        {"idle", [](ButtonFixture&) {}, kRed},
        {"hovered", [](ButtonFixture& f) { f.manager.MouseMove(2, 2); }, kGreen},
        {"pressed", [](ButtonFixture& f) { f.manager.MouseMove(2, 2); f.manager.MouseDown(2, 2, 0); }, kBlue},
        {"pressed, pointer off", [](ButtonFixture& f) { f.manager.MouseDown(2, 2, 0); f.manager.MouseMove(7, 7); }, kRed},
        {"hovered without over image", [](ButtonFixture& f) { f.button.mOverImage = nullptr; f.manager.MouseMove(2, 2); }, kRed},
        {"disabled under the pointer", [](ButtonFixture& f) { f.manager.MouseMove(2, 2); f.button.SetDisabled(true); }, kRed},
        {"no draw", [](ButtonFixture& f) { f.button.mBtnNoDraw = true; }, 0xFF000000u},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps the pointer position, pressed button and changed
        // fields of one case out of the next.
        ButtonFixture f;
        c.act(f);
        EXPECT_EQ(f.Draw(), c.expected) << c.name;
    }
}

TEST(ButtonWidget, ImagesFollowTheRectangleAndTheOpacity) {
    ButtonFixture f;
    f.Draw();
    EXPECT_EQ(LitColumns(f.screen, 2), (std::vector<int>{1, 2, 3, 4}));
    f.button.Resize(1, 1, 6, 6);   // the interface grows buttons through Resize alone
    f.Draw();
    // Row 6 lies outside the former 4x4 button, so lit pixels here show that the height grew as
    // well as the width.
    EXPECT_EQ(LitColumns(f.screen, 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    MemoryImage white = SolidImage(2, 2, kWhite);
    f.button.mButtonImage = &white;
    f.button.mOpacity = 0.5;
    uint32_t p = f.Draw();
    // White at half opacity over black gives 255 * 0.5 = 127.5; the tolerance of 1 allows either
    // rounding.
    EXPECT_NEAR(Red(p), 128, 1);
    EXPECT_NEAR(Blue(p), 128, 1);
}

TEST(ButtonWidget, OverlaysFadeAndTheHighlightIsAddedAtItsClampedLevel) {
    struct Case { const char* name; double fade; bool highlight; double level; int red, green; };
    const Case cases[] = {
        {"overlay shown", 1.0, false, 0.0, 255, 0},
        {"overlay faded to half", 0.5, false, 0.0, 128, 0},
        {"overlay hidden", 0.0, false, 0.0, 0, 0},
        {"highlight at half", 0.0, true, 0.5, 0, 128},
        {"highlight above one", 0.0, true, 2.0, 0, 255},
        {"negative highlight", 0.0, true, -0.5, 0, 0},
        {"level without the flag", 0.0, false, 1.0, 0, 0},
    };
    for (const Case& c : cases) {
        ButtonFixture f;
        // The base is black, so red in the result can come only from the top image and green only
        // from the highlight. This lets one pixel measure both: fade 0.5 gives red 128, and level
        // 2.0 is held at 1.0 and gives green 255.
        MemoryImage black = SolidImage(1, 1, 0xFF000000u), red = SolidImage(1, 1, kRed), green = SolidImage(1, 1, kGreen);
        f.button.mButtonImage = &black;
        f.button.mTopImage = &red;
        f.button.mHighlightImage = &green;
        f.button.mOverlayFade = c.fade;
        f.button.mHighlight = c.highlight;
        f.button.mHighlightLevel = c.level;
        uint32_t p = f.Draw();
        EXPECT_NEAR(Red(p), c.red, 1) << c.name;
        EXPECT_NEAR(Green(p), c.green, 1) << c.name;
    }
}

TEST(ButtonWidget, LabelIsCentredWithItsShadowAndHoverColour) {
    BoxFont font;   // "a" is a 3x6 box above the baseline
    MemoryImage screen(24, 14);
    WidgetManager manager(nullptr);
    ButtonWidget button(1, nullptr);
    button.Resize(0, 0, 20, 12);
    button.mOpacity = 1.0;
    // The button's image is left out, yet the label is still drawn, so the label stands on plain
    // black.
    button.mBtnNoDraw = true;
    button.SetFont(&font);
    button.mLabel = "a";
    button.mLabelShadow = true;
    button.SetColor(ButtonWidget::COLOR_LABEL, Color(255, 0, 0));
    button.SetColor(ButtonWidget::COLOR_LABEL_HILITE, Color(0, 255, 0));
    button.SetColor(ButtonWidget::COLOR_LABEL_SHADOW, Color(0, 0, 255));
    manager.AddWidget(&button);

    // Label at x (20 - 4) / 2 = 8, baseline (12 - 8) / 2 + 6 = 8: rows 2-7, columns 8-10.
    Render(manager, screen);
    EXPECT_EQ(Pixel(screen, 8, 2), kRed);
    // The shadow covers columns 10 to 12 and rows 4 to 9, so this pixel belongs to both. Red shows
    // that the text is drawn after its shadow.
    EXPECT_EQ(Pixel(screen, 10, 7), kRed);
    EXPECT_EQ(Pixel(screen, 12, 9), kBlue) << "shadow 2 right, 2 down";
    EXPECT_EQ(Pixel(screen, 10, 9), kBlue);
    EXPECT_EQ(Pixel(screen, 7, 2), 0xFF000000u);
    EXPECT_EQ(Pixel(screen, 13, 10), 0xFF000000u);

    // (1, 1) is inside the button but outside the glyph: hovering anywhere over the button changes
    // the label's colour.
    manager.MouseMove(1, 1);
    Render(manager, screen);
    EXPECT_EQ(Pixel(screen, 8, 2), kGreen);

    // An opaque overlay lies over the label.
    MemoryImage white = SolidImage(1, 1, kWhite);
    button.mBtnNoDraw = false;
    button.mButtonImage = &white;
    button.mOverlayImage = &white;
    Render(manager, screen);
    // The pointer is still over the button, so without the overlay this pixel would be the green
    // of the hovered label.
    EXPECT_EQ(Pixel(screen, 8, 2), kWhite);
}

TEST(ButtonWidget, AnUnclippedLabelReachesOutOfTheButton) {
    BoxFont font;
    MemoryImage screen(24, 8);
    WidgetManager manager(nullptr);
    ButtonWidget button(1, nullptr);
    button.Resize(10, 0, 2, 8);
    button.mOpacity = 1.0;
    button.mBtnNoDraw = true;
    button.SetFont(&font);
    button.mLabel = "aaaa";   // 16 wide, from x 10 + (2 - 16) / 2 = 3
    button.SetColor(0, Color(255, 255, 255));
    manager.AddWidget(&button);
    Render(manager, screen);
    EXPECT_EQ(LitColumns(screen, 4), (std::vector<int>{11}));   // boxes at 3, 7, 11 and 15, cut to 10-11
    button.mUnclippedLabel = true;
    Render(manager, screen);
    EXPECT_EQ(LitColumns(screen, 4), (std::vector<int>{3, 4, 5, 7, 8, 9, 11, 12, 13, 15, 16, 17}));
    // The button is taken out of the first manager before it is given to the application's
    // manager.
    manager.RemoveWidget(&button);

    // Inside an application the label is clipped to its window, not to the screen image.
    Sexy::SexyAppBase app;
    app.mWidth = 14;
    app.mWidgetManager->AddWidget(&button);
    Render(*app.mWidgetManager, screen);
    // The window ends at column 13, so the third box (11 to 13) is whole and the one at 15 is
    // gone, although the screen image is 24 wide.
    EXPECT_EQ(LitColumns(screen, 4), (std::vector<int>{3, 4, 5, 7, 8, 9, 11, 12, 13}));
    app.mWidgetManager->RemoveWidget(&button);
}
