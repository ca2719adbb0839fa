#pragma once
// A projectile the hero can strike: the first blow may send it straight back at its shooter, faster (it then
// hurts monsters and bosses too); every later blow slows it for a while. It carries its own damage record,
// hurts whatever it meets first and can raise a ground wave where it lands. It loses no hit points.
#include "enemies/ProjectileFields.h"
#include <memory>

#include "enemies/STObjectInteractive.h"

namespace platform {
class CircleCollider2D;
}

class STEnemyBulletAttackable : public STObjectInteractive, public ProjectileFields {
public:
    // A sent-back bullet flies this much faster.
    static constexpr float INVERT_SPEED_RATIO = 1.5f;
    // Seconds between the burst and the removal.
    static constexpr float REMOVE_SECONDS = 0.2f;

    float m_slowSpeedRatio = 0.5f;
    float m_slowTime = 1;          // seconds
    int m_waveSpreadOutRange = 10; // wave pieces raised on landing, half on each side
    bool m_canInvertMovement = false;
    platform::AssetRef m_wave;

    void Init(platform::Vec2 direction, float speed,
              const std::shared_ptr<DamageDealerInfo>& damageDealerInfo);

    platform::Vec2 flightDirection() const { return m_direction; }
    float speed() const { return m_speed; }
    bool inverted() const { return m_inverted; }
    bool started() const { return m_start; }

    void Awake() override;
    void Update(float dt) override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Vec2 m_direction;
    float m_speed = 0;
    float m_baseSpeed = 0;
    platform::Ref<platform::Rigidbody2D> m_rigidbody;
    platform::Ref<platform::CircleCollider2D> m_collider;
    bool m_inverted = false;
    bool m_start = false;
    std::shared_ptr<DamageDealerInfo> m_damageDealerInfor;
    platform::RoutineHandle m_slowdownRoutine;

    void InvertMovement();
    void Slowdown();
    platform::Routine ISlowdown();
    platform::Routine DelayActiveCollider();
    // The contact: false when it is one the bullet ignores.
    bool Strike(platform::GameObject& other, platform::Collider2D& otherCollider);
};
