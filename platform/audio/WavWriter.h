// A writer of 16-bit PCM WAV files that takes the sound as it comes, block by block, so that a
// long recording never sits whole in memory. The bytes go to the temporary file of the atomic
// writer (FileSave.h); Finish fills in the sizes of the header and puts the file in place, so a
// run that breaks off leaves no half file behind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Sexy {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();                          // an unfinished file is dropped, the target left alone
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Starts a file of `channels` (1 or 2) at `rate` Hz for `target`; false when it cannot be
    // created.
    bool Open(const std::string& target, int rate, int channels);
    bool IsOpen() const { return mFile != nullptr; }
    // Adds `frames` interleaved frames. A WAV file holds at most 4 GiB: what goes beyond is dropped.
    void Append(const int16_t* samples, size_t frames);
    // Writes the header's sizes and replaces the target with the file; false when anything on the
    // way failed (the target then keeps what it held). The writer is closed afterwards.
    bool Finish();
    uint64_t GetFrames() const { return mFrames; }

private:
    bool WriteHeader();

    FILE* mFile = nullptr;
    std::string mTarget;
    int mRate = 0;
    int mChannels = 0;
    uint64_t mFrames = 0;
    bool mFailed = false;
};

} // namespace Sexy
