/*
 * Swings the current combo step: a single rolled record supplies both the damage for the hit scan
 * and, through its attacker, the object that receives the hero's messages.
 */
#include "hero/WeaponChaos.h"

#include "platform/scene/GameObject.h"

void WeaponChaos::StartHit() {
    canHit = true;
    ActiveSkill();
}

void WeaponChaos::ActiveSkill() {
    if (comboIndex < 0 || comboIndex >= int(weaponCombos.size()))
        return;
    PlayFightClip(comboIndex);
    std::shared_ptr<DamageDealerInfo> record = attackData();
    platform::Transform* hero = record->attacker.Get();
    StartHitScan(weaponCombos[size_t(comboIndex)].attackArea.Get(), record,
                 hero ? &hero->gameObject() : nullptr);
}
