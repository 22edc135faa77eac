// The sound effects, synthesised: every id the game plays, the sounds the interface file and the
// artifacts name by id, and the match sounds from id 100 up, of which the game picks one at random
// for each match. Ids below 100 are never picked that way. The sounds are short and soft-edged:
// bells, mallets and plucks tuned to one key, whooshes of filtered noise, and a small room.
#include <numbers>

#include "tools/contentgen/content_files.h"
#include "tools/contentgen/interface/gui_music.h"
#include "tools/soundgen/sound_synth.h"

namespace {

using soundgen::envelope;
using soundgen::partial;
using signal = std::vector<float>;

// One rate serves both the synthesis calls and at(), so lengths and offsets are counted in the
// same samples. A sound made at another rate would land at the wrong moment and pitch.
constexpr int rate = sound_rate;

double note(int midi) {
    return soundgen::note_frequency(midi);
}

size_t at(double seconds) {
    return size_t(seconds * rate);
}

// Timbres of struck notes.
const std::vector<partial> bell = {{1.0, 1.0, 0.5}, {2.76, 0.4, 0.22}, {5.40, 0.22, 0.12}, {8.93, 0.1, 0.07}};
const std::vector<partial> glass = {{1.0, 1.0, 0.18}, {2.32, 0.5, 0.08}, {4.25, 0.25, 0.05}};
const std::vector<partial> mallet = {{1.0, 1.0, 0.3}, {3.93, 0.3, 0.06}, {9.2, 0.08, 0.02}};
// The first values are the whole numbers 1 to 4, a plain harmonic series, so this timbre has a
// clear pitch. Bell, glass and metal use uneven ratios, which is what makes them ring like struck
// objects.
const std::vector<partial> pluck = {{1.0, 1.0, 0.22}, {2.0, 0.5, 0.12}, {3.0, 0.28, 0.08}, {4.0, 0.12, 0.05}};
const std::vector<partial> chime = {{1.0, 1.0, 0.9}, {2.0, 0.3, 0.45}, {3.0, 0.14, 0.25}, {4.2, 0.08, 0.15}};
const std::vector<partial> metal = {{1.0, 1.0, 0.16}, {1.47, 0.7, 0.12}, {2.09, 0.5, 0.09}, {2.56, 0.35, 0.07}, {3.91, 0.25, 0.04}};
const std::vector<partial> wood = {{1.0, 1.0, 0.06}, {2.57, 0.3, 0.03}, {4.9, 0.1, 0.015}};

// Takes a MIDI note number, so sounds built on it stay in tune with each other. The lock sounds
// call soundgen::strike directly, because their metal is given in hertz and need not fall on a
// note.
signal struck(int midi, double seconds, double amplitude, const std::vector<partial>& timbre) {
    return soundgen::strike(note(midi), seconds, rate, amplitude, timbre);
}

// Notes one after another, `step` seconds apart.
void arpeggio(signal& out, const std::vector<int>& notes, double start, double step, double seconds, double amplitude,
              const std::vector<partial>& timbre) {
    // `seconds` is the length of each note, not of the run, so notes overlap whenever `step` is
    // shorter. In bonus_appear four notes start at 0, 0.055, 0.11 and 0.165 s and ring 0.6 s each,
    // ending at 0.765 s. A step of 0 strikes them together as a chord, as combo does. An empty
    // list of notes leaves `out` as it was.
    for (size_t i = 0; i < notes.size(); ++i)
        soundgen::mix_into(out, struck(notes[i], seconds, amplitude, timbre), at(start + step * double(i)));
}

// Two struck notes, the second `delay` seconds after the first.
signal two_notes(int first, double first_level, int second, double second_level, double delay, double seconds,
                 const std::vector<partial>& timbre) {
    // The first note alone is only `seconds` long, so the second usually runs past its end and
    // relies on mix_into to lengthen the signal. In clock_tick the first ends at 0.11 s and the
    // second starts at 0.24 s, which leaves a gap between tick and tock.
    signal s = struck(first, seconds, first_level, timbre);
    soundgen::mix_into(s, struck(second, seconds, second_level, timbre), at(delay));
    return s;
}

// A low, soft thump: a falling sine under a burst of dark noise.
signal thud(double from, double to, double seconds, double amplitude) {
    // The noise gets 60% of both the length and the level of the sine, so the pitched part
    // outlasts it. In blast, 0.55 s at 0.9 gives noise of 0.33 s at 0.54. The noise seed is fixed,
    // so thuds differ only by their arguments.
    signal out = soundgen::glide(from, to, seconds, rate, amplitude, {0.003, 0.05, seconds * 0.3});
    soundgen::mix_into(out, soundgen::swept_noise(seconds * 0.6, rate, amplitude * 0.6, 900.0, 150.0, 0.7,
                                                  {0.002, 0.05, seconds * 0.2}, 5));
    return out;
}

// Both envelope times are 45% of the length, so a whoosh keeps its shape however long it is: at
// 0.5 s each is 0.225 s. Sounds that follow a whoosh with a hit place it near the end by hand, and
// must move it if the length changes.
signal whoosh(double seconds, double from, double to, double amplitude, uint32_t seed = 3) {
    return soundgen::swept_noise(seconds, rate, amplitude, from, to, 1.2, {seconds * 0.45, seconds * 0.45}, seed);
}

// Grains of crackle: tiny bright noise bursts scattered over `seconds`.
void crackle(signal& out, double start, double seconds, int grains, double amplitude, double centre, uint32_t seed) {
    // The grain times come from a small generator started from the caller's seed, not from a
    // global random source, so the same arguments scatter the grains the same way on every run.
    uint32_t state = seed;
    for (int i = 0; i < grains; ++i) {
        // The arithmetic is unsigned 32-bit and is meant to wrap around; a signed type would
        // overflow here.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves a 24-bit number, and dividing by 2^24 puts it in the
        // range from 0 up to but not including 1. Each grain therefore starts inside the span,
        // though one that starts late can sound up to 0.012 s beyond it.
        const double when = start + seconds * double(state >> 8) / double(1u << 24);
        soundgen::mix_into(out, soundgen::swept_noise(0.012, rate, amplitude, centre, centre * 0.8, 2.0, {0.001, 0.006},
                                                      seed + uint32_t(i)),
                           at(when));
    }
}

// Takes its own copy of the signal and applies the last two steps. The room must come before
// normalise, because the echoes change the peak and `peak` is meant to hold for the finished
// sound. As the level is set here, the amplitudes inside a sound matter only in relation to each
// other. With no room, `tail` is ignored.
signal finished(signal s, double peak, double room = 0.0, double tail = 0.0) {
    if (room > 0.0)
        soundgen::add_room(s, rate, room, tail);
    soundgen::normalise(s, peak);
    return s;
}

// --- The game's sounds -------------------------------------------------------------------

signal blast() {
    signal s = thud(130.0, 42.0, 0.55, 0.9);
    soundgen::mix_into(s, soundgen::swept_noise(0.45, rate, 0.5, 2400.0, 300.0, 0.8, {0.002, 0.2, 0.12}, 9));
    arpeggio(s, {96, 100, 103}, 0.05, 0.04, 0.5, 0.12, bell);
    return finished(s, 0.8, 0.3, 0.4);
}

signal lightning() {
    signal s = soundgen::swept_noise(0.4, rate, 0.7, 6000.0, 1400.0, 3.0, {0.003, 0.1, 0.12}, 21);
    soundgen::mix_into(s, soundgen::glide(1800.0, 500.0, 0.35, rate, 0.25, {0.003, 0.1, 0.1}, 38.0, 0.06));
    crackle(s, 0.0, 0.25, 14, 0.5, 4500.0, 77);
    // Filters the whole mix at once, before the room is added. A layer mixed in after this line
    // would keep its highest frequencies.
    soundgen::low_pass(s, rate, 9000.0);
    return finished(s, 0.7, 0.25, 0.35);
}

signal brick_break() {
    signal s = struck(88, 0.3, 0.7, glass);
    // The second note starts 12 ms late, close enough to be heard as part of the same hit, and
    // ends at 0.262 s, within the 0.3 s of the first.
    soundgen::mix_into(s, struck(95, 0.25, 0.3, glass), at(0.012));
    soundgen::mix_into(s, soundgen::swept_noise(0.05, rate, 0.35, 5000.0, 2500.0, 1.0, {0.001, 0.03, 0.012}, 4));
    return finished(s, 0.5, 0.2, 0.2);
}

signal meteor() {
    signal s = whoosh(0.5, 350.0, 2600.0, 0.6, 8);
    // The impact starts at 0.42 s, while the 0.5 s whoosh is still fading, so no gap opens between
    // flight and hit. The burst of noise below shares this offset, and the two must move together.
    soundgen::mix_into(s, thud(110.0, 38.0, 0.6, 1.0), at(0.42));
    soundgen::mix_into(s, soundgen::swept_noise(0.4, rate, 0.4, 1800.0, 250.0, 0.8, {0.002, 0.15, 0.1}, 13), at(0.42));
    return finished(s, 0.8, 0.3, 0.45);
}

// A short tap: a struck note with a click of noise on its front.
signal tap(int midi, double seconds, const std::vector<partial>& timbre, double click_hz, uint32_t seed) {
    signal s = struck(midi, seconds, 0.6, timbre);
    soundgen::mix_into(s, soundgen::swept_noise(0.014, rate, 0.3, click_hz, click_hz * 0.72, 1.5, {0.0005, 0.007}, seed));
    return finished(s, 0.45);
}

signal tick() {
    return tap(93, 0.12, wood, 4000.0, 6);
}

signal bonus_appear() {
    // Starts from an empty signal, which the mixing calls fill and lengthen. Several sounds below
    // are built the same way.
    signal s;
    arpeggio(s, {84, 88, 91, 96}, 0.0, 0.055, 0.6, 0.5, bell);
    soundgen::mix_into(s, soundgen::swept_noise(0.4, rate, 0.15, 5000.0, 9000.0, 2.0, {0.05, 0.3}, 12));
    return finished(s, 0.6, 0.35, 0.5);
}

signal artifact_charge() {
    // Both glides rise by an octave, 67 to 79 and 74 to 86, so they begin and end seven semitones,
    // a fifth, apart. The chime enters at 0.38 s, before they finish at 0.45 s.
    signal s = soundgen::glide(note(67), note(79), 0.45, rate, 0.5, {0.06, 0.18}, 6.0, 0.012);
    soundgen::mix_into(s, soundgen::glide(note(74), note(86), 0.45, rate, 0.3, {0.06, 0.18}, 6.0, 0.012));
    soundgen::mix_into(s, struck(91, 0.6, 0.35, chime), at(0.38));
    soundgen::low_pass(s, rate, 6000.0);
    return finished(s, 0.55, 0.35, 0.5);
}

signal letter_land() {
    return finished(two_notes(84, 0.7, 91, 0.3, 0.008, 1.0, chime), 0.55, 0.3, 0.5);
}

signal swap_back() {
    signal s = two_notes(67, 0.6, 62, 0.6, 0.08, 0.28, mallet);
    soundgen::low_pass(s, rate, 3500.0);
    return finished(s, 0.5, 0.15, 0.2);
}

signal combo() {
    signal s = whoosh(0.32, 500.0, 4200.0, 0.5, 14);
    // The step of 0 strikes all four notes at 0.22 s as a chord, under the end of the 0.32 s
    // whoosh. The two high notes follow at 0.26 and 0.31 s.
    arpeggio(s, {72, 76, 79, 84}, 0.22, 0.0, 0.9, 0.35, bell);
    arpeggio(s, {96, 100}, 0.26, 0.05, 0.5, 0.12, bell);
    return finished(s, 0.7, 0.35, 0.6);
}

signal level_lost() {
    signal s;
    arpeggio(s, {69, 65, 62}, 0.0, 0.28, 0.9, 0.5, pluck);
    // The plucked notes fall at 0, 0.28 and 0.56 s, so 0.84 s is the next beat of the same step.
    // Changing the step means changing this offset too.
    soundgen::mix_into(s, struck(57, 1.4, 0.45, chime), at(0.84));
    soundgen::mix_into(s, soundgen::glide(note(50), note(49), 1.4, rate, 0.2, {0.3, 0.8}), at(0.7));
    soundgen::low_pass(s, rate, 4000.0);
    return finished(s, 0.6, 0.4, 0.8);
}

signal level_won() {
    signal s;
    arpeggio(s, {72, 76, 79, 84}, 0.0, 0.1, 0.5, 0.5, pluck);
    for (int n : {72, 76, 79, 84})
        soundgen::mix_into(s, struck(n, 1.4, 0.4, chime), at(0.42));
    // A glide from a note to itself holds its pitch. It starts with the chord at 0.42 s and lies
    // under it as a quiet pad.
    soundgen::mix_into(s, soundgen::glide(note(60), note(60), 1.2, rate, 0.18, {0.15, 0.8}, 5.0, 0.004), at(0.42));
    arpeggio(s, {96, 100, 103, 108}, 0.5, 0.07, 0.6, 0.12, bell);
    return finished(s, 0.75, 0.4, 0.9);
}

signal clock_tick() {
    return finished(two_notes(86, 0.6, 81, 0.6, 0.24, 0.11, wood), 0.5, 0.12, 0.15);
}

signal lock_break() {
    signal s = soundgen::strike(720.0, 0.45, rate, 0.6, metal);
    soundgen::mix_into(s, soundgen::strike(1010.0, 0.35, rate, 0.35, metal), at(0.03));
    soundgen::mix_into(s, soundgen::swept_noise(0.08, rate, 0.45, 3500.0, 1500.0, 1.2, {0.001, 0.05, 0.02}, 15));
    soundgen::mix_into(s, thud(160.0, 70.0, 0.2, 0.4));
    soundgen::low_pass(s, rate, 7000.0);
    return finished(s, 0.6, 0.25, 0.3);
}

signal letter_fly() {
    // Loops for as long as a letter flies: no room, which would blur the seam.
    return finished(soundgen::shimmer_loop({note(84), note(88), note(91), note(96), note(100)}, 1.0, rate, 0.5, 3), 0.3);
}

signal select() {
    signal s = struck(79, 0.18, 0.6, mallet);
    soundgen::mix_into(s, struck(91, 0.1, 0.15, glass));
    return finished(s, 0.4, 0.1, 0.12);
}

signal board_ready() {
    signal s = whoosh(0.5, 700.0, 3200.0, 0.4, 16);
    arpeggio(s, {79, 83, 86}, 0.3, 0.06, 0.8, 0.35, bell);
    return finished(s, 0.55, 0.35, 0.5);
}

signal pair_match() {
    return finished(two_notes(88, 0.5, 95, 0.5, 0.09, 0.7, chime), 0.55, 0.3, 0.4);
}

signal repaint() {
    signal s;
    // Ten notes of a pentatonic scale, 0.035 s apart: the last starts at 0.315 s, and the run ends
    // at 0.815 s.
    arpeggio(s, {72, 74, 76, 79, 81, 84, 86, 88, 91, 93}, 0.0, 0.035, 0.5, 0.3, bell);
    soundgen::mix_into(s, soundgen::swept_noise(0.45, rate, 0.12, 3000.0, 8000.0, 2.0, {0.05, 0.3}, 18));
    return finished(s, 0.6, 0.35, 0.5);
}

signal lock_grow() {
    signal s = soundgen::strike(440.0, 0.3, rate, 0.6, metal);
    soundgen::mix_into(s, thud(120.0, 60.0, 0.18, 0.4));
    soundgen::low_pass(s, rate, 5000.0);
    return finished(s, 0.5, 0.2, 0.25);
}

signal ghost_appear() {
    signal s = soundgen::glide(220.0, 440.0, 0.7, rate, 0.5, {0.25, 0.3}, 5.0, 0.03);
    // An exact fifth above 220 Hz would be 330 Hz. Starting at 331 and rising by the same octave
    // keeps the two voices slightly out of tune all the way.
    soundgen::mix_into(s, soundgen::glide(331.0, 662.0, 0.7, rate, 0.25, {0.3, 0.3}, 4.3, 0.03));
    soundgen::mix_into(s, soundgen::swept_noise(0.7, rate, 0.2, 900.0, 1800.0, 5.0, {0.3, 0.3}, 19));
    return finished(s, 0.5, 0.5, 0.8);
}

signal ghost_vanish() {
    signal s = soundgen::glide(660.0, 170.0, 0.55, rate, 0.5, {0.02, 0.3}, 6.0, 0.03);
    soundgen::mix_into(s, soundgen::swept_noise(0.55, rate, 0.3, 3000.0, 500.0, 3.0, {0.02, 0.3}, 20));
    return finished(s, 0.5, 0.45, 0.7);
}

signal unfreeze() {
    signal s;
    crackle(s, 0.0, 0.2, 18, 0.5, 6500.0, 23);
    arpeggio(s, {96, 91, 88, 84}, 0.12, 0.06, 0.6, 0.35, glass);
    return finished(s, 0.6, 0.3, 0.4);
}

signal artifact_upgrade() {
    signal s;
    arpeggio(s, {72, 79, 84, 88}, 0.0, 0.06, 1.3, 0.4, chime);
    arpeggio(s, {100, 103, 108}, 0.3, 0.08, 0.6, 0.12, bell);
    return finished(s, 0.65, 0.4, 0.8);
}

signal word_reveal() {
    signal s;
    for (int n : {62, 66, 69, 74})
        soundgen::mix_into(s, soundgen::tone(note(n), 1.3, rate, 0.3, {0.3, 0.7}));
    // These are the notes of the held chord, D, F sharp and A, in higher octaves, so the bells
    // blend with it in whatever order they ring.
    arpeggio(s, {93, 98, 102, 105}, 0.25, 0.09, 0.7, 0.15, bell);
    return finished(s, 0.6, 0.45, 0.8);
}

signal stone_crack() {
    signal s = soundgen::swept_noise(0.25, rate, 0.8, 1800.0, 400.0, 1.5, {0.001, 0.1, 0.06}, 25);
    crackle(s, 0.0, 0.12, 10, 0.5, 2600.0, 26);
    soundgen::mix_into(s, thud(95.0, 50.0, 0.2, 0.6));
    soundgen::low_pass(s, rate, 6000.0);
    return finished(s, 0.65, 0.2, 0.25);
}

signal stone_grow() {
    signal s = soundgen::swept_noise(0.55, rate, 0.6, 140.0, 480.0, 2.0, {0.2, 0.2}, 27);
    soundgen::mix_into(s, soundgen::glide(58.0, 88.0, 0.55, rate, 0.4, {0.2, 0.2}));
    crackle(s, 0.1, 0.35, 8, 0.2, 1200.0, 28);
    soundgen::low_pass(s, rate, 2500.0);
    return finished(s, 0.55, 0.2, 0.25);
}

signal button_click() {
    return tap(76, 0.16, pluck, 3500.0, 29);
}

signal button_hover() {
    return finished(struck(96, 0.16, 0.5, glass), 0.22);
}

signal artifact_realize() {
    signal s = whoosh(0.45, 300.0, 3500.0, 0.5, 30);
    // The thud and the first chime share the start at 0.35 s, inside the 0.45 s whoosh. The chimes
    // then follow 0.03 s apart, close enough to be heard as one rolled chord.
    soundgen::mix_into(s, thud(90.0, 40.0, 0.7, 0.8), at(0.35));
    arpeggio(s, {72, 76, 79, 84, 88}, 0.35, 0.03, 1.2, 0.35, chime);
    return finished(s, 0.75, 0.4, 0.8);
}

signal panel_whoosh() {
    return finished(whoosh(0.32, 300.0, 1800.0, 0.5, 31), 0.35);
}

signal result_fanfare() {
    signal s;
    for (int n : {67, 72, 76})
        soundgen::mix_into(s, struck(n, 0.5, 0.4, pluck));
    // The second chord enters at 0.2 s while the plucked one, 0.5 s long, still sounds, so the two
    // overlap.
    for (int n : {72, 76, 79, 84})
        soundgen::mix_into(s, struck(n, 1.1, 0.4, chime), at(0.2));
    return finished(s, 0.65, 0.35, 0.6);
}

// The match sounds: the notes of one pentatonic scale, so any two in a row sound well together.
template <int Midi>
signal match() {
    // The note is a template argument because the table below holds functions that take none; each
    // match<...> is a function of its own. The mallet doubles the note an octave (12 semitones)
    // lower, and the note number also seeds the click, so each match sound has its own noise.
    signal s = struck(Midi, 0.55, 0.6, bell);
    soundgen::mix_into(s, struck(Midi - 12, 0.3, 0.35, mallet));
    soundgen::mix_into(s, soundgen::swept_noise(0.03, rate, 0.15, 7000.0, 5000.0, 1.5, {0.001, 0.02}, uint32_t(Midi)));
    return finished(s, 0.5, 0.3, 0.4);
}

} // namespace

// The one list of effects, from which build_resources_file also takes the names and ids it
// declares, so a new row here is declared as well. An id of 100 or more joins the sounds picked at
// random for matches, so other effects must stay below 100.
const std::vector<sound_effect>& sound_effects() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The rows hold functions, not samples: filling the table synthesises nothing. The
    // functions read the timbre tables above when they run, so they must not be called before
    // those globals are initialised.
    static const std::vector<sound_effect> effects = {
        {1, "content/snd/blast", blast},
        {2, "content/snd/lightning", lightning},
        {4, "content/snd/brick_break", brick_break},
        {10, "content/snd/meteor", meteor},
        {13, "content/snd/tick", tick},
        {14, "content/snd/bonus_appear", bonus_appear},
        {15, "content/snd/artifact_charge", artifact_charge},
        {17, "content/snd/letter_land", letter_land},
        {18, "content/snd/swap_back", swap_back},
        {20, "content/snd/combo", combo},
        {21, "content/snd/level_lost", level_lost},
        {22, "content/snd/level_won", level_won},
        {30, "content/snd/clock_tick", clock_tick},
        {31, "content/snd/lock_break", lock_break},
        {32, "content/snd/letter_fly", letter_fly},
        {40, "content/snd/select", select},
        {41, "content/snd/board_ready", board_ready},
        {42, "content/snd/pair_match", pair_match},
        {43, "content/snd/repaint", repaint},
        {44, "content/snd/lock_grow", lock_grow},
        {45, "content/snd/ghost_appear", ghost_appear},
        {46, "content/snd/ghost_vanish", ghost_vanish},
        {47, "content/snd/unfreeze", unfreeze},
        {48, "content/snd/artifact_upgrade", artifact_upgrade},
        {49, "content/snd/word_reveal", word_reveal},
        {50, "content/snd/stone_crack", stone_crack},
        {51, "content/snd/stone_grow", stone_grow},
        {60, "content/snd/button_click", button_click},
        {61, "content/snd/button_hover", button_hover},
        {62, "content/snd/artifact_realize", artifact_realize},
        {63, "content/snd/panel_whoosh", panel_whoosh},
        {64, "content/snd/result_fanfare", result_fanfare},
        // The interface's own (gui_music.h).
        {65, "content/snd/page_turn", gui_content::page_turn_sound},
        {66, "content/snd/finale", gui_content::finale_sound},
        {67, "content/snd/chime", gui_content::chime_sound},
        {68, "content/snd/stage_lost", gui_content::stage_lost_sound},
        {100, "content/snd/match_0", match<84>},
        {101, "content/snd/match_1", match<86>},
        {102, "content/snd/match_2", match<88>},
        {103, "content/snd/match_3", match<91>},
        {104, "content/snd/match_4", match<93>},
        {105, "content/snd/match_5", match<96>},
    };
    return effects;
}
