#pragma once
// A stationary shooter: while the hero is inside its circular range it gathers time and every
// m_shotDuration seconds plays its attack animation, whose events fire basic enemy bullets. The scout and
// the plinky are its two kinds; each states its attack animation, its aim and its volley.
#include <string_view>

#include "enemies/STObjectMonster.h"

namespace platform {
class CircleCollider2D;
class TrackEntry;
} // namespace platform
class STObjectDealDamage;

class STMonsterTurret : public STObjectMonster {
public:
    int m_bodyDamage = 10;
    int m_bulletDamage = 10;  // set on every bullet fired
    float m_shotDuration = 3; // seconds between shots while the hero is in range
    float m_bulletSpeed = 10;
    float m_attackRange = 10; // radius given to the range circle at creation
    platform::Vec3 m_attackAreaOffset;
    platform::Ref<STObjectDealDamage> m_bodyDamageDealer;
    platform::Ref<platform::CircleCollider2D> m_attackRangeCollider;
    platform::AssetRef m_bullet; // an STEnemyBullet with a contact-damage part
    platform::AssetRef m_audioAttack;
    platform::AssetRef m_audioDead;

    float shotTimer() const { return m_shotTimer; }
    bool canAttack() const { return m_canAttack; }

    void Awake() override;
    void Update(float dt) override;
    void OnDeadFinish() override;
    void Attack() override;
    void AttackComplete() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    float m_shotTimer = 0;
    bool m_canAttack = false;
    bool m_playerInRange = false;

    // The kinds' own steps; the plain turret only plays "attack" and fires nothing.
    virtual std::string_view AttackAnimation() const { return "attack"; }
    virtual void Aim() {}
    virtual void Shoot() {}
    // One bullet from `at` flying along the unit `direction`, its picture turned to match.
    void Fire(platform::Vec3 at, platform::Vec2 direction);
};
