// A rectangle that holds child widgets in drawing order (the last is drawn on top and hit first).
// The widget manager is the container of the top-level widgets; a widget may hold children too
// (a scroll bar holds its two buttons), placed relative to it.
#pragma once
#include <vector>

#include "platform/graphics/Rect.h"

namespace Sexy {

class Widget;
class WidgetManager;

class WidgetContainer {
public:
    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    virtual ~WidgetContainer();

    // Appends the widget on top; inside a manager it gets AddedToManager. Adding and removing
    // while the manager dispatches is allowed: a removed widget is called no more.
    virtual void AddWidget(Widget* widget);
    // Takes the widget out (RemovedFromManager when it was in a manager); it is not deleted.
    virtual void RemoveWidget(Widget* widget);
    bool HasWidget(const Widget* widget) const;
    const std::vector<Widget*>& GetWidgets() const { return mWidgets; }

    // Asks for a redraw; the manager draws the next frame when anything is dirty.
    virtual void MarkDirty();
    Rect GetRect() const { return Rect(mX, mY, mWidth, mHeight); }

    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mDirty = false;
    WidgetContainer* mParent = nullptr;
    WidgetManager* mWidgetManager = nullptr;   // null while not in a manager; the manager's own is itself

protected:
    std::vector<Widget*> mWidgets;
};

} // namespace Sexy
