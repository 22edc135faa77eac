// Sound pulled by a clock instead of an audio device: each Advance asks the renderer for as many
// frames as the elapsed milliseconds hold (fractions carried over), so voices end and streams move
// on at the right time where no device plays them (headless runs, a machine without sound).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/backend/Backend.h"

namespace Sexy {

class ClockedAudio {
public:
    void Open(int rate, Backend::AudioRender render);
    void Close();
    bool IsOpen() const { return bool(mRender); }
    int GetRate() const { return mRate; }
    // Renders `ms` milliseconds of sound, appended to `keep` (interleaved stereo) or discarded
    // when it is null.
    void Advance(double ms, std::vector<int16_t>* keep);

private:
    Backend::AudioRender mRender;
    int mRate = 0;
    double mFraction = 0;
    std::vector<int16_t> mScratch;
};

} // namespace Sexy
