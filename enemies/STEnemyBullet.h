#pragma once
// The basic enemy projectile: a straight timed flight, or a lob left to the physics (speed 0), that bursts
// on its first trigger contact. Its hurt to the hero comes from a contact-damage component on the same
// object, whose amount the shooter sets on the instance.
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Rigidbody2D;
}

class STEnemyBullet : public platform::Component {
public:
    // Distance the burst sound is heard within, in metres.
    static constexpr float EXPLODE_SOUND_DISTANCE = 15;

    platform::AssetRef m_fxExplosion;
    bool m_autoDestroy = false;
    float m_timeDestroy = 10;   // seconds after Init
    bool m_fromMonster = false; // objects tagged "monster" do not stop it
    bool m_noNeedInit = false;  // it bursts on contact even before Init
    bool m_canRotate = false;
    bool m_rotateClockwise = false;
    float m_rotateSpeed = 0; // degrees per frame; 0 or less faces the velocity instead
    platform::Ref<platform::Transform> m_bulletUI;
    platform::AssetRef m_audioExplode;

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
    // Whether a contact with `other` is one the bullet ignores: the hero's pickup sensors, and monsters
    // when it was fired by one.
    static bool Ignores(const platform::GameObject& other, bool fromMonster);

private:
    platform::Vec2 m_direction;
    float m_speed = 0;
    double m_startTime = 0;
    platform::Vec2 m_startPos;
    platform::Ref<platform::Rigidbody2D> m_rigidbody;
    bool m_start = false;
};
