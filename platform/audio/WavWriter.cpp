/*
 * Writes a 44-byte header with zero sizes, appends little-endian samples after it, and rewrites
 * the header once the length is known. The order is Open, any number of Append calls, then Finish.
 * A write error sets mFailed, which makes later Append calls do nothing and Finish report failure.
 */
#include "platform/audio/WavWriter.h"

#include <vector>

#include "platform/files/FileSave.h"

namespace Sexy {

namespace {

constexpr uint32_t kHeaderBytes = 44;
// The RIFF size field counts everything after its own eight bytes in 32 bits.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

WavWriter::~WavWriter() {
    if (mFile)
        FinishFileSave(mFile, mTarget, false);
}

bool WavWriter::Open(const std::string& target, int rate, int channels) {
    // A writer that is still open refuses a second Open, so the file in progress is not lost.
    if (mFile || rate <= 0 || channels < 1 || channels > 2)
        return false;
    mFile = OpenFileSave(target);
    if (!mFile)
        return false;
    mTarget = target;
    mRate = rate;
    mChannels = channels;
    mFrames = 0;
    mFailed = false;
    // The sizes are not known yet: the header is written again by Finish.
    if (!WriteHeader())
        mFailed = true;
    return true;
}

void WavWriter::Append(const int16_t* samples, size_t frames) {
    if (!mFile || mFailed || frames == 0)
        return;
    const uint64_t frame_bytes = uint64_t(mChannels) * 2;
    // The frames that still fit under the limit, rounded down to whole ones: an empty stereo file
    // has room for 4294967259 / 4 = 1073741814. Append keeps the total within the limit, so the
    // subtraction cannot wrap.
    const uint64_t room = (kMaxDataBytes - mFrames * frame_bytes) / frame_bytes;
    if (frames > room)
        frames = size_t(room);
    std::vector<uint8_t> bytes;
    bytes.reserve(frames * size_t(frame_bytes));
    for (size_t i = 0; i < frames * size_t(mChannels); ++i)
        Put16(bytes, uint16_t(samples[i]));
    if (std::fwrite(bytes.data(), 1, bytes.size(), mFile) != bytes.size())
        mFailed = true;
    mFrames += frames;
}

bool WavWriter::WriteHeader() {
    // Fits 32 bits because of the cap in Append. It is also even, so the data chunk needs no pad
    // byte.
    const uint32_t data_bytes = uint32_t(mFrames * uint64_t(mChannels) * 2);
    const uint32_t block = uint32_t(mChannels) * 2;
    std::vector<uint8_t> header;
    PutTag(header, "RIFF");
    Put32(header, kHeaderBytes - 8 + data_bytes);
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    Put32(header, 16);
    Put16(header, 1);                        // PCM
    Put16(header, uint32_t(mChannels));
    Put32(header, uint32_t(mRate));
    Put32(header, uint32_t(mRate) * block);  // bytes per second
    Put16(header, block);
    Put16(header, 16);
    PutTag(header, "data");
    Put32(header, data_bytes);
    // Open's call leaves the file position just behind the header, which is where Append goes on
    // writing.
    return std::fseek(mFile, 0, SEEK_SET) == 0 && std::fwrite(header.data(), 1, header.size(), mFile) == header.size();
}

bool WavWriter::Finish() {
    if (!mFile)
        return false;
    const bool complete = !mFailed && WriteHeader();
    FILE* file = mFile;
    // Cleared so that the destructor does not finish the same file again.
    mFile = nullptr;
    return FinishFileSave(file, mTarget, complete);
}

} // namespace Sexy
