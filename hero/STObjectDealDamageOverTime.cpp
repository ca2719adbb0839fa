/*
 * Paces contact damage: the Stay callbacks call TryHit on each report, which passes only while
 * m_hasDamage is set, then clears it and sets m_timer; Update sets it again once game time gets
 * there.
 */
#include "hero/STObjectDealDamageOverTime.h"

#include "hero/STGameController.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/time/Time.h"

using namespace platform;

void STObjectDealDamageOverTime::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_damage", m_damage);
    v.Field("m_duration", m_duration);
}

void STObjectDealDamageOverTime::CreateRecord() {
    m_infor = std::make_shared<DamageDealerInfo>();
    m_infor->damage = m_damage;
    m_infor->critical = false;
    m_infor->attacker = &transform();
}

void STObjectDealDamageOverTime::UpdateDamage(int damage, float duration) {
    m_damage = damage;
    // A new duration counts from the next hit; a wait already running keeps its m_timer.
    m_duration = duration;
    // Made before creation, the record starts disarmed with the timer at 0: the first frame arms it.
    if (m_infor)
        m_infor->damage = damage;
    else
        CreateRecord();
}

void STObjectDealDamageOverTime::Awake() {
    if (!m_infor) {
        m_hasDamage = true;
        CreateRecord();
    }
}

void STObjectDealDamageOverTime::Update(float) {
    if (!m_hasDamage && Time::time() >= m_timer)
        m_hasDamage = true;
}

void STObjectDealDamageOverTime::TryHit(const GameObject& other) {
    if (!other.CompareTag("Player") || !m_infor || !m_hasDamage)
        return;
    // Disarmed before the hit goes out, so a second contact reported in the same frame is refused.
    // With m_duration 0.5, a hit at 12.0 s is followed by re-arming in the first Update at or
    // after 12.5 s.
    m_hasDamage = false;
    m_timer = Time::time() + m_duration;
    STGameController::HitPlayer(m_infor);
}

void STObjectDealDamageOverTime::OnTriggerStay2D(Collider2D& other) {
    TryHit(other.gameObject());
}

void STObjectDealDamageOverTime::OnCollisionStay2D(const Collision2D& collision) {
    if (const GameObject* other = collision.gameObject.Get())
        TryHit(*other);
}
