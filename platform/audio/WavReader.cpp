/*
 * Finds the format and the sample data of a RIFF WAVE file, then serves the data as 16-bit frames.
 * OpenFile runs ParseHeader before it hands out a reader, so Read and Seek can rely on a valid
 * format and on mDataStart. The file position and mPos move together, and mPos stays between 0 and
 * mFrames.
 */
#include "platform/audio/WavReader.h"

#include <algorithm>
#include <cstring>

#include "platform/files/PakInterface.h"

namespace Sexy {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kFmtSize = 16;
constexpr size_t kExtensibleFmtSize = 40;
constexpr int kMaxRate = 384000;

uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift, since a top byte of 0x80 or more would not fit a signed
// int after shifting by 24.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool ReadExact(FILE* file, void* buffer, size_t size) {
    return std::fread(buffer, 1, size, file) == size;
}

} // namespace

WavReader::~WavReader() {
    std::fclose(mFile);
}

std::unique_ptr<WavReader> WavReader::OpenFile(const std::string& path) {
    FILE* file = OpenResolved(path, "rb");
    if (file == nullptr)
        return nullptr;
    // The reader owns the file from here, so a header that fails to parse also closes it.
    std::unique_ptr<WavReader> reader(new WavReader(file));
    if (!reader->ParseHeader())
        return nullptr;
    return reader;
}

bool WavReader::ParseHeader() {
    if (std::fseek(mFile, 0, SEEK_END) != 0)
        return false;
    const long fileSize = std::ftell(mFile);
    if (fileSize < 12 || std::fseek(mFile, 0, SEEK_SET) != 0)
        return false;
    uint8_t riff[12];
    if (!ReadExact(mFile, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;

    bool haveFormat = false;
    long pos = 12;
    while (pos + 8 <= fileSize) {
        uint8_t header[8];
        if (std::fseek(mFile, pos, SEEK_SET) != 0 || !ReadExact(mFile, header, sizeof header))
            return false;
        const long bodyStart = pos + 8;
        const long available = fileSize - bodyStart;
        // Cuts the claimed size to what the file holds: a claim of 1000 bytes with 600 left gives
        // 600.
        const long size = long(std::min<uint32_t>(Le32(header + 4), uint32_t(std::max(available, 0L))));
        if (std::memcmp(header, "fmt ", 4) == 0) {
            uint8_t fmt[kExtensibleFmtSize] = {};
            if (size < long(kFmtSize) || !ReadExact(mFile, fmt, std::min<size_t>(size_t(size), sizeof fmt)))
                return false;
            uint16_t format = Le16(fmt);
            if (format == kFormatExtensible && size >= long(kExtensibleFmtSize))
                format = Le16(fmt + 24);   // the sub-format GUID starts with the format code
            const int channels = Le16(fmt + 2);
            const uint32_t rate = Le32(fmt + 4);
            const int blockAlign = Le16(fmt + 12);
            const int bits = Le16(fmt + 14);
            // The block size must agree with the other fields, because Read works out its frame
            // size from them: 16-bit stereo needs 2 * 16 / 8 = 4.
            if (format != kFormatPcm || (channels != 1 && channels != 2) || rate == 0 || rate > uint32_t(kMaxRate) ||
                (bits != 8 && bits != 16) || blockAlign != channels * bits / 8)
                return false;
            mChannels = channels;
            mRate = int(rate);
            mBytesPerSample = bits / 8;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // The frame count below divides by the frame size, so the format chunk has to come
            // before the data.
            if (!haveFormat)
                return false;
            mDataStart = bodyStart;
            // A partial frame at the end is dropped: 10 bytes of 16-bit stereo make 2 frames.
            mFrames = size / (mChannels * mBytesPerSample);
            return std::fseek(mFile, mDataStart, SEEK_SET) == 0;
        }
        // Chunks start on even offsets, so a body of 5 bytes is followed by one pad byte and the
        // next header is 6 bytes on.
        pos = bodyStart + size + (size & 1);
    }
    return false;
}

int WavReader::Read(int16_t* out, int frames) {
    const int64_t count = std::clamp<int64_t>(frames, 0, mFrames - mPos);
    if (count == 0)
        return 0;
    const size_t frameBytes = size_t(mChannels * mBytesPerSample);
    mBuffer.resize(size_t(count) * frameBytes);
    const size_t got = std::fread(mBuffer.data(), frameBytes, size_t(count), mFile);
    const size_t samples = got * size_t(mChannels);
    // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    for (size_t i = 0; i < samples; ++i)
        out[i] = mBytesPerSample == 1 ? int16_t((int(mBuffer[i]) - 128) * 256) : int16_t(Le16(&mBuffer[2 * i]));
    mPos += int64_t(got);
    if (got < size_t(count))
        mFrames = mPos;   // the file was cut short under us; end here
    return int(got);
}

bool WavReader::Seek(int64_t frame) {
    const int64_t target = std::clamp<int64_t>(frame, 0, mFrames);
    if (std::fseek(mFile, mDataStart + long(target * mChannels * mBytesPerSample), SEEK_SET) != 0)
        return false;
    // Updated only after the file has moved, so a failed seek does not change the count of frames
    // left.
    mPos = target;
    return true;
}

} // namespace Sexy
