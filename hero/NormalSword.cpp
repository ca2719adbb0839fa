/*
 * Runs the base swing, then starts one scan of the attack area, taking the hero from the damage
 * record's attacker.
 */
#include "hero/NormalSword.h"

#include "platform/scene/GameObject.h"

void NormalSword::StartHit() {
    Weapon::StartHit();
    ActiveSkill();
}

void NormalSword::ActiveSkill() {
    std::shared_ptr<DamageDealerInfo> record = attackData();
    platform::Transform* hero = record->attacker.Get();
    StartHitScan(enemyAttackArea.Get(), record, hero ? &hero->gameObject() : nullptr);
}
