/*
 * Supplies a rectangle as a four-corner polygon and reports geometry changes when its size is set.
 */
#include "platform/physics/BoxCollider2D.h"

#include <array>

#include "platform/physics/ShapeBuilder.h"

namespace platform {

void BoxCollider2D::SetSize(Vec2 size) {
    // A size that fails the check leaves the old one and its shapes in place.
    if (!CheckFinite(size, "size"))
        return;
    m_size = size;
    GeometryChanged();
}

void BoxCollider2D::BuildShapes(const Affine2& toBody, ShapeBuilder& out) const {
    // Corners are transformed one by one, so rotation and uneven scale carry into the polygon.
    Vec2 h = m_size * 0.5f;
    std::array<Vec2, 4> corners = {
        toBody.Apply(offset() + Vec2{-h.x, -h.y}), toBody.Apply(offset() + Vec2{h.x, -h.y}),
        toBody.Apply(offset() + Vec2{h.x, h.y}), toBody.Apply(offset() + Vec2{-h.x, h.y})};
    out.Polygon(corners);
}

void BoxCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    v.Field("size", m_size);
}

} // namespace platform
