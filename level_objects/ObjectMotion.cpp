/*
 * Supplies the geometry and the endless turn that moving level objects use. Angles are in degrees,
 * and all but SpinForever is pure calculation on its arguments. AngleOf yields values from -180 to
 * 180, which WrapSweep accepts because it lifts negative angles by one turn. ArcPoint leans on
 * Slerp, swinging the start offset onto the end offset around a shifted centre.
 */
#include "level_objects/ObjectMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TransformTweens.h"

using namespace platform;

namespace ObjectMotion {

float AngleOf(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    return std::atan2(d.y, d.x) * 57.29578f;
}

TweenHandle SpinForever(Transform& t, float seconds, bool clockwise, LoopType loop) {
    const Vec3 e = t.eulerAngles();
    const float turn = clockwise ? -360.f : 360.f;
    return TransformTweens::Rotate(t, {e.x, e.y, e.z + turn}, seconds, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, loop);
}

Sweep WrapSweep(float start, float end, bool clockwise) {
    Sweep s{start, end, 0};
    if (s.start < 0)
        s.start += 360;
    if (s.end < 0)
        s.end += 360;
    const float a = 360 - s.start;
    // Clockwise from 30 to 330 gives offset 330, start 360 and end 300; less the offset, the angle
    // runs from 30 down to -30, which is 330.
    if (clockwise && s.start < s.end) {
        s.offset = a;
        s.end = s.end + a - 360;
        s.start = 360;
    } else if (!clockwise && s.start > s.end) {
        // The other way, 330 to 30 gives offset 30 and a sweep from 0 up to 60, so the angle runs
        // from -30 to 30.
        s.offset = a;
        s.end = s.end + a;
        s.start = 0;
    }
    return s;
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    const float la = a.Magnitude(), lb = b.Magnitude();
    // A vector of almost no length has no direction to turn, and dividing by its length would blow
    // up, so the points are blended in a straight line.
    if (la < 1e-6f || lb < 1e-6f)
        return a + (b - a) * t;
    const Vec3 ua = a * (1 / la), ub = b * (1 / lb);
    const float dot = std::clamp(ua.x * ub.x + ua.y * ub.y + ua.z * ub.z, -1.f, 1.f);
    const float theta = std::acos(dot);
    const float len = la + (lb - la) * t;
    if (theta < 1e-5f)
        return (ua + (ub - ua) * t).Normalized() * len;
    // Opposite directions turn through any axis across them; the arc lies in the drawing plane.
    Vec3 axisDir = ub - ua * dot;
    if (axisDir.SqrMagnitude() < 1e-10f)
        axisDir = Vec3{-ua.y, ua.x, 0};
    axisDir = axisDir.Normalized();
    const float angle = theta * t;
    return (ua * std::cos(angle) + axisDir * std::sin(angle)) * len;
}

Vec3 ArcPoint(Vec3 start, Vec3 end, float centerOffset, bool clockwise, float t) {
    const Vec3 m = (start + end) * 0.5f;
    const float c = clockwise ? centerOffset : -centerOffset;
    // Slerp blends the two radii as well, so the arc meets both end points even where the shifted
    // centre is not equally far from them.
    const Vec3 center{m.x - c, m.y - c, m.z};
    return center + Slerp(start - center, end - center, t);
}

} // namespace ObjectMotion
