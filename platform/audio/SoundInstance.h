// One playable copy of a loaded sound effect, handed out by the sound manager. The instance holds
// its own reference to the sound's data, so it keeps playing (and can be played again) after the
// manager released that sound.
//
// Ownership: the caller owns an instance and deletes it, unless its last Play asked for
// auto-release: then the manager deletes it once that play has ended (in SoundManager::Update) and
// the caller must not use it any more.
#pragma once
#include "platform/audio/Mixer.h"

namespace Sexy {

class SoundManager;

class SoundInstance {
public:
    ~SoundInstance();                      // stops its voice
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;

    // Starts the sound from its beginning, also when it is playing; false when no voice was free
    // or the manager is gone.
    bool Play(bool looping, bool auto_release);
    void Stop();
    bool IsPlaying() const;                // false once a one-shot play has run out
    void SetVolume(double volume);         // 0..1, also to the play in progress
    double GetVolume() const { return mVolume; }

private:
    friend class SoundManager;
    SoundInstance(SoundManager* manager, Mixer::SamplePtr sample);

    SoundManager* mManager;                // null once the manager has been destroyed
    Mixer::SamplePtr mSample;
    Mixer::VoiceId mVoice = 0;
    double mVolume = 1.0;
    bool mAutoRelease = false;
};

} // namespace Sexy
