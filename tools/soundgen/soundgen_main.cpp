// soundgen <kind> <out.ogg>: writes one of the synthesised sounds as Ogg Vorbis.
// Kinds: click (a short tick for buttons), chime (a bell-like three-note chord), music_loop (an
// eight-second stereo chord progression that loops seamlessly).
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/soundgen/sound_synth.h"

namespace {

constexpr int rate = 44100;

std::vector<float> make_click() {
    std::vector<float> out = soundgen::noise_burst(0.04, rate, 0.5, 0.006);
    soundgen::mix_into(out, soundgen::tone(2200.0, 0.04, rate, 0.3, {0.001, 0.03}));
    return out;
}

std::vector<float> make_chime() {
    std::vector<float> out;
    const double notes[] = {880.0, 1108.73, 1318.51};
    for (int i = 0; i < 3; ++i)
        soundgen::mix_into(out, soundgen::tone(notes[i], 1.2 - 0.1 * i, rate, 0.25, {0.004, 1.0 - 0.1 * i}),
                           size_t(i) * rate / 20);
    return out;
}

std::vector<float> make_music_loop() {
    // C major, A minor, F major, G major, each with its root an octave down.
    const std::vector<std::vector<double>> chords = {
        {130.81, 261.63, 329.63, 392.00},
        {110.00, 220.00, 261.63, 329.63},
        {87.31, 174.61, 220.00, 261.63},
        {98.00, 196.00, 246.94, 293.66},
    };
    return soundgen::chord_loop(chords, 8.0, rate, 0.5);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen <click|chime|music_loop> <out.ogg>\n");
        return 2;
    }
    const std::string kind = argv[1];
    std::vector<float> samples;
    int channels = 1;
    if (kind == "click") {
        samples = make_click();
    } else if (kind == "chime") {
        samples = make_chime();
    } else if (kind == "music_loop") {
        samples = make_music_loop();
        channels = 2;
    } else {
        std::fprintf(stderr, "soundgen: unknown kind '%s' (click, chime or music_loop)\n", argv[1]);
        return 2;
    }
    if (!soundgen::write_ogg(argv[2], samples, channels, rate)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
