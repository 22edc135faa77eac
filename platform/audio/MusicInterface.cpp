/*
 * Keeps a table of music tracks by id and moves their fades, leaving decoding and mixing to the
 * Mixer. LoadMusic opens the file and hands its decoder over as a stopped stream; FadeIn rewinds
 * and starts it, and FadeOut only sets a direction. Update does the rest: it steps each running
 * fade, passes the level to the mixer and closes tracks that have ended. Closing drops the stream
 * but not the table entry, so the same id can be started again.
 */
#include "platform/audio/MusicInterface.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/audio/OggReader.h"
#include "platform/audio/WavReader.h"

namespace Sexy {

namespace {

// Fades are sums of many small steps; this close to an end they have reached it.
constexpr double kFadeEpsilon = 1e-9;

// "music/Theme.OGG" gives "ogg". A dot before the last slash belongs to a folder, so "a.b/theme"
// gives an empty string.
std::string LowerExtension(const std::string& file) {
    const size_t slash = file.find_last_of("/\\");
    const size_t dot = file.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = file.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// A step that would never arrive (zero, negative, not a number) moves the whole way at once.
double FadeStep(double step) {
    // The result is above 0 and at most 1. FadeOut negates it, and Update reads a step of 0 as no
    // fade under way.
    return std::isfinite(step) && step > 0.0 ? std::min(step, 1.0) : 1.0;
}

} // namespace

MusicInterface::MusicInterface(Mixer& mixer) : mMixer(mixer) {}

MusicInterface::~MusicInterface() {
    UnloadAllMusic();
}

std::unique_ptr<MusicStream> MusicInterface::OpenStream(const std::string& file, Format format) {
    if (format == Format::kWav)
        return WavReader::OpenFile(file);
    return OggReader::OpenFile(file);
}

// Does nothing for a track already open. On failure mStream stays 0, so the track still counts as
// closed.
bool MusicInterface::OpenTrack(Track& track) {
    if (track.mStream != 0)
        return true;
    std::unique_ptr<MusicStream> stream = OpenStream(track.mFile, track.mFormat);
    if (stream == nullptr)
        return false;
    track.mRate = stream->GetRate();
    track.mStream = mMixer.AddStream(std::move(stream));
    return track.mStream != 0;
}

// File name and format survive for a later OpenTrack. Clearing mStarted makes Update pass over the
// track; one already closed has stream 0, which RemoveStream ignores.
void MusicInterface::CloseTrack(Track& track) {
    mMixer.RemoveStream(track.mStream);
    track.mStream = 0;
    track.mFade = 0.0;
    track.mStep = 0.0;
    track.mStopWhenSilent = false;
    track.mStarted = false;
}

bool MusicInterface::IsTrackPlaying(const Track& track) const {
    return track.mStream != 0 && mMixer.IsStreamPlaying(track.mStream);
}

MusicInterface::Track* MusicInterface::FindTrack(int id) {
    const auto it = mTracks.find(id);
    return it == mTracks.end() ? nullptr : &it->second;
}

bool MusicInterface::LoadMusic(int id, const std::string& file_name) {
    const std::string ext = LowerExtension(file_name);
    Track track;
    track.mFile = file_name;
    if (ext == "ogg")
        track.mFormat = Format::kOgg;
    else if (ext == "wav")
        track.mFormat = Format::kWav;
    else
        return false;   // mp3 and tracker modules: no decoder
    // The new file is opened before the old track is unloaded, so a failure leaves the id's
    // present music alone.
    if (!OpenTrack(track))
        return false;
    // Needed before emplace, which would not overwrite an existing entry.
    UnloadMusic(id);
    mTracks.emplace(id, std::move(track));
    return true;
}

void MusicInterface::UnloadMusic(int id) {
    if (Track* track = FindTrack(id)) {
        // The mixer owns the stream, so erasing the entry alone would leave it there.
        CloseTrack(*track);
        mTracks.erase(id);
    }
}

void MusicInterface::UnloadAllMusic() {
    for (auto& [id, track] : mTracks)
        CloseTrack(track);
    mTracks.clear();
}

void MusicInterface::FadeIn(int id, int offset, double step, bool looping) {
    Track* track = FindTrack(id);
    if (track == nullptr || !OpenTrack(*track))
        return;
    // The mixer's lock is released between these calls, so the stream is stopped first; otherwise
    // the audio thread could play from the new position before the fade is reset.
    mMixer.StopStream(track->mStream);
    // An offset of 3 at 44100 Hz is frame 132300. The product is taken in 64 bits, which long
    // offsets need.
    if (!mMixer.SeekStream(track->mStream, int64_t(std::max(offset, 0)) * track->mRate)) {
        // A decoder that cannot seek back starts over from a fresh open.
        CloseTrack(*track);
        if (!OpenTrack(*track))
            return;
    }
    // Set after the possible reopening, because CloseTrack clears these fields.
    track->mFade = 0.0;
    track->mStep = FadeStep(step);
    track->mStopWhenSilent = false;
    track->mStarted = true;
    mMixer.SetStreamFade(track->mStream, 0.0);
    mMixer.PlayStream(track->mStream, looping);
}

// Starts from the current level: a track at 0.5 with step 0.1 is silent after five updates. If it
// is silent already and should stop, the next Update closes it.
void MusicInterface::FadeOut(int id, bool stop_when_silent, double step) {
    Track* track = FindTrack(id);
    if (track == nullptr || !IsTrackPlaying(*track))
        return;
    track->mStep = -FadeStep(step);
    track->mStopWhenSilent = stop_when_silent;
}

void MusicInterface::FadeOutAll(bool stop_when_silent, double step) {
    for (auto& [id, track] : mTracks)
        FadeOut(id, stop_when_silent, step);
}

void MusicInterface::StopMusic(int id) {
    if (Track* track = FindTrack(id))
        CloseTrack(*track);
}

void MusicInterface::StopAllMusic() {
    for (auto& [id, track] : mTracks)
        CloseTrack(track);
}

void MusicInterface::SetVolume(double volume) {
    mMixer.SetMusicVolume(volume);
}

double MusicInterface::GetVolume() const {
    return mMixer.GetMusicVolume();
}

// CloseTrack leaves the map's entries in place, so closing inside the loop is fine. The check for
// ended tracks comes before the one for a zero step, so a track holding a steady level is noticed
// too.
void MusicInterface::Update() {
    for (auto& [id, track] : mTracks) {
        if (!track.mStarted)
            continue;
        if (!IsTrackPlaying(track)) {
            CloseTrack(track);   // a one-shot track has ended
            continue;
        }
        if (track.mStep == 0.0)
            continue;
        track.mFade += track.mStep;
        // Repeated additions of 0.002 may end a hair away from 1; the tolerance snaps the level to
        // the exact end and finishes the fade.
        if (track.mFade >= 1.0 - kFadeEpsilon) {
            track.mFade = 1.0;
            track.mStep = 0.0;
        } else if (track.mFade <= kFadeEpsilon) {
            track.mFade = 0.0;
            track.mStep = 0.0;
            if (track.mStopWhenSilent) {
                CloseTrack(track);
                continue;
            }
        }
        // A track that reached silence without the stop flag gets its final 0 here and plays on.
        mMixer.SetStreamFade(track.mStream, track.mFade);
    }
}

bool MusicInterface::IsPlaying(int id) const {
    const auto it = mTracks.find(id);
    return it != mTracks.end() && IsTrackPlaying(it->second);
}

// The level excludes the music volume, and it is 0 for a closed track.
double MusicInterface::GetFade(int id) const {
    const auto it = mTracks.find(id);
    return it == mTracks.end() ? 0.0 : it->second.mFade;
}

} // namespace Sexy
