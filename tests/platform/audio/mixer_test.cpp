/*
 * Checks the mixer by rendering short blocks and comparing the sample values that come out.
 * Samples of one constant value make sums and volumes exact, and a stream that counts its frames
 * shows by its value which frame was played. Rendered blocks are interleaved stereo: frame i has
 * its left sample at 2 * i and its right one at 2 * i + 1. Sounds move on only as frames are
 * rendered, so the order and length of the render calls decide what a check sees. The last test
 * renders on a second thread and checks just the final voice count.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/audio/Mixer.h"
#include "tests/platform/audio_fixtures.h"

using Sexy::Mixer;
using audio_fixtures::render;

namespace {

// Leaves the channel count at the type's default, which the tests treat as mono. A rate of 0 or a
// length of 0 makes a sample that PlaySound is expected to refuse.
std::shared_ptr<Mixer::Sample> constant_sample(int16_t value, size_t frames, int rate = Mixer::kRate) {
    auto sample = std::make_shared<Mixer::Sample>();
    sample->mRate = rate;
    sample->mPcm.assign(frames, value);
    return sample;
}

// A stream that counts up from `first` by one per frame (mono) and knows how often it was rewound.
class counting_stream : public Sexy::MusicStream {
public:
    counting_stream(int first, int frames) : m_first(first), m_frames(frames) {}
    int GetRate() const override { return Mixer::kRate; }
    int GetChannels() const override { return 1; }
    int Read(int16_t* out, int frames) override {
        // Gives a short count at the end of the data: with 2000 frames and the position at 1900, a
        // request for 256 yields 100, and the next one 0.
        const int n = std::min(frames, m_frames - m_pos);
        for (int i = 0; i < n; ++i)
            out[i] = int16_t(m_first + m_pos++);
        return n;
    }
    bool Seek(int64_t frame) override {
        ++*m_seeks;
        // The clamp keeps the position within 0..m_frames, so the count in Read cannot go
        // negative. Seeking to m_frames itself is allowed and leaves nothing to read.
        m_pos = int(std::clamp<int64_t>(frame, 0, m_frames));
        return true;
    }
    // Shared, so that a test can copy the pointer before it moves the stream into the mixer and
    // still read the count afterwards.
    std::shared_ptr<int> m_seeks = std::make_shared<int>(0);

private:
    int m_first, m_frames, m_pos = 0;
};

} // namespace

// Sums up to the limiter's ceiling pass as they are; louder ones are held at the ceiling.
TEST(Mixer, VoicesSumAndStayUnderTheCeiling) {
    struct sum_case { int16_t a, b; int16_t expected; };
    // 14000 + 14000 = 28000 has to pass untouched, so the ceiling cannot lie below that. 20000 +
    // 20000 = 40000 does not fit into 16 bits and must be held at the ceiling, not wrapped.
    const sum_case cases[] = {{8000, 8000, 16000}, {14000, 14000, 28000}, {20000, 20000, Mixer::kCeiling},
                              {-20000, -20000, -Mixer::kCeiling}, {12000, -2000, 10000}};
    for (const auto& c : cases) {
        // Each case needs its own mixer: only 4 of the 100 frames are rendered, so voices of the
        // case before would still be sounding.
        Mixer mixer;
        mixer.PlaySound(constant_sample(c.a, 100), 1.0, false);
        mixer.PlaySound(constant_sample(c.b, 100), 1.0, false);
        const auto out = render(mixer, 4);
        for (int16_t s : out)
            EXPECT_EQ(s, c.expected) << c.a << " + " << c.b;
    }
}

TEST(Mixer, EffectiveVolumeIsVoiceTimesSfxVolume) {
    struct volume_case { double voice, sfx; int16_t expected; };
    // 8000 x 0.5 x 0.5 = 2000. The last two rows are out of range: a voice volume of 2.0 must act
    // as 1.0, and an sfx volume of -1.0 as 0.
    const volume_case cases[] = {{0.5, 0.5, 2000}, {1.0, 0.25, 2000}, {0.0, 1.0, 0}, {2.0, 1.0, 8000}, {0.5, -1.0, 0}};
    for (const auto& c : cases) {
        Mixer mixer;
        mixer.SetSfxVolume(c.sfx);
        mixer.PlaySound(constant_sample(8000, 100), c.voice, false);
        EXPECT_EQ(render(mixer, 1)[0], c.expected) << c.voice << " x " << c.sfx;
    }
    Mixer mixer;
    const auto voice = mixer.PlaySound(constant_sample(8000, 1000), 1.0, false);
    mixer.SetSoundVolume(voice, 0.5);
    EXPECT_EQ(render(mixer, audio_fixtures::ramp_frames).back(), 4000) << "a volume change reaches the playing voice";
}

// A volume change glides over a few milliseconds instead of jumping in one sample; the music
// volume and a stream's fade glide the same way.
TEST(Mixer, VolumeChangesGlideWithoutAStep) {
    Mixer mixer;
    const auto voice = mixer.PlaySound(constant_sample(20000, 10000), 1.0, false);
    EXPECT_EQ(render(mixer, 1)[0], 20000) << "a voice starts at its volume";
    mixer.SetSoundVolume(voice, 0.0);
    const auto gliding = render(mixer, audio_fixtures::ramp_frames);
    // Compares left samples of neighbouring frames. With at most 100 per frame, the way from above
    // 19000 down to 0 takes at least 190 steps.
    for (size_t i = 2; i < gliding.size(); i += 2)
        EXPECT_LE(gliding[i - 2] - gliding[i], 100) << "frame " << i / 2;
    // The loop starts with the second frame, so the drop from the block before into this one is
    // checked here.
    EXPECT_GT(gliding[0], 19000);
    EXPECT_EQ(gliding.back(), 0);

    auto source = std::make_unique<counting_stream>(0, 100000);
    const auto stream = mixer.AddStream(std::move(source));
    mixer.PlayStream(stream, true);
    mixer.SetStreamFade(stream, 1.0);
    // Lets the fade reach 1.0 first, so that the next block shows the music volume's glide alone.
    render(mixer, audio_fixtures::ramp_frames);
    mixer.SetMusicVolume(0.0);
    const auto fading = render(mixer, audio_fixtures::ramp_frames);
    // The stream's own value is well above 0 by now, so a 0 here would mean that the volume had
    // jumped.
    EXPECT_GT(fading[0], 0);
    EXPECT_EQ(fading.back(), 0) << "the music is silent once the glide is over";
}

// The limiter holds a pile-up under the ceiling, and lets go over its release time.
TEST(Mixer, TheLimiterHoldsAPileUpAndRecovers) {
    Mixer mixer;
    // Four voices of 16000 and the one of 8000 add up to 72000. The four last 1000 frames, just
    // the length of the first render, so the second block holds the 8000 alone.
    for (int v = 0; v < 4; ++v)
        mixer.PlaySound(constant_sample(16000, 1000), 1.0, false);
    mixer.PlaySound(constant_sample(8000, 100000), 1.0, false);
    const auto loud = render(mixer, 1000);
    EXPECT_LE(audio_fixtures::peak(loud), Mixer::kCeiling);
    EXPECT_GE(audio_fixtures::peak(loud), Mixer::kCeiling - 1);
    // The remaining voice needs no limiting by itself: whatever is missing from 8000 at the start
    // is gain still held down by the pile-up. The 10 extra frames put the last sample past the
    // release time.
    const auto after = render(mixer, int(Mixer::kReleaseSeconds * Mixer::kRate) + 10);
    EXPECT_LT(after[0], 8000) << "the gain comes back gradually";
    EXPECT_EQ(after.back(), 8000) << "and in full";
}

TEST(Mixer, OneShotEndsAfterItsLengthLoopAndStopBehave) {
    Mixer mixer;
    const auto once = mixer.PlaySound(constant_sample(1000, 300), 1.0, false);
    const auto looped = mixer.PlaySound(constant_sample(10, 300), 1.0, true);
    auto out = render(mixer, 299);
    EXPECT_TRUE(mixer.IsSoundPlaying(once));
    // One frame of the one-shot is left after 299 of 300, so this block has 1000 + 10 in its first
    // frame and the loop's 10 in its second, at index 2.
    out = render(mixer, 2);
    EXPECT_EQ(out[0], 1010) << "the last frame of the one-shot";
    EXPECT_EQ(out[2], 10) << "only the loop after the end";
    EXPECT_FALSE(mixer.IsSoundPlaying(once));
    // 299 + 2 + 1000 frames put the 300-frame loop into its fifth pass.
    render(mixer, 1000);
    EXPECT_TRUE(mixer.IsSoundPlaying(looped));
    mixer.StopSound(looped);
    EXPECT_FALSE(mixer.IsSoundPlaying(looped));
    EXPECT_EQ(audio_fixtures::peak(render(mixer, 10)), 0);
}

TEST(Mixer, ResamplesLinearlyAndKeepsStereoChannels) {
    Mixer mixer;
    auto ramp = std::make_shared<Mixer::Sample>();
    // At half the mixer's rate, output frame i reads source position i / 2: frame 1 lies between 0
    // and 1000 and gives 500. Frame 5 lies halfway between 2000 and the silence after the end,
    // which gives 1000.
    ramp->mRate = Mixer::kRate / 2;
    ramp->mPcm = {0, 1000, 2000};
    const auto voice = mixer.PlaySound(ramp, 1.0, false);
    const auto out = render(mixer, 6);
    const int16_t expected[] = {0, 500, 1000, 1500, 2000, 1000};   // the tail fades to silence
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(out[2 * i], expected[i]) << i;
        EXPECT_EQ(out[2 * i + 1], expected[i]) << "mono on both sides, frame " << i;
    }
    EXPECT_FALSE(mixer.IsSoundPlaying(voice)) << "three frames at half rate last six output frames";

    auto stereo = std::make_shared<Mixer::Sample>();
    stereo->mChannels = 2;
    stereo->mPcm = {100, -200, 300, -400};
    mixer.PlaySound(stereo, 1.0, false);
    const auto lr = render(mixer, 2);
    EXPECT_EQ(lr, (std::vector<int16_t>{100, -200, 300, -400}));
}

TEST(Mixer, SixtyFourVoicesAtMostAndBadSamplesRefused) {
    Mixer mixer;
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        ASSERT_NE(mixer.PlaySound(constant_sample(1, 10), 1.0, false), 0u) << i;
    // With every voice taken, a new sound is turned away with id 0, and no older one is cut off
    // for it.
    EXPECT_EQ(mixer.PlaySound(constant_sample(1, 10), 1.0, false), 0u);
    render(mixer, 10);
    EXPECT_EQ(mixer.GetPlayingVoiceCount(), 0);
    EXPECT_NE(mixer.PlaySound(constant_sample(1, 10), 1.0, false), 0u) << "ended voices are reused";

    // Voices are free again at this point, so the refusals below come from the samples themselves.
    auto bad_channels = constant_sample(1, 10);
    bad_channels->mChannels = 3;
    EXPECT_EQ(mixer.PlaySound(bad_channels, 1.0, false), 0u);
    EXPECT_EQ(mixer.PlaySound(constant_sample(1, 0), 1.0, false), 0u);
    EXPECT_EQ(mixer.PlaySound(constant_sample(1, 10, 0), 1.0, false), 0u);
    EXPECT_EQ(mixer.PlaySound(nullptr, 1.0, false), 0u);
}

TEST(Mixer, VoiceKeepsItsSampleAliveAndStaleIdsDoNothing) {
    Mixer mixer;
    auto sample = constant_sample(500, 50);
    std::weak_ptr<const Mixer::Sample> watch = sample;
    // The move gives up the test's own reference, so from here the weak pointer shows whether the
    // mixer still holds the sample.
    const auto voice = mixer.PlaySound(std::move(sample), 1.0, false);
    EXPECT_EQ(render(mixer, 1)[0], 500) << "the voice owns a reference of its own";
    render(mixer, 100);
    EXPECT_FALSE(watch.expired()) << "freed on the main thread, not while mixing";
    mixer.ReleaseIdleVoices();
    EXPECT_TRUE(watch.expired());

    const auto next = mixer.PlaySound(constant_sample(7, 50), 1.0, false);
    ASSERT_NE(next, voice);
    mixer.StopSound(voice);
    mixer.SetSoundVolume(voice, 0.0);
    EXPECT_TRUE(mixer.IsSoundPlaying(next)) << "an old id never reaches the voice that reused its slot";
    EXPECT_EQ(render(mixer, 1)[0], 7);
}

TEST(Mixer, StreamsPlayAtFadeTimesMusicVolumeAndLoopOrEnd) {
    Mixer mixer;
    auto source = std::make_unique<counting_stream>(1000, 2000);
    const auto seeks = source->m_seeks;
    const auto stream = mixer.AddStream(std::move(source));
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(render(mixer, 1)[0], 0) << "added streams wait for PlayStream";
    mixer.PlayStream(stream, false);
    EXPECT_EQ(render(mixer, 1)[0], 0) << "fade starts at 0";
    mixer.SetStreamFade(stream, 0.5);
    mixer.SetMusicVolume(0.5);
    const int glide = audio_fixtures::ramp_frames;
    EXPECT_EQ(render(mixer, glide).back(), (1000 + glide) / 4) << "the frame's value x 0.5 x 0.5, once glided there";
    mixer.SetMusicVolume(1.0);
    mixer.SetStreamFade(stream, 1.0);
    EXPECT_EQ(render(mixer, glide).back(), 1000 + 2 * glide);
    // 1 + 2 * glide frames have been played since PlayStream, the first of them at fade 0. This
    // render goes one frame past the 2000, which is where the source comes up short.
    render(mixer, 2000 - 2 * glide);
    EXPECT_FALSE(mixer.IsStreamPlaying(stream)) << "a non-looping stream ends with its data";

    ASSERT_TRUE(mixer.SeekStream(stream, 0));
    mixer.PlayStream(stream, true);
    auto out = render(mixer, 2001);
    EXPECT_EQ(out[2 * 1999], 2999);
    EXPECT_EQ(out[2 * 2000], 1000) << "a looping stream starts over";
    EXPECT_TRUE(mixer.IsStreamPlaying(stream));
    // One seek is the SeekStream above, the other the loop's return to the start. PlayStream is
    // expected to make none.
    EXPECT_EQ(*seeks, 2);

    mixer.RemoveStream(stream);
    EXPECT_FALSE(mixer.IsStreamPlaying(stream));
    EXPECT_EQ(audio_fixtures::peak(render(mixer, 10)), 0);
}

TEST(Mixer, RenderOnAnotherThreadWhileTheMainThreadPlays) {
    Mixer mixer;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<int16_t> out(512);
        while (!done)
            mixer.Render(out.data(), 256);
    });
    auto sample = constant_sample(100, 64);
    // Loops from i = 2, 4, 8 and so on are not stopped here, so they fill the mixer. PlaySound is
    // then expected to give 0, and the calls after it must cope with that id.
    for (int i = 0; i < 2000; ++i) {
        const auto voice = mixer.PlaySound(sample, 0.5, i % 2 == 0);
        mixer.SetSoundVolume(voice, 0.25);
        if (i % 3 == 0)
            mixer.StopSound(voice);
        mixer.ReleaseIdleVoices();
    }
    done = true;
    // The thread uses the mixer and the flag by reference, so it has to be joined before either
    // goes out of scope.
    audio.join();
    mixer.StopAllSounds();
    EXPECT_EQ(mixer.GetPlayingVoiceCount(), 0);
}
