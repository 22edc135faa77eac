#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/WavReader.h"
#include "platform/audio/WavWriter.h"
#include "tests/platform/temp_folder.h"

using Sexy::WavReader;
using Sexy::WavWriter;
using test::TempFolder;

namespace {

// What the reader gets back from the file.
std::vector<int16_t> read_back(const std::string& path, int channels, int rate) {
    std::unique_ptr<WavReader> wav = WavReader::OpenFile(path);
    EXPECT_NE(wav, nullptr) << path;
    if (!wav)
        return {};
    EXPECT_EQ(wav->GetChannels(), channels);
    EXPECT_EQ(wav->GetRate(), rate);
    std::vector<int16_t> samples(size_t(wav->GetFrames()) * size_t(channels));
    EXPECT_EQ(wav->Read(samples.data(), int(wav->GetFrames())), int(wav->GetFrames()));
    return samples;
}

} // namespace

// Blocks appended one after another come back as one stream, in mono and in stereo, extreme
// values included; an empty recording is a valid file of no frames.
TEST(WavWriter, BlocksAppendedComeBackWholeThroughTheReader) {
    TempFolder folder;
    struct wav_case {
        int channels, rate;
        std::vector<std::vector<int16_t>> blocks;
    };
    const wav_case cases[] = {
        {2, 44100, {{1, -1, 32767, -32768}, {}, {1000, -1000}}},
        {1, 22050, {{5, 6, 7}, {-8}}},
        {2, 44100, {}},
    };
    int run = 0;
    for (const wav_case& c : cases) {
        const std::string path = (folder / ("run" + std::to_string(++run) + ".wav")).string();
        WavWriter writer;
        ASSERT_TRUE(writer.Open(path, c.rate, c.channels));
        std::vector<int16_t> all;
        for (const auto& block : c.blocks) {
            writer.Append(block.data(), block.size() / size_t(c.channels));
            all.insert(all.end(), block.begin(), block.end());
        }
        EXPECT_EQ(writer.GetFrames(), all.size() / size_t(c.channels));
        EXPECT_FALSE(std::filesystem::exists(path)) << "in place only when finished";
        ASSERT_TRUE(writer.Finish());
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_EQ(std::filesystem::file_size(path), 44 + 2 * all.size());
        EXPECT_EQ(read_back(path, c.channels, c.rate), all) << c.channels << " channels";
    }
}

// A recording that never finished, or that cannot be made, leaves the old file as it was and no
// temporary file beside it.
TEST(WavWriter, AnUnfinishedOrImpossibleFileLeavesTheTargetAlone) {
    TempFolder folder;
    const std::string path = (folder / "run.wav").string();
    {
        WavWriter first;
        ASSERT_TRUE(first.Open(path, 44100, 2));
        const int16_t frame[2] = {3, 4};
        first.Append(frame, 1);
        ASSERT_TRUE(first.Finish());
    }
    {
        WavWriter broken_off;
        ASSERT_TRUE(broken_off.Open(path, 44100, 2));
        const int16_t frames[4] = {9, 9, 9, 9};
        broken_off.Append(frames, 2);
    }
    EXPECT_EQ(read_back(path, 2, 44100), (std::vector<int16_t>{3, 4}));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    WavWriter nowhere;
    EXPECT_FALSE(nowhere.Open((folder / "missing/run.wav").string(), 44100, 2));
    EXPECT_FALSE(nowhere.Finish());
    WavWriter bad_format;
    EXPECT_FALSE(bad_format.Open(path, 44100, 3));
}
