// A picture of a sound, to look at what the synthesiser made: its waveform's envelope above
// (peaks in light blue, loudness in dark blue, red where it clips) and its spectrogram below, from
// 50 Hz to 16 kHz on a logarithmic scale, with time running across at `pixels_per_second`.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/graphics/ImageLib.h"

namespace art {

// `mono` holds the samples of one channel at `rate` frames per second.
ImageLib::Image sound_picture(const std::vector<int16_t>& mono, int rate, double pixels_per_second, int height);

} // namespace art
