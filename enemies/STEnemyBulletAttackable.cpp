#include "enemies/STEnemyBulletAttackable.h"

#include <cmath>

#include "enemies/EnemySpawn.h"
#include "enemies/STEnemyBullet.h"
#include "enemies/STObjectBulletWave.h"
#include "hero/STGameController.h"
#include "hero/STPlayerController.h"
#include "level/GameController.h"
#include "platform/math/MathUtil.h"
#include "platform/message/Message.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace platform;

void STEnemyBulletAttackable::VisitFields(FieldVisitor& v) {
    STObjectInteractive::VisitFields(v);
    VisitProjectileFields(v);
    v.Field("m_slowSpeedRatio", m_slowSpeedRatio);
    v.Field("m_slowTime", m_slowTime);
    v.Field("m_waveSpreadOutRange", m_waveSpreadOutRange);
    v.Field("m_canInvertMovement", m_canInvertMovement);
    v.Field("m_wave", m_wave);
}

// Only the body and the collider are taken: the hittable base's own creation is not run, so the bullet has no
// hit points and never dies of a hit.
void STEnemyBulletAttackable::Awake() {
    m_rigidbody = GetComponent<Rigidbody2D>();
    m_collider = GetComponent<CircleCollider2D>();
    m_currentHP = 0;
}

void STEnemyBulletAttackable::Init(Vec2 direction, float speed,
                                   const std::shared_ptr<DamageDealerInfo>& info) {
    m_direction = STEnemyBullet::FlightDirection(direction);
    m_speed = std::isfinite(speed) ? speed : 0;
    m_baseSpeed = m_speed;
    m_damageDealerInfor = info;
    m_start = true;
    // A repeated Init adds its own removal; the earliest one wins.
    if (m_autoDestroy)
        Destroy(&gameObject(), m_timeDestroy);
}

void STEnemyBulletAttackable::Update(float dt) {
    if (!m_start)
        return;
    if (m_canRotate)
        STEnemyBullet::Turn(transform(), m_bulletUI.Get(), m_rigidbody.Get(), m_rotateSpeed, false);
    if (m_speed != 0) {
        const Vec2 step = m_direction * (m_speed * dt);
        transform().Translate(Vec3(step.x, step.y, 0), Space::Self);
    }
}

// ---- Struck by the hero

void STEnemyBulletAttackable::OnHit(const std::shared_ptr<DamageDealerInfo>&) {
    if (!m_inverted && m_canInvertMovement)
        InvertMovement();
    else
        Slowdown();
}

void STEnemyBulletAttackable::InvertMovement() {
    m_start = false;
    m_inverted = true;
    Init(-m_direction, m_speed * INVERT_SPEED_RATIO, m_damageDealerInfor);
    StartCoroutine(DelayActiveCollider());
}

// Off for one frame and on again, so contacts with whatever it already overlaps are reported anew.
Routine STEnemyBulletAttackable::DelayActiveCollider() {
    if (CircleCollider2D* c = m_collider.Get())
        c->SetEnabled(false);
    co_await NextFrame();
    if (CircleCollider2D* c = m_collider.Get())
        c->SetEnabled(true);
}

void STEnemyBulletAttackable::Slowdown() {
    m_slowdownRoutine.Stop();
    m_slowdownRoutine = StartCoroutine(ISlowdown());
}

Routine STEnemyBulletAttackable::ISlowdown() {
    m_speed = m_baseSpeed * m_slowSpeedRatio;
    co_await Seconds(m_slowTime);
    m_speed = m_baseSpeed;
}

// ---- Contacts

bool STEnemyBulletAttackable::Strike(GameObject& other, Collider2D& otherCollider) {
    if (!m_start && !m_noNeedInit)
        return false;
    // Once sent back it hits monsters and bosses too.
    if (other.CompareTag("monster") && m_fromMonster && !m_inverted)
        return false;
    // Like the basic bullet, it passes through the hero's pickup sensors.
    if (STEnemyBullet::IsHeroSensor(other))
        return false;
    m_start = false;
    if (otherCollider.GetComponent<STPlayerController>() ||
        otherCollider.GetComponentInParent<STPlayerController>()) {
        if (m_damageDealerInfor)
            STGameController::HitPlayer(m_damageDealerInfor);
    } else if (m_damageDealerInfor) {
        SendMessage(other, "OnHit", std::any(m_damageDealerInfor));
    }
    STEnemyBullet::Burst(gameObject(), m_fxExplosion, m_audioExplode, false, m_bulletUI.Get(),
                         REMOVE_SECONDS);
    return true;
}

void STEnemyBulletAttackable::OnTriggerEnter2D(Collider2D& other) {
    Strike(other.gameObject(), other);
}

void STEnemyBulletAttackable::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject.Get();
    Collider2D* otherCollider = collision.otherCollider.Get();
    if (!other || !otherCollider || !Strike(*other, *otherCollider))
        return;
    if (!(other->CompareTag("ground") || other->CompareTag("wall")) || m_wave.empty() ||
        collision.contactCount == 0)
        return;
    const ContactPoint2D& contact = collision.GetContact(0);
    // The wave's up side points along the surface normal.
    const float angle = Math::SignedAngle(Vec2(0, 1), contact.normal);
    GameObject* wave =
        EnemySpawn::At(m_wave, gameObject().parent(), Vec3(contact.point.x, contact.point.y, 0),
                       Quat::Euler(Vec3(0, 0, angle)));
    if (auto* w = wave ? wave->GetComponent<STObjectBulletWave>() : nullptr)
        w->Init(m_waveSpreadOutRange);
}
