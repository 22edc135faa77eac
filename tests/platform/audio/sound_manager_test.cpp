/*
 * Follows sound effects from loading to output: the manager decodes an Ogg file from the data
 * source under a numeric id and hands out instances, whose Play starts a voice in the mixer. Time
 * passes only by rendering, so tests reach a point before or after a sound's end by rendering
 * parts of the tone's length. An instance played with auto-release is left to the manager, which
 * frees it in Update once it has ended; the others are deleted by the test. Levels of the decoded
 * tone are compared with some tolerance, as Vorbis is lossy.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/Mixer.h"
#include "platform/files/PakInterface.h"
#include "platform/audio/SoundInstance.h"
#include "platform/audio/SoundManager.h"
#include "tests/platform/audio_fixtures.h"
#include "tests/platform/shifting_source.h"
#include "tools/soundgen/sound_synth.h"

using audio_fixtures::peak;
using audio_fixtures::render;
using Sexy::Mixer;
using Sexy::SoundInstance;
using Sexy::SoundManager;

namespace {

constexpr int kToneFrames = Mixer::kRate / 10;   // the fixture tone lasts 0.1 s

// A manager over its own mixer, with "snd/tone.ogg" (0.1 s of 440 Hz at half scale) in a
// counting data source.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tone = soundgen::encode_ogg(soundgen::tone(440.0, 0.1, Mixer::kRate, 0.5), 1, Mixer::kRate);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // tone.
        ASSERT_FALSE(tone.empty());
        source.files["snd/tone.ogg"] = tone;
    }

    std::vector<uint8_t> tone;
    audio_fixtures::CountingSource source;
    // Declared before the manager and so destroyed after it, since the manager still silences its
    // voices in the mixer when it goes.
    Mixer mixer;
    SoundManager manager{mixer};
};

} // namespace

TEST_F(SoundManagerTest, LoadsBaseNamePlusOggThroughTheDataSource) {
    ASSERT_TRUE(manager.LoadSound(3, "snd/tone"));
    ASSERT_EQ(source.opened, std::vector<std::string>{"snd/tone.ogg"});
    EXPECT_GT(source.reads, 0);
    EXPECT_EQ(source.closes, 1);
    EXPECT_EQ(source.open_count(), 0u) << "decoded whole at load, the file is closed";

    SoundInstance* instance = manager.GetSoundInstance(3);
    ASSERT_NE(instance, nullptr);
    instance->Play(false, false);
    const int level = peak(render(mixer, kToneFrames));
    EXPECT_NEAR(level, 0.5 * 32767, 0.05 * 32767) << "the decoded tone keeps its level";
    // Played without auto-release, so it remains the caller's to delete.
    delete instance;
}

TEST_F(SoundManagerTest, FailedLoadsGiveFalseAndNoInstance) {
    source.files["snd/noise.ogg"] = std::vector<uint8_t>(4000, 0x4F);
    source.files["snd/cut.ogg"] = std::vector<uint8_t>(tone.begin(), tone.begin() + 40);
    struct load_case { unsigned int id; const char* name; };
    // Id 256 names a good file, so it is the id that gets refused. The last name already has its
    // extension and would become "snd/tone.ogg.ogg", which does not exist.
    const load_case cases[] = {{4, "snd/missing"}, {5, "snd/noise"}, {6, "snd/cut"}, {256, "snd/tone"}, {7, "snd/tone.ogg"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(manager.LoadSound(c.id, c.name)) << c.name;
        EXPECT_EQ(manager.GetSoundInstance(c.id), nullptr) << c.name;
    }
    EXPECT_EQ(source.open_count(), 0u) << "every opened file is closed again";
    EXPECT_EQ(manager.GetInstanceCount(), 0u);
}

TEST_F(SoundManagerTest, PlayLoopStopAndRestartFollowTheRenderedFrames) {
    ASSERT_TRUE(manager.LoadSound(1, "snd/tone"));
    std::unique_ptr<SoundInstance> instance(manager.GetSoundInstance(1));
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->IsPlaying());

    ASSERT_TRUE(instance->Play(false, false));
    // Stops 64 frames short of the end, and the next render goes 64 past it.
    render(mixer, kToneFrames - 64);
    EXPECT_TRUE(instance->IsPlaying());
    render(mixer, 128);
    EXPECT_FALSE(instance->IsPlaying()) << "a one-shot ends with its data";

    ASSERT_TRUE(instance->Play(false, false));
    render(mixer, kToneFrames / 2);
    ASSERT_TRUE(instance->Play(false, false));
    // Counted from the first Play this is 64 frames past the end, but from the second one only a
    // little over half the tone.
    render(mixer, kToneFrames / 2 + 64);
    EXPECT_TRUE(instance->IsPlaying()) << "a second Play starts over";
    EXPECT_EQ(mixer.GetPlayingVoiceCount(), 1) << "and does not add a voice";

    ASSERT_TRUE(instance->Play(true, false));
    render(mixer, 3 * kToneFrames);
    EXPECT_TRUE(instance->IsPlaying()) << "a loop plays past its length";
    instance->Stop();
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(peak(render(mixer, 64)), 0);
}

TEST_F(SoundManagerTest, AutoReleasedInstanceOutlivesReleaseSound) {
    ASSERT_TRUE(manager.LoadSound(9, "snd/tone"));
    SoundInstance* instance = manager.GetSoundInstance(9);
    ASSERT_NE(instance, nullptr);
    // At volume 0 the instance is silent but not finished, so Update must go by the voice's
    // progress and not by its level.
    instance->SetVolume(0.0);
    // From here the instance belongs to the manager. The test does not touch the pointer again,
    // because an Update may free it.
    instance->Play(false, true);
    // Empties the id while the voice is still playing. The instance must keep the decoded data
    // until it ends.
    manager.ReleaseSound(9);
    EXPECT_EQ(manager.GetSoundInstance(9), nullptr);

    manager.Update();
    EXPECT_EQ(manager.GetInstanceCount(), 1u) << "still playing its silent start";
    EXPECT_EQ(peak(render(mixer, kToneFrames / 2)), 0);
    manager.Update();
    EXPECT_EQ(manager.GetInstanceCount(), 1u);
    // Brings the total to one and a half lengths of the tone, so the next Update finds the voice
    // ended.
    render(mixer, kToneFrames);
    manager.Update();
    EXPECT_EQ(manager.GetInstanceCount(), 0u) << "freed once the sample has run out";

    ASSERT_TRUE(manager.LoadSound(9, "snd/tone"));
    std::unique_ptr<SoundInstance> again(manager.GetSoundInstance(9));
    ASSERT_NE(again, nullptr);
    again->Play(false, false);
    EXPECT_GT(peak(render(mixer, kToneFrames / 2)), 0);
}

TEST_F(SoundManagerTest, PlaySampleCopiesAddUp) {
    ASSERT_TRUE(manager.LoadSound(2, "snd/tone"));
    // Half volume leaves room for the sum: one copy peaks near a quarter of full scale and two
    // near a half, so the limiter stays out of the exact comparison.
    manager.SetVolume(0.5);
    manager.PlaySample(2);
    const auto once = render(mixer, kToneFrames);
    manager.PlaySample(2);
    // Both copies start before the next render and so line up frame by frame.
    manager.PlaySample(2);
    const auto twice = render(mixer, kToneFrames);
    ASSERT_GT(peak(once), 0);
    for (size_t i = 0; i < once.size(); ++i)
        ASSERT_EQ(twice[i], 2 * once[i]) << i;

    manager.PlaySample(77);
    EXPECT_EQ(mixer.GetPlayingVoiceCount(), 0) << "an empty id plays nothing";
}

TEST_F(SoundManagerTest, InstanceVolumeTimesSfxVolume) {
    ASSERT_TRUE(manager.LoadSound(2, "snd/tone"));
    std::unique_ptr<SoundInstance> instance(manager.GetSoundInstance(2));
    instance->Play(false, false);
    const auto full = render(mixer, kToneFrames);

    instance->SetVolume(0.5);
    manager.SetVolume(0.5);
    EXPECT_DOUBLE_EQ(instance->GetVolume(), 0.5);
    EXPECT_DOUBLE_EQ(manager.GetVolume(), 0.5);
    instance->Play(false, false);
    const auto quarter = render(mixer, kToneFrames);
    // 0.5 x 0.5 leaves a quarter of each sample, give or take 1 for rounding.
    for (size_t i = 0; i < full.size(); ++i)
        ASSERT_NEAR(quarter[i], full[i] / 4.0, 1.0) << i;
}

TEST_F(SoundManagerTest, ManagerGoneBeforeTheInstancesItHandedOut) {
    ASSERT_TRUE(manager.LoadSound(0, "snd/tone"));
    // Declared outside the block so that it outlives the local manager.
    std::unique_ptr<SoundInstance> kept;
    {
        SoundManager local(mixer);
        ASSERT_TRUE(local.LoadSound(0, "snd/tone"));
        kept.reset(local.GetSoundInstance(0));
        kept->Play(true, false);
        // A loop never ends by itself, so Update would not free this auto-released instance. The
        // manager's destructor has to deal with it.
        local.GetSoundInstance(0)->Play(true, true);
        EXPECT_EQ(mixer.GetPlayingVoiceCount(), 2);
    }
    EXPECT_EQ(mixer.GetPlayingVoiceCount(), 0) << "the manager silences what it handed out";
    // An instance whose manager is gone must refuse to play, and deleting it at the end of the
    // test must still work.
    EXPECT_FALSE(kept->Play(false, false));
    EXPECT_FALSE(kept->IsPlaying());
}

TEST(SoundManager, DecodesACodedOggFromTheArchiveThroughTheInstalledSource) {
    constexpr int kShift = 0x5A;
    std::vector<uint8_t> coded = soundgen::encode_ogg(soundgen::tone(440.0, 0.1, Mixer::kRate, 0.5), 1, Mixer::kRate);
    for (uint8_t& byte : coded)
        byte = uint8_t(byte - kShift);
    ASSERT_TRUE(Sexy::GetPakInterface()->AddPakData(Sexy::PakInterface::WritePak({{"snd/coded.ogg", coded}}, 0x21)));
    {
        test::ShiftingSource decoding(kShift);
        Sexy::SetDataSource(&decoding);
        Mixer mixer;
        SoundManager manager(mixer);
        // The name has a backslash where the archive entry has a slash, and the two must still
        // match.
        const bool loaded = manager.LoadSound(12, "snd\\coded");
        // The installed source is global. Taking it out before the assertion means that a failure,
        // which returns at once, leaves no pointer to the destroyed object.
        Sexy::SetDataSource(nullptr);
        ASSERT_TRUE(loaded);
        // Plays with no source installed, which works because the sound was decoded whole at load.
        manager.PlaySample(12);
        EXPECT_NEAR(peak(render(mixer, kToneFrames)), 0.5 * 32767, 0.05 * 32767);
    }
    // The archives belong to a shared interface and would otherwise stay visible to later tests.
    Sexy::GetPakInterface()->ClearPaks();
}
