/*
 * Stores a list of local points and emits one edge per neighbouring pair, so three points give two
 * edges.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/physics/ShapeBuilder.h"

namespace platform {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    for (Vec2 p : points)
        if (!CheckFinite(p, "edge point"))
            return;
    m_points = std::move(points);
    GeometryChanged();
}

void EdgeCollider2D::BuildShapes(const Affine2& toBody, ShapeBuilder& out) const {
    // Comparing i + 1 avoids unsigned wrap-around when the list is empty.
    for (size_t i = 0; i + 1 < m_points.size(); ++i)
        out.Edge(toBody.Apply(m_points[i] + offset()), toBody.Apply(m_points[i + 1] + offset()));
}

void EdgeCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    v.Field("points", m_points);
}

} // namespace platform
