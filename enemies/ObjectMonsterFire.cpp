/*
 * Moves the fire hazards of the older levels and ends a bullet's flight on contact. A fireball
 * repeats one endless tween after its first delay, while a bullet works out its place each frame
 * from the start point and time stored by Init. The shooter spawns a bullet, gives it its shoot
 * point, then calls Init and DelayAnim, in that order. m_dead is true before Init and again from
 * the burst on, and in both states flight and contact are ignored.
 */
#include "enemies/ObjectMonsterFire.h"

#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "enemies/MonsterParts.h"
#include "hero/STObjectDealDamage.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

// ---- Fireballs

void ObjectMonsterFireBall::VisitFields(FieldVisitor& v) {
    v.Field("m_jumpDuration", m_jumpDuration);
    v.Field("m_jumpHeight", m_jumpHeight);
    v.Field("m_jumpTime", m_jumpTime);
    v.Field("m_firstJumpDelay", m_firstJumpDelay);
}

void ObjectMonsterFireBall::OnEnable() {
    if (m_started)
        return;
    m_started = true;
    StartCoroutine(IStart());
}

void ObjectMonsterFireBall::OnDestroy(DestroyReason) {
    // The sequence loops without end and works on this transform, so it has to be stopped with the
    // object.
    m_jump.Kill();
}

Routine ObjectMonsterFireBall::IStart() {
    // Runs before the delay, so a waiting fireball has already passed on its damage.
    BeforeFirstJump();
    if (m_firstJumpDelay > 0)
        co_await Seconds(m_firstJumpDelay);
    // The landing place is read once, after the delay. With the defaults a cycle lasts 3 + 2 = 5
    // seconds, and the first leap comes 3 seconds after the delay ends.
    Transform& t = transform();
    // Each cycle: the pause, then one leap back to where it lies.
    m_jump =
        Tweens::Sequence()
            .AppendInterval(m_jumpDuration)
            .Append(TransformTweens::Jump(t, t.position(), m_jumpHeight, 1, m_jumpTime).SetEase(Ease::Linear))
            .SetLoops(-1)
            .SetTarget(TransformTweens::Key(t));
}

void STObjectMonsterFireball::VisitFields(FieldVisitor& v) {
    v.Field("m_damage", m_damage);
    ObjectMonsterFireBall::VisitFields(v);
    v.Field("m_damageDealer", m_damageDealer);
}

void STObjectMonsterFireball::BeforeFirstJump() {
    if (STObjectDealDamage* dealer = m_damageDealer.Get())
        dealer->UpdateDamage(m_damage);
}

// ---- Fire bullet

void ObjectMonsterFireBullet::VisitFields(FieldVisitor& v) {
    v.Field("m_shootPoint", m_shootPoint);
    v.Field("m_skeleton", m_skeleton);
    v.Field("m_audioBullet", m_audioBullet);
    v.Field("m_audioShoot", m_audioShoot);
}

void ObjectMonsterFireBullet::OnEnable() {
    if (m_subscribed)
        return;
    m_subscribed = true;
    // The flying look loops and completes too, so the name is checked and only the end of the
    // burst removes the bullet.
    if (SkeletonAnimation* anim = m_skeleton.Get())
        Listen(anim->onComplete, [this](TrackEntry& e) {
            if (e.AnimationName() == ANIM_BURST && !gameObject().IsPendingDestroy())
                Destroy(&gameObject());
        });
}

// The damage and the look passed here are not used: a touch costs one heart, and DelayAnim sets
// the look.
void ObjectMonsterFireBullet::Init(int, float bulletSpeed, int direction, const std::string&,
                                   bool soundDefault) {
    m_dead = false;
    m_startTime = Time::time();
    m_bulletSpeed = std::isfinite(bulletSpeed) ? bulletSpeed : 0;
    m_direction = direction;
    m_startPos = m_shootPoint ? m_shootPoint->position() : transform().position();
    transform().SetPosition(m_startPos);
    m_lastPos = m_startPos;
    m_baseScale = transform().localScale();
    // The scales of the shoot point and its parent are multiplied, so a mirrored parent turns the
    // flight. With a product of -1 and speed 6 along x the bullet is at start + 3 after half a
    // second, with 1 at start - 3.
    if (const Transform* point = m_shootPoint.Get()) {
        const Transform* up = point->parent();
        const Vec3 ps = up ? up->localScale() : Vec3(1, 1, 1);
        m_scale = Vec3(ps.x * point->localScale().x, ps.y * point->localScale().y, 1);
    } else {
        m_scale = Vec3(1, 1, 1);
    }
    if (soundDefault && !m_audioShoot.empty())
        SoundManager::PlaySound3D(m_audioShoot.address, SOUND_DISTANCE, false, m_startPos.xy());
}

void ObjectMonsterFireBullet::LateUpdate(float) {
    if (m_dead)
        return;
    const float elapsed = float(Time::time() - m_startTime);
    Vec3 p = m_startPos;
    Vec3 s = m_baseScale;
    if (m_direction != 0) {
        p.y = m_startPos.y - elapsed * m_bulletSpeed * m_scale.y;
        if (p.y > m_lastPos.y)
            s.y = -m_baseScale.y;
    } else {
        p.x = m_startPos.x - elapsed * m_bulletSpeed * m_scale.x;
        if (p.x < m_lastPos.x)
            s.x = -m_baseScale.x;
    }
    p.z = 0;
    s.z = 1;
    transform().SetPosition(p);
    transform().SetLocalScale(s);
    m_lastPos = p;
}

void ObjectMonsterFireBullet::OnCollisionEnter2D(const Collision2D& collision) {
    if (m_dead)
        return;
    GameObject* other = collision.gameObject.Get();
    if (!other)
        return;
    if (other->CompareTag("Player")) {
        // The bullet is marked dead before the hero is hurt, so a further contact cannot cost him
        // another heart.
        StartDestroy();
        HeartDamage::HurtHero(1, &transform());
        return;
    }
    // Our levels mark their floors and walls by layer; older ones by tag.
    for (const char* solid : {"ground", "wall", "object-box"})
        if (other->CompareTag(solid) || other->layer() == Layers::IndexOf(solid)) {
            StartDestroy();
            return;
        }
}

void ObjectMonsterFireBullet::StartDestroy() {
    if (!m_audioBullet.empty())
        SoundManager::PlaySound3D(m_audioBullet.address, SOUND_DISTANCE, false, transform().position().xy());
    // Drops a DelayAnim still waiting for its frame, which would otherwise put the looping look
    // over the burst.
    StopAllCoroutines();
    m_dead = true;
    SkeletonAnimation* anim = m_skeleton.Get();
    if (!anim || !anim->SetAnimation(0, ANIM_BURST, false).Get())
        Destroy(&gameObject()); // nothing would end the burst
    if (Collider2D* c = GetComponent<Collider2D>()) {
        c->SetIsTrigger(true);
        c->SetEnabled(false);
    }
}

void ObjectMonsterFireBullet::DelayAnim(const std::string& bulletType) {
    StartCoroutine(IDelayAnim(bulletType));
}

// The name is taken by value because the routine outlives the call; a reference could dangle after
// the first wait.
Routine ObjectMonsterFireBullet::IDelayAnim(std::string bulletType) {
    co_await NextFrame();
    if (SkeletonAnimation* anim = m_skeleton.Get())
        anim->SetAnimation(0, bulletType, true);
}

// ---- Shooter

void ObjectMonsterFireShooter::VisitFields(FieldVisitor& v) {
    v.Field("m_bullet", m_bullet);
    v.Field("m_shootPoint", m_shootPoint);
    v.Field("m_interval", m_interval);
    v.Field("m_firstDelay", m_firstDelay);
    v.Field("m_bulletSpeed", m_bulletSpeed);
    v.Field("m_direction", m_direction);
    v.Field("m_bulletType", m_bulletType);
}

void ObjectMonsterFireShooter::OnEnable() {
    if (m_started)
        return;
    m_started = true;
    StartCoroutine(IShoot());
}

Routine ObjectMonsterFireShooter::IShoot() {
    co_await Seconds(m_firstDelay);
    while (true) {
        const Vec3 at = m_shootPoint ? m_shootPoint->position() : transform().position();
        if (GameObject* shot = EnemySpawn::At(m_bullet, gameObject().parent(), at))
            if (auto* bullet = shot->GetComponent<ObjectMonsterFireBullet>()) {
                // Must come before Init, which reads the shoot point for both the start and the
                // direction of flight.
                bullet->m_shootPoint = m_shootPoint ? m_shootPoint : Ref<Transform>(&transform());
                bullet->Init(1, m_bulletSpeed, m_direction, m_bulletType, true);
                bullet->DelayAnim(m_bulletType);
            }
        // An interval of 0 or below still waits 0.1 seconds, so the endless loop cannot run
        // without a pause.
        co_await Seconds(std::max(m_interval, 0.1f));
    }
}
