/*
 * Lays a belt between two world points and runs it. UpdateLine fits markers, sprite and box to the
 * ends; Start hands the speed to the effector and sets m_material, without which Update does
 * nothing. Update then derives both the texture scroll and the wheels' angle from the single value
 * m_offsetX.
 */
#include "level_objects/ObjectConveyor.h"

#include "level_objects/ObjectMotion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace platform;

void ObjectConveyor::VisitFields(FieldVisitor& v) {
    v.Field("m_speed", m_speed);
    v.Field("m_startPoint", m_startPoint);
    v.Field("m_endPoint", m_endPoint);
    v.Field("m_startPointObj", m_startPointObj);
    v.Field("m_endPointObj", m_endPointObj);
    v.Field("m_gearStart", m_gearStart);
    v.Field("m_gearEnd", m_gearEnd);
    v.Field("m_line", m_line);
    v.Field("m_collider", m_collider);
    v.Field("m_effector", m_effector);
    v.Field("m_shader", m_shader);
}

void ObjectConveyor::Awake() {
    // Hand-written levels give the two ends; the belt lays itself out between them.
    if (Vec3::Distance(m_startPoint, m_endPoint) > 1e-5f)
        UpdateLine();
}

void ObjectConveyor::UpdateLine() {
    if (Transform* s = m_startPointObj.Get())
        s->SetPosition(m_startPoint);
    if (Transform* e = m_endPointObj.Get())
        e->SetPosition(m_endPoint);
    const float length = Vec3::Distance(m_startPoint, m_endPoint);
    if (SpriteRenderer* line = m_line.Get()) {
        line->transform().SetPosition(m_startPoint);
        line->size.x = length;
        line->transform().SetEulerAngles({0, 0, ObjectMotion::AngleOf(m_startPoint.xy(), m_endPoint.xy())});
        // The box is fitted only when there is a sprite, whose height it takes. A length of 8
        // gives offset 4, so the box reaches from the start point to the end.
        if (BoxCollider2D* box = m_collider.Get()) {
            box->SetSize({length, line->size.y});
            box->SetOffset({length / 2, box->offset().y});
        }
    }
}

void ObjectConveyor::Start() {
    // With no look named, m_material stays false and the effector's speed is left untouched.
    if (m_shader.empty())
        return;
    m_material = true;
    if (SurfaceEffector2D* e = m_effector.Get())
        e->speed = m_speed;
    m_offsetX = 0;
}

void ObjectConveyor::Update(float dt) {
    if (!m_material)
        return;
    m_offsetX += m_speed * dt / -24.f;
    // Wrapping causes no visible jump: 360 is a whole number of texture repeats, and times 200 it
    // is 72000 degrees, or 200 full turns of the wheels.
    if (m_offsetX > 360)
        m_offsetX -= 360;
    else if (m_offsetX < -360)
        m_offsetX += 360;
    for (Transform* gear : {m_gearStart.Get(), m_gearEnd.Get()})
        if (gear)
            gear->SetLocalEulerAngles({0, 0, m_offsetX * 200});
    if (SpriteRenderer* line = m_line.Get())
        line->textureOffset = {m_offsetX, 0};
}
