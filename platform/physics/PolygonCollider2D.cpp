/*
 * Holds one outline and splits it into convex pieces only when shapes are built. Changing the
 * points just marks the pieces stale, and the next BuildShapes splits them again.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <box2d/b2_settings.h>

#include "platform/physics/ShapeBuilder.h"

namespace platform {

// One non-finite point rejects the whole outline and the old one stays.
void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    for (Vec2 p : points)
        if (!CheckFinite(p, "polygon point"))
            return;
    m_points = std::move(points);
    m_piecesValid = false;
    GeometryChanged();
}

void PolygonCollider2D::SetBox(Vec2 size, Vec2 center) {
    Vec2 h = size * 0.5f;
    SetPoints({center + Vec2{-h.x, -h.y}, center + Vec2{h.x, -h.y}, center + Vec2{h.x, h.y},
               center + Vec2{-h.x, h.y}});
}

void PolygonCollider2D::SplitPieces() const {
    if (m_piecesValid)
        return;
    m_pieces = DecomposeConvex(m_points, b2_maxPolygonVertices);
    m_piecesValid = true;
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody, ShapeBuilder& out) const {
    SplitPieces();
    std::vector<Vec2> mapped;
    for (const auto& piece : m_pieces) {
        mapped.clear();
        // The offset is added here and not in the cached pieces, so they stay valid when it
        // changes.
        for (Vec2 p : piece)
            mapped.push_back(toBody.Apply(p + offset()));
        out.Polygon(mapped);
    }
}

void PolygonCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    v.Field("points", m_points);
    // The visitor may have replaced the points.
    m_piecesValid = false;
}

} // namespace platform
