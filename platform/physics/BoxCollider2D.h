#pragma once
// A rectangle collider: `size` in the object's local metres, centred on the offset.
#include "platform/physics/Collider2D.h"

namespace platform {

class BoxCollider2D final : public Collider2D {
public:
    Vec2 size() const { return m_size; }
    void SetSize(Vec2 size);
    void VisitFields(FieldVisitor& v) override;

protected:
    void BuildShapes(const Affine2& toBody, ShapeBuilder& out) const override;

private:
    Vec2 m_size{1, 1};
};

} // namespace platform
