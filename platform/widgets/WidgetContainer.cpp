// The child list of widgets and of the manager. Every add and remove inside a manager goes
// through the manager, which sends the notifications and keeps its focus and hover state right.
#include "platform/widgets/WidgetContainer.h"

#include <algorithm>

#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetManager.h"

namespace Sexy {

WidgetContainer::~WidgetContainer() {
    // Children outlive their container only as orphans; they are never deleted here.
    for (Widget* child : mWidgets)
        child->mParent = nullptr;
}

void WidgetContainer::AddWidget(Widget* widget) {
    if (widget == nullptr || widget == this || widget->mParent == this)
        return;
    if (widget->mParent != nullptr)
        widget->mParent->RemoveWidget(widget);
    mWidgets.push_back(widget);
    widget->mParent = this;
    MarkDirty();
    if (mWidgetManager != nullptr)
        mWidgetManager->Attach(widget);
}

void WidgetContainer::RemoveWidget(Widget* widget) {
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    mWidgets.erase(it);
    widget->mParent = nullptr;
    MarkDirty();
    if (widget->mWidgetManager != nullptr)
        widget->mWidgetManager->Detach(widget);
}

bool WidgetContainer::HasWidget(const Widget* widget) const {
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetContainer::MarkDirty() {
    mDirty = true;
    if (mWidgetManager != nullptr)
        mWidgetManager->mDirty = true;
}

} // namespace Sexy
