/*
 * Runs a dash and slash cycle as a small state machine on m_currentState. StartBehaviour schedules
 * the first dash, Update drives the body while the state is Move, and ReachPlayer turns the dash
 * into a slash. The attack animation then calls back: its events deal the damage through Strike,
 * and its completion picks either another dash or the rest in IRefreshSkill, which schedules the
 * next cycle. m_firstSkillCounter carries the number of slashes across these steps.
 */
#include "enemies/STMonsterSoulScarecrow.h"

#include <cmath>

#include "core/SoundManager.h"
#include "hero/STGameController.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonGhostRenderer.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

using namespace platform;

void STMonsterSoulScarecrow::VisitFields(FieldVisitor& v) {
    STObjectMonster::VisitFields(v);
    v.Field("m_moveSpeed", m_moveSpeed);
    v.Field("m_scytheDamage", m_scytheDamage);
    v.Field("m_bodyDamage", m_bodyDamage);
    v.Field("m_idleTime", m_idleTime);
    v.Field("m_detectArea", m_detectArea);
    v.Field("m_attackArea", m_attackArea);
    v.Field("m_playerLayer", m_playerLayer);
    v.Field("m_skeletonGhost", m_skeletonGhost);
    v.Field("m_activeObject", m_activeObject);
    v.Field("m_audioCut", m_audioCut);
}

void STMonsterSoulScarecrow::Awake() {
    STObjectMonster::Awake();
    m_bodyChild = gameObject().FindChild("body");
    if (GameObject* body = m_bodyChild.Get())
        if (auto* dealer = body->GetComponent<STObjectDealDamage>())
            dealer->UpdateDamage(m_bodyDamage);
}

void STMonsterSoulScarecrow::OnEnable() {
    // The listeners below must be added once only: a second enable would subscribe them again, and
    // each slash event would then strike twice.
    if (m_enabledOnce)
        return;
    m_enabledOnce = true;
    m_baseScale = Vec2(1, 1);
    m_direction = 1;
    Trail(false);
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim)
        return;
    Listen(anim->onComplete, [this](TrackEntry& e) {
        if (!isDead() && e.AnimationName() == ANIM_ATTACK)
            OnAttackComplete();
    });
    // Every event of the slash, whatever its name, is a strike.
    Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent&) {
        if (!isDead() && e.AnimationName() == ANIM_ATTACK)
            Strike();
    });
}

void STMonsterSoulScarecrow::Trail(bool on, float interval) {
    if (SkeletonGhostRenderer* ghost = m_skeletonGhost.Get()) {
        ghost->spawnInterval = interval;
        ghost->SetGhosting(on);
    }
}

void STMonsterSoulScarecrow::SetDetectActive(bool on) {
    if (Collider2D* area = m_detectArea.Get())
        area->gameObject().SetActive(on);
}

void STMonsterSoulScarecrow::LookAtPlayer() {
    const STPlayerStats* hero = Player();
    if (!hero)
        return;
    // A hero at exactly the same x counts as being on the right. The sign goes into the x scale,
    // so the art and the child objects mirror together with m_direction.
    m_direction = transform().position().x > hero->transform().position().x ? -1 : 1;
    transform().SetLocalScale(Vec3(m_baseScale.x * float(m_direction), m_baseScale.y, 1));
}

void STMonsterSoulScarecrow::StopMove() {
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
    m_currentState = BodyState::Idle;
}

void STMonsterSoulScarecrow::StartBehaviour() {
    STObjectMonster::StartBehaviour();
    m_started = true;
    LookAtPlayer();
    m_currentState = BodyState::Idle;
    StartCoroutine(ScheduleFirstSkill());
    if (GameObject* once = m_activeObject.Get())
        Destroy(once);
}

Routine STMonsterSoulScarecrow::ScheduleFirstSkill() {
    // The count restarts before the one-frame wait, so the coming dash opens a full cycle of
    // SLASHES_PER_CYCLE slashes.
    m_firstSkillCounter = 0;
    co_await NextFrame();
    Move(ANIM_DASH);
}

void STMonsterSoulScarecrow::Move(const char* animMove) {
    // Only a dash already under way is refused. The Attack state must pass, because
    // OnAttackComplete and the end of the rest both call this while the state is still Attack.
    if (m_currentState == BodyState::Move || isDead())
        return;
    m_currentState = BodyState::Move;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, animMove, true);
    SetDetectActive(true);
    Trail(true, TRAIL_DASH);
}

void STMonsterSoulScarecrow::Update(float) {
    if (isDead() || m_currentState != BodyState::Move)
        return;
    Rigidbody2D* body = myRigidbody.Get();
    const STPlayerStats* hero = Player();
    // Within one unit of the hero the facing is kept, so it runs on past him instead of flipping
    // every frame around his position. At 5 with the hero at 5.4 it keeps its direction; at 6.5 it
    // turns back. With no hero it runs on the way it last faced.
    if (hero && body && std::fabs(body->position().x - hero->transform().position().x) > 1)
        LookAtPlayer();
    if (body && std::isfinite(m_moveSpeed))
        body->SetVelocity(Vec2(m_moveSpeed * float(m_direction), 0));
}

void STMonsterSoulScarecrow::ReachPlayer() {
    // A slash or a rest in progress ignores the hero, since both hold the Attack state, and so
    // does a scarecrow that has not been started.
    if (m_currentState == BodyState::Attack || isDead() || !m_started)
        return;
    FirstSkill();
}

void STMonsterSoulScarecrow::FirstSkill() {
    // StopMove leaves the state at Idle, so Attack has to be set after it; in the other order
    // ReachPlayer could start a second slash during this one.
    StopMove();
    m_currentState = BodyState::Attack;
    ++m_firstSkillCounter;
    SkeletonAnimation* anim = skeleton.Get();
    Trail(true, TRAIL_SLASH);
    if (!anim || !anim->SetAnimation(0, ANIM_ATTACK, false)) {
        // Without the slash nothing would end it: one strike, and it is over.
        Strike();
        OnAttackComplete();
    }
}

void STMonsterSoulScarecrow::Strike() {
    Trail(true, TRAIL_SLASH);
    if (!m_audioCut.empty())
        SoundManager::PlaySound(m_audioCut.address, false, false);
    Collider2D* area = m_attackArea.Get();
    if (!area)
        return;
    ContactFilter2D filter = ContactFilter2D::FromMask(m_playerLayer.value);
    // Trigger colliders count as well, so a hero whose hit box is a trigger is still found.
    filter.useTriggers = true;
    std::vector<Collider2D*> touching;
    Physics2D::OverlapCollider(*area, filter, touching);
    for (Collider2D* c : touching) {
        if (!c || !c->gameObject().CompareTag("Player"))
            continue;
        // The hero's immunity after the first makes the strike's other colliders harmless.
        auto info = std::make_shared<DamageDealerInfo>();
        info->damage = m_scytheDamage;
        info->attacker = &transform();
        STGameController::HitPlayer(info);
    }
}

void STMonsterSoulScarecrow::OnAttackComplete() {
    SetDetectActive(false);
    Trail(false);
    // The first slash makes the count 1, which leads to another dash; the second makes it 2 and
    // leads to the rest.
    if (m_firstSkillCounter >= SLASHES_PER_CYCLE)
        StartCoroutine(IRefreshSkill());
    else
        Move(ANIM_DASH);
}

Routine STMonsterSoulScarecrow::IRefreshSkill() {
    StopMove();
    LookAtPlayer();
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, ANIM_IDLE, true);
    m_currentState = BodyState::Attack; // the detect area is ignored while it stands
    co_await Seconds(m_idleTime);
    StartCoroutine(ScheduleFirstSkill());
}

void STMonsterSoulScarecrow::Dead() {
    // Ends a rest or a scheduled dash that is still waiting, so that it cannot resume on a dead
    // body.
    StopAllCoroutines();
    STObjectMonster::Dead();
    StopMove();
    Trail(false);
    SetDetectActive(false);
    if (GameObject* body = m_bodyChild.Get())
        body->SetActive(false);
}

void STMonsterSoulScarecrow::OnDeadFinish() {
    StopMove();
    STObjectMonster::OnDeadFinish();
    Destroy(&gameObject());
}
