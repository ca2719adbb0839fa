#pragma once
// The fire-spitting flyer: it hovers in place until the hero comes near, then keeps changing its place
// above him on arcs that bulge upwards, and every few seconds of the chase stops to spit one fire bullet
// straight at him, until he has left its larger circle.
#include "enemies/STMonsterAirborne.h"

namespace platform {
class CircleCollider2D;
}

class STMonsterFlameDragon : public STMonsterAirborne {
public:
    // Metres the pivot of a flight arc lies below the midpoint of its ends.
    static constexpr float ARC_DROP = 2;

    platform::Vec2 m_flySpeed{3, 3}; // per-axis speed factors; x also sets the flight time
    float m_activeRange = 10;
    float m_deactiveRange = 15;
    float m_outerFollowRange = 5; // distance of a hover point from the hero
    float m_heightFromPlayer = 3; // least height of a hover point above him
    int m_bulletDamage = 10;
    float m_shootDuration = 3; // seconds of chasing between two shots
    float m_bulletSpeed = 10;
    float m_changeFollowPositionDuration = 1; // seconds between two flights
    platform::AssetRef m_bullet;
    platform::Ref<platform::Transform> m_shotPoint;
    platform::AssetRef m_audioShoot;

    float attackTimer() const { return m_attackTimer; }
    float followTimer() const { return m_followTimer; }
    platform::Vec2 destinationOffset() const { return m_destinationOffset; }
    bool flying() const { return m_moveRoutine.running(); }

    void Awake() override;
    void FixedUpdate(float dt) override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void AttackComplete() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    void OnFirstEnable() override;

private:
    float m_attackTimer = 0;
    float m_followTimer = 0;
    platform::Vec3 m_destination;
    platform::Vec2 m_destinationOffset;
    float slerpTime = 0;
    platform::RoutineHandle m_moveRoutine;

    void Idle();
    void FollowPlayer();
    void FindNewFollowPosition(bool resetFollowTimer);
    void BeginShoot();
    void Shoot();
    platform::Routine IFly();
};
