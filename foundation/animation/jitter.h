// A short random shake of the screen: a few periods, each ramping an offset from 0 toward a
// random target and back, measured on the tick count (milliseconds) at each displayed frame.
// Targets draw from the runtime generator (rt::rand), the one levels seed. Main thread only.
#pragma once
#include <cstdint>

class jitter {
public:
    // Inactive. A shake lasts max_steps + 1 periods of period_ms with targets up to +-magnitude.
    // A period below 1 ms is raised to 1 ms (with an error line).
    jitter(int max_steps, int period_ms, float magnitude);

    // Starts, or restarts, a shake toward new targets.
    void start();
    // Recomputes the offset for the current tick count; (0, 0) while inactive.
    void update();
    int get_x() const { return m_x; }   // pixels, as of the last update
    int get_y() const { return m_y; }
    bool is_active() const { return m_active != 0; }

private:
    void new_targets();

    uint8_t m_active = 0;
    uint32_t m_start_tick = 0;
    int32_t m_steps = 0;
    float m_target_x = 0.0f, m_target_y = 0.0f;
    float m_amplitude;     // twice the magnitude
    int32_t m_period;      // milliseconds
    int32_t m_max_steps;
    int32_t m_x = 0, m_y = 0;
};
