// The two-float vector of the particle code, with the approximate normalisation the particles'
// accelerations are computed with.
#pragma once

// Approximately 1 / sqrt(x): one Newton step (with 0.4999) from the classic bit-level estimate.
float fast_inv_sqrt(float x);

struct vec2 {
    float x = 0.0f;
    float y = 0.0f;

    // Scales to length about 1 with fast_inv_sqrt; the zero vector stays zero.
    void normalize();
    // With another vector: the angle between the two (arc cosine of the normalised dot product);
    // with null: the direction of this vector, atan2(y, x). Radians.
    float angle_to(const vec2* other) const;
};
