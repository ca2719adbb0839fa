#pragma once
// The scout: keeps turning toward the hero and fires one aimed bullet per attack, from one metre ahead of
// its centre.
#include "enemies/STMonsterTurret.h"

class STMonsterScout : public STMonsterTurret {
public:
    static constexpr const char* ANIM_ATTACK = "attack";

    float m_lerpTime = 0.3f; // fraction of the remaining turn done per frame

    platform::Vec2 lookDirection() const { return m_lookDirection; }

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterScout>&) {}

protected:
    platform::Vec2 m_lookDirection;

    std::string_view AttackAnimation() const override { return ANIM_ATTACK; }
    void Aim() override;
    void Shoot() override;
};
