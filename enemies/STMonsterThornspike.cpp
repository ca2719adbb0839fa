#include "enemies/STMonsterThornspike.h"

#include <cmath>

#include "core/SoundManager.h"
#include "hero/STObjectDealDamage.h"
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
    f.velocity = WalkForm::Velocity::Flat;
    return f;
}
// Closer than this in x the chasing thornspike keeps its direction.
constexpr float FACE_DISTANCE = 1;
} // namespace

STMonsterThornspike::STMonsterThornspike() : STMonsterWalker(ThornspikeForm()) {}

void STMonsterThornspike::VisitFields(FieldVisitor& v) {
    STMonsterWalker::VisitFields(v);
    v.Field("m_walkSpeed", m_walkSpeed);
    v.Field("m_runSpeed", m_runSpeed);
    v.Field("m_followRangeSize", m_followRangeSize);
    v.Field("m_followRangeOffset", m_followRangeOffset);
    v.Field("m_attackRangeSize", m_attackRangeSize);
    v.Field("m_attackRangeOffset", m_attackRangeOffset);
    v.Field("m_attackDamage", m_attackDamage);
    v.Field("m_attackForwardMomentum", m_attackForwardMomentum);
    v.Field("m_attackColliderDuration", m_attackColliderDuration);
    v.Field("m_attackCooldown", m_attackCooldown);
    v.Field("m_followRangeCollider", m_followRangeCollider);
    v.Field("m_attackRangeCollider", m_attackRangeCollider);
    v.Field("m_attack", m_attack);
    v.Field("m_audioAttack", m_audioAttack);
}

void STMonsterThornspike::Reflect(TypeBuilder<STMonsterThornspike>& t) {
    t.Method("PlayerDetect", &STMonsterThornspike::PlayerDetect)
        .Method("PlayerUndetect", &STMonsterThornspike::PlayerUndetect);
}

void STMonsterThornspike::Awake() {
    STMonsterWalker::Awake();
    if (BoxCollider2D* area = m_followRangeCollider.Get()) {
        area->SetSize(m_followRangeSize);
        area->SetOffset(m_followRangeOffset);
    }
    if (GameObject* hitBox = m_attack.Get())
        if (auto* dealer = hitBox->GetComponent<STObjectDealDamage>())
            dealer->UpdateDamage(m_attackDamage);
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
    if (BoxCollider2D* area = m_followRangeCollider.Get())
        area->gameObject().SetActive(active);
}

void STMonsterThornspike::OnEnable() {
    SetFollowAreaActive(true);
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
    bodyState = State::Normal;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, ANIM_IDLE, true);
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
            if (std::fabs(dx) > FACE_DISTANCE)
                UpdateDirection(dx > 0 ? 1 : -1);
        }
    }
    if (Rigidbody2D* body = myRigidbody.Get()) {
        const Vec2 v(speed * float(m_direction), 0);
        if (std::isfinite(v.x))
            body->SetVelocity(v);
    }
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
    STMonsterWalker::Attack();
    if (const STPlayerStats* hero = Player())
        UpdateDirection(transform().position().x > hero->transform().position().x ? -1 : 1);
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, ANIM_ATTACK, false);
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2(0, 0));
    m_moving = false;
    m_attackIsCooldown = true;
}

Routine STMonsterThornspike::IAttack() {
    if (!m_audioAttack.empty())
        SoundManager::PlaySound(m_audioAttack.address, false, false);
    if (GameObject* hitBox = m_attack.Get())
        hitBox->SetActive(true);
    if (Rigidbody2D* body = myRigidbody.Get())
        body->AddForce(Vec2(m_attackForwardMomentum * float(m_direction), 0), ForceMode2D::Impulse);
    co_await Seconds(m_attackColliderDuration);
    if (GameObject* hitBox = m_attack.Get())
        hitBox->SetActive(false);
}

Routine STMonsterThornspike::IAttackCooldown() {
    co_await Seconds(m_attackCooldown);
    m_attackIsCooldown = false;
}

void STMonsterThornspike::Dead() {
    // Its routines run on: a lunge in progress still closes its hit box.
    STObjectMonster::Dead();
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2(0, 0));
    if (GameObject* b = m_body.Get())
        b->SetActive(false);
    if (!m_audioDead.empty())
        SoundManager::PlaySound(m_audioDead.address, false, false);
    StopSoundWalk();
}

void STMonsterThornspike::StartBehaviour() {
    STMonsterWalker::StartBehaviour();
    Move(false);
    SetFollowAreaActive(true);
}

void STMonsterThornspike::PauseBehaviour() {
    STMonsterWalker::PauseBehaviour();
    SetFollowAreaActive(false);
}
