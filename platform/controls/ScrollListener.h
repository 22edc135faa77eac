// Told when the player moves a scroll bar; a list is the listener of its own scroll bar.
#pragma once

namespace Sexy {

class ScrollListener {
public:
    virtual ~ScrollListener() = default;
    // The bar's position, 0 to (maximum - page size), in the listener's units (lines for a list).
    virtual void ScrollPosition(int /*id*/, double /*position*/) {}
};

} // namespace Sexy
