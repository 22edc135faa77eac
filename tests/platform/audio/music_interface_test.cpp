/*
 * Tests music by driving two separate clocks: Update steps the fades, and rendering the mixer
 * moves the tracks along and lets level changes glide. Most tests write a WAV of one constant
 * value into a temporary folder, load it under an id, fade it in and read the level back from the
 * output, which should be the file's value x fade x music volume. A new fade is heard only after
 * both an update and a render, so the checks do them in that order. The last test takes the WAV
 * reader by itself, with the formats it accepts and the headers it refuses.
 */
#include <gtest/gtest.h>

#include "platform/audio/Mixer.h"
#include "platform/audio/MusicInterface.h"
#include "platform/audio/WavReader.h"
#include "tests/platform/audio_fixtures.h"
#include "tests/platform/temp_folder.h"
#include "tools/soundgen/sound_synth.h"

using audio_fixtures::make_wav;
using audio_fixtures::peak;
using audio_fixtures::render;
using audio_fixtures::wav_format;
using audio_fixtures::write_file;
using Sexy::Mixer;
using Sexy::MusicInterface;

namespace {

// Mono 16-bit samples of one value.
std::vector<int16_t> constant(int16_t value, size_t frames) {
    return std::vector<int16_t>(frames, value);
}

// A music interface over its own mixer, files in a fresh folder, and a counting data source
// that must never be asked for music.
class MusicInterfaceTest : public ::testing::Test {
protected:
    std::string wav(const std::string& name, const std::vector<int16_t>& samples, const wav_format& f = {}) {
        return write_file(folder / name, make_wav(samples, f));
    }
    // Runs `n` update steps.
    void update(int n) {
        for (int i = 0; i < n; ++i)
            music.Update();
    }
    // The left sample of the frame after a volume change has had its time to glide.
    int next_level() {
        // Each call plays ramp_frames + 1 frames, which tests that work out a track's position
        // have to count in.
        render(mixer, audio_fixtures::ramp_frames);
        return render(mixer, 1)[0];
    }

    // Members are destroyed in reverse order, so the music goes before the mixer it was built on,
    // and the folder last, after whatever may have had its files open.
    test::TempFolder folder;
    audio_fixtures::CountingSource source;
    Mixer mixer;
    MusicInterface music{mixer};
};

} // namespace

TEST_F(MusicInterfaceTest, FadeInStepsOncePerUpdateAndSoundsAtFadeTimesVolume) {
    ASSERT_TRUE(music.LoadMusic(1, wav("level.wav", constant(10000, Mixer::kRate))));
    music.SetVolume(0.5);
    // At 0.002 per update the fade takes 500 steps. The track runs from the first moment, though
    // still silent.
    music.FadeIn(1, 0, 0.002, true);
    EXPECT_TRUE(music.IsPlaying(1));
    EXPECT_EQ(music.GetFade(1), 0.0);
    EXPECT_EQ(next_level(), 0) << "from silence";

    render(mixer, 2000);
    EXPECT_EQ(music.GetFade(1), 0.0) << "frames without an update step change no fade";
    for (int k = 1; k <= 500; ++k) {
        music.Update();
        ASSERT_NEAR(music.GetFade(1), 0.002 * k, 1e-9) << k;
    }
    // Summing 0.002 in binary need not hit 1.0 exactly, hence the tolerance in the loop. This
    // check asks for the exact end value.
    EXPECT_EQ(music.GetFade(1), 1.0);
    EXPECT_EQ(next_level(), 5000) << "fade 1 x music volume 0.5";
    update(10);
    EXPECT_EQ(music.GetFade(1), 1.0);

    music.FadeOutAll(true, 0.002);
    // 250 steps of 0.002 bring the fade down to 0.5, and 10000 x 0.5 x 0.5 = 2500. The fade-out
    // leaves the music volume setting as it was.
    update(250);
    EXPECT_EQ(next_level(), 2500);
    EXPECT_EQ(music.GetVolume(), 0.5);
}

TEST_F(MusicInterfaceTest, FadeOutAllStopsOrKeepsTheTracks) {
    ASSERT_TRUE(music.LoadMusic(1, wav("a.wav", constant(10000, 4 * Mixer::kRate))));
    ASSERT_TRUE(music.LoadMusic(2, wav("b.wav", constant(4000, 4 * Mixer::kRate))));
    // Loaded but never faded in, to show that FadeOutAll leaves an idle track idle.
    ASSERT_TRUE(music.LoadMusic(3, wav("c.wav", constant(100, 4 * Mixer::kRate))));
    music.FadeIn(1, 0, 1.0, true);
    music.FadeIn(2, 0, 1.0, true);
    update(1);

    music.FadeOutAll(true, 0.002);
    // After 499 steps a fade of 0.002 is left, so both tracks must still run. Step 500 reaches 0
    // and stops them.
    update(499);
    EXPECT_TRUE(music.IsPlaying(1));
    EXPECT_TRUE(music.IsPlaying(2));
    update(1);
    EXPECT_FALSE(music.IsPlaying(1)) << "stopped once silent";
    EXPECT_FALSE(music.IsPlaying(2));
    EXPECT_FALSE(music.IsPlaying(3)) << "a track that was not playing is not started";
    EXPECT_EQ(peak(render(mixer, 10)), 0);

    music.FadeIn(1, 0, 1.0, true);
    update(1);
    music.FadeOutAll(false, 1.0);
    update(1);
    EXPECT_EQ(music.GetFade(1), 0.0) << "silent after one step";
    EXPECT_TRUE(music.IsPlaying(1)) << "and still playing";
    EXPECT_EQ(peak(render(mixer, 100)), 0);
    // Further updates at fade 0 must not stop a track that was faded out with false.
    update(100);
    EXPECT_TRUE(music.IsPlaying(1));
}

TEST_F(MusicInterfaceTest, FadeInRestartsFromTheStart) {
    std::vector<int16_t> ramp(3000);
    // Frame i holds 1000 + i, so a level at full fade tells the position in the track.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = int16_t(1000 + i);
    ASSERT_TRUE(music.LoadMusic(5, wav("ramp.wav", ramp)));
    music.FadeIn(5, 0, 1.0, true);
    update(1);
    render(mixer, 1000);
    EXPECT_EQ(next_level(), 2000 + audio_fixtures::ramp_frames);

    music.FadeOutAll(false, 1.0);
    update(1);
    // The silent track plays on here, so the FadeIn that follows has to rewind it and not just
    // raise its fade.
    render(mixer, 500);
    music.FadeIn(5, 0, 0.002, true);
    // Updates move the fade but not the position, so all 500 steps pass before the first frame is
    // played.
    update(500);
    EXPECT_EQ(next_level(), 1000 + audio_fixtures::ramp_frames) << "offset 0 is the first frame again";

    music.FadeOutAll(true, 1.0);
    update(1);
    ASSERT_FALSE(music.IsPlaying(5));
    music.FadeIn(5, 0, 1.0, true);
    update(1);
    EXPECT_EQ(next_level(), 1000 + audio_fixtures::ramp_frames) << "a track stopped by its fade-out opens again";
}

TEST_F(MusicInterfaceTest, TracksCrossFadeInTheMusicChannel) {
    ASSERT_TRUE(music.LoadMusic(1, wav("old.wav", constant(10000, Mixer::kRate))));
    ASSERT_TRUE(music.LoadMusic(2, wav("new.wav", constant(4000, Mixer::kRate))));
    music.FadeIn(1, 0, 1.0, true);
    update(1);
    // The fade-out has to come first: it takes in the tracks playing at that moment, and the new
    // one must not be among them.
    music.FadeOutAll(true, 0.002);
    music.FadeIn(2, 0, 0.002, true);
    update(250);
    EXPECT_EQ(next_level(), 7000) << "10000 x 0.5 + 4000 x 0.5";
    update(250);
    EXPECT_FALSE(music.IsPlaying(1));
    EXPECT_EQ(next_level(), 4000);
}

TEST_F(MusicInterfaceTest, OneShotTrackEndsAndLoopingTrackGoesOn) {
    ASSERT_TRUE(music.LoadMusic(1, wav("short.wav", constant(3000, 500))));
    music.FadeIn(1, 0, 1.0, false);
    update(1);
    // Leaves one of the 500 frames to play. The 2 rendered after the next check run past the end,
    // so the two checks stand on either side of it.
    render(mixer, 499);
    music.Update();
    EXPECT_TRUE(music.IsPlaying(1));
    render(mixer, 2);
    music.Update();
    EXPECT_FALSE(music.IsPlaying(1));

    // A track that ended by itself starts again without another LoadMusic.
    music.FadeIn(1, 0, 1.0, true);
    update(1);
    render(mixer, 5000);
    music.Update();
    EXPECT_TRUE(music.IsPlaying(1));
    EXPECT_EQ(next_level(), 3000);
    music.StopMusic(1);
    EXPECT_FALSE(music.IsPlaying(1));
    EXPECT_EQ(next_level(), 0);
}

TEST_F(MusicInterfaceTest, MusicIsOpenedFromDiskNeverThroughTheDataSource) {
    const std::string wav_path = wav("menu.wav", constant(10000, 1000));
    // The same path holds 10000 on disk and -5000 in the data source, so the level tells which of
    // them was read.
    source.files[wav_path] = make_wav(constant(-5000, 1000));
    const std::string ogg_path = (folder / "menu.ogg").string();
    ASSERT_TRUE(soundgen::write_ogg(ogg_path, soundgen::tone(440.0, 0.1, Mixer::kRate, 0.5), 1, Mixer::kRate));
    // These bytes are no Ogg stream, so a load that went through the data source would fail.
    source.files[ogg_path] = std::vector<uint8_t>(100, 0);

    ASSERT_TRUE(music.LoadMusic(1, wav_path));
    music.FadeIn(1, 0, 1.0, true);
    update(1);
    EXPECT_EQ(next_level(), 10000) << "the disk file's bytes, as they are";
    // Otherwise the constant 10000 of track 1 would add to the peak measured for the Ogg track.
    music.StopAllMusic();

    ASSERT_TRUE(music.LoadMusic(2, ogg_path));
    music.FadeIn(2, 0, 1.0, true);
    update(1);
    // A twentieth of a second holds 22 cycles of 440 Hz, enough to meet the peak. Vorbis is lossy,
    // so the level may be off by 5% of full scale.
    EXPECT_NEAR(peak(render(mixer, Mixer::kRate / 20)), 0.5 * 32767, 0.05 * 32767) << "Ogg music streams";
    EXPECT_TRUE(source.opened.empty());
}

TEST_F(MusicInterfaceTest, UnloadableMusicGivesFalseAndKeepsTheId) {
    ASSERT_TRUE(music.LoadMusic(1, wav("kept.wav", constant(600, 1000))));
    const std::string module = write_file(folder / "tune.xm", std::vector<uint8_t>(64, 1));
    struct load_case { std::string file; const char* why; };
    // The file without an extension holds a good WAV and is refused for its name alone.
    const load_case cases[] = {
        {(folder / "missing.ogg").string(), "missing"},
        {write_file(folder / "bad.ogg", std::vector<uint8_t>(500, 7)), "not Ogg"},
        {write_file(folder / "song.mp3", std::vector<uint8_t>(500, 7)), "mp3: no decoder"},
        {module, "tracker module: no decoder"},
        {write_file(folder / "noext", make_wav(constant(1, 10))), "no extension"},
        {write_file(folder / "odd.wav", std::vector<uint8_t>(44, 0)), "not RIFF"},
    };
    for (const auto& c : cases) {
        // Id 1 already has a track that must survive the failure, while id 2 has none and must
        // stay empty.
        EXPECT_FALSE(music.LoadMusic(1, c.file)) << c.why;
        EXPECT_FALSE(music.LoadMusic(2, c.file)) << c.why;
    }
    EXPECT_TRUE(source.opened.empty());
    music.FadeIn(2, 0, 1.0, true);
    EXPECT_FALSE(music.IsPlaying(2));
    music.FadeIn(1, 0, 1.0, true);
    update(1);
    EXPECT_EQ(next_level(), 600) << "a failed load leaves the id's track in place";
}

TEST(WavReader, ReadsPcmFormatsAndRefusesTheRest) {
    test::TempFolder folder;
    struct wav_case { wav_format format; bool opens; int64_t frames; int16_t first_left; int16_t first_right; const char* what; };
    const std::vector<int16_t> samples = {1000, -1000, 2000, -2000, 3000, -3000};
    // Six samples are 6 mono or 3 stereo frames. In 8 bits 1000 keeps only its high byte: 1000 /
    // 256 = 3, and 3 x 256 = 768 comes back.
    const wav_case cases[] = {
        {{1, 1, 44100, 16, -1}, true, 6, 1000, 1000, "mono 16-bit"},
        {{1, 2, 22050, 16, -1}, true, 3, 1000, -1000, "stereo 16-bit"},
        {{1, 1, 44100, 8, -1}, true, 6, 768, 768, "8-bit unsigned"},
        {{1, 1, 44100, 16, 1 << 30}, true, 6, 1000, 1000, "data size past the end: cut to the file"},
        {{3, 1, 44100, 16, -1}, false, 0, 0, 0, "float format"},
        {{1, 3, 44100, 16, -1}, false, 0, 0, 0, "three channels"},
        {{1, 1, 44100, 24, -1}, false, 0, 0, 0, "24-bit"},
        {{1, 1, 0, 16, -1}, false, 0, 0, 0, "rate 0"},
    };
    for (const auto& c : cases) {
        const std::string path = write_file(folder / "t.wav", make_wav(samples, c.format));
        auto reader = Sexy::WavReader::OpenFile(path);
        ASSERT_EQ(reader != nullptr, c.opens) << c.what;
        if (!reader)
            continue;
        EXPECT_EQ(reader->GetFrames(), c.frames) << c.what;
        EXPECT_EQ(reader->GetRate(), int(c.format.rate)) << c.what;
        std::vector<int16_t> out(16);
        // Asks for 8 frames, more than any case has, so the count must come back short and the
        // following read must give 0.
        ASSERT_EQ(reader->Read(out.data(), 8), c.frames) << c.what;
        EXPECT_EQ(out[0], c.first_left) << c.what;
        // Mono data is not doubled by the reader, so both sides are the same element. Stereo has
        // the right sample next to the left one.
        EXPECT_EQ(out[c.format.channels == 2 ? 1 : 0], c.first_right) << c.what;
        EXPECT_EQ(reader->Read(out.data(), 8), 0) << c.what;
        ASSERT_TRUE(reader->Seek(1)) << c.what;
        EXPECT_EQ(reader->Read(out.data(), 1), 1) << c.what;
    }

    const std::vector<uint8_t> whole = make_wav(samples);
    // In the usual 44-byte header these cuts leave nothing, an incomplete RIFF part, a format
    // chunk without its body and a data chunk without its size.
    for (size_t cut : {size_t(0), size_t(11), size_t(20), size_t(40)}) {
        const std::string path = write_file(folder / "cut.wav", std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
        EXPECT_EQ(Sexy::WavReader::OpenFile(path), nullptr) << "header cut at " << cut;
    }
}
