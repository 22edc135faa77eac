#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/resources/resource_registry.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundInstance.h"
#include "platform/audio/SoundManager.h"
#include "shell/app/app.h"
#include "shell/profiles/profile_manager.h"
#include "shell/profiles/user_profile.h"
#include "tests/foundation/resource_fixtures.h"
#include "tests/platform/audio_fixtures.h"
#include "tools/soundgen/sound_synth.h"

using audio_fixtures::peak;
using audio_fixtures::render;
using resource_fixtures::sound_entry;

namespace {

constexpr int rate = Sexy::Mixer::kRate;
constexpr double tone_level = 0.2;               // peak of the generated tones, of full scale
constexpr int tone_frames = rate / 10;           // they last 0.1 s

// The application's sound services on the real platform: a headless application whose sound
// manager and mixer play generated Ogg tones that the resource registry loaded as sounds 4
// (once per frame) and 9 (no limit). Without a profile manager there is no current player.
class app_sound_test : public resource_fixtures::installation_test {
protected:
    void SetUp() override {
        installation_test::SetUp();
        write_tone("snd/low", 330.0);
        write_tone("snd/high", 660.0);
        m_app->set_resource_registry(
            open({{"init", {sound_entry("snd/low", 4), sound_entry("snd/high", 9, "play_inf_per_frame=\"1\"")}}})
                .release());
        registry().precache_group("root/init");
        ASSERT_NE(registry().get_sound_instance(4), nullptr);
        ASSERT_NE(registry().get_sound_instance(9), nullptr);
    }

    void write_tone(const std::string& base_name, double frequency) {
        ASSERT_TRUE(soundgen::write_ogg(m_root / (base_name + ".ogg"),
                                        soundgen::tone(frequency, 0.1, rate, tone_level, {0.001, 0.001}), 1, rate));
    }
    // A current player with these settings, the way the options screen leaves them.
    user_profile& add_player() {
        write_text("profiles/user.xml", "<?xml version=\"1.0\"?>\n<root user_qty=\"0\" last_user=\"0\"/>\n");
        auto* profiles = new profile_manager(m_app.get(), (m_root / "profiles/user.xml").c_str(),
                                             "./content/artifact.xml", 1.0f, 1.0f);
        m_app->set_profile_manager(profiles);
        profiles->add_user("Ada", "content/level/level_000.xml");
        profiles->select_user(0, false);
        return *profiles->get_user(0);
    }

    resource_registry& registry() { return *m_app->get_resource_registry(); }
    Sexy::Mixer& mixer() { return *m_app->GetMixer(); }
    // The next `frames` frames the mixer plays, as one number: their loudest sample.
    int next_peak(int frames = tone_frames / 2) { return peak(render(mixer(), frames)); }
};

} // namespace

// Every call of a case comes in one displayed frame; the voices are counted after it.
TEST_F(app_sound_test, PlaySoundStartsOneVoicePerCopyWithinTheLimitsOfTheFrameAndThePlayer) {
    enum player_kind { no_player, player, muted_player };
    struct play_case {
        const char* name;
        player_kind who;
        double sfx_volume;
        int id, extra_repeats, calls;
        int voices;
        double level;        // the loudest sample, in tone peaks
    };
    const play_case cases[] = {
        {"once", no_player, 1.0, 4, 0, 1, 1, 1.0},
        {"two extra repeats sound together, three times as loud", no_player, 1.0, 4, 2, 1, 3, 3.0},
        {"the second start of a frame is blocked", no_player, 1.0, 4, 0, 2, 1, 1.0},
        {"a sound without a limit starts every time", no_player, 1.0, 9, 0, 2, 2, 2.0},
        {"at half the effects volume", no_player, 0.5, 4, 0, 1, 1, 0.5},
        {"without a player the effects volume is not tested", no_player, 0.0, 4, 0, 1, 1, 0.0},
        {"an id that holds no sound", no_player, 1.0, 5, 0, 1, 0, 0.0},
        {"a negative id", no_player, 1.0, -1, 0, 1, 0, 0.0},
        {"an id above 255", no_player, 1.0, 260, 0, 1, 0, 0.0},
        {"a player hears it", player, 1.0, 4, 1, 1, 2, 2.0},
        {"a player just above silent effects", player, 0.06, 4, 0, 1, 1, 0.06},
        {"silent effects for a player", player, 0.05, 4, 0, 1, 0, 0.0},
        {"a player who muted sounds", muted_player, 1.0, 4, 2, 1, 0, 0.0},
    };
    for (const play_case& c : cases) {
        if (c.who != no_player)
            add_player().sound_muted = c.who == muted_player;
        m_app->SetSfxVolume(c.sfx_volume);
        for (int call = 0; call < c.calls; ++call)
            m_app->play_sound(c.id, c.extra_repeats, false);
        EXPECT_EQ(mixer().GetPlayingVoiceCount(), c.voices) << c.name;
        EXPECT_NEAR(next_peak(), c.level * tone_level * 32767, 0.06 * tone_level * 32767 * (1 + c.level)) << c.name;
        // One-shot copies play on voices of their own: the id's instance stays idle.
        EXPECT_FALSE(m_app->is_sound_playing(c.id)) << c.name;
        TearDown();   // a fresh application for the next case
        SetUp();
    }
}

TEST_F(app_sound_test, AOncePerFrameSoundIsFreeAgainInTheNextFrame) {
    m_app->play_sound(4, 0, false);
    m_app->play_sound(4, 0, false);
    EXPECT_EQ(mixer().GetPlayingVoiceCount(), 1);
    registry().clear_sound_flags();   // the game widget starts a new frame
    m_app->play_sound(4, 0, false);
    EXPECT_EQ(mixer().GetPlayingVoiceCount(), 2);
    next_peak(tone_frames + 100);
    EXPECT_EQ(mixer().GetPlayingVoiceCount(), 0) << "both copies ran out";
}

// The way a group of the interface plays a looped sound: started, its volume ramped up and down
// frame by frame, stopped, and the playing test before and after.
TEST_F(app_sound_test, ALoopedSoundPlaysThroughItsInstanceFollowsItsVolumeAndStops) {
    EXPECT_FALSE(m_app->is_sound_playing(4));
    m_app->set_sound_volume(4, 0.0f);
    m_app->play_sound(4, 0, true);
    EXPECT_TRUE(m_app->is_sound_playing(4));
    EXPECT_EQ(next_peak(), 0) << "a ramp starts from silence";

    // Looping ignores the per-frame limit and never starts a second voice.
    m_app->play_sound(4, 0, true);
    m_app->play_sound(4, 0, true);
    EXPECT_EQ(mixer().GetPlayingVoiceCount(), 1);
    EXPECT_FALSE(registry().is_sound_blocked(4));

    const float ramp[] = {0.25f, 0.5f, 1.0f, 0.5f, 0.0f};
    for (float volume : ramp) {
        m_app->set_sound_volume(4, volume);
        next_peak(audio_fixtures::ramp_frames);   // the glide to the new volume
        EXPECT_NEAR(next_peak(tone_frames), volume * tone_level * 32767, 0.06 * tone_level * 32767) << volume;
    }
    EXPECT_TRUE(m_app->is_sound_playing(4)) << "still looping after five lengths of the tone";

    m_app->stop_sound(4);
    EXPECT_FALSE(m_app->is_sound_playing(4));
    EXPECT_EQ(mixer().GetPlayingVoiceCount(), 0);
    m_app->stop_sound(4);   // stopping what does not play is harmless
    m_app->set_sound_volume(4, 1.0f);
    m_app->play_sound(4, 0, true);
    EXPECT_NEAR(next_peak(), tone_level * 32767, 0.06 * tone_level * 32767) << "started again";

    // Ids without an instance do nothing anywhere.
    for (int id : {5, -1, 300}) {
        m_app->play_sound(id, 0, true);
        m_app->set_sound_volume(id, 1.0f);
        m_app->stop_sound(id);
        EXPECT_FALSE(m_app->is_sound_playing(id)) << id;
    }
    EXPECT_EQ(mixer().GetPlayingVoiceCount(), 1);
}

TEST_F(app_sound_test, AMutedPlayerStartsNoLoopButOneThatPlaysCanStillBeStopped) {
    m_app->play_sound(4, 0, true);
    add_player().sound_muted = true;
    m_app->play_sound(9, 0, true);
    EXPECT_FALSE(m_app->is_sound_playing(9));
    EXPECT_TRUE(m_app->is_sound_playing(4));
    m_app->stop_sound(4);
    EXPECT_FALSE(m_app->is_sound_playing(4));
}
