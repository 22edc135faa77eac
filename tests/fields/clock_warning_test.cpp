// The clock warning over the installed game: its pulse, and its tick (sound 30) once per pulse.
#include <gtest/gtest.h>

#include <string>

#include "fields/game_field.h"
#include "foundation/resources/resource_registry.h"
#include "foundation/xml/xml_config.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "tests/shell/installed_game_fixtures.h"

namespace {

// The base field running the warning the way the derived fields do, once per update.
class warning_field : public game_field {
public:
    using game_field::game_field;
    // Makes the base class's protected step callable from the test; the getters below expose its
    // state the same way.
    void run(bool urgent) { update_clock_warning(urgent); }
    float alpha() const { return m_clock_warning_alpha; }
    float alpha_max() const { return m_clock_warning_alpha_max; }
    float threshold() const { return m_clock_warning_min; }
};

class clock_warning_test : public installed_game_fixtures::installed_game_test {
protected:
    // Counts every sample played since the application started, whichever sound it was, so the
    // test compares the counts before and after a run.
    int ticks() const {
        int n = 0;
        for (const auto& call : m_app->GetHeadlessBackend()->mAudioCalls)
            n += call.mCall == Sexy::Backend::AudioCall::PlaySample;
        return n;
    }
};

} // namespace

TEST_F(clock_warning_test, TheWarningPulsesOverTheLastSecondsAndTicksOncePerPulse) {
    start(installed_game_fixtures::one_player("content/level/level_000.xml"));
    xml_config level("content/level/level_000.xml");
    xml_config common("content/level/common.xml");
    for (bool urgent : {false, true}) {
        SCOPED_TRACE(urgent);
        warning_field f(m_app.get(), &level, &common, false);
        ASSERT_GT(f.threshold(), 100.0f);
        // With 100 units more than the threshold, the warning must stay silent up to t = 100, when
        // the time left equals the threshold. The loop ends just before the time runs out.
        f.set_time_limit(f.threshold() + 100.0f);
        f.reset_level_timer();
        const int before = ticks();
        int pulses = 0;
        bool low = true;
        const float start = m_app->get_game_time();
        for (int t = 0; t < int(f.threshold()) + 100; ++t) {
            m_app->set_game_time(start + float(t));
            m_app->get_resource_registry()->clear_sound_flags();   // a new displayed frame
            f.run(urgent);
            ASSERT_GE(f.alpha(), 0.0f);
            ASSERT_LE(f.alpha(), 1.0f);
            if (t <= 100) {
                ASSERT_EQ(f.alpha(), 0.0f) << "quiet while the time left is above the threshold";
                continue;
            }
            // A pulse counts when the alpha rises above 55% of its maximum, and the next can count
            // only after it has fallen below 50%. The gap keeps a small wobble around one level
            // from being counted twice.
            if (low && f.alpha() > 0.55f * f.alpha_max()) {
                ++pulses;
                low = false;
            } else if (f.alpha() < 0.5f * f.alpha_max()) {
                low = true;
            }
        }
        EXPECT_GT(pulses, 3);
        // Later ticks of the urgent warning repeat: the memory-training field's clock.
        if (urgent)
            EXPECT_GT(ticks() - before, pulses);
        else
            EXPECT_EQ(ticks() - before, pulses);
    }
}
