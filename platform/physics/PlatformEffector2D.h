#pragma once
// A one-way platform: bodies land on it from above and pass through it from below and from the sides. The
// choice is made when a contact begins and holds until it ends; a passing contact raises no callbacks and
// does not count as touching.
#include "platform/physics/Effector2D.h"

namespace platform {

class PlatformEffector2D final : public Effector2D {
public:
    bool useOneWay = true;
    // Degrees of the solid arc, centred on the platform's up (rotated by the object and the offset).
    float surfaceArc = 180;
    float rotationalOffset = 0;

    void VisitFields(FieldVisitor& v) override;
    // True when a contact that begins with `normal` (unit, from the platform to the other collider) and the
    // other body moving at `relativeVelocity` (relative to the platform) passes through.
    bool Passes(Vec2 normal, Vec2 relativeVelocity) const;
};

} // namespace platform
