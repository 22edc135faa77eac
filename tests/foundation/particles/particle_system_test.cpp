#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/animation/color4f.h"
#include "foundation/resources/data_file.h"
#include "foundation/core/mem.h"
#include "foundation/particles/particle_file_writer.h"
#include "foundation/particles/particle_system.h"
#include "foundation/particles/ps_random.h"
#include "foundation/animation/vec2.h"
#include "tests/foundation/foundation_fixtures.h"
#include "tests/foundation/particle_fixtures.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/MemoryImage.h"
#include "platform/app/rt.h"

using fixtures::still_header;
using fixtures::system_from;
using fixtures::texture_host;

namespace {

constexpr float step = 1.0f / 30.0f;
constexpr float pi = 3.14159265f;

// A head whose every field holds a value of its own, so that a field read from the wrong offset shows.
ps_header distinct_header() {
    ps_header h;
    h.m_emission_rate = 17;
    float v = 0.25f;
    for (float* f : {&h.m_duration, &h.m_life_min, &h.m_life_max, &h.m_direction, &h.m_spread, &h.m_speed_min,
                     &h.m_speed_max, &h.m_gravity_min, &h.m_gravity_max, &h.m_radial_min, &h.m_radial_max,
                     &h.m_tangential_min, &h.m_tangential_max, &h.m_scale_start, &h.m_scale_end, &h.m_scale_var,
                     &h.m_spin_start, &h.m_spin_end, &h.m_spin_var, &h.m_color_start.r, &h.m_color_start.g,
                     &h.m_color_start.b, &h.m_color_start.a, &h.m_color_end.r, &h.m_color_end.g, &h.m_color_end.b,
                     &h.m_color_end.a, &h.m_color_var, &h.m_alpha_var}) {
        *f = v;
        v += 1.5f;
    }
    h.m_relative = 1;
    return h;
}

void expect_same_header(const ps_header& a, const ps_header& b) {
    uint8_t x[ps_header::file_size], y[ps_header::file_size];
    a.encode(x);
    b.encode(y);
    EXPECT_EQ(std::vector<uint8_t>(x, x + sizeof x), std::vector<uint8_t>(y, y + sizeof y));
}

std::vector<ps_point> points(const g_array<ps_point>& list) {
    return std::vector<ps_point>(list.data(), list.data() + list.size());
}

class particle_system_test : public ::testing::Test {
protected:
    void SetUp() override { ps_random_seed(12345); }
    void TearDown() override { coding_flag = 0; }

    fixtures::log_capture m_log;
    texture_host m_host;
};

TEST_F(particle_system_test, ReadsEveryFieldOfAFileOfOursPlainAndCoded) {
    m_host.add("fx/spark.png", 4, 4);
    const ps_header header = distinct_header();
    particle_file_writer file(header);
    file.additive(true)
        .position(12.5f, -3.0f)
        .u8(9)   // an unknown tag is skipped alone
        .texture("fx/spark.png")
        .polygon({{0, 0}, {10, 0}, {10, 10}})
        .path({{1, 2}, {3, 4}})
        .path({{5, 6}})
        .path_time(3.0f, 2);
    fixtures::temp_dir dir;
    for (uint8_t flag : {uint8_t(0), uint8_t(1)}) {
        coding_flag = flag;
        const std::string name = dir / "effect.ps";
        ASSERT_TRUE(file.save(name.c_str()));
        particle_system ps(name.c_str(), 30.0f);

        expect_same_header(ps.m_header, header);
        EXPECT_EQ(ps.get_duration(), header.m_duration);
        EXPECT_TRUE(ps.is_additive());
        EXPECT_EQ(ps.get_position().x, 12.5f);
        EXPECT_EQ(ps.get_prev_position().y, -3.0f);
        EXPECT_STREQ(ps.get_texture_name(), "fx/spark.png");
        ASSERT_NE(ps.get_texture(), nullptr);
        EXPECT_EQ(ps.get_texture()->GetWidth(), 4);
        EXPECT_EQ(points(ps.get_polygon()), (std::vector<ps_point>{{0, 0}, {10, 0}, {10, 10}}));
        EXPECT_EQ(points(ps.get_path()), (std::vector<ps_point>{{1, 2}, {3, 4}, {5, 6}}));
        EXPECT_EQ(ps.get_path_time(), 3.0f);
        EXPECT_EQ(ps.get_path_mode(), 2);
        EXPECT_EQ(ps.m_emitter_age, particle_system::age_stopped);
        EXPECT_EQ(ps.get_live_count(), 0);
        EXPECT_STREQ(ps.get_name(), name.c_str());
    }
    EXPECT_EQ(m_log.text(), "");
    // One texture per name for the whole process: the second read loads nothing new.
    EXPECT_EQ(m_host.requests(), std::vector<std::string>{"fx/spark.png"});
}

// The head laid out by hand from the file format, not through the writer: each field at its offset.
TEST_F(particle_system_test, HeadFieldsSitAtTheirOffsets) {
    std::vector<uint8_t> bytes(ps_header::file_size, 0xEE);   // the texture word and padding hold junk
    auto put = [&bytes](size_t offset, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = uint8_t(v >> (8 * i));
    };
    put(4, uint32_t(-7));
    for (size_t offset = 8; offset < 128; offset += 4)
        if (offset != 28)
            put(offset, std::bit_cast<uint32_t>(float(offset)));
    bytes[28] = 3;
    const particle_system ps("hand.ps", bytes.data(), bytes.size(), 30.0f);
    const ps_header& h = ps.m_header;
    EXPECT_EQ(h.m_texture, nullptr);
    EXPECT_EQ(h.m_emission_rate, -7);
    EXPECT_EQ(h.m_relative, 3);
    const std::pair<float, float> fields[] = {
        {h.m_duration, 8},          {h.m_life_min, 12},        {h.m_life_max, 16},       {h.m_direction, 20},
        {h.m_spread, 24},           {h.m_speed_min, 32},       {h.m_speed_max, 36},      {h.m_gravity_min, 40},
        {h.m_gravity_max, 44},      {h.m_radial_min, 48},      {h.m_radial_max, 52},     {h.m_tangential_min, 56},
        {h.m_tangential_max, 60},   {h.m_scale_start, 64},     {h.m_scale_end, 68},      {h.m_scale_var, 72},
        {h.m_spin_start, 76},       {h.m_spin_end, 80},        {h.m_spin_var, 84},       {h.m_color_start.r, 88},
        {h.m_color_start.g, 92},    {h.m_color_start.b, 96},   {h.m_color_start.a, 100}, {h.m_color_end.r, 104},
        {h.m_color_end.g, 108},     {h.m_color_end.b, 112},    {h.m_color_end.a, 116},   {h.m_color_var, 120},
        {h.m_alpha_var, 124},
    };
    for (auto [value, offset] : fields)
        EXPECT_EQ(value, offset);
    EXPECT_EQ(particle_file_writer(h).data().size(), ps_header::file_size);
    std::vector<uint8_t> clean = bytes;
    std::fill(clean.begin(), clean.begin() + 4, 0);
    std::fill(clean.begin() + 29, clean.begin() + 32, 0);
    EXPECT_EQ(particle_file_writer(h).data(), clean);   // and the writer lays it out the same way
}

// Damaged files: each logs a line, keeps what it could read, leaks nothing and never reads past
// the data (the sanitizer builds watch the last part).
TEST_F(particle_system_test, DamagedFilesLogALineAndKeepWhatWasRead) {
    m_host.add("ok.png", 2, 2);
    const ps_header h = still_header();
    auto head = [&h] { return particle_file_writer(h); };
    struct bad_case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;
        int polygon_points;
        bool texture;
    };
    std::vector<uint8_t> cut_head = head().data();
    cut_head.resize(100);
    const std::string long_name(300, 'n');
    std::string padded = "ok.png";
    padded.resize(300, '\0');
    const bad_case cases[] = {
        {"empty file", {}, "Ps info file too short in system: bad.ps\n", 0, false},
        {"head cut short", cut_head, "Ps info file too short in system: bad.ps\n", 0, false},
        {"additive flag missing", head().u8(ps_tag_additive).data(), "Ps info file cut short in system: bad.ps\n", 0, false},
        {"position of one float", head().u8(ps_tag_position).f32(1.0f).data(), "Ps info file cut short in system: bad.ps\n", 0, false},
        {"texture length missing", head().u8(ps_tag_texture).u8(5).data(), "Can't open ps texture file in system: bad.ps\n", 0, false},
        {"texture longer than the file", head().u8(ps_tag_texture).u32(40).bytes("ok.png").data(),
         "Can't open ps texture file in system: bad.ps\n", 0, false},
        {"texture length of 4 GB", head().u8(ps_tag_texture).u32(0xFFFFFFFFu).bytes("ok.png").data(),
         "Can't open ps texture file in system: bad.ps\n", 0, false},
        {"empty texture name", head().texture("").data(), "Ps texture file name wrong in system: bad.ps\n", 0, false},
        {"texture name over 259 bytes", head().texture(long_name).data(), "Ps texture file name wrong in system: bad.ps\n", 0,
         false},
        {"texture that does not load", head().texture("missing.png").data(),
         "Can't load ps texture file: missing.png in system: bad.ps\n", 0, false},
        {"second texture that does not load", head().texture("ok.png").texture("missing.png").data(),
         "Can't load ps texture file: missing.png in system: bad.ps\n", 0, false},
        {"point count beyond the end", head().u8(ps_tag_polygon).u32(0xFFFFFFFFu).u32(1).u32(2).u32(3).u32(4).u32(5).data(),
         "Ps info file cut short in system: bad.ps\n", 2, false},
        {"path point cut in half", head().texture("ok.png").u8(ps_tag_path).u32(2).u32(1).u32(1).u32(7).data(),
         "Ps info file cut short in system: bad.ps\n", 0, true},
        {"path time without mode", head().u8(ps_tag_path_time).f32(2.0f).u8(1).data(), "Ps info file cut short in system: bad.ps\n",
         0, false},
    };
    for (const bad_case& c : cases) {
        const uint32_t before = allocated_bytes;
        const std::string logged_before = m_log.text();
        {
            particle_system ps("bad.ps", c.bytes.data(), c.bytes.size(), 30.0f);
            EXPECT_EQ(ps.get_polygon().size(), c.polygon_points) << c.what;
            EXPECT_EQ(ps.get_texture() != nullptr, c.texture) << c.what;
            ps.start(0.0f, 0.0f);
            ps.update(step);
        }
        EXPECT_EQ(m_log.text().substr(logged_before.size()), std::string("ERROR: ") + c.line) << c.what;
        EXPECT_EQ(allocated_bytes, before) << c.what;
    }

    // A length beyond the name is fine when the name ends with a zero byte inside it.
    particle_system padded_name("padded.ps", head().texture(padded).data().data(), head().texture(padded).data().size(), 30.0f);
    EXPECT_STREQ(padded_name.get_texture_name(), "ok.png");
    EXPECT_NE(padded_name.get_texture(), nullptr);
}

TEST_F(particle_system_test, AFileThatDoesNotOpenGivesAStoppedSystemWithoutTexture) {
    particle_system ps("no/such.ps", 30.0f);
    EXPECT_EQ(m_log.text(), "ERROR: Can't open ps info file: no/such.ps\n");
    EXPECT_EQ(ps.get_texture(), nullptr);
    EXPECT_EQ(ps.m_emitter_age, particle_system::age_stopped);
}

TEST_F(particle_system_test, DurationDecidesHowLongTheEmitterRuns) {
    struct duration_case {
        float duration;
        int steps;
        int live;
        bool stopped;
    };
    const duration_case cases[] = {
        {0.0f, 10, 0, true},        // stops in the first step, before emitting
        {0.01f, 10, 0, true},       // shorter than one step: the same
        {-0.5f, 10, 0, true},       // any negative but -1 stops at once
        {-1.0f, 300, 300, false},   // for ever
        {0.1f, 10, 2, true},        // three steps of age: two emit, the third reaches 0.1
    };
    for (const duration_case& c : cases) {
        ps_header h = still_header();
        h.m_duration = c.duration;
        particle_system ps = system_from(particle_file_writer(h));
        ps.start(0.0f, 0.0f);
        for (int i = 0; i < c.steps; ++i)
            ps.update_fixed(step);
        EXPECT_EQ(ps.get_live_count(), c.live) << c.duration;
        EXPECT_EQ(ps.m_emitter_age == particle_system::age_stopped, c.stopped) << c.duration;
    }
}

TEST_F(particle_system_test, EmissionCarriesFractionsAndStopsAtFourHundred) {
    ps_header h = still_header();
    h.m_emission_rate = 10;   // a third of a particle per step
    particle_system slow = system_from(particle_file_writer(h));
    slow.start(0.0f, 0.0f);
    std::vector<int> counts;
    for (int i = 0; i < 9; ++i) {
        slow.update_fixed(step);
        counts.push_back(slow.get_live_count());
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3}));

    h.m_emission_rate = 9000;   // 300 per step
    particle_system fast = system_from(particle_file_writer(h));
    fast.start(0.0f, 0.0f);
    fast.update(step);
    EXPECT_EQ(fast.get_live_count(), 300);
    fast.update(step);
    EXPECT_EQ(fast.get_live_count(), particle_system::max_particles);
    fast.update(step);
    EXPECT_EQ(fast.get_live_count(), particle_system::max_particles);
}

// From a fixed seed: at 30 particles per unit and a life of 0.5, each step adds one particle and
// each dies in its fifteenth step, so the count climbs to 15 and stays; the emitter walks a path of
// three points with segments of 1.0, leaving a point by at most a pixel and jumping to the next.
TEST_F(particle_system_test, CountAndEmitterPositionOverFixedSteps) {
    ps_header h = still_header();
    h.m_life_min = h.m_life_max = 0.5f;
    particle_file_writer file(h);
    file.path({{0, 0}, {100, 0}, {100, 100}}).path_time(3.0f, particle_system::path_once);
    particle_system ps = system_from(file);
    ps.start_path(particle_system::path_mode_keep);

    struct probe {
        int step;
        int live;
        float x, y;
        bool following;
    };
    const probe probes[] = {
        {1, 1, 0, 0, true},    {14, 14, 0, 0, true},    {15, 15, 0, 0, true},    {29, 15, 0, 0, true},
        {30, 15, 100, 0, true}, {59, 15, 100, 0, true}, {60, 15, 100, 0, false}, {90, 15, 100, 0, false},
    };
    int done = 0;
    for (const probe& p : probes) {
        for (; done < p.step; ++done) {
            ps.update_fixed(step);
            for (int i = 0; i < ps.get_live_count(); ++i)
                ASSERT_LT(ps.get_particle(i).m_age, 0.5f);
        }
        EXPECT_EQ(ps.get_live_count(), p.live) << "step " << p.step;
        EXPECT_EQ(ps.get_position().x, p.x) << "step " << p.step;
        EXPECT_EQ(ps.get_position().y, p.y) << "step " << p.step;
        EXPECT_EQ(ps.is_following(), p.following) << "step " << p.step;
    }
}

TEST_F(particle_system_test, TheSameSeedGivesTheSameParticlesAndLeavesTheRuntimeGeneratorAlone) {
    ps_header h = still_header();
    h.m_life_min = 0.2f;
    h.m_speed_min = 1.0f;
    h.m_speed_max = 3.0f;
    h.m_spread = 2.0f;
    h.m_scale_var = 1.0f;
    h.m_scale_end = 3.0f;
    auto run = [&h] {
        ps_random_seed(777);
        particle_system ps = system_from(particle_file_writer(h));
        ps.start(50.0f, 50.0f);
        for (int i = 0; i < 20; ++i)
            ps.update_fixed(step);
        std::vector<float> state;
        for (int i = 0; i < ps.get_live_count(); ++i) {
            const particle& p = ps.get_particle(i);
            state.insert(state.end(), {p.m_pos.x, p.m_pos.y, p.m_vel.x, p.m_life, p.m_scale});
        }
        return state;
    };
    rt::srand(1);
    const std::vector<float> first = run();
    EXPECT_EQ(rt::rand(), 41);   // the runtime sequence is untouched by the particles
    EXPECT_EQ(first, run());
    EXPECT_FALSE(first.empty());
}

TEST_F(particle_system_test, ParticlesLeaveInTheirDirectionAndFollowTheirAccelerations) {
    struct direction_case {
        float direction;
        bool relative;
        float vx, vy;
    };
    const direction_case cases[] = {
        {0.0f, false, 0.0f, -5.0f},       // straight up
        {pi / 2, false, 5.0f, 0.0f},      // clockwise: right
        {pi, false, 0.0f, 5.0f},          // down
        {0.0f, true, -5.0f, 0.0f},        // relative: straight back from the movement to the right
        {pi / 2, true, 0.0f, -5.0f},      // relative, a quarter turn clockwise from back: up
    };
    for (const direction_case& c : cases) {
        ps_header h = still_header();
        h.m_direction = c.direction;
        h.m_relative = c.relative;
        h.m_speed_min = h.m_speed_max = 5.0f;
        particle_system ps = system_from(particle_file_writer(h));
        ps.start(0.0f, 0.0f);
        ps.move_to(10.0f, 0.0f, false);
        ps.update(step);
        ASSERT_EQ(ps.get_live_count(), 1);
        const particle& p = ps.get_particle(0);
        EXPECT_NEAR(p.m_vel.x, c.vx, 1e-4) << c.direction << " " << c.relative;
        EXPECT_NEAR(p.m_vel.y, c.vy, 1e-4) << c.direction << " " << c.relative;
        // Born between the previous and the current emitter position, give or take two pixels.
        EXPECT_GE(p.m_pos.x, -2.0f);
        EXPECT_LE(p.m_pos.x, 12.0f);
        EXPECT_LE(std::fabs(p.m_pos.y), 2.0f);
    }

    // Gravity adds to the downward speed each step; radial pushes away from the emitter and
    // tangential at right angles to that.
    ps_header h = still_header();
    h.m_gravity_min = h.m_gravity_max = 3.0f;
    h.m_radial_min = h.m_radial_max = 6.0f;
    h.m_tangential_min = h.m_tangential_max = 0.0f;
    h.m_duration = 0.04f;   // one step of emission
    particle_system ps = system_from(particle_file_writer(h));
    ps.start(0.0f, 0.0f);
    ps.update(step);
    ASSERT_EQ(ps.get_live_count(), 1);
    const vec2 from = ps.get_particle(0).m_pos;
    ps.update(step);
    const particle& p = ps.get_particle(0);
    const float length = std::sqrt(from.x * from.x + from.y * from.y);
    EXPECT_NEAR(p.m_vel.x, step * 6.0f * from.x / length, 2e-3);
    EXPECT_NEAR(p.m_vel.y, step * 6.0f * from.y / length + step * 3.0f, 2e-3);
    EXPECT_FLOAT_EQ(p.m_pos.x, from.x + p.m_vel.x);   // the velocity is per step, not per unit
}

TEST_F(particle_system_test, ScaleSpinAndColourMoveFromBirthToDeath) {
    ps_header h = still_header();
    h.m_life_min = h.m_life_max = 1.0f;
    h.m_scale_start = 1.0f;
    h.m_scale_end = 3.0f;
    h.m_spin_start = 0.5f;
    h.m_spin_end = 1.5f;
    h.m_color_start = {1.0f, 0.0f, 0.5f, 1.0f};
    h.m_color_end = {0.0f, 1.0f, 0.5f, 0.0f};
    h.m_duration = 0.04f;
    h.m_emission_rate = 34;   // one particle in a step of 0.03
    particle_system ps = system_from(particle_file_writer(h));
    ps.start(0.0f, 0.0f);
    ps.update(0.03f);
    ps.update(0.25f);
    ASSERT_EQ(ps.get_live_count(), 1);
    const particle& p = ps.get_particle(0);
    EXPECT_FLOAT_EQ(p.m_scale, 1.5f);
    EXPECT_FLOAT_EQ(p.m_spin, 0.75f);
    EXPECT_FLOAT_EQ(p.m_color.r, 0.75f);
    EXPECT_FLOAT_EQ(p.m_color.g, 0.25f);
    EXPECT_FLOAT_EQ(p.m_color.b, 0.5f);
    EXPECT_FLOAT_EQ(p.m_color.a, 0.75f);
}

TEST_F(particle_system_test, FixedStepsRunAtMostOncePerCall) {
    ps_header h = still_header();
    h.m_duration = 100.0f;
    particle_system ps = system_from(particle_file_writer(h));
    ps.start(0.0f, 0.0f);
    ps.update_fixed(0.09f);   // 2.7 steps' worth: one runs, the whole steps left are dropped
    EXPECT_FLOAT_EQ(ps.m_emitter_age, step);
    ps.update_fixed(0.005f);   // 0.7 of a step left, plus this: still short of one
    EXPECT_FLOAT_EQ(ps.m_emitter_age, step);
    ps.update_fixed(0.01f);
    EXPECT_FLOAT_EQ(ps.m_emitter_age, 2 * step);
    ps.update_fixed(1e9f);   // a frame of any length ends
    EXPECT_FLOAT_EQ(ps.m_emitter_age, 3 * step);

    particle_system unstepped("free.ps", particle_file_writer(h).data().data(), ps_header::file_size, 0.0f);
    unstepped.start(0.0f, 0.0f);
    unstepped.update_fixed(0.1f);   // no fixed step: the time passes straight on
    EXPECT_FLOAT_EQ(unstepped.m_emitter_age, 0.1f);
}

TEST_F(particle_system_test, MovingStoppingAndDragging) {
    particle_system ps = system_from(particle_file_writer(still_header()));
    ps.move_to(5.0f, 6.0f, false);   // stopped: both positions jump
    EXPECT_EQ(ps.get_prev_position().x, 5.0f);
    ps.start(0.0f, 0.0f);
    ps.update(step);
    ps.move_to(10.0f, 0.0f, false);   // running: the previous position is the old one
    EXPECT_EQ(ps.get_prev_position().x, 0.0f);
    EXPECT_EQ(ps.get_position().x, 10.0f);

    const float before = ps.get_particle(0).m_pos.x;
    ps.move_to(30.0f, 0.0f, true);   // dragging takes the particles along
    EXPECT_FLOAT_EQ(ps.get_particle(0).m_pos.x, before + 20.0f);
    EXPECT_EQ(ps.get_prev_position().x, 20.0f);

    ps.stop(false);
    ps.update(step);
    EXPECT_EQ(ps.get_live_count(), 1);   // no new ones; the old one lives on
    ps.stop(true);
    EXPECT_EQ(ps.get_live_count(), 0);
}

// Segment indices after each segment change, on three points with segments of 1.0.
TEST_F(particle_system_test, PathModesVisitTheirSegmentsInOrder) {
    struct path_case {
        int mode;
        std::vector<int> indices;
        bool following_after;
    };
    const path_case cases[] = {
        {particle_system::path_once, {0, 1, 2}, false},
        {particle_system::path_loop, {0, 1, 0, 1, 0}, true},
        {particle_system::path_ping_pong, {0, 1, 2, 2, 1, 0, 0, 1}, true},
        {7, {0, 0}, false},   // an unknown mode ends following at its first change
    };
    for (const path_case& c : cases) {
        particle_file_writer file(still_header());
        file.path({{0, 0}, {10, 0}, {10, 10}}).path_time(3.0f, particle_system::path_loop);
        particle_system ps = system_from(file);
        ps.start_path(c.mode);
        EXPECT_EQ(ps.get_segment_time(), 1.0f);
        std::vector<int> seen{ps.get_segment_index()};
        ps.follow_path(1.0f);   // exactly one segment time: not yet over
        while (ps.is_following() && seen.size() < c.indices.size()) {
            ps.follow_path(1.0f);
            seen.push_back(ps.get_segment_index());
        }
        EXPECT_EQ(seen, c.indices) << c.mode;
        EXPECT_EQ(ps.is_following(), c.following_after) << c.mode;
    }
}

TEST_F(particle_system_test, PathEdgeCases) {
    // Mode 3 keeps the file's mode.
    particle_file_writer kept(still_header());
    kept.path({{0, 0}, {10, 0}}).path_time(0.0f, particle_system::path_ping_pong);
    particle_system ps = system_from(kept);
    ps.start_path(particle_system::path_mode_keep);
    EXPECT_EQ(ps.get_path_mode(), particle_system::path_ping_pong);
    EXPECT_FLOAT_EQ(ps.get_segment_time(), 0.05f);   // a path time of 0
    EXPECT_EQ(ps.get_position().x, 0.0f);

    // One point: no following, the system stays where it was started.
    particle_file_writer single(still_header());
    single.path({{40, 40}}).path_time(1.0f, particle_system::path_loop);
    particle_system lone = system_from(single);
    lone.start(5.0f, 5.0f);
    lone.start_path(particle_system::path_loop);
    EXPECT_FALSE(lone.is_following());
    EXPECT_EQ(lone.get_position().x, 5.0f);
    EXPECT_EQ(m_log.text(), "");

    // A tiny path time would change segments without end: it is raised, with a line in the log.
    particle_file_writer tiny(still_header());
    tiny.path({{0, 0}, {10, 0}, {10, 10}}).path_time(1e-30f, particle_system::path_loop);
    particle_system fast = system_from(tiny);
    fast.start_path(particle_system::path_mode_keep);
    EXPECT_EQ(fast.get_segment_time(), particle_system::min_segment_time);
    EXPECT_EQ(m_log.text(), "ERROR: Ps path time too small, segments of 0.001 used, in system: test.ps\n");
    for (int i = 0; i < 30; ++i)
        fast.update_fixed(step);
    fast.update(1e7f);   // even a huge step ends
    EXPECT_TRUE(fast.is_following());
}

// A step far longer than the path skips whole cycles and lands where walking it step by step does.
TEST_F(particle_system_test, AHugeStepOnALoopingPathLandsWhereSmallStepsDo) {
    for (int mode : {particle_system::path_loop, particle_system::path_ping_pong}) {
        for (float total : {603.5f, 1000.25f, 99.75f}) {
            particle_file_writer file(still_header());
            file.path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}).path_time(4.0f, mode);
            particle_system once = system_from(file), walked = system_from(file);
            once.start_path(particle_system::path_mode_keep);
            walked.start_path(particle_system::path_mode_keep);
            once.follow_path(total);
            for (float t = 0.0f; t < total; t += 0.25f)
                walked.follow_path(0.25f);
            ASSERT_EQ(once.get_segment_index(), walked.get_segment_index()) << mode << " " << total;
            if (once.get_segment_index() < 3) {   // on the last point the emitter stays where it was
                EXPECT_EQ(once.get_position().x, walked.get_position().x) << mode << " " << total;
                EXPECT_EQ(once.get_position().y, walked.get_position().y) << mode << " " << total;
            }
        }
    }
}

TEST_F(particle_system_test, PolygonWindingIsHalfOpenInY) {
    particle_file_writer file(still_header());
    file.polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const particle_system ps = system_from(file);
    struct probe {
        int x, y;
        bool inside;
    };
    const probe probes[] = {{5, 5, true},  {0, 0, true},   {0, 9, true},   {10, 5, false},
                            {5, 10, false}, {-1, 5, false}, {5, -1, false}, {9, 9, true}};
    for (const probe& p : probes)
        EXPECT_EQ(ps.is_inside_polygon(p.x, p.y), p.inside) << p.x << "," << p.y;
}

// A file may hold any point an int holds: the winding is exact there too (the cross products
// need more than 64 bits).
TEST_F(particle_system_test, PolygonWindingIsExactAtTheIntLimits) {
    particle_file_writer file(still_header());
    file.polygon({{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN}});
    const particle_system square = system_from(file);
    particle_file_writer sliver_file(still_header());
    sliver_file.polygon({{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN}});
    const particle_system sliver = system_from(sliver_file);
    struct probe {
        const particle_system* ps;
        int x, y;
        bool inside;
    };
    const probe probes[] = {
        {&square, 0, 0, true},           {&square, INT_MIN, INT_MIN, true}, {&square, INT_MAX - 1, INT_MAX - 1, true},
        {&square, INT_MAX, 0, false},    {&square, 0, INT_MAX, false},      {&sliver, 0, 0, false},
        {&sliver, INT_MAX - 1, INT_MAX - 1, false}, {&sliver, INT_MIN + 1, INT_MIN + 2, false},
        {&sliver, INT_MAX - 1, INT_MAX - 2, false},
    };
    for (const probe& p : probes)
        EXPECT_EQ(p.ps->is_inside_polygon(p.x, p.y), p.inside) << p.x << "," << p.y;
}

// One particle, 8 x 2 pixels, turned a quarter by age x spin, drawn at (20, 20) plus the offset.
class particle_draw_test : public particle_system_test {
protected:
    std::unique_ptr<particle_system> make(bool additive, const std::vector<ps_point>& polygon = {}) {
        m_host.add("bar.png", 8, 2);
        ps_header h = still_header();
        h.m_duration = 0.04f;   // emits in the first step only
        h.m_spin_start = h.m_spin_end = 15.0f * pi;   // a quarter turn at the age of one step
        h.m_color_start = h.m_color_end = {1.0f, 0.0f, 0.0f, 1.0f};
        particle_file_writer file(h);
        file.additive(additive).texture("bar.png");
        if (!polygon.empty())
            file.polygon(polygon);
        auto ps = std::make_unique<particle_system>("bar.ps", file.data().data(), file.data().size(), 30.0f);
        ps->start(20.0f, 20.0f);
        ps->update(step);
        ps->update(step);
        return ps;
    }
};

TEST_F(particle_draw_test, DrawsInBothPathsIntoAMemoryImage) {
    constexpr uint32_t blue = 0xFF0000FF;
    struct draw_case {
        bool additive, hardware;
        bool turned;        // the transformed draws turn the particle; the stretched one does not
        uint32_t colour;    // red tint over blue, added or laid over
    };
    const draw_case cases[] = {
        {false, false, true, 0xFFFF0000},
        {false, true, true, 0xFFFF0000},
        {true, false, false, 0xFFFF00FF},
        {true, true, true, 0xFFFF00FF},
    };
    for (const draw_case& c : cases) {
        m_host.set_3d(c.hardware);
        const auto made = make(c.additive);
        particle_system& ps = *made;
        ASSERT_EQ(ps.get_live_count(), 1);
        ps.set_offset(30.0f, 5.0f);
        Sexy::MemoryImage screen(80, 60);
        for (int i = 0; i < 80 * 60; ++i)
            screen.GetBits()[i] = blue;
        Sexy::Graphics g(&screen);
        g.SetColor(Sexy::Color(0, 255, 0, 128));
        ps.draw(&g);

        const fixtures::pixel_box box = fixtures::changed_box(screen, blue);
        ASSERT_FALSE(box.empty());
        const int long_side = c.turned ? box.height() : box.width();
        const int short_side = c.turned ? box.width() : box.height();
        EXPECT_GE(long_side, 7) << c.additive << c.hardware;
        EXPECT_LE(short_side, 3) << c.additive << c.hardware;
        const vec2 at = ps.get_particle(0).m_pos;
        EXPECT_NEAR((box.x0 + box.x1) / 2.0, at.x + 30.0f, 1.5);
        EXPECT_NEAR((box.y0 + box.y1) / 2.0, at.y + 5.0f, 1.5);
        EXPECT_EQ(screen.GetBits()[(box.y0 + box.y1) / 2 * 80 + (box.x0 + box.x1) / 2], c.colour);
        // The graphics come back as they were.
        EXPECT_EQ(g.GetColor(), Sexy::Color(0, 255, 0, 128));
        EXPECT_FALSE(g.GetColorizeImages());
        EXPECT_EQ(g.GetDrawMode(), Sexy::Graphics::DRAWMODE_NORMAL);
    }

    // A caller that tints its own images keeps its colourising.
    Sexy::MemoryImage screen(40, 40);
    Sexy::Graphics g(&screen);
    g.SetColorizeImages(true);
    g.SetDrawMode(Sexy::Graphics::DRAWMODE_ADDITIVE);
    make(true)->draw(&g);
    EXPECT_TRUE(g.GetColorizeImages());
    EXPECT_EQ(g.GetDrawMode(), Sexy::Graphics::DRAWMODE_ADDITIVE);
}

TEST_F(particle_draw_test, APolygonOfThreePointsClipsAndOfTwoDoesNot) {
    struct clip_case {
        std::vector<ps_point> polygon;
        bool drawn;
    };
    const clip_case cases[] = {
        {{}, true},
        {{{0, 0}, {100, 100}}, true},                   // two points: no clipping
        {{{0, 0}, {60, 0}, {0, 60}}, true},             // the particle lies in this triangle
        {{{30, 0}, {60, 0}, {60, 30}}, false},          // and outside this one
        {{{30, 0}, {60, 0}, {60, 30}, {30, 0}}, false},
    };
    for (const clip_case& c : cases) {
        const auto ps = make(false, c.polygon);
        Sexy::MemoryImage screen(60, 60);
        Sexy::Graphics g(&screen);
        ps->draw(&g);
        EXPECT_EQ(!fixtures::changed_box(screen, 0).empty(), c.drawn) << c.polygon.size();
        EXPECT_EQ(ps->get_polygon().size(), int(c.polygon.size()));   // closing the polygon left no trace
    }
    const auto bare = make(false);
    ASSERT_NE(bare->get_texture(), nullptr);
    bare->m_header.m_texture = nullptr;
    Sexy::MemoryImage screen(60, 60);
    Sexy::Graphics g(&screen);
    bare->draw(&g);   // nothing without a texture
    EXPECT_TRUE(fixtures::changed_box(screen, 0).empty());
}

TEST_F(particle_system_test, CopiesTakeTheLookButNotTheState) {
    m_host.add("ok.png", 2, 2);
    particle_file_writer file(distinct_header());
    file.texture("ok.png").position(3.0f, 4.0f).polygon({{1, 1}, {2, 2}, {3, 1}}).path({{0, 0}, {5, 5}}).path_time(2.0f, 1);
    auto source = std::make_unique<particle_system>("source.ps", file.data().data(), file.data().size(), 30.0f);
    source->m_keep = 1;
    source->m_custom_render = 1;
    source->m_render_layer = 1;
    source->m_upd_timing = 1;
    source->start(0.0f, 0.0f);
    source->update(step);

    particle_system copy(*source);
    Sexy::Image* texture = source->get_texture();
    source.reset();   // a copy outlives its template and still draws with the same image
    expect_same_header(copy.m_header, distinct_header());
    EXPECT_EQ(copy.get_texture(), texture);
    EXPECT_STREQ(copy.get_name(), "source.ps");
    EXPECT_EQ(copy.get_live_count(), 0);
    EXPECT_EQ(copy.m_emitter_age, particle_system::age_stopped);
    EXPECT_EQ(copy.m_keep, 0);
    EXPECT_EQ(copy.m_custom_render, 1);
    EXPECT_EQ(copy.m_render_layer, 1);
    EXPECT_EQ(copy.m_upd_timing, 1);
    EXPECT_EQ(copy.get_polygon().size(), 3);
    EXPECT_EQ(copy.get_path().size(), 2);
    EXPECT_EQ(copy.get_path_mode(), 1);
    EXPECT_STREQ(copy.get_texture_name(), "ok.png");
    EXPECT_EQ(copy.get_texture()->GetWidth(), 2);

    particle_system unnamed(nullptr, file.data().data(), file.data().size(), 30.0f);
    EXPECT_STREQ(particle_system(unnamed).get_name(), "created from ref");
}

TEST(particle_maths, RandomVectorAndColourRoutines) {
    ps_random_seed(1);
    EXPECT_NEAR(ps_random(0.0f, 65535.0f), 41.0f, 1e-3f);   // state 2745024, bits 16-31 = 41
    EXPECT_EQ(ps_random_state(), 2745024u);
    for (int i = 0; i < 1000; ++i) {
        const float v = ps_random(-2.0f, 2.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 2.0f);
    }

    EXPECT_NEAR(fast_inv_sqrt(4.0f), 0.5f, 0.001f);
    EXPECT_NEAR(fast_inv_sqrt(0.01f), 10.0f, 0.02f);
    vec2 zero;
    zero.normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    vec2 v{3.0f, 4.0f};
    v.normalize();
    EXPECT_NEAR(v.x, 0.6f, 0.002f);
    const vec2 right{1.0f, 0.0f}, down{0.0f, 2.0f};
    EXPECT_NEAR(right.angle_to(&down), pi / 2, 0.01f);
    EXPECT_NEAR(down.angle_to(nullptr), pi / 2, 1e-6f);

    struct colour_case {
        color4f c;
        uint32_t argb;
    };
    const colour_case colours[] = {
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu},
        {{0.5f, 0.0f, 0.25f, 1.0f}, 0xFF7F003Fu},
        {{1.5f, 0.0f, 0.0f, 0.0f}, 0x017E0000u},   // 382 red spills into the alpha byte
        {{0.0f, 0.0f, -0.01f, 0.0f}, 0xFFFFFFFEu},   // -2 blue borrows from everything above
    };
    for (const colour_case& c : colours)
        EXPECT_EQ(c.c.to_argb(), c.argb) << std::hex << c.argb;
}

} // namespace
