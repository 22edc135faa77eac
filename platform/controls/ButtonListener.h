// Told about a button's presses and the pointer's moves over it, with the button's id.
#pragma once

namespace Sexy {

class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    virtual void ButtonPress(int /*id*/) {}                          // pressed down over the button
    virtual void ButtonDepress(int /*id*/) {}                        // released over the button it was pressed on
    virtual void ButtonMouseEnter(int /*id*/) {}
    virtual void ButtonMouseLeave(int /*id*/) {}
    virtual void ButtonMouseMove(int /*id*/, int /*x*/, int /*y*/) {}   // widget-local pixels
};

} // namespace Sexy
