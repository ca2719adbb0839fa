#include "platform/physics/SurfaceEffector2D.h"

namespace platform {

float SurfaceEffector2D::ContactSpeed() const {
    return speed + Vary(speedVariation);
}

void SurfaceEffector2D::VisitFields(FieldVisitor& v) {
    Effector2D::VisitFields(v);
    v.Field("speed", speed);
    v.Field("speedVariation", speedVariation);
}

} // namespace platform
