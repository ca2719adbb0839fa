/*
 * Alternates patrolling with volleys. FixedUpdate starts an attack as soon as m_attackCD is clear;
 * the attack animation then drives the rest through the listeners set in Awake, its events firing
 * volleys and its completion starting the next cooldown. m_attackCD, raised in Attack and cleared
 * in IAttackCooldown, ties the physics step to the coroutines. If the animation cannot be played,
 * Attack fires the volley and ends the attack itself, in that order.
 */
#include "enemies/STMonsterPipo.h"

#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "enemies/STEnemyBullet.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"

using namespace platform;

STMonsterPipo::STMonsterPipo() : STMonsterPatroller(WalkForm::Shooter()) {}

void STMonsterPipo::VisitFields(FieldVisitor& v) {
    STMonsterPatroller::VisitFields(v);
    v.Field("m_numberOfBullet", m_numberOfBullet);
    v.Field("m_bulletSpeed", m_bulletSpeed);
    v.Field("m_shootAngle", m_shootAngle);
}

void STMonsterPipo::Awake() {
    STMonsterPatroller::Awake();
    StartCoroutine(IAttackCooldown());
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onComplete, [this](TrackEntry& e) {
            // The name test keeps the end of other animations, such as the run, from counting as
            // the end of an attack.
            if (!isDead() && e.AnimationName() == ANIM_ATTACK)
                AttackComplete();
        });
        // Every event of the attack, whatever its name, fires one volley.
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent&) {
            if (!isDead() && e.AnimationName() == ANIM_ATTACK)
                ShootBullet();
        });
    }
}

Routine STMonsterPipo::IAttackCooldown() {
    co_await Seconds(m_attackDuration);
    m_attackCD = false;
}

void STMonsterPipo::FixedUpdate(float) {
    if (!StepActive())
        return;
    // Attack raises m_attackCD, so this branch is taken once per expired cooldown. It comes before
    // the ground test, so an attack can also begin in the air.
    if (!m_attackCD) {
        StopMove();
        Attack();
        return;
    }
    if (CheckGrounded())
        MoveDirectly();
}

void STMonsterPipo::ReadyAttack() {
    StopMove();
    if (const STPlayerStats* hero = Player())
        UpdateDirection(hero->transform().position().x > transform().position().x ? 1 : -1);
    Patrol();
}

void STMonsterPipo::Attack() {
    STMonsterPatroller::Attack();
    m_attackCD = true;
    StopMove();
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim || !anim->SetAnimation(0, ANIM_ATTACK, false)) {
        // Without the animation nothing would end the attack: one volley, and it is over.
        ShootBullet();
        AttackComplete();
    }
}

void STMonsterPipo::ShootBullet() {
    if (!m_audioShoot.empty())
        SoundManager::PlaySound(m_audioShoot.address, false, false);
    const Vec3 at = m_shotPoint ? m_shotPoint->position() : transform().position();
    GameObject* root = &gameObject().root();
    for (int i = 0; i < m_numberOfBullet; ++i) {
        // The fan is split evenly about straight up: 45 gives angles from -22.5 to 22.5. Each
        // projectile draws its own angle, so two may fly nearly alike.
        const float angle = Random::RangeFloat(-m_shootAngle / 2, m_shootAngle / 2);
        GameObject* bullet = EnemySpawn::At(m_bullet, root, at, Quat());
        if (!bullet)
            continue;
        // The damage goes on this projectile only; the template stays as authored.
        if (auto* dealer = bullet->GetComponentInChildren<STObjectDealDamage>(true))
            dealer->UpdateDamage(m_bulletDamage);
        // The up vector has length 1, so the impulse is as long as m_bulletSpeed; at 15, a body of
        // mass 3 leaves at a speed of 5.
        const Vec2 impulse = Math::Rotate(Vec2(0, 1), angle) * m_bulletSpeed;
        if (Rigidbody2D* body = bullet->GetComponent<Rigidbody2D>();
            body && std::isfinite(impulse.x) && std::isfinite(impulse.y))
            body->AddForce(impulse, ForceMode2D::Impulse);
        if (auto* flight = bullet->GetComponent<STEnemyBullet>())
            flight->Init(Vec2(), 0, false);
    }
}

void STMonsterPipo::AttackComplete() {
    STMonsterPatroller::AttackComplete();
    m_hitting = false;
    StartCoroutine(IAttackCooldown());
    Patrol();
}

void STMonsterPipo::StartBehaviour() {
    STMonsterPatroller::StartBehaviour();
    StartCoroutine(IAttackCooldown());
}
