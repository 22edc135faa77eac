/*
 * Stands in for a window, input and sound device with plain memory, so a run needs no display and
 * follows a simulated clock. Each PollEvents call advances that clock and the audio by one frame
 * and hands over the queued input. The input methods fill the queue, Present keeps the last frame
 * for CaptureScreen, and calls such as titles, message boxes and cursor images are recorded in
 * lists.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <cstring>

#include "platform/app/KeyTranslator.h"
#include "platform/app/Rand.h"
#include "platform/app/win.h"

namespace Sexy {

HeadlessBackend::HeadlessBackend() {
    // A headless run repeats itself byte for byte: the platform generator starts from a fixed
    // seed instead of the wall clock.
    SetRandSeed(headless_rand_seed);
    // Both callbacks capture this object, so the destructor has to replace them with empty ones
    // before it goes away.
    win::set_tick_source([this] { return mClock; });
    win::set_shell_open_recorder([this](const std::string& target) { mShellOpens.push_back(target); });
}

HeadlessBackend::~HeadlessBackend() {
    CloseAudio();
    win::set_tick_source({});
    win::set_shell_open_recorder({});
}

bool HeadlessBackend::OpenWindow(int width, int height, bool windowed, const std::string& title) {
    mScreen.Create(width, height);
    mWindowOpen = true;
    mWindowed = windowed;
    mTitles.push_back(title);
    mWindowModes.push_back(windowed);
    return true;
}

void HeadlessBackend::SetWindowTitle(const std::string& title) {
    mTitles.push_back(title);
}

bool HeadlessBackend::SetWindowed(bool windowed) {
    // A refused switch changes nothing and is not recorded, so mWindowModes lists only modes that
    // took effect.
    if (!windowed && !mFullscreenWorks)
        return false;
    mWindowed = windowed;
    mWindowModes.push_back(windowed);
    return true;
}

void HeadlessBackend::PollEvents(std::vector<InputEvent>& out) {
    // A set frame time wins, then the refresh rate; without either, 100 frames per second gives 10
    // ms.
    double period = mFrameMs > 0 ? mFrameMs : 1000.0 / (mRefreshRate > 0 ? mRefreshRate : 100);
    mClockFraction += period;
    // The clock counts whole milliseconds and the rest is carried over, so it does not drift. At
    // 60 Hz a period is 16.67 ms: the first call adds 16 and keeps 0.67, the second reaches 17.33
    // and adds 17. The audio gets the unrounded period.
    uint32_t whole = static_cast<uint32_t>(mClockFraction);
    mClockFraction -= whole;
    mClock += whole;
    mClockedAudio.Advance(period, mKeepAudio ? &mAudio : nullptr);
    out.insert(out.end(), mQueue.begin(), mQueue.end());
    mQueue.clear();
}

// Moves the clock and the audio without delivering input; the carried fraction stays as it is.
void HeadlessBackend::AdvanceClock(uint32_t ms) {
    mClock += ms;
    mClockedAudio.Advance(ms, mKeepAudio ? &mAudio : nullptr);
}

void HeadlessBackend::Present(const MemoryImage& frame, bool changed) {
    ++mPresentCount;
    // An unchanged frame is not copied again, unless its size differs from the stored one, as it
    // may after OpenWindow has made a new screen.
    if (!changed && mScreen.mWidth == frame.mWidth && mScreen.mHeight == frame.mHeight)
        return;
    mScreen.SetBits(frame.GetBits(), frame.mWidth, frame.mHeight);
}

bool HeadlessBackend::CaptureScreen(MemoryImage& out) {
    if (mScreen.mWidth <= 0 || mScreen.mHeight <= 0)
        return false;
    out.SetBits(mScreen.GetBits(), mScreen.mWidth, mScreen.mHeight);
    uint32_t* bits = out.GetBits();
    // Forces full alpha, so 0x00123456 is captured as 0xFF123456. Only the copy in `out` is
    // changed.
    for (int i = 0, n = out.mWidth * out.mHeight; i < n; ++i)
        bits[i] |= 0xFF000000u;
    out.BitsChanged();
    return true;
}

bool HeadlessBackend::OpenAudio(int rate, AudioRender render) {
    mClockedAudio.Open(rate, std::move(render));
    return true;
}

void HeadlessBackend::CloseAudio() {
    mClockedAudio.Close();
}

void HeadlessBackend::ShowMessageBox(const std::string& title, const std::string& text) {
    mMessageBoxes.push_back({title, text});
}

void HeadlessBackend::SetCursorImage(int cursor, const MemoryImage* image) {
    // A null image, which restores the system's cursor, is recorded with size 0 x 0.
    mCursorImages.push_back({cursor, image ? image->mWidth : 0, image ? image->mHeight : 0});
}

void HeadlessBackend::SetCustomCursorsEnabled(bool enabled) {
    mCustomCursors.push_back(enabled);
}

void HeadlessBackend::SetCursor(int cursor) {
    mCursor = cursor;
}

void HeadlessBackend::NoteAudio(AudioCall call, int id, double value) {
    mAudioCalls.push_back({call, id, value});
}

void HeadlessBackend::GetDesktopSize(int& width, int& height) {
    width = mDesktopWidth;
    height = mDesktopHeight;
}

void HeadlessBackend::MouseMove(int x, int y) {
    // The position is remembered because MouseDown and MouseUp take none and report the last one
    // set here.
    mMouseX = x;
    mMouseY = y;
    QueueEvent(InputEvent::Mouse(InputEvent::MOUSE_MOVE, x, y));
}

void HeadlessBackend::MouseDown(int button) {
    QueueEvent(InputEvent::Mouse(InputEvent::MOUSE_DOWN, mMouseX, mMouseY, button));
}

void HeadlessBackend::MouseUp(int button) {
    QueueEvent(InputEvent::Mouse(InputEvent::MOUSE_UP, mMouseX, mMouseY, button));
}

void HeadlessBackend::Click(int x, int y, int button) {
    MouseMove(x, y);
    MouseDown(button);
    MouseUp(button);
}

void HeadlessBackend::Wheel(int delta) {
    QueueEvent(InputEvent::Wheel(delta));
}

void HeadlessBackend::KeyPress(int key) {
    // The translator appends straight to mQueue, so key events keep their order among the mouse
    // and window events.
    KeyTranslator::KeyPressed(key, mQueue);
    KeyTranslator::KeyReleased(key, mQueue);
}

void HeadlessBackend::Type(const std::string& bytes) {
    KeyTranslator::Typed(bytes, mQueue);
}

void HeadlessBackend::LoseFocus() {
    QueueEvent(InputEvent::Window(InputEvent::FOCUS_LOST));
}

void HeadlessBackend::GainFocus() {
    QueueEvent(InputEvent::Window(InputEvent::FOCUS_GAINED));
}

void HeadlessBackend::CloseWindow() {
    QueueEvent(InputEvent::Window(InputEvent::QUIT));
}

} // namespace Sexy
