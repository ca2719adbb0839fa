#pragma once
// The fire hazards of the older levels: fireballs that leap up from where they lie and fall back, over and
// over, and the fire bullet, a flame that flies straight from its shoot point, costs the hero a heart on
// touch and bursts on floors and walls. The shooter is the older levels' spout that keeps firing them.
#include <string>

#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class SkeletonAnimation;
}
class STObjectDealDamage;

class ObjectMonsterFireBall : public platform::Component {
public:
    float m_jumpDuration = 3; // pause before each leap
    float m_jumpHeight = 5;
    float m_jumpTime = 2; // length of one leap
    float m_firstJumpDelay = 0;

    bool leaping() const { return m_jump.IsActive(); }

    void OnEnable() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;

protected:
    virtual void BeforeFirstJump() {}

private:
    bool m_started = false;
    platform::TweenHandle m_jump;
    platform::Routine IStart();
};

// The fireball whose touch hurts through the hero's hit points, by m_damage.
class STObjectMonsterFireball : public ObjectMonsterFireBall {
public:
    int m_damage = 10;
    platform::Ref<STObjectDealDamage> m_damageDealer;
    void VisitFields(platform::FieldVisitor& v) override;

protected:
    void BeforeFirstJump() override;
};

class ObjectMonsterFireBullet : public platform::Component {
public:
    static constexpr const char* ANIM_BURST = "fx_enemi";
    static constexpr float SOUND_DISTANCE = 10;

    platform::Ref<platform::Transform> m_shootPoint;
    platform::Ref<platform::SkeletonAnimation> m_skeleton;
    platform::AssetRef m_audioBullet;
    platform::AssetRef m_audioShoot;

    bool dead() const { return m_dead; }

    // Starts the flight from the shoot point: direction 0 flies along x (against the shoot point's facing),
    // any other value along y.
    void Init(int damage, float bulletSpeed, int direction, const std::string& bulletType, bool soundDefault);
    // Loops the named look from the next frame on.
    void DelayAnim(const std::string& bulletType);

    void OnEnable() override;
    void LateUpdate(float dt) override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    bool m_dead = true; // until Init
    bool m_subscribed = false;
    double m_startTime = 0;
    float m_bulletSpeed = 0;
    int m_direction = 0;
    platform::Vec3 m_startPos, m_scale, m_lastPos, m_baseScale;

    void StartDestroy();
    platform::Routine IDelayAnim(std::string bulletType);
};

// Fires a fire bullet from its shoot point every m_interval seconds.
class ObjectMonsterFireShooter : public platform::Component {
public:
    platform::AssetRef m_bullet;
    platform::Ref<platform::Transform> m_shootPoint;
    float m_interval = 2.5f;
    float m_firstDelay = 0.5f;
    float m_bulletSpeed = 6;
    int m_direction = 0;
    std::string m_bulletType = "fly";

    void OnEnable() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    bool m_started = false;
    platform::Routine IShoot();
};
