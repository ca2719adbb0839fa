#pragma once
// The burrowing turret worm: it fights from holes. Above ground it waits for the hero to come within its
// circle, turns to him and spits one aimed bullet; a moment later it burrows and pops up again at a random
// point of its rise zone, facing him, ready to shoot again. It can be hurt only while above ground.
#include "enemies/STMonsterBurrower.h"

namespace platform {
class CircleCollider2D;
}

class STMonsterForestWorm : public STMonsterBurrower {
public:
    STMonsterForestWorm() : STMonsterBurrower(WalkForm()) {}

    // Height of the rise zone's box, in metres; its width is twice m_riseZoneSize.
    static constexpr float RISE_ZONE_HEIGHT = 0.8f;

    float m_riseDelay = 1.5f; // seconds underground before rising
    float m_burrowDelay = 1;  // seconds between the end of a shot and the burrow
    float m_bulletSpeed = 7;  // metres per second
    int m_bulletDamage = 20;
    float m_rangeRadius = 8;
    float m_riseZoneSize = 3;   // half-width of the rise zone
    float m_riseZoneOffset = 0; // horizontal offset of the rise zone's box
    platform::Ref<platform::Transform> m_shootPos;
    platform::Ref<platform::CircleCollider2D> m_rangeCollider;
    platform::Ref<platform::BoxCollider2D> m_riseZoneCollider;
    platform::AssetRef m_bullet;
    platform::AssetRef m_audioAttack, m_audioRise, m_audioBurrow;

    bool idle() const { return m_idle; }
    bool playerInRange() const { return m_playerInRange; }
    bool burrowPending() const { return m_burrowRoutine.running(); }
    // The centre of the rise zone and its rightward axis, in the world.
    platform::Vec2 RiseZoneCentre() const;
    platform::Vec2 RiseZoneAxis() const;
    // The point of the rise zone `r` (in [-1, 1]) of its half-width along its axis from its centre.
    platform::Vec2 PointOnGround(float r) const;

    void Awake() override;
    void OnResumeAfterHit() override {}
    void Dead() override;
    void OnDeadFinish() override;
    void Attack() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;
    void StartBehaviour() override;

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    platform::GameObject* StandingArea() const override;
    void Idle() override;

private:
    bool m_playerInRange = false;
    bool m_idle = false;
    // The one pending burrow: a new shot replaces it rather than queueing another.
    platform::RoutineHandle m_burrowRoutine;

    void Shoot();
    void Burrow();
    void Rise();
    platform::Routine IScheduleBurrow();
    platform::Routine IScheduleRise();
};
