// The base of every widget: a rectangle in its parent, visibility, disabling, focus, an opacity
// (0.5 when constructed) by which it multiplies the alpha of what it draws, a highlight flag and
// level, a vector of colours, and the notifications of the widget manager.
//
// Mouse positions are widget-local pixels. Buttons: 0 left, 1 right, 2 middle; clicks is 1 for a
// single click, 2 for a double click. Key codes are Windows virtual-key codes; KeyChar gets 8-bit
// characters of the current code page, with 8, 13, 27 and 32 made from the keys as Windows does.
#pragma once
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/widgets/WidgetContainer.h"

namespace Sexy {

class Graphics;
class Image;
class SexyAppBase;

class Widget : public WidgetContainer {
public:
    Widget() = default;
    ~Widget() override;

    virtual void Resize(int x, int y, int width, int height);
    void Resize(const Rect& rect) { Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    virtual void SetVisible(bool visible);
    virtual void SetDisabled(bool disabled);
    virtual void SetColor(int index, const Color& color);   // grows the colour vector as needed
    const Color& GetColor(int index) const;                 // black for an index never set

    // True when (x, y), in the parent's coordinates, hits this widget for mouse input.
    virtual bool Contains(int x, int y) const;

    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update();                      // once per 10-ms update step
    virtual void UpdateF(float frames);         // once per displayed frame; update steps per frame
    virtual void Draw(Graphics* g);             // g's origin is the widget's top-left corner

    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(char c);
    virtual void KeyDown(int key_code);
    virtual void KeyUp(int key_code);

    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int x, int y);
    virtual void MouseDrag(int x, int y);       // a move with a button held, sent to the pressed widget
    virtual void MouseDown(int x, int y, int button, int clicks);
    virtual void MouseUp(int x, int y, int button, int clicks);
    virtual void MouseWheel(int delta);

    // True for widgets that take the keyboard focus when they are clicked (edit widgets).
    virtual bool WantsFocus() const { return false; }

    bool mVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsOver = false;            // the pointer is over the widget
    bool mIsDown = false;            // a mouse button was pressed on it and is still held
    bool mClip = true;               // drawing is clipped to the widget's rectangle
    bool mMouseVisible = true;       // takes mouse input when it is hit
    bool mHasTransparencies = true;
    double mOpacity = 0.5;
    bool mHighlight = false;
    double mHighlightLevel = 0.0;
    std::vector<Color> mColors;

protected:
    // The application of the manager the widget is in; null outside a manager or without one.
    SexyAppBase* GetApp() const;
    // The colour with its alpha multiplied by the opacity (and by `factor`).
    Color Faded(const Color& color, double factor = 1.0) const;
    // `src` of the image stretched into `dest`, tinted white at alpha 255 x `alpha` (0 to 1,
    // clamped), in the given draw mode. Nothing for a null image or an alpha of 0 or less.
    void DrawImageFaded(Graphics* g, Image* image, const Rect& dest, const Rect& src, double alpha,
                        int draw_mode = 0) const;
    // The application's window (0, 0, width, height) in g's translated coordinates; the whole
    // destination when there is no application.
    Rect ScreenRect(const Graphics* g) const;
};

} // namespace Sexy
