#pragma once
// A circle collider: the radius is scaled by the larger of the object's absolute world x and y scales.
#include "platform/physics/Collider2D.h"

namespace platform {

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    void VisitFields(FieldVisitor& v) override;

protected:
    void BuildShapes(const Affine2& toBody, ShapeBuilder& out) const override;

private:
    float m_radius = 0.5f;
};

} // namespace platform
