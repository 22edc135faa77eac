/*
 * Drives the options screen from button press to result and compares the places where a setting
 * can live: the widgets, the game's working copy from get_options(), the stored profile behind
 * user(0), and the platform's own mode and volumes. start_with comes first because it replaces
 * m_app, so backend switches are set after it. Button 2 then opens the screen and fills the copy
 * from the profile, and boxes and sliders change that copy. Apply (525) and OK (524) carry the
 * copy into the profile, while cancel (511) leaves the profile as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shell/screens_fixtures.h"

using screens_fixtures::player;
using screens_fixtures::screens_test;

namespace {

// The two volumes differ, so a mix-up between effects and music would show. Both 0.5 and 0.25 are
// exact in binary, which lets the slider values be compared as doubles after passing through a
// float.
const char ann_settings[] =
    "fullscreen=\"1\" use_3d=\"0\" custom_cur=\"1\" simple_cur=\"0\" disable_tutorial=\"1\" sfx_volume=\"0.5\" "
    "mus_volume=\"0.25\" sound_muted=\"0\"";

} // namespace

TEST_F(screens_test, OpeningTheOptionsShowsThePlayersSettingsAndChangesNothing) {
    start_with({{"Ann", ann_settings}}, 0);
    EXPECT_TRUE(game()->options_button_depress(2));
    EXPECT_EQ(ui()->get_group(), 5);
    // A reference to the game's own copy, so later reads through it see later changes.
    const Sexy::game::options_copy& o = game()->get_options();
    EXPECT_TRUE(o.fullscreen);
    EXPECT_FALSE(o.use_3d);
    EXPECT_TRUE(o.custom_cur);
    EXPECT_FALSE(o.simple_cur);
    EXPECT_TRUE(o.disable_tutorial);
    EXPECT_FLOAT_EQ(o.sfx_volume, 0.5f);
    EXPECT_FLOAT_EQ(o.mus_volume, 0.25f);
    EXPECT_FALSE(o.sound_muted);
    EXPECT_TRUE(box(24)->IsChecked());
    EXPECT_FALSE(box(73000)->IsChecked());
    EXPECT_TRUE(box(73002)->IsChecked());
    EXPECT_FALSE(box(80003)->IsChecked());
    EXPECT_TRUE(box(80001)->IsChecked());
    // Box 5026 has the opposite sense to its setting: sound_muted 0 shows as checked, and
    // unchecking it sets sound_muted to true.
    EXPECT_TRUE(box(5026)->IsChecked());
    EXPECT_DOUBLE_EQ(slider(25)->GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(slider(26)->GetValue(), 0.25);
    EXPECT_EQ(one_button_box(), "") << "the sync's check boxes refuse nothing";
    // The result tells whether the id was handled as an options button: 2 gives true, 3 gives
    // false.
    EXPECT_FALSE(game()->options_button_depress(3));
}

TEST_F(screens_test, TheCheckBoxesRefuseWhatThisComputerCannotDo) {
    struct refusal_case {
        const char* what;
        int id;
        bool on;
        bool supported, recommended, forced;   // 3D supported and recommended; full screen forced
        const char* box;                       // the message, "" none
        bool ends_checked;
    };
    // Two kinds of message appear here. "No 3D" and "No window" undo the change, while "Weak 3D"
    // is a warning that leaves the box checked. Switching 3D off or full screen on brings no
    // message, whatever the flags in these rows.
    const refusal_case cases[] = {
        {"3D on, unsupported", 73000, true, false, false, false, "No 3D", false},
        {"3D on, not recommended", 73000, true, true, false, false, "Weak 3D", true},
        {"3D on, recommended", 73000, true, true, true, false, "", true},
        {"3D off", 73000, false, false, false, false, "", false},
        {"full screen on", 24, true, false, false, false, "", true},
        {"full screen on, forced", 24, true, false, false, true, "", true},
        {"full screen off", 24, false, false, false, false, "", false},
        {"full screen off, forced", 24, false, false, false, true, "No window", true},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.what);
        start_with({{"Ann", "fullscreen=\"0\" use_3d=\"0\""}}, 0);
        // start_with has just built a new application, so the backend is fetched again in each
        // pass, and its abilities are set before the box is touched.
        Sexy::HeadlessBackend* backend = m_app->GetHeadlessBackend();
        backend->m3DSupported = c.supported;
        backend->m3DRecommended = c.recommended;
        m_app->mForceFullscreen = c.forced;
        game()->options_button_depress(2);
        // The second argument makes the box report the change to its listener; without that report
        // the game could not object.
        box(c.id)->SetChecked(c.on, true);
        EXPECT_EQ(one_button_box(), c.box);
        EXPECT_EQ(box(c.id)->IsChecked(), c.ends_checked);
        const Sexy::game::options_copy& o = game()->get_options();
        // The copy has to follow the box after a refusal too: in the "No 3D" row both end false,
        // in the "No window" row both end true.
        EXPECT_EQ(c.id == 24 ? o.fullscreen : o.use_3d, c.ends_checked);
        // An empty expected message starts with the terminating zero, so rows without a message
        // skip the closing step.
        if (*c.box) {
            close_box();
            EXPECT_EQ(ui()->get_group(), 5) << "the options again once the box closes";
        }
    }
}

TEST_F(screens_test, TheOtherCheckBoxesChangeTheCopyAndTheTutorialBoxThePlayer) {
    start_with({{"Ann", ann_settings}}, 0);
    game()->options_button_depress(2);
    box(73002)->SetChecked(false, true);
    box(80003)->SetChecked(true, true);
    box(80001)->SetChecked(false, true);
    box(5026)->SetChecked(false, true);
    const Sexy::game::options_copy& o = game()->get_options();
    EXPECT_FALSE(o.custom_cur);
    EXPECT_TRUE(o.simple_cur);
    EXPECT_FALSE(o.disable_tutorial);
    EXPECT_TRUE(o.sound_muted);
    EXPECT_TRUE(user(0)->custom_cur) << "nothing reaches the profile before OK";
    EXPECT_TRUE(user(0)->disable_tutorial);

    // Box 25004 belongs to the tutorial overlay, not to the options group, and bypasses the copy:
    // no Apply or OK follows before the profile is read.
    box(25004)->SetChecked(false, true);
    EXPECT_FALSE(user(0)->disable_tutorial) << "the tutorial's own box writes the profile at once";
    box(25004)->SetChecked(true, true);
    EXPECT_TRUE(user(0)->disable_tutorial);
}

TEST_F(screens_test, TheEffectsSliderPlaysItsTestSoundOnBigMovesAndEveryTenthMillisecond) {
    struct sound_case {
        float stored;
        double value;
        uint32_t ticks;
        bool plays;
    };
    // Distance counts in both directions: moves of 0.1 and 0.15 are too small, 0.2 and 1.0 are
    // enough. The move from 0.5 to 0.6 is silent at 1001 but plays at 1000, a multiple of ten.
    const sound_case cases[] = {
        {0.5f, 0.6, 1001, false}, {0.5f, 0.4, 1001, false}, {0.5f, 0.6, 1000, true},
        {0.5f, 0.7, 1001, true},  {0.5f, 0.3, 1001, true},  {0.5f, 0.5, 1003, false},
        {1.0f, 0.0, 1007, true},  {0.0f, 0.15, 1009, false},
    };
    for (const sound_case& c : cases)
        EXPECT_EQ(Sexy::game::is_test_sound_due(c.stored, c.value, c.ticks), c.plays)
            << c.stored << " to " << c.value << " at " << c.ticks;
}

TEST_F(screens_test, OpeningClicksOnceAndTheEffectsSliderTestsItsVolumeOnTheMixer) {
    start_with({{"Ann", ann_settings}}, 0);
    // The click plays at most once a frame, so a frame passes first; a click already made during
    // start-up could otherwise hide the one counted below.
    m_app->RunFrames(1);
    const int before = clicks_played();
    game()->options_button_depress(2);
    EXPECT_EQ(clicks_played(), before + 1) << "six boxes set, one click in the frame";
    const Sexy::game::options_copy opened = game()->get_options();
    EXPECT_EQ(opened.fullscreen, user(0)->fullscreen);
    EXPECT_EQ(opened.disable_tutorial, user(0)->disable_tutorial);

    struct move_case {
        double value;
        uint32_t clock;   // the tick count of the move
        int played;
    };
    // Each move is measured from the one before, not from the profile's 0.5. 0.5 to 0.6 at 5003 is
    // small and silent; 0.6 to 0.7 plays because 6000 is a multiple of ten; 0.7 to 0.9 is big
    // enough by itself; 0.9 to 0.8 is silent, although 0.8 lies 0.3 from the stored value.
    const move_case moves[] = {{0.6, 5003, 0}, {0.7, 6000, 1}, {0.9, 7001, 1}, {0.8, 8007, 0}};
    for (const move_case& m : moves) {
        m_app->RunFrames(1);   // a new frame: the click may play again
        m_app->GetHeadlessBackend()->SetClock(m.clock);
        const int played = clicks_played();
        game()->SliderValueChanged(25, m.value);
        EXPECT_EQ(clicks_played() - played, m.played) << m.value << " at " << m.clock;
    }
}

TEST_F(screens_test, TheSlidersPreviewTheirVolumeUnlessThePlayerIsMuted) {
    struct volume_case {
        const char* settings;
        double music, sfx;               // the slider moves
        double heard_music, heard_sfx;   // what the platform's mixer then plays at
    };
    // Effects have a floor in the mixer that music lacks: a slider at 0.01 is heard at 0.05, and
    // muting gives 0.0 for music but 0.05 for effects.
    const volume_case cases[] = {
        {"sound_muted=\"0\"", 0.8, 0.7, 0.8, 0.7},
        {"sound_muted=\"0\"", 0.0, 0.01, 0.0, 0.05},
        {"sound_muted=\"1\"", 0.8, 0.7, 0.0, 0.05},
    };
    for (const volume_case& c : cases) {
        SCOPED_TRACE(c.settings);
        start_with({{"Ann", c.settings}}, 0);
        game()->options_button_depress(2);
        game()->SliderValueChanged(26, c.music);
        game()->SliderValueChanged(25, c.sfx);
        EXPECT_NEAR(m_app->GetMixer()->GetMusicVolume(), c.heard_music, 1e-6);
        EXPECT_NEAR(m_app->GetMixer()->GetSfxVolume(), c.heard_sfx, 1e-6);
        // The copy keeps what the player chose, not what is heard: 0.01 stays 0.01 despite the
        // floor, and 0.8 stays 0.8 while muted.
        EXPECT_FLOAT_EQ(game()->get_options().mus_volume, float(c.music));
        EXPECT_FLOAT_EQ(game()->get_options().sfx_volume, float(c.sfx));
    }
}

TEST_F(screens_test, CancelRestoresTheStoredVolumesOkAndApplyKeepTheNewOnes) {
    start_with({{"Ann", ann_settings}}, 0);
    game()->options_button_depress(2);
    game()->SliderValueChanged(26, 0.9);
    game()->SliderValueChanged(25, 0.8);
    // Slider moves were already audible as a preview, so cancelling has to set the platform's
    // volumes back from the profile, here to 0.25 and 0.5.
    game()->options_button_depress(511);
    EXPECT_NEAR(m_app->GetMusicVolume(), 0.25, 1e-6);
    EXPECT_NEAR(m_app->GetSfxVolume(), 0.5, 1e-6);
    EXPECT_FLOAT_EQ(user(0)->mus_volume, 0.25f);
    EXPECT_FLOAT_EQ(game()->get_options().mus_volume, 0.9f) << "the copy keeps the moves until the next opening";
    EXPECT_EQ(ui()->get_group(), 0);

    // Apply writes the copy and stays; OK writes it and returns.
    game()->options_button_depress(2);
    // Opening refills the copy from the profile, which drops the 0.9 left over from the cancelled
    // visit.
    EXPECT_FLOAT_EQ(game()->get_options().mus_volume, 0.25f);
    game()->SliderValueChanged(26, 0.75);
    box(24)->SetChecked(false, true);
    // Apply also switches the window mode at once: the profile began with full screen on, and
    // unchecking box 24 alone had not yet changed it.
    game()->options_button_depress(525);
    EXPECT_FLOAT_EQ(user(0)->mus_volume, 0.75f);
    EXPECT_FALSE(user(0)->fullscreen);
    EXPECT_TRUE(m_app->mIsWindowed);
    EXPECT_EQ(ui()->get_group(), 5);
    game()->SliderValueChanged(25, 0.6);
    box(24)->SetChecked(true, true);
    game()->options_button_depress(524);
    EXPECT_FLOAT_EQ(user(0)->sfx_volume, 0.6f);
    EXPECT_TRUE(user(0)->fullscreen);
    EXPECT_FALSE(m_app->mIsWindowed) << "the platform really went full screen";
    EXPECT_NEAR(m_app->GetMixer()->GetSfxVolume(), 0.6, 1e-6);
    EXPECT_EQ(ui()->get_group(), 0);
}

TEST_F(screens_test, FromTheInGameMenuTheOptionsReturnToItOverTheBoard) {
    start_with({{"Ann", ann_settings}}, 0);
    enter(2);
    // The board's group is shown beforehand so that its hiding, and its return after OK, can be
    // observed.
    ui()->set_group_visible(1, true);
    // Button 12 opens the same screen as button 2, but leaving it leads back to group 2 instead of
    // the main menu's group 0.
    game()->options_button_depress(12);
    EXPECT_EQ(ui()->get_group(), 5);
    EXPECT_TRUE(ui()->get_group_info(1)->hiding) << "the board hides behind the options";
    game()->options_button_depress(524);
    EXPECT_EQ(ui()->get_group(), 2);
    EXPECT_FALSE(ui()->get_group_info(1)->hiding);
}

TEST_F(screens_test, FullScreenThatTheDisplayCannotShowIsRefusedAndTheProfileKeepsTheWindow) {
    start_with({{"Ann", "fullscreen=\"0\""}}, 0);
    // The box itself accepts the tick, since full screen is not known to fail until the switch is
    // tried. The refusal therefore comes with Apply, and the profile, the copy and the box must
    // all fall back to the window.
    m_app->GetHeadlessBackend()->mFullscreenWorks = false;
    game()->options_button_depress(2);
    box(24)->SetChecked(true, true);
    game()->options_button_depress(525);
    EXPECT_TRUE(m_app->mIsWindowed);
    EXPECT_EQ(one_button_box(), "No full screen");
    EXPECT_FALSE(user(0)->fullscreen);
    EXPECT_FALSE(game()->get_options().fullscreen);
    EXPECT_FALSE(box(24)->IsChecked());
    close_box();
    EXPECT_EQ(ui()->get_group(), 5);
}

TEST_F(screens_test, AWindowModeChangeWhileTheOptionsAreOpenShowsInTheCheckBox) {
    start_with({{"Ann", "fullscreen=\"0\""}}, 0);
    game()->options_button_depress(2);
    m_app->RunFrames(1);
    EXPECT_FALSE(box(24)->IsChecked());
    // The mode changes here without a click on box 24. After a frame the box, the copy and the
    // profile agree with it, and the profile does so without Apply or OK.
    m_app->SwitchScreenMode(false, false);
    m_app->RunFrames(1);
    EXPECT_TRUE(box(24)->IsChecked());
    EXPECT_TRUE(user(0)->fullscreen);
    EXPECT_TRUE(game()->get_options().fullscreen);
}

TEST_F(screens_test, StoredVolumesOutsideTheirRangeAndAnUnknownCurrentPlayerOpenWithSaneValues) {
    // Values are brought into 0 to 1: -0.5 becomes 0, 1.7 becomes 1 and nan becomes 0. A NaN fails
    // ordered comparisons, so testing for below 0 or above 1 would not catch it. Index 7 with two
    // players falls back to player 0.
    start_with({{"Ann", "sfx_volume=\"-0.5\" mus_volume=\"1.7\""}, {"Bob", "sfx_volume=\"nan\" mus_volume=\"0.5\""}},
               7);
    EXPECT_EQ(profiles()->get_current_user_index(), 0);
    EXPECT_NE(log().find("Current profile root/last_user 7 in "), std::string::npos) << log();
    EXPECT_NE(log().find("Profile volume root/user_0/sfx_volume -0.5"), std::string::npos) << log();
    EXPECT_NE(log().find("Profile volume root/user_0/mus_volume 1.7"), std::string::npos) << log();
    // Searched without its value, because the printed form of a NaN depends on the C library.
    EXPECT_NE(log().find("Profile volume root/user_1/sfx_volume"), std::string::npos) << log();
    game()->options_button_depress(2);
    EXPECT_FLOAT_EQ(game()->get_options().sfx_volume, 0.0f);
    EXPECT_FLOAT_EQ(game()->get_options().mus_volume, 1.0f);
    EXPECT_DOUBLE_EQ(slider(25)->GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(slider(26)->GetValue(), 1.0);
    // Bob is not the current player, so the correction does not wait for a profile to be chosen.
    EXPECT_FLOAT_EQ(user(1)->sfx_volume, 0.0f);
}
