// The interface's music: a small score per track (chords, a melody, a bass line and what
// accompanies them), played by synthesised instruments into a loop buffer that wraps, so that a
// note's tail sounds again at the loop's start; then a room reverb run round the loop until it
// is settled, so that the echoes wrap too.
#include "tools/contentgen/interface/gui_music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <sstream>

#include "tools/contentgen/interface/gui_layout.h"

namespace gui_content {

namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;

double note_hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// "C4", "F#5", "Bb3" as MIDI note numbers (C4 = 60); -1 for a rest ("r").
int parse_note(const std::string& name) {
    if (name.empty() || name[0] == 'r')
        return -1;
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    const int letter = name[0] - 'A';
    if (letter < 0 || letter > 6)
        return -1;
    int note = steps[letter];
    size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i)
        note += name[i] == '#' ? 1 : -1;
    const int octave = std::atoi(name.c_str() + i);
    return 12 * (octave + 1) + note;
}

// A stereo buffer whose writes wrap round its length.
class loop_buffer {
public:
    explicit loop_buffer(size_t frames) : m_left(frames), m_right(frames) {}

    size_t frames() const { return m_left.size(); }
    // Adds a mono sample at frame `at` (any value; taken round the loop), panned -1 left .. 1 right.
    void add(size_t at, double sample, double pan) {
        const size_t i = at % frames();
        const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
        m_left[i] += float(sample * std::cos(angle));
        m_right[i] += float(sample * std::sin(angle));
    }
    std::vector<float>& left() { return m_left; }
    std::vector<float>& right() { return m_right; }

private:
    std::vector<float> m_left, m_right;
};

// --- instruments --------------------------------------------------------------------------------
//
// Each plays one note: `start` in frames from the loop's start, `seconds` its held length, `amp`
// its peak, `pan` its place.

// A plucked string (harp, marimba): partials that die away, the higher ones faster.
void pluck(loop_buffer& out, size_t start, int note, double amp, double pan, double brightness = 1.0) {
    const double f = note_hz(note);
    const size_t length = size_t(2.6 * sound_rate);
    constexpr int partials = 8;
    std::array<std::complex<double>, partials> phase, step;
    std::array<double, partials> gain{}, decay{};
    for (int k = 0; k < partials; ++k) {
        const double fk = f * (k + 1) * (1.0 + 0.0007 * k * k);   // a string's slight stretch
        phase[size_t(k)] = 1.0;
        step[size_t(k)] = std::polar(1.0, two_pi * fk / sound_rate);
        gain[size_t(k)] = fk < 9000.0 ? std::pow(k + 1.0, -1.6) * (k == 0 ? 1.0 : brightness) : 0.0;
        decay[size_t(k)] = std::exp(-(1.4 + 1.1 * k) / sound_rate);
    }
    for (size_t i = 0; i < length; ++i) {
        double s = 0.0;
        for (int k = 0; k < partials; ++k) {
            s += gain[size_t(k)] * phase[size_t(k)].imag();
            phase[size_t(k)] *= step[size_t(k)];
            gain[size_t(k)] *= decay[size_t(k)];
        }
        const double attack = std::min(1.0, double(i) / (0.004 * sound_rate));
        out.add(start + i, amp * attack * s, pan);
    }
}

// A soft pad: two slightly detuned mellow saws, swelling in and fading out.
void pad(loop_buffer& out, size_t start, int note, double seconds, double amp, double pan) {
    const double f = note_hz(note);
    const double attack = 0.5, release = 1.2;
    const size_t held = size_t(seconds * sound_rate), length = held + size_t(release * sound_rate);
    constexpr int partials = 10;
    for (int voice = 0; voice < 2; ++voice) {
        const double detune = voice == 0 ? 0.9978 : 1.0022;
        std::array<std::complex<double>, partials> phase, step;
        std::array<double, partials> gain{};
        for (int k = 0; k < partials; ++k) {
            phase[size_t(k)] = std::polar(1.0, 0.7 * k + voice);
            step[size_t(k)] = std::polar(1.0, two_pi * f * detune * (k + 1) / sound_rate);
            gain[size_t(k)] = std::exp(-0.45 * k) / (k + 1.0);
        }
        const double voice_pan = std::clamp(pan + (voice == 0 ? -0.35 : 0.35), -1.0, 1.0);
        for (size_t i = 0; i < length; ++i) {
            double s = 0.0;
            for (int k = 0; k < partials; ++k) {
                s += gain[size_t(k)] * phase[size_t(k)].imag();
                phase[size_t(k)] *= step[size_t(k)];
            }
            const double t = double(i) / sound_rate;
            double env = std::min(1.0, t / attack);
            if (i >= held)
                env *= std::max(0.0, 1.0 - (t - seconds) / release);
            out.add(start + i, 0.5 * amp * env * s, voice_pan);
        }
    }
}

// A bell or celesta: a sine modulated by an inharmonic partner whose depth dies away.
void bell(loop_buffer& out, size_t start, int note, double amp, double pan, double ring = 1.6) {
    const double f = note_hz(note);
    const size_t length = size_t(ring * 2.2 * sound_rate);
    for (size_t i = 0; i < length; ++i) {
        const double t = double(i) / sound_rate;
        const double index = 1.8 * std::exp(-t / 0.35);
        const double s = std::sin(two_pi * f * t + index * std::sin(two_pi * f * 3.5 * t)) +
                         0.3 * std::sin(two_pi * f * 2.0 * t) * std::exp(-t / 0.25);
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / ring);
        out.add(start + i, amp * env * s, pan);
    }
}

// A breathy flute: a near-sine with its low harmonics, a slow vibrato and a soft onset.
void flute(loop_buffer& out, size_t start, int note, double seconds, double amp, double pan) {
    const double f = note_hz(note);
    const double attack = 0.07, release = 0.18;
    const size_t held = size_t(seconds * sound_rate), length = held + size_t(release * sound_rate);
    double phase = 0.0;
    uint32_t noise = 0x1234567u + uint32_t(note) * 977u + uint32_t(start);
    double breath = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double t = double(i) / sound_rate;
        const double vibrato = 1.0 + 0.0045 * std::min(1.0, std::max(0.0, t - 0.25) / 0.3) * std::sin(two_pi * 5.2 * t);
        phase += two_pi * f * vibrato / sound_rate;
        noise = noise * 1664525u + 1013904223u;
        breath += 0.08 * ((double(noise >> 8) / double(1u << 23) - 1.0) - breath);
        const double s = std::sin(phase) + 0.22 * std::sin(2.0 * phase) + 0.06 * std::sin(3.0 * phase) + 0.5 * breath;
        double env = std::min(1.0, t / attack);
        if (i >= held)
            env *= std::max(0.0, 1.0 - (t - seconds) / release);
        out.add(start + i, amp * env * s, pan);
    }
}

// A round bass: a sine with a touch of its octave, plucked and held.
void bass(loop_buffer& out, size_t start, int note, double seconds, double amp) {
    const double f = note_hz(note);
    const double release = 0.25;
    const size_t held = size_t(seconds * sound_rate), length = held + size_t(release * sound_rate);
    for (size_t i = 0; i < length; ++i) {
        const double t = double(i) / sound_rate;
        const double s = std::sin(two_pi * f * t) + 0.25 * std::sin(two_pi * 2.0 * f * t) * std::exp(-t / 0.3);
        double env = std::min(1.0, t / 0.01) * (0.65 + 0.35 * std::exp(-t / 0.25));
        if (i >= held)
            env *= std::max(0.0, 1.0 - (t - seconds) / release);
        out.add(start + i, amp * env * s, 0.0);
    }
}

// A soft, low drum: a sine falling in pitch.
void drum(loop_buffer& out, size_t start, double amp) {
    const size_t length = size_t(0.35 * sound_rate);
    double phase = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double t = double(i) / sound_rate;
        phase += two_pi * (48.0 + 70.0 * std::exp(-t / 0.04)) / sound_rate;
        out.add(start + i, amp * std::exp(-t / 0.12) * std::sin(phase), 0.0);
    }
}

// A shaker: a short hiss of bright noise.
void shaker(loop_buffer& out, size_t start, double amp, double pan, uint32_t seed) {
    const size_t length = size_t(0.07 * sound_rate);
    uint32_t state = seed * 2654435761u + 1u;
    double previous = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double t = double(i) / sound_rate;
        state = state * 1664525u + 1013904223u;
        const double white = double(state >> 8) / double(1u << 23) - 1.0;
        const double bright = white - previous;   // the low end taken away
        previous = white;
        const double env = std::min(1.0, t / 0.008) * std::exp(-t / 0.02);
        out.add(start + i, amp * env * bright, pan);
    }
}

// --- the room -----------------------------------------------------------------------------------

// A small hall: four combs and two all-passes per channel (Schroeder's reverb), run round the loop
// three times so that what comes out is the loop's settled, wrapping echo.
void add_room(loop_buffer& out, double wet) {
    const size_t n = out.frames();
    for (int channel = 0; channel < 2; ++channel) {
        std::vector<float>& signal = channel == 0 ? out.left() : out.right();
        const int spread = channel == 0 ? 0 : 23;
        const int comb_delays[] = {1557 + spread, 1617 + spread, 1491 + spread, 1422 + spread};
        const int pass_delays[] = {225 + spread, 556 + spread};
        std::vector<std::vector<double>> combs, passes;
        for (int d : comb_delays)
            combs.emplace_back(size_t(d), 0.0);
        for (int d : pass_delays)
            passes.emplace_back(size_t(d), 0.0);
        std::array<size_t, 4> ci{};
        std::array<size_t, 2> pi{};
        std::array<double, 4> damp{};
        std::vector<float> echo(n);
        for (int round = 0; round < 3; ++round) {
            for (size_t i = 0; i < n; ++i) {
                const double in = signal[i] * 0.25;
                double sum = 0.0;
                for (size_t c = 0; c < 4; ++c) {
                    const double delayed = combs[c][ci[c]];
                    damp[c] = delayed * 0.7 + damp[c] * 0.3;
                    combs[c][ci[c]] = in + damp[c] * 0.8;
                    ci[c] = (ci[c] + 1) % combs[c].size();
                    sum += delayed;
                }
                for (size_t p = 0; p < 2; ++p) {
                    const double delayed = passes[p][pi[p]];
                    passes[p][pi[p]] = sum + delayed * 0.5;
                    pi[p] = (pi[p] + 1) % passes[p].size();
                    sum = delayed - sum * 0.5;
                }
                echo[i] = float(sum);
            }
        }
        for (size_t i = 0; i < n; ++i)
            signal[i] += float(wet * echo[i]);
    }
}

void normalise(std::vector<float>& samples, double peak) {
    float largest = 0.0f;
    for (float s : samples)
        largest = std::max(largest, std::fabs(s));
    if (largest <= 0.0f)
        return;
    const float scale = float(peak / largest);
    for (float& s : samples)
        s *= scale;
}

// --- scores -------------------------------------------------------------------------------------

// A chord of the progression: its root (a note name with its octave, for the bass) and its other
// tones (above the root), held for `beats`.
struct chord {
    const char* root;
    std::vector<int> intervals;
    double beats;
};

std::vector<int> major() { return {0, 4, 7}; }
std::vector<int> minor() { return {0, 3, 7}; }

// A line of notes: "F#5/1.5 E5/.5 r/1", durations in beats; bar lines "|" are for the eye.
struct note_event {
    int note;
    double at, beats;
};

std::vector<note_event> parse_line(const std::string& line) {
    std::vector<note_event> events;
    std::istringstream words(line);
    std::string word;
    double at = 0.0;
    while (words >> word) {
        if (word == "|")
            continue;
        const size_t slash = word.find('/');
        const double beats = slash == std::string::npos ? 1.0 : std::atof(word.c_str() + slash + 1);
        const int note = parse_note(word.substr(0, slash));
        if (note >= 0)
            events.push_back({note, at, beats});
        at += beats;
    }
    return events;
}

struct score {
    double bpm;
    std::vector<chord> chords;
    std::string melody;
    // Eight notes of the accompaniment figure as steps into the chord (0 root, 1 third, 2 fifth,
    // 3 the octave, 4 the octave's third...), one per `figure_beats`.
    std::vector<int> figure;
    double figure_beats;
    int figure_octave;     // octave of the figure's root
    bool drums;
    bool bells;            // the melody on bells (a celesta) instead of the flute
    double melody_amp;
};

double total_beats(const score& s) {
    double beats = 0.0;
    for (const chord& c : s.chords)
        beats += c.beats;
    return beats;
}

int chord_tone(const chord& c, int step, int octave) {
    const int root = parse_note(c.root) % 12 + 12 * (octave + 1);
    const int n = int(c.intervals.size());
    return root + c.intervals[size_t(step % n)] + 12 * (step / n);
}

std::vector<float> render(const score& s) {
    const double beat_seconds = 60.0 / s.bpm;
    const size_t frames = size_t(std::lround(total_beats(s) * beat_seconds * sound_rate));
    loop_buffer out(frames);
    auto frame_at = [&](double beat) { return size_t(std::lround(beat * beat_seconds * sound_rate)); };

    double at = 0.0;
    int figure_index = 0;
    for (const chord& c : s.chords) {
        const double seconds = c.beats * beat_seconds;
        // The pad holds the chord above middle C; the bass plays its root low.
        for (int step = 0; step < 3; ++step)
            pad(out, frame_at(at), chord_tone(c, step + 1, 3), seconds, 0.055, -0.5 + 0.5 * step);
        bass(out, frame_at(at), parse_note(c.root) % 12 + 36, seconds * 0.92, 0.16);
        for (double b = 0.0; b < c.beats - 1e-6; b += s.figure_beats) {
            const int step = s.figure[size_t(figure_index++) % s.figure.size()];
            const int note = chord_tone(c, step, s.figure_octave);
            pluck(out, frame_at(at + b), note, 0.16, 0.35 * std::sin(0.9 * figure_index), s.drums ? 0.6 : 1.0);
        }
        at += c.beats;
    }
    for (const note_event& e : parse_line(s.melody)) {
        if (s.bells)
            bell(out, frame_at(e.at), e.note, s.melody_amp, 0.15);
        else
            flute(out, frame_at(e.at), e.note, e.beats * beat_seconds * 0.95, s.melody_amp, 0.1);
    }
    if (s.drums) {
        const int beats = int(std::lround(total_beats(s)));
        for (int b = 0; b < beats; ++b) {
            if (b % 2 == 0)
                drum(out, frame_at(b), 0.16);
            shaker(out, frame_at(b + 0.5), 0.035, 0.4, uint32_t(b));
            shaker(out, frame_at(b), 0.02, -0.4, uint32_t(b) + 1000u);
        }
    }
    add_room(out, 0.32);

    std::vector<float> stereo(2 * frames);
    for (size_t i = 0; i < frames; ++i) {
        stereo[2 * i] = out.left()[i];
        stereo[2 * i + 1] = out.right()[i];
    }
    normalise(stereo, 0.8);
    return stereo;
}

// The main menu: a waltz in D major, wistful and warm, on harp, pad and flute.
score menu_score() {
    return {96.0,
            {{"D3", major(), 3}, {"B2", minor(), 3}, {"G2", major(), 3}, {"A2", major(), 3},
             {"D3", major(), 3}, {"F#2", minor(), 3}, {"G2", major(), 3}, {"A2", major(), 3},
             {"B2", minor(), 3}, {"G2", major(), 3}, {"E2", minor(), 1.5}, {"A2", major(), 1.5},
             {"D3", major(), 3}},
            "F#5/2 E5/.5 D5/.5 | D5/1 B4/2 | B4/1 D5/1 G5/1 | F#5/1.5 E5/1.5 | "
            "A4/1 D5/1 F#5/1 | A5/2 F#5/1 | G5/1 F#5/1 E5/1 | E5/3 | "
            "D5/1 F#5/1 B5/1 | A5/1.5 G5/.5 F#5/1 | E5/1.5 C#5/1.5 | D5/3",
            {0, 2, 3, 4, 5, 4},
            0.5,
            3,
            false,
            false,
            0.11};
}

// Play: an easy-going tune in F major that stays out of the way of thinking, a marimba figure
// over a soft beat, with a celesta now and then.
score play_score() {
    return {100.0,
            {{"F2", major(), 4}, {"D2", minor(), 4}, {"Bb2", major(), 4}, {"C3", major(), 4},
             {"F2", major(), 4}, {"A2", minor(), 4}, {"Bb2", major(), 4}, {"C3", major(), 4},
             {"D2", minor(), 4}, {"Bb2", major(), 4}, {"G2", minor(), 2}, {"C3", major(), 2},
             {"F2", major(), 4}},
            "A5/1.5 G5/.5 F5/2 | r/4 | G5/1.5 F5/.5 D5/2 | r/4 | "
            "C6/1.5 A5/.5 F5/2 | r/4 | D6/1.5 C6/.5 A5/2 | r/4 | "
            "F5/1 A5/1 D6/2 | r/4 | D5/2 E5/2 | F5/4",
            {0, 2, 3, 2, 4, 2, 3, 2},
            0.5,
            4,
            true,
            true,
            0.07};
}

// The map: a travelling song in G major, in a lilting six-eight, the flute over the harp.
score map_score() {
    // Beats are eighth notes here: six to a bar.
    return {200.0,
            {{"G2", major(), 6}, {"E2", minor(), 6}, {"C3", major(), 6}, {"D3", major(), 6},
             {"G2", major(), 6}, {"B2", minor(), 6}, {"C3", major(), 6}, {"D3", major(), 6},
             {"E2", minor(), 6}, {"C3", major(), 6}, {"A2", minor(), 6}, {"D3", major(), 6}},
            "B4/3 D5/2 G5/1 | G5/3 F#5/2 E5/1 | E5/3 G5/3 | F#5/4 D5/2 | "
            "D5/3 G5/2 B5/1 | B5/3 A5/2 F#5/1 | G5/2 E5/1 C5/3 | D5/6 | "
            "E5/3 G5/2 B5/1 | C6/3 B5/2 G5/1 | A5/3 E5/2 C5/1 | D5/3 F#5/3",
            {0, 2, 3, 4, 3, 2},
            1.0,
            3,
            false,
            false,
            0.12};
}

// Victory: a bright C major with bells, a proud bass and a soft drum.
score victory_score() {
    return {96.0,
            {{"C3", major(), 4}, {"F2", major(), 4}, {"G2", major(), 4}, {"C3", major(), 4},
             {"A2", minor(), 4}, {"F2", major(), 4}, {"G2", major(), 4}, {"C3", major(), 4}},
            "G5/1 C6/1 E6/1.5 D6/.5 | C6/2 A5/2 | B5/1 D6/1 G6/2 | E6/4 | "
            "E6/1 C6/1 A5/2 | A5/1 C6/1 F6/2 | D6/1.5 C6/.5 B5/1 D6/1 | C6/4",
            {0, 1, 2, 3, 4, 3, 2, 1},
            0.5,
            4,
            true,
            true,
            0.12};
}

// The memory stages: a music box in A minor turning slowly, bells over a plucked figure, no
// drums, so that a player can think.
score memory_score() {
    return {84.0,
            {{"A2", minor(), 4}, {"F2", major(), 4}, {"C3", major(), 4}, {"G2", major(), 4},
             {"A2", minor(), 4}, {"D2", minor(), 4}, {"E2", major(), 4}, {"A2", minor(), 4}},
            "E5/1 A5/1 C6/1 B5/1 | A5/2 r/2 | G5/1 C6/1 E6/1 D6/1 | B5/2 r/2 | "
            "C6/1 B5/1 A5/1 E5/1 | F5/2 A5/2 | G#5/1 B5/1 E6/1 D6/1 | C6/1 B5/1 A5/2",
            {0, 2, 3, 4, 3, 2, 1, 2},
            0.5,
            3,
            false,
            true,
            0.09};
}

// --- effects ------------------------------------------------------------------------------------

std::vector<float> mono(loop_buffer& out) {
    std::vector<float> samples(out.frames());
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * (out.left()[i] + out.right()[i]);
    return samples;
}

std::vector<float> finish(loop_buffer& out, double wet, double peak) {
    add_room(out, wet);
    std::vector<float> samples = mono(out);
    // The effect ends in silence: the last twentieth fades out.
    const size_t fade = samples.size() / 20;
    for (size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= float(double(i) / double(fade));
    normalise(samples, peak);
    return samples;
}

size_t at_seconds(double seconds) {
    return size_t(seconds * sound_rate);
}

} // namespace

std::vector<float> music_loop(const std::string& track) {
    if (track == menu_track)
        return render(menu_score());
    if (track == play_track)
        return render(play_score());
    if (track == map_track)
        return render(map_score());
    if (track == victory_track)
        return render(victory_score());
    if (track == memory_track)
        return render(memory_score());
    return {};
}

std::vector<float> page_turn_sound() {
    // Paper: a hiss whose colour rises and falls as the page sweeps over.
    const double seconds = 0.42;
    loop_buffer out(at_seconds(seconds + 0.3));
    uint32_t state = 77u;
    double low = 0.0, band = 0.0;
    for (size_t i = 0; i < at_seconds(seconds); ++i) {
        const double t = double(i) / sound_rate;
        state = state * 1664525u + 1013904223u;
        const double white = double(state >> 8) / double(1u << 23) - 1.0;
        // A state-variable band-pass whose centre sweeps from 1.2 to 4 kHz and back.
        const double centre = 1200.0 + 2800.0 * std::sin(std::numbers::pi * t / seconds);
        const double fc = 2.0 * std::sin(std::numbers::pi * centre / sound_rate);
        low += fc * band;
        const double high = white - low - 0.6 * band;
        band += fc * high;
        const double env = std::sin(std::numbers::pi * std::min(1.0, t / seconds)) * (0.7 + 0.3 * std::sin(90.0 * t));
        out.add(i, env * band, 0.0);
    }
    return finish(out, 0.15, 0.5);
}

std::vector<float> finale_sound() {
    // The last level won: a rising arpeggio of bells over a held C major, then a shimmer on top.
    loop_buffer out(at_seconds(3.3));
    const char* const rising[] = {"C5", "E5", "G5", "C6", "E6", "G6"};
    for (int i = 0; i < 6; ++i)
        bell(out, at_seconds(0.09 * i), parse_note(rising[i]), 0.22, -0.5 + 0.2 * i, 1.2);
    for (const char* n : {"C4", "E4", "G4", "C5"})
        pad(out, at_seconds(0.5), parse_note(n), 1.6, 0.1, 0.0);
    bass(out, at_seconds(0.5), parse_note("C2"), 1.8, 0.25);
    for (int i = 0; i < 5; ++i)
        bell(out, at_seconds(1.0 + 0.12 * i), parse_note(i % 2 ? "G6" : "C7"), 0.08, 0.6 - 0.3 * i, 0.8);
    return finish(out, 0.35, 0.7);
}

std::vector<float> chime_sound() {
    // Something magic appears: a quick run of high bells.
    loop_buffer out(at_seconds(2.0));
    const char* const run[] = {"E6", "G6", "B6", "D7", "G7"};
    for (int i = 0; i < 5; ++i)
        bell(out, at_seconds(0.06 * i), parse_note(run[i]), 0.2, -0.4 + 0.2 * i, 0.7);
    return finish(out, 0.4, 0.6);
}

std::vector<float> stage_lost_sound() {
    // A bonus stage slipped away: three soft falling notes of the flute.
    loop_buffer out(at_seconds(2.0));
    const char* const fall[] = {"A4", "F4", "D4"};
    for (int i = 0; i < 3; ++i)
        flute(out, at_seconds(0.32 * i), parse_note(fall[i]), i == 2 ? 0.7 : 0.28, 0.3, 0.0);
    bass(out, at_seconds(0.64), parse_note("D2"), 0.8, 0.15);
    return finish(out, 0.3, 0.55);
}

} // namespace gui_content
