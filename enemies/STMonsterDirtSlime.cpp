/*
 * Drives a slime through a repeating cycle of rising, sliding and burrowing, steered by the ends
 * of its own animations. PlayerInRange starts the first Rise; the end of the rise animation calls
 * Attack, which sets m_moving and so lets FixedUpdate slide the body. A wall or ledge leads to
 * Shrink, the end of that animation to Idle, and Idle schedules the next Rise through IDelayRise.
 * Where an animation can't be played, Rise and Shrink take the following step themselves, so the
 * cycle doesn't stall.
 */
#include "enemies/STMonsterDirtSlime.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {
WalkForm SlimeForm() {
    WalkForm f;
    f.velocity = WalkForm::Velocity::Flat;
    f.sound = WalkForm::Sound::Follows;
    f.guarded = false;
    return f;
}
} // namespace

STMonsterDirtSlime::STMonsterDirtSlime() : STMonsterBurrower(SlimeForm()) {}

void STMonsterDirtSlime::VisitFields(FieldVisitor& v) {
    STMonsterBurrower::VisitFields(v);
    // The sliding sound is the walker's movement sound.
    v.Field("m_audioRun", m_audioWalk);
    v.Field("m_riseDelay", m_riseDelay);
    v.Field("m_acceleration", m_acceleration);
    v.Field("m_maxMoveSpeed", m_maxMoveSpeed);
    v.Field("m_followPlayerOnActive", m_followPlayerOnActive);
    v.Field("m_rangeSize", m_rangeSize);
    v.Field("m_rangeOffset", m_rangeOffset);
    v.Field("m_rangeCollider", m_rangeCollider);
    v.Field("m_audioRise", m_audioRise);
    v.Field("m_audioShrink", m_audioShrink);
}

GameObject* STMonsterDirtSlime::StandingArea() const {
    BoxCollider2D* range = m_rangeCollider.Get();
    return range ? &range->gameObject() : nullptr;
}

void STMonsterDirtSlime::Awake() {
    STMonsterBurrower::Awake();
    LeaveAreaInPlace();
    m_active = false;
    SetInteractable(false, true);
    if (SkeletonAnimation* anim = skeleton.Get()) {
        // Animation events switch the interactable state partway through rising and burrowing; the
        // completion handler below moves the cycle on.
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent&) {
            if (isDead())
                return;
            if (e.AnimationName() == "troi_day")
                SetInteractable(true, true);
            else if (e.AnimationName() == "chui_xuong")
                SetInteractable(false, true);
        });
        Listen(anim->onComplete, [this](TrackEntry& e) {
            if (isDead())
                return;
            if (e.AnimationName() == "troi_day") {
                Attack();
                PlaySoundWalk();
            } else if (e.AnimationName() == "chui_xuong") {
                Idle();
            }
        });
    }
}

void STMonsterDirtSlime::Idle() {
    StopMove();
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
    // Each slide starts from rest. With the defaults, 4 gained per second and a limit of 5, full
    // speed takes 1.25 seconds.
    m_currentSpeed = 0;
    bodyState = State::Normal;
    m_moving = false;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "idle_vung_sinh", true);
    // Until the hero has set it off, Idle schedules nothing and the slime stays buried.
    if (m_active)
        StartCoroutine(IDelayRise());
}

Routine STMonsterDirtSlime::IDelayRise() {
    co_await Seconds(m_riseDelay);
    // Turning after the wait makes it rise facing away from the wall or ledge that ended the last
    // slide.
    UpdateDirection(-m_direction);
    Rise();
}

void STMonsterDirtSlime::PlayerInRange(const Ref<Collider2D>&) {
    if (isDead() || !startBehaviour || m_active)
        return;
    if (m_followPlayerOnActive)
        if (const STPlayerStats* hero = Player())
            UpdateDirection(transform().position().x > hero->transform().position().x ? -1 : 1);
    // Nothing clears this flag after Awake, so later entries are ignored and the cycle runs by
    // itself.
    m_active = true;
    Rise();
}

void STMonsterDirtSlime::Rise() {
    if (isDead())
        return;
    // FixedUpdate needs both this state and m_moving; with m_moving still false the slime stays
    // put while it rises.
    bodyState = State::Attacking;
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
    m_moving = false;
    PlayClip(m_audioRise);
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim || !anim->SetAnimation(0, "troi_day", false)) {
        // Without the rise animation nothing would bring it up: it is up now.
        SetInteractable(true, true);
        Attack();
    }
}

void STMonsterDirtSlime::Attack() {
    if (isDead())
        return;
    STMonsterBurrower::Attack();
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
    m_moving = true;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "move", true);
}

void STMonsterDirtSlime::FixedUpdate(float dt) {
    if (isDead() || !startBehaviour || !m_moving)
        return;
    if (!CheckGrounded() || bodyState != State::Attacking)
        return;
    // A step of 0.02 seconds adds 0.08 by default; from 4.96 the sum 5.04 is cut to 5.
    m_currentSpeed = std::min(m_maxMoveSpeed, m_currentSpeed + m_acceleration * dt);
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2(m_currentSpeed * float(m_direction), 0));
    // Tested after the velocity is set, so Shrink has the last word and zeroes it in the same
    // step.
    if (CheckWall() || CheckAbyss())
        Shrink();
}

void STMonsterDirtSlime::Shrink() {
    if (isDead())
        return;
    StopSoundWalk();
    bodyState = State::Normal;
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
    // Clearing this keeps FixedUpdate from calling Shrink again while the burrowing animation
    // plays.
    m_moving = false;
    PlayClip(m_audioShrink);
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim || !anim->SetAnimation(0, "chui_xuong", false)) {
        SetInteractable(false, true);
        Idle();
    }
}

void STMonsterDirtSlime::AttackComplete() {
    if (isDead())
        return;
    STMonsterBurrower::AttackComplete();
    Idle();
}

void STMonsterDirtSlime::Dead() {
    STMonsterBurrower::Dead();
    if (GameObject* range = StandingArea())
        Destroy(range);
}

void STMonsterDirtSlime::PauseBehaviour() {
    STMonsterBurrower::PauseBehaviour();
    Idle();
}
