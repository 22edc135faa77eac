// The frame animation of an image resource: which cel of the image's grid to draw at a given
// time, a random cel that changes whenever the cel does, a sawtooth offset and a rotation angle.
// Every state is computed from the time passed in (the game clock, hundredths of a second, plus
// the time shift), except that ping-pong turns and pauses are remembered.
//
// Random cels draw from the runtime generator (rt::rand), the one levels seed. Main thread only.
#pragma once
#include <cstdint>

namespace Sexy {
class Image;
}

class anim {
public:
    // Modes; any other shows cel 0.
    enum { loop_forward = 1, once_forward = 2, once_backward = 3, ping_pong = 4, loop_backward = 5 };

    explicit anim(Sexy::Image* image);   // the image is not owned; null gives an anim that never updates

    void set_type(int mode);
    void set_speed(float speed);           // cels per time unit; |speed| below 1e-7 becomes 1
    void set_time_shift(float shift);      // added to every time passed in
    void set_shift_speed(float x, float y);     // offset speeds, per time unit
    void set_shift_max(float x_range, float y_range);
    void set_rotation(float speed, float centre_x, float centre_y);   // radians per time unit

    // Recomputes cel, random cel, offsets and angle for that time.
    void update(float time);
    // These update first.
    int get_frame(float time);
    int get_x(float time);
    int get_y(float time);
    float get_angle(float time);

    int get_max_x() const;
    int get_max_y() const;
    int get_rx() const;
    int get_ry() const;
    float get_speed() const { return m_speed; }
    int get_type() const { return m_mode; }
    int get_prev_frame() const { return m_prev_cel; }
    float get_frame_frac() const { return m_cel_frac; }
    int get_rand_frame() const { return m_rand_cel; }
    int get_prev_rand_frame() const { return m_prev_rand_cel; }
    float get_time_shift() const { return m_time_shift; }

    // Modes 2, 3 and 4 run from `time` (taken without the time shift).
    void restart(float time);
    // Whether a once-mode animation has shown its last cel by `time` (without the shift); always
    // true without an image, never in the other modes.
    bool is_finished(float time) const;
    // Freezes the animation at `time` until resume; a second pause changes nothing.
    void pause(float time);
    // Goes on from where the pause left it, by moving the time shift back.
    void resume(float time);

private:
    int cel_count() const;   // the image's cels, at least 1

    Sexy::Image* m_image;
    int32_t m_mode = 0;
    float m_speed = 1.0f;
    float m_time_shift = 0.0f;
    int32_t m_cel = 0, m_prev_cel = 0, m_cel_before = 0;
    float m_cel_frac = 0.0f;
    int32_t m_rand_cel = 0, m_prev_rand_cel = 0, m_rand_cel_before = 0;
    float m_start_time = 0.0f;
    uint8_t m_backward = 0;
    float m_x = 0.0f, m_y = 0.0f;
    float m_x_speed = 0.0f, m_y_speed = 0.0f;
    float m_x_range = 0.0f, m_y_range = 0.0f;
    float m_angle = 0.0f;
    float m_rot_speed = 0.0f, m_rot_x = 0.0f, m_rot_y = 0.0f;
    uint8_t m_paused = 0;
    float m_pause_time = 0.0f;
    bool m_reported_no_cels = false;
};
