/*
 * Keeps a table of decoded sounds and a list of the instances handed out, and plays both through
 * the mixer. Loading decodes a whole file into a sample that the table, the instances and the
 * mixer's voices refer to by shared pointer. The list lets Update delete auto-release instances
 * after their play, and lets the destructor cut the remaining ones loose.
 */
#include "platform/audio/SoundManager.h"

#include <algorithm>

#include "platform/audio/OggReader.h"
#include "platform/audio/SoundInstance.h"

namespace Sexy {

namespace {

constexpr int kDecodeFrames = 4096;

// Decodes the whole file; null when it cannot be opened or holds no sound.
Mixer::SamplePtr DecodeSound(const std::string& name) {
    std::unique_ptr<OggReader> reader = OggReader::OpenDataFile(name);
    if (reader == nullptr)
        return nullptr;
    auto sample = std::make_shared<Mixer::Sample>();
    sample->mRate = reader->GetRate();
    sample->mChannels = reader->GetChannels();
    const size_t chunk = size_t(kDecodeFrames) * size_t(sample->mChannels);
    size_t used = 0;
    for (;;) {
        // Grows by a full chunk before each read and is trimmed after the last. A stereo sound of
        // 10000 frames is read as 4096, 4096, 1808 and 0 frames, so the buffer reaches 28192
        // samples and is cut to 20000.
        sample->mPcm.resize(used + chunk);
        const int frames = reader->Read(sample->mPcm.data() + used, kDecodeFrames);
        used += size_t(frames) * size_t(sample->mChannels);
        if (frames == 0)
            break;
    }
    sample->mPcm.resize(used);
    sample->mPcm.shrink_to_fit();
    if (used == 0)
        return nullptr;
    return sample;
}

} // namespace

SoundManager::SoundManager(Mixer& mixer) : mMixer(mixer) {}

SoundManager::~SoundManager() {
    const std::vector<SoundInstance*> instances = std::move(mInstances);
    mInstances.clear();
    for (SoundInstance* instance : instances) {
        mMixer.StopSound(instance->mVoice);
        // With a null manager the instance's destructor returns early, so the delete below does
        // not call Forget, and an instance the caller keeps cannot reach the destroyed manager.
        instance->mManager = nullptr;
        if (instance->mAutoRelease)
            delete instance;
    }
    ReleaseSounds();
    mMixer.ReleaseIdleVoices();
}

bool SoundManager::LoadSound(unsigned int id, const std::string& base_name) {
    if (id >= kMaxSounds)
        return false;
    // Decoded before the slot is touched, so a failed load leaves the id's earlier sound in place.
    Mixer::SamplePtr sample = DecodeSound(base_name + ".ogg");
    if (sample == nullptr)
        return false;
    mSounds[id] = std::move(sample);
    return true;
}

SoundInstance* SoundManager::GetSoundInstance(unsigned int id) {
    if (!IsSoundLoaded(id))
        return nullptr;
    auto* instance = new SoundInstance(this, mSounds[id]);
    mInstances.push_back(instance);
    return instance;
}

void SoundManager::ReleaseSound(unsigned int id) {
    if (id < kMaxSounds)
        mSounds[id].reset();
}

void SoundManager::ReleaseSounds() {
    for (Mixer::SamplePtr& sound : mSounds)
        sound.reset();
}

bool SoundManager::IsSoundLoaded(unsigned int id) const {
    return id < kMaxSounds && mSounds[id] != nullptr;
}

// No instance is made and the voice id is dropped, so a sample started here cannot be stopped or
// changed on its own.
void SoundManager::PlaySample(unsigned int id) {
    if (IsSoundLoaded(id))
        mMixer.PlaySound(mSounds[id], 1.0, false);
}

void SoundManager::SetVolume(double volume) {
    mMixer.SetSfxVolume(volume);
}

double SoundManager::GetVolume() const {
    return mMixer.GetSfxVolume();
}

void SoundManager::Update() {
    // Collected first and deleted afterwards, because deleting an instance calls Forget, which
    // erases it from mInstances and would upset a loop over that list.
    std::vector<SoundInstance*> finished;
    for (SoundInstance* instance : mInstances)
        if (instance->mAutoRelease && !instance->IsPlaying())
            finished.push_back(instance);
    for (SoundInstance* instance : finished)
        delete instance;
    mMixer.ReleaseIdleVoices();
}

void SoundManager::Forget(SoundInstance* instance) {
    const auto it = std::find(mInstances.begin(), mInstances.end(), instance);
    if (it != mInstances.end())
        mInstances.erase(it);
}

} // namespace Sexy
