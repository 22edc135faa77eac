// A small synthesiser for the game's sound effects and music, and the Ogg Vorbis writer the
// content generator stores them with. Signals are float samples in -1..1, interleaved when they
// have two channels. Everything is deterministic: the same call gives the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Attack and release of a note, in seconds; between them the note holds its level, or dies away
// when `decay` is set (seconds to fall to 1/e after the attack).
struct envelope {
    double attack = 0.005;
    double release = 0.05;
    double decay = 0.0;
};

// One partial of a struck note: its frequency as a multiple of the note's, its level, and the
// seconds it takes to die away to 1/e.
struct partial {
    double ratio;
    double level;
    double decay;
};

// The frequency of MIDI note `note` (69 is A at 440 Hz), in equal temperament.
double note_frequency(int note);

// A sine tone of `seconds` at `frequency` Hz with the envelope, peak `amplitude`; mono.
std::vector<float> tone(double frequency, double seconds, int rate, double amplitude, envelope shape = {});

// White noise that decays exponentially (`decay` in seconds to fall to 1/e), peak `amplitude`; mono.
std::vector<float> noise_burst(double seconds, int rate, double amplitude, double decay, uint32_t seed = 1);

// A struck or plucked note of `frequency` Hz: every partial starts at once after a short `attack`
// and dies away on its own, and the last third of the note fades out. Harmonic ratios give plucks
// and mallets, stretched ones bells and metal. Peak about `amplitude`; mono.
std::vector<float> strike(double frequency, double seconds, int rate, double amplitude,
                          const std::vector<partial>& partials, double attack = 0.002);

// A sine whose pitch slides smoothly (exponentially) from `from` to `to` Hz under the envelope,
// with an optional vibrato of `vibrato_rate` Hz and `vibrato_depth` (a fraction of the pitch); mono.
std::vector<float> glide(double from, double to, double seconds, int rate, double amplitude, envelope shape = {},
                         double vibrato_rate = 0.0, double vibrato_depth = 0.0);

// White noise through a resonant band-pass filter whose centre slides from `from` to `to` Hz:
// whooshes, wind, crackle and grit. `resonance` runs from about 0.5 (a wide band) to 20 (a whistle).
// Peak about `amplitude` under the envelope; mono.
std::vector<float> swept_noise(double seconds, int rate, double amplitude, double from, double to, double resonance,
                               envelope shape = {}, uint32_t seed = 1);

// A mono loop of `seconds` of softly beating partials, each tuned to a whole number of cycles and
// swelling `tremolo_cycles` times per loop, so that it restarts without a click.
std::vector<float> shimmer_loop(const std::vector<double>& frequencies, double seconds, int rate, double amplitude,
                                int tremolo_cycles);

// Lets a mono sound ring out in a small room: a few dense echoes mixed in at `wet`, the signal
// lengthened by `tail` seconds.
void add_room(std::vector<float>& mono, int rate, double wet, double tail);

// A gentle one-pole low-pass at `cutoff` Hz, in place: takes the edge off bright sounds.
void low_pass(std::vector<float>& signal, int rate, double cutoff);

// Scales the signal so that its largest magnitude is `peak` (a silent signal stays silent).
void normalise(std::vector<float>& signal, double peak);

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
