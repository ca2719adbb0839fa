#pragma once
// One hit as its dealer describes it. Shared by reference: a receiver may keep the record (the hero keeps
// the last one that hurt it) but never changes it; a receiver that needs another damage makes its own copy.
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

class DamageDealerInfo {
public:
    int damage = 0;        // hit points the hit removes
    bool critical = false; // only weapon swings set it
    // The attacking object: the hero for its own attacks, a projectile or trail piece for those.
    platform::Ref<platform::Transform> attacker;
};
