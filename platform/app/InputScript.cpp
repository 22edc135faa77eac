/*
 * Turns the text of an input script into lines sorted by frame and hands out the events of one
 * frame on request. Load reads a whole file into memory and passes it to Parse, which cuts each
 * line into words, builds its events and stores the result once the last line has proved good.
 * EventsForFrame finds the lines of a frame by binary search, so it relies on the order Parse
 * leaves. Text to type is kept as UTF-8 and becomes events when its frame is asked for.
 */
#include "platform/app/InputScript.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/app/KeyTranslator.h"
#include "platform/files/PakInterface.h"
#include "platform/app/rt.h"

namespace Sexy {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The line cut into blank-separated words, each with the position where it starts.
struct Words {
    std::vector<std::string> mWords;
    std::vector<size_t> mStarts;
};

// Blanks only separate and never become words, so each word holds at least one character; Parse
// relies on this when it reads w[0][0]. "21 type Hello" gives the starts 0, 3 and 8.
Words Split(const std::string& line) {
    Words words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        words.mWords.push_back(line.substr(start, i - start));
        words.mStarts.push_back(start);
    }
    return words;
}

} // namespace

// The lines gather in a local list and reach mLines at the very end, so a return on a bad line
// leaves the list as emptied at the top.
bool InputScript::Parse(const std::string& text, const std::string& source_name, std::string& error) {
    mLines.clear();
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    auto fail = [&](const std::string& what) {
        error = source_name + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        // getline removes just the '\n', so a file with Windows line ends would otherwise give
        // words like "quit\r", which match no event.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        Words split = Split(raw);
        const std::vector<std::string>& w = split.mWords;
        if (w.empty() || w[0][0] == '#')
            continue;
        Line line;
        if (!rt::parse_int(w[0], line.mFrame) || line.mFrame < 1)
            return fail("the frame number '" + w[0] + "' is not a whole number of at least 1");
        if (w.size() < 2)
            return fail("an event is missing after the frame number");
        const std::string& event = w[1];
        size_t argc = w.size() - 2;
        int a[3] = {0, 0, 0};
        // Parses the arguments into a[], whose three elements set the upper limit for max_count.
        // Arguments left out keep the value 0, which is how a click without a button becomes
        // button 0.
        auto numbers = [&](size_t min_count, size_t max_count, const char* usage) {
            if (argc < min_count || argc > max_count) {
                error = source_name + ":" + std::to_string(number) + ": '" + event + "' takes " + usage;
                return false;
            }
            for (size_t i = 0; i < argc; ++i)
                if (!rt::parse_int(w[i + 2], a[i])) {
                    error = source_name + ":" + std::to_string(number) + ": '" + w[i + 2] + "' is not a whole number";
                    return false;
                }
            return true;
        };
        auto button = [&](int b) {
            if (b < 0 || b > 2) {
                error = source_name + ":" + std::to_string(number) + ": mouse button " + std::to_string(b) +
                        " is not 0, 1 or 2";
                return false;
            }
            return true;
        };
        std::vector<InputEvent>& out = line.mEvents;
        if (event == "move") {
            if (!numbers(2, 2, "X Y"))
                return false;
            out.push_back(InputEvent::Mouse(InputEvent::MOUSE_MOVE, a[0], a[1]));
        } else if (event == "down" || event == "up") {
            if (!numbers(1, 1, "a button (0, 1 or 2)") || !button(a[0]))
                return false;
            // The position 0, 0 is a placeholder: mAtPointer has the pass after the sort fill in
            // the real one, since lines may be written out of order.
            out.push_back(InputEvent::Mouse(event == "down" ? InputEvent::MOUSE_DOWN : InputEvent::MOUSE_UP, 0, 0, a[0]));
            line.mAtPointer = true;
        } else if (event == "click") {
            if (!numbers(2, 3, "X Y and an optional button") || !button(a[2]))
                return false;
            out.push_back(InputEvent::Mouse(InputEvent::MOUSE_MOVE, a[0], a[1]));
            out.push_back(InputEvent::Mouse(InputEvent::MOUSE_DOWN, a[0], a[1], a[2]));
            out.push_back(InputEvent::Mouse(InputEvent::MOUSE_UP, a[0], a[1], a[2]));
        } else if (event == "wheel") {
            if (!numbers(1, 1, "a number of notches"))
                return false;
            out.push_back(InputEvent::Wheel(a[0]));
        } else if (event == "key" || event == "keydown" || event == "keyup") {
            if (!numbers(1, 1, "a virtual-key code"))
                return false;
            if (a[0] < 1 || a[0] > 254)
                return fail("the virtual-key code " + std::to_string(a[0]) + " is not between 1 and 254");
            if (event != "keyup")
                KeyTranslator::KeyPressed(a[0], out);
            if (event != "keydown")
                KeyTranslator::KeyReleased(a[0], out);
        } else if (event == "type") {
            if (argc == 0)
                return fail("'type' needs the text to type");
            // Cuts from the raw line, because the words have lost the blanks between them. In "21
            // type Hello" the text starts at 3 + 4 + 1 = 8; further blanks after the first belong
            // to the text. With argc above 0 the position lies inside the line.
            line.mTypedUtf8 = raw.substr(split.mStarts[1] + event.size() + 1);
        } else if (event == "focus") {
            if (argc != 1 || (w[2] != "lost" && w[2] != "gained"))
                return fail("'focus' takes 'lost' or 'gained'");
            out.push_back(InputEvent::Window(w[2] == "lost" ? InputEvent::FOCUS_LOST : InputEvent::FOCUS_GAINED));
        } else if (event == "screen") {
            if (argc != 1 || w[2] != "toggle")
                return fail("'screen' takes 'toggle'");
            out.push_back(InputEvent::Window(InputEvent::TOGGLE_SCREEN));
        } else if (event == "leave" || event == "quit") {
            if (argc != 0)
                return fail("'" + event + "' takes no arguments");
            out.push_back(InputEvent::Window(event == "leave" ? InputEvent::MOUSE_EXIT : InputEvent::QUIT));
        } else {
            return fail("unknown event '" + event + "'");
        }
        lines.push_back(std::move(line));
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& x, const Line& y) { return x.mFrame < y.mFrame; });
    // A press or release happens where the script's pointer is by then, in playing order.
    int x = 0, y = 0;
    for (Line& line : lines)
        for (InputEvent& e : line.mEvents) {
            // With "5 down 0" written above "3 move 10 20", the sort puts the move first and the
            // press lands at (10, 20). The moves of click lines set the pointer too.
            if (line.mAtPointer) {
                e.mX = x;
                e.mY = y;
            } else if (e.mType == InputEvent::MOUSE_MOVE) {
                x = e.mX;
                y = e.mY;
            }
        }
    mLines = std::move(lines);
    error.clear();
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    mLines.clear();
    // A folder or a pipe is no script: only a regular file is read, and without waiting.
    FILE* file = OpenRegular(path, "rb");
    if (!file) {
        std::error_code ec;
        const bool exists = std::filesystem::exists(path, ec);
        error = path + (exists ? ": is not a file" : ": cannot be read");
        return false;
    }
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, n);
    // fread returns 0 at the end of the file as well as on an error, so the stream is asked which
    // it was, before fclose makes it unusable.
    const bool read = !std::ferror(file);
    std::fclose(file);
    if (!read) {
        error = path + ": cannot be read";
        return false;
    }
    return Parse(text, path, error);
}

void InputScript::EventsForFrame(int frame, std::vector<InputEvent>& out) const {
    auto first = std::lower_bound(mLines.begin(), mLines.end(), frame,
                                  [](const Line& line, int f) { return line.mFrame < f; });
    for (auto it = first; it != mLines.end() && it->mFrame == frame; ++it) {
        out.insert(out.end(), it->mEvents.begin(), it->mEvents.end());
        // A "type" line has no ready events, so the order within the frame holds.
        if (!it->mTypedUtf8.empty())
            KeyTranslator::TypedUtf8(it->mTypedUtf8, rt::current_code_page(), out);
    }
}

} // namespace Sexy
