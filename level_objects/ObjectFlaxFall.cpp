/*
 * Takes a ceiling spike from sensing to shattering. FlaxFallSpike fits its box to the floor below,
 * and the hero entering it sets m_fall and starts the delayed drop. The tip reads that flag
 * through IsFall and, once armed, passes each contact to the virtual Act, which decides whom to
 * hurt and whether to shatter. Explode ends the sequence by destroying the spike's object.
 */
#include "level_objects/ObjectFlaxFall.h"

#include <cmath>

#include "level_objects/LevelObjectHelpers.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace platform;

void FlaxFallSpike::VisitFields(FieldVisitor& v) {
    v.Field("m_timeDelay", m_timeDelay);
    v.Field("m_bodyRigid", m_bodyRigid);
    v.Field("m_bodyBox", m_bodyBox);
    v.Field("m_layerGround", m_layerGround);
    v.Field("m_audio", m_audio);
}

void STObjectFlaxFall::VisitFields(FieldVisitor& v) {
    FlaxFallSpike::VisitFields(v);
    v.Field("m_playerDamage", m_playerDamage);
    v.Field("m_monsterDamage", m_monsterDamage);
}

void FlaxFallSpike::Start() {
    m_fall = false;
    BoxCollider2D* box = m_bodyBox.Get();
    if (!box)
        return;
    const Vec3 p = transform().position();
    // Down is the spike's own, so a tilted spike senses along its tilt.
    const Vec3 down = -transform().up();
    const RaycastHit2D hit =
        Physics2D::Raycast(p.xy(), down.xy(), Physics2D::INFINITE_DISTANCE, m_layerGround.value);
    if (!hit)
        return; // no floor below: the box keeps its level-data size
    const float d = Vec2::Distance(hit.point, p.xy());
    // Stretches the box from its origin to the floor: a hit 6 away gives a height of 6 and a
    // centre at -3, spanning 0 to -6. The width stays as set.
    box->SetSize({box->size().x, d});
    box->SetOffset({0, -d / 2});
}

void FlaxFallSpike::OnTriggerEnter2D(Collider2D& other) {
    if (m_fall || !LevelObjects::IsPlayer(other))
        return;
    // Sensing is over once the spike is set off, so the long box is switched off and cannot go on
    // making contacts.
    if (BoxCollider2D* box = m_bodyBox.Get())
        box->SetEnabled(false);
    m_fall = true;
    StartCoroutine(IDrop());
}

Routine FlaxFallSpike::IDrop() {
    co_await Seconds(m_timeDelay);
    // Looked up after the delay, because the body may have been destroyed while the spike hung.
    Rigidbody2D* body = m_bodyRigid.Get();
    if (!body)
        co_return;
    LevelObjects::Sound3D(m_audio, body->transform().position(), 10);
    // Until this switch the spike hangs in place; as a dynamic body it is taken by gravity.
    body->SetBodyType(BodyType::Dynamic);
}

void FlaxFallTip::VisitFields(FieldVisitor& v) {
    v.Field("m_flax", m_flax);
    v.Field("m_effectDead", m_effectDead);
    v.Field("m_audio", m_audio);
}

void FlaxFallTip::Start() {
    m_stop = false;
}

void FlaxFallTip::OnTriggerEnter2D(Collider2D& other) {
    const FlaxFallSpike* spike = m_flax.Get();
    // The tip ignores contacts before the set-off, after it is spent, and with objects already on
    // their way out.
    if (!spike || !spike->IsFall() || m_stop || other.gameObject().IsPendingDestroy())
        return;
    // A refused contact leaves m_stop false, so the tip can still act on the next one.
    if (Act(other))
        m_stop = true;
}

void FlaxFallTip::Explode() {
    FlaxFallSpike* spike = m_flax.Get();
    if (!spike)
        return;
    const Vec3 at = transform().position();
    LevelObjects::Sound3D(m_audio, at, 10);
    // The effect goes under the spike's parent, not the spike, so it is not destroyed together
    // with it on the next line.
    Hazards::SpawnEffect(m_effectDead, spike->transform().parent(), at);
    Destroy(&spike->gameObject());
}

bool ObjectFlaxFallChild::Act(Collider2D& other) {
    // The older tip shatters on the hero, a weak point or anything solid; the hero and weak points are hurt
    // first. Zones, coins and the hero's own pickup areas are triggers it falls through, still armed.
    const bool hit = Hazards::HeartContact(other, -1);
    if (!hit && other.isTrigger())
        return false;
    Explode();
    return true;
}

void STObjectFlaxFallChild::Start() {
    // The override hides the base Start, so it is called by name to reset m_stop.
    FlaxFallTip::Start();
    // m_flax is typed as the base spike, and only STObjectFlaxFall carries damage amounts. With
    // another kind of spike the record is not built and Act refuses each contact.
    if (const auto* spike = dynamic_cast<const STObjectFlaxFall*>(m_flax.Get()))
        m_damageDealerInfor.Build(spike->m_playerDamage, &transform());
}

bool STObjectFlaxFallChild::Act(Collider2D& other) {
    const auto* spike = dynamic_cast<const STObjectFlaxFall*>(m_flax.Get());
    if (!spike || !m_damageDealerInfor.built())
        return false;
    // The tests run in order and the first match decides: hero, then floor, then monster. One
    // contact therefore hurts at most one target before the shatter.
    if (LevelObjects::IsPlayer(other)) {
        m_damageDealerInfor.HitHero(spike->m_playerDamage);
    } else if (Hazards::IsFloor(other.gameObject())) {
        // Shatters without hurting.
    } else if (STObjectMonster* monster = Hazards::MonsterOn(other)) {
        m_damageDealerInfor.HitMonster(*monster, spike->m_monsterDamage);
    } else {
        return false; // another trigger or an untagged body: the tip falls on, still armed
    }
    Explode();
    return true;
}
