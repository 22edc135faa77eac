/*
 * Turns elapsed milliseconds into whole audio frames and has the render callback fill that many
 * into the caller's buffer or a reused scratch one.
 */
#include "platform/audio/ClockedAudio.h"

#include <utility>

namespace Sexy {

void ClockedAudio::Open(int rate, Backend::AudioRender render) {
    mRate = rate;
    mRender = std::move(render);
    mFraction = 0;
}

void ClockedAudio::Close() {
    mRender = nullptr;
}

void ClockedAudio::Advance(double ms, std::vector<int16_t>* keep) {
    if (!mRender || mRate <= 0 || ms <= 0)
        return;
    // At 44100 Hz, 1 ms is 44.1 frames: 44 are rendered now and 0.1 waits for the next call.
    mFraction += ms * mRate / 1000.0;
    int frames = int(mFraction);
    mFraction -= frames;
    if (frames <= 0)
        return;
    int16_t* out;
    if (keep) {
        size_t start = keep->size();
        keep->resize(start + size_t(frames) * 2);
        out = keep->data() + start;
    } else {
        mScratch.resize(size_t(frames) * 2);
        out = mScratch.data();
    }
    mRender(out, frames);
}

} // namespace Sexy
