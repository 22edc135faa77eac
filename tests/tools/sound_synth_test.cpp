#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/OggReader.h"
#include "tests/platform/temp_folder.h"
#include "tools/soundgen/sound_synth.h"

namespace {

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
    ASSERT_EQ(mono.size(), 5513u);
    ASSERT_EQ(stereo.size(), 2u * 22050u);
    EXPECT_EQ(soundgen::encode_ogg(stereo, 2, 44100), soundgen::encode_ogg(stereo, 2, 44100));

    struct write_case { const std::vector<float>* signal; int channels; int rate; };
    const write_case cases[] = {{&mono, 1, 22050}, {&stereo, 2, 44100}};
    for (const auto& c : cases) {
        const std::string path = (folder / "out.ogg").string();
        ASSERT_TRUE(soundgen::write_ogg(path, *c.signal, c.channels, c.rate));
        int rate = 0, channels = 0;
        const std::vector<int16_t> pcm = decode_file(path, rate, channels);
        EXPECT_EQ(rate, c.rate);
        EXPECT_EQ(channels, c.channels);
        ASSERT_EQ(pcm.size(), c.signal->size()) << "every frame, no padding";
        double error = 0.0;
        for (size_t i = 0; i < pcm.size(); ++i)
            error = std::max(error, std::abs(pcm[i] / 32768.0 - (*c.signal)[i]));
        EXPECT_LT(error, 0.05);
    }
}

TEST(SoundSynth, RefusesBadArgumentsAndUnwritableFiles) {
    const std::vector<float> three = {0.1f, 0.2f, 0.3f};
    EXPECT_TRUE(soundgen::encode_ogg(three, 2, 44100).empty()) << "half a stereo frame";
    EXPECT_TRUE(soundgen::encode_ogg(three, 3, 44100).empty());
    EXPECT_TRUE(soundgen::encode_ogg(three, 1, 0).empty());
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
    EXPECT_NE(noise, soundgen::noise_burst(0.05, 44100, 0.5, 0.01, 2));
}
