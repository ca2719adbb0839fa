/*
 * Holds the decisions shared by the charging monsters. The range callbacks keep `m_playerInRange`
 * up to date, an entry starts `Attack()` unless one is running, and `AttackComplete()` reads the
 * flag to choose between another attack and `Rest()`. Derived kinds supply the movement and must
 * call `AttackComplete()` themselves, or the cycle stops.
 */
#include "enemies/STMonsterCharger.h"

#include "core/SoundManager.h"
#include "hero/STPlayerStats.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"

using namespace platform;

void STMonsterCharger::VisitFields(FieldVisitor& v) {
    STMonsterWalker::VisitFields(v);
    v.Field("m_runSpeed", m_runSpeed);
    v.Field("m_activeRangeSize", m_activeRangeSize);
    v.Field("m_activeRangeOffset", m_activeRangeOffset);
    v.Field("m_shakeCameraDistance", m_shakeCameraDistance);
    v.Field("m_activeRangeCollider", m_activeRangeCollider);
    v.Field("m_audioRun", m_audioRun);
    v.Field("m_audioHitWall", m_audioHitWall);
}

void STMonsterCharger::Awake() {
    STMonsterWalker::Awake();
    ShapeArea(m_activeRangeCollider.Get(), m_activeRangeSize, m_activeRangeOffset);
    if (SkeletonAnimation* anim = skeleton.Get())
        Listen(anim->onComplete, [this](TrackEntry& e) {
            // Animations that end after death must not start a new step of the cycle.
            if (!isDead())
                OnAnimComplete(e);
        });
}

void STMonsterCharger::SetRangeActive(bool active) {
    if (BoxCollider2D* range = m_activeRangeCollider.Get())
        range->gameObject().SetActive(active);
}

void STMonsterCharger::Loop(std::string_view animation, bool loop) {
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, animation, loop);
}

void STMonsterCharger::SwitchMoveSound(const AssetRef& clip) {
    StopSoundWalk();
    // `m_audioWalk` is lent to `PlaySoundWalk()` for one call. The copy puts the walking clip back
    // afterwards, so the next patrol does not start with the run sound.
    const AssetRef walk = m_audioWalk;
    m_audioWalk = clip;
    PlaySoundWalk();
    m_audioWalk = walk;
}

void STMonsterCharger::WallCrash() {
    if (!m_audioHitWall.empty())
        SoundManager::PlaySound(m_audioHitWall.address, false, false);
    const STPlayerStats* hero = Player();
    // The limit itself counts: at the default 10, a hero exactly 10 away still gets the shake.
    // Without a hero there is none.
    if (hero && Vec3::Distance(hero->transform().position(), transform().position()) <= m_shakeCameraDistance)
        GameController::ShakeCamera();
}

void STMonsterCharger::AttackComplete() {
    if (isDead())
        return;
    STMonsterWalker::AttackComplete();
    if (m_playerInRange)
        Attack();
    else
        Rest();
}

void STMonsterCharger::PlayerInRange(const Ref<Collider2D>&) {
    if (isDead() || !CanDetect())
        return;
    m_playerInRange = true;
    // An entry during a charge is only recorded; `AttackComplete()` acts on it later.
    if (bodyState != State::Attacking)
        Attack();
}

void STMonsterCharger::PlayerOutRange(const Ref<Collider2D>&) {
    // Leaving does not break off a running charge; it only makes the next choice `Rest()`.
    if (!isDead())
        m_playerInRange = false;
}

void STMonsterCharger::StartBehaviour() {
    STMonsterWalker::StartBehaviour();
    SetRangeActive(true);
    Rest();
}

void STMonsterCharger::PauseBehaviour() {
    STMonsterWalker::PauseBehaviour();
    SetRangeActive(false);
}
