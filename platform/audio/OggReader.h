// An Ogg Vorbis decoder (Tremor) that delivers 16-bit PCM as a MusicStream. It reads either a
// file on disk by name (music) or a file through the installed DataSource (sound effects, so that
// the game's archive and byte coding apply to them). Mono and stereo streams are supported; a
// chained stream ends where a link changes the rate or the channel count. A file cut short (its
// last page does not end the stream) is refused like one that is not Ogg Vorbis.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/MusicStream.h"

struct OggVorbis_File;

namespace Sexy {

class OggReader : public MusicStream {
public:
    ~OggReader() override;
    OggReader(const OggReader&) = delete;
    OggReader& operator=(const OggReader&) = delete;

    // Opens `path` on disk ("\\" as "/", matched ignoring case when needed), never the archive; null when it is missing or not a usable Ogg Vorbis stream.
    static std::unique_ptr<OggReader> OpenFile(const std::string& path);
    // Opens `name` through GetDataSource(); null when it is missing or not a usable stream.
    static std::unique_ptr<OggReader> OpenDataFile(const std::string& name);

    int GetRate() const override { return mRate; }
    int GetChannels() const override { return mChannels; }
    int Read(int16_t* out, int frames) override;
    bool Seek(int64_t frame) override;
    bool HadError() const { return mError; }   // the data went bad while decoding

private:
    enum class Source { kDisk, kDataSource };
    OggReader();
    // Takes over `handle` (a FILE* or a data-source handle) and closes it also on failure.
    static std::unique_ptr<OggReader> Open(void* handle, Source source);

    std::unique_ptr<OggVorbis_File> mFile;
    int mRate = 0;
    int mChannels = 0;
    bool mOpen = false;
    bool mEnded = false;
    bool mError = false;
};

} // namespace Sexy
