#include "platform/physics/PlatformEffector2D.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Transform.h"

namespace platform {

// Relative speed along the platform's up (metres per second) above which a body counts as rising through it.
constexpr float RISING_SPEED = 0.01f;

bool PlatformEffector2D::Passes(Vec2 normal, Vec2 relativeVelocity) const {
    if (!useOneWay)
        return false;
    float up = (PlanarAngle(transform().rotation()) + rotationalOffset + 90) * DEG_TO_RAD;
    Vec2 upDir{std::cos(up), std::sin(up)};
    float halfArc = std::clamp(surfaceArc, 0.f, 360.f) * 0.5f * DEG_TO_RAD;
    // Solid only strictly inside the arc: a side hit on a 180 degree platform passes.
    bool inArc = Vec2::Dot(normal, upDir) > std::cos(halfArc) + 1e-3f;
    bool rising = Vec2::Dot(relativeVelocity, upDir) > RISING_SPEED;
    return !inArc || rising;
}

void PlatformEffector2D::VisitFields(FieldVisitor& v) {
    Effector2D::VisitFields(v);
    v.Field("useOneWay", useOneWay);
    v.Field("surfaceArc", surfaceArc);
    v.Field("rotationalOffset", rotationalOffset);
}

} // namespace platform
