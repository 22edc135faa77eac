// The software mixer behind the sound manager and the music interface: up to 64 effect voices
// playing decoded samples, and a music channel of streams decoded as they play, mixed into 44100-Hz
// stereo 16-bit frames. Each source is resampled linearly from its own rate; the sum is taken in 32
// bits and a peak limiter keeps it under kCeiling (it gives way at once and recovers over
// kReleaseSeconds), so no pile-up of sounds ever clips. Effects sound at voice volume x sfx
// volume, music at fade x music volume; a change of any of these glides to its new value over
// kRampSeconds, so a slider or a fade never clicks. A voice starts at its volume at once.
//
// Threads: Render runs on the audio thread (the SDL callback) or, headless, on the main thread with
// virtual time; every other call comes from the main thread. One mutex inside guards the state.
// Samples are shared (reference-counted), so releasing a sound never pulls data from under a voice
// that still plays it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/MusicStream.h"

namespace Sexy {

class Mixer {
public:
    static constexpr int kRate = 44100;      // output frames per second
    static constexpr int kChannels = 2;      // output is interleaved left, right
    static constexpr int kMaxVoices = 64;
    static constexpr int kCeiling = 28835;            // 88% of full scale
    static constexpr double kRampSeconds = 0.005;     // a volume change from 0 to 1
    static constexpr double kReleaseSeconds = 0.1;    // the limiter's gain from 0 back to 1

    // The decoded PCM of one sound effect.
    struct Sample {
        int mRate = kRate;
        int mChannels = 1;                   // 1 or 2
        std::vector<int16_t> mPcm;           // interleaved frames
        size_t GetFrames() const { return mChannels > 0 ? mPcm.size() / size_t(mChannels) : 0; }
    };
    using SamplePtr = std::shared_ptr<const Sample>;
    using VoiceId = uint32_t;                // 0 is no voice
    using StreamId = uint32_t;               // 0 is no stream

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Mixes the next `frames` output frames of everything that plays into `out` (2 x frames
    // values), overwriting it, and advances every voice and stream by that much.
    void Render(int16_t* out, int frames);

    // Starts a voice on `sample` at `volume` (0..1); 0 when every voice is busy or the sample has
    // no frames or an unusable format.
    VoiceId PlaySound(SamplePtr sample, double volume, bool looping);
    void StopSound(VoiceId voice);
    bool IsSoundPlaying(VoiceId voice) const;        // false once a one-shot voice has run out
    void SetSoundVolume(VoiceId voice, double volume);
    void StopAllSounds();
    int GetPlayingVoiceCount() const;
    // Drops the sample references that ended voices still hold, so that a released sound's memory
    // is freed here, on the main thread, rather than on the audio thread.
    void ReleaseIdleVoices();

    // Takes a stream into the music channel, stopped at its current position with fade 0; 0 when
    // the stream is null or its format is unusable.
    StreamId AddStream(std::unique_ptr<MusicStream> stream);
    // Removes the stream and frees its decoder on the calling thread.
    void RemoveStream(StreamId stream);
    // Moves the stream to `frame` from its start; false when it cannot seek.
    bool SeekStream(StreamId stream, int64_t frame);
    void PlayStream(StreamId stream, bool looping);   // from the current position
    void StopStream(StreamId stream);                 // keeps the position
    bool IsStreamPlaying(StreamId stream) const;      // false once a non-looping stream has ended
    void SetStreamFade(StreamId stream, double fade); // 0..1

    void SetSfxVolume(double volume);                 // 0..1, applies to every voice at once
    double GetSfxVolume() const;
    void SetMusicVolume(double volume);               // 0..1, applies to every stream at once
    double GetMusicVolume() const;

private:
    // Linear interpolation between two source frames, stepping at the source's rate.
    struct Cursor {
        int32_t mCur[2] = {0, 0};
        int32_t mNext[2] = {0, 0};
        uint64_t mFrac = 0;                  // position between mCur and mNext, 32-bit fraction
        uint64_t mStep = 0;                  // source frames per output frame, 32-bit fraction
        bool mPrimed = false;
        bool mNextIsEnd = false;
    };
    struct Voice {
        VoiceId mId = 0;
        SamplePtr mSample;
        size_t mPos = 0;                     // next source frame to fetch
        double mVolume = 1.0;
        float mGain = 0.0f;                  // applied now: volume x sfx volume, or on its way there
        bool mLooping = false;
        bool mPlaying = false;
        Cursor mCursor;
    };
    struct Stream {
        StreamId mId = 0;
        std::unique_ptr<MusicStream> mSource;
        std::vector<int16_t> mChunk;         // decoded frames not mixed yet
        int mChunkFrames = 0;
        int mChunkPos = 0;
        double mFade = 0.0;
        float mGain = 0.0f;                  // applied now: fade x music volume, or on its way there
        bool mLooping = false;
        bool mPlaying = false;
        Cursor mCursor;
    };

    // Adds `frames` frames of the source into `acc` at `gain`, which glides towards `target`;
    // false once the source has run out.
    template <class Fetch>
    static bool MixResampled(Cursor& cursor, Fetch&& fetch, int32_t* acc, int frames, float& gain, float target);
    // Writes `frames` frames of `acc` into `out` under the limiter.
    void Limit(const int32_t* acc, int16_t* out, int frames);
    static bool FetchVoiceFrame(Voice& voice, int32_t frame[2]);
    static bool FetchStreamFrame(Stream& stream, int32_t frame[2]);
    static uint64_t StepFor(int rate);
    Voice* FindVoice(VoiceId voice);
    const Voice* FindVoice(VoiceId voice) const;
    Stream* FindStream(StreamId stream);
    const Stream* FindStream(StreamId stream) const;

    mutable std::mutex mMutex;
    Voice mVoices[kMaxVoices];
    std::vector<Stream> mStreams;
    uint32_t mLastVoiceId = 0;
    uint32_t mLastStreamId = 0;
    double mSfxVolume = 1.0;
    double mMusicVolume = 1.0;
    float mLimiterGain = 1.0f;
};

} // namespace Sexy
