/*
 * Pairs the swing's hit scan with a thrown blade: StartHit opens the hit window, rolls one record
 * for the scan and its message target, then calls Shot, which leaves the throw to the wind
 * settings.
 */
#include "hero/WindySword.h"

#include "platform/scene/GameObject.h"

void WindySword::VisitFields(platform::FieldVisitor& v) {
    Weapon::VisitFields(v);
    wind.VisitFields(v);
    v.Field("m_delayWindHit", m_delayWindHit);
}

void WindySword::StartHit() {
    canHit = true;
    std::shared_ptr<DamageDealerInfo> record = attackData();
    platform::Transform* hero = record->attacker.Get();
    StartHitScan(enemyAttackArea.Get(), record, hero ? &hero->gameObject() : nullptr);
    Shot(record);
}

void WindySword::Shot(const std::shared_ptr<DamageDealerInfo>&) {
    wind.Throw(*this, m_delayWindHit);
}
