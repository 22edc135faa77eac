/*
 * Builds the picture in two passes over the same columns, so both halves share one time axis. The
 * first pass draws the envelope straight onto the output. The second fills a table of levels per
 * column and band, which is coloured on a canvas of its own and laid below the envelope. An empty
 * sound or a rate of zero or less gives just the background.
 */
#include "tools/artgen/sound_picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/artgen/canvas.h"
#include "tools/artgen/effects.h"
#include "tools/artgen/paint.h"

namespace art {

namespace {

constexpr int bands = 96;
constexpr int window = 1024;

// Colour of a level in decibels below full scale: black through violet and orange to white.
rgba heat(double db) {
    // -90 dB and below map to 0 and full scale to 1; -45 dB gives 0.5, which is 0.1/0.35 or about
    // 29% of the way from violet to orange.
    const double t = std::clamp((db + 90.0) / 90.0, 0.0, 1.0);
    if (t < 0.4)
        return mix(hex(0x05040A), hex(0x4A1470), t / 0.4);
    if (t < 0.75)
        return mix(hex(0x4A1470), hex(0xF07020), (t - 0.4) / 0.35);
    return mix(hex(0xF07020), hex(0xFFFFE0), (t - 0.75) / 0.25);
}

} // namespace

ImageLib::Image sound_picture(const std::vector<int16_t>& mono, int rate, double pixels_per_second, int height) {
    const double seconds = rate > 0 ? double(mono.size()) / rate : 0.0;
    const int width = std::max(16, int(std::ceil(seconds * pixels_per_second)));
    // The spectrogram takes the rounding remainder: a height of 200 splits into 66 and 134.
    const int wave_height = height / 3, spectrum_height = height - wave_height;
    canvas out(width, height);
    cairo_t* cr = out.cr();
    set_colour(cr, hex(0x0A0C14));
    cairo_paint(cr);
    if (mono.empty() || rate <= 0)
        return out.to_image();

    // The envelope: the peak and the RMS of the samples under each column.
    const double mid = wave_height / 2.0;
    for (int x = 0; x < width; ++x) {
        // At 64 pixels per second and a rate of 8000, column 2 covers samples 250 up to but not
        // including 375. Columns past the end of a short sound get no samples and a level of zero.
        const size_t from = size_t(double(x) / pixels_per_second * rate);
        const size_t to = std::min(mono.size(), size_t(double(x + 1) / pixels_per_second * rate));
        double peak = 0.0, power = 0.0;
        bool clipped = false;
        for (size_t i = from; i < to; ++i) {
            // The sample is widened to int first, so -32768 has a valid absolute value and gives
            // exactly 1.0.
            const double v = std::abs(mono[i]) / 32768.0;
            peak = std::max(peak, v);
            power += v * v;
            clipped = clipped || std::abs(mono[i]) >= 32767;
        }
        const double rms = to > from ? std::sqrt(power / double(to - from)) : 0.0;
        set_colour(cr, clipped ? hex(0xFF3030) : hex(0x6CB4FF));
        cairo_rectangle(cr, x, mid - peak * mid, 1.0, 2.0 * peak * mid);
        cairo_fill(cr);
        set_colour(cr, hex(0x2050A0));
        // Drawn after the peak bar, and never taller than it, because an RMS cannot exceed the
        // peak.
        cairo_rectangle(cr, x, mid - rms * mid, 1.0, 2.0 * rms * mid);
        cairo_fill(cr);
    }

    // The spectrogram: one Hann-windowed correlation per band and column.
    std::vector<double> hann(window);
    for (int i = 0; i < window; ++i)
        hann[size_t(i)] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (window - 1));
    canvas spectrum(width, spectrum_height);
    // Bands skipped below keep -120 dB, which heat shows as its darkest colour.
    std::vector<std::vector<double>> levels(size_t(width), std::vector<double>(bands, -120.0));
    for (int x = 0; x < width; ++x) {
        const long centre = long(double(x) / pixels_per_second * rate);
        for (int b = 0; b < bands; ++b) {
            // Equal ratios between bands, about 6% each: band 0 is 50 Hz and band 95 is 16 kHz.
            const double f = 50.0 * std::pow(16000.0 / 50.0, double(b) / (bands - 1));
            // Frequencies from half the rate upward cannot be represented in the samples.
            if (f >= rate / 2.0)
                continue;
            const double step = 2.0 * std::numbers::pi * f / rate;
            double re = 0.0, im = 0.0;
            for (int i = 0; i < window; ++i) {
                // The window is centred on the column's time; positions outside the sound count as
                // silence.
                const long at = centre - window / 2 + i;
                if (at < 0 || at >= long(mono.size()))
                    continue;
                const double v = mono[size_t(at)] / 32768.0 * hann[size_t(i)];
                re += v * std::cos(step * i);
                im += v * std::sin(step * i);
            }
            // The Hann weights average about one half and a sine correlates at half its amplitude,
            // so dividing by window / 4 brings a full-scale sine to about 0 dB.
            const double magnitude = std::hypot(re, im) / (window / 4.0);
            // The floor avoids the logarithm of zero and limits silence to -120 dB.
            levels[size_t(x)][size_t(b)] = 20.0 * std::log10(std::max(magnitude, 1e-6));
        }
    }
    paint_pixels(spectrum, [&](double x, double y) {
        const int column = std::clamp(int(x), 0, width - 1);
        // Row 0 is the top, so the axis is flipped; y = 0 gives 96, which the clamp brings back to
        // band 95.
        const int band = std::clamp(int((1.0 - y / spectrum_height) * bands), 0, bands - 1);
        return heat(levels[size_t(column)][size_t(band)]);
    });
    out.draw(spectrum, 0.0, wave_height);
    return out.to_image();
}

} // namespace art
