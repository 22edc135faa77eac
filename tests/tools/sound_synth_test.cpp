/*
 * Checks the sound generators by measuring the samples they return. Exact counts and equality pin
 * down length and repeatability, zero crossings give the pitch, a single-bin transform gives the
 * strength of a band, and root mean square levels show decay and filtering. One test also sends
 * signals through an Ogg file and the platform's reader, then compares them with the originals.
 * The helpers keep no state, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <filesystem>

#include "platform/audio/OggReader.h"
#include "tests/platform/temp_folder.h"
#include "tools/soundgen/sound_synth.h"

namespace {

// A file that can't be opened gives an empty result and leaves rate and channels as the caller set
// them. Read counts frames, not samples, hence the multiplication by channels; the chunk holds
// 4096 frames of at most two channels.
std::vector<int16_t> decode_file(const std::string& path, int& rate, int& channels) {
    auto reader = Sexy::OggReader::OpenFile(path);
    if (!reader)
        return {};
    rate = reader->GetRate();
    channels = reader->GetChannels();
    std::vector<int16_t> pcm;
    std::vector<int16_t> chunk(4096 * 2);
    while (int frames = reader->Read(chunk.data(), 4096))
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + frames * channels);
    return pcm;
}

} // namespace

TEST(SoundSynth, WritesDeterministicOggThatDecodesToTheSameShape) {
    test::TempFolder folder;
    const std::vector<float> mono = soundgen::tone(440.0, 0.25, 22050, 0.5);
    const std::vector<float> stereo = soundgen::chord_loop({{220.0, 330.0}, {247.0}}, 0.5, 44100, 0.8);
    // 0.25 s at 22050 Hz is 5512.5 frames, and the half is rounded up. For the chord loop, 0.5 s
    // is the length of the whole loop, not of each of its two chords, and each frame holds two
    // samples.
    ASSERT_EQ(mono.size(), 5513u);
    ASSERT_EQ(stereo.size(), 2u * 22050u);
    // An Ogg stream carries a serial number, so equal bytes also require that number to be the
    // same on each call.
    EXPECT_EQ(soundgen::encode_ogg(stereo, 2, 44100), soundgen::encode_ogg(stereo, 2, 44100));

    struct write_case { const std::vector<float>* signal; int channels; int rate; };
    const write_case cases[] = {{&mono, 1, 22050}, {&stereo, 2, 44100}};
    for (const auto& c : cases) {
        // Both cases write to the same path. The reader of the first is destroyed when decode_file
        // returns, before the second write replaces the file.
        const std::string path = (folder / "out.ogg").string();
        ASSERT_TRUE(soundgen::write_ogg(path, *c.signal, c.channels, c.rate));
        int rate = 0, channels = 0;
        const std::vector<int16_t> pcm = decode_file(path, rate, channels);
        EXPECT_EQ(rate, c.rate);
        EXPECT_EQ(channels, c.channels);
        // This has to stop the test on a mismatch, because the loop below uses the decoded index
        // on the original signal.
        ASSERT_EQ(pcm.size(), c.signal->size()) << "every frame, no padding";
        double error = 0.0;
        for (size_t i = 0; i < pcm.size(); ++i)
            error = std::max(error, std::abs(pcm[i] / 32768.0 - (*c.signal)[i]));
        // The coding is lossy, so samples are compared within 0.05 of full scale, about 1638 of
        // the 32768 steps.
        EXPECT_LT(error, 0.05);
    }
}

TEST(SoundSynth, RefusesBadArgumentsAndUnwritableFiles) {
    const std::vector<float> three = {0.1f, 0.2f, 0.3f};
    EXPECT_TRUE(soundgen::encode_ogg(three, 2, 44100).empty()) << "half a stereo frame";
    // Three samples make one whole frame of three channels, so here it is the channel count itself
    // that is refused.
    EXPECT_TRUE(soundgen::encode_ogg(three, 3, 44100).empty());
    EXPECT_TRUE(soundgen::encode_ogg(three, 1, 0).empty());
    // The signal, channel count and rate are valid here, which leaves the missing folder as the
    // reason for the false result.
    EXPECT_FALSE(soundgen::write_ogg("/nonexistent-folder/x.ogg", three, 1, 44100));
}

TEST(SoundSynth, ChordLoopJoinsWithoutAClickAndEnvelopesEndSilent) {
    const std::vector<float> loop = soundgen::chord_loop({{261.63, 329.63}, {196.0, 293.66}}, 1.0, 44100, 1.0);
    const size_t frames = loop.size() / 2;
    for (int c = 0; c < 2; ++c) {
        EXPECT_NEAR(loop[c], 0.0f, 1e-6) << "starts at silence";
        EXPECT_NEAR(loop[2 * (frames - 1) + c], 0.0f, 0.01) << "and returns to it before the restart";
    }
    const std::vector<float> note = soundgen::tone(1000.0, 0.1, 44100, 1.0, {0.01, 0.02});
    EXPECT_NEAR(note.front(), 0.0f, 1e-6);
    EXPECT_LT(std::abs(note.back()), 0.01f);
    const std::vector<float> noise = soundgen::noise_burst(0.05, 44100, 0.5, 0.01);
    EXPECT_EQ(noise, soundgen::noise_burst(0.05, 44100, 0.5, 0.01));
    // The last argument is the seed. The calls above leave it out, so this also requires the
    // default seed to give other noise than seed 2.
    EXPECT_NE(noise, soundgen::noise_burst(0.05, 44100, 0.5, 0.01, 2));
}

namespace {

// Zero crossings per second of the samples in [from, to), half of which is the pitch.
double crossing_rate(const std::vector<float>& s, size_t from, size_t to, int rate) {
    // Zero counts as positive, so a signal that touches zero from above and rises again adds no
    // crossing. A 1000 Hz tone changes sign twice a cycle and gives about 2000.
    int crossings = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f))
            ++crossings;
    return crossings * double(rate) / double(to - from);
}

// The signal's strength at one frequency (a single-bin Fourier transform), per sample.
double strength_at(const std::vector<float>& s, double frequency, int rate) {
    // Summing against both cosine and sine makes the result independent of phase. A steady sine of
    // amplitude A at this frequency gives about A / 2.
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        re += s[i] * std::cos(2.0 * std::numbers::pi * frequency * double(i) / rate);
        im += s[i] * std::sin(2.0 * std::numbers::pi * frequency * double(i) / rate);
    }
    return std::hypot(re, im) / double(s.size());
}

// The range must not be empty and must lie inside the signal, as neither is checked here.
double rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

} // namespace

TEST(SoundSynth, StrikesAndGlidesSoundAtTheirPitchAndDieAway) {
    // Twelve notes make an octave, so 81 is twice the 440 Hz of note 69, and note 60 is 440 *
    // 2^(-9/12) = 261.626 Hz.
    EXPECT_DOUBLE_EQ(soundgen::note_frequency(69), 440.0);
    EXPECT_DOUBLE_EQ(soundgen::note_frequency(81), 880.0);
    EXPECT_NEAR(soundgen::note_frequency(60), 261.626, 0.001);

    constexpr int rate = 44100;
    // One partial at the note, one that a stretched bell would put above half the rate: skipped.
    const std::vector<float> bell = soundgen::strike(1000.0, 0.5, rate, 0.8, {{1.0, 1.0, 0.1}, {30.0, 1.0, 0.1}});
    ASSERT_EQ(bell.size(), size_t(rate / 2));
    EXPECT_TRUE(std::all_of(bell.begin(), bell.end(), [](float v) { return std::isfinite(v); }));
    // Over 4410 samples one crossing more or less moves the rate by 10, so the tolerance allows
    // four. The second partial would lie at 30000 Hz, above the 22050 Hz limit, and would fold
    // back as extra crossings if it were not skipped.
    EXPECT_NEAR(crossing_rate(bell, 0, rate / 10, rate), 2000.0, 40.0);
    EXPECT_LT(rms(bell, bell.size() * 9 / 10, bell.size()), rms(bell, 0, bell.size() / 10) * 0.05) << "it dies away";
    EXPECT_NEAR(bell.back(), 0.0f, 1e-5);

    // A slide from 300 to 1200 Hz: heard at 300 at its start and at 1200 at its end.
    const std::vector<float> slide = soundgen::glide(300.0, 1200.0, 1.0, rate, 0.5, {0.001, 0.001});
    // The pitch grows by a constant ratio, 300 * 4^t, and each window is 0.02 s long, so its
    // middle lies 0.01 s from the end: about 304 Hz here and 1183 Hz below. One crossing in 882
    // samples is worth 25 Hz, which sets how tight the tolerances can be.
    EXPECT_NEAR(crossing_rate(slide, 0, rate / 50, rate) / 2.0, 300.0 * std::pow(4.0, 0.01), 30.0);
    EXPECT_NEAR(crossing_rate(slide, slide.size() - rate / 50, slide.size(), rate) / 2.0, 1200.0 * std::pow(4.0, -0.01), 60.0);
    // A decaying envelope falls to 1/e in its decay time after the attack.
    const std::vector<float> fading = soundgen::tone(200.0, 1.0, rate, 1.0, {0.0, 0.0, 0.2});
    // The windows start 7820 samples apart, not the full 8820 of 0.2 s, so the ratio comes out
    // near 0.41 rather than 0.37. Wider windows would bring the starts closer and use up the
    // tolerance.
    EXPECT_NEAR(rms(fading, rate / 5 - 1000, rate / 5 + 1000) / rms(fading, 0, 2000), std::exp(-0.2 / 0.2), 0.05);
}

TEST(SoundSynth, SweptNoiseSitsInItsBandAndFollowsItsSeed) {
    constexpr int rate = 44100;
    const std::vector<float> band = soundgen::swept_noise(0.5, rate, 0.5, 1000.0, 1000.0, 8.0, {0.01, 0.01}, 3);
    EXPECT_GT(strength_at(band, 1000.0, rate), 8.0 * strength_at(band, 6000.0, rate));
    EXPECT_GT(strength_at(band, 1000.0, rate), 8.0 * strength_at(band, 150.0, rate));
    EXPECT_EQ(band, soundgen::swept_noise(0.5, rate, 0.5, 1000.0, 1000.0, 8.0, {0.01, 0.01}, 3));
    EXPECT_NE(band, soundgen::swept_noise(0.5, rate, 0.5, 1000.0, 1000.0, 8.0, {0.01, 0.01}, 4));
    // A band edge at 0 Hz must still give a signal of full length; the size is all that is
    // compared.
    EXPECT_TRUE(soundgen::swept_noise(0.5, rate, 0.5, 0.0, 1000.0, 8.0).size() == band.size()) << "silent, not broken";
}

TEST(SoundSynth, ShimmerLoopsWithoutASeam) {
    const std::vector<float> loop = soundgen::shimmer_loop({523.25, 659.26, 2637.0}, 1.0, 44100, 0.6, 3);
    ASSERT_EQ(loop.size(), 44100u);
    float steepest = 0.0f;
    for (size_t i = 1; i < loop.size(); ++i)
        steepest = std::max(steepest, std::abs(loop[i] - loop[i - 1]));
    // Playing the loop again steps from the last sample to the first, so that step is held against
    // the steepest one inside.
    EXPECT_LE(std::abs(loop.front() - loop.back()), steepest) << "the seam is no steeper than any other step";
    EXPECT_NEAR(loop.front(), 0.0f, 1e-6);
}

TEST(SoundSynth, RoomFilterAndLevelShapeASignal) {
    constexpr int rate = 44100;
    // The room keeps the dry sound until its first echo arrives, then rings out to silence.
    const std::vector<float> dry = soundgen::tone(440.0, 0.2, rate, 0.5, {0.002, 0.02});
    std::vector<float> wet = dry;
    soundgen::add_room(wet, rate, 0.5, 0.3);
    ASSERT_EQ(wet.size(), dry.size() + size_t(0.3 * rate));
    // 0.0297 s is 1309 whole samples. Up to there the samples must match exactly, so the dry sound
    // has to pass at unchanged gain, and this delay must follow the shortest echo of add_room.
    const size_t first_echo = size_t(0.0297 * rate);
    EXPECT_TRUE(std::equal(dry.begin(), dry.begin() + first_echo, wet.begin()));
    EXPECT_GT(rms(wet, dry.size(), dry.size() + rate / 20), 0.001) << "a tail after the sound";
    EXPECT_EQ(wet.back(), 0.0f);

    // The low-pass keeps a low tone and takes most of a high one.
    struct filter_case {
        double frequency;
        double kept_at_least, kept_at_most;
    };
    for (const filter_case& c : {filter_case{150.0, 0.9, 1.01}, filter_case{10000.0, 0.0, 0.2}}) {
        std::vector<float> s = soundgen::tone(c.frequency, 0.2, rate, 0.5, {0.0, 0.0});
        // Measuring the second half skips the time the filter needs to settle, and dividing by the
        // level before it cancels the tone's own loudness.
        const double before = rms(s, s.size() / 2, s.size());
        soundgen::low_pass(s, rate, 1000.0);
        const double kept = rms(s, s.size() / 2, s.size()) / before;
        EXPECT_TRUE(kept >= c.kept_at_least && kept <= c.kept_at_most) << c.frequency << " Hz kept " << kept;
    }

    std::vector<float> level = {0.1f, -0.4f, 0.2f};
    // The peak is taken by magnitude: -0.4 sets the gain to 0.8 / 0.4 = 2, and the signs stay.
    soundgen::normalise(level, 0.8);
    EXPECT_EQ(level, (std::vector<float>{0.2f, -0.8f, 0.4f}));
    std::vector<float> silence(10, 0.0f);
    // Silence has a peak of 0, which can't be scaled up to 0.8; it must stay zero instead of
    // turning into NaN.
    soundgen::normalise(silence, 0.8);
    EXPECT_EQ(silence, std::vector<float>(10, 0.0f));
}
