// Scripted input for driving the program from a file (--input FILE), with any backend.
//
// One event per line: "<frame> <event> [arguments]", fields separated by blanks. The frame is the
// number of the displayed frame (1 = the first) at whose input step the event is dispatched; lines
// of one frame are dispatched in the order written; lines need not be sorted by frame. Blank lines
// and lines whose first non-blank character is '#' are skipped. Positions are logical window pixels.
//
//   move X Y         the pointer moves to (X, Y)
//   down B           mouse button B (0 left, 1 right, 2 middle) pressed where the script's last
//                    move or click (in playing order) left the pointer; (0, 0) before any
//   up B             mouse button B released there
//   click X Y [B]    move, down and up in the same frame; B is 0 when left out
//   wheel D          the wheel turned by D notches, positive away from the user
//   key K            key K (a Windows virtual-key code: 13 Enter, 27 Escape, 65 'A', ...) pressed
//                    and released; Backspace (8), Enter (13) and Escape (27) also type their code
//   keydown K        key K pressed (with the character of 8, 13 or 27)
//   keyup K          key K released
//   type TEXT        TEXT (everything after the one blank that follows "type", UTF-8) typed as
//                    characters of the current code page; characters it cannot hold are dropped
//   focus lost       the window becomes inactive
//   focus gained     the window becomes active again
//   leave            the pointer leaves the window
//   screen toggle    the full-screen toggle (Alt+Enter)
//   quit             the window is closed
//
// Example:
//   12 move 100 200
//   13 down 0
//   14 up 0
//   20 key 27
//   21 type Hello
//   30 wheel -1
//   40 focus lost
#pragma once
#include <string>
#include <vector>

#include "platform/app/InputEvent.h"

namespace Sexy {

class InputScript {
public:
    // Replaces the script with the one in `text`; false and a message naming the line ("input.txt:7:
    // unknown event 'jump'") on the first bad line, leaving the script empty.
    bool Parse(const std::string& text, const std::string& source_name, std::string& error);
    // Reads and parses a file; false with a message when it cannot be read or has a bad line.
    bool Load(const std::string& path, std::string& error);

    // Appends the events of `frame` to `out`, in script order.
    void EventsForFrame(int frame, std::vector<InputEvent>& out) const;
    bool IsEmpty() const { return mLines.empty(); }
    int GetLastFrame() const { return mLines.empty() ? 0 : mLines.back().mFrame; }

private:
    struct Line {
        int mFrame = 0;
        std::vector<InputEvent> mEvents;
        std::string mTypedUtf8;     // for "type": converted when dispatched, in the code page then current
        bool mAtPointer = false;    // "down" or "up": at the position of the script's last move
    };
    std::vector<Line> mLines;       // sorted by frame, stable
};

} // namespace Sexy
