// A small synthesiser for the game's sound effects and music, and the Ogg Vorbis writer the
// content generator stores them with. Signals are float samples in -1..1, interleaved when they
// have two channels. Everything is deterministic: the same call gives the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Attack and release of a note, in seconds; the note holds its level between them.
struct envelope {
    double attack = 0.005;
    double release = 0.05;
};

// A sine tone of `seconds` at `frequency` Hz with the envelope, peak `amplitude`; mono.
std::vector<float> tone(double frequency, double seconds, int rate, double amplitude, envelope shape = {});

// White noise that decays exponentially (`decay` in seconds to fall to 1/e), peak `amplitude`; mono.
std::vector<float> noise_burst(double seconds, int rate, double amplitude, double decay, uint32_t seed = 1);

// A stereo loop of `seconds` that plays the chords one after the other, each an equal share of the
// loop; every partial is tuned to a whole number of cycles per chord so the loop restarts without
// a click. The left and right channels are detuned slightly against each other.
std::vector<float> chord_loop(const std::vector<std::vector<double>>& chords, double seconds, int rate,
                              double amplitude);

// Adds `source` into `target` from sample `offset` on, growing `target` when needed.
void mix_into(std::vector<float>& target, const std::vector<float>& source, size_t offset = 0);

// Encodes the signal as Ogg Vorbis (1 or 2 channels, quality 0.5); empty on bad arguments.
std::vector<uint8_t> encode_ogg(const std::vector<float>& mono_or_stereo, int channels, int rate);

// Encodes the signal and writes it to `file`; false on bad arguments or when the file cannot be
// written.
bool write_ogg(const std::string& file, const std::vector<float>& mono_or_stereo, int channels, int rate);

} // namespace soundgen
