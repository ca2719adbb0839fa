#pragma once
// An open polyline collider (two-sided segments), in the object's local space.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace platform {

class EdgeCollider2D final : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return m_points; }
    void SetPoints(std::vector<Vec2> points);
    void VisitFields(FieldVisitor& v) override;

protected:
    void BuildShapes(const Affine2& toBody, ShapeBuilder& out) const override;

private:
    std::vector<Vec2> m_points{{-0.5f, 0}, {0.5f, 0}};
};

} // namespace platform
