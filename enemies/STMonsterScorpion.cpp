/*
 * Alternates between an attack and a defense stance on a timer, with at most one action in each.
 * FixedUpdate counts the timer and moves the body, while UpdateStance swaps which range collider
 * is live, so the hero's approach leads to an attack in one stance and a dodge in the other.
 * m_inAction stops the timer while an action plays, and OnAnimComplete releases it through Idle.
 * Each action also has its own cooldown, started when its last animation ends.
 */
#include "enemies/STMonsterScorpion.h"

#include <cmath>

#include "core/SoundManager.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;

namespace {
WalkForm ScorpionForm() {
    WalkForm f;
    f.guarded = false;
    f.velocity = WalkForm::Velocity::Flat;
    return f;
}
// Closer than this in x it keeps its facing.
constexpr float FACE_DISTANCE = 1;
} // namespace

STMonsterScorpion::STMonsterScorpion() : STMonsterLunger(ScorpionForm(), 30) {}

void STMonsterScorpion::VisitFields(FieldVisitor& v) {
    STMonsterLunger::VisitFields(v);
    v.Field("m_moveSpeed", m_moveSpeed);
    v.Field("m_defenseRangeSize", m_defenseRangeSize);
    v.Field("m_defenseRangeOffset", m_defenseRangeOffset);
    v.Field("m_stanceDuration", m_stanceDuration);
    v.Field("m_dodgeCooldown", m_dodgeCooldown);
    v.Field("m_dodgeForce", m_dodgeForce);
    v.Field("m_defenseRangeCollider", m_defenseRangeCollider);
    v.Field("m_audioDodge", m_audioDodge);
}

void STMonsterScorpion::Reflect(TypeBuilder<STMonsterScorpion>& t) {
    t.Method("PlayerDetect", &STMonsterScorpion::PlayerDetect)
        .Method("PlayerUndetect", &STMonsterScorpion::PlayerUndetect)
        .Method("PlayerInDefenseRange", &STMonsterScorpion::PlayerInDefenseRange);
}

void STMonsterScorpion::Awake() {
    STMonsterLunger::Awake();
    m_currentStance = Stance::Attack;
    UpdateStance(Stance::Attack);
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onComplete, [this](TrackEntry& e) { OnAnimComplete(e); });
        // The event marks the moment inside the animation at which IAttack starts; Attack itself
        // only stops the body and plays the animation.
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent& ev) {
            if (!isDead() && ev.name == "attack" && e.AnimationName() == "attack")
                StartCoroutine(IAttack());
        });
    }
}

void STMonsterScorpion::OnEnable() {
    if (BodySimulated())
        Idle();
}

void STMonsterScorpion::UpdateStance(Stance stance) {
    if (isDead())
        return;
    // A new stance earns a new action; Attack and Dodge both refuse while this is set.
    m_didStanceAction = false;
    m_currentStance = stance;
    const bool defense = stance == Stance::Defense;
    SetAreaActive(m_defenseRangeCollider.Get(), defense);
    SetAreaActive(m_attackRangeCollider.Get(), !defense);
    // Defense is held standing still. Back in the attack stance it walks only if the hero is still
    // detected.
    if (defense)
        Idle();
    else if (m_playerDetect)
        Follow();
}

void STMonsterScorpion::Idle() {
    if (isDead())
        return;
    m_moving = false;
    // Lets the stance timer run again, which is why the end of every action has to pass through
    // here.
    m_inAction = false;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "idle", true);
}

void STMonsterScorpion::Follow() {
    if (isDead())
        return;
    m_moving = true;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "walk", true);
}

bool STMonsterScorpion::CheckLedgeAhead() const {
    const Bounds2D b = CurrentBounds();
    const Rigidbody2D* body = myRigidbody.Get();
    // The side comes from the velocity, not the facing, because a dodge slides backwards. A body
    // at rest is tested on its left.
    const float side = body && body->velocity().x > 0 ? 1.f : -1.f;
    const Vec2 origin(b.center.x + m_bounds.extents.x * side, b.center.y);
    // The ray starts at mid height, so it needs half the body's height to reach the feet and the
    // margin to look below them: 1 plus 0.2 would reach 1.2 down.
    return !Physics2D::Raycast(origin, Vec2(0, -1), m_bounds.extents.y + m_form.ledgeMargin,
                               m_groundLayer.value);
}

void STMonsterScorpion::FixedUpdate(float dt) {
    // The stance timer runs while paused too.
    if (isDead())
        return;
    // Holding the timer during an action keeps a stance change from replacing its animation
    // halfway.
    if (!m_inAction) {
        m_stanceTimer += dt;
        if (m_stanceTimer >= m_stanceDuration) {
            m_stanceTimer = 0;
            UpdateStance(m_currentStance == Stance::Attack ? Stance::Defense : Stance::Attack);
        }
    }
    if (!CheckGrounded())
        return;
    const STPlayerStats* hero = Player();
    const float dx = hero ? hero->transform().position().x - transform().position().x : 0;
    Rigidbody2D* body = myRigidbody.Get();
    if (m_currentStance == Stance::Defense) {
        // When the hero is almost straight above or below, his side could change from step to
        // step; keeping the facing within this distance stops it flickering.
        if (m_playerDetect && std::fabs(dx) > FACE_DISTANCE)
            FaceHero();
    } else if (m_playerDetect && m_moving) {
        if (std::fabs(dx) > FACE_DISTANCE)
            FaceHero();
        // It walks the way it faces, so once close to the hero it goes on and may pass him before
        // it turns.
        if (body)
            body->SetVelocity(Vec2(m_moveSpeed * float(m_direction), 0));
    }
    // At an edge it stops rather than turning; this also ends a lunge or a dodge slide there.
    if (body && CheckLedgeAhead())
        body->SetVelocity(Vec2(0, 0));
}

void STMonsterScorpion::PlayerDetect() {
    if (isDead() || !startBehaviour || m_inAction)
        return;
    m_playerDetect = true;
    if (m_currentStance == Stance::Attack && !m_moving)
        Follow();
}

void STMonsterScorpion::PlayerUndetect() {
    if (isDead())
        return;
    m_playerDetect = false;
    // An action under way is left to finish; its last animation then calls Idle.
    if (!m_inAction)
        Idle();
}

void STMonsterScorpion::PlayerInRange(const Ref<Collider2D>&) {
    if (!isDead() && !m_inAction && startBehaviour && !m_attackIsCooldown)
        Attack();
}

void STMonsterScorpion::Attack() {
    // Even if the cooldown ends within the same stance, a second attack has to wait for the next
    // attack stance.
    if (isDead() || m_didStanceAction)
        return;
    STMonsterLunger::Attack();
    m_inAction = true;
    m_didStanceAction = true;
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2(0, 0));
    m_moving = false;
    m_attackIsCooldown = true;
    FaceHero();
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "attack", false);
}

void STMonsterScorpion::PlayerInDefenseRange() {
    if (isDead() || m_inAction || m_dodgeIsCooldown)
        return;
    Dodge();
}

void STMonsterScorpion::Dodge() {
    if (isDead() || m_didStanceAction)
        return;
    m_inAction = true;
    m_didStanceAction = true;
    m_dodgeIsCooldown = true;
    m_moving = false;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "dodge", false);
    // Pushes away from the side it faces: facing right with a force of 8 gives (-8, 0). In defense
    // FixedUpdate sets no walking speed, so the slide is not overwritten, only stopped at an edge.
    if (Rigidbody2D* body = myRigidbody.Get())
        body->AddForce(Vec2(m_dodgeForce * float(-m_direction), 0), ForceMode2D::Impulse);
    if (!m_audioDodge.empty())
        SoundManager::PlaySound(m_audioDodge.address, false, false);
}

void STMonsterScorpion::OnAnimComplete(TrackEntry& entry) {
    if (isDead())
        return;
    const std::string& name = entry.AnimationName();
    if (name == "attack") {
        StartCoroutine(IAttackCooldown());
        Idle();
    } else if (name == "dodge") {
        // The dodge has two parts, and only the end of the second starts the cooldown and clears
        // m_inAction. If the second never played, the stance timer would stay stopped.
        if (SkeletonAnimation* anim = skeleton.Get())
            anim->SetAnimation(0, "dodge_2", false);
    } else if (name == "dodge_2") {
        StartCoroutine(IDodgeCooldown());
        Idle();
    }
}

Routine STMonsterScorpion::IDodgeCooldown() {
    co_await Seconds(m_dodgeCooldown);
    m_dodgeIsCooldown = false;
}

void STMonsterScorpion::StartBehaviour() {
    STMonsterLunger::StartBehaviour();
    SetAreaActive(m_followRangeCollider.Get(), true);
}

void STMonsterScorpion::PauseBehaviour() {
    STMonsterLunger::PauseBehaviour();
    // The follow area is off while paused; StartBehaviour switches it on again.
    SetAreaActive(m_followRangeCollider.Get(), false);
}
