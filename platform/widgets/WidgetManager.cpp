// Dispatch of input, updates and drawing over the widget tree. Every walk runs over a copy of a
// child list and skips widgets taken out meanwhile; a widget that was removed is never called
// again by the walk that was running, even when it was deleted and its address reused.
#include "platform/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/graphics/Graphics.h"
#include "platform/app/SexyAppBase.h"
#include "platform/widgets/Widget.h"
#include "platform/app/win.h"

namespace Sexy {

// Scopes nest, as handlers may call back into the manager. mRemoved is emptied only when the
// outermost one ends, because until then a walk further out may still hold the address of a
// removed widget.
WidgetManager::DispatchScope::DispatchScope(WidgetManager& manager) : mManager(manager) {
    ++mManager.mDispatchDepth;
}

WidgetManager::DispatchScope::~DispatchScope() {
    if (--mManager.mDispatchDepth == 0)
        mManager.mRemoved.clear();
}

// Being its own manager lets the inherited AddWidget and MarkDirty work for top-level widgets just
// as they do for nested ones.
WidgetManager::WidgetManager(SexyAppBase* app) : mApp(app) { mWidgetManager = this; }

WidgetManager::~WidgetManager() {
    // Taken out from the top, so every widget hears RemovedFromManager while the manager exists.
    while (!mWidgets.empty())
        RemoveWidget(mWidgets.back());
}

void WidgetManager::AddWidget(Widget* widget) { WidgetContainer::AddWidget(widget); }

void WidgetManager::RemoveWidget(Widget* widget) { WidgetContainer::RemoveWidget(widget); }

// The widget is already in its parent's list here, so the hover check can find it under a resting
// pointer and send MouseEnter.
void WidgetManager::Attach(Widget* widget) {
    DispatchScope scope(*this);
    AttachTree(widget);
    UpdateMouseOver();
}

void WidgetManager::AttachTree(Widget* widget) {
    if (widget->mWidgetManager == this)
        return;
    // Set before AddedToManager, so that children the widget adds from that call are attached at
    // once by AddWidget. The test at the top then passes over them when the loop below reaches
    // them.
    widget->mWidgetManager = this;
    widget->MarkDirty();
    widget->AddedToManager(this);
    // AddedToManager may have taken the widget out again, so IsGone is asked before the widget is
    // read.
    if (IsGone(widget) || widget->mWidgetManager != this)
        return;
    // Children that were in place before the widget came in (those added meanwhile are attached).
    const std::vector<Widget*> children = widget->GetWidgets();
    for (Widget* child : children)
        if (widget->HasWidget(child) && !IsGone(widget))
            AttachTree(child);
}

void WidgetManager::Detach(Widget* widget) {
    DispatchScope scope(*this);
    DetachTree(widget);
    MarkDirty();
    UpdateMouseOver();
}

// Drops what the manager holds of the widget before telling it, so that input no longer goes
// there. Focus and hover end silently: the flags are cleared without LostFocus or MouseLeave, and
// RemovedFromManager is the one notice sent. Children follow after their parent.
void WidgetManager::DetachTree(Widget* widget) {
    if (widget->mWidgetManager != this)
        return;
    mRemoved.insert(widget);
    if (mFocusWidget == widget)
        mFocusWidget = nullptr;
    if (mOverWidget == widget) {
        mOverWidget = nullptr;
        mCursorNum = 0;
    }
    if (mDownWidget == widget)
        mDownWidget = nullptr;
    widget->mHasFocus = false;
    widget->mIsOver = false;
    widget->mIsDown = false;
    // The manager pointer stays set while the widget hears of its removal, so that it can take
    // out what it added itself; it must not add itself again from there.
    widget->RemovedFromManager(this);
    const std::vector<Widget*> children = widget->GetWidgets();
    for (Widget* child : children)
        if (widget->HasWidget(child))
            DetachTree(child);
    widget->mWidgetManager = nullptr;
}

void WidgetManager::WidgetMoved(const Widget* widget, const Rect& old_rect) {
    if (!mMouseIn)
        return;
    if (widget == mOverWidget) {
        UpdateMouseOver();
        return;
    }
    // Only a rectangle that held or now holds the pointer can change what is under it.
    int x = mLastMouseX, y = mLastMouseY;
    // Rectangles are relative to the parent, so the pointer is moved into the parent's
    // coordinates: (100, 80) with a parent at (60, 50) becomes (40, 30).
    for (const WidgetContainer* c = widget->mParent; c != nullptr && c != this; c = c->mParent) {
        x -= c->mX;
        y -= c->mY;
    }
    if (old_rect.Contains(x, y) || widget->GetRect().Contains(x, y))
        UpdateMouseOver();
}

void WidgetManager::SetFocus(Widget* widget) {
    if (widget == mFocusWidget)
        return;
    // Null is let through and clears the focus; a widget outside this manager is refused.
    if (widget != nullptr && (widget->mWidgetManager != this || IsGone(widget)))
        return;
    DispatchScope scope(*this);
    Widget* old = mFocusWidget;
    // Changed before LostFocus is sent, so that a handler may move the focus itself or remove the
    // new widget. The check below then sees that mFocusWidget differs and leaves out GotFocus.
    mFocusWidget = widget;
    if (old != nullptr) {
        old->mHasFocus = false;
        old->LostFocus();
    }
    if (widget != nullptr && mFocusWidget == widget && !IsGone(widget)) {
        widget->mHasFocus = true;
        widget->GotFocus();
    }
}

// Takes x and y in the coordinates of the widget's parent. Children are tried from the last, which
// is drawn on top, and can be hit only where the widget itself is; a hidden or disabled widget
// shuts out its children too. With mMouseVisible off, the children can still be hit, but elsewhere
// the point falls through to what lies beneath.
Widget* WidgetManager::HitTest(Widget* widget, int x, int y) {
    if (!widget->mVisible || widget->mDisabled || !widget->Contains(x, y))
        return nullptr;
    const std::vector<Widget*>& children = widget->GetWidgets();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Widget* hit = HitTest(*it, x - widget->mX, y - widget->mY))
            return hit;
    return widget->mMouseVisible ? widget : nullptr;
}

Widget* WidgetManager::GetWidgetAt(int x, int y) const {
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it)
        if (Widget* hit = HitTest(*it, x, y))
            return hit;
    return nullptr;
}

// A widget at (10, 5) in a top-level parent at (60, 50) turns (100, 80) into (30, 25). The result
// may be negative or beyond the widget's size when the pointer is outside it.
void WidgetManager::ToLocal(const Widget* widget, int& x, int& y) const {
    for (const WidgetContainer* c = widget; c != nullptr && c != this; c = c->mParent) {
        x -= c->mX;
        y -= c->mY;
    }
}

void WidgetManager::UpdateMouseOver() {
    // A notification may change the tree again; the outer call then looks once more.
    if (mHoverBusy) {
        mHoverAgain = true;
        return;
    }
    DispatchScope scope(*this);
    mHoverBusy = true;
    // The limit ends the loop even if handlers change the tree on every pass.
    for (int pass = 0; pass < 8; ++pass) {
        mHoverAgain = false;
        Widget* target = mMouseIn ? GetWidgetAt(mLastMouseX, mLastMouseY) : nullptr;
        // While a widget is pressed no other can be hovered; with the pointer off it, nothing is.
        if (mDownWidget != nullptr && target != mDownWidget)
            target = nullptr;
        if (target != mOverWidget) {
            Widget* old = mOverWidget;
            // Set before MouseLeave: if that handler removes the target, DetachTree resets
            // mOverWidget and the test below skips MouseEnter.
            mOverWidget = target;
            if (old != nullptr) {
                old->mIsOver = false;
                old->MarkDirty();
                old->MouseLeave();
            }
            if (target != nullptr && mOverWidget == target && !IsGone(target)) {
                target->mIsOver = true;
                target->MarkDirty();
                target->MouseEnter();
            }
        }
        if (!mHoverAgain)
            break;
    }
    mHoverBusy = false;
}

void WidgetManager::ClampToWindow(int& x, int& y) const {
    if (!mApp)
        return;
    // A window 800 wide allows 0 to 799. The inner max keeps the upper bound from falling below 0
    // for an empty window, which std::clamp does not allow.
    x = std::clamp(x, 0, std::max(mApp->mWidth - 1, 0));
    y = std::clamp(y, 0, std::max(mApp->mHeight - 1, 0));
}

void WidgetManager::MouseMove(int x, int y) {
    DispatchScope scope(*this);
    ClampToWindow(x, y);
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;
    // Comes first, so that enter and leave notices precede the move and mOverWidget is up to date
    // when the target is chosen.
    UpdateMouseOver();
    Widget* target = mDownWidget != nullptr ? mDownWidget : mOverWidget;
    if (target == nullptr)
        return;
    ToLocal(target, x, y);
    if (target == mDownWidget)
        target->MouseDrag(x, y);
    else
        target->MouseMove(x, y);
}

void WidgetManager::MouseDown(int x, int y, int button) {
    DispatchScope scope(*this);
    ClampToWindow(x, y);
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;

    uint32_t now = win::GetTickCount();
    // Requiring a count of 1 makes quick presses run 1, 2, 1, 2, so a third press starts afresh.
    // The unsigned subtraction survives the tick counter's wrap: 5 less 4294967291 gives 10 ms.
    bool again = button == mLastDownButton && mClickCount == 1 &&
                 now - mLastDownTick <= uint32_t(mDoubleClickMs) && std::abs(x - mLastDownX) <= mDoubleClickSlop &&
                 std::abs(y - mLastDownY) <= mDoubleClickSlop;
    mClickCount = again ? 2 : 1;
    mLastDownTick = now;
    mLastDownX = x;
    mLastDownY = y;
    mLastDownButton = button;
    int clicks = mClickCount;

    // Stops at 30 so that the shift stays clear of the sign bit; other button numbers are sent on
    // but not tracked as held.
    if (button >= 0 && button < 31)
        mDownButtons |= 1 << button;
    // The first button pressed fixes the target; further buttons go to the same widget until all
    // are up.
    if (mDownWidget == nullptr)
        mDownWidget = GetWidgetAt(x, y);
    // Kept in a local, because handlers run by the hover update may remove the widget and so reset
    // mDownWidget.
    Widget* target = mDownWidget;
    UpdateMouseOver();
    if (target == nullptr || IsGone(target))
        return;
    target->mIsDown = true;
    target->MarkDirty();
    if (target->WantsFocus())
        SetFocus(target);
    // The focus handlers may have removed the target as well.
    if (IsGone(target))
        return;
    ToLocal(target, x, y);
    target->MouseDown(x, y, button, clicks);
}

void WidgetManager::MouseUp(int x, int y, int button) {
    DispatchScope scope(*this);
    ClampToWindow(x, y);
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;
    if (button >= 0 && button < 31)
        mDownButtons &= ~(1 << button);
    // The release of the button pressed last repeats that press's count, so a double click ends
    // with a MouseUp of 2.
    int clicks = button == mLastDownButton ? mClickCount : 1;

    // The pressed widget gets the release wherever it happens; its mIsOver says whether the
    // pointer is still over it.
    UpdateMouseOver();
    Widget* target = mDownWidget != nullptr ? mDownWidget : mOverWidget;
    if (target != nullptr) {
        int lx = x, ly = y;
        ToLocal(target, lx, ly);
        target->MouseUp(lx, ly, button, clicks);
    }
    // Reads mDownWidget afresh, not `target`: the MouseUp handler may have removed the widget, and
    // DetachTree has then set the pointer to null. The hold ends with the last tracked button.
    if (mDownButtons == 0 && mDownWidget != nullptr) {
        mDownWidget->mIsDown = false;
        mDownWidget->MarkDirty();
        mDownWidget = nullptr;
    }
    // Needed again because the hold may just have ended, which lets another widget under the
    // pointer become hovered.
    UpdateMouseOver();
}

void WidgetManager::MouseWheel(int delta) {
    DispatchScope scope(*this);
    // Asks for the widget under the pointer and not mOverWidget, which is null while a pressed
    // widget has the pointer elsewhere. With nothing there, the wheel goes to the focus.
    Widget* target = mMouseIn ? GetWidgetAt(mLastMouseX, mLastMouseY) : nullptr;
    if (target == nullptr)
        target = mFocusWidget;
    if (target != nullptr)
        target->MouseWheel(delta);
}

void WidgetManager::MouseExit() {
    DispatchScope scope(*this);
    // A pressed widget stays in mDownWidget, so it loses its hover but still gets the release.
    mMouseIn = false;
    UpdateMouseOver();
}

void WidgetManager::KeyDown(int key_code) {
    DispatchScope scope(*this);
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyDown(key_code);
}

void WidgetManager::KeyUp(int key_code) {
    DispatchScope scope(*this);
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyUp(key_code);
}

void WidgetManager::KeyChar(char c) {
    DispatchScope scope(*this);
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyChar(c);
}

void WidgetManager::WalkTree(Widget* widget, const std::function<void(Widget*)>& call) {
    call(widget);
    if (widget->GetWidgets().empty() || IsGone(widget))
        return;
    // Copied after the call, so children that the widget has just added are visited in this walk.
    const size_t first = PushSnapshot(widget->GetWidgets());
    // Goes by index because a nested walk may make mSnapshot reallocate. Each nested walk cuts the
    // vector back to where it began, so size() is this level's end again on every round.
    for (size_t i = first; i < mSnapshot.size(); ++i)
        if (Widget* child = mSnapshot[i]; !IsGone(child))
            WalkTree(child, call);
    mSnapshot.resize(first);
}

void WidgetManager::WalkAll(const std::function<void(Widget*)>& call) {
    DispatchScope scope(*this);
    const size_t first = PushSnapshot(mWidgets);
    for (size_t i = first; i < mSnapshot.size(); ++i)
        if (Widget* widget = mSnapshot[i]; !IsGone(widget))
            WalkTree(widget, call);
    mSnapshot.resize(first);
}

// mSnapshot serves as a stack of copied child lists, which spares a new vector at each level. With
// three top-level widgets in slots 0 to 2, the children of the first begin at slot 3, and cutting
// back to 3 drops them. A caller must resize to the returned index when done.
size_t WidgetManager::PushSnapshot(const std::vector<Widget*>& widgets) {
    const size_t first = mSnapshot.size();
    mSnapshot.insert(mSnapshot.end(), widgets.begin(), widgets.end());
    return first;
}

void WidgetManager::UpdateFrame() {
    WalkAll([](Widget* widget) { widget->Update(); });
}

void WidgetManager::UpdateFFrame(float frames) {
    WalkAll([frames](Widget* widget) { widget->UpdateF(frames); });
}

void WidgetManager::DrawTree(Graphics* g, Widget* widget, int parent_x, int parent_y, const Rect& parent_clip) {
    int x = parent_x + widget->mX;
    int y = parent_y + widget->mY;
    // Clips are kept in destination pixels so that a child is clipped by every clipping ancestor.
    Rect clip = parent_clip;
    if (widget->mClip)
        clip = clip.Intersection(Rect(g->GetTransX() + x, g->GetTransY() + y, widget->mWidth, widget->mHeight));

    // Each widget draws through its own copy with colour, mode and font reset. Children are given
    // `g` and not this copy, so nothing a widget sets while drawing reaches them.
    Graphics wg(*g);
    wg.SetColor(Color::White);
    wg.SetDrawMode(Graphics::DRAWMODE_NORMAL);
    wg.SetColorizeImages(false);
    wg.SetFont(nullptr);
    wg.Translate(x, y);
    // SetClipRect takes translated coordinates, so the origin is subtracted: a clip at (50, 40) in
    // the destination, for a widget whose origin is there, becomes (0, 0).
    wg.SetClipRect(clip.mX - wg.GetTransX(), clip.mY - wg.GetTransY(), clip.mWidth, clip.mHeight);
    widget->Draw(&wg);

    if (widget->GetWidgets().empty() || IsGone(widget))
        return;
    const size_t first = PushSnapshot(widget->GetWidgets());
    for (size_t i = first; i < mSnapshot.size(); ++i)
        if (Widget* child = mSnapshot[i]; !IsGone(child) && child->mVisible)
            DrawTree(g, child, x, y, clip);
    mSnapshot.resize(first);
}

bool WidgetManager::DrawScreen(Graphics* g) {
    if (g == nullptr || !IsDirty())
        return false;
    DispatchScope scope(*this);
    Rect clip = g->GetClipRect();
    // Moves the clip from g's translated coordinates into destination pixels, as DrawTree expects.
    clip.mX += g->GetTransX();
    clip.mY += g->GetTransY();
    const size_t first = PushSnapshot(mWidgets);
    for (size_t i = first; i < mSnapshot.size(); ++i)
        if (Widget* widget = mSnapshot[i]; !IsGone(widget) && widget->mVisible)
            DrawTree(g, widget, 0, 0, clip);
    mSnapshot.resize(first);
    // Comes after the drawing, so a MarkDirty made from within Draw is wiped too; a widget that
    // wants another frame must ask outside Draw.
    ClearDirty(this);
    return true;
}

bool WidgetManager::TreeIsDirty(const WidgetContainer* container) {
    // MarkDirty raises the manager's own flag, which ends the search here at once. The walk below
    // finds an mDirty set directly on a widget.
    if (container->mDirty)
        return true;
    for (const Widget* child : container->GetWidgets())
        if (TreeIsDirty(child))
            return true;
    return false;
}

bool WidgetManager::IsDirty() const { return TreeIsDirty(this); }

// Clears hidden widgets as well, though they were not drawn; SetVisible marks them again when they
// are shown.
void WidgetManager::ClearDirty(WidgetContainer* container) {
    container->mDirty = false;
    for (Widget* child : container->GetWidgets())
        ClearDirty(child);
}

} // namespace Sexy
