// A 3x3 affine transform for DrawImageTransform. Rotation follows the drawing layer's sign: a positive
// angle turns counter-clockwise on the screen (y down), so RotateRad(pi/2) maps (0, 1) to (1, 0).
#pragma once

namespace Sexy {

class Transform {
public:
    Transform() { Reset(); }

    void Reset();                         // identity
    void RotateRad(float radians);        // this := rotation * this
    void Scale(float sx, float sy);       // this := scale * this
    void Translate(float tx, float ty);   // this := translation * this

    // Applies the transform to the point (x, y).
    void Apply(float x, float y, float& out_x, float& out_y) const;

    float m[3][3];
};

} // namespace Sexy
