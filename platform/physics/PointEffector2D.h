#pragma once
// Pushes bodies away from (or, with a negative magnitude, pulls them to) the centre of its collider.
#include "platform/physics/Effector2D.h"

namespace platform {

enum class EffectorForceMode2D { Constant, InverseLinear, InverseSquared };

class PointEffector2D final : public Effector2D {
public:
    // Newtons; 0 turns the effector off.
    float forceMagnitude = 0;
    float forceVariation = 0;
    // Distances are multiplied by this before the inverse modes divide by them.
    float distanceScale = 1;
    EffectorForceMode2D forceMode = EffectorForceMode2D::Constant;
    float drag = 0;
    float angularDrag = 0;

    void VisitFields(FieldVisitor& v) override;

protected:
    void ApplyForces(float dt) override;
};

} // namespace platform

EMBER_ENUM_NAMES(platform::EffectorForceMode2D, {"Constant", 0}, {"InverseLinear", 1}, {"InverseSquared", 2})
