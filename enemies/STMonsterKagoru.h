#pragma once
// The pouch hopper and its children. Both hop along the ground in arcs (one hop a step's length ahead,
// turning at walls and ledges). The hopper carries children in its pouch: when the hero comes into its
// attack area it stops and lets one out (three at most in its life) and hops on after a cooldown; when the
// first of them dies it enrages for good, hopping faster in its angry colours. A child drops out beside it,
// waits for its spawn animation to call it ready, then hops about and punches the hero with a short dash.
#include "enemies/STMonsterWalker.h"
#include "platform/event/Event.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class BoxCollider2D;
class TrackEntry;
} // namespace platform
class STObjectDealDamage;

// What the hopper and its children share on the walking kit: probes that look one hop ahead, and the hop.
class STMonsterKagoru : public STMonsterWalker {
public:
    float m_moveSpeed = 5; // length of one hop, and the look-ahead of the probes
    float m_jumpDuration = 0.6f;
    float m_jumpDelay = 0.1f;
    float m_jumpHeight = 1.2f;
    platform::Vec2 m_attackAreaSize{5, 2};
    platform::Vec2 m_followAreaSize{15, 2};
    platform::Ref<platform::BoxCollider2D> m_attackRange;
    platform::Ref<platform::BoxCollider2D> m_followRange;

    // Raised when it dies.
    platform::Event<> deadEvent;

    bool attackLock() const { return m_attackLock; }
    bool attackCooldown() const { return m_attackCooldown; }
    bool playerInAttackRange() const { return m_playerInAttackRange; }
    bool hopping() const { return m_jumpSeq.IsActive(); }

    void Awake() override;
    void OnResumeAfterHit() override {}
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;
    void PauseBehaviour() override;

    void FollowPlayer();
    void UnFollowPlayer();

    // A wall within one hop, and no ground where the next hop would land.
    bool WallAhead() const;
    bool LedgeAhead() const;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterKagoru>& t) {
        t.Method("FollowPlayer", &STMonsterKagoru::FollowPlayer)
            .Method("UnFollowPlayer", &STMonsterKagoru::UnFollowPlayer);
    }

protected:
    bool m_attackLock = false;
    bool m_lookAtPlayer = false;
    bool m_playerInAttackRange = false;
    bool m_attackCooldown = false;
    platform::TweenHandle m_jumpSeq;

    virtual void OnAnimStart(platform::TrackEntry&) {}
    virtual void OnAnimComplete(platform::TrackEntry&) {}
    virtual void OnAnimEvent(platform::TrackEntry&, const std::string&) {}
    // The physics step's shared head: false while dead, paused, airborne or in the middle of an action.
    bool StepActive();
    void FacePlayer();
    void Hop(bool landingSound);
    void StopHop();
    // Stands still: no sideways speed, no hop under way.
    void Halt();
    // Where the wall ray starts.
    virtual platform::Vec2 WallRayOrigin() const;
    void Loop(const char* animation);
    bool Playing(const char* animation) const;
};

class STMonsterKagoruChild;

class STMonsterKagoruParent : public STMonsterKagoru {
public:
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_JUMP = "jump";
    static constexpr const char* ANIM_JUMP_FAST = "jump_fast";
    static constexpr const char* ANIM_RELEASE = "tha_con";
    static constexpr const char* ANIM_ANGRY = "angry";
    // Enraged, its hop time and the pause before it shrink to this share, once.
    static constexpr float ENRAGE_RATIO = 0.48866665f;

    float m_attackCooldownTime = 2;
    int m_maxChildCount = 3;
    platform::AssetRef m_childPrefab;
    platform::Ref<platform::Transform> m_childStartPos;

    bool enrage() const { return m_enrage; }
    int childCount() const { return m_childCount; }
    std::string currentSkin() const { return m_enrage ? "2" : "1"; }
    const std::string& shownSkin() const { return m_shownSkin; }

    void Awake() override;
    void FixedUpdate(float dt) override;
    void Dead() override;
    void StartBehaviour() override;

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    void OnAnimStart(platform::TrackEntry& e) override;
    void OnAnimComplete(platform::TrackEntry& e) override;
    platform::Vec2 WallRayOrigin() const override;

private:
    bool m_enrage = false;
    int m_childCount = 0;
    std::string m_childSkin = "3";
    std::string m_shownSkin;
    bool m_hopQueued = false;

    void Move();
    void StandStill();
    void Release();
    void SpawnChild();
    void OnChildDied();
    void ShowSkin(bool withChild);
    platform::Routine IAttackCoolDown();
};

class STMonsterKagoruChild : public STMonsterKagoru {
public:
    static constexpr const char* ANIM_IDLE = "idle_con";
    static constexpr const char* ANIM_JUMP = "jump_con";
    static constexpr const char* ANIM_PUNCH = "con_attack";
    static constexpr const char* ANIM_SPAWN = "tha_con";
    static constexpr float DROP_SECONDS = 0.15f;
    static constexpr float PUNCH_SECONDS = 0.05f;

    int m_punchDamage = 10;
    float m_attackCooldownTime = 0;
    float m_attackForwardDistance = 2;
    platform::Ref<platform::Collider2D> m_hitCollider;
    platform::Ref<STObjectDealDamage> m_fistDamageDealer;
    platform::AssetRef m_audioAttack;

    bool ready() const { return startBehaviour; }

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void FixedUpdate(float dt) override;
    // Called by the hopper as it lets the child out.
    void SetUp(platform::Vec3 startPos, int direction, int layerOrder);

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    void OnAnimStart(platform::TrackEntry& e) override;
    void OnAnimComplete(platform::TrackEntry& e) override;
    void OnAnimEvent(platform::TrackEntry& e, const std::string& name) override;

private:
    platform::Vec3 m_startPos;
    platform::Ref<platform::GameObject> m_soundAttack;
    platform::TweenHandle m_dropTween;
    platform::TweenHandle m_punchTween;

    void Move();
    void Punch();
    void Strike();
    platform::Routine IAttackCoolDown();
};
