// The root of the widget tree: owns the focus, the hover and capture state, the last mouse
// position and the click counting, and dispatches input, updates and drawing to the widgets.
// Dispatch tolerates widgets added or removed while it runs: it walks a copy and skips the removed.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/WidgetContainer.h"

namespace Sexy {

class Graphics;
class SexyAppBase;

class WidgetManager : public WidgetContainer {
public:
    explicit WidgetManager(SexyAppBase* app);
    ~WidgetManager() override;

    void AddWidget(Widget* widget) override;
    void RemoveWidget(Widget* widget) override;

    // The keyboard focus; null takes it away. The old focus gets LostFocus, the new one GotFocus.
    void SetFocus(Widget* widget);
    Widget* GetFocus() const { return mFocusWidget; }
    // The widget that takes mouse input at (x, y) in window pixels, or null.
    Widget* GetWidgetAt(int x, int y) const;

    // Input in window pixels, as the backends deliver it.
    void MouseMove(int x, int y);
    void MouseDown(int x, int y, int button);    // counts the clicks by the tick count
    void MouseUp(int x, int y, int button);
    void MouseWheel(int delta);
    void MouseExit();                            // the pointer left the window
    void KeyDown(int key_code);
    void KeyUp(int key_code);
    void KeyChar(char c);

    void UpdateFrame();                          // every widget's Update
    void UpdateFFrame(float frames);             // every widget's UpdateF
    // Draws every visible widget in order when any is dirty; true when it drew.
    bool DrawScreen(Graphics* g);
    bool IsDirty() const;

    SexyAppBase* mApp;
    Widget* mFocusWidget = nullptr;
    Widget* mOverWidget = nullptr;       // under the pointer
    Widget* mDownWidget = nullptr;       // pressed; gets drags and the release (mouse capture)
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mDownButtons = 0;                // bit per held button
    int mDoubleClickMs = 500;

private:
    uint32_t mLastDownTick = 0;
    int mLastDownX = 0, mLastDownY = 0, mLastDownButton = -1, mClickCount = 0;
};

} // namespace Sexy
