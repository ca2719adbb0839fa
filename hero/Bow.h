#pragma once
// The bow: each swing shoots one arrow. A short aim assist bends the shot towards a living enemy ahead of
// the hero when it lies within m_aimingAngle of the facing direction.
#include "hero/Weapon.h"

class Bow : public Weapon {
public:
    static constexpr platform::Vec2 DETECT_MONSTER_OFFSET{0.5f, 1};
    static constexpr platform::Vec2 DETECT_MONSTER_SIZE{1, 10};
    static constexpr float DETECT_DISTANCE = 15; // units ahead the aim assist looks

    platform::Ref<platform::Transform> m_shotPoint;
    platform::AssetRef m_arrow;
    float m_arrowSpeed = 5; // impulse given to the arrow
    std::string m_audioShot;
    float m_aimingAngle = 30; // degrees
    platform::LayerMask m_monsterLayer;

    void StartHit() override;
    // The shot without touching canHit, for animation events.
    void ActiveSkill();
    void Shot();
    void HitMonster(platform::Collider2D& monster);
    // Where the next arrow flies: the facing direction, or towards the enemy the aim assist found.
    platform::Vec2 Aim() const;

    void VisitFields(platform::FieldVisitor& v) override;
};
