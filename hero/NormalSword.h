#pragma once
// A sword of one attack area and any number of swings: each swing plays a random swing sound and scans the
// area once.
#include "hero/Weapon.h"

class NormalSword : public Weapon {
public:
    void StartHit() override;
    // The scan half of StartHit, for animation events.
    void ActiveSkill();
};
