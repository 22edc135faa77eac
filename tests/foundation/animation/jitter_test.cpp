#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/animation/jitter.h"
#include "tests/foundation/foundation_fixtures.h"
#include "platform/app/rt.h"
#include "platform/app/win.h"

namespace {

// The tick count under the test's hand.
class jitter_test : public ::testing::Test {
protected:
    jitter_test() { win::set_tick_source([this] { return m_now; }); }
    ~jitter_test() override { win::set_tick_source({}); }

    uint32_t m_now = 1000;
};

TEST_F(jitter_test, OffsetsRampTowardTargetsFromAFixedSeed) {
    jitter j(5, 50, 10.0f);
    j.update();
    EXPECT_EQ(j.get_x(), 0);   // before any start
    EXPECT_EQ(j.get_y(), 0);

    // srand(1): 41 and 18467 give q = 1 and 563, targets (0.5 - q / 1000) x 20 = 9.98 and -1.26.
    rt::srand(1);
    j.start();
    struct probe {
        uint32_t elapsed;
        int x, y;
    };
    const probe probes[] = {{0, 0, 0}, {10, 3, 0}, {25, 9, -1}, {40, 3, 0}, {50, 0, 0}};
    for (const probe& p : probes) {
        m_now = 1000 + p.elapsed;
        j.update();
        EXPECT_EQ(j.get_x(), p.x) << p.elapsed;
        EXPECT_EQ(j.get_y(), p.y) << p.elapsed;
    }
}

TEST_F(jitter_test, AShakeLastsItsStepsPlusOnePeriods) {
    jitter j(5, 50, 10.0f);
    rt::srand(7);
    j.start();
    int last_active = 0;
    for (int t = 10; t <= 600; t += 10) {
        m_now = 1000 + t;
        j.update();
        ASSERT_LE(std::abs(j.get_x()), 10);
        ASSERT_LE(std::abs(j.get_y()), 10);
        if (j.is_active())
            last_active = t;
    }
    // Periods end at the first frame past 50 ms: 60, 120, ..., and the sixth ends the shake.
    EXPECT_EQ(last_active, 350);
    EXPECT_EQ(j.get_x(), 0);

    // A restart during a shake begins again with step count 0.
    m_now = 5000;
    j.start();
    for (int t = 10; t <= 200; t += 10) {
        m_now = 5000 + t;
        j.update();
    }
    j.start();
    for (int t = 210; t <= 520; t += 10) {
        m_now = 5000 + t;
        j.update();
    }
    EXPECT_TRUE(j.is_active());
}

TEST_F(jitter_test, TheTickCountMayWrapAndAZeroPeriodIsRaised) {
    jitter j(1, 50, 10.0f);
    m_now = 0xFFFFFFF0u;
    rt::srand(3);
    j.start();
    m_now = 9;   // 25 ms later, across the wrap
    j.update();
    EXPECT_TRUE(j.is_active());

    fixtures::log_capture log;
    jitter zero(2, 0, 10.0f);
    EXPECT_EQ(log.text(), "ERROR: Jitter period below 1 ms, 1 used\n");
    zero.start();
    for (int i = 0; i < 5; ++i) {
        m_now += 2;
        zero.update();
    }
    EXPECT_FALSE(zero.is_active());
}

} // namespace
