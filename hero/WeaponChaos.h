#pragma once
// A combo weapon: every combo step swings with its own sound and its own attack area.
#include "hero/Weapon.h"

class WeaponChaos : public Weapon {
public:
    void StartHit() override;

protected:
    // The step's sound and scan; a swing before the first step (comboIndex -1) scans nothing.
    void ActiveSkill();
};
