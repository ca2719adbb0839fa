#pragma once
// The ground monster that patrols its platform and lobs a projectile on a ballistic arc: it walks to and fro
// turning at walls and ledges, faces the hero and steps about while he is in its follow area, and attacks
// every m_attackDuration seconds while he is in its attack area. The skeleton and the staffens are its two
// kinds; each states only where it differs (target, attack animation, shot sound, random turns).
#include <optional>
#include <string_view>

#include "enemies/STMonsterWalker.h"
#include "platform/anim/AnimationState.h"

class STMonsterLobber : public STMonsterWalker {
public:
    STMonsterLobber();

    int m_bulletDamage = 10;     // damage of each projectile, set on every projectile launched
    float m_moveSpeed = 3;       // metres per second; 0 makes a standing monster
    float m_attackDuration = 3;  // seconds counted outside attacks before the next one
    float m_maxBulletHeight = 5; // metres of the arc's top above the target point
    platform::Vec2 m_attackAreaSize{15, 20};
    platform::Vec2 m_followAreaSize{20, 20};
    platform::AssetRef m_bullet; // the projectile: a rigid body, an STEnemyBullet and a contact-damage part
    platform::Ref<platform::Transform> m_shotPoint;
    platform::Ref<platform::BoxCollider2D> m_activeRange; // the attack area
    platform::Ref<platform::BoxCollider2D> m_followRange; // the follow area
    platform::AssetRef m_audioShoot;

    bool canAttack() const { return m_canAttack; }
    bool lookAtPlayer() const { return m_lookAtPlayer; }
    bool hitting() const { return m_hitting; }
    float attackTimer() const { return m_attackTimer; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate(float dt) override;

    void OnResumeAfterHit() override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Attack() override;
    void AttackComplete() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;
    void StartBehaviour() override;
    void PauseBehaviour() override;

    // Sent by the follow area's relay as the hero comes in and goes out.
    void FollowPlayer();
    void UnFollowPlayer();

    // The launch of one projectile toward the kind's target point; false when none flew (no template, no
    // hero to aim at, or no arc reaches the point).
    bool Launch();

    void VisitFields(platform::FieldVisitor& v) override;
    // The kinds register the relay's receivers with their own class.
    template <class T> static void ReflectLobber(platform::TypeBuilder<T>& t) {
        t.Method("FollowPlayer", &T::FollowPlayer).Method("UnFollowPlayer", &T::UnFollowPlayer);
    }

protected:
    bool m_canAttack = false;
    bool m_lookAtPlayer = false;
    bool m_hitting = false;
    float m_attackTimer = 0;

    // Where the kinds differ.
    virtual std::string_view AttackAnimation() const = 0;
    virtual bool IsAttackAnimation(std::string_view name) const { return name == AttackAnimation(); }
    // The point the next projectile lands on; none without one to aim at.
    virtual std::optional<platform::Vec2> TargetPoint() = 0;
    virtual void OnAttackStarted() {}
    virtual bool WalkSoundWhenReady() const = 0;
    // Whether the random step turns, given the roll in [0, 100).
    virtual bool RandomStepTurns(int roll) const = 0;

    // The side the hero is on: 1 right, -1 left (or the walking direction without a hero).
    int SideOfHero();
    void Patrol();
    void MoveDirectly();
    void ReadyAttack();
    void MoveLookAtPlayer();
    void UpdateMoveAnimation();
    void Loop(std::string_view animation);
    void SetAreasActive(bool active);
    void OnAnimComplete(platform::TrackEntry& entry);
    void OnAnimEvent(platform::TrackEntry& entry);
    platform::Routine ReadyAttackMoveStepComplete();
};
