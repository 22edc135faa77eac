// A polyline with its segment lengths, and the point at a fraction of its whole length: the map
// path the hero walks, and the flights of ghosts and letters. Coordinates in screen pixels.
#pragma once

#include "foundation/core/g_array.h"

namespace Sexy {
class Graphics;
}

class spline {
public:
    spline() = default;
    ~spline() = default;   // the arrays free themselves
    spline(const spline&) = delete;
    spline& operator=(const spline&) = delete;

    void clear();
    // Appends a point and recomputes every length (a path of n points costs n^2 to build).
    void add_point(float x, float y);
    // Appends `qty` points (x0, y0, x1, y1, ...) and computes the lengths once.
    void add_points(const float* xy, int qty);
    // Rebuilds the lengths from the points (two or more); a length below 1e-8 counts as 0.0001.
    void recalc();
    int get_qty() const { return m_points.size() / 2; }
    // Point i's coordinate truncated toward zero; 0 for an i out of range.
    int get_x(int i) const;
    int get_y(int i) const;
    float get_total_length() const { return m_total; }
    // The point at fraction t (0..1) of the whole length; (0, 0) for a t outside 0..1 or fewer
    // than two points. Null outputs: nothing is written.
    void get_point(float* x, float* y, float t) const;
    // Every segment as a dark red anti-aliased line (the path editing view); nothing for null.
    void debug_draw(Sexy::Graphics* g) const;

private:
    float coordinate(int i, int axis) const;

    g_array<float> m_points;    // x0, y0, x1, y1, ...
    g_array<float> m_lengths;   // one per segment
    float m_total = 0.0f;
};
