// The whole frame: one pass of the application's main loop on the headless backend with the
// number of widgets an interface screen holds (input dispatched, one update step, UpdateF, every
// widget drawn into the 800 x 600 back buffer, the frame presented to the headless screen).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ButtonWidget.h"
#include "platform/controls/Checkbox.h"
#include "platform/controls/EditWidget.h"
#include "platform/graphics/Graphics.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/ImageFont.h"
#include "platform/controls/LabelWidget.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/app/SexyAppBase.h"
#include "platform/controls/Slider.h"
#include "platform/widgets/WidgetManager.h"

#ifndef VELMORA_BENCH_FONTS
// Must be a string literal, as Build joins it to the font's file name at compile time. The
// fallback is relative to the working directory.
#define VELMORA_BENCH_FONTS "fonts"
#endif

namespace {

using Sexy::Color;
using Sexy::MemoryImage;

// An image of `width` x `height` in a vertical ramp with soft alpha at its edges.
std::unique_ptr<MemoryImage> Ramp(int width, int height, uint32_t rgb) {
    auto image = std::make_unique<MemoryImage>(width, height);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            // Runs from 0 in the top row to 255 in the bottom one: row 20 of 40 gives 130. The
            // inner test avoids dividing by zero for an image one row high.
            uint32_t shade = uint32_t(255 * y / (height > 1 ? height - 1 : 1));
            // The ramp is added to the colour as one number, so blue carries into green: 0x102040
            // + 255 is 0x10213F. The mask keeps a carry out of the alpha byte.
            bits[y * width + x] = (edge ? 0x80000000u : 0xFF000000u) | ((rgb + shade) & 0xFFFFFF);
        }
    image->BitsChanged();
    return image;
}

// The whole window, redrawn every step as the game's widgets ask to be.
class Background : public Sexy::Widget {
public:
    explicit Background(MemoryImage* image) : mImage(image) { mMouseVisible = false; }
    void Update() override { MarkDirty(); }
    void Draw(Sexy::Graphics* g) override { g->DrawImage(mImage, 0, 0); }
    // Borrowed; BenchApp owns the image and keeps it longer than the widget.
    MemoryImage* mImage;
};

// Holds the widgets, their font and their images for one benchmark run. Init must succeed before
// Build, which adds to the widget manager.
class BenchApp : public Sexy::SexyAppBase {
public:
    BenchApp() {
        // Set in the constructor so that the arguments and window size are in place before Init
        // runs.
        mArguments = {"--headless", "--root", "."};
        mWidth = 800;
        mHeight = 600;
        mSmoothUpdates = true;
    }
    ~BenchApp() override {
        // The manager was given raw pointers, so each widget is taken out before mOwned frees it.
        for (auto& widget : mOwned)
            mWidgetManager->RemoveWidget(widget.get());
    }

    // 50 widgets: the background, 20 buttons, 15 labels, 5 sliders, 5 check boxes, 4 edit fields.
    void Build() {
        mFont = std::make_unique<Sexy::ImageFont>(this, VELMORA_BENCH_FONTS "/sans.txt");
        // The images are made before the widgets, which receive raw pointers to them.
        mBack = Ramp(800, 600, 0x102040);
        mButton = Ramp(160, 40, 0x3060A0);
        mTrack = Ramp(200, 8, 0x202020);
        mThumb = Ramp(20, 24, 0xC0A080);
        mCheck = Ramp(48, 24, 0x808080);
        Add(std::make_unique<Background>(mBack.get()), 0, 0, 800, 600);
        for (int i = 0; i < 20; ++i) {
            auto button = std::make_unique<Sexy::ButtonWidget>(i, this);
            button->mButtonImage = mButton.get();
            button->SetFont(mFont.get());
            button->mLabel = "Button " + std::to_string(i);
            button->mLabelShadow = true;
            // Four columns and five rows: button 7 lands in column 3, row 1, at (590, 76), and is
            // 174 wide. The widths cycle through 170, 174 and 178.
            Add(std::move(button), 20 + (i % 4) * 190, 20 + (i / 4) * 56, 170 + i % 3 * 4, 44);
        }
        for (int i = 0; i < 15; ++i) {
            // Each kind of widget starts its ids at another hundred, so no two widgets share one.
            auto label = std::make_unique<Sexy::LabelWidget>(100 + i);
            label->SetFont(mFont.get());
            label->SetText("A label of the interface, number " + std::to_string(i));
            label->SetColor(0, Color(255, 255, 255));
            label->mShadow = true;
            Add(std::move(label), 20 + (i % 3) * 260, 310 + (i / 3) * 28, 250, 24);
        }
        for (int i = 0; i < 5; ++i) {
            auto slider = std::make_unique<Sexy::Slider>(mTrack.get(), mThumb.get(), 200 + i, nullptr);
            // The five sliders stand at 0, 0.25, 0.5, 0.75 and 1, so the thumbs are spread over
            // the whole track.
            slider->SetValue(i / 4.0);
            Add(std::move(slider), 20 + i * 150, 460, 140, 24);
        }
        for (int i = 0; i < 5; ++i) {
            // Both states use the same 48 x 24 image; the rectangles below pick its left half for
            // unchecked and its right half for checked.
            auto box = std::make_unique<Sexy::Checkbox>(mCheck.get(), mCheck.get(), 300 + i, nullptr);
            box->mUncheckedRect = Sexy::Rect(0, 0, 24, 24);
            box->mCheckedRect = Sexy::Rect(24, 0, 24, 24);
            box->SetChecked(i % 2 == 0, false);
            Add(std::move(box), 20 + i * 150, 500, 24, 24);
        }
        for (int i = 0; i < 4; ++i) {
            auto edit = std::make_unique<Sexy::EditWidget>(400 + i, nullptr);
            edit->SetFont(mFont.get());
            edit->SetText("Player " + std::to_string(i));
            Add(std::move(edit), 20 + i * 190, 540, 170, 30);
        }
    }
    size_t GetWidgetCount() const { return mOwned.size(); }
    bool HasFont() const { return mFont && mFont->IsValid(); }

private:
    void Add(std::unique_ptr<Sexy::Widget> widget, int x, int y, int w, int h) {
        widget->Resize(x, y, w, h);
        widget->mOpacity = 1.0;
        // The manager gets the raw pointer before ownership moves into mOwned. Moving a unique_ptr
        // leaves the widget at the same address, so that pointer stays valid.
        mWidgetManager->AddWidget(widget.get());
        mOwned.push_back(std::move(widget));
    }
    std::unique_ptr<Sexy::ImageFont> mFont;
    std::unique_ptr<MemoryImage> mBack, mButton, mTrack, mThumb, mCheck;
    // Declared last so that it is destroyed first: the widgets go while the font and images they
    // point to still exist.
    std::vector<std::unique_ptr<Sexy::Widget>> mOwned;
};

// Starting the application and building the widgets happen before the timed loop, so only the
// pointer move and the frame are measured.
void BM_WholeFrame(benchmark::State& state) {
    BenchApp app;
    if (!app.Init()) {
        state.SkipWithError("no headless application");
        return;
    }
    app.Build();
    // Without this check, a missing font or widget could pass unnoticed and the time would stand
    // for a different load.
    if (app.GetWidgetCount() != 50 || !app.HasFont()) {
        state.SkipWithError("the 50 widgets or their font are missing");
        return;
    }
    Sexy::HeadlessBackend* headless = app.GetHeadlessBackend();
    int frame = 0;
    for (auto _ : state) {
        // The pointer sweeps over the buttons, so hovering changes as it would under a player.
        ++frame;
        // Moved before the frame runs, so that pass can take the new position in. x stays within
        // 20..779 and y within 20..299, which spans the button rows at 20 to 288; frame 1 is at
        // (27, 23), inside button 0.
        headless->MouseMove(20 + (frame * 7) % 760, 20 + (frame * 3) % 280);
        app.RunFrames(1);
    }
    // One item per iteration, so the reported item rate reads as frames per second.
    state.SetItemsProcessed(state.iterations());
    state.counters["widgets"] = double(app.GetWidgetCount());
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond);

} // namespace
