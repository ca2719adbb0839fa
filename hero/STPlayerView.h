#pragma once
// The hero's presentation: equips the weapon object and dresses the skeleton, answers skeletal-animation
// events (attack windows, footsteps, hit-stop, slow motion, shakes) and the animator's state enter and exit
// notices with sounds and effects, ends the Fight and Hurt states, and reports the end of the death and win
// animations to the level rules.
//
// Time-scale changes go through the effect layer of the time-scale service, so an effect that ends while
// the game is paused never un-pauses it. Effects spawn under the hero's parent so they stay where they
// appeared.
#include <memory>
#include <string>
#include <vector>

#include "level/DamageDealerInfo.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonGhostRenderer.h"
#include "platform/animator/Animator.h"
#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class STPlayerStats;
class LevelResult;

class STPlayerView : public platform::Component {
public:
    static constexpr float M_HIT_TIME_FREEZE = 1.f / 3.f; // seconds of real time
    static constexpr float FX_LIFETIME = 3;               // seconds before a hit effect is removed
    static constexpr float SLOW_MOTION_FIGHT_SCALE = 0.05f;
    static constexpr float SLOW_MOTION_DASH_SCALE = 0.2f;
    static constexpr float DASH_TRAIL_DELAY = 0.1f; // seconds into a dash before the after-images start
    static constexpr float DASH_SHAKE_TIME = 0.4f;  // seconds
    static constexpr float REVIVE_HIDDEN_TIME = 0.15f;
    static constexpr float CANCEL_STRAIN_MIX = 0.1f; // seconds
    static constexpr int STRAIN_FULL_TRACK = 10;

    float m_slowMotionFightTime = 0.2f; // real seconds
    float m_slowMotionDashTime = 0.5f;  // real seconds
    platform::Vec2 m_dashShakeForce;    // zero: no shake
    bool m_activeSoundFight = false;
    platform::Ref<platform::Transform> m_hitPosition; // at the weapon's reach
    platform::Ref<platform::SkeletonAnimation> m_spine;
    // Effects: templates spawned where they happen, and two objects of the hero itself.
    platform::Ref<platform::GameObject> m_fxJump; // copied out under the hero's parent for each jump
    platform::AssetRef m_fxHit, m_fxHitWall, m_fxCritical, m_fxHeal, m_fxExplosion;
    platform::Ref<platform::GameObject> m_fxDash; // shown and hidden in place
    platform::Ref<platform::SkeletonGhostRenderer> m_ghost;
    platform::Ref<platform::GameObject> m_magnet;
    platform::Ref<platform::Animator> m_animator;
    // Sound clip names ("" plays nothing).
    std::string m_clipJumpGround, m_clipJumpAir, m_clipFightWall, m_clipSlide, m_clipDash, m_clipDead,
        m_clipFinish, m_clipHitEffect, m_clipHitVoice;
    std::vector<std::string> m_clipFootSteps;

    std::shared_ptr<DamageDealerInfo> m_hitCache;
    std::string m_soundFootStep;
    platform::Ref<platform::GameObject> m_soundSlide;

    // Hub and level events.
    void OnUpdateHp(int lastValue, int currentValue);
    // The hit event's record; deliberately no receiver of the hazards' "OnHit" message.
    void OnHit(const std::shared_ptr<DamageDealerInfo>& info);
    void OnChangeSkin(const std::string& skin);
    void OnActiveMagnet();
    void OnBuffHeart(platform::Vec2 savePoint);
    void OnRevive();
    void OnEquipWeapon(const std::string& skin);

    // Messages.
    void OnStateEnter(const std::string& state);
    void OnStateExit(const std::string& state);
    void OnJumpView(int index);
    void OnBeatCritical();
    void OnBeatNormal();
    void OnBeatWall();
    void OnDashContinue();

    // Skeleton callbacks.
    void OnAnimationEvent(platform::TrackEntry& entry, const platform::AnimationEvent& e);
    void OnAnimationComplete(platform::TrackEntry& entry);

    // Swing presentation (the weapon's events).
    void OnFight();
    void OnStrain();
    void OnStrainFull();
    void CancelStrain();

    // From the "Dead" state: every effect of the view ends; a running freeze or slow motion gives the time
    // scale back.
    void Dead();

    // Listens to the equipped weapon's swing, charge and full-charge events.
    void BindWeapon(class Weapon& weapon);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STPlayerView>& t);

private:
    platform::Routine IHit();
    platform::Routine ISlowMotion();
    platform::Routine IDashSlowMotion();
    platform::Routine IDash();
    platform::Routine IRevive();
    platform::Routine IFXJump(std::string animation);

    void PlayClip(const std::string& clip);
    // The template spawned under the hero's parent at a world position, removed after `lifetime` (0: left
    // to the effect itself).
    platform::GameObject* SpawnFx(const platform::AssetRef& fx, platform::Vec3 position, float lifetime);
    void HitEffectAtMidpoint();
    void SetSkeletonAlpha(float alpha);
    void SetGhosting(bool on);
    void SetDashFx(bool on);
    void RequestOther();
    void ReleaseTimeScale();
    platform::Transform* HeroParent() const;

    platform::Ref<STPlayerStats> m_stats;
    platform::RoutineHandle m_timerDash, m_timerDashSlowMotion;
    std::vector<platform::Subscription> m_weaponSubscriptions;
    std::vector<platform::Subscription> m_skeletonSubscriptions;
    bool m_subscribedSkeleton = false;
    // The run that reached the finish: the win animation ends that run and never a later one (another part
    // of the level may already have ended it and started the next).
    std::weak_ptr<LevelResult> m_finishedRun;
    bool m_finished = false;
    // The time-scale effects this view holds while they run (a cancelled one gives the scale back).
    bool m_freezing = false, m_slowFight = false, m_slowDash = false;
};
