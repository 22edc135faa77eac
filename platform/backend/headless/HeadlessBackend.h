// The backend without a display: a virtual clock (also behind win::GetTickCount while the backend
// lives), input queued by the caller, the screen as a MemoryImage, and recorders in place of every
// side effect (message boxes, shell opens, cursors, window title and mode, sound calls). Display
// facts are settable. It never sleeps and links no SDL, so tests and the --headless runs of the
// program are deterministic. Audio is mixed by virtual time into a buffer that is kept on request.
//
// Clock: every PollEvents starts a frame and moves the clock on by one frame period
// (1000 / refresh rate ms, fractions carried over, unless SetFrameMs names another period);
// AdvanceClock adds a jump on top. Sound is rendered for the same time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/audio/ClockedAudio.h"
#include "platform/graphics/MemoryImage.h"

namespace Sexy {

class HeadlessBackend : public Backend {
public:
    // The seed the platform generator (Sexy::Rand) takes when a headless backend is made.
    static constexpr uint32_t headless_rand_seed = 20261227u;

    HeadlessBackend();
    ~HeadlessBackend() override;

    const char* GetName() const override { return "headless"; }
    uint32_t GetTickMs() override { return mClock; }
    bool OpenWindow(int width, int height, bool windowed, const std::string& title) override;
    void SetWindowTitle(const std::string& title) override;
    bool SetWindowed(bool windowed) override;
    void PollEvents(std::vector<InputEvent>& out) override;
    void Present(const MemoryImage& frame, bool changed) override;
    bool CaptureScreen(MemoryImage& out) override;
    bool OpenAudio(int rate, AudioRender render) override;
    void CloseAudio() override;
    void ShowMessageBox(const std::string& title, const std::string& text) override;
    void SetCursorImage(int cursor, const MemoryImage* image) override;
    void SetCustomCursorsEnabled(bool enabled) override;
    void SetCursor(int cursor) override;
    void NoteAudio(AudioCall call, int id, double value) override;
    int GetRefreshRate() override { return mRefreshRate; }
    void GetDesktopSize(int& width, int& height) override;
    int GetVideoMemory() override { return mVideoMemory; }
    bool Is3DSupported() override { return m3DSupported; }
    bool Is3DRecommended() override { return m3DRecommended; }

    // The clock.
    void SetClock(uint32_t ms) { mClock = ms; }
    void AdvanceClock(uint32_t ms);                 // sound moves on by as much
    // The period by which each frame moves the clock; 0 (the default): 1000 / refresh rate.
    void SetFrameMs(double ms) { mFrameMs = ms; }

    // Scripted input in logical pixels, dispatched at the next frame in the order given.
    void QueueEvent(const InputEvent& event) { mQueue.push_back(event); }
    void MouseMove(int x, int y);
    void MouseDown(int button);                  // at the last position moved to
    void MouseUp(int button);
    void Click(int x, int y, int button = 0);    // move, down and up
    void Wheel(int delta);
    void KeyPress(int key);                      // down (with its character for 8, 13, 27) and up
    void Type(const std::string& bytes);         // characters of the current code page
    void LoseFocus();
    void GainFocus();
    void CloseWindow();

    // Settable display facts.
    int mRefreshRate = 100;
    int mDesktopWidth = 1920;
    int mDesktopHeight = 1080;
    int mVideoMemory = 256 * 1024 * 1024;
    bool m3DSupported = false;
    bool m3DRecommended = false;
    bool mFullscreenWorks = true;    // false: switching to full screen fails, as on a display that cannot

    // The screen: the last frame presented.
    const MemoryImage& GetScreen() const { return mScreen; }
    int mPresentCount = 0;

    // Audio: pulled by virtual time at each frame's start, as much as the frame period holds;
    // kept in mAudio (interleaved left, right) while mKeepAudio is set, else discarded. With
    // --audio-out the application takes it out of mAudio into the file after every pull.
    bool mKeepAudio = false;
    std::vector<int16_t> mAudio;
    int GetAudioRate() const { return mClockedAudio.GetRate(); }   // 0 before OpenAudio

    // Recorders.
    struct MessageBox {
        std::string mTitle;
        std::string mText;
    };
    std::vector<MessageBox> mMessageBoxes;
    std::vector<std::string> mShellOpens;
    std::vector<std::string> mTitles;            // every title set, the first from OpenWindow
    std::vector<bool> mWindowModes;              // true windowed, every mode set, the first from OpenWindow
    struct CursorChange {
        int mCursor;
        int mWidth, mHeight;                     // 0 x 0 for a null image
    };
    std::vector<CursorChange> mCursorImages;
    std::vector<bool> mCustomCursors;
    int mCursor = 0;
    struct AudioRecord {
        AudioCall mCall;
        int mId;
        double mValue;
    };
    std::vector<AudioRecord> mAudioCalls;
    bool mWindowOpen = false;
    bool mWindowed = true;

private:
    uint32_t mClock = 0;
    double mFrameMs = 0;
    double mClockFraction = 0;
    int mMouseX = 0;
    int mMouseY = 0;
    std::vector<InputEvent> mQueue;
    MemoryImage mScreen;
    ClockedAudio mClockedAudio;
};

} // namespace Sexy
