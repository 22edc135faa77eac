/*
 * Keeps a polyline as flat coordinate pairs with a cached length per segment, and turns a fraction
 * of the whole length into a point. Both ways of adding points end in recalc, so the lengths match
 * the points before get_point reads them. clear resets points, lengths and total together, because
 * recalc leaves the old lengths alone below two points.
 */
#include "foundation/animation/spline.h"

#include <cmath>

#include "foundation/core/float_to_int.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Graphics.h"

void spline::clear() {
    m_points.clear();
    m_lengths.clear();
    m_total = 0.0f;
}

void spline::add_point(float x, float y) {
    m_points.push_back(x);
    m_points.push_back(y);
    recalc();
}

void spline::add_points(const float* xy, int qty) {
    for (int i = 0; i < 2 * qty; ++i)
        m_points.push_back(xy[i]);
    recalc();
}

void spline::recalc() {
    const int n = get_qty();
    if (n < 2)
        return;
    m_lengths.resize(n - 1);
    m_total = 0.0f;
    for (int i = 0; i + 1 < n; ++i) {
        const float dx = m_points[2 * i + 2] - m_points[2 * i], dy = m_points[2 * i + 3] - m_points[2 * i + 1];
        float length = std::sqrt(dx * dx + dy * dy);
        if (length < 1e-8f)
            length = 0.0001f;   // a real length keeps the fraction on that segment defined
        m_lengths[i] = length;
        m_total += length;
    }
}

float spline::coordinate(int i, int axis) const {
    return i >= 0 && i < get_qty() ? m_points[2 * i + axis] : 0.0f;
}

int spline::get_x(int i) const { return trunc_to_int(coordinate(i, 0)); }

int spline::get_y(int i) const { return trunc_to_int(coordinate(i, 1)); }

void spline::get_point(float* x, float* y, float t) const {
    if (!x || !y)
        return;
    *x = *y = 0.0f;
    const int segments = get_qty() - 1;
    // Written as a negated range test so that a NaN t is turned away too.
    if (segments < 1 || !(t >= 0.0f && t <= 1.0f))
        return;
    // With points (0, 0), (3, 4), (3, 10) the lengths are 5 and 6: t = 0.5 gives d of about 5.5,
    // the loop passes the first segment, and f = 0.5 / 6 puts the point near (3, 4.5).
    const float d = t * m_total - 0.00001f;
    int i = 0;
    float before = 0.0f;
    // Stopping at the last segment keeps i valid even if rounding leaves d beyond the summed
    // lengths.
    for (; i < segments - 1 && before + m_lengths[i] < d; ++i)
        before += m_lengths[i];
    const float f = (d - before) / m_lengths[i];
    *x = m_points[2 * i] + (m_points[2 * i + 2] - m_points[2 * i]) * f;
    *y = m_points[2 * i + 1] + (m_points[2 * i + 3] - m_points[2 * i + 1]) * f;
}

void spline::debug_draw(Sexy::Graphics* g) const {
    if (!g)
        return;
    g->SetColor(Sexy::Color(155, 0, 0, 255));
    for (int i = 0; i + 1 < get_qty(); ++i)
        g->DrawLineAA(get_x(i), get_y(i), get_x(i + 1), get_y(i + 1));
}
