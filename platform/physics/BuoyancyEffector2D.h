#pragma once
// Water: bodies below the surface line are lifted by the weight of the fluid they displace (the submerged
// part taken from each body's bounding box), slowed by drag and pushed by the flow.
#include "platform/physics/Effector2D.h"

namespace platform {

class BuoyancyEffector2D final : public Effector2D {
public:
    // Local y of the surface line on this object.
    float surfaceLevel = 0;
    // Kilograms per square metre.
    float density = 2;
    float linearDrag = 1;
    float angularDrag = 1;
    // Degrees (world) and newtons of the flow.
    float flowAngle = 0;
    float flowMagnitude = 0;
    float flowVariation = 0;

    void VisitFields(FieldVisitor& v) override;

protected:
    void ApplyForces(float dt) override;
};

} // namespace platform
