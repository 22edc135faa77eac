/*
 * Decodes Ogg Vorbis to 16-bit PCM through Tremor, which fetches its bytes through one of two
 * callback sets: stdio for a disk file, or a DataSource for a game file. Both ways of opening pass
 * a raw handle to Open, which checks the last page, starts the decoder and accepts mono or stereo.
 * Once the decoder has opened, ov_clear in the destructor closes the handle. Read and Seek share
 * mEnded, which keeps a finished stream at its end until a seek succeeds.
 */
#include "platform/audio/OggReader.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files/DataSource.h"
#include "platform/files/PakInterface.h"

namespace Sexy {

namespace {

size_t DiskRead(void* ptr, size_t size, size_t count, void* handle) {
    return std::fread(ptr, size, count, static_cast<FILE*>(handle));
}

int DiskSeek(void* handle, ogg_int64_t offset, int origin) {
    return std::fseek(static_cast<FILE*>(handle), long(offset), origin);
}

int DiskClose(void* handle) {
    return std::fclose(static_cast<FILE*>(handle));
}

long DiskTell(void* handle) {
    return std::ftell(static_cast<FILE*>(handle));
}

// A file opened through a data source, which stays the one that serves it even when another
// source is installed while the stream plays.
struct DataHandle {
    DataSource* mSource;
    PakFile* mFile;
};

size_t DataRead(void* ptr, size_t size, size_t count, void* handle) {
    auto* h = static_cast<DataHandle*>(handle);
    return h->mSource->Read(ptr, size, count, h->mFile);
}

int DataSeek(void* handle, ogg_int64_t offset, int origin) {
    auto* h = static_cast<DataHandle*>(handle);
    return h->mSource->Seek(h->mFile, long(offset), origin);
}

// Frees the DataHandle made by OpenDataFile along with closing the file, so the handle is dead
// after this call.
int DataClose(void* handle) {
    auto* h = static_cast<DataHandle*>(handle);
    const int result = h->mSource->Close(h->mFile);
    delete h;
    return result;
}

long DataTell(void* handle) {
    auto* h = static_cast<DataHandle*>(handle);
    return h->mSource->Tell(h->mFile);
}

// False when the file's last page is not whole or does not end the stream, as in a file cut
// short. A stream that cannot be searched from its end passes. Leaves the handle at the start.
bool EndsItsStream(void* handle, const ov_callbacks& io) {
    // A page has a 27-byte header, up to 255 length bytes and up to 255 body bytes for each of
    // those: 27 + 255 + 255 * 255 = 65307. The tail read below therefore covers even the longest
    // last page.
    constexpr long kPageHeader = 27, kLongestPage = 65307;
    constexpr unsigned char kEndOfStream = 4;
    if (io.seek_func(handle, 0, SEEK_END) != 0)
        return true;
    const long size = io.tell_func(handle);
    const long tail = std::min(size, kLongestPage + kPageHeader);
    std::vector<unsigned char> bytes(size_t(std::max(tail, 0L)));
    size_t got = 0;
    if (tail > 0 && io.seek_func(handle, size - tail, SEEK_SET) == 0)
        got = io.read_func(bytes.data(), 1, bytes.size(), handle);
    io.seek_func(handle, 0, SEEK_SET);
    // Searches backwards from the last place where a whole header still fits, so the first match
    // is the one nearest the end. With fewer than 27 bytes read the loop does not run and the file
    // is refused.
    for (size_t i = got >= size_t(kPageHeader) ? got - size_t(kPageHeader) + 1 : 0; i-- > 0;) {
        if (std::memcmp(&bytes[i], "OggS", 4) != 0)
            continue;
        const size_t segments = bytes[i + 26];
        // The page's length is its header, its length table and the sum of that table: two entries
        // of 255 and 10 give 27 + 2 + 265 = 294 bytes. The page must stop exactly where the file
        // does.
        size_t end = i + size_t(kPageHeader) + segments;
        for (size_t s = 0; s < segments && i + size_t(kPageHeader) + s < got; ++s)
            end += bytes[i + size_t(kPageHeader) + s];
        return end == got && (bytes[i + 5] & kEndOfStream) != 0;
    }
    return false;
}

constexpr ov_callbacks kDiskCallbacks = {DiskRead, DiskSeek, DiskClose, DiskTell};
constexpr ov_callbacks kDataCallbacks = {DataRead, DataSeek, DataClose, DataTell};

} // namespace

OggReader::OggReader() : mFile(std::make_unique<OggVorbis_File>()) {}

OggReader::~OggReader() {
    if (mOpen)
        ov_clear(mFile.get());
}

std::unique_ptr<OggReader> OggReader::OpenFile(const std::string& path) {
    FILE* file = OpenResolved(path, "rb");
    if (file == nullptr)
        return nullptr;
    return Open(file, Source::kDisk);
}

std::unique_ptr<OggReader> OggReader::OpenDataFile(const std::string& name) {
    DataSource* source = GetDataSource();
    PakFile* file = source->Open(name.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    return Open(new DataHandle{source, file}, Source::kDataSource);
}

std::unique_ptr<OggReader> OggReader::Open(void* handle, Source source) {
    const ov_callbacks& callbacks = source == Source::kDisk ? kDiskCallbacks : kDataCallbacks;
    std::unique_ptr<OggReader> reader(new OggReader());
    // On failure the decoder leaves the handle to us.
    if (!EndsItsStream(handle, callbacks) || ov_open_callbacks(handle, reader->mFile.get(), nullptr, 0, callbacks) != 0) {
        callbacks.close_func(handle);
        return nullptr;
    }
    // From here the destructor closes the handle, so the format check below can just return null.
    reader->mOpen = true;
    const vorbis_info* info = ov_info(reader->mFile.get(), -1);
    if (info == nullptr || info->rate <= 0 || (info->channels != 1 && info->channels != 2))
        return nullptr;
    reader->mRate = int(info->rate);
    reader->mChannels = info->channels;
    return reader;
}

int OggReader::Read(int16_t* out, int frames) {
    if (mEnded || frames <= 0)
        return 0;
    const int frameBytes = 2 * mChannels;
    char* dest = reinterpret_cast<char*>(out);
    int filled = 0;
    const int wanted = frames * frameBytes;
    while (filled < wanted) {
        int link = 0;
        // One call may deliver less than was asked for, so the loop runs until `out` is full or
        // the stream ends.
        const long got = ov_read(mFile.get(), dest + filled, wanted - filled, &link);
        if (got == OV_HOLE)
            continue;
        if (got < 0)
            mError = true;
        if (got <= 0) {
            mEnded = true;
            break;
        }
        // The samples of a link in another format are already in `out`, but they are left out of
        // the count.
        const vorbis_info* info = ov_info(mFile.get(), link);
        if (info == nullptr || info->channels != mChannels || info->rate != mRate) {
            mEnded = true;
            break;
        }
        filled += int(got);
    }
    return filled / frameBytes;
}

bool OggReader::Seek(int64_t frame) {
    if (ov_seekable(mFile.get()) == 0)
        return false;
    const ogg_int64_t total = ov_pcm_total(mFile.get(), -1);
    if (total < 0)
        return false;
    if (ov_pcm_seek(mFile.get(), std::clamp<ogg_int64_t>(frame, 0, total)) != 0)
        return false;
    // Cleared only after the decoder has moved, so a failed seek leaves an ended stream ended.
    mEnded = false;
    return true;
}

} // namespace Sexy
