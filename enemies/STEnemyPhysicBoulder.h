#pragma once
// A boulder that drops, lands and rolls along the floor at a fixed speed until it meets a wall ahead or the
// hero, trailing dust while it rolls; anything it touches in the air bursts it at once.

#include "enemies/ProjectileFields.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Collider2D;
class Rigidbody2D;
} // namespace platform
class STMonsterBoulderTrail;

class STEnemyPhysicBoulder : public platform::Component, public ProjectileFields {
public:
    // Metres the ground rays reach below the bounds' half height, and the wall ray past the half width.
    static constexpr float GROUND_MARGIN = 1.0f;
    static constexpr float WALL_MARGIN = 0.2f;
    static constexpr float LANDING_SOUND_DISTANCE = 15;

    platform::Ref<platform::Transform> m_bottomPos; // its lowest point, where the trail sits
    platform::Ref<platform::Collider2D> m_collider;
    platform::Ref<STMonsterBoulderTrail> m_trailFX;
    platform::LayerMask m_wallLayer, m_groundLayer;
    platform::AssetRef m_audioHitGround;

    // Starts it: it falls under gravity until it rolls `direction` at `speed` metres per second.
    void Init(platform::Vec2 direction, float speed);

    bool isGrounded() const { return m_isGrounded; }
    bool landed() const { return m_landed; }
    platform::Vec3 bottomPos() const;

    void Awake() override;
    void Update(float dt) override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
    void OnCollisionStay2D(const platform::Collision2D& collision) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Vec2 m_direction;
    float m_speed = 0;
    platform::Ref<platform::Rigidbody2D> m_rigidbody;
    bool m_isGrounded = false;
    bool m_landed = false;
    bool m_start = false;
    bool m_burst = false;

    bool CheckGrounded();
    bool WallAhead() const;
    void Explode();
};
