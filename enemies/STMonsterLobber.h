#pragma once
// The ground monster that patrols its platform and lobs a projectile on a ballistic arc: it walks to and fro
// turning at walls and ledges, faces the hero and steps about while he is in its follow area, and attacks
// every m_attackDuration seconds while he is in its attack area. The skeleton and the staffens are its two
// kinds; each states only where it differs (target, attack animation, shot sound, random turns).
#include <optional>
#include <string_view>

#include "enemies/STMonsterPatroller.h"
#include "platform/anim/AnimationState.h"

class STMonsterLobber : public STMonsterPatroller {
public:
    STMonsterLobber();

    float m_maxBulletHeight = 5; // metres of the arc's top above the target point
    bool canAttack() const { return m_canAttack; }
    float attackTimer() const { return m_attackTimer; }

    void Awake() override;
    void FixedUpdate(float dt) override;
    void Attack() override;
    void AttackComplete() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;

    // The launch of one projectile toward the kind's target point; false when none flew (no template, no
    // hero to aim at, or no arc reaches the point).
    bool Launch();

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    bool m_canAttack = false;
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
    std::string_view PatrolAnimation() const override { return "walk"; }
    void ReadyAttack() override;
    void MoveLookAtPlayer();
    void UpdateMoveAnimation();
    void OnAnimComplete(platform::TrackEntry& entry);
    void OnAnimEvent(platform::TrackEntry& entry);
    platform::Routine ReadyAttackMoveStepComplete();
};
