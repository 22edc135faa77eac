#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ButtonWidget.h"
#include "platform/controls/EditWidget.h"
#include "platform/graphics/Graphics.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/ImageLib.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicInterface.h"
#include "platform/app/SexyAppBase.h"
#include "platform/audio/SoundManager.h"
#include "platform/audio/WavReader.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetManager.h"
#include "platform/app/win.h"
#include "tools/soundgen/sound_synth.h"

using Sexy::HeadlessBackend;
using Sexy::SexyAppBase;
using Sexy::Widget;

namespace {

// Everything the loop calls, in order, as short words: "H" the hook, "U" Update, "F1.67"
// UpdateF with its argument, "D" Draw, "L"/"G" focus lost/gained, "|" the end of a frame (the
// test writes it). A named widget prefixes its words with its name.
struct CallLog {
    std::string mText;
    bool mInWidget = false;   // a widget call is running: the hook must never be called now
    void Add(const std::string& word) { mText += mText.empty() ? word : " " + word; }
};

class RecorderWidget : public Widget {
public:
    RecorderWidget(CallLog& log, std::string name) : mLog(log), mName(std::move(name)) { Resize(0, 0, 64, 48); }
    ~RecorderWidget() override { mLog.Add("~" + mName); }

    void Update() override {
        Enter("U");
        MarkDirty();   // as the game's widgets do: redrawn after every step
        mLog.mInWidget = false;
    }
    void UpdateF(float frames) override {
        char word[32];
        std::snprintf(word, sizeof word, "F%.2f", frames);
        Enter(word);
        mLog.mInWidget = false;
    }
    void Draw(Sexy::Graphics*) override {
        Enter("D");
        mLog.mInWidget = false;
    }
    void MouseDown(int x, int y, int button, int) override {
        Enter("down" + std::to_string(button) + "(" + std::to_string(x) + "," + std::to_string(y) + ")");
        mLog.mInWidget = false;
    }

private:
    void Enter(const std::string& word) {
        mLog.Add(mName + word);
        mLog.mInWidget = true;
    }
    CallLog& mLog;
    std::string mName;
};

class RecorderApp : public SexyAppBase {
public:
    explicit RecorderApp(CallLog& log) : mLog(log) {
        mArguments = {"--headless", "--root", "."};
        mWidth = 64;
        mHeight = 48;
        mSmoothUpdates = true;   // as the game sets it
    }
    void LoadResourcesInMainThread() override {
        EXPECT_FALSE(mLog.mInWidget) << "the hook ran inside a widget call";
        mInHook = true;
        mLog.Add("H");
        ++mHookCalls;
        if (mOnHook)
            mOnHook(mHookCalls);
        mInHook = false;
    }
    void GotFocus() override { mLog.Add("G"); }
    void LostFocus() override { mLog.Add("L"); }
    void ButtonDepress(int id) override {
        mLog.Add("press" + std::to_string(id));
        if (id == 7)
            Shutdown();
    }
    HeadlessBackend& Headless() { return *GetHeadlessBackend(); }

    CallLog& mLog;
    int mHookCalls = 0;
    bool mInHook = false;
    std::function<void(int call)> mOnHook;
};

// A fresh folder under the temporary directory with an input script in it; the working directory
// and the folder are put back and removed at the end.
struct ScratchFolder {
    ScratchFolder(const std::string& name, const char* script) {
        mRoot = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot);
        std::FILE* file = std::fopen((mRoot / "input.txt").c_str(), "w");
        EXPECT_NE(file, nullptr);
        if (file) {
            std::fputs(script, file);
            std::fclose(file);
        }
    }
    ~ScratchFolder() {
        std::filesystem::current_path(mBefore);
        std::filesystem::remove_all(mRoot);
    }
    std::filesystem::path mBefore = std::filesystem::current_path();
    std::filesystem::path mRoot;
};

// Runs one frame per entry of `frame_ms` (the virtual time each frame takes) and closes each
// frame in the log with "|".
void RunTimedFrames(RecorderApp& app, const std::vector<double>& frame_ms) {
    for (double ms : frame_ms) {
        app.Headless().SetFrameMs(ms);
        ASSERT_EQ(app.RunFrames(1), 1);
        app.mLog.Add("|");
    }
}

// An initialised headless application; the widgets added through Add are taken out at the end.
class SexyAppBaseFrames : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mApp.Init()); }
    void TearDown() override {
        for (Widget* widget : mAdded)
            mApp.mWidgetManager->RemoveWidget(widget);
    }
    void Add(Widget& widget) {
        mApp.mWidgetManager->AddWidget(&widget);
        mAdded.push_back(&widget);
    }
    CallLog mLog;
    RecorderApp mApp{mLog};
    std::vector<Widget*> mAdded;
};

} // namespace

TEST(SexyAppBase, MainLoopCallOrderByRefreshRateAndFrameTime) {
    struct Case {
        const char* name;
        int refresh;
        bool smooth;
        std::vector<double> frame_ms;   // 0: the frame period of the refresh rate
        const char* calls;
    };
    const Case cases[] = {
        {"100 Hz", 100, true, {0, 0},
         "H U H F1.00 D H | U H F1.00 D H |"},
        // 16.67 ms per frame: 1, 2, 2, 1 steps (16, 33, 50, 66 ms), the fractions carried over.
        {"60 Hz", 60, true, {0, 0, 0, 0},
         "H U H F1.67 D H | U H U F1.67 D H | U H U F1.67 D H | U H F1.67 D H |"},
        // 35 ms: 3 steps and 5 ms carried, which 5 more ms make a step; 4 ms then run none.
        {"35-ms frame", 100, true, {35, 5, 4},
         "H U H U U F1.00 D H | U H F1.00 D H | F1.00 |"},
        // 505 ms: 10 steps caught up, the rest dropped but for the 5 ms below a step.
        {"505-ms frame", 100, true, {505, 5},
         "H U H U U U U U U U U U F1.00 D H | U H F1.00 D H |"},
        {"no smooth updates", 100, false, {0, 0},
         "H U H D H | U H D H |"},
    };
    for (const Case& c : cases) {
        CallLog log;
        RecorderApp app(log);
        app.mSmoothUpdates = c.smooth;
        ASSERT_TRUE(app.Init());
        app.Headless().mRefreshRate = c.refresh;
        RecorderWidget widget(log, "");
        app.mWidgetManager->AddWidget(&widget);
        RunTimedFrames(app, c.frame_ms);
        EXPECT_EQ(log.mText, c.calls) << c.name;
        app.mWidgetManager->RemoveWidget(&widget);
    }
}

TEST_F(SexyAppBaseFrames, VirtualClockDrivesTheTickCountAcrossTheWrap) {
    mApp.Headless().SetClock(0xFFFFFFF0u);
    RecorderWidget widget(mLog, "");
    Add(widget);
    RunTimedFrames(mApp, {10, 10, 10});
    EXPECT_EQ(win::GetTickCount(), 0xFFFFFFF0u + 30u);
    EXPECT_EQ(mApp.GetUpdateCount(), 3);
    EXPECT_EQ(mApp.GetFrameCount(), 3);
}

TEST_F(SexyAppBaseFrames, ShutdownFromAButtonHandlerFinishesThePassWithoutAnotherHook) {
    RecorderWidget recorder(mLog, "");
    Sexy::ButtonWidget button(7, &mApp);   // its press reaches the application during the dispatch
    button.Resize(0, 0, 20, 20);
    Add(recorder);
    Add(button);
    RunTimedFrames(mApp, {0});
    mApp.Headless().Click(10, 10);
    RunTimedFrames(mApp, {0});
    EXPECT_EQ(mLog.mText, "H U H F1.00 D H | press7 U F1.00 D |");
    EXPECT_TRUE(mApp.IsShuttingDown());
    EXPECT_EQ(mApp.RunFrames(5), 0);
}

TEST_F(SexyAppBaseFrames, SafeDeleteWidgetFromTheHookDeletesAfterTheHookReturns) {
    RecorderWidget keeper(mLog, "");
    auto* victim = new RecorderWidget(mLog, "v");
    Add(*victim);
    Add(keeper);
    // The second call comes right after frame 1's first step, inside the frame.
    mApp.mOnHook = [&](int call) {
        if (call == 2) {
            mApp.SafeDeleteWidget(victim);
            mApp.SafeDeleteWidget(victim);   // handed over twice, deleted once
            EXPECT_FALSE(mApp.mWidgetManager->HasWidget(victim));
        }
    };
    RunTimedFrames(mApp, {0, 0});
    EXPECT_EQ(mLog.mText, "H vU U H F1.00 D H ~v | U H F1.00 D H |");
}

TEST_F(SexyAppBaseFrames, FocusIsReportedOnRealChangesOnly) {
    RunTimedFrames(mApp, {0});
    EXPECT_TRUE(mApp.HasFocus());
    mApp.Headless().LoseFocus();
    mApp.Headless().LoseFocus();
    mApp.Headless().GainFocus();
    mApp.Headless().GainFocus();
    RunTimedFrames(mApp, {0});
    mApp.Headless().LoseFocus();
    RunTimedFrames(mApp, {0});
    // No GotFocus at start; lose, lose, gain, gain give one of each, and a later loss one more.
    EXPECT_EQ(mLog.mText, "H H H | L G H H | L H H |");
    EXPECT_FALSE(mApp.HasFocus());
}

TEST_F(SexyAppBaseFrames, ACharacterGoesToTheFocusThatItsKeyDownLeft) {
    // The first widget hands the focus on when Escape goes down; the Escape character that the
    // press types must then reach the second one.
    class Handing : public Widget {
    public:
        Handing(std::string& log, Widget* next) : mLog(log), mNext(next) {}
        void KeyDown(int key) override {
            mLog += "first:D" + std::to_string(key) + " ";
            mWidgetManager->SetFocus(mNext);
        }
        void KeyChar(char c) override { mLog += "first:C" + std::to_string(int(c)) + " "; }
        std::string& mLog;
        Widget* mNext;
    };
    class Taking : public Widget {
    public:
        explicit Taking(std::string& log) : mLog(log) {}
        bool WantsFocus() const override { return true; }
        void KeyChar(char c) override { mLog += "second:C" + std::to_string(int(c)) + " "; }
        void KeyUp(int key) override { mLog += "second:U" + std::to_string(key); }
        std::string& mLog;
    };
    std::string keys;
    Taking second(keys);
    Handing first(keys, &second);
    Add(first);
    Add(second);
    mApp.mWidgetManager->SetFocus(&first);
    mApp.Headless().KeyPress(27);
    mApp.RunFrames(1);
    EXPECT_EQ(keys, "first:D27 second:C27 second:U27");
}

TEST_F(SexyAppBaseFrames, CursorFollowsTheWidgetUnderThePointer) {
    Sexy::ButtonWidget finger(1, nullptr), plain(2, nullptr);
    finger.mDoFinger = true;
    finger.Resize(0, 0, 10, 10);
    plain.Resize(10, 0, 10, 10);
    Sexy::EditWidget edit(3, nullptr);
    edit.Resize(20, 0, 10, 10);
    Add(finger);
    Add(plain);
    Add(edit);
    const std::pair<int, int> moves[] = {{5, 5}, {15, 5}, {25, 5}, {40, 30}};
    std::string cursors;
    for (auto [x, y] : moves) {
        mApp.Headless().MouseMove(x, y);
        mApp.RunFrames(1);
        cursors += std::to_string(mApp.Headless().mCursor);
    }
    // Held down on the button, the hand stays when the pointer leaves it.
    mApp.Headless().MouseMove(5, 5);
    mApp.Headless().MouseDown(0);
    mApp.Headless().MouseMove(40, 30);
    mApp.RunFrames(1);
    cursors += std::to_string(mApp.Headless().mCursor);
    EXPECT_EQ(cursors, "10301");
}

TEST(SexyAppBase, PopupAndTitleAreRecordedAndTheProgramGoesOn) {
    CallLog log;
    RecorderApp app(log);
    app.mTitle = "Velmora";
    app.Popup("Can't open main config");   // before Init, as an application's constructor may
    ASSERT_TRUE(app.Init());
    app.Popup("Can't load alpha image: a.png\nfor image: b.png");
    EXPECT_EQ(app.RunFrames(2), 2);
    const auto& boxes = app.Headless().mMessageBoxes;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].mTitle, "Velmora");
    EXPECT_EQ(boxes[0].mText, "Can't open main config");
    EXPECT_EQ(boxes[1].mText, "Can't load alpha image: a.png\nfor image: b.png");
    app.SetTitle("Velmora \xE9");
    EXPECT_EQ(app.Headless().mTitles, (std::vector<std::string>{"Velmora", "Velmora \xE9"}));
}

TEST(SexyAppBase, ScreenModeFollowsTheDesktopTheSwitchesAndThe3DSupport) {
    struct Case {
        const char* name;
        int desktop_width;
        std::vector<std::string> args;
        bool supported_3d;
        const char* modes;        // every mode the backend was given: w window, f full screen
        bool force_fullscreen;
        bool accelerated;
    };
    // Each case opens the window, asks for full screen, again, again with force (which applies
    // the mode that holds once more), then for a window, and last the user presses Alt+Enter.
    const Case cases[] = {
        {"free", 1920, {}, true, "w f f w f", false, true},
        {"desktop too small", 32, {}, true, "f f", true, true},
        {"pinned window", 1920, {"--windowed"}, false, "w w f", false, false},
        {"pinned full screen", 1920, {"--fullscreen"}, false, "f f w", false, false},
    };
    for (const Case& c : cases) {
        CallLog log;
        RecorderApp app(log);
        app.mArguments.insert(app.mArguments.end(), c.args.begin(), c.args.end());
        auto backend = std::make_unique<HeadlessBackend>();
        backend->mDesktopWidth = c.desktop_width;
        backend->m3DSupported = c.supported_3d;
        app.SetBackend(std::move(backend));
        ASSERT_TRUE(app.Init()) << c.name;
        app.SwitchScreenMode(false, true);
        app.SwitchScreenMode(false, true);
        app.SwitchScreenMode(false, true, true);
        app.SwitchScreenMode(true, true);
        app.Headless().QueueEvent(Sexy::InputEvent::Window(Sexy::InputEvent::TOGGLE_SCREEN));
        app.RunFrames(1);
        std::string modes;
        for (bool windowed : app.Headless().mWindowModes)
            modes += modes.empty() ? (windowed ? "w" : "f") : (windowed ? " w" : " f");
        EXPECT_EQ(modes, c.modes) << c.name;
        EXPECT_EQ(app.mIsWindowed, app.Headless().mWindowModes.back()) << c.name;
        EXPECT_EQ(app.mForceFullscreen, c.force_fullscreen) << c.name;
        EXPECT_EQ(app.Is3DAccelerated(), c.accelerated) << c.name;
    }
}

TEST(SexyAppBase, StartRunsTheScriptedFramesInTheInstallationFolder) {
    ScratchFolder folder("velmora_app_test", "# the recorder covers the whole window\n2 click 5 6\n");
    const std::filesystem::path& root = folder.mRoot;
    CallLog log;
    RecorderApp app(log);
    app.mArguments = {"--headless", "--frames", "3", "--input", (root / "input.txt").string(), "--root", root.string()};
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(std::filesystem::current_path(), root);
    RecorderWidget widget(log, "");
    app.mWidgetManager->AddWidget(&widget);
    app.Start();
    EXPECT_EQ(app.GetFrameCount(), 3);
    EXPECT_EQ(log.mText, "H U H F1.00 D H down0(5,6) U H F1.00 D H U H F1.00 D H");
    app.mWidgetManager->RemoveWidget(&widget);
}

TEST(SexyAppBase, ScreenshotsAreTakenAtTheirFramesAndAfterTheLast) {
    ScratchFolder folder("velmora_shot_test", "3 quit\n");
    const std::filesystem::path& root = folder.mRoot;
    // Frame k paints the left half in red (k - 1) x 50; the right half stays the transparent black
    // the screen starts with, which the pictures show opaque.
    class Painter : public Widget {
    public:
        explicit Painter(SexyAppBase& app) : mApp(app) { Resize(0, 0, 32, 48); }
        void Update() override { MarkDirty(); }
        void Draw(Sexy::Graphics* g) override {
            g->SetColor(Sexy::Color(mApp.GetFrameCount() * 50, 0, 0));
            g->FillRect(0, 0, mWidth, mHeight);
        }
        SexyAppBase& mApp;
    };
    CallLog log;
    RecorderApp app(log);
    // Names on the command line are relative to where the program starts, not to the installation.
    std::filesystem::create_directories(root / "installed");
    app.mArguments = {"--headless", "--frames", "10", "--input", "input.txt", "--root", "installed",
                      "--screenshot", "first.png@1", "--screenshot", "second.png@2", "--screenshot", "last.png",
                      "--screenshot", "never.png@5"};
    std::filesystem::current_path(root);
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(std::filesystem::current_path(), root / "installed");
    Painter painter(app);
    app.mWidgetManager->AddWidget(&painter);
    app.Start();
    EXPECT_EQ(app.GetFrameCount(), 3);   // the window was closed in frame 3
    const std::pair<const char*, uint32_t> pictures[] = {
        {"first.png", 0xFF000000u}, {"second.png", 0xFF320000u}, {"last.png", 0xFF640000u}};
    for (const auto& [file, pixel] : pictures) {
        std::unique_ptr<Sexy::MemoryImage> image = ImageLib::LoadImage((root / file).string());
        ASSERT_TRUE(image) << file;
        ASSERT_EQ(image->mWidth, 64);
        ASSERT_EQ(image->mHeight, 48);
        EXPECT_EQ(image->GetBits()[0], pixel) << file;
        EXPECT_EQ(image->GetBits()[63], 0xFF000000u) << file;
    }
    EXPECT_FALSE(std::filesystem::exists(root / "never.png"));
    EXPECT_FALSE(std::filesystem::exists(root / "installed" / "last.png"));
    app.mWidgetManager->RemoveWidget(&painter);
}

TEST_F(SexyAppBaseFrames, SoundAndMusicMoveOnWithTheVirtualClockAndTheUpdateSteps) {
    ScratchFolder scratch("velmora_sound_test", "");
    const std::filesystem::path& folder = scratch.mRoot;
    std::vector<float> beep = soundgen::tone(440.0, 0.1, 44100, 0.5);
    ASSERT_TRUE(soundgen::write_ogg((folder / "beep.ogg").string(), beep, 1, 44100));
    HeadlessBackend& headless = mApp.Headless();
    headless.mRefreshRate = 60;
    headless.mKeepAudio = true;
    ASSERT_TRUE(mApp.mSoundManager->LoadSound(3, (folder / "beep").string()));
    ASSERT_TRUE(mApp.mMusicInterface->LoadMusic(1, (folder / "beep.ogg").string()));
    mApp.SetSfxVolume(1.5);   // clamped
    EXPECT_EQ(mApp.GetSfxVolume(), 1.0);
    mApp.PlaySample(3);
    mApp.PlaySample(3);
    mApp.mMusicInterface->FadeIn(1, 0, 0.01, true);
    mApp.RunFrames(3);
    EXPECT_EQ(mApp.GetMixer()->GetPlayingVoiceCount(), 2);
    // The fade moves once per update step, not per frame: 60 Hz frames hold 1 or 2 steps.
    EXPECT_DOUBLE_EQ(mApp.mMusicInterface->GetFade(1), 0.01 * double(mApp.GetUpdateCount()));
    EXPECT_GT(mApp.GetUpdateCount(), 3);
    mApp.RunFrames(6);   // 150 ms in all: the 100-ms sample has run out on the virtual clock
    EXPECT_EQ(mApp.GetMixer()->GetPlayingVoiceCount(), 0);
    ASSERT_EQ(headless.mAudio.size(), size_t(9 * 44100 / 60) * 2);
    int peak = 0;
    for (int16_t v : headless.mAudio)
        peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 20000);   // two copies together, louder than one at half scale
    const auto& calls = headless.mAudioCalls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].mCall, Sexy::Backend::AudioCall::PlaySample);
    EXPECT_EQ(calls[1].mId, 3);
}

// The click starts its sound in frame 5's input step; the mixer plays it in frame 6's period, which
// the file holds from 5 periods (50 ms at 100 frames a second) on. Everything before and after
// the 100-ms beep is silence, and the file holds every frame's period.
TEST(SexyAppBase, AudioOutWritesTheHeadlessMixFrameByFrameOnTheVirtualClock) {
    ScratchFolder folder("velmora_audio_out_test", "5 click 5 6\n");
    const std::filesystem::path& root = folder.mRoot;
    ASSERT_TRUE(soundgen::write_ogg((root / "beep.ogg").string(), soundgen::tone(440.0, 0.1, 44100, 0.5, {0.001, 0.001}),
                                    1, 44100));
    class Clicker : public Widget {
    public:
        explicit Clicker(SexyAppBase& app) : mApp(app) { Resize(0, 0, 64, 48); }
        void MouseDown(int, int, int, int) override { mApp.PlaySample(3); }
        SexyAppBase& mApp;
    };
    CallLog log;
    RecorderApp app(log);
    app.mArguments = {"--headless", "--frames", "30", "--input", "input.txt", "--audio-out", "run.wav", "--root", "."};
    std::filesystem::current_path(root);
    ASSERT_TRUE(app.Init());
    ASSERT_TRUE(app.mSoundManager->LoadSound(3, "beep"));
    Clicker clicker(app);
    app.mWidgetManager->AddWidget(&clicker);
    app.Start();
    app.mWidgetManager->RemoveWidget(&clicker);

    std::unique_ptr<Sexy::WavReader> wav = Sexy::WavReader::OpenFile((root / "run.wav").string());
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->GetRate(), 44100);
    EXPECT_EQ(wav->GetChannels(), 2);
    ASSERT_EQ(wav->GetFrames(), 30 * 441);
    std::vector<int16_t> samples(size_t(wav->GetFrames()) * 2);
    ASSERT_EQ(wav->Read(samples.data(), int(wav->GetFrames())), int(wav->GetFrames()));
    auto loudest = [&](int from, int to) {   // in frames of the file
        int peak = 0;
        for (int i = from * 2; i < to * 2; ++i)
            peak = std::max(peak, std::abs(int(samples[size_t(i)])));
        return peak;
    };
    const int start = 5 * 441, end = start + 4410;
    EXPECT_EQ(loudest(0, start), 0);
    EXPECT_GT(loudest(start, start + 100), 5000) << "the beep starts at once";
    EXPECT_NEAR(loudest(start, end), 0.5 * 32767, 0.05 * 32767);
    EXPECT_EQ(loudest(end + 5, 30 * 441), 0);
    EXPECT_FALSE(std::filesystem::exists(root / "run.wav.tmp"));
}

// Each fails the run: the program's exit status tells a script or CI.
TEST(SexyAppBase, InitFailsOnABadCommandLineOrScript) {
    const std::vector<std::string> cases[] = {
        {"--headless", "--frames", "none"},
        {"--headless", "--input", "/nonexistent/input.txt"},
        {"--headless", "--input", "/tmp"},
        {"--headless", "--root", "/nonexistent/velmora"},
        {"--headless", "--audio-out", "/nonexistent/velmora/run.wav"},
    };
    for (const auto& args : cases) {
        SexyAppBase::ResetExitStatus();
        CallLog log;
        RecorderApp app(log);
        app.mArguments = args;
        EXPECT_FALSE(app.Init()) << args[2];
        app.Start();   // returns at once
        EXPECT_EQ(app.GetFrameCount(), 0);
        EXPECT_EQ(log.mText, "");
        EXPECT_EQ(SexyAppBase::GetExitStatus(), 1) << args[2];
    }
    SexyAppBase::ResetExitStatus();
}

// A screenshot that cannot be written, or whose frame never comes, fails the run; a run that
// writes every picture it was asked for does not.
TEST(SexyAppBase, AScreenshotNotWrittenFailsTheRun) {
    ScratchFolder folder("velmora_shot_status_test", "");
    const std::string shot = (folder.mRoot / "shot.png").string();
    const std::string nowhere = (folder.mRoot / "no/folder/shot.png").string();
    struct shot_case {
        std::vector<std::string> screenshots;
        int status;
    };
    const shot_case cases[] = {
        {{shot, shot + "@2"}, 0},
        {{nowhere}, 1},
        {{shot + "@9"}, 1},
    };
    for (const shot_case& c : cases) {
        SexyAppBase::ResetExitStatus();
        CallLog log;
        RecorderApp app(log);
        app.mArguments = {"--headless", "--frames", "3", "--root", folder.mRoot.string()};
        for (const std::string& s : c.screenshots)
            app.mArguments.insert(app.mArguments.end(), {"--screenshot", s});
        ASSERT_TRUE(app.Init());
        app.Start();
        EXPECT_EQ(SexyAppBase::GetExitStatus(), c.status) << c.screenshots[0];
    }
    SexyAppBase::ResetExitStatus();
}
