#include "enemies/STMonsterBonePig.h"

#include "core/SoundManager.h"
#include "hero/STPlayerStats.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;

namespace {
WalkForm PigForm() {
    WalkForm f;
    f.guarded = false;
    f.velocity = WalkForm::Velocity::Flat;
    return f;
}
} // namespace

STMonsterBonePig::STMonsterBonePig() : STMonsterWalker(PigForm()) {}

void STMonsterBonePig::VisitFields(FieldVisitor& v) {
    STMonsterWalker::VisitFields(v);
    v.Field("m_walkSpeed", m_walkSpeed);
    v.Field("m_runSpeed", m_runSpeed);
    v.Field("m_activeRangeSize", m_activeRangeSize);
    v.Field("m_activeRangeOffset", m_activeRangeOffset);
    v.Field("m_shakeCameraDistance", m_shakeCameraDistance);
    v.Field("m_activeRangeCollider", m_activeRangeCollider);
    v.Field("m_audioRun", m_audioRun);
    v.Field("m_audioHitWall", m_audioHitWall);
}

void STMonsterBonePig::Awake() {
    STMonsterWalker::Awake();
    if (BoxCollider2D* range = m_activeRangeCollider.Get()) {
        range->SetSize(m_activeRangeSize);
        range->SetOffset(m_activeRangeOffset);
    }
    if (SkeletonAnimation* anim = skeleton.Get())
        Listen(anim->onComplete, [this](TrackEntry& e) { OnAnimComplete(e); });
}

void STMonsterBonePig::OnEnable() {
    Patrol();
}

void STMonsterBonePig::SetRangeActive(bool active) {
    if (BoxCollider2D* range = m_activeRangeCollider.Get())
        range->gameObject().SetActive(active);
}

void STMonsterBonePig::SwitchMoveSound(const AssetRef& clip) {
    StopSoundWalk();
    const AssetRef walk = m_audioWalk;
    m_audioWalk = clip;
    PlaySoundWalk();
    m_audioWalk = walk;
}

void STMonsterBonePig::Patrol() {
    m_moving = true;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, ANIM_WALK, true);
    SwitchMoveSound(m_audioWalk);
}

void STMonsterBonePig::FixedUpdate(float) {
    if (isDead() || !startBehaviour || !m_moving)
        return;
    if (!CheckGrounded())
        return;
    if (bodyState != State::Attacking) {
        // The turn shows from the next step.
        if (Rigidbody2D* body = myRigidbody.Get())
            body->SetVelocity(Vec2(m_walkSpeed * float(m_direction), 0));
        if (CheckWall() || CheckAbyss())
            UpdateDirection(-m_direction);
        return;
    }
    // The charge tests no ledge: it runs off one.
    Rigidbody2D* body = myRigidbody.Get();
    if (body)
        body->SetVelocity(Vec2(m_runSpeed * float(m_direction), 0));
    if (!CheckWall())
        return;
    if (body)
        body->SetVelocity(Vec2(0, 0));
    m_moving = false;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, ANIM_HIT, false);
    if (!m_audioHitWall.empty())
        SoundManager::PlaySound(m_audioHitWall.address, false, false);
    const STPlayerStats* hero = Player();
    if (hero && (hero->transform().position() - transform().position()).Magnitude() <= m_shakeCameraDistance)
        GameController::ShakeCamera();
}

void STMonsterBonePig::Attack() {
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
}

void STMonsterBonePig::OnAnimComplete(TrackEntry& entry) {
    if (isDead())
        return;
    const std::string& name = entry.AnimationName();
    if (name == ANIM_ATTACK) {
        m_moving = true;
        if (SkeletonAnimation* anim = skeleton.Get())
            anim->SetAnimation(0, ANIM_RUN, true);
        SwitchMoveSound(m_audioRun);
    } else if (name == ANIM_HIT) {
        AttackComplete();
    }
}

void STMonsterBonePig::AttackComplete() {
    if (isDead())
        return;
    STMonsterWalker::AttackComplete();
    if (m_playerInRange)
        Attack();
    else
        Patrol();
}

void STMonsterBonePig::PlayerInRange(const Ref<Collider2D>&) {
    if (isDead())
        return;
    m_playerInRange = true;
    if (bodyState != State::Attacking)
        Attack();
}

void STMonsterBonePig::PlayerOutRange(const Ref<Collider2D>&) {
    if (!isDead())
        m_playerInRange = false;
}

void STMonsterBonePig::StartBehaviour() {
    STMonsterWalker::StartBehaviour();
    SetRangeActive(true);
    Patrol();
}

void STMonsterBonePig::PauseBehaviour() {
    STMonsterWalker::PauseBehaviour();
    SetRangeActive(false);
}
