/*
 * Keeps its own running angle, seeded from the body's rotation, and passes it to the physics body
 * at each fixed step.
 */
#include "level_objects/ObjectGear.h"

#include "platform/scene/GameObject.h"

using namespace platform;

void ObjectGear::VisitFields(FieldVisitor& v) {
    v.Field("m_time", m_time);
    v.Field("m_clockwise", m_clockwise);
}

void ObjectGear::Awake() {
    m_rigid = GetComponent<Rigidbody2D>();
    if (Rigidbody2D* body = m_rigid.Get()) {
        body->SetBodyType(BodyType::Kinematic);
        m_angle = body->rotation();
    }
}

void ObjectGear::FixedUpdate(float dt) {
    Rigidbody2D* body = m_rigid.Get();
    if (!body || m_time <= 0)
        return;
    // At the default 4 seconds this is 90 degrees per second, negative for clockwise.
    m_angle += dt * (m_clockwise ? -360.f : 360.f) / m_time;
    body->MoveRotation(m_angle);
}
