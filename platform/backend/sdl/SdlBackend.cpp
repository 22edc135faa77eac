/*
 * Puts SDL2 behind the Backend interface. PollEvents drains SDL's queue into InputEvents; Present
 * copies the finished frame into one texture, draws it scaled and then waits in Pace. The video
 * subsystem is started on demand by InitVideo, so display questions and cursor images work before
 * OpenWindow, while Present and CaptureScreen do nothing without a renderer. Cursor calls change
 * the stored choice and leave ApplyCursor to hand it to SDL. Sound takes its own path: SDL calls
 * AudioCallback from its audio thread, which pulls from mRender between OpenAudio and CloseAudio.
 */
#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/app/KeyTranslator.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/app/rt.h"

namespace Sexy {

// Only registers a maker. SDL is not started until the backend made by it is first asked for video
// or audio.
void UseSdlBackend() {
    SetBackendFactory([]() -> std::unique_ptr<Backend> { return std::make_unique<SdlBackend>(); });
}

namespace {

// SDL_GetError holds the latest failure, so call this before another SDL call can replace the
// text.
void Complain(const char* what) {
    SDL_Log("%s: %s", what, SDL_GetError());
}

// The program's strings are bytes of the current code page, but SDL takes UTF-8. In code page
// 1252, for example, the byte 0xE9 becomes 0xC3 0xA9.
std::string Utf8(const std::string& text) {
    return rt::to_utf8(text, rt::current_code_page());
}

} // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    // Sound goes first: the callback runs on another thread and uses this object. The rest is
    // released in reverse order of dependence, with cursors before video, the texture before its
    // renderer, and the renderer before its window.
    CloseAudio();
    for (SDL_Cursor*& cursor : mCustomCursors)
        if (cursor)
            SDL_FreeCursor(cursor);
    for (SDL_Cursor*& cursor : mSystemCursors)
        if (cursor)
            SDL_FreeCursor(cursor);
    if (mTexture)
        SDL_DestroyTexture(mTexture);
    if (mRenderer)
        SDL_DestroyRenderer(mRenderer);
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    if (mVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

// SDL counts the starts of a subsystem. mVideo holds this backend to one successful start, which
// matches the single quit in the destructor. A failed start leaves the flag clear, so a later call
// tries again.
bool SdlBackend::InitVideo() {
    if (!mVideo) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Complain("SDL video");
            return false;
        }
        mVideo = true;
    }
    return true;
}

// Counts from SDL's start and wraps to 0 after about 49 days, so compare times by unsigned
// subtraction.
uint32_t SdlBackend::GetTickMs() {
    return SDL_GetTicks();
}

// Builds window, renderer and texture in that order, as each needs the one before. On failure the
// parts already made stay in their members, and the destructor frees them.
bool SdlBackend::OpenWindow(int width, int height, bool windowed, const std::string& title) {
    if (!InitVideo())
        return false;
    mWidth = width;
    mHeight = height;
    // Smooth scaling where the full screen stretches the frame; a window shows it pixel for pixel.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    mWindow = SDL_CreateWindow(Utf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!mWindow) {
        Complain("SDL window");
        return false;
    }
    // An accelerated renderer with vsync is preferred. The software one is the fallback where none
    // can be made, and it leaves the timing to Pace.
    mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!mRenderer)
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!mRenderer) {
        Complain("SDL renderer");
        return false;
    }
    SDL_RendererInfo info;
    mAccelerated = SDL_GetRendererInfo(mRenderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
    // The logical size letterboxes the frame on a larger screen and maps mouse positions back.
    SDL_RenderSetLogicalSize(mRenderer, width, height);
    // Four bytes a pixel, laid out as the frames Present uploads. Streaming access suits a texture
    // that is rewritten often.
    mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!mTexture) {
        Complain("SDL texture");
        return false;
    }
    // Without this SDL may send no SDL_TEXTINPUT events, the source of typed characters in
    // PollEvents.
    SDL_StartTextInput();
    mLastPresent = SDL_GetTicks();
    return true;
}

void SdlBackend::SetWindowTitle(const std::string& title) {
    if (mWindow)
        SDL_SetWindowTitle(mWindow, Utf8(title).c_str());
}

bool SdlBackend::SetWindowed(bool windowed) {
    if (!mWindow)
        return false;
    if (SDL_SetWindowFullscreen(mWindow, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Complain("SDL screen mode");
        return false;
    }
    // Back in a window, the logical size is set again so that one frame pixel covers one window
    // pixel.
    if (windowed)
        SDL_SetWindowSize(mWindow, mWidth, mHeight);
    return true;
}

// Works from the key's place on the keyboard, not from the character the user's layout gives it.
// The ranges rely on SDL numbering these keys in a row: C is two after A, giving 67, and F5 is
// four after F1, giving 116.
int SdlBackend::VirtualKeyOf(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return 112 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return 97 + (scancode - SDL_SCANCODE_KP_1);
    // SDL places 0 after 9 in both the top row and the keypad, while the Windows codes put it
    // before 1, so the zeros are handled here and not in the ranges.
    switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return 96;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_RETURN: return 13;
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return 16;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return 17;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return 18;
    case SDL_SCANCODE_PAUSE: return 19;
    case SDL_SCANCODE_CAPSLOCK: return 20;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_LEFT: return 37;
    case SDL_SCANCODE_UP: return 38;
    case SDL_SCANCODE_RIGHT: return 39;
    case SDL_SCANCODE_DOWN: return 40;
    case SDL_SCANCODE_PRINTSCREEN: return 44;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_LGUI: return 91;
    case SDL_SCANCODE_RGUI: return 92;
    case SDL_SCANCODE_APPLICATION: return 93;
    case SDL_SCANCODE_KP_MULTIPLY: return 106;
    case SDL_SCANCODE_KP_PLUS: return 107;
    case SDL_SCANCODE_KP_MINUS: return 109;
    case SDL_SCANCODE_KP_PERIOD: return 110;
    case SDL_SCANCODE_KP_DIVIDE: return 111;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
    case SDL_SCANCODE_SCROLLLOCK: return 145;
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;
    default: return 0;
    }
}

// Appends to the list without clearing it, in the order SDL delivers, until the queue is empty.
void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            out.push_back(InputEvent::Window(InputEvent::QUIT));
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                out.push_back(InputEvent::Window(InputEvent::FOCUS_GAINED));
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                out.push_back(InputEvent::Window(InputEvent::FOCUS_LOST));
            else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                out.push_back(InputEvent::Window(InputEvent::MOUSE_EXIT));
            break;
        case SDL_MOUSEMOTION:
            out.push_back(InputEvent::Mouse(InputEvent::MOUSE_MOVE, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Buttons are renumbered to left 0, right 1, middle 2. Others, such as the side
            // buttons, become -1 and are dropped.
            int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button >= 0)
                out.push_back(InputEvent::Mouse(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MOUSE_DOWN : InputEvent::MOUSE_UP,
                                                e.button.x, e.button.y, button));
            break;
        }
        case SDL_MOUSEWHEEL: {
            // With reversed scrolling SDL flips the sign, so it is flipped back: a flipped -1
            // becomes 1. A purely sideways scroll has y 0 and sends nothing.
            int delta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (delta != 0)
                out.push_back(InputEvent::Wheel(delta));
            break;
        }
        case SDL_KEYDOWN: {
            bool enter = e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
            // Alt+Enter is taken here and does not reach the key translator. Holding it down
            // repeats the event, but only the first one toggles; otherwise the screen mode would
            // flicker back and forth.
            if (enter && (e.key.keysym.mod & KMOD_ALT)) {
                if (!e.key.repeat)
                    out.push_back(InputEvent::Window(InputEvent::TOGGLE_SCREEN));
                mSwallowEnterUp = true;
                break;
            }
            if (int key = VirtualKeyOf(e.key.keysym.scancode))
                KeyTranslator::KeyPressed(key, out);
            break;
        }
        case SDL_KEYUP: {
            bool enter = e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
            // Tests the flag and not the Alt modifier, because Alt may be let go before Enter.
            // Without this the game would see a release with no press.
            if (enter && mSwallowEnterUp) {
                mSwallowEnterUp = false;
                break;
            }
            if (int key = VirtualKeyOf(e.key.keysym.scancode))
                KeyTranslator::KeyReleased(key, out);
            break;
        }
        case SDL_TEXTINPUT:
            KeyTranslator::TypedUtf8(e.text.text, rt::current_code_page(), out);
            break;
        default:
            break;
        }
    }
}

// Redraws even when nothing changed, since the contents of SDL's back buffer are undefined after a
// present. The texture still holds the last frame.
void SdlBackend::Present(const MemoryImage& frame, bool changed) {
    if (!mRenderer)
        return;
    // A frame of another size is not uploaded, because the texture and the row length of mWidth *
    // 4 bytes fit only the logical size. The earlier picture then stays up.
    if (changed && frame.mWidth == mWidth && frame.mHeight == mHeight)
        SDL_UpdateTexture(mTexture, nullptr, frame.GetBits(), mWidth * 4);
    // Clearing to black also paints the bars beside a letterboxed frame.
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mRenderer);
    SDL_RenderCopy(mRenderer, mTexture, nullptr, nullptr);
    SDL_RenderPresent(mRenderer);
    Pace();
}

void SdlBackend::Pace() {
    // Vsync paces the loop where the driver honours it; elsewhere (a virtual display, a
    // software renderer) this keeps the frames at the refresh rate instead of spinning.
    uint32_t period = uint32_t(1000 / GetRefreshRate());
    // At 60 Hz the period is 16 ms. With 5 ms spent the delay is 10, stopping 1 ms short to allow
    // for a late wake-up; with 15 or more spent there is none. Unsigned subtraction keeps the
    // difference right across a clock wrap.
    uint32_t now = SDL_GetTicks();
    uint32_t spent = now - mLastPresent;
    if (spent + 1 < period)
        SDL_Delay(period - spent - 1);
    // Read again after the delay, so the next period starts from the end of this one.
    mLastPresent = SDL_GetTicks();
}

bool SdlBackend::CaptureScreen(MemoryImage& out) {
    if (!mRenderer)
        return false;
    // Read back through a target of the logical size, so the picture is the frame as the
    // renderer draws it, whatever the window's scaling.
    SDL_Texture* target = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, mWidth, mHeight);
    if (!target) {
        Complain("SDL capture");
        return false;
    }
    bool ok = SDL_SetRenderTarget(mRenderer, target) == 0;
    // The image is resized before the outcome is known, so a caller that gets false may find its
    // old contents gone.
    out.Create(mWidth, mHeight);
    if (ok) {
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderClear(mRenderer);
        SDL_RenderCopy(mRenderer, mTexture, nullptr, nullptr);
        ok = SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.GetBits(), mWidth * 4) == 0;
        // Drawing must return to the window even if the read failed, or later frames would go into
        // the target destroyed below.
        SDL_SetRenderTarget(mRenderer, nullptr);
    }
    SDL_DestroyTexture(target);
    if (!ok) {
        Complain("SDL capture");
        return false;
    }
    // Alpha is forced to opaque whatever the renderer returned: 0x00123456 becomes 0xFF123456.
    uint32_t* bits = out.GetBits();
    for (int i = 0, n = mWidth * mHeight; i < n; ++i)
        bits[i] |= 0xFF000000u;
    out.BitsChanged();
    return true;
}

void SdlBackend::AudioCallback(void* self, uint8_t* stream, int length) {
    SdlBackend* backend = static_cast<SdlBackend*>(self);
    // The length is in bytes and a stereo frame takes 4, so a buffer of 4096 bytes asks for 1024
    // frames.
    int frames = length / int(2 * sizeof(int16_t));
    backend->mRender(reinterpret_cast<int16_t*>(stream), frames);
}

// Replaces an open device, if there is one. On failure the subsystem start is undone and mRender
// emptied, as if it had never been called.
bool SdlBackend::OpenAudio(int rate, AudioRender render) {
    CloseAudio();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Complain("SDL audio");
        return false;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlBackend::AudioCallback;
    want.userdata = this;
    // Set before the device exists, so the callback never finds it empty. The device opens paused
    // and runs only after the unpause below.
    mRender = std::move(render);
    // The last 0 allows no changes to the wanted format; SDL converts for the hardware, so the
    // callback can count on 16-bit stereo at the given rate.
    mAudioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (mAudioDevice == 0) {
        Complain("SDL audio device");
        mRender = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(mAudioDevice, 0);
    return true;
}

void SdlBackend::CloseAudio() {
    if (mAudioDevice == 0)
        return;
    // Closing waits for a running callback to end, and only then may mRender be emptied. A second
    // call returns early because the device is 0.
    SDL_CloseAudioDevice(mAudioDevice);
    mAudioDevice = 0;
    mRender = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlBackend::ShowMessageBox(const std::string& title, const std::string& text) {
    // The platform has said it on stderr already; a box that cannot be shown adds nothing.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Utf8(title).c_str(), Utf8(text).c_str(), mWindow);
}

// A null or empty image, or one SDL cannot turn into a cursor, clears the slot, and ApplyCursor
// falls back to the system cursor.
void SdlBackend::SetCursorImage(int cursor, const MemoryImage* image) {
    if (cursor < 0 || cursor > 3 || !InitVideo())
        return;
    SDL_Cursor* made = nullptr;
    if (image && image->mWidth > 0 && image->mHeight > 0) {
        // SDL copies the pixels into the cursor, so the surface may borrow the image's bits.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image->GetBits()), image->mWidth,
                                                                  image->mHeight, 32, image->mWidth * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            // The pointer and the hand point with their top-left corner; the dragging and text
            // cursors are centred on the pointer.
            bool centred = cursor >= 2;
            // A 32 x 32 image for cursor 2 gets its hot spot at 16, 16; for cursor 0 it is 0, 0.
            made = SDL_CreateColorCursor(surface, centred ? image->mWidth / 2 : 0, centred ? image->mHeight / 2 : 0);
            SDL_FreeSurface(surface);
        }
        if (!made)
            Complain("SDL cursor");
    }
    // The old cursor may be the one on screen, so the new choice is applied before the old one is
    // freed.
    SDL_Cursor* old = mCustomCursors[cursor];
    mCustomCursors[cursor] = made;
    ApplyCursor();
    if (old)
        SDL_FreeCursor(old);
}

void SdlBackend::SetCustomCursorsEnabled(bool enabled) {
    mCustomEnabled = enabled;
    ApplyCursor();
}

void SdlBackend::SetCursor(int cursor) {
    if (cursor < 0 || cursor > 3 || cursor == mCursor)
        return;
    mCursor = cursor;
    ApplyCursor();
}

// Until video has started the choice is only stored, and a later call applies it.
void SdlBackend::ApplyCursor() {
    if (!mVideo)
        return;
    SDL_Cursor* cursor = mCustomEnabled ? mCustomCursors[mCursor] : nullptr;
    if (!cursor) {
        static const SDL_SystemCursor system[4] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                                   SDL_SYSTEM_CURSOR_SIZEALL, SDL_SYSTEM_CURSOR_IBEAM};
        // System cursors are made on first use and kept until the destructor. If one cannot be
        // made, the cursor on screen stays and the next call tries again.
        if (!mSystemCursors[mCursor])
            mSystemCursors[mCursor] = SDL_CreateSystemCursor(system[mCursor]);
        cursor = mSystemCursors[mCursor];
    }
    if (cursor)
        SDL_SetCursor(cursor);
}

// Asks the display the window is on, or the first one without a window. SDL reports 0 for an
// unknown rate, so 60 stands in, which also keeps Pace from dividing by zero.
int SdlBackend::GetRefreshRate() {
    SDL_DisplayMode mode;
    int display = mWindow ? SDL_GetWindowDisplayIndex(mWindow) : 0;
    if (InitVideo() && SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

// Describes the first display; 0 x 0 means that it could not be asked.
void SdlBackend::GetDesktopSize(int& width, int& height) {
    SDL_DisplayMode mode;
    if (InitVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        width = height = 0;
    }
}

uint32_t SdlBackend::GetWindowId() const {
    return mWindow ? SDL_GetWindowID(mWindow) : 0;
}

// False until OpenWindow has made a renderer, and afterwards false if that is the software one.
bool SdlBackend::Is3DSupported() {
    return mAccelerated;
}

} // namespace Sexy
