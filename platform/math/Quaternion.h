#pragma once
// Rotation as a unit quaternion. Euler angles are degrees applied z, then x, then y (the order level data uses).
#include "platform/math/Vector.h"

namespace platform {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    // Euler angles in degrees, each normalised to [0, 360).
    Vec3 EulerAngles() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    Quat Normalized() const;
    bool operator==(const Quat& o) const;
};

} // namespace platform
