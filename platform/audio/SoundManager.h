// The sound-effect side of the platform: sounds 0-255 loaded from Ogg Vorbis files and decoded
// whole into 16-bit PCM at load, instances to play them, one-shot samples, and the effects volume.
// Files are read through the installed DataSource, so the archive and the game's byte coding
// apply to them. The manager plays through a Mixer that outlives it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"

namespace Sexy {

class SoundInstance;

class SoundManager {
public:
    static constexpr unsigned int kMaxSounds = 256;

    explicit SoundManager(Mixer& mixer);
    // Deletes the auto-released instances that still play; instances the caller still owns stay
    // valid but silent.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Loads `base_name` + ".ogg" as sound `id` (0-255), replacing what the id held; false when
    // the id is out of range or the file is missing or not a usable Ogg Vorbis file.
    bool LoadSound(unsigned int id, const std::string& base_name);
    // A new instance of sound `id` that the caller owns; null when the id holds no sound.
    SoundInstance* GetSoundInstance(unsigned int id);
    // Frees the id's data once nothing plays it any more; its instances keep their own reference.
    void ReleaseSound(unsigned int id);
    void ReleaseSounds();
    bool IsSoundLoaded(unsigned int id) const;

    // Plays sound `id` once on a voice of its own at the effects volume; nothing when the id holds
    // no sound or every voice is busy.
    void PlaySample(unsigned int id);

    void SetVolume(double volume);         // the effects volume, 0..1, to every voice at once
    double GetVolume() const;

    // Deletes the auto-released instances whose play has ended; once per update step.
    void Update();
    size_t GetInstanceCount() const { return mInstances.size(); }   // live instances

private:
    friend class SoundInstance;
    void Forget(SoundInstance* instance);

    Mixer& mMixer;
    Mixer::SamplePtr mSounds[kMaxSounds];
    std::vector<SoundInstance*> mInstances;
};

} // namespace Sexy
