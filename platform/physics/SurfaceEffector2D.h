#pragma once
// A conveyor surface: bodies resting on its collider are driven along the surface at `speed` (metres per
// second; positive moves a body on top to the right), limited by friction.
#include "platform/physics/Effector2D.h"

namespace platform {

class SurfaceEffector2D final : public Effector2D {
public:
    float speed = 0;
    float speedVariation = 0;

    void VisitFields(FieldVisitor& v) override;
    // The tangent speed for one contact this step.
    float ContactSpeed() const;
};

} // namespace platform
