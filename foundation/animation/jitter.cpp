/*
 * Produces a shaking offset pair that swings from zero to a random target and back once per
 * period, timed by the system tick count. start arms it, and update must be called repeatedly to
 * move it and eventually end it.
 */
#include "foundation/animation/jitter.h"

#include "foundation/core/float_to_int.h"
#include "foundation/core/log_file.h"
#include "platform/app/rt.h"
#include "platform/app/win.h"

jitter::jitter(int max_steps, int period_ms, float magnitude)
    : m_amplitude(2.0f * magnitude), m_period(period_ms), m_max_steps(max_steps) {
    if (m_period < 1) {
        m_period = 1;
        log_message(2, "Jitter period below 1 ms, 1 used\n");
    }
}

void jitter::new_targets() {
    const int qx = rt::rand() * 1000 / rt::rand_max;
    // With magnitude 6 the amplitude is 12, so a qx of 250 gives 0.25 * 12 = 3.
    m_target_x = (0.5f - float(qx) / 1000.0f) * m_amplitude;
    const int qy = rt::rand() * 1000 / rt::rand_max;
    m_target_y = (0.5f - float(qy) / 1000.0f) * m_amplitude;
}

void jitter::start() {
    m_active = 1;
    m_start_tick = win::GetTickCount();
    m_steps = 0;
    new_targets();
}

void jitter::update() {
    if (!m_active) {
        m_x = m_y = 0;
        return;
    }
    const uint32_t now = win::GetTickCount();
    const float f = float(now - m_start_tick) / float(m_period);
    float factor = 0.0f;
    if (f <= 1.0f) {
        factor = f < 0.5f ? 2.0f * f : 2.0f * (1.0f - f);
    } else {
        // The factor stays 0 here, so targets change without a jump. With m_max_steps 3, the
        // fourth expiry ends the shaking.
        if (++m_steps > m_max_steps)
            m_active = 0;
        m_start_tick = now;
        new_targets();
    }
    m_x = trunc_to_int(m_target_x * factor);
    m_y = trunc_to_int(m_target_y * factor);
}
