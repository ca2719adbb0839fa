#pragma once
// The basic enemy projectile: a straight timed flight, or a lob left to the physics (speed 0), that bursts
// on its first trigger contact. Its hurt to the hero comes from a contact-damage component on the same
// object, whose amount the shooter sets on the instance.
#include "enemies/ProjectileFields.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Rigidbody2D;
}

class STEnemyBullet : public platform::Component, public ProjectileFields {
public:
    // Distance the burst sound is heard within, in metres.
    static constexpr float EXPLODE_SOUND_DISTANCE = 15;

    bool m_rotateClockwise = false;

    // Starts the flight: a unit direction (none below 1e-5) and a speed in metres per second; speed 0 leaves
    // the motion to the physics.
    void Init(platform::Vec2 direction, float speed, bool isClockWise);
    // The burst: effect, sound, the visual hidden, the bullet removed.
    void ExplosionEffect();

    bool started() const { return m_start; }
    platform::Vec2 flightDirection() const { return m_direction; }

    void Awake() override;
    void Update(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STEnemyBullet>& t);

    // The unit direction of `direction`, or (0, 0) when it is 1e-5 long or less; shared by the projectiles.
    static platform::Vec2 FlightDirection(platform::Vec2 direction);
    // Turns a projectile in flight: its visual spins `rotateSpeed` degrees a frame when it has one and the
    // speed is above 0, else the projectile faces its body's velocity; `clockwise` turns the other way.
    static void Turn(platform::Transform& self, platform::Transform* visual,
                     const platform::Rigidbody2D* body, float rotateSpeed, bool clockwise);
    // The burst of a projectile: its effect under its parent at its place, its sound (positional within
    // EXPLODE_SOUND_DISTANCE, or flat), its visual hidden, and its removal `removeAfter` seconds later.
    static void Burst(platform::GameObject& self, const platform::AssetRef& effect,
                      const platform::AssetRef& clip, bool positional, platform::Transform* visual,
                      float removeAfter);
    // Whether `other` is one of the hero's pickup sensors ("magnet", "star-detector"), which no enemy
    // projectile bursts on.
    static bool IsHeroSensor(const platform::GameObject& other);

private:
    platform::Vec2 m_direction;
    float m_speed = 0;
    double m_startTime = 0;
    platform::Vec2 m_startPos;
    platform::Ref<platform::Rigidbody2D> m_rigidbody;
    bool m_start = false;
};
