// The application base: the settings the game writes before Init, Init and Start with the main
// loop, Shutdown, focus, the services the game calls (popup, deferred widget deletion, screen
// mode and 3D queries, video memory, cursors, volumes, samples, images) and the widget manager,
// sound manager and music interface it owns.
//
// The main loop (Start): the hook LoadResourcesInMainThread is called before the first Update;
// then, frame by frame: queued input is dispatched, the due 10-ms update steps run (every
// widget's Update; the hook is called right after the first step of the frame; at most 10 steps
// are caught up), one UpdateF(1000 / (10 x refresh rate)) when mSmoothUpdates is set, the dirty
// widgets are drawn and presented; after every frame that ran a step the hook is called again and
// the widgets handed to SafeDeleteWidget are deleted. Shutdown ends the loop after the current pass.
//
// In detail: steps are counted on the backend's clock, in whole 10-ms steps with the remainder
// carried to the next frame; beyond 10 due steps the rest of the time is dropped, its remainder
// below 10 ms kept. A frame with no due step runs no Update and no hook, but UpdateF, drawing and
// presenting. The music interface advances once per update step. Deferred deletions run at the end
// of every frame, after its last hook. Once Shutdown is asked for, the frame still completes
// (updates, UpdateF, drawing) but the hook is called no more.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/audio/ClockedAudio.h"
#include "platform/controls/ButtonListener.h"
#include "platform/app/CommandLine.h"
#include "platform/widgets/DialogListener.h"
#include "platform/app/InputScript.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/audio/WavWriter.h"

namespace Sexy {

class WidgetManager;
class Widget;
class SoundManager;
class MusicInterface;
class Mixer;
class Image;
class HeadlessBackend;

class SexyAppBase : public ButtonListener, public DialogListener {
public:
    SexyAppBase();
    ~SexyAppBase() override;

    // Settings the application writes before Init. mRegKey and mDebugKeysEnabled are kept only:
    // the platform stores no settings of its own and has no debug keys. mAutoEnable3D switches the
    // 3D path on at Init where it is supported.
    std::string mProdName;
    std::string mProductVersion;
    std::string mRegKey;
    std::string mTitle;                // the window title, 8-bit text of the current code page
    int mWidth = 640;
    int mHeight = 480;
    int mFullscreenBits = 32;
    bool mDebugKeysEnabled = false;
    bool mAutoEnable3D = false;
    bool mSmoothUpdates = false;       // UpdateF once per displayed frame
    bool mAllowExtendedChars = false;  // edit widgets accept 32-255 instead of 32-126
    bool mIsWindowed = true;
    bool mForceFullscreen = false;     // set at Init when the window would not fit on the desktop

    WidgetManager* mWidgetManager = nullptr;
    SoundManager* mSoundManager = nullptr;
    MusicInterface* mMusicInterface = nullptr;

    // The program's arguments (after its name), for Init. The program's main hands them over before
    // the application exists; every application constructed later copies them into mArguments,
    // which a test may replace before Init.
    static void SetCommandLine(int argc, const char* const* argv);
    std::vector<std::string> mArguments;

    // Reads the command line, chooses the backend (headless with --headless or when the program
    // registered none), makes the installation folder the working directory (--root, else the
    // program's own folder), opens the window, the sound and the music, and adds "main.pak" to the
    // archive reader when it exists. False, with a message on stderr, when the command line or the
    // input script is bad, --audio-out is asked of a run with a window or its file cannot be
    // made, or no window can be had; Start then returns at once.
    //
    // With --audio-out the sound the headless backend mixes on its clock goes into the WAV file as
    // it is played: the sound of each frame's period is mixed at the start of the next frame, so a
    // sound started in frame N begins N frame periods into the file. The file is put in place
    // when Start ends (or the application is destroyed).
    virtual bool Init();
    // Runs the main loop until Shutdown, the window is closed or --frames is reached.
    void Start();
    // Asks the main loop to end after the current pass.
    void Shutdown();
    bool IsShuttingDown() const { return mShutdown; }

    // The loop for tests: the first hook when it has not run yet, then up to `frames` frames;
    // returns the frames run (fewer after Shutdown).
    int RunFrames(int frames);
    // Frames until `done` is true after one (checked after each frame), at most `max_frames`;
    // true when `done` was reached.
    bool RunUntil(const std::function<bool()>& done, int max_frames);

    // The per-pass hook (see above). Never called during input dispatch, an update or drawing.
    virtual void LoadResourcesInMainThread() {}
    // The window became active or inactive; only on real changes, none at start (it starts active).
    virtual void GotFocus() {}
    virtual void LostFocus() {}
    bool HasFocus() const { return mHasFocus; }

    // A new window title (8-bit text); also mTitle.
    void SetTitle(const std::string& title);
    // A modal error box with `text` (8-bit text, "\n" breaks lines) and the title mTitle, the text
    // also written to stderr; the program goes on when it is closed.
    void Popup(const std::string& text);
    // Takes the widget out of its container now and deletes it at the end of the frame, outside
    // any widget code. Handing a widget over twice deletes it once.
    void SafeDeleteWidget(Widget* widget);

    // Window or full screen, and the 3D path (taken only when supported). The mode is not changed
    // while full screen is forced, nor while --windowed or --fullscreen pin it; `force` applies the
    // mode even when it is already the current one.
    void SwitchScreenMode(bool windowed, bool is_3d, bool force = false);
    bool Is3DAccelerated() const { return m3DAccelerated; }
    bool Is3DAccelerationSupported() const;
    bool Is3DAccelerationRecommended() const;
    int GetTotalVideoMemory() const;   // bytes

    // Cursor images 0 (pointer), 1 (hand), 2 (dragging), 3 (text); the image is copied, null puts
    // the system's cursor back. Other indices are ignored.
    void SetCustomCursorsEnabled(bool enabled);
    void SetCursorImage(int cursor, Image* image);
    // The cursor shown is chosen after each frame's input: the hand over a button that asks for
    // it (mDoFinger), the text cursor over an edit field, else the pointer.
    int GetCursor() const { return mCursor; }

    // Volumes 0 to 1 (clamped); both start at 1.
    void SetMusicVolume(double volume);
    double GetMusicVolume() const { return mMusicVolume; }
    void SetSfxVolume(double volume);
    double GetSfxVolume() const { return mSfxVolume; }
    // One playback of sound `id` at the sfx volume; copies played together add up.
    void PlaySample(int id);

    // Loads an image file through the data source; null when it is missing or unreadable. The
    // caller owns the image. `commit` has no effect (one renderer).
    Image* GetImage(const std::string& name, bool commit = true);

    Mixer* GetMixer() const { return mMixer.get(); }
    // The frame's back buffer, mWidth x mHeight, drawn by the widget manager each frame.
    MemoryImage& GetScreenImage() { return mScreenImage; }
    Backend* GetBackend() const { return mBackend.get(); }
    // The backend when it is the headless one, else null.
    HeadlessBackend* GetHeadlessBackend() const;
    // Uses `backend` instead of choosing one at Init (before Init only).
    void SetBackend(std::unique_ptr<Backend> backend);
    const CommandLine& GetCommandLineOptions() const { return mOptions; }
    // Marks the run as failed, so that a script or CI can tell it from a clean one: the platform
    // does so for a bad command line or input script, a folder it cannot enter, no window, and a
    // screenshot or audio file not written; the game adds its own reasons. Process-wide, as the exit status is.
    static void ReportRunFailure();
    // The status the program should end with: 0, or 1 after any ReportRunFailure.
    static int GetExitStatus();
    // Back to 0, for another run in the same process (tests).
    static void ResetExitStatus();
    int GetFrameCount() const { return mFrameCount; }       // frames displayed so far
    long long GetUpdateCount() const { return mUpdateCount; }  // update steps run so far
    // 1000 / (10 x refresh rate): the update steps of one displayed frame, handed to UpdateF.
    float GetFrameSteps() const;

    static constexpr int kStepMs = 10;
    static constexpr int kMaxStepsPerFrame = 10;

private:
    bool PrepareBackend();
    bool SetWorkingDirectory();
    void RunFrame();
    void CallHook();
    void Dispatch(const InputEvent& event);
    void UpdateCursor();
    void FlushDeletions();
    void RecordAudio();
    void FinishAudioOut();
    void TakeScreenshots(bool last);
    bool WriteScreenshot(const std::string& file);

    std::unique_ptr<Backend> mBackend;
    std::unique_ptr<Mixer> mMixer;
    ClockedAudio mAudioByClock;        // pulls the mixer when the backend has no audio device
    uint32_t mLastAudioTick = 0;
    WavWriter mAudioOut;               // --audio-out, while the run records
    CommandLine mOptions;
    bool mOptionsRead = false;
    bool mOptionsGood = true;
    InputScript mScript;
    MemoryImage mScreenImage;
    std::vector<InputEvent> mEvents;
    std::vector<Widget*> mDeferredDeletes;

    bool mInitialized = false;
    bool mStarted = false;             // the first hook has run
    bool mShutdown = false;
    bool mHasFocus = true;
    bool mInHook = false;
    bool m3DAccelerated = false;
    int mCursor = 0;
    double mMusicVolume = 1.0;
    double mSfxVolume = 1.0;
    uint32_t mLastStepTick = 0;
    int mFrameCount = 0;
    long long mUpdateCount = 0;
};

} // namespace Sexy
