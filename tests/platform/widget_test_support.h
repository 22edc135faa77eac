// Shared fixtures of the widget tests: a widget that records its notifications, a font that draws
// every character as a filled box, and pixel helpers over a small MemoryImage.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetManager.h"

namespace widget_test {

using Log = std::vector<std::string>;

// Appends "name:Event args" to a shared log; `on` hooks let a test act from inside a notification.
class RecordingWidget : public Sexy::Widget {
public:
    RecordingWidget(std::string name, Log* log, int x = 0, int y = 0, int w = 0, int h = 0)
        : mName(std::move(name)), mLog(log) {
        Resize(x, y, w, h);
    }

    std::function<void(RecordingWidget&)> onAdded, onRemoved, onUpdate, onUpdateF, onDraw, onKeyDown,
        onMouseDown, onMouseUp;
    bool mWantsFocus = false;
    Sexy::Color mFill = Sexy::Color(0, 0, 0, 0);   // filled over a large area in Draw when alpha > 0

    void AddedToManager(Sexy::WidgetManager* m) override { Widget::AddedToManager(m); Note("Added"); Run(onAdded); }
    void RemovedFromManager(Sexy::WidgetManager* m) override { Widget::RemovedFromManager(m); Note("Removed"); Run(onRemoved); }
    void Update() override { Note("Update"); Run(onUpdate); }
    void UpdateF(float) override { Note("UpdateF"); Run(onUpdateF); }
    void Draw(Sexy::Graphics* g) override {
        Note("Draw");
        if (mFill.mAlpha > 0) {
            g->SetColor(mFill);
            g->FillRect(-1000, -1000, 3000, 3000);
        }
        Run(onDraw);
    }
    void GotFocus() override { Note("GotFocus"); }
    void LostFocus() override { Note("LostFocus"); }
    void KeyChar(char c) override { Note("KeyChar " + std::to_string(int((unsigned char)c))); }
    void KeyDown(int k) override { Note("KeyDown " + std::to_string(k)); Run(onKeyDown); }
    void KeyUp(int k) override { Note("KeyUp " + std::to_string(k)); }
    void MouseEnter() override { Note("Enter"); }
    void MouseLeave() override { Note("Leave"); }
    void MouseMove(int x, int y) override { Note("Move " + Pos(x, y)); }
    void MouseDrag(int x, int y) override { Note("Drag " + Pos(x, y)); }
    void MouseDown(int x, int y, int b, int c) override {
        Note("Down " + Pos(x, y) + " b" + std::to_string(b) + " c" + std::to_string(c));
        Run(onMouseDown);
    }
    void MouseUp(int x, int y, int b, int c) override {
        Note("Up " + Pos(x, y) + " b" + std::to_string(b) + " c" + std::to_string(c));
        Run(onMouseUp);
    }
    void MouseWheel(int d) override { Note("Wheel " + std::to_string(d)); }
    bool WantsFocus() const override { return mWantsFocus; }

    std::string mName;

private:
    static std::string Pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    void Note(const std::string& what) {
        if (mLog != nullptr)
            mLog->push_back(mName + ":" + what);
    }
    void Run(const std::function<void(RecordingWidget&)>& hook) {
        if (hook)
            hook(*this);
    }
    Log* mLog;
};

// Every character is a box `mAdvance` wide (the last column left empty as a gap) from the
// baseline up to the ascent, drawn with FillRect in the current colour.
class BoxFont : public Sexy::Font {
public:
    explicit BoxFont(int advance = 4, int ascent = 6, int height = 8, int line_spacing = 10) : mAdvance(advance) {
        mAscent = ascent;
        mHeight = height;
        mLineSpacing = line_spacing;
    }
    int StringWidth(const std::string& text) const override { return int(text.size()) * mAdvance; }
    void DrawString(Sexy::Graphics* g, int x, int y, const std::string& text) const override {
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] != ' ')
                g->FillRect(x + int(i) * mAdvance, y - mAscent, mAdvance - 1, mAscent);
    }
    int mAdvance;
};

// A w x h image of one ARGB value.
inline Sexy::MemoryImage SolidImage(int w, int h, uint32_t argb) {
    Sexy::MemoryImage image(w, h);
    for (int i = 0; i < w * h; ++i)
        image.GetBits()[i] = argb;
    image.BitsChanged();
    return image;
}

inline uint32_t Pixel(const Sexy::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }
inline int Red(uint32_t argb) { return int((argb >> 16) & 0xFF); }
inline int Green(uint32_t argb) { return int((argb >> 8) & 0xFF); }
inline int Blue(uint32_t argb) { return int(argb & 0xFF); }

// Fills the image with opaque black, the background most pixel checks start from.
inline void ClearToBlack(Sexy::MemoryImage& image) {
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
        image.GetBits()[i] = 0xFF000000u;
}

// Columns in row y whose pixel differs from opaque black.
inline std::vector<int> LitColumns(const Sexy::MemoryImage& image, int y) {
    std::vector<int> columns;
    for (int x = 0; x < image.GetWidth(); ++x)
        if (Pixel(image, x, y) != 0xFF000000u)
            columns.push_back(x);
    return columns;
}

// Clears the screen to opaque black and draws the whole tree onto it.
inline void Render(Sexy::WidgetManager& manager, Sexy::MemoryImage& screen) {
    ClearToBlack(screen);
    manager.MarkDirty();
    Sexy::Graphics g(&screen);
    manager.DrawScreen(&g);
}

} // namespace widget_test
