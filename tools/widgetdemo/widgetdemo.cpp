// widgetdemo: a window of the platform's widgets on a background drawn in code: a button that
// plays a sound, a slider that sets the music volume, a check box that switches the sound effects,
// labels that report what happened and an edit field that greets the name typed into it. It takes
// the platform's switches, so it runs in a window or headless and can be driven by a script:
//
//   widgetdemo [--headless] [--frames N] [--screenshot FILE[@N]] [--input FILE] [--windowed]
//              [--fullscreen] [--root DIR]
//
//   widgetdemo --headless --frames 100 --input demo_input.txt --screenshot demo.png
//
// Its fonts and sounds are made by the build into content/ beside the program. At the end it
// prints what the widgets did, one line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ButtonWidget.h"
#include "platform/controls/Checkbox.h"
#include "platform/controls/CheckboxListener.h"
#include "platform/controls/EditListener.h"
#include "platform/controls/EditWidget.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageFont.h"
#include "platform/controls/LabelWidget.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/audio/MusicInterface.h"
#include "platform/app/SexyAppBase.h"
#include "platform/controls/Slider.h"
#include "platform/controls/SliderListener.h"
#include "platform/audio/SoundManager.h"
#include "platform/widgets/WidgetManager.h"
#include "platform/backend/sdl/SdlBackend.h"

namespace {

using Sexy::Color;
using Sexy::Graphics;
using Sexy::MemoryImage;
using Sexy::Rect;

// Backdrop and the app's window share this size. The widget rectangles in BuildWidgets are plain
// numbers laid out for 640 x 480, so a change here needs them moved by hand.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Each interactive widget is created with one of these ids and hands it back to the listener
// methods of DemoApp, which ignore ids they do not handle.
enum { ID_PLAY = 1, ID_VOLUME = 2, ID_EFFECTS = 3, ID_NAME = 4 };
enum { SOUND_CLICK = 0 };
enum { MUSIC_LOOP = 0 };

double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Straight-alpha colours with channels 0-1, mixed and packed into ARGB words.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};
// Alpha is mixed like the colour channels, and t is not clamped: 0 gives x, 1 gives y, and values
// outside that range extrapolate.
Rgba Mix(const Rgba& x, const Rgba& y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Rgba FromColor(const Color& c) { return {c.mRed / 255.0, c.mGreen / 255.0, c.mBlue / 255.0, c.mAlpha / 255.0}; }
// Clamping comes before the shifts, because a channel above 255 would spill into its neighbour.
// Rounding is to nearest, so 0.5 becomes 127.5 and is stored as 128.
uint32_t Pack(const Rgba& c) {
    auto channel = [](double v) { return uint32_t(std::lround(Clamp01(v) * 255.0)); };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}
// `top` over `bottom`, both straight alpha.
Rgba Over(const Rgba& top, const Rgba& bottom) {
    // The bottom only shows through what the top leaves open: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75.
    double a = top.a + bottom.a * (1 - top.a);
    // Two fully transparent colours have no colour to recover, and the division by a below would
    // be by zero.
    if (a <= 0)
        return {0, 0, 0, 0};
    // Colours are weighted by their alpha and divided by the total to stay straight. White at 0.5
    // over black at 0.5 gives 0.5 / 0.75, about 0.67.
    auto ch = [&](double t, double b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), a};
}

// Signed distance from (x, y) to the edge of a w x h rectangle with corners of radius r; negative
// inside.
double RoundedDistance(double x, double y, double w, double h, double r) {
    // Symmetry folds the point into one quarter; qx and qy are then measured from the rectangle
    // shrunk by r on each side, whose corners are the centres of the rounding arcs.
    double qx = std::fabs(x - w / 2) - (w / 2 - r);
    double qy = std::fabs(y - h / 2) - (h / 2 - r);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    // The first term counts beyond the shrunk rectangle, the second within it. For 200 x 44 and r
    // = 12, the top middle (100, 0) has qy = 12 and gives 12 - 12 = 0, on the edge; the centre
    // (100, 22) has qy = -10 and gives -10 - 12 = -22.
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// A rounded, anti-aliased shape filled top to bottom from `top` to `bottom`, with a `rim` pixels
// wide border and a soft gloss over its upper half.
struct Pill {
    // Keep this within half of the shorter side, since RoundedDistance shrinks the rectangle by
    // this much on every side; the 8 pixel high slider track uses the limit, 4.
    int mRadius;
    Color mTop, mBottom, mRim;
    double mRimWidth = 1.5;
    // The share of white at the topmost row; it fades to nothing at half height.
    double mGloss = 0.25;
};

// Draws the pill into the rectangle `at` of `image`, over what is there.
void PaintPill(MemoryImage& image, const Rect& at, const Pill& pill) {
    // Nothing is clipped here: `at` must lie wholly inside the image, or the index computed below
    // leaves its row or the buffer.
    uint32_t* bits = image.GetBits();
    for (int y = 0; y < at.mHeight; ++y)
        for (int x = 0; x < at.mWidth; ++x) {
            double d = RoundedDistance(x + 0.5, y + 0.5, at.mWidth, at.mHeight, pill.mRadius);
            // Distances are taken at pixel centres, so the edge blends over one pixel: half a
            // pixel inside gives 1, on the edge 0.5, half a pixel outside 0.
            double coverage = Clamp01(0.5 - d);
            if (coverage <= 0)
                continue;
            // A shape one row high would divide by zero, so it takes the top colour.
            double t = at.mHeight > 1 ? double(y) / (at.mHeight - 1) : 0;
            Rgba fill = Mix(FromColor(pill.mTop), FromColor(pill.mBottom), t);
            // With height 44 and gloss 0.25, row 0 gets 0.25, row 11 gets 0.125, and rows from 22
            // on get none.
            double gloss = y < at.mHeight / 2 ? pill.mGloss * (1 - 2.0 * y / at.mHeight) : 0;
            // The white carries the fill's own alpha, so the gloss brightens a translucent shape
            // without making it more opaque.
            fill = Mix(fill, Rgba{1, 1, 1, fill.a}, gloss);
            // The rim also fades in over one pixel. At width 1.5 it is 0 at d = -2, half at -1.5
            // and full from -1 outwards.
            double rim = Clamp01(d + pill.mRimWidth + 0.5);
            Rgba c = Mix(fill, FromColor(pill.mRim), rim);
            // Coverage scales alpha last, after fill, gloss and rim are settled, so the edge fades
            // into what lies below without shifting in colour.
            c.a *= coverage;
            uint32_t& out = bits[(at.mY + y) * image.mWidth + at.mX + x];
            Rgba below = {((out >> 16) & 0xFF) / 255.0, ((out >> 8) & 0xFF) / 255.0, (out & 0xFF) / 255.0,
                          (out >> 24) / 255.0};
            out = Pack(Over(c, below));
        }
    image.BitsChanged();
}

// The corners outside the shape are skipped by PaintPill and keep what a new MemoryImage starts
// with. The caller owns the result and must keep it as long as a widget points to it.
std::unique_ptr<MemoryImage> MakePill(int width, int height, const Pill& pill) {
    auto image = std::make_unique<MemoryImage>(width, height);
    PaintPill(*image, Rect(0, 0, width, height), pill);
    return image;
}

// The check box's two pictures side by side: an empty box, and the box with a tick.
std::unique_ptr<MemoryImage> MakeCheckImages(int size) {
    // The left half is the unchecked picture and the right half the checked one; the two source
    // rectangles in BuildWidgets depend on this order and on the size 24.
    auto image = std::make_unique<MemoryImage>(size * 2, size);
    const Pill box = {5, Color(250, 250, 255), Color(214, 222, 240), Color(60, 70, 110)};
    PaintPill(*image, Rect(0, 0, size, size), box);
    PaintPill(*image, Rect(size, 0, size, size), box);
    // The tick: two strokes, anti-aliased by their distance to the pixel centres.
    auto segment = [](double px, double py, double ax, double ay, double bx, double by) {
        double vx = bx - ax, vy = by - ay;
        // Projects the pixel onto the stroke and clamps to its ends, which rounds them off. The
        // two end points must differ, or the squared length is zero.
        double t = Clamp01(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy));
        return std::hypot(px - ax - t * vx, py - ay - t * vy);
    };
    uint32_t* bits = image->GetBits();
    const double s = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double px = x + 0.5, py = y + 0.5;
            // Taking the nearer of the two strokes merges them at their shared point (0.43, 0.72),
            // so the joint is not blended twice.
            double d = std::min(segment(px, py, 0.25 * s, 0.52 * s, 0.43 * s, 0.72 * s),
                                segment(px, py, 0.43 * s, 0.72 * s, 0.77 * s, 0.28 * s));
            // The stroke is 0.16 of the size wide. At size 24 its half width is 1.92, so coverage
            // is full up to a distance of 1.42 and gone at 2.42.
            double coverage = Clamp01(0.5 * 0.16 * s - d + 0.5);
            if (coverage <= 0)
                continue;
            uint32_t& out = bits[y * image->mWidth + size + x];
            Rgba below = {((out >> 16) & 0xFF) / 255.0, ((out >> 8) & 0xFF) / 255.0, (out & 0xFF) / 255.0,
                          (out >> 24) / 255.0};
            out = Pack(Over(Rgba{0.10, 0.55, 0.25, coverage}, below));
        }
    // Needed again, because the tick was written after the calls made inside PaintPill.
    image->BitsChanged();
    return image;
}

// The window's background: a dusk gradient with a glow, a translucent panel with a soft shadow,
// and the title.
class Backdrop : public Sexy::Widget {
public:
    // The whole picture is computed once here, so Draw only has to copy it and add the title.
    explicit Backdrop(Sexy::Font* title_font) : mTitleFont(title_font), mImage(kWidth, kHeight) {
        Resize(0, 0, kWidth, kHeight);
        mMouseVisible = false;
        uint32_t* bits = mImage.GetBits();
        const Rgba top = {0.09, 0.12, 0.30, 1}, bottom = {0.05, 0.38, 0.45, 1}, glow = {0.95, 0.62, 0.40, 1};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Rgba c = Mix(top, bottom, double(y) / (kHeight - 1));
                // Each axis is divided by its own window dimension, so the glow is an ellipse,
                // centred at about (499, 72).
                double r = std::hypot((x - 0.78 * kWidth) / kWidth, (y - 0.15 * kHeight) / kHeight);
                // The glow is at most 45% at its centre; at r = 1/3 the exponent is -1, leaving
                // about 17%.
                c = Mix(c, glow, 0.45 * std::exp(-r * r * 9));
                // These direct writes are announced by the BitsChanged at the end of the PaintPill
                // calls that follow.
                bits[y * kWidth + x] = Pack(c);
            }
        const Rect panel(60, 92, 520, 352);
        // The rings overlap, so darkness builds up inwards: one layer of alpha 14 covers about 5%,
        // all six about 29%. The radius grows with i to keep the corners parallel, and the shift
        // of (4, 8) drops the shadow to the lower right.
        for (int i = 6; i >= 1; --i)   // the shadow: widening, fading rings below the panel
            PaintPill(mImage, Rect(panel.mX - i + 4, panel.mY - i + 8, panel.mWidth + 2 * i, panel.mHeight + 2 * i),
                      {18 + i, Color(0, 0, 20, 14), Color(0, 0, 20, 14), Color(0, 0, 20, 14), 0, 0});
        // Painted after the shadow and translucent, so both shadow and gradient show through it.
        PaintPill(mImage, panel, {18, Color(255, 255, 255, 70), Color(220, 235, 255, 40), Color(255, 255, 255, 120), 1.5, 0.15});
    }

    void Draw(Graphics* g) override {
        g->DrawImage(&mImage, 0, 0);
        if (!mTitleFont)
            return;
        const std::string title = "Velmora widgets";
        int x = (kWidth - mTitleFont->StringWidth(title)) / 2;
        g->SetColor(Color(0, 0, 30, 110));
        // The dark copy goes first, offset by 2 pixels, so that the title proper covers it.
        mTitleFont->DrawString(g, x + 2, 64, title);
        g->SetColor(Color(255, 246, 225));
        mTitleFont->DrawString(g, x, 62, title);
    }

private:
    // Borrowed from DemoApp, which must keep the font alive longer than this widget.
    Sexy::Font* mTitleFont;
    MemoryImage mImage;
};

class DemoApp : public Sexy::SexyAppBase,
                public Sexy::SliderListener,
                public Sexy::CheckboxListener,
                public Sexy::EditListener {
public:
    DemoApp() {
        mProdName = "Velmora widget demo";
        mTitle = mProdName;
        mWidth = kWidth;
        mHeight = kHeight;
        mSmoothUpdates = true;
        mAllowExtendedChars = true;
    }

    // The manager holds raw pointers, so the widgets are taken out here, before the members are
    // destroyed and mOwned deletes them.
    ~DemoApp() override {
        for (Sexy::Widget* widget : mWidgets)
            mWidgetManager->RemoveWidget(widget);
    }

    // mBuilt makes a repeated call harmless. A font, sound or music file that fails to load is
    // only reported on stderr, and the widgets are built regardless.
    void LoadResourcesInMainThread() override {
        if (mBuilt)
            return;
        mBuilt = true;
        mFont = std::make_unique<Sexy::ImageFont>(this, "content/sans.txt");
        mTitleFont = std::make_unique<Sexy::ImageFont>(this, "content/title.txt");
        if (!mFont->IsValid() || !mTitleFont->IsValid())
            std::fprintf(stderr, "widgetdemo: the fonts in content/ did not load\n");
        if (!mSoundManager->LoadSound(SOUND_CLICK, "content/click"))
            std::fprintf(stderr, "widgetdemo: content/click.ogg did not load\n");
        if (mMusicInterface->LoadMusic(MUSIC_LOOP, "content/music.ogg"))
            mMusicInterface->FadeIn(MUSIC_LOOP, 0, 0.01, true);
        else
            std::fprintf(stderr, "widgetdemo: content/music.ogg did not load\n");
        // Must precede BuildWidgets, which reads the volume back for the slider's position and the
        // label.
        SetMusicVolume(0.5);
        BuildWidgets();
    }

    void ButtonDepress(int id) override {
        if (id != ID_PLAY)
            return;
        PlaySample(SOUND_CLICK);
        // Counts presses, not audible sounds: with the effects switched off the volume is zero,
        // but the number still rises.
        ++mPlays;
        mPlayedLabel->SetText("Played " + std::to_string(mPlays) + (mPlays == 1 ? " time" : " times"));
    }

    void SliderValueChanged(int id, double value) override {
        if (id != ID_VOLUME)
            return;
        SetMusicVolume(value);
        // The label reads the volume back from the app instead of using `value`, so it shows what
        // was actually set.
        ShowVolume();
    }

    void CheckboxChecked(int id, bool checked) override {
        if (id != ID_EFFECTS)
            return;
        SetSfxVolume(checked ? 1.0 : 0.0);
        mEffectsLabel->SetText(checked ? "Sound effects on" : "Sound effects off");
    }

    void EditWidgetText(int id, const std::string& text) override {
        if (id != ID_NAME)
            return;
        mName = text;
        // An empty entry brings back the prompt, in the same words as the label's initial text in
        // BuildWidgets.
        mGreeting->SetText(text.empty() ? "Type a name and press Enter" : "Hello, " + text + "!");
    }

    void PrintSummary() const {
        std::printf("widgetdemo: %d frames, the button played its sound %d times, music volume %.2f, "
                    "sound effects %s, name '%s'\n",
                    GetFrameCount(), mPlays, GetMusicVolume(), GetSfxVolume() > 0 ? "on" : "off", mName.c_str());
    }

private:
    // Hands ownership to mOwned and returns a plain pointer for further setup. That pointer is
    // taken before the move, which leaves `widget` empty, and stays valid until mOwned is
    // destroyed.
    template <class W>
    W* Keep(std::unique_ptr<W> widget, const Rect& rect) {
        W* raw = widget.get();
        raw->Resize(rect);
        raw->mOpacity = 1.0;
        mWidgets.push_back(raw);
        mOwned.push_back(std::move(widget));
        mWidgetManager->AddWidget(raw);
        return raw;
    }

    Sexy::LabelWidget* AddLabel(const Rect& rect, const std::string& text, int justify = -1) {
        auto* label = Keep(std::make_unique<Sexy::LabelWidget>(0), rect);
        label->SetFont(mFont.get());
        label->SetText(text);
        label->mJustify = justify;
        label->SetColor(Sexy::LabelWidget::COLOR_TEXT, Color(255, 255, 255));
        label->SetColor(Sexy::LabelWidget::COLOR_SHADOW, Color(0, 10, 40, 140));
        label->mShadow = true;
        return label;
    }

    void ShowVolume() {
        // Rounds instead of truncating: 0.29 * 100 is slightly below 29 in floating point and
        // would show as 28.
        mVolumeLabel->SetText("Music " + std::to_string(int(std::lround(GetMusicVolume() * 100))) + "%");
    }

    void BuildWidgets() {
        // The pictures come first because the widgets below receive raw pointers to them.
        mButtonImage = MakePill(200, 44, {12, Color(92, 146, 235), Color(40, 78, 170), Color(20, 36, 90)});
        mOverImage = MakePill(200, 44, {12, Color(120, 176, 255), Color(58, 104, 205), Color(20, 36, 90)});
        // Pressed look: the gradient runs from dark to light, the reverse of the other two, with
        // hardly any gloss.
        mDownImage = MakePill(200, 44, {12, Color(36, 70, 160), Color(70, 120, 220), Color(16, 28, 70), 1.5, 0.05});
        mTrackImage = MakePill(200, 8, {4, Color(20, 30, 70), Color(70, 90, 150), Color(10, 16, 40), 1.0, 0});
        mThumbImage = MakePill(20, 24, {7, Color(255, 250, 240), Color(220, 200, 170), Color(90, 70, 40)});
        mCheckImages = MakeCheckImages(24);

        // Added before the other widgets, since it is opaque, fills the window and has to lie
        // behind them.
        Keep(std::make_unique<Backdrop>(mTitleFont.get()), Rect(0, 0, kWidth, kHeight));

        auto* play = Keep(std::make_unique<Sexy::ButtonWidget>(ID_PLAY, this), Rect(90, 120, 200, 44));
        play->mButtonImage = mButtonImage.get();
        play->mOverImage = mOverImage.get();
        play->mDownImage = mDownImage.get();
        play->SetFont(mFont.get());
        play->mLabel = "Play a sound";
        play->mDoFinger = true;
        play->mLabelShadow = true;
        play->SetColor(Sexy::ButtonWidget::COLOR_LABEL, Color(255, 255, 255));
        play->SetColor(Sexy::ButtonWidget::COLOR_LABEL_HILITE, Color(255, 240, 190));
        play->SetColor(Sexy::ButtonWidget::COLOR_LABEL_SHADOW, Color(0, 10, 50, 160));
        mPlayedLabel = AddLabel(Rect(310, 120, 250, 44), "Not played yet");

        AddLabel(Rect(90, 194, 250, 24), "Music volume");
        auto* volume = Keep(std::make_unique<Sexy::Slider>(mTrackImage.get(), mThumbImage.get(), ID_VOLUME, this),
                            Rect(90, 225, 200, 24));
        volume->SetValue(GetMusicVolume());
        mVolumeLabel = AddLabel(Rect(310, 225, 250, 24), "");
        // Fills the label just created empty, so the starting text takes the same path as later
        // changes.
        ShowVolume();

        auto* effects = Keep(std::make_unique<Sexy::Checkbox>(mCheckImages.get(), mCheckImages.get(), ID_EFFECTS, this),
                             Rect(90, 280, 24, 24));
        // Both states use the same picture; these rectangles pick its left or right half.
        effects->mUncheckedRect = Rect(0, 0, 24, 24);
        effects->mCheckedRect = Rect(24, 0, 24, 24);
        // mEffectsLabel is still null at this point and CheckboxChecked writes to it, so setting
        // the initial state must not notify the listener.
        effects->SetChecked(true, false);
        mEffectsLabel = AddLabel(Rect(124, 280, 300, 24), "Sound effects on");

        AddLabel(Rect(90, 326, 260, 24), "Your name");
        auto* name = Keep(std::make_unique<Sexy::EditWidget>(ID_NAME, this), Rect(90, 355, 260, 30));
        name->SetFont(mFont.get());
        name->mMaxChars = 24;
        name->mBlinkDelay = 0;   // a steady caret: pictures taken at any moment agree
        name->SetColor(Sexy::EditWidget::COLOR_OUTLINE, Color(40, 60, 120));
        mGreeting = AddLabel(Rect(90, 396, 460, 30), "Type a name and press Enter");
    }

    bool mBuilt = false;
    std::unique_ptr<Sexy::ImageFont> mFont, mTitleFont;
    std::unique_ptr<MemoryImage> mButtonImage, mOverImage, mDownImage, mTrackImage, mThumbImage, mCheckImages;
    // Declared after the fonts and images on purpose to keep: members are destroyed in reverse
    // order, so the widgets go before the things they point to.
    std::vector<std::unique_ptr<Sexy::Widget>> mOwned;
    std::vector<Sexy::Widget*> mWidgets;
    // These four point into mOwned and are null until BuildWidgets has run; the listener methods
    // use them without a check.
    Sexy::LabelWidget* mPlayedLabel = nullptr;
    Sexy::LabelWidget* mVolumeLabel = nullptr;
    Sexy::LabelWidget* mEffectsLabel = nullptr;
    Sexy::LabelWidget* mGreeting = nullptr;
    int mPlays = 0;
    std::string mName;
};

} // namespace

int main(int argc, char** argv) {
    // The switches and the backend are set before the app object exists, so both are in place for
    // its construction and Init.
    Sexy::SexyAppBase::SetCommandLine(argc, argv);
    Sexy::UseSdlBackend();
    DemoApp app;
    if (!app.Init())
        return 1;
    app.Start();
    // Runs while the app is still alive, because the summary reads the frame count and volumes
    // from it. A failed Init returns 1 and prints no summary.
    app.PrintSummary();
    return 0;
}
