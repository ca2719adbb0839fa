/*
 * Keeps a shooter at a distance from the hero and lobs shells at the spot where he stood. The
 * range callbacks record m_target and m_lookAtPlayer, and FixedUpdate reads them to choose between
 * attacking, patrolling and moving within the band. Attack freezes the aim in m_targetPos;
 * animation events then call Shoot, and the completion calls AttackComplete. Two timers run
 * independently: AttackCooldown, started with the attack, governs m_canAttack, while IDelayAction,
 * started at its end, holds the whole step still for m_actionDelay.
 */
#include "enemies/STMonsterRockWorm.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "enemies/STEnemyBullet.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

STMonsterRockWorm::STMonsterRockWorm() : STMonsterWalker(WalkForm::Shooter()) {}

void STMonsterRockWorm::VisitFields(FieldVisitor& v) {
    STMonsterWalker::VisitFields(v);
    v.Field("m_moveSpeed", m_moveSpeed);
    v.Field("m_attackCoolDown", m_attackCoolDown);
    v.Field("m_actionDelay", m_actionDelay);
    v.Field("m_minBulletHeight", m_minBulletHeight);
    v.Field("m_bulletDamage", m_bulletDamage);
    v.Field("m_bulletMoveEase", m_bulletMoveEase);
    v.Field("m_bulletSpeed", m_bulletSpeed);
    v.Field("m_staticAttackLocation", m_staticAttackLocation);
    v.Field("m_maxAttackAreaSize", m_maxAttackAreaSize);
    v.Field("m_minAttackAreaSize", m_minAttackAreaSize);
    v.Field("m_optimalAttackPadding", m_optimalAttackPadding);
    v.Field("m_attackAreaOffset", m_attackAreaOffset);
    v.Field("m_followAreaSize", m_followAreaSize);
    v.Field("m_bullet", m_bullet);
    v.Field("m_shotPoint", m_shotPoint);
    v.Field("m_maxAttackRange", m_maxAttackRange);
    v.Field("m_minAttackRange", m_minAttackRange);
    v.Field("m_followRange", m_followRange);
    v.Field("m_audioShoot", m_audioShoot);
}

void STMonsterRockWorm::Awake() {
    STMonsterWalker::Awake();
    // The areas take their sizes from the fields here, so a size set on the collider itself does
    // not last.
    if (BoxCollider2D* area = m_maxAttackRange.Get()) {
        area->SetSize(m_maxAttackAreaSize);
        area->SetOffset(m_attackAreaOffset);
    }
    if (BoxCollider2D* area = m_minAttackRange.Get()) {
        area->SetSize(m_minAttackAreaSize);
        area->SetOffset(m_attackAreaOffset);
    }
    if (BoxCollider2D* area = m_followRange.Get())
        area->SetSize(m_followAreaSize);
    // The shell's damage is set on each shell as it leaves; the template stays as authored.
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onComplete, [this](TrackEntry& e) {
            if (!isDead() && e.AnimationName() == ANIM_ATTACK)
                AttackComplete();
        });
        // Each event of the attack animation calls Shoot, and all of them aim at the one spot
        // stored when the attack began.
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent&) {
            if (!isDead() && e.AnimationName() == ANIM_ATTACK)
                Shoot();
        });
    }
    SetAreasActive();
}

void STMonsterRockWorm::SetAreasActive() {
    for (BoxCollider2D* area : {m_maxAttackRange.Get(), m_minAttackRange.Get(), m_followRange.Get()})
        if (area)
            area->gameObject().SetActive(true);
    PinAttackAreas();
}

void STMonsterRockWorm::PinAttackAreas() {
    if (!m_staticAttackLocation)
        return;
    // Hung under the worm's parent instead of the worm, the areas no longer travel with it. Awake
    // and StartBehaviour both lead here; the parent test below makes the second call change
    // nothing.
    GameObject* parent = gameObject().parent();
    for (BoxCollider2D* area : {m_maxAttackRange.Get(), m_minAttackRange.Get()})
        if (area && area->gameObject().parent() != parent)
            area->gameObject().SetParent(parent, true);
}

float STMonsterRockWorm::NearLimit() const {
    // Bounds are measured in the world, so a scaled collider counts at its real size; the field
    // stands in when there is no collider. An unscaled width of 5 with a padding of 1 gives 2.5 +
    // 0.5 = 3.
    const float inner = m_minAttackRange ? m_minAttackRange->bounds().extents.x : m_minAttackAreaSize.x / 2;
    return inner + m_optimalAttackPadding.x / 2;
}

float STMonsterRockWorm::FarLimit() const {
    // Here the padding is taken off: a width of 15 gives 7.5 - 0.5 = 7, so with the default sizes
    // the band runs from 3 to 7.
    const float outer = m_maxAttackRange ? m_maxAttackRange->bounds().extents.x : m_maxAttackAreaSize.x / 2;
    return outer - m_optimalAttackPadding.x / 2;
}

void STMonsterRockWorm::Ensure(const char* animation) {
    SkeletonAnimation* anim = skeleton.Get();
    // FixedUpdate gets here step after step; setting the same loop again each time would keep
    // throwing it back to its first frame.
    if (anim && anim->CurrentAnimationName(0) != animation)
        anim->SetAnimation(0, animation, true);
}

void STMonsterRockWorm::Run() {
    Ensure(ANIM_RUN);
    SetVelocityX(m_moveSpeed * float(m_direction));
}

void STMonsterRockWorm::FixedUpdate(float) {
    if (isDead() || !startBehaviour || m_delay)
        return;
    // Comes before the ground and band logic, so a ready attack with a target in range wins over
    // any movement.
    if (m_canAttack && m_target) {
        Attack();
        return;
    }
    if (!CheckGrounded() || m_attackLock)
        return;
    const STPlayerStats* hero = Player();
    if (!m_lookAtPlayer || !hero) {
        if (CheckWall() || CheckAbyss())
            UpdateDirection(-m_direction);
        Run();
        return;
    }
    const float heroX = hero->transform().position().x;
    const float x = transform().position().x;
    const float d = std::fabs(heroX - x);
    const int towards = heroX > x ? 1 : -1;
    // The attack is ready but no target is in range. With a near limit of 3, a hero 2 away makes
    // it back off and one 9 away makes it close in, until PlayerInRange supplies the target.
    if (m_canAttack) {
        UpdateDirection(d < NearLimit() ? -towards : towards);
        Run();
    } else if (m_canMoveAway) {
        // After an attack it retreats until the far limit, a wall or an edge stops it. It then
        // faces the hero and stands; with m_canMoveAway cleared, later steps leave it there until
        // the cooldown ends.
        if (d < FarLimit() && !CheckWall() && !CheckAbyss()) {
            UpdateDirection(-towards);
            Run();
        } else {
            m_canMoveAway = false;
            UpdateDirection(towards);
            Ensure(ANIM_IDLE);
            StopMove();
        }
    }
}

void STMonsterRockWorm::Attack() {
    STMonsterWalker::Attack();
    StopMove();
    m_attackLock = true;
    // Needs a live m_target, which FixedUpdate tests just before the call.
    const Vec3 at = m_target->position();
    m_targetPos = Vec2(at.x, at.y);
    UpdateDirection(at.x > transform().position().x ? 1 : -1);
    // The cooldown counts from the start of the attack, so the length of the animation is part of
    // the wait.
    StartCoroutine(AttackCooldown());
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim || !anim->SetAnimation(0, ANIM_ATTACK, false)) {
        Shoot();
        AttackComplete();
    }
}

Routine STMonsterRockWorm::AttackCooldown() {
    m_canAttack = false;
    co_await Seconds(m_attackCoolDown);
    m_canAttack = true;
}

std::optional<STMonsterRockWorm::ShellHop> STMonsterRockWorm::Hop(Vec2 from, Vec2 to, float minHeight,
                                                                  float speed) {
    // Written as a negation so that NaN is refused along with zero and negative speeds.
    if (!(speed > 0) || !std::isfinite(speed))
        return std::nullopt;
    ShellHop hop;
    hop.height = minHeight;
    const float rise = std::fabs(to.y - from.y);
    if (rise > hop.height && hop.height > 0)
        hop.height += rise / hop.height;
    // Climb and sideways distance are both covered at the same speed. From (0, 0) to (10, 0) with
    // a height of 5 and a speed of 5 this is 1 + 2 = 3 seconds. A landing below the start counts
    // as no climb, not as a negative one.
    hop.duration = (std::max(to.y - from.y, 0.f) + hop.height) / speed + std::fabs(to.x - from.x) / speed;
    if (!std::isfinite(hop.duration))
        return std::nullopt;
    return hop;
}

void STMonsterRockWorm::Shoot() {
    if (!m_targetPos)
        return;
    // The ray starts 0.1 above the remembered spot, so that a spot level with the ground does not
    // start the ray right on the surface.
    const RaycastHit2D ground = Physics2D::Raycast(Vec2(m_targetPos->x, m_targetPos->y + 0.1f), Vec2(0, -1),
                                                   LANDING_RAY, m_groundLayer.value);
    // No ground under the spot: there is nowhere for the shell to land, so none leaves.
    if (!ground)
        return;
    const Vec3 from = m_shotPoint ? m_shotPoint->position() : transform().position();
    const Vec2 landing = ground.point;
    const std::optional<ShellHop> hop = Hop(from.xy(), landing, m_minBulletHeight, m_bulletSpeed);
    if (!hop)
        return;
    // Played only once a landing point and a hop are known, so an attack that has nowhere to land
    // makes no shot sound.
    if (!m_audioShoot.empty())
        SoundManager::PlaySound(m_audioShoot.address, false, false);
    GameObject* shell = EnemySpawn::At(m_bullet, LevelRoot(), from, Quat());
    if (!shell)
        return;
    if (auto* dealer = shell->GetComponentInChildren<STObjectDealDamage>(true))
        dealer->UpdateDamage(m_bulletDamage);
    auto* flight = shell->GetComponent<STEnemyBullet>();
    if (flight)
        flight->Init(Vec2(), 0, false);
    // The shell may be destroyed before it lands. The Ref lets the callback notice that, where a
    // plain pointer would dangle.
    Ref<STEnemyBullet> bullet(flight);
    TransformTweens::Jump(shell->transform(), Vec3(landing.x, landing.y, 0), hop->height, 1, hop->duration)
        .SetEase(m_bulletMoveEase)
        .OnComplete([bullet] {
            if (STEnemyBullet* b = bullet.Get())
                b->ExplosionEffect();
        });
}

void STMonsterRockWorm::AttackComplete() {
    STMonsterWalker::AttackComplete();
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, ANIM_IDLE, true);
    // The lock is released here, but IDelayAction still holds FixedUpdate back, so the retreat
    // begins only after m_actionDelay.
    m_attackLock = false;
    m_canMoveAway = true;
    StartCoroutine(IDelayAction());
}

Routine STMonsterRockWorm::IDelayAction() {
    m_delay = true;
    co_await Seconds(m_actionDelay);
    m_delay = false;
}

void STMonsterRockWorm::PlayerInRange(const Ref<Collider2D>& other) {
    m_target = other ? &other->transform() : nullptr;
}

void STMonsterRockWorm::PlayerOutRange(const Ref<Collider2D>&) {
    // An attack under way goes on without the target, since Shoot aims at m_targetPos.
    m_target = nullptr;
}

void STMonsterRockWorm::FollowPlayer() {
    m_lookAtPlayer = true;
}

void STMonsterRockWorm::UnFollowPlayer() {
    m_lookAtPlayer = false;
    if (bodyState != State::Attacking && !m_hitting)
        UpdateDirection(m_direction);
}

void STMonsterRockWorm::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    STMonsterWalker::OnHit(attackerInfor);
    m_hitting = true;
}

void STMonsterRockWorm::StartBehaviour() {
    STMonsterWalker::StartBehaviour();
    // m_canAttack starts out true; running the cooldown here puts the first attack off by
    // m_attackCoolDown seconds.
    StartCoroutine(AttackCooldown());
    SetAreasActive();
}

void STMonsterRockWorm::Dead() {
    STMonsterWalker::Dead(); // hides the body and stops every routine
}

void STMonsterRockWorm::OnDeadFinish() {
    // The areas may stand outside the worm when they are pinned in place.
    for (BoxCollider2D* area : {m_maxAttackRange.Get(), m_minAttackRange.Get()})
        if (area)
            Destroy(&area->gameObject());
    STMonsterWalker::OnDeadFinish();
}
