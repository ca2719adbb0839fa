/*
 * Builds, combines and applies rotations, and converts them to and from Euler angles. Euler and
 * EulerAngles must agree on the axis order, so a change to one needs the matching change in the
 * other.
 */
#include "platform/math/Quaternion.h"

#include <cmath>

namespace platform {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979f;

float Normalise360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // Catches tiny negatives too: -1e-6 + 360 rounds to 360, which must become 0.
    if (a >= 360.f - 1e-4f) a = 0;
    return a;
}
} // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    // Half angles are stored: 90 degrees about z gives (0, 0, 0.707, 0.707).
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 d) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    Quat qx = AngleAxis(d.x, {1, 0, 0});
    Quat qy = AngleAxis(d.y, {0, 1, 0});
    Quat qz = AngleAxis(d.z, {0, 0, 1});
    return qy * qx * qz;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): rotation matrix of q = qy * qx * qz.
    float sx = 2.f * (w * x - y * z);
    float ex, ey, ez;
    // Near 90 degrees of x, the y and z turns share one axis, so y takes the whole turn and z is
    // 0. This also keeps asin within its domain.
    if (std::fabs(sx) > 0.99999f) {
        ex = std::copysign(90.f, sx);
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) * kRadToDeg;
        ez = 0;
    } else {
        ex = std::asin(sx) * kRadToDeg;
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * kRadToDeg;
    }
    return {Normalise360(ex), Normalise360(ey), Normalise360(ez)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.f;
    // Rotates without building a matrix; correct only for a unit quaternion.
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return {};
    return {x / m, y / m, z / m, w / m};
}

bool Quat::operator==(const Quat& o) const {
    float d = x * o.x + y * o.y + z * o.z + w * o.w;
    // The absolute value matches q with -q; the tolerance is about 0.16 degrees.
    return std::fabs(d) > 1.f - 1e-6f;
}

} // namespace platform
