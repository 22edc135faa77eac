/*
 * Parses input scripts and checks which events each frame yields, or which message a bad script
 * gives. The events of a frame are compared as one string from DescribeEvents, so their order
 * counts as much as their content. A script is parsed once and then asked for frames; the code
 * page set through rt matters at that second step, when typed text becomes characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/InputScript.h"
#include "platform/app/rt.h"
#include "tests/platform/input_event_text.h"

using Sexy::InputEvent;
using Sexy::InputScript;

namespace {

// The list is new on each call, so the string holds this frame's events alone and is empty for a
// frame without any.
std::string Frame(const InputScript& script, int frame) {
    std::vector<InputEvent> out;
    script.EventsForFrame(frame, out);
    return DescribeEvents(out);
}

} // namespace

TEST(InputScript, PlaysEveryEventAtItsFrameInWrittenOrder) {
    const char* text =
        "# a comment, then a blank line\r\n"
        "\n"
        "  12 move 100 200\n"
        "13 down 0\n"
        "14\tup 0\n"
        "20 key 27\n"
        "21 type Hello w\xC3\xB6rld\n"
        "30 wheel -1\n"
        "40 focus lost\n"
        "41 focus gained\n"
        "42 keydown 16\n"
        "42 keyup 16\n"
        "43 leave\n"
        "44 screen toggle\n"
        "50 click 5 6 1\n"
        "51 up 0\n"
        "60 quit\n"
        // Out of order on purpose: frame 16's lines run before 20, and its press is at (7, 8).
        "16 move 7 8\n"
        "16 down 2\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, "in.txt", error)) << error;
    // Typed text needs a code page: under 1252 the UTF-8 pair C3 B6 in "w\xC3\xB6rld" becomes the
    // single byte F6, the C246 expected at frame 21.
    rt::setlocale_ctype("English_United States.1252");
    EXPECT_EQ(Frame(script, 12), "move(100,200)");
    // The line "13 down 0" names no position; the press takes the one left by the move at frame
    // 12.
    EXPECT_EQ(Frame(script, 13), "down0(100,200)");
    EXPECT_EQ(Frame(script, 14), "up0(100,200)");
    EXPECT_EQ(Frame(script, 15), "");
    EXPECT_EQ(Frame(script, 16), "move(7,8) down2(7,8)");
    // 'key' gives a press, a character and a release, while the keydown and keyup of frame 42 give
    // no character.
    EXPECT_EQ(Frame(script, 20), "D27 C27 U27");
    EXPECT_EQ(Frame(script, 21), "C72 C101 C108 C108 C111 C32 C119 C246 C114 C108 C100");
    EXPECT_EQ(Frame(script, 30), "wheel-1");
    EXPECT_EQ(Frame(script, 40), "lost");
    EXPECT_EQ(Frame(script, 41), "gained");
    EXPECT_EQ(Frame(script, 42), "D16 U16");
    EXPECT_EQ(Frame(script, 43), "leave");
    EXPECT_EQ(Frame(script, 44), "toggle");
    EXPECT_EQ(Frame(script, 50), "move(5,6) down1(5,6) up1(5,6)");
    // The click at frame 50 also moved the pointer, so this release lands at (5,6).
    EXPECT_EQ(Frame(script, 51), "up0(5,6)");
    EXPECT_EQ(Frame(script, 60), "quit");
    // The highest frame counts, not the last one written, which is 16.
    EXPECT_EQ(script.GetLastFrame(), 60);

    // The text is turned into the code page in force when it is played.
    rt::setlocale_ctype("C");
    // The same parsed script now loses C246, because the "C" locale has no byte for that
    // character.
    EXPECT_EQ(Frame(script, 21), "C72 C101 C108 C108 C111 C32 C119 C114 C108 C100");
}

TEST(InputScript, NamesTheFirstBadLineAndKeepsNothing) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"7 jump 3", "in.txt:2: unknown event 'jump'"},
        {"x move 1 2", "in.txt:2: the frame number 'x' is not a whole number of at least 1"},
        {"0 move 1 2", "in.txt:2: the frame number '0' is not a whole number of at least 1"},
        {"7", "in.txt:2: an event is missing after the frame number"},
        {"7 move 1", "in.txt:2: 'move' takes X Y"},
        {"7 move 1 2y", "in.txt:2: '2y' is not a whole number"},
        {"7 down 3", "in.txt:2: mouse button 3 is not 0, 1 or 2"},
        {"7 click 1 2 5", "in.txt:2: mouse button 5 is not 0, 1 or 2"},
        {"7 key 300", "in.txt:2: the virtual-key code 300 is not between 1 and 254"},
        {"7 type", "in.txt:2: 'type' needs the text to type"},
        {"7 focus away", "in.txt:2: 'focus' takes 'lost' or 'gained'"},
        {"7 quit now", "in.txt:2: 'quit' takes no arguments"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(std::string("1 move 1 1\n") + c.line + "\n", "in.txt", error)) << c.line;
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(script.IsEmpty());
    }
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Load("/nonexistent/input.txt", error));
    EXPECT_EQ(error, "/nonexistent/input.txt: cannot be read");
    EXPECT_FALSE(script.Load("/tmp", error)) << "a folder is no script";
    EXPECT_EQ(error, "/tmp: is not a file");
}
