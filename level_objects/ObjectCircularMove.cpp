/*
 * Flies pieces along an arc from a start point to the place where they were put. Each piece
 * records both ends in Awake and hides; the trigger's Start may then replace its parameters, and
 * the hero's entry shows the linked pieces and calls StartMove, after which Update carries them to
 * the end.
 */
#include "level_objects/ObjectCircularMove.h"

#include "level_objects/LevelObjectHelpers.h"
#include "level_objects/ObjectMotion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace platform;

void ObjectCircularMove::VisitFields(FieldVisitor& v) {
    v.Field("m_speed", m_speed);
    v.Field("m_clockwise", m_clockwise);
    v.Field("m_centerOffset", m_centerOffset);
    v.Field("localStartPos", localStartPos);
}

void ObjectCircularMove::Awake() {
    // Both ends are read before the piece is moved; moving it first would lose the place where it
    // has to come to rest.
    m_startPosition = transform().TransformPoint(localStartPos);
    m_endPosition = transform().position();
    transform().SetPosition(m_startPosition);
    gameObject().SetActive(false);
}

void ObjectCircularMove::StartMove() {
    m_slerpTime = 0;
    m_actived = true;
}

// Here start is a world position, unlike localStartPos, and the recorded end is left alone.
void ObjectCircularMove::UpdateParams(Vec3 start, float speed, float offset, bool clockwise) {
    m_startPosition = start;
    m_speed = speed;
    m_centerOffset = offset;
    m_clockwise = clockwise;
    transform().SetPosition(start);
}

void ObjectCircularMove::Update(float dt) {
    if (!m_actived)
        return;
    m_slerpTime += dt;
    // The last argument grows with time: at m_speed 3 it is 1.5 after half a second, and at 0 it
    // stays 0.
    const Vec3 p = ObjectMotion::ArcPoint(m_startPosition, m_endPosition, m_centerOffset, m_clockwise,
                                          m_slerpTime * m_speed);
    transform().SetPosition(p);
    // Close enough counts as arrival: the snap puts the piece exactly on its place and ends the
    // updates.
    if (Vec3::Distance(p, m_endPosition) < 0.05f) {
        transform().SetPosition(m_endPosition);
        m_actived = false;
    }
}

void ObjectCircularMoveTrigger::VisitFields(FieldVisitor& v) {
    v.Field("m_childs", m_childs);
    v.Field("m_childUseMyParams", m_childUseMyParams);
    v.Field("m_clockwise", m_clockwise);
    v.Field("m_speed", m_speed);
    v.Field("m_centerOffset", m_centerOffset);
    v.Field("startPos", startPos);
}

void ObjectCircularMoveTrigger::Start() {
    if (!m_childUseMyParams)
        return;
    for (auto& c : m_childs)
        if (ObjectCircularMove* piece = c.Get())
            piece->UpdateParams(startPos, m_speed, m_centerOffset, m_clockwise);
}

void ObjectCircularMoveTrigger::OnTriggerEnter2D(Collider2D& other) {
    if (m_actived || !LevelObjects::IsPlayer(other))
        return;
    m_actived = true;
    for (auto& c : m_childs)
        if (ObjectCircularMove* piece = c.Get()) {
            // Awake hid the piece, and a hidden one gets no Update, so it must be shown for the
            // arc to run.
            piece->gameObject().SetActive(true);
            piece->StartMove();
        }
}
