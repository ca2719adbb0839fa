#pragma once
// The small parts of the older monsters, each on a child of the monster, and the one-shot skeleton effects.
// Their hurt to the hero is counted in hearts; a heart is a third of the hero's full hit points and goes
// through the hero's hit-point path, so the older parts can defeat him like everything else.
#include <functional>

#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Rigidbody2D;
class SkeletonAnimation;
} // namespace platform

namespace HeartDamage {
// The hit points one heart is worth now.
int HeartHp();
// Hurts the hero by `hearts` hearts (nothing for 0 or less), with `attacker` as the hit's source.
void HurtHero(int hearts, platform::Transform* attacker);
} // namespace HeartDamage

// Hurts the hero by m_damage hearts when he comes into its trigger.
class MonsterDamgeable : public platform::Component {
public:
    int Damage() const { return m_damage; }
    void SetDamage(int damage) { m_damage = damage; }
    bool Damageable() const { return m_damageable; }
    void SetDamageable(bool on) { m_damageable = on; }

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    int m_damage = 0;
    bool m_damageable = true;
};

// Anything coming into it tells the monster it was hurt ("OnHurt").
class MonsterHead : public platform::Component {
public:
    platform::Ref<platform::GameObject> m_monster;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;
};

// Older level data makes the monster leap through it: the vertical speed becomes the value given.
class MonsterJump : public platform::Component {
public:
    platform::Ref<platform::Rigidbody2D> m_rigidbody;
    void OnJump(float jumpValue);
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<MonsterJump>& t) { t.Method("OnJump", &MonsterJump::OnJump); }
};

// The monster's top: the hero landing on it is a hit ("OnHit" with nothing) and bounces off it as from a
// jump.
class MonsterTop : public platform::Component {
public:
    // The bounce's speed (units per second) when the hero's own jump speed is not to be had.
    static constexpr float BOUNCE_SPEED = 10;
    void Update(float dt) override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
};

struct MonsterVisionData {
    bool isTrigger = false;
    int direction = 1; // 1 when the hero is to the right or level, -1 to the left
};

// Its trigger reports the hero coming and going ("OnVision") to the monster, with his side.
class MonsterVision : public platform::Component {
public:
    void Update(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;

private:
    void Report(platform::Collider2D& other);
};

// A blow on it from an older hazard ends the monster ("OnKilled" to its parent) while it still lives.
class MonsterWeakPoint : public platform::Component {
public:
    void OnHit();
    static void Reflect(platform::TypeBuilder<MonsterWeakPoint>& t) {
        t.Method("OnHit", &MonsterWeakPoint::OnHit);
    }
};

// One-shot skeleton effects: gone when their animation first completes; the dead effect runs onComplete
// first.
class EffectJump : public platform::Component {
public:
    platform::Ref<platform::SkeletonAnimation> m_skeleton;
    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

protected:
    virtual void Finished() {}
};

class EffectDead : public EffectJump {
public:
    std::function<void()> onComplete;

protected:
    void Finished() override {
        if (onComplete)
            onComplete();
    }
};

// Kept for older templates that still name it; it does nothing.
class ObjectMonsterFly4 : public platform::Component {};
