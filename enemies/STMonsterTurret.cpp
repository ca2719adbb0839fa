/*
 * Shots come from a timer that advances only while m_canAttack is set. Entering the range sets
 * that flag and m_playerInRange; Update then aims, counts and calls Attack, which clears
 * m_canAttack and plays the animation. Events in that animation call Shoot, and its completion
 * calls AttackComplete, which copies m_playerInRange back into m_canAttack so that firing goes on
 * only if the hero is still inside.
 */
#include "enemies/STMonsterTurret.h"

#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemyShots.h"
#include "hero/STObjectDealDamage.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/Scene.h"

using namespace platform;

void STMonsterTurret::VisitFields(FieldVisitor& v) {
    STObjectMonster::VisitFields(v);
    v.Field("m_bodyDamage", m_bodyDamage);
    v.Field("m_bulletDamage", m_bulletDamage);
    v.Field("m_shotDuration", m_shotDuration);
    v.Field("m_bulletSpeed", m_bulletSpeed);
    v.Field("m_attackRange", m_attackRange);
    v.Field("m_attackAreaOffset", m_attackAreaOffset);
    v.Field("m_bodyDamageDealer", m_bodyDamageDealer);
    v.Field("m_attackRangeCollider", m_attackRangeCollider);
    v.Field("m_bullet", m_bullet);
    v.Field("m_audioAttack", m_audioAttack);
    v.Field("m_audioDead", m_audioDead);
}

void STMonsterTurret::Awake() {
    STObjectMonster::Awake();
    if (CircleCollider2D* range = m_attackRangeCollider.Get()) {
        range->SetRadius(m_attackRange);
        range->SetOffset(Vec2(m_attackAreaOffset.x, m_attackAreaOffset.y));
    }
    if (STObjectDealDamage* dealer = m_bodyDamageDealer.Get())
        dealer->UpdateDamage(m_bodyDamage);
    if (SkeletonAnimation* anim = skeleton.Get())
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent&) {
            // The event's own name is not looked at: an attack animation carrying three events
            // calls Shoot three times.
            if (e.AnimationName() == AttackAnimation())
                Shoot();
        });
}

void STMonsterTurret::Update(float dt) {
    if (isDead() || !m_canAttack || !startBehaviour)
        return;
    Aim();
    // The timer is kept when the hero leaves and resumes where it stopped.
    m_shotTimer += dt;
    if (m_shotTimer >= m_shotDuration) {
        // The overshoot is dropped: with a duration of 3, a timer that reaches 3.01 restarts from
        // 0, not from 0.01.
        m_shotTimer = 0;
        Attack();
    }
}

void STMonsterTurret::Attack() {
    STObjectMonster::Attack();
    m_canAttack = false;
    SkeletonAnimation* anim = skeleton.Get();
    TrackEntryHandle entry = anim ? anim->SetAnimation(0, AttackAnimation(), false) : TrackEntryHandle();
    TrackEntry* e = entry.Get();
    if (!e) {
        // Without the animation nothing would end the attack: fire once and end it now.
        Shoot();
        AttackComplete();
        return;
    }
    // The handler holds a Ref instead of a bare this, so it does nothing if the turret has gone
    // before the animation ends.
    Ref<STMonsterTurret> self(this);
    e->onComplete = [self](TrackEntry&) {
        if (STMonsterTurret* s = self.Get())
            s->AttackComplete();
    };
}

void STMonsterTurret::AttackComplete() {
    STObjectMonster::AttackComplete();
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "idle", true);
    m_canAttack = m_playerInRange;
}

void STMonsterTurret::PlayerInRange(const Ref<Collider2D>&) {
    m_canAttack = true;
    m_playerInRange = true;
}

void STMonsterTurret::PlayerOutRange(const Ref<Collider2D>&) {
    m_canAttack = false;
    m_playerInRange = false;
}

void STMonsterTurret::Fire(Vec3 at, Vec2 direction) {
    // A direction that is not finite would spoil both the rotation and the bullet's motion, so no
    // bullet is made.
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y))
        return;
    // The angle is measured from the left, so the picture is expected to point left when unturned:
    // direction (-1, 0) gives no turn and (1, 0) gives half a turn.
    const Quat turn = Quat::Euler(0, 0, Math::SignedAngle(Vec2(-1, 0), direction));
    // The attack sound is played only when a bullet was really fired.
    if (!EnemyShots::Fire(m_bullet, LevelRoot(), at, turn, direction, m_bulletSpeed, m_bulletDamage))
        return;
    if (!m_audioAttack.empty())
        SoundManager::PlaySound(m_audioAttack.address, false, false);
}

void STMonsterTurret::OnDeadFinish() {
    STObjectMonster::OnDeadFinish();
    if (!m_audioDead.empty())
        SoundManager::PlaySound(m_audioDead.address, false, false);
    Destroy(&gameObject());
}
