/*
 * Pushes raw SDL events into SDL's queue and compares what the backend reports with one line of
 * text, so kind, order and values are checked together. Poll joins the two halves: it lets SDL
 * gather its events, empties the backend into a list and has that list described. Tests poll
 * before pushing, because events queued by opening or switching the window would otherwise show up
 * in the text. The picture test leaves input aside and compares a presented frame with the
 * captured screen.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/MemoryImage.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/app/rt.h"
#include "tests/platform/input_event_text.h"

using Sexy::InputEvent;
using Sexy::MemoryImage;
using Sexy::SdlBackend;

namespace {

// SDL's own display-less drivers, so the backend runs where there is no screen or sound card.
class SdlBackendTest : public testing::Test {
protected:
    void SetUp() override {
        // SDL reads both variables when its video and audio parts start, so they must be set
        // before OpenWindow; the 1 overwrites a value the environment already has.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(mBackend.OpenWindow(8, 4, true, "test"));
    }

    // The key code is looked up from the scancode in the current layout. A key event carries no
    // text, so typed characters need a PushText of their own.
    static void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void PushText(const char* utf8) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    void PushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.button.windowID = mBackend.GetWindowId();   // SDL scales the events of the renderer's window
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    std::string Poll() {
        SDL_PumpEvents();
        std::vector<InputEvent> out;
        mBackend.PollEvents(out);
        return DescribeEvents(out);
    }

    SdlBackend mBackend;
};

} // namespace

TEST_F(SdlBackendTest, KeysAndTextBecomeVirtualKeysAndCodePageCharacters) {
    Poll();   // whatever the window's opening queued
    rt::setlocale_ctype("English_United States.1252");
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushText("a");
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    PushText(" ");
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    PushText("\xC3\xA9\xE6\x97\xA5");   // e acute, then a character 1252 lacks
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F12);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_MINUS);
    // Escape, Enter and Backspace yield a C without any pushed text, while A gets D65 from its key
    // and C97 from its text. The bytes C3 A9 are U+00E9, which is 233 in code page 1252; the
    // character after it yields nothing.
    EXPECT_EQ(Poll(), "D27 C27 U27 D65 C97 D32 C32 D13 C13 D8 C8 C233 D123 D109");
    rt::setlocale_ctype("C");

    // Alt+Enter switches the screen mode and types nothing, its release included.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_LALT);
    EXPECT_EQ(Poll(), "D18 toggle U18");
}

TEST_F(SdlBackendTest, MouseButtonsWheelAndWindowEvents) {
    Poll();
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 2);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 2);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 3, 2);   // not a button the game knows
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    // A flipped wheel has its sign reversed, so y = 2 must come out as -2.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&e);
    SDL_zero(e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_EQ(Poll(), "down1(3,2) up2(3,2) wheel-2 quit");
}

TEST_F(SdlBackendTest, PresentedFrameReadsBackOpaque) {
    MemoryImage frame(8, 4);
    uint32_t* bits = frame.GetBits();
    // Alpha runs from 0 to 248, so no source pixel is opaque. Pixel 1 is 0x0801FE03 and must come
    // back as 0xFF01FE03, its colour not scaled by its alpha.
    for (int i = 0; i < 32; ++i)
        bits[i] = (uint32_t(i * 8) << 24) | (uint32_t(i) << 16) | (uint32_t(255 - i) << 8) | uint32_t(i * 3);
    frame.BitsChanged();
    mBackend.Present(frame, true);
    MemoryImage shown;
    ASSERT_TRUE(mBackend.CaptureScreen(shown));
    ASSERT_EQ(shown.mWidth, 8);
    ASSERT_EQ(shown.mHeight, 4);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(shown.GetBits()[i], bits[i] | 0xFF000000u) << i;
}

TEST_F(SdlBackendTest, FullScreenMapsTheMouseBackToLogicalPixels) {
    ASSERT_TRUE(mBackend.SetWindowed(false));
    Poll();
    int desktop_width = 0, desktop_height = 0;
    mBackend.GetDesktopSize(desktop_width, desktop_height);
    ASSERT_GT(desktop_width, 0);
    // The middle of the screen is the middle of the 8 x 4 frame, whatever the letterboxing.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, desktop_width / 2, desktop_height / 2);
    EXPECT_EQ(Poll(), "down0(4,2)");
    ASSERT_TRUE(mBackend.SetWindowed(true));
    Poll();
    // The window has the size of the frame again, so coordinates must pass through unchanged.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 1);
    EXPECT_EQ(Poll(), "down0(5,1)");
}
