#pragma once
// Scalar and vector helpers with the game's rounding and tolerance rules. Angles are degrees.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

#include <limits>

namespace platform::Math {

constexpr float PI = 3.14159265358979f;
constexpr float DEG_TO_RAD = PI / 180.0f;
constexpr float RAD_TO_DEG = 57.29578f;
constexpr float INFINITY_F = std::numeric_limits<float>::infinity();

// |a - b| < max(1e-6 * max(|a|, |b|), 8 * the smallest positive float): near zero only an exact 0 matches.
bool Approximately(float a, float b);

float Clamp(float value, float lo, float hi);
int Clamp(int value, int lo, int hi);
float Clamp01(float value);

// t is clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Color Lerp(Color a, Color b, float t);
float LerpUnclamped(float a, float b, float t);
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

// Steps towards the target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);

// Critically damped spring towards `target`: reaches it in about `smoothTime` seconds, moving at most
// `maxSpeed` per second; `velocity` carries the state between calls. `dt` <= 0 changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float dt);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float dt);

// Unsigned angle between two directions, in [0, 180]; 0 when either is (nearly) zero.
float Angle(Vec2 from, Vec2 to);
float Angle(Vec3 from, Vec3 to);
// Angle from `from` to `to`, counter-clockwise positive, in (-180, 180].
float SignedAngle(Vec2 from, Vec2 to);
// atan2 in degrees.
float Atan2Deg(float y, float x);
// `v` turned counter-clockwise.
Vec2 Rotate(Vec2 v, float degrees);

// Direction turned along the arc, length interpolated linearly; t clamped to [0, 1]. Opposite directions
// turn counter-clockwise about z.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
Vec2 Slerp(Vec2 a, Vec2 b, float t);
// Turns the direction by at most maxDegrees and changes the length by at most maxMagnitudeDelta.
Vec3 RotateTowards(Vec3 from, Vec3 to, float maxDegrees, float maxMagnitudeDelta);

// Shortest-arc rotation interpolation, t clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
// Component blend then normalise (cheaper, not constant speed), t clamped to [0, 1].
Quat Lerp(Quat a, Quat b, float t);
// Angle between two rotations in degrees, [0, 180].
float Angle(Quat a, Quat b);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// Round half to even (2.5 -> 2, 3.5 -> 4). Non-finite values give 0; out-of-range values saturate.
int RoundToInt(float value);
int CeilToInt(float value);
int FloorToInt(float value);

// a mod n with the sign of n (Wrap(-1, 3) == 2); 0 when n == 0.
int Wrap(int a, int n);

bool IsFinite(float v);
bool IsFinite(Vec2 v);
bool IsFinite(Vec3 v);

// Coins for `units` collected: units * (extraLevel + 3), times 1.3 with the bonus, computed in single
// precision and truncated (the HUD counter and the level-end award must agree to the coin).
int CoinsFromUnits(int units, int extraLevel, bool bonus);

} // namespace platform::Math
