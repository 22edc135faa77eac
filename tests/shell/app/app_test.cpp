/*
 * Builds an application on a test installation and checks it through its getters, its log and the
 * calls its headless backend recorded. Construction reads the configuration, so sizes, volumes and
 * error lines can be tested right after start; Init opens the window, and RunFrames moves on what
 * is spread over frames, such as music fades. Tests that need several runs call TearDown between
 * them, while the installation folder and its files stay. The tick source and the shell recorder
 * live outside the application, so the tests that replace them also reset them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "foundation/resources/text_registry.h"
#include "platform/audio/MusicInterface.h"
#include "shell/app/app.h"
#include "shell/profiles/profile_manager.h"
#include "tests/shell/shell_fixtures.h"

using shell_fixtures::installation;
using fixtures::log_capture;
using shell_fixtures::program_start;
using shell_fixtures::wav_file;

namespace {

// An application built on a plain installation, with its own log; headless.
class app_test : public ::testing::Test {
protected:
    // Replaces the start-up configuration with one whose root has these attributes.
    void configure(const std::string& attributes) {
        // The attributes go into the element as they stand, so they must be well-formed XML. The
        // new file takes effect at the next start, not in an application that already runs.
        m_folder.write("content/game_app.xml", "<?xml version=\"1.0\"?>\n<root " + attributes + "/>\n");
    }
    // The order matters: the command line and the coding flag must be in place before the
    // application is constructed, and the log must already be capturing, because the constructor
    // writes configuration errors. The fixture keeps ownership; the returned pointer is valid
    // until m_app is reset.
    Sexy::app* start() {
        m_start = std::make_unique<program_start>(
            m_folder.path(), std::vector<std::string>{"--headless", "--root", m_folder.path()});
        set_coding_flag(1);   // as WinMain leaves it for a plain installation
        m_log = std::make_unique<log_capture>();
        m_app = std::make_unique<Sexy::app>();
        return m_app.get();
    }
    // Releases in the reverse order of start, so the application can still log and use its
    // start-up state while it is destroyed. Tests also call this themselves; the run after the
    // test body then finds empty pointers and does nothing.
    void TearDown() override {
        m_app.reset();
        m_log.reset();
        m_start.reset();
    }

    // Declared first and therefore destroyed last. It outlives the restarts within a test, so a
    // file written in one round is still there in the next.
    installation m_folder{false};
    std::unique_ptr<program_start> m_start;
    std::unique_ptr<log_capture> m_log;
    std::unique_ptr<Sexy::app> m_app;
};

} // namespace

TEST_F(app_test, HandsTheConfigurationToThePlatformAndOpensTheWindowWithIt) {
    Sexy::app* application = start();
    ASSERT_TRUE(application->is_config_ok());
    EXPECT_EQ(application->mProdName, "Velmora Test");
    EXPECT_EQ(application->mTitle, "Velmora Test");
    EXPECT_EQ(application->mProductVersion, "1.2");
    EXPECT_EQ(application->mRegKey, "VelmoraTest");
    EXPECT_EQ(application->mFullscreenBits, 16);
    EXPECT_TRUE(application->mDebugKeysEnabled);
    EXPECT_FALSE(application->mAutoEnable3D);
    EXPECT_TRUE(application->mSmoothUpdates);
    EXPECT_TRUE(application->mAllowExtendedChars);
    EXPECT_FLOAT_EQ(application->get_default_sfx_volume(), 0.5f);
    EXPECT_FLOAT_EQ(application->get_default_music_volume(), 0.25f);
    EXPECT_STREQ(application->get_text_registry()->get_text("ID_TXT_NEW_PLAYER"), "Player");

    ASSERT_TRUE(application->Init());
    Sexy::HeadlessBackend* backend = application->GetHeadlessBackend();
    ASSERT_NE(backend, nullptr);
    ASSERT_FALSE(backend->mTitles.empty());
    EXPECT_EQ(backend->mTitles.front(), "Velmora Test");
    EXPECT_EQ(application->GetScreenImage().GetWidth(), 800);
    EXPECT_EQ(application->GetScreenImage().GetHeight(), 600);
    EXPECT_TRUE(backend->mMessageBoxes.empty());
}

TEST_F(app_test, AVolumeBelowOnePercentOrMissingIsFullVolume) {
    struct volume_case {
        const char* attribute;   // of "root/ini_sound_volume"
        float volume;
    };
    // The limit itself is kept: 0.01 stays 0.01, while 0.005 and -2 fall below it and become 1.
    // The music volume is not configured in any row, so it must be 1 throughout.
    const volume_case cases[] = {
        {"", 1.0f}, {"ini_sound_volume=\"0.005\"", 1.0f}, {"ini_sound_volume=\"0.01\"", 0.01f},
        {"ini_sound_volume=\"0.75\"", 0.75f}, {"ini_sound_volume=\"-2\"", 1.0f},
    };
    for (const auto& c : cases) {
        configure(std::string("mWidth=\"640\" mHeight=\"480\" ") + c.attribute);
        EXPECT_FLOAT_EQ(start()->get_default_sfx_volume(), c.volume) << c.attribute;
        EXPECT_FLOAT_EQ(m_app->get_default_music_volume(), 1.0f) << c.attribute;
        TearDown();
    }
}

// A side no display could show would have the screen allocated from it: it is replaced too.
TEST_F(app_test, AMissingNonPositiveOrHugeWindowSizeIsReplacedWithAnErrorLine) {
    struct size_case {
        const char* attributes;
        int width, height;
        std::vector<std::string> lines;
    };
    // The two sides are judged separately: 2147483647 x 600 keeps its height and gets only a new
    // width. A missing side is reported as 0, and a number too large for an int as 2147483647. The
    // last row shows that 8192 x 4320 is still accepted.
    const size_case cases[] = {
        {"mHeight=\"-5\"", 1024, 768,
         {"ERROR: Main config: root/mWidth is 0, not a window size; 1024 is used\n",
          "ERROR: Main config: root/mHeight is -5, not a window size; 768 is used\n"}},
        {"mWidth=\"2147483647\" mHeight=\"600\"", 1024, 600,
         {"ERROR: Main config: root/mWidth is 2147483647, not a window size; 1024 is used\n"}},
        {"mWidth=\"800\" mHeight=\"100000000000000000000\"", 800, 768,
         {"ERROR: Main config: root/mHeight is 2147483647, not a window size; 768 is used\n"}},
        {"mWidth=\"100000\" mHeight=\"100000\"", 1024, 768,
         {"ERROR: Main config: root/mWidth is 100000, not a window size; 1024 is used\n",
          "ERROR: Main config: root/mHeight is 100000, not a window size; 768 is used\n"}},
        {"mWidth=\"8192\" mHeight=\"4320\"", 8192, 4320, {}},
    };
    for (const size_case& c : cases) {
        configure(std::string("mProdName=\"Sized\" ") + c.attributes);
        Sexy::app* application = start();
        EXPECT_EQ(application->mWidth, c.width) << c.attributes;
        EXPECT_EQ(application->mHeight, c.height) << c.attributes;
        const std::string log = m_log->text();
        for (const std::string& line : c.lines)
            EXPECT_NE(log.find(line), std::string::npos) << c.attributes << "\n" << log;
        // With no expected lines the loop above checks nothing, so the accepted size needs its own
        // test that no complaint was logged.
        if (c.lines.empty()) {
            EXPECT_EQ(log.find("not a window size"), std::string::npos) << log;
        }
        TearDown();
    }
}

TEST_F(app_test, AnUnparsableConfigurationShowsThePopupAndTheHookNeverLoads) {
    // Unlike the files configure writes, this one has no XML declaration, and that is enough for
    // it to be refused.
    m_folder.write("content/game_app.xml", "<root mWidth=\"800\"/>");
    Sexy::app* application = start();
    EXPECT_FALSE(application->is_config_ok());
    EXPECT_EQ(get_coding_flag(), 0);   // the constructor tried the other coding too

    Sexy::HeadlessBackend* backend = application->GetHeadlessBackend();
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->mMessageBoxes.size(), 1u);
    EXPECT_EQ(backend->mMessageBoxes[0].mText, "Can't open main config: content/game_app.xml Invalid working directory ?");

    // The texts are still read, and the program runs on with an empty window.
    EXPECT_NE(application->get_text_registry(), nullptr);
    // The loading hook writes to the log when it runs, so an unchanged log after Init and five
    // frames shows that it did not.
    const std::string logged = m_log->text();
    ASSERT_TRUE(application->Init());
    EXPECT_EQ(application->RunFrames(5), 5);
    EXPECT_EQ(m_log->text(), logged);
}

TEST_F(app_test, TheGameClockAdvancesBySpeedTimesSteps) {
    Sexy::app* application = start();
    EXPECT_FLOAT_EQ(application->get_game_time(), 60000.0f);
    struct step_case {
        float speed, steps;
        float dt, time;   // after the step
    };
    // The rows build on each other, because the clock carries over: 60000 + 1 = 60001, + 2 x 3 =
    // 60007, + 1.667, then + 0.5 x 4 = 60010.667. Speed 0 leaves it standing. Floats of this size
    // lie about 0.004 apart, hence the tolerance of 0.002, half that distance.
    const step_case cases[] = {
        {1.0f, 1.0f, 1.0f, 60001.0f},
        {2.0f, 3.0f, 6.0f, 60007.0f},
        {1.0f, 1.6666666f, 1.6666666f, 60008.6666666f},
        {0.5f, 4.0f, 2.0f, 60010.6666666f},
        {0.0f, 5.0f, 0.0f, 60010.6666666f},
    };
    for (const auto& c : cases) {
        application->set_game_speed(c.speed);
        application->update_game_time(c.steps);
        EXPECT_FLOAT_EQ(application->get_game_dt(), c.dt) << c.speed << " x " << c.steps;
        EXPECT_NEAR(application->get_game_time(), c.time, 0.002f) << c.speed << " x " << c.steps;
    }
    application->set_game_time(123.5f);
    application->update_game_time(0.0f);
    EXPECT_FLOAT_EQ(application->get_game_time(), 123.5f);
}

TEST_F(app_test, TheRealDtIsTheFrameBeforeTheLastAcrossTheCounterWrapAndNeverLongerThanTenSteps) {
    Sexy::app* application = start();
    // The tick count read by each clock step, and the real dt that step reports: the distance
    // between the two readings before it.
    struct tick_case {
        uint32_t tick;
        float dt;
    };
    // Each step reports the gap between the two ticks before its own. The third row gets
    // 0x00000008 - 0xFFFFFFF0, which is 24 ms in unsigned arithmetic. The fifth sees 0x18 twice, a
    // gap of zero, and falls back to 1/60. The sixth sees 0x200 - 0x18 = 488 ms, cut to 0.1 s.
    const tick_case cases[] = {
        {0xFFFFFFF0u, 1.0f / 60.0f},   // no reading yet
        {0x00000008u, 1.0f / 60.0f},   // one reading only
        {0x00000018u, 0.024f},         // across the wrap
        {0x00000018u, 0.016f},
        {0x00000200u, 1.0f / 60.0f},   // two steps at the same tick
        {0x00000210u, 0.1f},           // 488 ms, longer than the loop ever catches up
        {0x00000220u, 0.016f},
    };
    uint32_t tick = 0;
    // The lambda refers to the local tick, so it must be removed before the test returns. The loop
    // uses EXPECT, not ASSERT, so that a failed row cannot skip the reset below.
    win::set_tick_source([&tick] { return tick; });
    for (const auto& c : cases) {
        tick = c.tick;
        application->update_game_time(1.0f);
        EXPECT_FLOAT_EQ(application->get_real_dt(), c.dt) << std::hex << c.tick;
    }
    win::set_tick_source({});
}

TEST_F(app_test, PlayMusicFadesTheOldTrackOutAndTheNewOneInUnderANewId) {
    m_folder.write("music/a.wav", wav_file(44100));
    m_folder.write("music/b.wav", wav_file(44100));
    Sexy::app* application = start();
    ASSERT_TRUE(application->Init());
    Sexy::MusicInterface* music = application->mMusicInterface;
    ASSERT_NE(music, nullptr);
    EXPECT_STREQ(application->get_music_track(), "");

    application->play_music("music/a.wav");
    EXPECT_EQ(application->get_music_track_id(), 1);
    EXPECT_STREQ(application->get_music_track(), "music/a.wav");
    application->RunFrames(5);   // 100 frames a second: one update step each
    // Five steps reach 0.01, so a fade-in gains 0.002 a step; the second track reaches 0.012 after
    // six.
    EXPECT_NEAR(music->GetFade(1), 0.01, 1e-9);

    // The current track, no name and an empty one change nothing.
    for (const char* same : {"music/a.wav", "", static_cast<const char*>(nullptr)}) {
        // Neither the id nor the fade may change: a restarted track would get a new id or begin
        // again from silence.
        application->play_music(same);
        EXPECT_EQ(application->get_music_track_id(), 1);
    }
    EXPECT_NEAR(music->GetFade(1), 0.01, 1e-9);

    application->play_music("music/b.wav");
    EXPECT_EQ(application->get_music_track_id(), 2);
    EXPECT_STREQ(application->get_music_track(), "music/b.wav");
    application->RunFrames(6);
    EXPECT_FALSE(music->IsPlaying(1));   // faded to silence and stopped
    EXPECT_TRUE(music->IsPlaying(2));
    EXPECT_NEAR(music->GetFade(2), 0.012, 1e-9);
}

TEST_F(app_test, ServicesWithoutTheLoadedObjectsDoNothingAndFocusChangesAreSafe) {
    Sexy::app* application = start();
    ASSERT_TRUE(application->Init());
    Sexy::HeadlessBackend* backend = application->GetHeadlessBackend();
    application->play_sound(3, 2, false);
    application->play_sound(4, 0, true);
    application->stop_sound(4);
    application->set_sound_volume(4, 0.5f);
    EXPECT_FALSE(application->is_sound_playing(4));
    application->set_cursor_set(1);
    application->apply_cursors();
    EXPECT_EQ(application->get_cursor_set(), 1);
    EXPECT_EQ(application->start_particle_effect(nullptr, 0.0f, 0.0f, true), nullptr);
    EXPECT_EQ(application->get_game(), nullptr);

    // A frame follows each focus change so that the application handles it before the next one
    // comes.
    backend->LoseFocus();
    application->RunFrames(1);
    backend->GainFocus();
    application->RunFrames(1);
    EXPECT_TRUE(application->HasFocus());
    for (const auto& call : backend->mAudioCalls)
        EXPECT_NE(call.mCall, Sexy::Backend::AudioCall::PlaySample);
    EXPECT_TRUE(backend->mCursorImages.empty());
}

TEST_F(app_test, TheExitOpensPlayUrlOnlyWhenTheInstallationHasOne) {
    // The round without the page must come first, because play.url stays in the folder once
    // written.
    for (bool has_page : {false, true}) {
        if (has_page)
            m_folder.write("play.url", "[InternetShortcut]\nURL=https://example.org/velmora\n");
        start();
        ASSERT_TRUE(m_app->Init());
        std::vector<std::string> opened;
        win::set_shell_open_recorder([&opened](const std::string& target) { opened.push_back(target); });
        // Destroying the application is what opens the page, so the recorder is installed just
        // before and removed before the list it fills goes out of scope.
        m_app.reset();
        win::set_shell_open_recorder({});
        EXPECT_EQ(opened, has_page ? std::vector<std::string>{"https://example.org/velmora"}
                                   : std::vector<std::string>{})
            << has_page;
        TearDown();
    }
}

TEST_F(app_test, AMusicFileThatDoesNotLoadIsLoggedAndEveryTrackedByteIsFreed) {
    // Read before start, so that what the constructor allocates is counted as well. The log and
    // the start-up state are still alive at the comparison; only the application has gone.
    const uint32_t before = allocated_bytes;
    start();
    ASSERT_TRUE(m_app->Init());
    m_app->play_music("music/none.ogg");
    EXPECT_EQ(m_app->get_music_track_id(), 1);
    EXPECT_NE(m_log->text().find("ERROR: Can't load music: music/none.ogg\n"), std::string::npos);
    m_app.reset();
    EXPECT_EQ(allocated_bytes, before);
}

// A profile manager handed in before loading is the one the run uses (and frees): the loading
// hook makes none of its own.
TEST_F(app_test, AProfileManagerHandedInBeforeLoadingIsTheOneUsed) {
    Sexy::app* application = start();
    ASSERT_TRUE(application->is_config_ok());
    const std::string profiles = m_folder.path() + "/handed.xml";
    // The application takes ownership, so the test must not delete it.
    auto* handed = new profile_manager(application, profiles.c_str(), nullptr, 1.0f, 1.0f);
    application->set_profile_manager(handed);
    ASSERT_TRUE(application->Init());
    application->RunFrames(3);
    // Without this check the pointer comparison below would also pass if loading had not been
    // reached.
    EXPECT_NE(m_log->text().find("creating profile manager"), std::string::npos) << "the hook ran";
    EXPECT_EQ(application->get_profile_manager(), handed);
}
