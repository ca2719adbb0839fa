/*
 * A looping walk and a one-off attack take turns through m_moving: Move sets it and FixedUpdate
 * then drives the body, while Attack clears it and stops the body. The attack animation drives the
 * rest: its "attack" event starts IAttack, and its completion starts the cooldown and calls Move
 * again. Detection during an attack is only recorded in m_playerDetect, and the completion handler
 * reads that record to choose between chasing and walking.
 */
#include "enemies/STMonsterThornspike.h"

#include <cmath>

#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;

namespace {
WalkForm ThornspikeForm() {
    WalkForm f;
    f.wallRayDropY = 1;
    f.guarded = false;
    // FixedUpdate below writes a zero vertical speed itself and does not read this setting, so a
    // change here alone leaves its walk as it is.
    f.velocity = WalkForm::Velocity::Flat;
    return f;
}
// Closer than this in x the chasing thornspike keeps its direction.
constexpr float FACE_DISTANCE = 1;
} // namespace

STMonsterThornspike::STMonsterThornspike() : STMonsterLunger(ThornspikeForm(), 10) {}

void STMonsterThornspike::VisitFields(FieldVisitor& v) {
    STMonsterLunger::VisitFields(v);
    v.Field("m_walkSpeed", m_walkSpeed);
    v.Field("m_runSpeed", m_runSpeed);
}

void STMonsterThornspike::Reflect(TypeBuilder<STMonsterThornspike>& t) {
    t.Method("PlayerDetect", &STMonsterThornspike::PlayerDetect)
        .Method("PlayerUndetect", &STMonsterThornspike::PlayerUndetect);
}

void STMonsterThornspike::Awake() {
    STMonsterLunger::Awake();
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent& ev) {
            if (!isDead() && ev.name == "attack" && e.AnimationName() == ANIM_ATTACK)
                StartCoroutine(IAttack());
        });
        Listen(anim->onComplete, [this](TrackEntry& e) {
            if (isDead() || e.AnimationName() != ANIM_ATTACK)
                return;
            StartCoroutine(IAttackCooldown());
            Move(m_playerDetect);
        });
    }
}

void STMonsterThornspike::SetFollowAreaActive(bool active) {
    SetAreaActive(m_followRangeCollider.Get(), active);
}

void STMonsterThornspike::OnEnable() {
    SetFollowAreaActive(true);
    // Only the first enabling starts the walk; a later one reactivates the follow area and leaves
    // the movement state as it was.
    if (!m_enabledOnce && BodySimulated())
        Move(false);
    m_enabledOnce = true;
}

void STMonsterThornspike::OnDisable() {
    SetFollowAreaActive(false);
}

void STMonsterThornspike::Move(bool follow) {
    if (isDead())
        return;
    m_moving = true;
    m_follow = follow;
    // PlayerInRange refuses to attack while the state is Attacking, so this reset is part of what
    // allows the next attack.
    bodyState = State::Normal;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, ANIM_IDLE, true);
    // The old sound has to go first, because PlaySoundWalk returns early while one is held. The
    // restart also places the sound at the monster's current position.
    StopSoundWalk();
    PlaySoundWalk();
}

void STMonsterThornspike::FixedUpdate(float) {
    if (isDead() || !startBehaviour || !m_moving)
        return;
    if (!CheckGrounded())
        return;
    float speed = m_walkSpeed;
    if (m_follow) {
        speed = m_runSpeed;
        if (const STPlayerStats* hero = Player()) {
            const float dx = hero->transform().position().x - transform().position().x;
            // With the hero 3 metres to the right dx is 3 and the direction becomes 1; at -0.4 it
            // stays as it is, which stops the monster flipping on every step as it passes him.
            if (std::fabs(dx) > FACE_DISTANCE)
                UpdateDirection(dx > 0 ? 1 : -1);
        }
    }
    if (Rigidbody2D* body = myRigidbody.Get()) {
        const Vec2 v(speed * float(m_direction), 0);
        if (std::isfinite(v.x))
            body->SetVelocity(v);
    }
    // The check comes after the velocity is set, so a turn made here reaches the body on the next
    // step.
    if (CheckWall() || CheckAbyss())
        UpdateDirection(-m_direction);
}

void STMonsterThornspike::PlayerDetect() {
    if (isDead() || !startBehaviour)
        return;
    m_playerDetect = true;
    if (bodyState != State::Attacking)
        Move(true);
}

void STMonsterThornspike::PlayerUndetect() {
    // Unlike PlayerDetect this does not ask for startBehaviour, so the hero's leaving is recorded
    // even while the behaviour is off.
    if (isDead())
        return;
    m_playerDetect = false;
    if (bodyState != State::Attacking)
        Move(false);
}

void STMonsterThornspike::PlayerInRange(const Ref<Collider2D>&) {
    if (!isDead() && bodyState != State::Attacking && startBehaviour && !m_attackIsCooldown)
        Attack();
}

void STMonsterThornspike::Attack() {
    if (isDead())
        return;
    STMonsterLunger::Attack();
    FaceHero();
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, ANIM_ATTACK, false);
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2(0, 0));
    // From here until the next Move, FixedUpdate leaves the velocity alone and cannot overwrite
    // the motion of the attack.
    m_moving = false;
    // Set at the start of the attack, so PlayerInRange still refuses a new one after Move has put
    // the state back to Normal.
    m_attackIsCooldown = true;
}

void STMonsterThornspike::StartBehaviour() {
    STMonsterLunger::StartBehaviour();
    Move(false);
    SetFollowAreaActive(true);
}

void STMonsterThornspike::PauseBehaviour() {
    STMonsterLunger::PauseBehaviour();
    SetFollowAreaActive(false);
}
