/*
 * Runs a flyer that circles the hero and shoots at him, paced by two timers in FixedUpdate. The
 * range callbacks set m_playerInRange, without which neither timer advances. m_followTimer
 * launches IFly towards a fresh hover point, and m_attackTimer launches BeginShoot. During a shot
 * the Attacking state holds both timers; the attack animation's event fires the bullet and its end
 * calls AttackComplete, which goes back to following or idling according to m_playerInRange.
 */
#include "enemies/STMonsterFlameDragon.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemyShots.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace platform;

void STMonsterFlameDragon::VisitFields(FieldVisitor& v) {
    STMonsterAirborne::VisitFields(v);
    v.Field("m_flySpeed", m_flySpeed);
    v.Field("m_activeRange", m_activeRange);
    v.Field("m_deactiveRange", m_deactiveRange);
    v.Field("m_outerFollowRange", m_outerFollowRange);
    v.Field("m_heightFromPlayer", m_heightFromPlayer);
    v.Field("m_bulletDamage", m_bulletDamage);
    v.Field("m_shootDuration", m_shootDuration);
    v.Field("m_bulletSpeed", m_bulletSpeed);
    v.Field("m_changeFollowPositionDuration", m_changeFollowPositionDuration);
    v.Field("m_bullet", m_bullet);
    v.Field("m_shotPoint", m_shotPoint);
    v.Field("m_audioShoot", m_audioShoot);
}

// With the default follow range of 5 the height is limited to 4.75, so the default 3 stands and a
// stored 6 would become 4.75.
void STMonsterFlameDragon::Awake() {
    STMonsterAirborne::Awake();
    // The height bound must lie below the follow range for the hover search to find a point.
    m_heightFromPlayer = std::min(m_heightFromPlayer, m_outerFollowRange * 0.95f);
}

// The smaller circle starts the chase and the larger one ends it, 10 and 15 by default, so a hero
// moving about between them doesn't switch it on and off.
void STMonsterFlameDragon::OnFirstEnable() {
    ShowAreas(true);
    if (CircleCollider2D* area = activeRangeCollider.Get())
        area->SetRadius(m_activeRange);
    if (CircleCollider2D* area = deactiveRangeCollider.Get())
        area->SetRadius(m_deactiveRange);
    // The wings beat from the start until the flyer is gone.
    PlaySoundFly();
    Idle();
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent&) {
            if (!isDead() && e.AnimationName() == "attack")
                Shoot();
        });
        Listen(anim->onComplete, [this](TrackEntry& e) {
            if (!isDead() && e.AnimationName() == "attack")
                AttackComplete();
        });
    }
}

void STMonsterFlameDragon::Idle() {
    StopFlight();
    // A flight routine left running would steer again on its next frame.
    m_moveRoutine.Stop();
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "idle", true);
}

// The offset is relative to the hero; IFly turns it into a world position when the flight starts.
// FollowPlayer passes false so that the flight timer keeps its count.
void STMonsterFlameDragon::FindNewFollowPosition(bool resetFollowTimer) {
    if (resetFollowTimer)
        m_followTimer = 0;
    m_destinationOffset = HoverOffset(m_heightFromPlayer, m_outerFollowRange);
}

void STMonsterFlameDragon::FollowPlayer() {
    FindNewFollowPosition(false);
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "idle", true);
}

void STMonsterFlameDragon::PlayerInRange(const Ref<Collider2D>& other) {
    if (!IsHeroBody(other) || isDead())
        return;
    // During a shot just the flag changes, and AttackComplete acts on it afterwards.
    m_playerInRange = true;
    if (bodyState != State::Attacking)
        FollowPlayer();
}

void STMonsterFlameDragon::PlayerOutRange(const Ref<Collider2D>& other) {
    if (!IsHeroBody(other) || isDead())
        return;
    m_playerInRange = false;
    if (bodyState != State::Attacking)
        Idle();
}

void STMonsterFlameDragon::FixedUpdate(float dt) {
    if (isDead() || !startBehaviour || !m_playerInRange)
        return;
    // Placed before the state check, so the dragon goes on facing the hero while it shoots.
    FaceHeroOutsideBand(myRigidbody ? myRigidbody->position().x : transform().position().x);
    if (bodyState == State::Attacking)
        return;
    m_attackTimer += dt;
    if (m_attackTimer >= m_shootDuration)
        BeginShoot();
    // A flight may start in the very step a shot begins; it keeps steering during the shot.
    m_followTimer += dt;
    if (m_followTimer >= m_changeFollowPositionDuration) {
        FindNewFollowPosition(true);
        m_moveRoutine.Stop();
        m_moveRoutine = StartCoroutine(IFly());
    }
}

// Flies an arc to a point fixed at the start; if the hero moves on, the next flight takes that
// into account. From (0, 0) to (4, 0) the pivot is (2, -2), the ends seen from it are (-2, 2) and
// (2, 2), and halfway the aim is about (2, 0.83), above the straight line.
Routine STMonsterFlameDragon::IFly() {
    Vec2 hero;
    if (!HeroPosition(hero))
        co_return;
    const Vec3 start = transform().position();
    const float depth = Player() ? Player()->transform().position().z : 0.f;
    m_destination = Vec3(hero.x + m_destinationOffset.x, hero.y + m_destinationOffset.y, depth);
    const float length = Vec3::Distance(m_destination, start);
    // Six metres at the default speed of 3 gives 2 seconds. A speed of zero gives 0, and the loop
    // then aims straight at the end point and finishes.
    const float time = m_flySpeed.x > 0 ? length / m_flySpeed.x : 0.f;
    const Vec2 pivot = Math::Lerp(start.xy(), m_destination.xy(), 0.5f) - Vec2(0, ARC_DROP);
    const Vec2 from = start.xy() - pivot;
    const Vec2 to = m_destination.xy() - pivot;
    slerpTime = 0;
    while (slerpTime < 1) {
        slerpTime = time > 0 ? slerpTime + Time::deltaTime() / time : 1.f;
        const Vec2 aim = pivot + Math::Slerp(from, to, std::min(slerpTime, 1.f));
        SteerTo(aim, m_flySpeed);
        co_await NextFrame();
    }
}

void STMonsterFlameDragon::BeginShoot() {
    StopFlight();
    m_moveRoutine.Stop();
    bodyState = State::Attacking;
    m_attackTimer = 0;
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim || !anim->SetAnimation(0, "attack", false)) {
        // Without the attack animation nothing would end the shot: spit once and end it now.
        Shoot();
        AttackComplete();
    }
}

void STMonsterFlameDragon::Shoot() {
    Vec2 hero;
    if (!HeroPosition(hero))
        return;
    const Vec3 at = m_shotPoint ? m_shotPoint->position() : transform().position();
    // The aim is taken when the bullet leaves, not when the animation began, so the hero's
    // movement in between counts.
    const Vec2 direction = Toward(at.xy(), hero);
    if (EnemyShots::Fire(m_bullet, LevelRoot(), at, Quat(), direction, m_bulletSpeed, m_bulletDamage) &&
        !m_audioShoot.empty())
        SoundManager::PlaySound(m_audioShoot.address, false, false);
}

void STMonsterFlameDragon::AttackComplete() {
    if (isDead())
        return;
    STMonsterAirborne::AttackComplete();
    // The wait for the next shot runs from the end of this one.
    m_attackTimer = 0;
    if (m_playerInRange)
        FollowPlayer();
    else
        Idle();
}

void STMonsterFlameDragon::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    StopFlight();
    STMonsterAirborne::OnHit(attackerInfor);
}

void STMonsterFlameDragon::Dead() {
    // Routines go first, so that no flight steers the body while it falls.
    StopRoutines();
    STMonsterAirborne::Dead();
    FallDead();
    PlayClip(m_audioDead);
}
