/*
 * Turns trigger and collision contacts into hits on the hero: both callbacks go through TryHit,
 * which hands STGameController the one shared DamageDealerInfo.
 */
#include "hero/STObjectDealDamage.h"

#include "hero/STGameController.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsTypes.h"

using namespace platform;

void STObjectDealDamage::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_damage", m_damage);
}

void STObjectDealDamage::CreateRecord() {
    m_infor = std::make_shared<DamageDealerInfo>();
    m_infor->damage = m_damage;
    m_infor->critical = false;
    m_infor->attacker = &transform();
}

void STObjectDealDamage::UpdateDamage(int damage) {
    m_damage = damage;
    // An existing record is edited in place, so anyone still holding the shared pointer sees the
    // new damage too.
    if (m_infor)
        m_infor->damage = damage;
    else
        CreateRecord();
}

void STObjectDealDamage::Awake() {
    // A record already made by an earlier UpdateDamage is kept.
    if (!m_infor)
        CreateRecord();
}

void STObjectDealDamage::TryHit(const GameObject& other) {
    if (other.CompareTag("Player") && m_infor)
        STGameController::HitPlayer(m_infor);
}

void STObjectDealDamage::OnTriggerEnter2D(Collider2D& other) {
    TryHit(other.gameObject());
}

void STObjectDealDamage::OnCollisionEnter2D(const Collision2D& collision) {
    if (const GameObject* other = collision.gameObject.Get())
        TryHit(*other);
}
