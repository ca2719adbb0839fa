/*
 * Runs a flying monster that alternates between chasing the hero and hiding behind a shield, and a
 * variant that begins as a small soul. PlayerInRange starts the chase, and FixedUpdate steers it
 * and adds up the flight time. Once that time is spent, IHide raises the shield, waits, and chases
 * again if the hero is still in range. PlayerOutRange stops the routines and returns to idle,
 * which cuts a hide short as well.
 */
#include "enemies/STMonsterBoneFly.h"

#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

using namespace platform;

void STMonsterBoneFly::VisitFields(FieldVisitor& v) {
    STObjectMonster::VisitFields(v);
    v.Field("m_horizontalSpeed", m_horizontalSpeed);
    v.Field("m_verticalSpeed", m_verticalSpeed);
    v.Field("m_bodyDamage", m_bodyDamage);
    v.Field("m_flyTime", m_flyTime);
    v.Field("m_hideTime", m_hideTime);
    v.Field("m_followRange", m_followRange);
    v.Field("m_unfollowRange", m_unfollowRange);
    v.Field("m_followRangeOffset", m_followRangeOffset);
    v.Field("m_shieldKnockbackStrenght", m_shieldKnockbackStrenght);
    v.Field("m_bodyDamageDealer", m_bodyDamageDealer);
    v.Field("m_followArea", m_followArea);
    v.Field("m_unFollowArea", m_unFollowArea);
    v.Field("m_fxHitWall", m_fxHitWall);
    v.Field("m_audioFly", m_audioFly);
    v.Field("m_audioDead", m_audioDead);
    v.Field("m_audioHitShiled", m_audioHitShiled);
}

void STMonsterBoneFly::Awake() {
    STObjectMonster::Awake();
    const Vec3 scale = transform().localScale();
    m_baseScale = Vec2(scale.x, scale.y);
    // The tuning fields overrule the radius and offset the area collider was set up with; the
    // unfollow area below takes only a radius.
    if (CircleCollider2D* area = m_followArea.Get()) {
        area->SetRadius(m_followRange);
        area->SetOffset(Vec2(m_followRangeOffset.x, m_followRangeOffset.y));
    }
    if (CircleCollider2D* area = m_unFollowArea.Get())
        area->SetRadius(m_unfollowRange);
    if (STObjectDealDamage* dealer = m_bodyDamageDealer.Get())
        dealer->UpdateDamage(m_bodyDamage);
    // Kept because OnHit overwrites knockbackStrength on each accepted hit and needs the
    // unshielded value back.
    m_baseKnockbackStrenght = knockbackStrength;
}

void STMonsterBoneFly::OnDestroy(DestroyReason reason) {
    STObjectMonster::OnDestroy(reason);
    StopSoundFly();
}

void STMonsterBoneFly::Loop(const char* animation) {
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, animation, true);
}

// ---- Following

void STMonsterBoneFly::PlayerInRange(const Ref<Collider2D>& other) {
    // Colliders offset below 0.5 are the hero's feet and are ignored, while a report without a
    // collider passes. The range flag stops a second report from restarting the chase.
    if ((other && other->offset().y < 0.5f) || isDead() || m_playerInRange)
        return;
    m_playerInRange = true;
    FollowPlayer();
}

void STMonsterBoneFly::PlayerOutRange(const Ref<Collider2D>& other) {
    if ((other && other->offset().y < 0.5f) || isDead() || !m_playerInRange)
        return;
    m_playerInRange = false;
    // Must come before Idle: a hide in its last wait has already checked the range and would
    // otherwise start a chase after the hero has left.
    StopRoutines();
    Idle();
}

void STMonsterBoneFly::FollowPlayer() {
    // The flight timer is not reset here; Idle and IHide have already put it back to 0 when they
    // ended the last flight.
    m_flying = true;
    m_shield = false;
    Loop(ANIM_FLY);
    if (!m_soundFly && !isDead() && !m_audioFly.empty())
        m_soundFly = SoundManager::PlaySound3D(m_audioFly.address, FLY_SOUND_DISTANCE, true,
                                               transform().position().xy());
}

void STMonsterBoneFly::Idle() {
    m_flying = false;
    m_shield = false;
    StopSoundFly();
    m_flyTimer = 0;
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
    Loop(ANIM_IDLE);
}

void STMonsterBoneFly::StopSoundFly() {
    if (GameObject* sound = m_soundFly.Get())
        Destroy(sound);
    m_soundFly = nullptr;
}

void STMonsterBoneFly::StopRoutines() {
    StopAllCoroutines();
    m_hitting = false;
}

// ---- Flight

void STMonsterBoneFly::FixedUpdate(float dt) {
    // A stunned monster skips the timer too, so time lost to hits is not taken from its flight.
    if (isDead() || !startBehaviour || !m_flying || m_hitting)
        return;
    m_flyTimer += dt;
    if (m_flyTimer >= m_flyTime) {
        StartCoroutine(IHide());
        // Leaves the body to IHide, which brings it to a stop; steering on below could set it
        // moving under the shield.
        return;
    }
    const STPlayerStats* hero = Player();
    Rigidbody2D* body = myRigidbody.Get();
    if (!hero || !body)
        return;
    const Vec3 at = transform().position();
    const Vec3 aim = hero->transform().position() + Vec3(0, AIM_ABOVE, 0);
    Vec2 d(aim.x - at.x, aim.y - at.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // At the aim point the length is near 0, and the guard gives a zero direction instead of
    // dividing by it.
    d = length > 1e-5f ? Vec2(d.x / length, d.y / length) : Vec2();
    // An offset of (3, 4) has length 5 and direction (0.6, 0.8); with speeds 2 and 1 the velocity
    // is (1.2, 0.8).
    body->SetVelocity(Vec2(d.x * m_horizontalSpeed, d.y * m_verticalSpeed));
    // Within 1 m to either side the facing is left alone, so it does not flicker while the monster
    // hangs over the hero.
    if (std::fabs(body->position().x - hero->transform().position().x) > 1)
        UpdateDirection(d);
}

void STMonsterBoneFly::UpdateDirection(Vec2 d) {
    m_direction = d.x > 0 ? 1 : -1;
    transform().SetLocalScale(Vec3(m_baseScale.x * float(m_direction), m_baseScale.y, 1));
    if (GameObject* group = HealthBarGroup())
        group->transform().SetLocalScale(Vec3(float(m_direction), 1, 1));
}

Routine STMonsterBoneFly::IHide() {
    // All of the state changes before the first wait, so FixedUpdate stops steering and hits meet
    // the shield for the whole hide.
    m_flying = false;
    m_shield = true;
    StopSoundFly();
    m_flyTimer = 0;
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
    Loop(ANIM_HIDE);
    co_await Seconds(m_hideTime);
    Loop(ANIM_IDLE);
    if (!m_playerInRange)
        co_return;
    // The shield is still up during this wait although the idle loop already plays; FollowPlayer
    // takes it down.
    co_await Seconds(UNHIDE_WAIT);
    FollowPlayer();
}

// ---- Hits and death

void STMonsterBoneFly::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    if (isDead() || !attackerInfor)
        return;
    // Its own copy: the weapon's record is shared and never changed, and the critical mark is dropped.
    auto copy = std::make_shared<DamageDealerInfo>();
    copy->damage = attackerInfor->damage;
    copy->attacker = attackerInfor->attacker;
    if (!m_audioHitShiled.empty())
        SoundManager::PlaySound(m_audioHitShiled.address, false, false);
    // Chosen afresh for each hit, so the shield's value does not stick once the shield is down.
    knockbackStrength = m_shield ? m_shieldKnockbackStrenght : m_baseKnockbackStrenght;
    if (m_shield) {
        // The blocked hit still goes to the base OnHit below, only with no damage.
        copy->damage = 0;
        if (GameObject* fx = EnemySpawn::At(m_fxHitWall, gameObject().parent(), transform().position()))
            Destroy(fx, SHIELD_FX_SECONDS);
    }
    // Cleared before the base handles the hit, so that a push given there would not be wiped out.
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
    STObjectMonster::OnHit(copy);
    // The hit may have killed it, and Dead has then already stopped the routines; a new stun is
    // started only for a living monster.
    if (!isDead())
        StartCoroutine(IHit());
}

Routine STMonsterBoneFly::IHit() {
    // Stuns can overlap, and the first one to end clears the flag for all of them.
    m_hitting = true;
    co_await Seconds(HIT_STUN);
    m_hitting = false;
}

void STMonsterBoneFly::Dead() {
    STObjectMonster::Dead();
    if (STObjectDealDamage* dealer = m_bodyDamageDealer.Get())
        dealer->gameObject().SetActive(false);
    // Ends a pending hide as well, which would otherwise call FollowPlayer and put the fly
    // animation on a dead monster.
    StopRoutines();
    // FixedUpdate no longer steers once it is dead, so the raised gravity brings the body down.
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetGravityScale(5);
    if (!m_audioDead.empty())
        SoundManager::PlaySound(m_audioDead.address, false, false);
    StopSoundFly();
}

void STMonsterBoneFly::OnDeadFinish() {
    STObjectMonster::OnDeadFinish();
    Destroy(&gameObject());
}

// ---- Soul creep

void STMonsterSoulCreep::VisitFields(FieldVisitor& v) {
    STMonsterBoneFly::VisitFields(v);
    v.Field("m_soulChild", m_soulChild);
}

void STMonsterSoulCreep::Awake() {
    STMonsterBoneFly::Awake();
    m_transform = false;
}

void STMonsterSoulCreep::StartBehaviour() {
    // The small stage: with the follow area off, that area cannot report the hero and start a
    // chase, and the soul child is shown in place of the skeleton.
    if (CircleCollider2D* area = m_followArea.Get())
        area->gameObject().SetActive(false);
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->gameObject().SetActive(false);
    if (GameObject* soul = m_soulChild.Get())
        soul->SetActive(true);
    STMonsterBoneFly::StartBehaviour();
}

void STMonsterSoulCreep::PauseBehaviour() {
    STMonsterBoneFly::PauseBehaviour();
}

void STMonsterSoulCreep::OnGrowUp() {
    // A soul killed while small must not turn into the grown monster afterwards.
    if (isDead())
        return;
    // From here on Dead leaves the removal to OnDeadFinish, since the grown skeleton has a death
    // to show.
    m_transform = true;
    if (CircleCollider2D* area = m_followArea.Get())
        area->gameObject().SetActive(true);
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->gameObject().SetActive(true);
    if (GameObject* soul = m_soulChild.Get())
        soul->SetActive(false);
}

void STMonsterSoulCreep::Dead() {
    STMonsterBoneFly::Dead();
    // A small soul has no death to show: it goes at once, after its event and drops.
    if (!m_transform)
        Destroy(&gameObject());
}
