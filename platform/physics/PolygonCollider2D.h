#pragma once
// A polygon collider from one closed outline in the object's local space (either winding, convex or not).
// Outlines that Box2D cannot take in one piece are split into convex pieces of at most eight corners.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace platform {

class PolygonCollider2D final : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return m_points; }
    void SetPoints(std::vector<Vec2> points);
    // A centred rectangle outline, as built from a skeleton's bounding box.
    void SetBox(Vec2 size, Vec2 center = {});
    void VisitFields(FieldVisitor& v) override;

protected:
    void BuildShapes(const Affine2& toBody, ShapeBuilder& out) const override;

private:
    void SplitPieces() const;
    std::vector<Vec2> m_points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    mutable std::vector<std::vector<Vec2>> m_pieces; // convex, counter-clockwise, without the offset
    mutable bool m_piecesValid = false;
};

} // namespace platform
