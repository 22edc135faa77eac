// A reader of uncompressed PCM WAV files on disk (8-bit unsigned or 16-bit signed, mono or stereo)
// that delivers 16-bit PCM as a MusicStream. Chunk sizes are checked against the file: a data
// chunk that claims more than the file holds is cut to what is there.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/MusicStream.h"

namespace Sexy {

class WavReader : public MusicStream {
public:
    ~WavReader() override;
    WavReader(const WavReader&) = delete;
    WavReader& operator=(const WavReader&) = delete;

    // Opens `path` on disk ("\\" as "/", matched ignoring case when needed), never the archive; null when it is missing, not RIFF WAVE, or not a PCM format we read.
    static std::unique_ptr<WavReader> OpenFile(const std::string& path);

    int GetRate() const override { return mRate; }
    int GetChannels() const override { return mChannels; }
    int Read(int16_t* out, int frames) override;
    bool Seek(int64_t frame) override;
    int64_t GetFrames() const { return mFrames; }

private:
    explicit WavReader(FILE* file) : mFile(file) {}
    bool ParseHeader();

    FILE* mFile;
    int mRate = 0;
    int mChannels = 0;
    int mBytesPerSample = 0;        // 1 or 2
    long mDataStart = 0;            // byte offset of the first frame
    int64_t mFrames = 0;
    int64_t mPos = 0;               // next frame to read
    std::vector<uint8_t> mBuffer;
};

} // namespace Sexy
