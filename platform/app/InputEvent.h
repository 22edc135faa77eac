// One input event as the backends hand it to the application: mouse and keys in logical window
// pixels and Windows virtual-key codes, characters as 8-bit bytes of the current code page, and the
// window's own events (focus, close, the full-screen toggle).
#pragma once

namespace Sexy {

struct InputEvent {
    enum Type {
        MOUSE_MOVE,       // x, y
        MOUSE_DOWN,       // x, y, button (0 left, 1 right, 2 middle)
        MOUSE_UP,         // x, y, button
        MOUSE_WHEEL,      // delta: +1 per notch away from the user
        MOUSE_EXIT,       // the pointer left the window
        KEY_DOWN,         // key: a Windows virtual-key code
        KEY_UP,           // key
        KEY_CHAR,         // ch: a byte of the current code page
        FOCUS_LOST,       // the window became inactive
        FOCUS_GAINED,     // the window became active
        TOGGLE_SCREEN,    // the user asked to switch between window and full screen (Alt+Enter)
        QUIT,             // the window was closed
    };

    Type mType = MOUSE_MOVE;
    int mX = 0;
    int mY = 0;
    int mButton = 0;
    int mDelta = 0;
    int mKey = 0;
    char mChar = 0;

    static InputEvent Mouse(Type type, int x, int y, int button = 0) {
        return {.mType = type, .mX = x, .mY = y, .mButton = button};
    }
    static InputEvent Wheel(int delta) { return {.mType = MOUSE_WHEEL, .mDelta = delta}; }
    static InputEvent Key(Type type, int key) { return {.mType = type, .mKey = key}; }
    static InputEvent Char(char c) { return {.mType = KEY_CHAR, .mChar = c}; }
    static InputEvent Window(Type type) { return {.mType = type}; }
};

} // namespace Sexy
