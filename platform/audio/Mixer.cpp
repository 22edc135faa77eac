/*
 * Sums the playing voices and streams into a 32-bit accumulator, up to 256 frames at a time, and
 * brings the sum down to 16 bits. Render drives each block: a fetch function hands source frames
 * one by one to MixResampled, which interpolates, applies the gliding gain and reports when the
 * source is used up; Limit then writes the block. Callers hold ids, not pointers, so a call with
 * an id that is gone has no effect. The setters change targets and flags under the mutex, and the
 * next Render acts on them.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Sexy {

namespace {

// One whole source frame in the 32-bit fixed-point positions of Cursor.
constexpr uint64_t kOne = uint64_t(1) << 32;
constexpr int kBlockFrames = 256;
constexpr int kChunkFrames = 1024;
// Gain change per output frame: 0.005 s x 44100 is 220.5 frames, so a glide from 0 to 1 ends on
// the 221st.
constexpr float kRampStep = float(1.0 / (Mixer::kRampSeconds * Mixer::kRate));
constexpr float kReleaseStep = float(1.0 / (Mixer::kReleaseSeconds * Mixer::kRate));

// NaN and both infinities become 0, so a bad value silences instead of spreading through the gain
// arithmetic.
double ClampVolume(double volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
}

// Skips 0 when the counter wraps, because 0 means no voice or no stream.
uint32_t NextId(uint32_t& last) {
    if (++last == 0)
        ++last;
    return last;
}

// The item of `items` (voices or streams) with `id`; null for 0 or an id no item holds.
template <class Items>
auto FindById(Items& items, uint32_t id) -> decltype(&*std::begin(items)) {
    if (id == 0)
        return nullptr;
    for (auto& item : items)
        if (item.mId == id)
            return &item;
    return nullptr;
}

bool UsableFormat(int rate, int channels) {
    return rate > 0 && (channels == 1 || channels == 2);
}

} // namespace

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

// A 22050-Hz source gives 2^31, half a source frame per output frame; a 44100-Hz one gives exactly
// kOne.
uint64_t Mixer::StepFor(int rate) {
    return (uint64_t(rate) << 32) / uint64_t(kRate);
}

// Keeps two neighbouring source frames in the cursor and outputs points on the line between them.
// The cursor and gain belong to the caller and carry over, so block borders leave no seam. After
// the last source frame, mNext is zero and mNextIsEnd is set, so the sound runs down to silence
// over one more source step before false is returned. An empty source returns false with nothing
// added.
template <class Fetch>
bool Mixer::MixResampled(Cursor& cursor, Fetch&& fetch, int32_t* acc, int frames, float& gain, float target) {
    if (!cursor.mPrimed) {
        cursor.mPrimed = true;
        cursor.mFrac = 0;
        if (!fetch(cursor.mCur))
            return false;
        cursor.mNextIsEnd = !fetch(cursor.mNext);
        if (cursor.mNextIsEnd)
            cursor.mNext[0] = cursor.mNext[1] = 0;
    }
    const float toFraction = 1.0f / float(kOne);
    for (int i = 0; i < frames; ++i) {
        // The min and max land exactly on the target, so the glide stops there instead of swinging
        // around it.
        if (gain != target)
            gain = gain < target ? std::min(target, gain + kRampStep) : std::max(target, gain - kRampStep);
        const float t = float(cursor.mFrac) * toFraction;
        for (int c = 0; c < 2; ++c) {
            // With mCur 100, mNext 200 and a quarter step travelled, the value is 125.
            const float value = float(cursor.mCur[c]) + float(cursor.mNext[c] - cursor.mCur[c]) * t;
            acc[2 * i + c] += int32_t(std::lrint(value * gain));
        }
        cursor.mFrac += cursor.mStep;
        // A loop, since a source faster than kRate can pass several frames per output frame: at
        // 88200 Hz the step is 2 x kOne and two frames are consumed. Afterwards mFrac is below
        // kOne again.
        while (cursor.mFrac >= kOne) {
            cursor.mFrac -= kOne;
            if (cursor.mNextIsEnd)
                return false;
            cursor.mCur[0] = cursor.mNext[0];
            cursor.mCur[1] = cursor.mNext[1];
            cursor.mNextIsEnd = !fetch(cursor.mNext);
            if (cursor.mNextIsEnd)
                cursor.mNext[0] = cursor.mNext[1] = 0;
        }
    }
    return true;
}

// A looping voice wraps within the same call, so the interpolation runs from the last frame
// straight into the first. PlaySound refuses samples without frames, which keeps the read after
// the wrap in range. Mono is copied to both sides.
bool Mixer::FetchVoiceFrame(Voice& voice, int32_t frame[2]) {
    const Sample& sample = *voice.mSample;
    const size_t frames = sample.GetFrames();
    if (voice.mPos >= frames) {
        if (!voice.mLooping)
            return false;
        voice.mPos = 0;
    }
    const int16_t* p = &sample.mPcm[voice.mPos * size_t(sample.mChannels)];
    frame[0] = p[0];
    frame[1] = sample.mChannels == 2 ? p[1] : p[0];
    ++voice.mPos;
    return true;
}

bool Mixer::FetchStreamFrame(Stream& stream, int32_t frame[2]) {
    // Refills the chunk once it is used up. At the end a looping stream seeks to the start and
    // reads once more; if that yields nothing either, the stream ends rather than retrying
    // forever.
    if (stream.mChunkPos >= stream.mChunkFrames) {
        stream.mChunkPos = 0;
        stream.mChunkFrames = stream.mSource->Read(stream.mChunk.data(), kChunkFrames);
        if (stream.mChunkFrames <= 0 && stream.mLooping && stream.mSource->Seek(0))
            stream.mChunkFrames = stream.mSource->Read(stream.mChunk.data(), kChunkFrames);
        if (stream.mChunkFrames <= 0) {
            stream.mChunkFrames = 0;
            return false;
        }
    }
    const int channels = stream.mSource->GetChannels();
    const int16_t* p = &stream.mChunk[size_t(stream.mChunkPos) * size_t(channels)];
    frame[0] = p[0];
    frame[1] = channels == 2 ? p[1] : p[0];
    ++stream.mChunkPos;
    return true;
}

// The mutex is held for the whole request, so a change from the main thread falls between two
// Render calls, not inside one.
void Mixer::Render(int16_t* out, int frames) {
    if (out == nullptr || frames <= 0)
        return;
    std::lock_guard lock(mMutex);
    int32_t acc[kBlockFrames * 2];
    for (int done = 0; done < frames; done += kBlockFrames) {
        const int count = std::min(kBlockFrames, frames - done);
        std::fill(acc, acc + 2 * count, 0);
        for (Voice& voice : mVoices) {
            if (!voice.mPlaying)
                continue;
            const auto fetch = [&voice](int32_t frame[2]) { return FetchVoiceFrame(voice, frame); };
            // The target gain is worked out per block, while the glide moves per frame. An ended
            // voice keeps its sample reference, so the memory isn't freed here; ReleaseIdleVoices
            // or a later PlaySound takes it.
            if (!MixResampled(voice.mCursor, fetch, acc, count, voice.mGain, float(voice.mVolume * mSfxVolume)))
                voice.mPlaying = false;
        }
        for (Stream& stream : mStreams) {
            if (!stream.mPlaying)
                continue;
            const auto fetch = [&stream](int32_t frame[2]) { return FetchStreamFrame(stream, frame); };
            if (!MixResampled(stream.mCursor, fetch, acc, count, stream.mGain, float(stream.mFade * mMusicVolume)))
                stream.mPlaying = false;
        }
        Limit(acc, out + 2 * done, count);
    }
}

// One gain serves both channels, which keeps the stereo balance. A peak of 57670 allows 28835 /
// 57670 = 0.5, and the gain drops there on that very frame; afterwards it climbs by kReleaseStep
// per frame, as far as each peak allows. mLimiterGain persists between calls, so the recovery
// continues across blocks.
void Mixer::Limit(const int32_t* acc, int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        const int32_t l = acc[2 * i], r = acc[2 * i + 1];
        const float peak = float(std::max(std::abs(l), std::abs(r)));
        const float allowed = peak > float(kCeiling) ? float(kCeiling) / peak : 1.0f;
        mLimiterGain = allowed < mLimiterGain ? allowed : std::min(allowed, mLimiterGain + kReleaseStep);
        // A gain of 1 implies a peak no higher than kCeiling, so the plain casts fit into 16 bits.
        if (mLimiterGain == 1.0f) {
            out[2 * i] = int16_t(l);
            out[2 * i + 1] = int16_t(r);
            continue;
        }
        for (int c = 0; c < 2; ++c)
            out[2 * i + c] = int16_t(std::clamp<long>(std::lrint(float(acc[2 * i + c]) * mLimiterGain), -kCeiling, kCeiling));
    }
}

Mixer::Voice* Mixer::FindVoice(VoiceId voice) {
    return FindById(mVoices, voice);
}

const Mixer::Voice* Mixer::FindVoice(VoiceId voice) const {
    return FindById(mVoices, voice);
}

// Takes the first voice that isn't playing. Its new id makes the previous holder's id unknown, so
// an old handle can't stop or change the new sound.
Mixer::VoiceId Mixer::PlaySound(SamplePtr sample, double volume, bool looping) {
    if (sample == nullptr || !UsableFormat(sample->mRate, sample->mChannels) || sample->GetFrames() == 0)
        return 0;
    // Declared before the lock, so the old sample is let go after the mutex is given back.
    SamplePtr previous;
    std::lock_guard lock(mMutex);
    for (Voice& voice : mVoices) {
        if (voice.mPlaying)
            continue;
        previous = std::move(voice.mSample);
        voice = Voice{};
        voice.mId = NextId(mLastVoiceId);
        voice.mSample = std::move(sample);
        voice.mVolume = ClampVolume(volume);
        // Begins at the target gain; left at 0, the start of the sound would be softened by the
        // ramp.
        voice.mGain = float(voice.mVolume * mSfxVolume);
        voice.mLooping = looping;
        voice.mPlaying = true;
        voice.mCursor.mStep = StepFor(voice.mSample->mRate);
        return voice.mId;
    }
    return 0;
}

void Mixer::StopSound(VoiceId voice) {
    std::lock_guard lock(mMutex);
    if (Voice* v = FindVoice(voice))
        v->mPlaying = false;
}

bool Mixer::IsSoundPlaying(VoiceId voice) const {
    std::lock_guard lock(mMutex);
    const Voice* v = FindVoice(voice);
    return v != nullptr && v->mPlaying;
}

// Only the target moves here; mGain follows it during Render.
void Mixer::SetSoundVolume(VoiceId voice, double volume) {
    std::lock_guard lock(mMutex);
    if (Voice* v = FindVoice(voice))
        v->mVolume = ClampVolume(volume);
}

void Mixer::StopAllSounds() {
    std::lock_guard lock(mMutex);
    for (Voice& voice : mVoices)
        voice.mPlaying = false;
}

int Mixer::GetPlayingVoiceCount() const {
    std::lock_guard lock(mMutex);
    return int(std::count_if(std::begin(mVoices), std::end(mVoices), [](const Voice& v) { return v.mPlaying; }));
}

void Mixer::ReleaseIdleVoices() {
    std::vector<SamplePtr> released;
    std::lock_guard lock(mMutex);
    // Playing voices keep their reference, since FetchVoiceFrame reads through it.
    for (Voice& voice : mVoices)
        if (!voice.mPlaying && voice.mSample != nullptr)
            released.push_back(std::move(voice.mSample));
    // `released` is destroyed after the lock is given back (declared before it).
}

Mixer::Stream* Mixer::FindStream(StreamId stream) {
    return FindById(mStreams, stream);
}

const Mixer::Stream* Mixer::FindStream(StreamId stream) const {
    return FindById(mStreams, stream);
}

// Allocation of the chunk happens before the lock, so the audio thread waits only for the
// insertion. Growing mStreams can move its elements, so a pointer from FindStream holds only while
// the mutex does.
Mixer::StreamId Mixer::AddStream(std::unique_ptr<MusicStream> source) {
    if (source == nullptr || !UsableFormat(source->GetRate(), source->GetChannels()))
        return 0;
    Stream stream;
    stream.mCursor.mStep = StepFor(source->GetRate());
    // Room for one full read: 1024 stereo frames take 2048 values.
    stream.mChunk.resize(size_t(kChunkFrames) * size_t(source->GetChannels()));
    stream.mSource = std::move(source);
    std::lock_guard lock(mMutex);
    stream.mId = NextId(mLastStreamId);
    mStreams.push_back(std::move(stream));
    return mStreams.back().mId;
}

void Mixer::RemoveStream(StreamId stream) {
    std::unique_ptr<MusicStream> removed;
    std::lock_guard lock(mMutex);
    const auto it = std::find_if(mStreams.begin(), mStreams.end(), [stream](const Stream& s) { return s.mId == stream; });
    if (it == mStreams.end())
        return;
    removed = std::move(it->mSource);
    mStreams.erase(it);
    // `removed` closes the decoder after the lock is given back (declared before it).
}

// A negative frame counts as 0. If the seek fails, the chunk and cursor stay as they were.
bool Mixer::SeekStream(StreamId stream, int64_t frame) {
    std::lock_guard lock(mMutex);
    Stream* s = FindStream(stream);
    if (s == nullptr || !s->mSource->Seek(std::max<int64_t>(frame, 0)))
        return false;
    // Frames decoded before the seek, and the two held in the cursor, would otherwise still be
    // heard. The step depends only on the source's rate, so it is carried over to the fresh
    // cursor.
    s->mChunkFrames = s->mChunkPos = 0;
    const uint64_t step = s->mCursor.mStep;
    s->mCursor = Cursor{};
    s->mCursor.mStep = step;
    return true;
}

void Mixer::PlayStream(StreamId stream, bool looping) {
    std::lock_guard lock(mMutex);
    if (Stream* s = FindStream(stream)) {
        s->mLooping = looping;
        s->mPlaying = true;
    }
}

void Mixer::StopStream(StreamId stream) {
    std::lock_guard lock(mMutex);
    if (Stream* s = FindStream(stream))
        s->mPlaying = false;
}

bool Mixer::IsStreamPlaying(StreamId stream) const {
    std::lock_guard lock(mMutex);
    const Stream* s = FindStream(stream);
    return s != nullptr && s->mPlaying;
}

void Mixer::SetStreamFade(StreamId stream, double fade) {
    std::lock_guard lock(mMutex);
    if (Stream* s = FindStream(stream))
        s->mFade = ClampVolume(fade);
}

void Mixer::SetSfxVolume(double volume) {
    std::lock_guard lock(mMutex);
    mSfxVolume = ClampVolume(volume);
}

double Mixer::GetSfxVolume() const {
    std::lock_guard lock(mMutex);
    return mSfxVolume;
}

void Mixer::SetMusicVolume(double volume) {
    std::lock_guard lock(mMutex);
    mMusicVolume = ClampVolume(volume);
}

double Mixer::GetMusicVolume() const {
    std::lock_guard lock(mMutex);
    return mMusicVolume;
}

} // namespace Sexy
