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

namespace {
WalkForm PipoForm() {
    WalkForm f;
    f.ledgeMargin = 1.0f;
    f.guarded = true;
    f.mirrorsBar = false;
    return f;
}
} // namespace

STMonsterPipo::STMonsterPipo() : STMonsterWalker(PipoForm()) {}

void STMonsterPipo::VisitFields(FieldVisitor& v) {
    STMonsterWalker::VisitFields(v);
    v.Field("m_bulletDamage", m_bulletDamage);
    v.Field("m_numberOfBullet", m_numberOfBullet);
    v.Field("m_bulletSpeed", m_bulletSpeed);
    v.Field("m_shootAngle", m_shootAngle);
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

void STMonsterPipo::Reflect(TypeBuilder<STMonsterPipo>& t) {
    t.Method("FollowPlayer", &STMonsterPipo::FollowPlayer)
        .Method("UnFollowPlayer", &STMonsterPipo::UnFollowPlayer);
}

void STMonsterPipo::Awake() {
    STMonsterWalker::Awake();
    if (BoxCollider2D* area = m_activeRange.Get())
        area->SetSize(m_attackAreaSize);
    if (BoxCollider2D* area = m_followRange.Get())
        area->SetSize(m_followAreaSize);
    StartCoroutine(IAttackCooldown());
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onComplete, [this](TrackEntry& e) {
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

void STMonsterPipo::OnEnable() {
    SetAreasActive(true);
    if (!Math::Approximately(m_moveSpeed, 0) && BodySimulated())
        Patrol();
}

void STMonsterPipo::SetAreasActive(bool active) {
    for (BoxCollider2D* area : {m_activeRange.Get(), m_followRange.Get()})
        if (area)
            area->gameObject().SetActive(active);
}

Routine STMonsterPipo::IAttackCooldown() {
    co_await Seconds(m_attackDuration);
    m_attackCD = false;
}

void STMonsterPipo::FixedUpdate(float) {
    if (isDead() || !startBehaviour)
        return;
    if (GameObject* sound = m_soundWalk.Get())
        sound->transform().SetPosition(transform().position());
    if (bodyState == State::Attacking)
        return;
    if (!m_attackCD) {
        StopMove();
        Attack();
        return;
    }
    if (CheckGrounded())
        MoveDirectly();
}

void STMonsterPipo::MoveDirectly() {
    if (Math::Approximately(m_moveSpeed, 0) || !m_isGrounded)
        return;
    if (CheckWall() || CheckAbyss())
        UpdateDirection(-m_direction);
    SetVelocityX(m_moveSpeed * float(m_direction));
}

void STMonsterPipo::Patrol() {
    PlaySoundWalk();
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, ANIM_RUN, true);
}

void STMonsterPipo::ReadyAttack() {
    StopMove();
    if (const STPlayerStats* hero = Player())
        UpdateDirection(hero->transform().position().x > transform().position().x ? 1 : -1);
    Patrol();
}

void STMonsterPipo::FollowPlayer() {
    m_lookAtPlayer = true;
    if (bodyState != State::Attacking && !m_hitting)
        ReadyAttack();
}

void STMonsterPipo::UnFollowPlayer() {
    m_lookAtPlayer = false;
    if (bodyState == State::Attacking || m_hitting)
        return;
    Patrol();
    UpdateDirection(m_direction);
}

void STMonsterPipo::Attack() {
    STMonsterWalker::Attack();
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
        const float angle = Random::RangeFloat(-m_shootAngle / 2, m_shootAngle / 2);
        GameObject* bullet = EnemySpawn::At(m_bullet, root, at, Quat());
        if (!bullet)
            continue;
        // The damage goes on this projectile only; the template stays as authored.
        if (auto* dealer = bullet->GetComponentInChildren<STObjectDealDamage>(true))
            dealer->UpdateDamage(m_bulletDamage);
        const Vec2 impulse = Math::Rotate(Vec2(0, 1), angle) * m_bulletSpeed;
        if (Rigidbody2D* body = bullet->GetComponent<Rigidbody2D>();
            body && std::isfinite(impulse.x) && std::isfinite(impulse.y))
            body->AddForce(impulse, ForceMode2D::Impulse);
        if (auto* flight = bullet->GetComponent<STEnemyBullet>())
            flight->Init(Vec2(), 0, false);
    }
}

void STMonsterPipo::AttackComplete() {
    STMonsterWalker::AttackComplete();
    m_hitting = false;
    StartCoroutine(IAttackCooldown());
    Patrol();
}

void STMonsterPipo::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    STMonsterWalker::OnHit(attackerInfor);
    m_hitting = true;
}

void STMonsterPipo::OnResumeAfterHit() {
    m_hitting = false;
    if (bodyState == State::Attacking)
        return;
    if (m_lookAtPlayer)
        ReadyAttack();
    else
        Patrol();
}

void STMonsterPipo::StartBehaviour() {
    STMonsterWalker::StartBehaviour();
    SetAreasActive(true);
    StartCoroutine(IAttackCooldown());
    if (m_lookAtPlayer)
        ReadyAttack();
    else
        Patrol();
}

void STMonsterPipo::PauseBehaviour() {
    STMonsterWalker::PauseBehaviour();
    SetAreasActive(false);
}
