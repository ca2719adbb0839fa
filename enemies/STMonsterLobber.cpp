/*
 * Each physics step either starts an attack, once the timer is full and the hero is in range, or
 * walks: a plain patrol, or steps that keep facing the hero while he is followed. The skeleton's
 * callbacks drive the rest: an event of the attack animation launches a projectile, its completion
 * ends the attack, and a completed walk or idle loop starts the coroutine that rolls the next
 * random step. These paths meet in bodyState, m_hitting and m_direction, so each checks that state
 * before acting.
 */
#include "enemies/STMonsterLobber.h"

#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemyShots.h"
#include "enemies/STEnemyBullet.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/template/Templates.h"

using namespace platform;

namespace {
// Percent of random steps that stand still, and the roll above which a step turns.
constexpr int IDLE_STEP_PERCENT = 20;
constexpr int TURN_ROLL = 50;
} // namespace

STMonsterLobber::STMonsterLobber() : STMonsterPatroller(WalkForm::Shooter()) {}

void STMonsterLobber::VisitFields(FieldVisitor& v) {
    STMonsterPatroller::VisitFields(v);
    v.Field("m_maxBulletHeight", m_maxBulletHeight);
}

// ---- Creation

void STMonsterLobber::Awake() {
    STMonsterPatroller::Awake();
    // Without a skeleton neither callback is wired, which is why Attack can also finish by itself.
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onComplete, [this](TrackEntry& e) { OnAnimComplete(e); });
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent&) { OnAnimEvent(e); });
    }
}

// ---- The physics step

void STMonsterLobber::FixedUpdate(float dt) {
    // This returns early during an attack, so the timer stands still until the attack is over and
    // then counts the full m_attackDuration.
    if (!StepActive())
        return;
    // The timer runs while the hero is away too, so a hero who comes back is attacked at once.
    m_attackTimer += dt;
    // Tested before the ground check, so an attack can also begin in mid-air.
    if (m_attackTimer >= m_attackDuration && m_canAttack) {
        StopMove();
        Attack();
        return;
    }
    if (CheckGrounded()) {
        if (m_lookAtPlayer)
            MoveLookAtPlayer();
        else
            MoveDirectly();
    }
}

// ---- Walking and facing

int STMonsterLobber::SideOfHero() {
    STPlayerStats* hero = Player();
    if (!hero)
        return m_direction;
    // The comparison is strict, so a hero at exactly the same x counts as left (-1).
    return hero->transform().position().x > transform().position().x ? 1 : -1;
}

void STMonsterLobber::ReadyAttack() {
    StopMove();
    UpdateDirection(SideOfHero());
    // The loop does more than show walking: its completion triggers the first random step while
    // the hero is followed.
    Loop("walk");
    if (WalkSoundWhenReady())
        PlaySoundWalk();
}

void STMonsterLobber::UpdateMoveAnimation() {
    const int s = SideOfHero();
    const float depth = transform().localScale().z;
    // Only the scale turns to the hero; m_direction stays the walking direction. With the hero on
    // the right (s = 1) and m_direction -1, the body faces right and plays "walk_back". Building
    // on m_baseScale keeps repeated calls from flipping it back and forth.
    transform().SetLocalScale(Vec3(m_baseScale.x * float(s), m_baseScale.y, depth));
    // Walking away from the hero it walks backwards, still facing him.
    Loop(m_direction == s ? "walk" : "walk_back");
}

void STMonsterLobber::MoveLookAtPlayer() {
    if (!m_isGrounded)
        return;
    if (CheckWall() || CheckAbyss()) {
        if (BodySimulated())
            m_direction = -m_direction;
        // The turn swaps forwards and backwards relative to the hero, so the animation has to be
        // chosen again.
        UpdateMoveAnimation();
    }
    SkeletonAnimation* anim = skeleton.Get();
    // The idle animation itself marks a standing step; without this return the next physics step
    // would set the body moving again.
    if (anim && anim->CurrentAnimationName(0) == "idle")
        return;
    SetVelocityX(m_moveSpeed * float(m_direction));
}

Routine STMonsterLobber::ReadyAttackMoveStepComplete() {
    while (!m_isGrounded || m_hitting)
        co_await NextFrame();
    // An attack may have begun during the wait above, and a step must not replace its animation.
    if (bodyState == State::Attacking)
        co_return;
    // Rolls 0 to 19 stand still, 20 in 100. Otherwise a second, separate roll decides on turning.
    if (Random::RangeInt(0, 100) < IDLE_STEP_PERCENT) {
        StopMove();
        Loop("idle");
        UpdateDirection(SideOfHero());
        co_return;
    }
    PlaySoundWalk();
    if (RandomStepTurns(Random::RangeInt(0, 100)) && BodySimulated())
        m_direction = -m_direction;
    UpdateMoveAnimation();
}

// ---- Animation callbacks

void STMonsterLobber::OnAnimComplete(TrackEntry& entry) {
    if (isDead())
        return;
    const std::string& name = entry.AnimationName();
    // The patrol's walk loop completes here too, but with m_lookAtPlayer false no step is rolled.
    if ((name == "walk" || name == "walk_back" || name == "idle") && m_lookAtPlayer)
        StartCoroutine(ReadyAttackMoveStepComplete());
    else if (IsAttackAnimation(name))
        AttackComplete();
}

void STMonsterLobber::OnAnimEvent(TrackEntry& entry) {
    // Every event of the attack animation, whatever its name, throws one projectile.
    if (!isDead() && IsAttackAnimation(entry.AnimationName()))
        Launch();
}

// ---- Attack

void STMonsterLobber::Attack() {
    STMonsterPatroller::Attack();
    StopMove();
    UpdateDirection(SideOfHero());
    SkeletonAnimation* anim = skeleton.Get();
    // Not looped, so its completion can end the attack.
    const bool animated = anim && anim->SetAnimation(0, AttackAnimation(), false);
    OnAttackStarted();
    m_attackTimer = 0;
    if (!animated) {
        // Without an attack animation nothing would ever end the attack: throw once and end it now.
        Launch();
        AttackComplete();
    }
}

void STMonsterLobber::AttackComplete() {
    STMonsterPatroller::AttackComplete();
    // A hit taken during the attack may have left this set, and a waiting step coroutine would not
    // go on until it clears.
    m_hitting = false;
    Resume();
}

bool STMonsterLobber::Launch() {
    const std::optional<Vec2> target = TargetPoint();
    if (!target)
        return false;
    const Vec3 start = m_shotPoint ? m_shotPoint->position() : transform().position();
    return EnemyShots::Lob(m_bullet, LevelRoot(), start, start.xy(), *target, m_maxBulletHeight,
                           m_bulletDamage, false, gameObject().name()) != nullptr;
}

// ---- Range

void STMonsterLobber::PlayerInRange(const Ref<Collider2D>&) {
    // Only the flag changes here: FixedUpdate starts the attack, and leaving the area does not
    // stop one already under way.
    m_canAttack = true;
}

void STMonsterLobber::PlayerOutRange(const Ref<Collider2D>&) {
    m_canAttack = false;
}
