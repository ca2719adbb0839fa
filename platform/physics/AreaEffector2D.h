#pragma once
// Pushes the bodies inside its area with a force at their centre of mass (wind, fans), plus drag.
#include "platform/physics/Effector2D.h"

namespace platform {

class AreaEffector2D final : public Effector2D {
public:
    // Degrees; relative to the object's rotation unless the global angle is used.
    float forceAngle = 0;
    bool useGlobalAngle = false;
    // Newtons.
    float forceMagnitude = 0;
    float forceVariation = 0;
    // Per second, like a body's drag, while inside.
    float drag = 0;
    float angularDrag = 0;

    void VisitFields(FieldVisitor& v) override;

protected:
    void ApplyForces(float dt) override;
};

} // namespace platform
