/*
 * Computes sounds sample by sample and packs them as Ogg Vorbis. The generators size a buffer from
 * the duration, derive time from the sample index and shape the result with a common envelope; the
 * in-place steps then colour, scale or combine such buffers. Encoding feeds the finished signal in
 * blocks to an encoder object that must be started first and ended with an empty write. Noise
 * comes from a seeded integer sequence, so no outside randomness enters.
 */
#include "tools/soundgen/sound_synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace soundgen {

namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;
// A fixed stream serial number keeps the files byte for byte the same from run to run.
constexpr int ogg_serial = 0x56454c4d;
// Upper bound of one write to the encoder; the last block of a signal may be shorter.
constexpr int encode_block_frames = 1024;

// Rounds to the nearest frame: 0.04 s at 44100 gives 1764. Zero or negative input gives 0, so a
// negative number never reaches the unsigned cast.
size_t frames_of(double seconds, int rate) {
    return seconds > 0.0 && rate > 0 ? size_t(std::lround(seconds * rate)) : 0;
}

// The attack rises linearly from 0, and the decay is timed from its end, so the two meet at 1. The
// release is a ceiling, not a factor: halfway through it the limit is 0.5, and a note already
// decayed to 0.2 stays at 0.2 until the limit falls below that.
double envelope_gain(const envelope& shape, double t, double length) {
    double gain = 1.0;
    if (shape.attack > 0.0 && t < shape.attack)
        gain = t / shape.attack;
    else if (shape.decay > 0.0)
        gain = std::exp(-(t - std::max(shape.attack, 0.0)) / shape.decay);
    const double left = length - t;
    if (shape.release > 0.0 && left < shape.release)
        gain = std::min(gain, std::max(0.0, left / shape.release));
    return gain;
}

// A page only points into libogg's own memory, which later calls on the stream reuse, so its bytes
// are copied at once.
void append_page(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Owns the encoder's state for one stream and frees it in every path.
class ogg_encoder {
public:
    // These two are set up even if start() is never called or fails, which lets the destructor
    // clear them unconditionally.
    ogg_encoder() {
        vorbis_info_init(&m_info);
        vorbis_comment_init(&m_comment);
    }
    ~ogg_encoder() {
        // The stream, block and analysis state exist only after a successful start(). They go in
        // reverse order of creation, and the info last because the analysis state refers to it.
        if (m_started) {
            ogg_stream_clear(&m_stream);
            vorbis_block_clear(&m_block);
            vorbis_dsp_clear(&m_dsp);
        }
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }
    // A copy would share the library's allocations and free them twice.
    ogg_encoder(const ogg_encoder&) = delete;
    ogg_encoder& operator=(const ogg_encoder&) = delete;

    // Call once, before any write(). It puts the header pages into `out`, so `out` must be the
    // same buffer that the writes then append to.
    bool start(int channels, int rate, std::vector<uint8_t>& out) {
        if (vorbis_encode_init_vbr(&m_info, channels, rate, 0.5f) != 0)
            return false;
        vorbis_comment_add_tag(&m_comment, "ENCODER", "velmora soundgen");
        vorbis_analysis_init(&m_dsp, &m_info);
        vorbis_block_init(&m_dsp, &m_block);
        ogg_stream_init(&m_stream, ogg_serial);
        m_started = true;

        ogg_packet id, comment, codebooks;
        vorbis_analysis_headerout(&m_dsp, &m_comment, &id, &comment, &codebooks);
        // Vorbis requires these three headers first and in this order: identification, comment,
        // codebooks.
        ogg_stream_packetin(&m_stream, &id);
        ogg_stream_packetin(&m_stream, &comment);
        ogg_stream_packetin(&m_stream, &codebooks);
        ogg_page page;
        // Flushing forces out pages that aren't full, so the audio begins on a page of its own, as
        // the format demands.
        while (ogg_stream_flush(&m_stream, &page) != 0)
            append_page(out, page);
        return true;
    }

    // Encodes `frames` interleaved frames; 0 frames ends the stream.
    void write(const float* samples, int frames, int channels, std::vector<uint8_t>& out) {
        // With 0 frames `samples` is never read, so the closing call may pass null.
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&m_dsp, frames);
            for (int i = 0; i < frames; ++i)
                for (int c = 0; c < channels; ++c) {
                    // Turns interleaved samples into one array per channel: the right sample of
                    // stereo frame 3 is at index 7. NaN and infinity become silence, since
                    // clamping alone would let NaN through.
                    const float s = samples[size_t(i) * channels + c];
                    buffer[c][i] = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
                }
        }
        // A count of 0 tells the library that the signal has ended, which releases the blocks it
        // still holds back.
        vorbis_analysis_wrote(&m_dsp, frames);
        ogg_packet packet;
        ogg_page page;
        // Blocks overlap and need samples ahead, so one write may yield no block or several. Each
        // must be drained here before more input comes.
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet) != 0) {
                ogg_stream_packetin(&m_stream, &packet);
                while (ogg_stream_pageout(&m_stream, &page) != 0)
                    append_page(out, page);
            }
        }
        // Page output above waits for well-filled pages; at the end the remainder is forced out.
        if (frames == 0)
            while (ogg_stream_flush(&m_stream, &page) != 0)
                append_page(out, page);
    }

private:
    vorbis_info m_info;
    vorbis_comment m_comment;
    vorbis_dsp_state m_dsp;
    vorbis_block m_block;
    ogg_stream_state m_stream;
    bool m_started = false;
};

} // namespace

std::vector<float> tone(double frequency, double seconds, int rate, double amplitude, envelope shape) {
    std::vector<float> out(frames_of(seconds, rate));
    // Taken from the rounded frame count, not from `seconds`, so the release ends with the buffer.
    // A rate of 0 or less gives an empty buffer, and the loop's division is never reached.
    const double length = double(out.size()) / std::max(rate, 1);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        out[i] = float(amplitude * envelope_gain(shape, t, length) * std::sin(two_pi * frequency * t));
    }
    return out;
}

std::vector<float> noise_burst(double seconds, int rate, double amplitude, double decay, uint32_t seed) {
    std::vector<float> out(frames_of(seconds, rate));
    uint32_t state = seed;
    for (size_t i = 0; i < out.size(); ++i) {
        // A linear congruential step; unsigned overflow wraps by definition, which makes the
        // sequence the same on every platform.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a generator, and maps the other 24
        // to -1 up to just under 1. Seed 1 steps to 1015568748, which gives 3967065 and then about
        // -0.527.
        const double white = double(state >> 8) / double(1u << 23) - 1.0;
        const double t = double(i) / rate;
        const double gain = decay > 0.0 ? std::exp(-t / decay) : 1.0;
        out[i] = float(amplitude * gain * white);
    }
    return out;
}

std::vector<float> chord_loop(const std::vector<std::vector<double>>& chords, double seconds, int rate,
                              double amplitude) {
    if (chords.empty())
        return {};
    // Division drops the remainder, so the loop can be a few frames shorter than asked. Eight
    // seconds at 44100 with four chords gives 88200 frames each.
    const size_t segment = frames_of(seconds, rate) / chords.size();
    std::vector<float> out(segment * chords.size() * 2);
    // A short swell at both ends of each chord softens the change of harmony.
    const envelope swell{0.01, 0.01};
    const double segment_seconds = double(segment) / std::max(rate, 1);
    for (size_t c = 0; c < chords.size(); ++c) {
        const auto& partials = chords[c];
        // An empty chord keeps its share of the loop as silence.
        if (partials.empty())
            continue;
        // Sharing the level among the partials keeps their sum within `amplitude`.
        const double level = amplitude / double(partials.size());
        for (double frequency : partials) {
            // Rounds to whole cycles so each partial ends where it began: 261.63 Hz over 2 s is
            // 523.26 cycles, played as 523, or 261.5 Hz. At least one cycle is kept, as zero would
            // be silence.
            const double cycles = std::max(1.0, std::round(frequency * segment_seconds));
            for (size_t i = 0; i < segment; ++i) {
                const double phase = double(i) / double(segment);
                const double gain = level * envelope_gain(swell, phase * segment_seconds, segment_seconds);
                float* frame = &out[(c * segment + i) * 2];
                frame[0] += float(gain * std::sin(two_pi * cycles * phase));
                // One extra cycle on the right still closes at the chord's end, and makes the
                // channels drift apart and back once per chord.
                frame[1] += float(gain * std::sin(two_pi * (cycles + 1.0) * phase));
            }
        }
    }
    return out;
}

// Twelve steps double the frequency: note 81 gives 880 Hz, note 60 about 261.63.
double note_frequency(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::vector<float> strike(double frequency, double seconds, int rate, double amplitude,
                          const std::vector<partial>& partials, double attack) {
    std::vector<float> out(frames_of(seconds, rate));
    double total = 0.0;
    for (const partial& p : partials)
        total += std::abs(p.level);
    // No partials, or only silent ones, give silence of the full length and avoid dividing by zero
    // below.
    if (total <= 0.0)
        return out;
    const double length = double(out.size()) / std::max(rate, 1);
    // The last third fades out, so a note cut shorter than its partials ring still dies away
    // smoothly instead of stopping.
    const envelope edges{attack, length / 3.0};
    for (const partial& p : partials) {
        const double f = frequency * p.ratio;
        // At or above half the sample rate a partial would fold back as a false lower pitch. Its
        // level still counts in the total, so the others don't grow louder for its absence.
        if (f <= 0.0 || f >= rate / 2.0)
            continue;
        const double level = amplitude * p.level / total;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / rate;
            const double fade = p.decay > 0.0 ? std::exp(-t / p.decay) : 1.0;
            out[i] += float(level * fade * envelope_gain(edges, t, length) * std::sin(two_pi * f * t));
        }
    }
    return out;
}

std::vector<float> glide(double from, double to, double seconds, int rate, double amplitude, envelope shape,
                         double vibrato_rate, double vibrato_depth) {
    std::vector<float> out(frames_of(seconds, rate));
    // The slide uses the ratio of the two pitches, so both must be positive; otherwise the result
    // is silence.
    if (from <= 0.0 || to <= 0.0)
        return out;
    const double length = double(out.size()) / std::max(rate, 1);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double along = length > 0.0 ? t / length : 0.0;
        // Equal times give equal ratios: from 400 to 100 Hz the middle is 200, not 250.
        double f = from * std::pow(to / from, along);
        if (vibrato_rate > 0.0)
            f *= 1.0 + vibrato_depth * std::sin(two_pi * vibrato_rate * t);
        out[i] = float(amplitude * envelope_gain(shape, t, length) * std::sin(phase));
        // The phase is summed step by step because the pitch changes; sin(two_pi * f * t) with a
        // moving f would sound the wrong pitch. Wrapping changes nothing audible and keeps the
        // number small.
        phase = std::fmod(phase + two_pi * f / rate, two_pi);
    }
    return out;
}

std::vector<float> swept_noise(double seconds, int rate, double amplitude, double from, double to, double resonance,
                               envelope shape, uint32_t seed) {
    std::vector<float> out(frames_of(seconds, rate));
    if (from <= 0.0 || to <= 0.0 || rate <= 0)
        return out;
    const double length = double(out.size()) / rate;
    const double damping = 1.0 / std::max(resonance, 0.1);
    // A state-variable filter; its band-pass output is roughly as loud as the noise at any centre.
    double low = 0.0, band = 0.0;
    uint32_t state = seed;
    for (size_t i = 0; i < out.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const double white = double(state >> 8) / double(1u << 23) - 1.0;
        const double t = double(i) / rate;
        // The centre stops at a sixth of the rate, 7350 Hz at 44100, which is where the
        // coefficient f below reaches 1.
        const double centre = std::min(from * std::pow(to / from, length > 0.0 ? t / length : 0.0), rate / 6.0);
        const double f = 2.0 * std::sin(std::numbers::pi * centre / rate);
        // The order matters: high uses the previous low and band, then low takes in the band just
        // updated.
        const double high = white - low - damping * band;
        band += f * high;
        low += f * band;
        // Higher resonance raises the noise level by about the square root of the resonance; this
        // factor takes that back out.
        out[i] = float(amplitude * envelope_gain(shape, t, length) * band * std::sqrt(damping));
    }
    return out;
}

std::vector<float> shimmer_loop(const std::vector<double>& frequencies, double seconds, int rate, double amplitude,
                                int tremolo_cycles) {
    std::vector<float> out(frames_of(seconds, rate));
    if (frequencies.empty() || out.empty())
        return out;
    const double loop_seconds = double(out.size()) / rate;
    const double level = amplitude / double(frequencies.size());
    for (size_t k = 0; k < frequencies.size(); ++k) {
        // Whole cycles over the actual buffer length, so each partial closes at the loop point.
        const double cycles = std::max(1.0, std::round(frequencies[k] * loop_seconds));
        // Each partial swells at its own moment, so the sum shimmers instead of pulsing.
        const double offset = double(k) / double(frequencies.size());
        for (size_t i = 0; i < out.size(); ++i) {
            const double phase = double(i) / double(out.size());
            // Runs between 0 and 1. With four partials the swells lie a quarter cycle apart, and a
            // whole number of tremolo cycles makes them close at the loop point too.
            const double swell = 0.5 + 0.5 * std::sin(two_pi * (tremolo_cycles * phase + offset));
            out[i] += float(level * swell * std::sin(two_pi * cycles * phase));
        }
    }
    return out;
}

void add_room(std::vector<float>& mono, int rate, double wet, double tail) {
    if (rate <= 0 || mono.empty())
        return;
    const size_t extra = frames_of(tail, rate);
    // The original is kept because `mono` is overwritten with the mix at the end; the added zeros
    // give the echoes room to ring.
    std::vector<float> dry = mono;
    dry.resize(mono.size() + extra, 0.0f);
    // Four parallel combs and two all-passes, tuned to a small, soft room.
    const double comb_ms[] = {29.7, 37.1, 41.1, 43.7};
    const double reverb_time = std::max(tail, 0.05);
    std::vector<double> sum(dry.size(), 0.0);
    for (double ms : comb_ms) {
        // At least 1, so the comb reads only samples it has already written.
        const size_t delay = std::max<size_t>(1, size_t(ms * rate / 1000.0));
        // Chosen so that the echoes fall by 60 dB, a factor of 1000, in the reverb time: a 29.7 ms
        // comb with a tail of 0.297 s gets about 0.5 per pass.
        const double feedback = std::pow(10.0, -3.0 * (ms / 1000.0) / reverb_time);
        std::vector<double> line(dry.size(), 0.0);
        double damp = 0.0;
        for (size_t i = 0; i < dry.size(); ++i) {
            const double echo = i >= delay ? line[i - delay] : 0.0;
            // A low-pass inside the feedback path: high frequencies fade faster with each pass,
            // while the lowest keep the full feedback, as 0.6 / (1 - 0.4) is 1.
            damp = 0.6 * echo + 0.4 * damp;
            line[i] = dry[i] + feedback * damp;
            // Only the delayed signal is collected; the dry sound is added once, in the final mix.
            sum[i] += echo;
        }
    }
    for (double ms : {5.0, 1.7}) {
        const size_t delay = std::max<size_t>(1, size_t(ms * rate / 1000.0));
        // The filter overwrites `sum` but still needs its earlier inputs, hence the copy. The
        // second pass works on the output of the first.
        std::vector<double> in = sum;
        for (size_t i = 0; i < sum.size(); ++i) {
            const double back = i >= delay ? sum[i - delay] : 0.0;
            const double forward = i >= delay ? in[i - delay] : 0.0;
            // An all-pass: it smears the echoes in time but leaves the balance of frequencies as
            // it is.
            sum[i] = -0.7 * in[i] + forward + 0.7 * back;
        }
    }
    mono.assign(dry.size(), 0.0f);
    for (size_t i = 0; i < dry.size(); ++i)
        mono[i] = float(dry[i] + wet * 0.25 * sum[i]);
    // The tail ends at silence.
    const size_t fade = std::min(dry.size(), frames_of(0.02, rate));
    // Works back from the end, so the last sample is multiplied by 0. At 44100 the fade covers 882
    // samples, or the whole signal if that is shorter.
    for (size_t i = 0; i < fade; ++i)
        mono[dry.size() - 1 - i] *= float(double(i) / double(fade));
}

void low_pass(std::vector<float>& signal, int rate, double cutoff) {
    if (rate <= 0 || cutoff <= 0.0)
        return;
    // The share of the gap to the input closed per sample, between 0 and 1: 1000 Hz at 44100 gives
    // about 0.133. The filter starts from 0, so an abrupt start is softened too.
    const double a = 1.0 - std::exp(-two_pi * cutoff / rate);
    double y = 0.0;
    for (float& s : signal) {
        y += a * (s - y);
        s = float(y);
    }
}

void normalise(std::vector<float>& signal, double peak) {
    float largest = 0.0f;
    for (float s : signal)
        largest = std::max(largest, std::abs(s));
    // Silence has no peak to scale by and would divide by zero.
    if (largest <= 0.0f)
        return;
    const float scale = float(peak / largest);
    for (float& s : signal)
        s *= scale;
}

void mix_into(std::vector<float>& target, const std::vector<float>& source, size_t offset) {
    // Growth is filled with zeros, so an offset past the end leaves a silent gap. Sums aren't
    // limited here and may exceed 1; the encoder clamps them.
    if (target.size() < offset + source.size())
        target.resize(offset + source.size());
    for (size_t i = 0; i < source.size(); ++i)
        target[offset + i] += source[i];
}

std::vector<uint8_t> encode_ogg(const std::vector<float>& mono_or_stereo, int channels, int rate) {
    // A stereo signal with an odd number of samples ends in half a frame and is refused.
    if ((channels != 1 && channels != 2) || rate <= 0 || mono_or_stereo.size() % size_t(channels) != 0)
        return {};
    std::vector<uint8_t> out;
    ogg_encoder encoder;
    if (!encoder.start(channels, rate, out))
        return {};
    const size_t frames = mono_or_stereo.size() / size_t(channels);
    for (size_t done = 0; done < frames; done += encode_block_frames) {
        const int count = int(std::min<size_t>(encode_block_frames, frames - done));
        encoder.write(mono_or_stereo.data() + done * channels, count, channels, out);
    }
    // Must come last: it ends the stream and writes out what the encoder still holds.
    encoder.write(nullptr, 0, channels, out);
    return out;
}

bool write_ogg(const std::string& file, const std::vector<float>& mono_or_stereo, int channels, int rate) {
    // Encoding comes before opening, so bad arguments leave an existing file untouched.
    const std::vector<uint8_t> bytes = encode_ogg(mono_or_stereo, channels, rate);
    if (bytes.empty())
        return false;
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close stands first so that it happens even after a short write; it can itself fail when
    // buffered bytes don't reach the disk.
    return std::fclose(f) == 0 && written;
}

} // namespace soundgen
