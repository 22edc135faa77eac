/*
 * Turns a time value into a cel, a random cel, two sawtooth offsets and an angle. The setters
 * store parameters, update computes everything from them, and get_frame, get_x, get_y and
 * get_angle run it before reading their result. The previous and random cels come from comparing
 * one update with the last, so they depend on when calls are made.
 */
#include "foundation/animation/anim.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/float_to_int.h"
#include "foundation/core/log_file.h"
#include "platform/graphics/Image.h"
#include "platform/app/rt.h"

namespace {

constexpr float tiny = 1e-7f;

// Whole time units, kept within +-2^62 so that differences and remainders of them stay defined.
int64_t whole(float x) { return std::clamp<int64_t>(trunc_to_int64(x), -(int64_t(1) << 62), int64_t(1) << 62); }

// Needs n of at least 1, which cel_count guarantees; std::clamp is undefined when its bounds
// cross.
int clamp_cel(int64_t cel, int n) { return int(std::clamp<int64_t>(cel, 0, n - 1)); }

// The sawtooth of one offset: from 0 toward the range in steps of the speed, or its old value
// while the speed is too small to move it.
void saw(float& offset, float speed, float range, int64_t whole_time) {
    // Negated so that a NaN speed also leaves the offset alone.
    if (!(std::fabs(speed) > tiny))
        return;
    // The period is cut to whole units: range 100 at speed 3 gives 33, so time 40 gives 7 * 3 =
    // 21. A period of 0 must not reach the remainder.
    const int64_t period = whole(range / speed);
    offset = period == 0 ? 0.0f : float(whole_time % period) * speed;
}

} // namespace

anim::anim(Sexy::Image* image) : m_image(image) {}

void anim::set_type(int mode) { m_mode = mode; }

void anim::set_speed(float speed) { m_speed = std::fabs(speed) < tiny ? 1.0f : speed; }

void anim::set_time_shift(float shift) { m_time_shift = shift; }

void anim::set_shift_speed(float x, float y) {
    m_x_speed = x;
    m_y_speed = y;
}

void anim::set_shift_max(float x_range, float y_range) {
    m_x_range = x_range;
    m_y_range = y_range;
}

void anim::set_rotation(float speed, float centre_x, float centre_y) {
    m_rot_speed = speed;
    m_rot_x = centre_x;
    m_rot_y = centre_y;
}

int anim::cel_count() const {
    if (!m_image)
        return 1;
    const int64_t n = int64_t(m_image->mNumCols) * m_image->mNumRows;
    return int(std::clamp<int64_t>(n, 1, INT32_MAX));
}

void anim::update(float time) {
    if (!m_image || m_paused)
        return;
    if (int64_t(m_image->mNumCols) * m_image->mNumRows < 1 && !m_reported_no_cels) {
        // An image without cels would leave the random cel no value to move to.
        m_reported_no_cels = true;
        log_message(2, "Anim image has no cels (\"/rows\" x \"/cols\" below 1), 1 used\n");
    }
    const int n = cel_count();
    m_cel_before = m_cel;
    m_rand_cel_before = m_rand_cel;
    const float t = m_time_shift + time;
    const int64_t whole_t = whole(t);
    const int64_t elapsed = whole_t - whole(m_start_time);

    int64_t cel = 0;
    const bool moving = std::fabs(m_speed) >= tiny;
    if (moving && (m_mode == loop_forward || m_mode == loop_backward)) {
        // With 8 cels at speed 0.25 a cycle is 32 units. Time 37 leaves r = 5, so forward shows
        // cel 1 with fraction 0.25 and backward cel 6. At r = 0 backward yields 8, which the final
        // clamp turns into 7.
        const int64_t cycle = whole(float(n) * (1.0f / m_speed));
        if (cycle != 0) {
            const int64_t r = whole_t % cycle;
            if (m_mode == loop_forward) {
                cel = whole(float(r) * m_speed);
                m_cel_frac = float(r) * m_speed - float(cel);
            } else {
                cel = whole(float(cycle - r) * m_speed);
            }
        }
    } else if (moving && m_mode == once_forward) {
        cel = std::min<int64_t>(whole(float(elapsed) * m_speed), n - 1);
    } else if (moving && m_mode == once_backward) {
        cel = std::clamp<int64_t>(whole(float(n) - float(elapsed) * m_speed), 0, n - 1);
    } else if (moving && m_mode == ping_pong) {
        // The turns move the start time, so this mode depends on the calls made before.
        if (!m_backward) {
            cel = whole(float(elapsed) * m_speed);
            // The turn is taken on reaching the last cel, but this update still shows n - 2; the
            // last cel appears on the next one, when the backward count starts from n. The lower
            // turn mirrors this. With a single cel the final clamp brings -1 or 1 back to 0.
            if (cel > n - 2) {
                m_start_time = t;
                m_backward = 1;
                cel = n - 2;
            }
        } else {
            cel = std::min<int64_t>(whole(float(n) - float(elapsed) * m_speed), n - 1);
            if (cel < 1) {
                m_start_time = t;
                cel = 1;
                m_backward = 0;
            }
        }
    }

    saw(m_x, m_x_speed, m_x_range, whole_t);
    saw(m_y, m_y_speed, m_y_range, whole_t);
    m_angle = t * m_rot_speed;

    m_cel = clamp_cel(cel, n);
    if (m_cel != m_cel_before) {
        m_prev_cel = clamp_cel(m_cel_before, n);
        // Drawn only when the cel changes, so each change uses up one value of the shared
        // generator. The clamp covers a draw equal to rand_max, and a repeat moves on to the next
        // cel, wrapping at the end.
        int64_t r = clamp_cel(int64_t(rt::rand()) * n / rt::rand_max, n);
        if (r == m_rand_cel_before)
            r = clamp_cel((r + 1) % n, n);
        m_rand_cel = int(r);
        m_prev_rand_cel = clamp_cel(m_rand_cel_before, n);
    }
}

int anim::get_frame(float time) {
    update(time);
    return m_cel;
}

int anim::get_x(float time) {
    update(time);
    return trunc_to_int(m_x);
}

int anim::get_y(float time) {
    update(time);
    return trunc_to_int(m_y);
}

float anim::get_angle(float time) {
    update(time);
    return m_angle;
}

int anim::get_max_x() const { return trunc_to_int(m_x_range); }
int anim::get_max_y() const { return trunc_to_int(m_y_range); }
int anim::get_rx() const { return trunc_to_int(m_rot_x); }
int anim::get_ry() const { return trunc_to_int(m_rot_y); }

void anim::restart(float time) {
    m_start_time = time;
    m_backward = 0;
}

bool anim::is_finished(float time) const {
    if (!m_image || std::fabs(m_speed) < tiny)
        return true;
    if (m_mode != once_forward && m_mode != once_backward)
        return false;
    // 8 cels at speed 0.25 last 32 units, so this turns true from the 33rd.
    return whole(time) - whole(m_start_time) > whole(float(cel_count()) / m_speed);
}

void anim::pause(float time) {
    if (m_paused)
        return;
    // Must come before the flag is set, because update does nothing while paused.
    update(time);
    m_paused = 1;
    m_pause_time = time;
}

void anim::resume(float time) {
    if (!m_paused)
        return;
    m_paused = 0;
    // Paused at 100 and resumed at 130, the shift drops by 30, so time 130 computes the state of
    // time 100.
    m_time_shift -= time - m_pause_time;
    m_pause_time = 0.0f;
}
