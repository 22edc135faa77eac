// Turns key presses and typed text into the event sequence Windows programs see, for every
// backend alike: a press gives KeyDown(virtual key) and then, for Backspace, Enter and Escape, the
// character of that code (8, 13, 27); typed text (space included) gives one KeyChar per byte; a
// release gives KeyUp. Each event reaches whatever has the focus when it is dispatched, so a focus
// change made by a KeyDown takes effect for the KeyChar that follows it.
#pragma once
#include <string>
#include <vector>

#include "platform/app/InputEvent.h"

namespace Sexy {

class KeyTranslator {
public:
    // Windows virtual-key codes the translator itself knows.
    static constexpr int VK_BACK = 8;
    static constexpr int VK_RETURN = 13;
    static constexpr int VK_ESCAPE = 27;

    // A key went down (a repeat counts as another press).
    static void KeyPressed(int key, std::vector<InputEvent>& out);
    static void KeyReleased(int key, std::vector<InputEvent>& out);
    // 8-bit text of the current code page: one KeyChar per byte; zero bytes are dropped.
    static void Typed(const std::string& bytes, std::vector<InputEvent>& out);
    // UTF-8 text (a text-input event of the window system), turned into bytes of `code_page`;
    // characters the code page cannot hold are dropped.
    static void TypedUtf8(const std::string& utf8, int code_page, std::vector<InputEvent>& out);
};

} // namespace Sexy
