// The interface's music and sounds: loops that restart without a seam, at a comfortable level,
// and short effects that die away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/contentgen/interface/gui_layout.h"
#include "tools/contentgen/interface/gui_music.h"

namespace {

double rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

// The largest step between neighbouring frames of one channel over [from, to).
float largest_step(const std::vector<float>& s, int channels, int channel, size_t from, size_t to) {
    float step = 0.0f;
    for (size_t i = from; i + 1 < to; ++i)
        step = std::max(step, std::fabs(s[(i + 1) * channels + channel] - s[i * channels + channel]));
    return step;
}

TEST(gui_music, every_track_is_a_seamless_stereo_loop_of_15_to_30_seconds) {
    ASSERT_GE(gui_content::tracks().size(), 2u) << "a menu track and a play track at least";
    for (const std::string& track : gui_content::tracks()) {
        SCOPED_TRACE(track);
        const std::vector<float> s = gui_content::music_loop(track);
        ASSERT_EQ(s.size() % 2, 0u);
        const size_t frames = s.size() / 2;
        const double seconds = double(frames) / sound_rate;
        EXPECT_GE(seconds, 15.0);
        EXPECT_LE(seconds, 30.0);
        // Loud enough to carry, with headroom, and never silent for a whole second.
        EXPECT_LE(peak(s), 0.85f);
        EXPECT_GT(rms(s, 0, s.size()), 0.05);
        for (size_t second = 0; second + 1 < size_t(seconds); ++second)
            EXPECT_GT(rms(s, 2 * second * sound_rate, 2 * (second + 1) * sound_rate), 0.01)
                << "second " << second;
        // Across the seam the signal moves no more than it does just before and just after it:
        // what rings on at the end has come in again at the start.
        const size_t near = sound_rate / 100;
        for (int channel = 0; channel < 2; ++channel) {
            const float seam = std::fabs(s[channel] - s[(frames - 1) * 2 + channel]);
            const float around = std::max(largest_step(s, 2, channel, 0, near),
                                          largest_step(s, 2, channel, frames - near, frames));
            EXPECT_LE(seam, around) << "channel " << channel;
        }
    }
    EXPECT_TRUE(gui_content::music_loop("content/music/none.ogg").empty());
}

TEST(gui_music, interface_sounds_are_short_and_die_away) {
    struct sound_case {
        const char* name;
        std::vector<float> (*make)();
    };
    const sound_case sounds[] = {
        {"page turn", gui_content::page_turn_sound},
        {"finale", gui_content::finale_sound},
        {"chime", gui_content::chime_sound},
        {"stage lost", gui_content::stage_lost_sound},
    };
    for (const sound_case& c : sounds) {
        SCOPED_TRACE(c.name);
        const std::vector<float> s = c.make();
        ASSERT_FALSE(s.empty());
        EXPECT_LE(s.size(), size_t(4 * sound_rate));
        EXPECT_LE(peak(s), 0.8f);
        EXPECT_GT(peak(s), 0.3f);
        EXPECT_EQ(c.make(), s) << "the same call gives the same samples";
        EXPECT_LT(std::fabs(s.back()), 0.001f) << "it ends in silence, without a click";
    }
}

} // namespace
