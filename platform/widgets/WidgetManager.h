// The root of the widget tree: owns the focus, the hover and capture state, the last mouse
// position and the click counting, and dispatches input, updates and drawing to the widgets.
// Dispatch tolerates widgets added or removed while it runs: it walks a copy and skips the removed.
#pragma once
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "platform/widgets/WidgetContainer.h"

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
    // The widget that takes mouse input at (x, y) in window pixels, or null: the topmost one
    // that is visible, enabled, mouse-visible and contains the point; children before their parent.
    Widget* GetWidgetAt(int x, int y) const;
    // Converts window pixels into the widget's own coordinates.
    void ToLocal(const Widget* widget, int& x, int& y) const;
    // Finds the widget under the pointer again and sends MouseEnter/MouseLeave when it changed.
    // The manager calls it after input and after widgets are added, removed, shown, hidden,
    // disabled or moved; while a button is held only the pressed widget can be under the pointer.
    void UpdateMouseOver();

    // Input in window pixels, as the backends deliver it. A position outside the window (a
    // pointer dragged beyond it, a scripted one anywhere) is first moved onto its nearest edge,
    // so that no widget sees coordinates its arithmetic cannot hold.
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
    // When any widget is dirty: draws every visible widget, in the order added and each before its
    // children, on a copy of g with a fresh state (white, normal mode, no colourising, no font)
    // whose origin is the widget's corner, clipped to the widget when mClip is set and always by
    // the clips of its ancestors and of g. The image is not cleared first. True when it drew.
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
    int mDoubleClickSlop = 4;            // pixels the second press may lie away from the first
    bool mMouseIn = false;               // the pointer is inside the window
    // The cursor the hovered widget asks for: 0 pointer, 1 hand, 2 dragging, 3 text. The backend
    // shows it; widgets set it in MouseEnter and put it back to 0 in MouseLeave.
    int mCursorNum = 0;

private:
    friend class WidgetContainer;
    friend class Widget;

    // Counts nested dispatches; widgets taken out meanwhile are remembered until the outermost
    // one ends, so that walks over copied lists skip them (they may be deleted already).
    class DispatchScope {
    public:
        explicit DispatchScope(WidgetManager& manager);
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
    private:
        WidgetManager& mManager;
    };

    void Attach(Widget* widget);                  // widget was appended to a container of ours
    void Detach(Widget* widget);                  // widget was taken out of a container of ours
    void AttachTree(Widget* widget);
    void DetachTree(Widget* widget);
    void WidgetMoved(const Widget* widget, const Rect& old_rect);
    // Onto the application's window, mWidth x mHeight; unchanged without an application.
    void ClampToWindow(int& x, int& y) const;
    bool IsGone(const Widget* widget) const { return mRemoved.count(widget) != 0; }
    // Calls `call` on the widget and then on its children, depth first, skipping removed ones.
    void WalkTree(Widget* widget, const std::function<void(Widget*)>& call);
    void WalkAll(const std::function<void(Widget*)>& call);
    void DrawTree(Graphics* g, Widget* widget, int parent_x, int parent_y, const Rect& parent_clip);
    // Copies `widgets` onto the end of mSnapshot and returns where the copy starts; the caller
    // walks it by index and cuts mSnapshot back there, so nested walks share one buffer.
    size_t PushSnapshot(const std::vector<Widget*>& widgets);
    void ClearDirty(WidgetContainer* container);
    static bool TreeIsDirty(const WidgetContainer* container);
    static Widget* HitTest(Widget* widget, int x, int y);

    uint32_t mLastDownTick = 0;
    int mLastDownX = 0, mLastDownY = 0, mLastDownButton = -1, mClickCount = 0;
    int mDispatchDepth = 0;
    std::unordered_set<const Widget*> mRemoved;
    std::vector<Widget*> mSnapshot;      // the lists the per-frame walks go through, kept for reuse
    bool mHoverBusy = false;
    bool mHoverAgain = false;
};

} // namespace Sexy
