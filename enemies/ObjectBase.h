#pragma once
// The older hit-point object: whole hit points, a red bar with its white trail, a hurt animation that
// returns to what was playing, a blood effect on every hurt and a squeeze test between two walls. Its small
// parts (head, top, vision, weak point, damage) sit on its children and talk to it by message.
#include <any>
#include <string>

#include "platform/physics/PhysicsTypes.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class Collider2D;
class SkeletonAnimation;
class SpriteRenderer;
} // namespace platform
class DamageDealerInfo;
struct MonsterVisionData;
class STPlayerStats;

class ObjectBase : public platform::Component {
public:
    static constexpr float MAX_WIDTH_PROGRESS = 0.78125f;
    static constexpr float HURT_SOUND_DISTANCE = 5;
    static constexpr float BLOOD_SECONDS = 1;
    static constexpr float HIDE_HP_SECONDS = 1.5f;

    int health = 1;
    platform::Ref<platform::Transform> center;
    platform::Ref<platform::SpriteRenderer> healthProgress;
    platform::Ref<platform::SkeletonAnimation> skeleton;
    platform::AssetRef m_effectBlood;
    platform::AssetRef m_audioHit;
    platform::LayerMask m_wallLayer;
    bool lockHurt = false;
    bool ignoreHit = false;

    int currentHp() const { return m_currentHp; }
    bool isDead() const { return m_currentHp <= 0; }
    bool hurting() const { return m_hurting; }

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void FixedUpdate(float dt) override;

    virtual void Hurt(int hpToReduce);
    virtual void Dead() {}
    virtual void DOSlowSpeed() {}
    virtual void DoResumeSpeed() {}
    // Asked by older pickups whether the object changes form; none of this kind does.
    virtual bool Transform() { return false; }
    virtual void StartBehaviour() {}

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    platform::Ref<platform::SpriteRenderer> m_healthBlack;
    int m_currentHp = 1;
    platform::TweenHandle m_hpTweener;
    platform::RoutineHandle m_hpTimer;
    platform::RoutineHandle m_hurtTimer;
    std::string m_lastAnim;
    bool m_hurting = false;

    void UpdateHealthProgress();
    platform::Routine IHurt();
    platform::Routine IHideHp();
};

// The older monster the levels place: it stands guard facing the hero once its vision saw him, hurts him on
// touch through its damage part, and loses a hit point to each stomp on its top, each blow on its head and
// each weapon hit; a squeeze between two walls or a blow on its weak point kills it at once. It plays
// "dead" and is gone.
class ObjectMonster : public ObjectBase {
public:
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_DEAD = "dead";

    platform::AssetRef m_effectDead; // spawned where it died

    int facing() const { return m_facing; }

    void Awake() override;
    void Dead() override;

    // "OnHit" in all its forms: with the wall that squeezed it (it is crushed), with nothing from its top
    // part (a stomp) or with a weapon's record (one hit point, whatever the damage); others are ignored.
    void OnHit(const std::any& payload);
    void OnHurt();
    void OnKilled();
    void OnVision(const MonsterVisionData& data);

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ObjectMonster>& t);

private:
    int m_facing = 1;
    float m_baseScaleX = 1;
};
