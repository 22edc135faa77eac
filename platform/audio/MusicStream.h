// A source of 16-bit PCM decoded as it is played: what the mixer's music channel pulls from. The
// Ogg Vorbis and WAV readers implement it; the sound manager also uses it to decode a whole effect.
// A stream is used by one thread at a time (the mixer locks around it).
#pragma once
#include <cstdint>

namespace Sexy {

class MusicStream {
public:
    virtual ~MusicStream() = default;

    virtual int GetRate() const = 0;       // frames per second
    virtual int GetChannels() const = 0;   // 1 or 2
    // Decodes up to `frames` interleaved frames into `out`; the number decoded, 0 at the end or on
    // an error in the data.
    virtual int Read(int16_t* out, int frames) = 0;
    // Moves to `frame` from the start (clamped to the stream's length); false when it cannot.
    virtual bool Seek(int64_t frame) = 0;
};

} // namespace Sexy
