#pragma once
// A gear turning at a constant rate, one whole turn every m_time seconds, moved kinematically so that what
// stands on its teeth is carried round.
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class ObjectGear : public platform::Component {
public:
    float m_time = 4;
    bool m_clockwise = false;

    float angle() const { return m_angle; }
    void Awake() override;
    void FixedUpdate(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Rigidbody2D> m_rigid;
    float m_angle = 0;
};
