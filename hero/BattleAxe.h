#pragma once
// The charge axe: hold the fight control to charge, release to swing. A quick swing at level 0; at level 1
// a heavy swing that shakes the device and, on the ground, sends a shock trail rolling ahead of the hero.
#include "hero/Weapon.h"

class BattleAxe : public Weapon {
public:
    platform::AssetRef m_trail; // the shock-trail template
    int m_traiDamage = 10;      // damage of each trail hit box

    void StartHit() override;
    void ActiveSkill();
    void OnStrainFull();
    void SpawnTrail(const std::shared_ptr<DamageDealerInfo>& record);

    void OnEnable() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    bool m_listening = false;
};
