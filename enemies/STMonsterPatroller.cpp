/*
 * Switches the monster between patrolling and being ready for the hero. The follow area's messages
 * set m_lookAtPlayer, hits set m_hitting, and Resume picks the behaviour from m_lookAtPlayer
 * whenever a hit or a pause is over. While an attack or a hit is in progress, the follow messages
 * only record the flag, so the later Resume acts on its newest value.
 */
#include "enemies/STMonsterPatroller.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider2D.h"

using namespace platform;

STMonsterPatroller::STMonsterPatroller(const WalkForm& form) : STMonsterWalker(form) {}

void STMonsterPatroller::VisitFields(FieldVisitor& v) {
    STMonsterWalker::VisitFields(v);
    v.Field("m_bulletDamage", m_bulletDamage);
    v.Field("m_moveSpeed", m_moveSpeed);
    v.Field("m_attackDuration", m_attackDuration);
    v.Field("m_attackAreaSize", m_attackAreaSize);
    v.Field("m_followAreaSize", m_followAreaSize);
    v.Field("m_bullet", m_bullet);
    v.Field("m_shotPoint", m_shotPoint);
    v.Field("m_activeRange", m_activeRange);
    v.Field("m_followRange", m_followRange);
    v.Field("m_audioShoot", m_audioShoot);
}

void STMonsterPatroller::Awake() {
    STMonsterWalker::Awake();
    if (BoxCollider2D* area = m_activeRange.Get())
        area->SetSize(m_attackAreaSize);
    if (BoxCollider2D* area = m_followRange.Get())
        area->SetSize(m_followAreaSize);
}

void STMonsterPatroller::OnEnable() {
    SetAreasActive(true);
    // A standing monster, with speed 0, gets neither walk sound nor walk animation here.
    if (!Math::Approximately(m_moveSpeed, 0) && BodySimulated())
        Patrol();
}

void STMonsterPatroller::SetAreasActive(bool active) {
    for (BoxCollider2D* area : {m_activeRange.Get(), m_followRange.Get()})
        if (area)
            area->gameObject().SetActive(active);
}

bool STMonsterPatroller::StepActive() {
    if (isDead() || !startBehaviour)
        return false;
    // Done before the attack check, so the sound keeps up with the body during an attack too.
    if (GameObject* sound = m_soundWalk.Get())
        sound->transform().SetPosition(transform().position());
    return bodyState != State::Attacking;
}

void STMonsterPatroller::Loop(std::string_view animation) {
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, animation, true);
}

void STMonsterPatroller::Patrol() {
    PlaySoundWalk();
    Loop(PatrolAnimation());
}

void STMonsterPatroller::MoveDirectly() {
    if (Math::Approximately(m_moveSpeed, 0) || !m_isGrounded)
        return;
    // Turning comes before the speed is set, so the same step already moves away: at speed 3 and
    // direction 1, a wall gives -3.
    if (CheckWall() || CheckAbyss())
        UpdateDirection(-m_direction);
    SetVelocityX(m_moveSpeed * float(m_direction));
}

void STMonsterPatroller::Resume() {
    if (m_lookAtPlayer)
        ReadyAttack();
    else
        Patrol();
}

void STMonsterPatroller::FollowPlayer() {
    m_lookAtPlayer = true;
    if (bodyState != State::Attacking && !m_hitting)
        ReadyAttack();
}

void STMonsterPatroller::UnFollowPlayer() {
    m_lookAtPlayer = false;
    if (bodyState == State::Attacking || m_hitting)
        return;
    Patrol();
    // Applies the facing again, since a follower may have been turned to the hero while walking
    // the other way.
    UpdateDirection(m_direction);
}

void STMonsterPatroller::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    STMonsterWalker::OnHit(attackerInfor);
    m_hitting = true;
}

void STMonsterPatroller::OnResumeAfterHit() {
    m_hitting = false;
    // The flag is cleared even in mid-attack, but walking waits for the attack's end, as in
    // STMonsterLobber::AttackComplete.
    if (bodyState == State::Attacking)
        return;
    Resume();
}

void STMonsterPatroller::StartBehaviour() {
    STMonsterWalker::StartBehaviour();
    SetAreasActive(true);
    Resume();
}

void STMonsterPatroller::PauseBehaviour() {
    STMonsterWalker::PauseBehaviour();
    // With the areas inactive the hero is not detected during the pause; StartBehaviour switches
    // them on again before it resumes.
    SetAreasActive(false);
}
