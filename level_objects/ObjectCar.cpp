/*
 * Drives a cart body along a rail from the player's move input. Entering the trigger subscribes to
 * the input actions, whose handlers only set m_start and m_direction; FixedUpdate reads both, lets
 * CheckEnds hold the cart at the ends, and then moves the body. Travel is measured in the cart's
 * local x from the position that Start records, so the cart has to stand at the rail's left end by
 * then. The layout methods place the end markers and the line sprite from two local points.
 */
#include "level_objects/ObjectCar.h"

#include <cmath>

#include "level/InputController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "level_objects/ObjectMotion.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace platform;

void ObjectCar::VisitFields(FieldVisitor& v) {
    v.Field("m_speed", m_speed);
    v.Field("m_startPoint", m_startPoint);
    v.Field("m_endPoint", m_endPoint);
    v.Field("m_startPointObj", m_startPointObj);
    v.Field("m_endPointObj", m_endPointObj);
    v.Field("m_line", m_line);
    v.Field("m_truckle", m_truckle);
}

void ObjectCar::Reflect(TypeBuilder<ObjectCar>& b) {
    b.Method("OnPlayerTriggerEnter", &ObjectCar::OnPlayerTriggerEnter);
    b.Method("OnPlayerTriggerExit", &ObjectCar::OnPlayerTriggerExit);
}

void ObjectCar::Awake() {
    // Hand-written levels give the rail's two ends; the rail lays itself out between them.
    if (Vec2::Distance(m_startPoint, m_endPoint) > 1e-5f)
        UpdateLine();
}

void ObjectCar::Start() {
    if (Rigidbody2D* cart = m_truckle.Get())
        m_startPos = cart->transform().localPosition();
    m_start = false;
}

void ObjectCar::OnPlayerTriggerEnter(Ref<Collider2D> other) {
    const Collider2D* c = other.Get();
    if (!c || !LevelObjects::IsPlayer(*c))
        return;
    LeaveControls(); // never listen twice
    // The handlers capture this, so their subscriptions are kept in m_moveInput and end with the
    // component.
    m_moveInput.push_back(InputController::leftAction.Add([this] {
        m_start = true;
        m_direction = -1;
    }));
    m_moveInput.push_back(InputController::rightAction.Add([this] {
        m_start = true;
        m_direction = 1;
    }));
    m_moveInput.push_back(InputController::releaseMove.Add([this] {
        m_start = false;
        m_direction = 0;
    }));
}

void ObjectCar::OnPlayerTriggerExit(Ref<Collider2D> other) {
    const Collider2D* c = other.Get();
    if (!c || !LevelObjects::IsPlayer(*c))
        return;
    // Once the subscriptions are dropped the release event is no longer heard, so the motion is
    // stopped here; otherwise the cart would run on without the hero.
    m_start = false;
    m_direction = 0;
    LeaveControls();
}

void ObjectCar::LeaveControls() {
    m_moveInput.clear();
}

void ObjectCar::FixedUpdate(float dt) {
    Rigidbody2D* cart = m_truckle.Get();
    if (!m_start || !cart)
        return;
    // Runs before the step because it works out m_lockMove afresh for the current direction:
    // pushing against an end stays locked, turning back frees the cart.
    CheckEnds();
    if (m_lockMove)
        return;
    // The step is taken in local space, then converted through the parent because MovePosition is
    // given a world point. At speed 10 and dt 0.02 the cart moves 0.2.
    const Vec3 local = cart->transform().localPosition() + Vec3{m_speed * dt * float(m_direction), 0, 0};
    const Transform* parent = cart->transform().parent();
    const Vec3 world = parent ? parent->TransformPoint(local) : local;
    cart->MovePosition(world.xy());
}

void ObjectCar::CheckEnds() {
    Rigidbody2D* cart = m_truckle.Get();
    if (!cart)
        return;
    m_lockMove = false;
    const float x = cart->transform().localPosition().x;
    const float rail = m_line ? m_line->size.x : 0;
    const float endX = m_startPos.x + rail - END_MARGIN;
    if (m_direction <= 0 && x <= m_startPos.x) {
        PutAt(m_startPos);
        m_lockMove = true;
    } else if (m_direction > 0 && x >= endX) {
        PutAt({endX, m_startPos.y, m_startPos.z});
        m_lockMove = true;
    }
}

// Sets body and transform together, so a later read of localPosition agrees with the clamped
// place, and zeroes the velocity so the cart does not drift past the end again.
void ObjectCar::PutAt(Vec3 local) {
    Rigidbody2D* cart = m_truckle.Get();
    if (!cart)
        return;
    const Transform* parent = cart->transform().parent();
    const Vec3 world = parent ? parent->TransformPoint(local) : local;
    cart->SetPosition(world.xy());
    cart->SetVelocity({0, 0});
    cart->transform().SetLocalPosition(local);
}

// The reverse of UpdateLine: reads the markers back into the two points. A missing marker leaves
// its point as it was.
void ObjectCar::InitPoint() {
    if (const Transform* s = m_startPointObj.Get())
        m_startPoint = s->localPosition().xy();
    if (const Transform* e = m_endPointObj.Get())
        m_endPoint = e->localPosition().xy();
}

// Takes world points and stores them in this object's local space, which is what UpdateLine
// expects.
void ObjectCar::UpdatePos(Vec2 startPos, Vec2 endPos) {
    const Vec3 s = transform().InverseTransformPoint({startPos.x, startPos.y, 0});
    const Vec3 e = transform().InverseTransformPoint({endPos.x, endPos.y, 0});
    m_startPoint = s.xy();
    m_endPoint = e.xy();
    UpdateLine();
}

void ObjectCar::UpdateLine() {
    if (Transform* s = m_startPointObj.Get())
        s->SetLocalPosition({m_startPoint.x, m_startPoint.y, 0});
    if (Transform* e = m_endPointObj.Get())
        e->SetLocalPosition({m_endPoint.x, m_endPoint.y, 0});
    SpriteRenderer* line = m_line.Get();
    if (!line)
        return;
    line->transform().SetLocalPosition({m_startPoint.x, m_startPoint.y, 0});
    // CheckEnds reads this width as the rail's length. Points (0, 0) and (3, 4) give 5.
    line->size.x = Vec2::Distance(m_startPoint, m_endPoint);
    // Two ends at the same place have no direction, so the old angle is kept.
    if (Vec2::Distance(m_startPoint, m_endPoint) > 0.00001f)
        line->transform().SetLocalEulerAngles({0, 0, ObjectMotion::AngleOf(m_startPoint, m_endPoint)});
}

// Gives a world position, unlike the local m_startPoint, and falls back on the object's own
// position without a marker.
Vec2 ObjectCar::GetStartPoint() const {
    return m_startPointObj ? m_startPointObj->position().xy() : transform().position().xy();
}

Vec2 ObjectCar::GetEndPoint() const {
    return m_endPointObj ? m_endPointObj->position().xy() : transform().position().xy();
}
