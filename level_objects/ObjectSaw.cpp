/*
 * Runs a blade back and forth along a path and turns contacts with it into damage. The track
 * component owns the tween, while a separate contact component finds the track among its parents
 * and reads the damage figures from it. Without a blade or a path nothing moves, and without a
 * track a contact does nothing.
 */
#include "level_objects/ObjectSaw.h"

#include "level_objects/HazardDamage.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

void SawTrack::VisitFields(FieldVisitor& v) {
    v.Field("m_path", m_path);
    v.Field("m_moveTime", m_moveTime);
    v.Field("m_saw", m_saw);
    v.Field("m_firstDelay", m_firstDelay);
}

void ObjectSaw::VisitFields(FieldVisitor& v) {
    SawTrack::VisitFields(v);
    v.Field("m_healthReduce", m_healthReduce);
}

void STObjectSaw::VisitFields(FieldVisitor& v) {
    SawTrack::VisitFields(v);
    v.Field("m_playerDamage", m_playerDamage);
    v.Field("m_monsterDamage", m_monsterDamage);
}

void SawTrack::UpdatePath(Vec3 value, int index) {
    // The sign is tested before the cast, because -1 as a size_t would be a huge number.
    if (index >= 0 && size_t(index) < m_path.size())
        m_path[size_t(index)] = value;
}

void SawTrack::Start() {
    StartCoroutine(IStart());
}

Routine SawTrack::IStart() {
    // The blade is looked up only after the wait, so one destroyed during the delay is seen as
    // null here.
    co_await Seconds(m_firstDelay);
    Transform* blade = m_saw.Get();
    if (!blade || m_path.empty())
        co_return;
    blade->SetPosition(m_path.front());
    TransformTweens::Path(*blade, m_path, m_moveTime, PathType::Linear)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
}

// The tween loops without end on a transform that is only referenced, so it has to be stopped when
// the track goes.
void SawTrack::OnDestroy(DestroyReason) {
    if (Transform* blade = m_saw.Get())
        TransformTweens::Kill(*blade);
}

void ObjectSawChild::VisitFields(FieldVisitor& v) {
    v.Field("m_object", m_object);
}

void ObjectSawChild::Awake() {
    if (!m_object)
        m_object = GetComponentInParent<ObjectSaw>();
}

void ObjectSawChild::OnTriggerEnter2D(Collider2D& other) {
    const ObjectSaw* saw = m_object.Get();
    if (!saw || other.gameObject().IsPendingDestroy())
        return;
    if (LevelObjects::IsPlayer(other)) {
        Hazards::TakeHearts(saw->m_healthReduce, &transform());
        return;
    }
    // Only the direct parent is checked, so a collider nested deeper under the hero goes on to the
    // weak point test.
    const Transform* parent = other.transform().parent();
    if (parent && parent->gameObject().CompareTag(LevelObjects::PLAYER_TAG)) {
        Hazards::TakeHearts(1, &transform());
        return;
    }
    Hazards::HitWeakPoint(other);
}

void STObjectSawChild::VisitFields(FieldVisitor& v) {
    v.Field("m_object", m_object);
}

void STObjectSawChild::Start() {
    if (!m_object)
        m_object = GetComponentInParent<STObjectSaw>();
    if (const STObjectSaw* saw = m_object.Get())
        m_damageDealerInfor.Build(saw->m_playerDamage, &transform());
}

void STObjectSawChild::OnTriggerEnter2D(Collider2D& other) {
    if (const STObjectSaw* saw = m_object.Get())
        m_damageDealerInfor.Contact(other, saw->m_playerDamage, saw->m_monsterDamage);
}
