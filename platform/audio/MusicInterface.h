// The music side of the platform: tracks loaded by id from files on disk and played through the
// mixer's music channel, each with its own fade. Ogg Vorbis (".ogg") is streamed with Tremor, PCM
// WAV (".wav") with our own reader; both are opened by name on disk, never through the DataSource
// or the byte coding. ".mp3" and tracker modules (any other extension) have no decoder here and do
// not load.
//
// Fades move linearly by their step once per Update, which the application calls once per 10-ms
// update step (a step of 0.002 takes 500 updates, five seconds, from silence to full). A track
// sounds at fade x music volume. A track that stops (at the end, by StopMusic, or silent after a
// fade-out that stops) closes its file; a later FadeIn opens it again.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/Mixer.h"

namespace Sexy {

class MusicInterface {
public:
    // Plays through `mixer`, which outlives the interface.
    explicit MusicInterface(Mixer& mixer);
    ~MusicInterface();                     // stops and frees every track
    MusicInterface(const MusicInterface&) = delete;
    MusicInterface& operator=(const MusicInterface&) = delete;

    // Loads `file_name` under `id`, replacing what the id held; false when the file is missing,
    // unreadable or of a format we cannot decode (the id is then left as it was).
    bool LoadMusic(int id, const std::string& file_name);
    void UnloadMusic(int id);
    void UnloadAllMusic();

    // Restarts track `id` from `offset` (seconds from its start) in silence and fades it in by
    // `step` per update; nothing when the id holds no track.
    void FadeIn(int id, int offset, double step, bool looping);
    // Fades a playing track out by `step` per update; when `stop_when_silent`, it stops at silence,
    // else it plays on silently.
    void FadeOut(int id, bool stop_when_silent, double step);
    void FadeOutAll(bool stop_when_silent, double step);   // FadeOut of every playing track
    void StopMusic(int id);
    void StopAllMusic();

    void SetVolume(double volume);         // the music volume, 0..1, to every track at once
    double GetVolume() const;

    // One fade step of every playing track; also notices the tracks that have ended.
    void Update();

    bool IsPlaying(int id) const;
    double GetFade(int id) const;          // the track's fade level 0..1; 0 for an unknown id

private:
    enum class Format { kOgg, kWav };
    struct Track {
        std::string mFile;
        Format mFormat = Format::kOgg;
        Mixer::StreamId mStream = 0;       // 0 while the file is closed
        int mRate = 0;                     // frames per second of the open stream
        double mFade = 0.0;
        double mStep = 0.0;                // per update: above 0 fading in, below 0 fading out
        bool mStopWhenSilent = false;
        bool mStarted = false;             // FadeIn started it and it has not stopped since
    };

    static std::unique_ptr<MusicStream> OpenStream(const std::string& file, Format format);
    bool OpenTrack(Track& track);
    bool IsTrackPlaying(const Track& track) const;
    void CloseTrack(Track& track);
    Track* FindTrack(int id);

    Mixer& mMixer;
    std::map<int, Track> mTracks;
};

} // namespace Sexy
