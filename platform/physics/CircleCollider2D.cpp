/*
 * Supplies a circle shape and reports geometry changes when a radius passes the check.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>

#include "platform/physics/ShapeBuilder.h"

namespace platform {

void CircleCollider2D::SetRadius(float radius) {
    if (!CheckFinite(radius, "radius"))
        return;
    m_radius = radius;
    GeometryChanged();
}

void CircleCollider2D::BuildShapes(const Affine2& toBody, ShapeBuilder& out) const {
    // A circle cannot stretch unevenly, so the larger scale wins: radius 0.5 under scales 2 and 3
    // becomes 1.5.
    out.Circle(toBody.Apply(offset()), std::fabs(m_radius) * std::max(toBody.ScaleX(), toBody.ScaleY()));
}

void CircleCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    v.Field("radius", m_radius);
}

} // namespace platform
