/*
 * Computes interpolation, easing, angles and guarded rounding, with many overloads reduced to a
 * shared one. The Vec2 versions of MoveTowards, SmoothDamp, Slerp and Angle lift their arguments
 * to Vec3 with z = 0. Vector Slerp and RotateTowards turn unit directions through TurnUnit and
 * treat length separately, falling back to a straight-line step when a vector is too short to have
 * a direction. Nothing is remembered between calls: SmoothDamp's velocity belongs to the caller,
 * who passes the same variable back on each step.
 */
#include "platform/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace platform::Math {
namespace {
constexpr float DIRECTION_EPSILON = 1e-6f;

// The float to int conversion with the guards a cast lacks.
int SaturatingInt(float rounded) {
    // Infinities end here too, so they give 0 rather than saturating.
    if (!std::isfinite(rounded))
        return 0;
    // The nearest float to this limit is 2147483648, one past the largest int, so equality must
    // saturate as well.
    if (rounded >= 2147483647.0f)
        return std::numeric_limits<int>::max();
    if (rounded <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

Vec3 AnyPerpendicular(Vec3 unit) {
    // A quarter turn counter-clockwise in the xy plane: (1, 0, 0) gives (0, 1, 0). It vanishes for
    // a vector along z, where the cross product with x takes over.
    Vec3 p{-unit.y, unit.x, 0};
    if (p.SqrMagnitude() < DIRECTION_EPSILON)
        p = Vec3::Cross(unit, {1, 0, 0});
    return p.Normalized();
}

// Turns unit vector `a` towards unit vector `b` by the fraction t of the angle between them.
Vec3 TurnUnit(Vec3 a, Vec3 b, float t) {
    // Rounding can push the dot product of unit vectors just outside [-1, 1], where acos gives
    // NaN.
    float dot = Clamp(Vec3::Dot(a, b), -1.0f, 1.0f);
    // Removing the part of b along a leaves the direction to turn in; its length is the sine of
    // the angle between them.
    Vec3 side = b - a * dot;
    float sideLength = side.Magnitude();
    // A tiny sine means parallel or opposite. Parallel needs no turn; opposite has no unique
    // plane, so one is picked.
    if (sideLength < DIRECTION_EPSILON) {
        if (dot > 0)
            return a;
        side = AnyPerpendicular(a);
    } else {
        side = side / sideLength;
    }
    float theta = std::acos(dot) * t;
    return a * std::cos(theta) + side * std::sin(theta);
}

float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
} // namespace

bool Approximately(float a, float b) {
    // The second term keeps the tolerance above zero when both values are 0, since the comparison
    // below is strict.
    float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

float Clamp(float value, float lo, float hi) {
    // NaN fails both comparisons and comes back unchanged.
    return value < lo ? lo : (value > hi ? hi : value);
}
int Clamp(int value, int lo, int hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
float LerpUnclamped(float a, float b, float t) {
    // Rounding can make t = 1 miss b: from 1e8 to 1 the difference rounds to -1e8 and the result
    // is 0.
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float value) {
    // Also works for a descending range: a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75.
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + std::copysign(maxDelta, target - current);
}
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
    return MoveTowards(Vec3(current), Vec3(target), maxDelta).xy();
}
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 delta = target - current;
    float distance = delta.Magnitude();
    // Returning the target itself makes arrival exact, and the zero test keeps the division below
    // from being 0 / 0.
    if (distance <= maxDelta || distance == 0)
        return target;
    return current + delta / distance * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // Written as a negation so that a NaN step also leaves value and velocity alone.
    if (!(dt > 0))
        return current;
    // Keeps the division by smoothTime finite.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715 = 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed: a far target is replaced by a nearer goal.
    float change = Clamp(current - target, -maxChange, maxChange);
    float goal = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    // From 0 towards 10 at rest, with smoothTime 1, dt 0.5 and no speed limit: decay is 0.368,
    // change and temp are both -10, so output is about 2.63 and velocity about 7.37.
    float output = goal + (change + temp) * decay;
    // Never overshoot: arriving past the target stops on it.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float dt) {
    if (!(dt > 0))
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    Vec3 change = current - target;
    float length = change.Magnitude();
    // Limits the length of the whole vector, not each axis, so the direction is kept.
    if (length > maxChange)
        change = change / length * maxChange;
    Vec3 goal = current - change;
    Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    Vec3 output = goal + (change + temp) * decay;
    // A positive dot product means the output lies beyond the target as seen from the start.
    if (Vec3::Dot(target - current, output - target) > 0) {
        output = target;
        velocity = {};
    }
    return output;
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float dt) {
    Vec3 v3(velocity);
    Vec2 out = SmoothDamp(Vec3(current), Vec3(target), v3, smoothTime, maxSpeed, dt).xy();
    // Vec3 SmoothDamp updates a copy, so the new velocity must be written back.
    velocity = v3.xy();
    return out;
}

float Angle(Vec2 from, Vec2 to) {
    return Angle(Vec3(from), Vec3(to));
}
float Angle(Vec3 from, Vec3 to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f)
        return 0;
    return std::acos(Clamp(Vec3::Dot(from, to) / denominator, -1.0f, 1.0f)) * RAD_TO_DEG;
}
float SignedAngle(Vec2 from, Vec2 to) {
    float angle = Angle(from, to);
    // The sign comes from the 2D cross product: (1, 0) to (0, -1) gives -1, hence -90. Exactly
    // opposite vectors give 0 and stay at +180.
    return from.x * to.y - from.y * to.x < 0 ? -angle : angle;
}
float Atan2Deg(float y, float x) {
    return std::atan2(y, x) * RAD_TO_DEG;
}
Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * DEG_TO_RAD, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    t = Clamp01(t);
    float la = a.Magnitude(), lb = b.Magnitude();
    if (la < DIRECTION_EPSILON || lb < DIRECTION_EPSILON)
        return Lerp(a, b, t);
    // Halfway from (2, 0) to (0, 4) points at 45 degrees with length 3.
    return TurnUnit(a / la, b / lb, t) * LerpUnclamped(la, lb, t);
}
Vec2 Slerp(Vec2 a, Vec2 b, float t) {
    return Slerp(Vec3(a), Vec3(b), t).xy();
}

Vec3 RotateTowards(Vec3 from, Vec3 to, float maxDegrees, float maxMagnitudeDelta) {
    float lf = from.Magnitude(), lt = to.Magnitude();
    if (lf < DIRECTION_EPSILON || lt < DIRECTION_EPSILON)
        return MoveTowards(from, to, maxMagnitudeDelta);
    Vec3 df = from / lf, dt = to / lt;
    float angle = Angle(df, dt);
    // The first branch also covers angle 0, which must not reach the division.
    Vec3 direction = angle <= maxDegrees ? dt : TurnUnit(df, dt, maxDegrees / angle);
    return direction * MoveTowards(lf, lt, maxMagnitudeDelta);
}

Quat Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float dot = Dot(a, b);
    // q and -q are the same rotation, so flipping one end changes only the path taken.
    if (dot < 0) { // the shorter way round
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // For nearly equal rotations sin(theta) approaches 0 and the weights below lose precision; a
    // plain blend is close enough.
    if (dot > 0.9995f)
        return Lerp(a, b, t);
    float theta = std::acos(std::min(dot, 1.0f));
    float wa = std::sin((1 - t) * theta) / std::sin(theta), wb = std::sin(t * theta) / std::sin(theta);
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quat Lerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    if (Dot(a, b) < 0)
        b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

float Angle(Quat a, Quat b) {
    // The absolute value makes q and -q count as equal; the factor 2 below is there because
    // quaternions store half angles.
    float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(dot) * RAD_TO_DEG;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= maxDegrees)
        return to;
    return Slerp(from, to, maxDegrees / angle);
}

int RoundToInt(float value) {
    // nearbyint follows the current rounding mode, half to even by default; std::round would turn
    // 2.5 into 3.
    return SaturatingInt(std::nearbyint(value));
}
int CeilToInt(float value) {
    return SaturatingInt(std::ceil(value));
}
int FloorToInt(float value) {
    return SaturatingInt(std::floor(value));
}

int Wrap(int a, int n) {
    if (n == 0)
        return 0;
    int r = a % n;
    // The remainder takes the sign of a, so it is shifted by n when the signs differ: Wrap(1, -3)
    // gives 1 - 3 = -2.
    return (r != 0 && (r < 0) != (n < 0)) ? r + n : r;
}

bool IsFinite(float v) {
    return std::isfinite(v);
}
bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

int CoinsFromUnits(int units, int extraLevel, bool bonus) {
    int base = units * (extraLevel + 3);
    if (!bonus)
        return base;
    float scaled = float(base) * 1.3f; // single precision on purpose: 1000 units give 3899, not 3900
    // The cast drops the fraction of the already rounded product: 10 units at level 0 give 30 *
    // 1.3f, which rounds to 39.
    return static_cast<int>(scaled);
}

} // namespace platform::Math
