// The calls every backend implements, and nothing more: the clock, the window and its input, the
// presentation of a finished frame, the audio device, the message box, the cursors and the facts of
// the display. The application base drives a backend; the headless backend (HeadlessBackend.h) is
// the plain template a new one starts from. Text handed to a backend is 8-bit text of the current
// code page; a backend that needs UTF-8 converts it itself.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/InputEvent.h"

namespace Sexy {

class MemoryImage;

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* GetName() const = 0;

    // Milliseconds on the backend's clock, unsigned 32-bit and wrapping. The main loop's update
    // steps are counted on this clock.
    virtual uint32_t GetTickMs() = 0;

    // Opens the window: `width` x `height` logical pixels, in a window or on the whole screen
    // (scaled to that logical size). False when no window could be had.
    virtual bool OpenWindow(int width, int height, bool windowed, const std::string& title) = 0;
    virtual void SetWindowTitle(const std::string& title) = 0;
    // Switches between window and full screen; false when the mode could not be changed.
    virtual bool SetWindowed(bool windowed) = 0;

    // The start of a frame: appends the input that arrived since the last call, in order.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Shows the finished frame (`changed` false: the same pixels as the last one) and waits for the
    // display when the backend paces the loop.
    virtual void Present(const MemoryImage& frame, bool changed) = 0;
    // What the window shows now, as opaque ARGB pixels; false when it cannot be read back.
    virtual bool CaptureScreen(MemoryImage& out) = 0;

    // Starts pulling sound: `render` fills `frames` interleaved stereo 16-bit frames at `rate` Hz,
    // on the backend's own thread (the mixer locks itself). False when there is no audio device.
    using AudioRender = std::function<void(int16_t* out, int frames)>;
    virtual bool OpenAudio(int rate, AudioRender render) = 0;
    virtual void CloseAudio() = 0;

    // A modal message box; returns when it is closed.
    virtual void ShowMessageBox(const std::string& title, const std::string& text) = 0;

    // The image of cursor 0 (pointer), 1 (hand), 2 (dragging) or 3 (text); the backend keeps a copy.
    // Null puts the system's cursor back for that index.
    virtual void SetCursorImage(int cursor, const MemoryImage* image) = 0;
    // Custom cursor images on, or the system's cursors.
    virtual void SetCustomCursorsEnabled(bool enabled) = 0;
    // Which of the four cursors is shown.
    virtual void SetCursor(int cursor) = 0;

    // What the application reports about sound, for the backends that record it.
    enum class AudioCall { PlaySample, SfxVolume, MusicVolume };
    virtual void NoteAudio(AudioCall /*call*/, int /*id*/, double /*value*/) {}

    // Facts of the display.
    virtual int GetRefreshRate() = 0;                        // frames per second
    virtual void GetDesktopSize(int& width, int& height) = 0;
    virtual int GetVideoMemory() = 0;                         // bytes
    virtual bool Is3DSupported() = 0;
    virtual bool Is3DRecommended() = 0;
};

using BackendFactory = std::unique_ptr<Backend> (*)();

// The backend the program uses unless it runs headless; the program's main registers it (the
// core library knows no backend but the headless one). Null: always headless.
void SetBackendFactory(BackendFactory factory);
BackendFactory GetBackendFactory();

} // namespace Sexy
