/*
 * Sets the application up, runs its frame loop and forwards the game's service calls to the
 * backend, the sound manager and the music interface. Init must succeed before frames can run: it
 * reads the options, picks a backend, opens window and audio and creates the mixer with its two
 * users. Start and RunFrames both go through RunFrame, which dispatches events to the widget
 * manager, runs the due update steps, draws, presents and deletes the widgets handed over.
 * Volumes, title and screen mode set before Init are stored and applied by it. Failures set a
 * process-wide flag that GetExitStatus turns into the exit code.
 */
#include "platform/app/SexyAppBase.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/controls/ButtonWidget.h"
#include "platform/controls/EditWidget.h"
#include "platform/graphics/Graphics.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/ImageLib.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicInterface.h"
#include "platform/files/PakInterface.h"
#include "platform/audio/SoundManager.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetManager.h"

namespace Sexy {

namespace {

std::vector<std::string>& StoredArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

bool run_failed = false;

void Complain(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

// A complaint about something the run was asked for and could not do.
void Fail(const std::string& text) {
    Complain(text);
    SexyAppBase::ReportRunFailure();
}

} // namespace

void SexyAppBase::ReportRunFailure() {
    run_failed = true;
}

int SexyAppBase::GetExitStatus() {
    return run_failed ? 1 : 0;
}

void SexyAppBase::ResetExitStatus() {
    run_failed = false;
}

void SexyAppBase::SetCommandLine(int argc, const char* const* argv) {
    std::vector<std::string>& arguments = StoredArguments();
    arguments.clear();
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
}

SexyAppBase::SexyAppBase() : mArguments(StoredArguments()) {
    mWidgetManager = new WidgetManager(this);
}

// The order matters: the recording is finished while the backend still holds its last sound, and
// audio is stopped before anything it uses goes away, since the render callback holds a plain
// pointer to the mixer. The sound manager and music interface are built on the mixer too; mMixer
// is a member and so outlives this body.
SexyAppBase::~SexyAppBase() {
    FinishAudioOut();
    FlushDeletions();
    if (mBackend)
        mBackend->CloseAudio();
    mAudioByClock.Close();
    delete mWidgetManager;
    mWidgetManager = nullptr;
    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;
}

HeadlessBackend* SexyAppBase::GetHeadlessBackend() const {
    return dynamic_cast<HeadlessBackend*>(mBackend.get());
}

void SexyAppBase::SetBackend(std::unique_ptr<Backend> backend) {
    assert(!mInitialized);
    mBackend = std::move(backend);
}

// Shared by Init and Popup, so it may run more than once: the options are parsed and complained
// about the first time, and a backend already there, such as one given to SetBackend, is kept. A
// backend is made even after a bad command line, which gives Popup something to show its box with.
bool SexyAppBase::PrepareBackend() {
    if (!mOptionsRead) {
        mOptionsRead = true;
        std::string error;
        mOptionsGood = mOptions.Parse(mArguments, error);
        if (!mOptionsGood)
            Fail("command line: " + error);
    }
    if (!mBackend) {
        BackendFactory factory = GetBackendFactory();
        if (!mOptions.mHeadless && factory)
            mBackend = factory();
        if (!mBackend)
            mBackend = std::make_unique<HeadlessBackend>();
    }
    return mOptionsGood;
}

bool SexyAppBase::SetWorkingDirectory() {
    std::error_code ec;
    std::filesystem::path folder;
    if (!mOptions.mRoot.empty()) {
        folder = mOptions.mRoot;
    } else {
        std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec)
            return true;   // nowhere better to go: stay where the program was started
        folder = program.parent_path();
    }
    std::filesystem::current_path(folder, ec);
    if (ec) {
        Fail("cannot make '" + folder.string() + "' the working directory: " + ec.message());
        return false;
    }
    return true;
}

bool SexyAppBase::Init() {
    if (mInitialized)
        return true;
    if (!PrepareBackend())
        return false;
    // Read before SetWorkingDirectory, so a relative script path is seen from the folder the
    // program started in.
    if (!mOptions.mInputFile.empty()) {
        std::string error;
        if (!mScript.Load(mOptions.mInputFile, error)) {
            Fail("input script: " + error);
            return false;
        }
    }
    // Pictures and sound are written where the user asked, seen from the folder the program
    // started in.
    auto make_absolute = [](std::string& file) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(file, ec);
        if (!ec)
            file = absolute.string();
    };
    for (CommandLine::Screenshot& shot : mOptions.mScreenshots)
        make_absolute(shot.mFile);
    if (!mOptions.mAudioOut.empty()) {
        make_absolute(mOptions.mAudioOut);
        HeadlessBackend* headless = GetHeadlessBackend();
        if (!headless) {
            Fail("--audio-out records the sound of a headless run only: add --headless");
            return false;
        }
        if (!mAudioOut.Open(mOptions.mAudioOut, Mixer::kRate, Mixer::kChannels)) {
            Fail("audio " + mOptions.mAudioOut + " cannot be written");
            return false;
        }
        headless->mKeepAudio = true;
    }
    if (!SetWorkingDirectory())
        return false;

    int desktop_width = 0, desktop_height = 0;
    mBackend->GetDesktopSize(desktop_width, desktop_height);
    // A size of 0 counts as unknown and forces nothing. A 1280 x 720 game on a 1024 x 768 desktop
    // is forced, as one side too small is enough.
    if (desktop_width > 0 && desktop_height > 0 && (desktop_width < mWidth || desktop_height < mHeight))
        mForceFullscreen = true;
    // A negative mWindowed leaves the setting alone. The forced full screen is applied after it
    // and therefore wins.
    if (mOptions.mWindowed >= 0)
        mIsWindowed = mOptions.mWindowed == 1;
    if (mForceFullscreen)
        mIsWindowed = false;

    mScreenImage.Create(mWidth, mHeight);
    if (!mBackend->OpenWindow(mWidth, mHeight, mIsWindowed, mTitle)) {
        Fail(std::string(mBackend->GetName()) + ": no window could be opened");
        return false;
    }
    m3DAccelerated = mAutoEnable3D && Is3DAccelerationSupported();

    mMixer = std::make_unique<Mixer>();
    mSoundManager = new SoundManager(*mMixer);
    mMusicInterface = new MusicInterface(*mMixer);
    mSoundManager->SetVolume(mSfxVolume);
    mMusicInterface->SetVolume(mMusicVolume);
    Mixer* mixer = mMixer.get();
    auto render = [mixer](int16_t* out, int frames) { mixer->Render(out, frames); };
    if (!mBackend->OpenAudio(Mixer::kRate, render)) {
        // Silence, but on time: sounds still end and music still moves on.
        mAudioByClock.Open(Mixer::kRate, render);
        mLastAudioTick = mBackend->GetTickMs();
    }

    // Looked up after the change of working directory, so it means the file in that folder. A bad
    // archive is complained about but does not fail the run.
    if (std::filesystem::exists("main.pak"))
        if (PakInterface* pak = GetPakInterface(); pak && !pak->AddPakFile("main.pak"))
            Complain("main.pak is not an archive; the files on disk are used");

    mInitialized = true;
    return true;
}

// A rate of 0 or less is taken as 60, which also avoids a division by zero. 60 gives 1000 / 600,
// about 1.67 steps, and 100 gives exactly 1.
float SexyAppBase::GetFrameSteps() const {
    int refresh = mBackend ? mBackend->GetRefreshRate() : 0;
    if (refresh <= 0)
        refresh = 60;
    return 1000.0f / (10.0f * float(refresh));
}

void SexyAppBase::Start() {
    if (!mInitialized)
        return;
    int limit = mOptions.mFrames;
    if (!mStarted)
        RunFrames(0);
    while (!mShutdown && (limit == 0 || mFrameCount < limit))
        RunFrame();
    TakeScreenshots(true);
    FinishAudioOut();
    // Shots with frame 0 mean the last frame and were tried above; the frame count is never below
    // 0, so they are not reported here.
    for (const CommandLine::Screenshot& shot : mOptions.mScreenshots)
        if (shot.mFrame > mFrameCount)
            Fail("screenshot " + shot.mFile + " of frame " + std::to_string(shot.mFrame) +
                     " not taken: the program ended after frame " + std::to_string(mFrameCount));
}

void SexyAppBase::Shutdown() {
    mShutdown = true;
}

int SexyAppBase::RunFrames(int frames) {
    if (!mInitialized)
        return 0;
    if (!mStarted) {
        mStarted = true;
        CallHook();
        // Read after the first hook, so time spent loading there does not come due as update
        // steps.
        mLastStepTick = mBackend->GetTickMs();
    }
    int run = 0;
    while (run < frames && !mShutdown) {
        RunFrame();
        ++run;
    }
    return run;
}

bool SexyAppBase::RunUntil(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        // No frame ran, so the loop is shut down or Init has not succeeded; further tries would
        // change nothing.
        if (RunFrames(1) == 0)
            return false;
        if (done())
            return true;
    }
    return false;
}

void SexyAppBase::CallHook() {
    if (mShutdown)
        return;
    // Catches a hook that runs frames itself and so gets back here.
    assert(!mInHook);
    mInHook = true;
    LoadResourcesInMainThread();
    mInHook = false;
}

void SexyAppBase::RunFrame() {
    mEvents.clear();
    mBackend->PollEvents(mEvents);
    RecordAudio();
    // mFrameCount still counts the frames already shown, so the frame being built is one higher.
    // Script events follow the backend's own.
    mScript.EventsForFrame(mFrameCount + 1, mEvents);
    for (const InputEvent& event : mEvents)
        Dispatch(event);
    UpdateCursor();

    uint32_t now = mBackend->GetTickMs();
    // Unsigned subtraction stays right when the tick counter wraps. With 37 ms elapsed, 3 steps
    // run and mLastStepTick moves on by 30, leaving 7 ms for the next frame.
    uint32_t elapsed = now - mLastStepTick;
    uint32_t steps = elapsed / kStepMs;
    if (steps > uint32_t(kMaxStepsPerFrame)) {
        // With 257 ms elapsed, 25 steps are due and 10 run; setting the tick to now - 7 drops the
        // other 150 ms and keeps the remainder, so a long stall is not replayed over the next
        // frames.
        steps = kMaxStepsPerFrame;
        mLastStepTick = now - elapsed % kStepMs;
    } else {
        mLastStepTick += steps * kStepMs;
    }
    for (uint32_t i = 0; i < steps; ++i) {
        mWidgetManager->UpdateFrame();
        mMusicInterface->Update();
        mSoundManager->Update();
        ++mUpdateCount;
        if (i == 0)
            CallHook();
    }
    if (mSmoothUpdates)
        mWidgetManager->UpdateFFrame(GetFrameSteps());

    Graphics g(&mScreenImage);
    bool drew = mWidgetManager->DrawScreen(&g);
    mBackend->Present(mScreenImage, drew);
    ++mFrameCount;
    TakeScreenshots(false);

    if (steps > 0)
        CallHook();
    // By here the updates, drawing and hooks of this frame have returned, so no widget is deleted
    // from inside its own method.
    FlushDeletions();
    if (mAudioByClock.IsOpen()) {
        uint32_t tick = mBackend->GetTickMs();
        mAudioByClock.Advance(tick - mLastAudioTick, nullptr);
        mLastAudioTick = tick;
    }
    mMixer->ReleaseIdleVoices();
}

void SexyAppBase::Dispatch(const InputEvent& e) {
    WidgetManager* wm = mWidgetManager;
    switch (e.mType) {
    case InputEvent::MOUSE_MOVE: wm->MouseMove(e.mX, e.mY); break;
    case InputEvent::MOUSE_DOWN: wm->MouseDown(e.mX, e.mY, e.mButton); break;
    case InputEvent::MOUSE_UP: wm->MouseUp(e.mX, e.mY, e.mButton); break;
    case InputEvent::MOUSE_WHEEL: wm->MouseWheel(e.mDelta); break;
    case InputEvent::MOUSE_EXIT: wm->MouseExit(); break;
    case InputEvent::KEY_DOWN: wm->KeyDown(e.mKey); break;
    case InputEvent::KEY_UP: wm->KeyUp(e.mKey); break;
    case InputEvent::KEY_CHAR: wm->KeyChar(e.mChar); break;
    case InputEvent::FOCUS_LOST:
        if (mHasFocus) {
            mHasFocus = false;
            LostFocus();
        }
        break;
    case InputEvent::FOCUS_GAINED:
        if (!mHasFocus) {
            mHasFocus = true;
            GotFocus();
        }
        break;
    case InputEvent::TOGGLE_SCREEN:
        // The user's own switch: honoured even while a command-line switch pins the mode.
        if (!mForceFullscreen && mBackend->SetWindowed(!mIsWindowed))
            mIsWindowed = !mIsWindowed;
        break;
    // Just sets a flag: the remaining events and the rest of this frame still run.
    case InputEvent::QUIT: Shutdown(); break;
    }
}

void SexyAppBase::FlushDeletions() {
    // A widget's destructor may hand over further widgets. The swap keeps them out of the list
    // being walked, and the outer loop goes round until none are left.
    while (!mDeferredDeletes.empty()) {
        std::vector<Widget*> doomed;
        doomed.swap(mDeferredDeletes);
        for (Widget* widget : doomed)
            delete widget;
    }
}

void SexyAppBase::SafeDeleteWidget(Widget* widget) {
    if (!widget || std::find(mDeferredDeletes.begin(), mDeferredDeletes.end(), widget) != mDeferredDeletes.end())
        return;
    if (widget->mParent)
        widget->mParent->RemoveWidget(widget);
    mDeferredDeletes.push_back(widget);
}

void SexyAppBase::SetTitle(const std::string& title) {
    mTitle = title;
    if (mInitialized)
        mBackend->SetWindowTitle(title);
}

void SexyAppBase::Popup(const std::string& text) {
    // Said on stderr too: a headless run, or a player at a terminal, sees no box.
    Complain(text);
    // Lets Popup work before Init. The result can be ignored, as a backend exists afterwards
    // either way.
    PrepareBackend();
    mBackend->ShowMessageBox(mTitle, text);
}

void SexyAppBase::SwitchScreenMode(bool windowed, bool is_3d, bool force) {
    m3DAccelerated = is_3d && Is3DAccelerationSupported();
    if (mForceFullscreen)
        windowed = false;
    // A switch on the command line pins the mode: the request is replaced by the current one, and
    // then just `force` gets through to the backend.
    if (mOptions.mWindowed >= 0)
        windowed = mIsWindowed;
    if (!mInitialized) {
        mIsWindowed = windowed;
        return;
    }
    if ((windowed != mIsWindowed || force) && mBackend->SetWindowed(windowed))
        mIsWindowed = windowed;
}

bool SexyAppBase::Is3DAccelerationSupported() const {
    return mBackend && mBackend->Is3DSupported();
}

bool SexyAppBase::Is3DAccelerationRecommended() const {
    return mBackend && mBackend->Is3DRecommended();
}

int SexyAppBase::GetTotalVideoMemory() const {
    return mBackend ? mBackend->GetVideoMemory() : 256 * 1024 * 1024;
}

void SexyAppBase::SetCustomCursorsEnabled(bool enabled) {
    if (mBackend)
        mBackend->SetCustomCursorsEnabled(enabled);
}

void SexyAppBase::SetCursorImage(int cursor, Image* image) {
    if (cursor < 0 || cursor > 3 || !mBackend)
        return;
    mBackend->SetCursorImage(cursor, dynamic_cast<MemoryImage*>(image));
}

void SexyAppBase::UpdateCursor() {
    // A pressed widget keeps the cursor it had while the button is held.
    Widget* widget = mWidgetManager->mDownWidget ? mWidgetManager->mDownWidget : mWidgetManager->mOverWidget;
    int cursor = 0;
    // dynamic_cast of a null widget gives null, so with nothing under the pointer both tests fail
    // and cursor 0 stays. A disabled button gets 0 as well.
    if (auto* button = dynamic_cast<ButtonWidget*>(widget); button && button->mDoFinger && !button->mDisabled)
        cursor = 1;
    else if (dynamic_cast<EditWidget*>(widget))
        cursor = 3;
    if (cursor != mCursor) {
        mCursor = cursor;
        mBackend->SetCursor(cursor);
    }
}

void SexyAppBase::SetMusicVolume(double volume) {
    mMusicVolume = std::clamp(volume, 0.0, 1.0);
    if (mMusicInterface)
        mMusicInterface->SetVolume(mMusicVolume);
    if (mBackend)
        mBackend->NoteAudio(Backend::AudioCall::MusicVolume, -1, mMusicVolume);
}

void SexyAppBase::SetSfxVolume(double volume) {
    mSfxVolume = std::clamp(volume, 0.0, 1.0);
    if (mSoundManager)
        mSoundManager->SetVolume(mSfxVolume);
    if (mBackend)
        mBackend->NoteAudio(Backend::AudioCall::SfxVolume, -1, mSfxVolume);
}

void SexyAppBase::PlaySample(int id) {
    if (mSoundManager && id >= 0)
        mSoundManager->PlaySample(unsigned(id));
    if (mBackend)
        mBackend->NoteAudio(Backend::AudioCall::PlaySample, id, mSfxVolume);
}

Image* SexyAppBase::GetImage(const std::string& name, bool /*commit*/) {
    return ImageLib::LoadImage(name).release();
}

void SexyAppBase::RecordAudio() {
    if (!mAudioOut.IsOpen())
        return;
    if (HeadlessBackend* headless = GetHeadlessBackend()) {
        // mAudio holds single samples while Append is given a count of frames: with two channels,
        // 960 values would be 480 frames. Clearing the buffer keeps the sound from being written
        // twice.
        mAudioOut.Append(headless->mAudio.data(), headless->mAudio.size() / Mixer::kChannels);
        headless->mAudio.clear();
    }
}

// Called by the destructor too, so a run driven by RunFrames alone also gets its file.
void SexyAppBase::FinishAudioOut() {
    if (!mAudioOut.IsOpen())
        return;
    RecordAudio();
    if (!mAudioOut.Finish())
        Fail("audio " + mOptions.mAudioOut + " could not be written");
}

void SexyAppBase::TakeScreenshots(bool last) {
    // With `last` set, the shots asked for with frame 0 are taken; otherwise those of the frame
    // just counted. A shot that fails does not stop the others.
    for (const CommandLine::Screenshot& shot : mOptions.mScreenshots)
        if (last ? shot.mFrame == 0 : shot.mFrame == mFrameCount)
            if (!WriteScreenshot(shot.mFile))
                Fail("screenshot " + shot.mFile + " could not be written");
}

bool SexyAppBase::WriteScreenshot(const std::string& file) {
    MemoryImage shown;
    if (!mBackend->CaptureScreen(shown))
        return false;
    ImageLib::Image picture;
    picture.mWidth = shown.mWidth;
    picture.mHeight = shown.mHeight;
    picture.mBits.assign(shown.GetBits(), shown.GetBits() + size_t(shown.mWidth) * size_t(shown.mHeight));
    return ImageLib::SavePng(picture, file);
}

} // namespace Sexy
