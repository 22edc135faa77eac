// Input events as short words for comparing event sequences in tests: "move(1,2)", "down0(1,2)",
// "up0(1,2)", "wheel-1", "leave", "D27" (key down), "U27" (key up), "C27" (character), "lost",
// "gained", "toggle", "quit"; separated by blanks.
#pragma once
#include <string>
#include <vector>

#include "platform/app/InputEvent.h"

inline std::string DescribeEvents(const std::vector<Sexy::InputEvent>& events) {
    using Sexy::InputEvent;
    std::string text;
    for (const InputEvent& e : events) {
        if (!text.empty())
            text += ' ';
        std::string at = "(" + std::to_string(e.mX) + "," + std::to_string(e.mY) + ")";
        switch (e.mType) {
        case InputEvent::MOUSE_MOVE: text += "move" + at; break;
        case InputEvent::MOUSE_DOWN: text += "down" + std::to_string(e.mButton) + at; break;
        case InputEvent::MOUSE_UP: text += "up" + std::to_string(e.mButton) + at; break;
        case InputEvent::MOUSE_WHEEL: text += "wheel" + std::to_string(e.mDelta); break;
        case InputEvent::MOUSE_EXIT: text += "leave"; break;
        case InputEvent::KEY_DOWN: text += "D" + std::to_string(e.mKey); break;
        case InputEvent::KEY_UP: text += "U" + std::to_string(e.mKey); break;
        case InputEvent::KEY_CHAR: text += "C" + std::to_string(static_cast<unsigned char>(e.mChar)); break;
        case InputEvent::FOCUS_LOST: text += "lost"; break;
        case InputEvent::FOCUS_GAINED: text += "gained"; break;
        case InputEvent::TOGGLE_SCREEN: text += "toggle"; break;
        case InputEvent::QUIT: text += "quit"; break;
        }
    }
    return text;
}
