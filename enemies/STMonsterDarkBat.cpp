/*
 * Moves the bat between sleep, following, closing in and striking. The range callbacks set
 * `m_playerInRange`, and the end of "get up" sets `m_wakeUp`, which lets flight begin. While
 * `m_moving` is set, `FixedUpdate` steers to a point made of the hero's position plus
 * `m_destinationOffset`, and `m_attackTimer` leads to `m_readyAttack` and then the strike. The end
 * of "attack" closes the strike and returns the bat to following or idling.
 */
#include "enemies/STMonsterDarkBat.h"

#include <cmath>

#include "core/SoundManager.h"
#include "hero/STObjectDealDamage.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

using namespace platform;

void STMonsterDarkBat::VisitFields(FieldVisitor& v) {
    STMonsterAirborne::VisitFields(v);
    v.Field("m_flySpeed", m_flySpeed);
    v.Field("m_readyAttackSpeed", m_readyAttackSpeed);
    v.Field("m_attackDuration", m_attackDuration);
    v.Field("m_needleDamage", m_needleDamage);
    v.Field("m_followRangeLower", m_followRangeLower);
    v.Field("m_followRangeHigher", m_followRangeHigher);
    v.Field("m_readyAttackRangeLower", m_readyAttackRangeLower);
    v.Field("m_readyAttackRangeHigher", m_readyAttackRangeHigher);
    v.Field("m_needleDamageDealer", m_needleDamageDealer);
    v.Field("m_audioAttack", m_audioAttack);
}

void STMonsterDarkBat::Awake() {
    STMonsterAirborne::Awake();
    // A lower bound must lie below its upper one for the hover search to find a point.
    m_followRangeLower = std::min(m_followRangeLower, m_followRangeHigher * 0.95f);
    // With an upper bound of 6, a lower bound of 8 is cut to 5.7, while the default 4 stays.
    m_readyAttackRangeLower = std::min(m_readyAttackRangeLower, m_readyAttackRangeHigher * 0.95f);
    if (STObjectDealDamage* needle = m_needleDamageDealer.Get())
        needle->UpdateDamage(m_needleDamage);
    SetNeedle(false);
    m_currentSpeed = m_flySpeed;
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent&) {
            // The needle comes out on an event inside "attack", not at its start, so the first
            // part of the animation does no needle damage.
            if (isDead() || e.AnimationName() != "attack")
                return;
            SetNeedle(true);
            PlayClip(m_audioAttack);
        });
        Listen(anim->onComplete, [this](TrackEntry& e) {
            if (isDead())
                return;
            if (e.AnimationName() == "get up") {
                m_wakeUp = true;
                PlaySoundFly();
                // The hero may have left while the bat was getting up, so the flag is read now
                // rather than assumed.
                if (m_playerInRange)
                    FollowPlayer();
                else
                    Idle();
            } else if (e.AnimationName() == "attack") {
                SetNeedle(false);
                AttackComplete();
            }
        });
    }
}

void STMonsterDarkBat::OnFirstEnable() {
    ShowAreas(true);
}

void STMonsterDarkBat::SetNeedle(bool on) {
    if (STObjectDealDamage* needle = m_needleDamageDealer.Get())
        needle->gameObject().SetActive(on);
}

void STMonsterDarkBat::UpdateActiveAreaSize(float radius) {
    if (CircleCollider2D* area = activeRangeCollider.Get())
        area->SetRadius(radius);
}

void STMonsterDarkBat::UpdateActiveAreaOffset(float x, float y) {
    if (CircleCollider2D* area = activeRangeCollider.Get())
        area->SetOffset(Vec2(x, y));
}

void STMonsterDarkBat::UpdateDeactiveSize(float radius) {
    if (CircleCollider2D* area = deactiveRangeCollider.Get())
        area->SetRadius(radius);
}

void STMonsterDarkBat::FindNewFollowPosition(float lower, float higher) {
    m_destinationOffset = HoverOffset(lower, higher);
}

void STMonsterDarkBat::FindNewAttackPosition() {
    Vec2 hero;
    // The bat keeps to the side it is on: at x = 2 with the hero at x = 5 the offset is (-0.5, 4),
    // which puts the strike point at x = 4.5. Equal positions, or no hero, give the right side.
    const bool left = HeroPosition(hero) && transform().position().x < hero.x;
    m_destinationOffset = Vec2(left ? -STRIKE_SIDE : STRIKE_SIDE, STRIKE_HEIGHT);
}

void STMonsterDarkBat::FollowPlayer() {
    FindNewFollowPosition(m_followRangeLower, m_followRangeHigher);
    m_currentSpeed = m_flySpeed;
    m_moving = true;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "fly", true);
}

void STMonsterDarkBat::Idle() {
    m_moving = false;
    StopFlight();
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "fly", true);
}

void STMonsterDarkBat::PlayerInRange(const Ref<Collider2D>& other) {
    if (!IsHeroBody(other) || isDead())
        return;
    // Recorded before the state test, so that a strike in progress finds the right value when
    // `AttackComplete()` reads it.
    m_playerInRange = true;
    if (bodyState == State::Attacking)
        return;
    if (m_wakeUp)
        FollowPlayer();
    else if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "get up", false);
}

void STMonsterDarkBat::PlayerOutRange(const Ref<Collider2D>& other) {
    if (!IsHeroBody(other) || isDead())
        return;
    m_playerInRange = false;
    // A strike is left to finish, and a bat still getting up is sorted out when "get up" ends.
    if (m_wakeUp && bodyState != State::Attacking)
        Idle();
}

void STMonsterDarkBat::FixedUpdate(float dt) {
    if (isDead() || !startBehaviour || m_hitting)
        return;
    Vec2 hero;
    if (!HeroPosition(hero))
        return;
    // Done before the `m_moving` test, so a bat that is not flying also turns to a hero in range.
    if (m_playerInRange)
        FaceHeroOutsideBand(transform().position().x);
    if (!m_moving)
        return;
    if (GameObject* sound = m_soundFly.Get())
        sound->transform().SetPosition(transform().position());
    if (!m_readyAttack) {
        // Counts only steps in which the bat is moving, so idling and hit pauses do not bring the
        // strike nearer. `Idle()` keeps the time gathered so far.
        m_attackTimer += dt;
        if (m_attackTimer >= m_attackDuration) {
            m_readyAttack = true;
            FindNewFollowPosition(m_readyAttackRangeLower, m_readyAttackRangeHigher);
            m_currentSpeed = m_readyAttackSpeed;
        }
    }
    // Outside a strike the target is rebuilt each step and moves with the hero. During a strike it
    // stays fixed, so the hero can step out from under it.
    if (bodyState != State::Attacking)
        m_destination = Vec3(hero.x + m_destinationOffset.x, hero.y + m_destinationOffset.y, 0);
    const Vec2 own = myRigidbody ? myRigidbody->position() : transform().position().xy();
    SteerTo(m_destination.xy(), m_currentSpeed);
    if (Vec2::Distance(own, m_destination.xy()) > REACHED)
        return;
    // On arrival there are three cases: still waiting, it takes another hover point; already
    // striking, it stops; ready, it fixes the strike point and attacks.
    if (!m_readyAttack) {
        FindNewFollowPosition(m_followRangeLower, m_followRangeHigher);
    } else if (bodyState == State::Attacking) {
        StopFlight(); // it holds still above the hero until the strike ends
    } else {
        FindNewAttackPosition();
        // Must be set before `Attack()`, because the target is no longer updated while attacking.
        // For a hero at (5, 0) and a bat to his left it is (4.5, 4).
        m_destination = Vec3(hero.x + m_destinationOffset.x, hero.y + m_destinationOffset.y, 0);
        // Also set before `Attack()`: without a strike animation that call runs straight through
        // to `FollowPlayer()`, whose slower speed must be the one that lasts.
        m_currentSpeed = m_readyAttackSpeed;
        Attack();
    }
}

void STMonsterDarkBat::Attack() {
    STMonsterAirborne::Attack();
    m_attackTimer = 0;
    Vec2 hero;
    if (HeroPosition(hero))
        UpdateDirection(transform().position().x < hero.x ? 1 : -1);
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim || !anim->SetAnimation(0, "attack", false)) {
        // Without the strike animation nothing would end the strike.
        AttackComplete();
    }
}

void STMonsterDarkBat::AttackComplete() {
    STMonsterAirborne::AttackComplete();
    m_attackTimer = 0;
    // Clearing this with the timer starts a full new wait of `m_attackDuration` before the next
    // approach.
    m_readyAttack = false;
    if (m_playerInRange)
        FollowPlayer();
    else
        Idle();
}

void STMonsterDarkBat::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    StopFlight();
    STMonsterAirborne::OnHit(attackerInfor);
    // The base call may have killed the bat, and a dead one gets no pause.
    if (!isDead())
        StartHitPause();
}

void STMonsterDarkBat::Dead() {
    STMonsterAirborne::Dead();
    // The animation listeners ignore a dead bat, so the end of "attack" would not put the needle
    // away.
    SetNeedle(false);
    StopRoutines();
    FallDead();
    PlayClip(m_audioDead);
}
