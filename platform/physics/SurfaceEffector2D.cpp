/*
 * Adds a variation to the base speed for each contact, giving 0 when the sum is not finite.
 */
#include "platform/physics/SurfaceEffector2D.h"

#include <cmath>

namespace platform {

float SurfaceEffector2D::ContactSpeed() const {
    float v = speed + Vary(speedVariation);
    return std::isfinite(v) ? v : 0.f;
}

void SurfaceEffector2D::VisitFields(FieldVisitor& v) {
    Effector2D::VisitFields(v);
    v.Field("speed", speed);
    v.Field("speedVariation", speedVariation);
}

} // namespace platform
