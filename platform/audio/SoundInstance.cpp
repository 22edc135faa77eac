/*
 * Ties one sound's data to at most one mixer voice at a time, and reaches the mixer through the
 * manager. When the manager is destroyed it sets mManager to null, and from then on the calls do
 * nothing or return false.
 */
#include "platform/audio/SoundInstance.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundManager.h"

namespace Sexy {

SoundInstance::SoundInstance(SoundManager* manager, Mixer::SamplePtr sample)
    : mManager(manager), mSample(std::move(sample)) {}

SoundInstance::~SoundInstance() {
    if (mManager == nullptr)
        return;
    mManager->mMixer.StopSound(mVoice);
    mManager->Forget(this);
}

bool SoundInstance::Play(bool looping, bool auto_release) {
    mAutoRelease = auto_release;
    if (mManager == nullptr)
        return false;
    Mixer& mixer = mManager->mMixer;
    // Ends the previous play first: mVoice is about to be overwritten, and the old voice could no
    // longer be stopped through this instance.
    mixer.StopSound(mVoice);
    mVoice = mixer.PlaySound(mSample, mVolume, looping);
    return mVoice != 0;
}

void SoundInstance::Stop() {
    if (mManager != nullptr)
        mManager->mMixer.StopSound(mVoice);
}

bool SoundInstance::IsPlaying() const {
    return mManager != nullptr && mManager->mMixer.IsSoundPlaying(mVoice);
}

void SoundInstance::SetVolume(double volume) {
    // NaN and infinities become 0, since clamp cannot order a NaN; 1.5 becomes 1.0. The value is
    // kept for later plays too.
    mVolume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    if (mManager != nullptr)
        mManager->mMixer.SetSoundVolume(mVoice, mVolume);
}

} // namespace Sexy
