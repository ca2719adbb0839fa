#pragma once
// Stand-in for the hittable base until the enemy framework lands.
#include <memory>

#include "level/DamageDealerInfo.h"
#include "platform/scene/Component.h"

class STObjectInteractive : public platform::Component {
public:
    float maxHP = 100;
    bool canBeKnockback = true;
    float currentHP() const { return m_currentHP; }
    bool isDead() const { return m_currentHP <= 0; }
    void Awake() override { m_currentHP = maxHP; }

protected:
    float m_currentHP = 100;
};
