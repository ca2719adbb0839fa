#pragma once
// Ballistic launches for thrown shots: the velocity that carries a body from a start point to an end point
// over an arc whose top is a chosen height above the end point.
#include "platform/math/Vector.h"

#include <optional>

namespace platform::Projectile {

// `gravity` is the world's vertical gravity times the body's gravity scale (negative, metres per second
// squared); `apexAboveEnd` is the height of the arc's top over `end`, in metres. When the start is already
// above that top, the shot leaves horizontally and falls to the end point. None when no such flight exists:
// gravity not pointing down, a top below the end point that is still above the start, or a flight time of
// (nearly) zero. Callers apply impulse = velocity * mass.
std::optional<Vec2> LaunchVelocity(Vec2 start, Vec2 end, float apexAboveEnd, float gravity);

} // namespace platform::Projectile
