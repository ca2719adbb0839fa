#pragma once
// The base of everything the hero can hit: monsters, bosses, the bullet that can be struck back and the
// breakable level objects. It keeps the hit points and answers "OnHit" with one fixed response (sound, loss
// of hit points, the two-colour bar, hit reaction, knockback, blood) and runs the death when they are used
// up (dead key on the trigger bus, dead animation, death effect). Subclasses extend a step by overriding its
// virtual operation and, as a rule, calling the base step first.
#include <memory>
#include <string>
#include <vector>

#include "level/DamageDealerInfo.h"
#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class Rigidbody2D;
class SpriteRenderer;
class SkeletonAnimation;
} // namespace platform
class STPlayerStats;

class STObjectInteractive : public platform::Component {
public:
    enum class State { Normal = 0, Attacking = 1 };

    // The drawn width of a full hit-point bar, in metres.
    static constexpr float MAX_WIDTH_PROGRESS = 0.78125f;
    // Name of the white bar under the bar group.
    static constexpr const char* HP_WHITE_NAME = "hp-progress-white";

    std::string deadKeyTrigger;    // sent on the level's trigger bus at death; "" sends nothing
    float maxHP = 100;             // hit points at creation and the scale of the bar
    float knockbackStrength = 500; // impulse magnitude
    bool hitStopAttack = false;    // read by the monsters that support it
    bool canBeKilled = true;       // hits reduce the hit points
    bool canBeKnockback = true;    // hits push the body
    platform::Ref<platform::Rigidbody2D> myRigidbody; // found at creation; may be absent
    platform::Ref<STPlayerStats> player;              // the hero, found at creation; absent without one
    State bodyState = State::Normal;                  // Attacking: a hit does not interrupt
    bool onlyKnockbackUp = true;                      // the knockback never points downward
    platform::Vec2 knockbackDirectionOffset;          // read by a boss's own push
    platform::Ref<platform::Transform> center;        // where effects appear and knockback is judged from
    platform::AssetRef effectBlood;                   // template spawned on a damaging hit
    platform::AssetRef effDead;                       // template spawned when the death ends
    platform::Ref<platform::SpriteRenderer> healthProgress; // the red bar; its parent is the bar group
    std::vector<platform::AssetRef> audiosHit;              // clip names, one picked per hit
    platform::Ref<platform::SkeletonAnimation> skeleton;
    std::string hitAnimation;  // "" uses the one-second resume timer instead
    std::string deadAnimation; // "" finishes the death at once

    float currentHP() const { return m_currentHP; }
    const std::shared_ptr<DamageDealerInfo>& AttackerCache() const { return m_attackerCache; }
    bool isDead() const { return m_currentHP <= 0; }
    // The bar group (the red bar's parent), or null without a bar.
    platform::GameObject* HealthBarGroup() const;

    // The creation and destruction steps.
    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;

    virtual void OnResumeAfterHit();
    // The "OnHit" receiver. The record is read, never changed.
    virtual void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor);
    virtual void Dead();
    virtual void OnDeadFinish();

    // The knockback's unit direction for an attacker at `attacker` against an object judged from `center`:
    // up and away from the attacker at 45 degrees; downward only when the attacker is above and
    // `onlyUp` is off. An attacker level with the centre in x counts as on the right.
    static platform::Vec2 KnockbackDirection(platform::Vec2 attacker, platform::Vec2 center, bool onlyUp);

    // Redraws the bar from the hit points and starts the white bar's trail; needs a red bar.
    void UpdateHealthProgress();
    void InitEffectBlood();
    void InitEffectDead();

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STObjectInteractive>& t);

protected:
    float m_currentHP = 100;
    platform::Ref<platform::SpriteRenderer> m_healthBlack; // the white bar
    platform::TweenHandle m_hpTweener;
    platform::RoutineHandle m_hpTimer;
    platform::RoutineHandle m_hurtTimer;
    std::shared_ptr<DamageDealerInfo> m_attackerCache;

    // The world point of `center`, or of the object itself when none is set.
    platform::Vec3 CenterPosition() const;
    // Whether this object is a boss (of the boss base's kind, by registered class).
    bool IsBoss() const;
    // Spawns a template under the object's parent at the centre; null when unset or missing.
    platform::GameObject* SpawnEffect(const platform::AssetRef& effect, bool resetLocal);

private:
    bool m_deathStarted = false;
    bool m_creating = false;

    void PlayHitSound();
    void PlayHitReaction();
    void Knockback();
    // Runs Dead once, the first time the hit points are used up.
    void DieOnce();
    platform::Routine IHideHp();
    platform::Routine DelayHitComplete();
};

EMBER_ENUM_NAMES(STObjectInteractive::State, {"Normal", 0}, {"Attacking", 1})
