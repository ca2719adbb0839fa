/*
 * Turns the death of a wanderer into a timed explosion driven by the events of its dead animation.
 * Dead stops the movement and leaves the body in place; the "explode" event then raises the touch
 * damage, opens the blast collider and starts ISwell, and "end" closes the blast again. The
 * swelling runs on its own clock, m_explodeTime, independent of when "end" arrives.
 */
#include "enemies/STMonsterSporespike.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "hero/STObjectDealDamage.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Time.h"

using namespace platform;

void STMonsterSporespike::VisitFields(FieldVisitor& v) {
    STMonsterUndeadWanderer::VisitFields(v);
    v.Field("m_explodeDamage", m_explodeDamage);
    v.Field("m_explodeRadius", m_explodeRadius);
    v.Field("m_explodeTime", m_explodeTime);
    v.Field("m_boxHitter", m_boxHitter);
    v.Field("m_explodeCollider", m_explodeCollider);
    v.Field("m_audioExplode", m_audioExplode);
}

void STMonsterSporespike::Awake() {
    STMonsterUndeadWanderer::Awake();
    m_currentExplodeRadius = 1;
    if (SkeletonAnimation* anim = skeleton.Get())
        Listen(anim->onEvent, [this](TrackEntry& entry, const AnimationEvent& e) { OnAnimEvent(entry, e); });
}

void STMonsterSporespike::Dead() {
    // Its body stays: the dead sporespike still hurts by touch, and harder once it explodes.
    STObjectMonster::Dead();
    // The swelling is started later, by the "explode" event, so it is not among the routines
    // stopped here.
    StopAllCoroutines();
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2(0, 0));
    if (!m_audioDead.empty())
        SoundManager::PlaySound(m_audioDead.address, false, false);
    StopSoundWalk();
}

void STMonsterSporespike::OnAnimEvent(TrackEntry& entry, const AnimationEvent& e) {
    // With no dead animation named, no event gets past this point and the monster dies without
    // exploding.
    if (deadAnimation.empty() || entry.AnimationName() != deadAnimation)
        return;
    if (e.name == "explode") {
        if (!m_audioExplode.empty())
            SoundManager::PlaySound(m_audioExplode.address, false, false);
        if (STObjectDealDamage* dealer = m_bodyDamageDealer.Get())
            dealer->UpdateDamage(m_explodeDamage);
        if (CircleCollider2D* blast = m_explodeCollider.Get())
            blast->SetEnabled(true);
        StartCoroutine(ISwell(transform().localScale()));
    } else if (e.name == "end") {
        if (CircleCollider2D* blast = m_explodeCollider.Get())
            blast->SetEnabled(false);
    }
}

// The starting scale is passed in because every step overwrites the transform's own; multiplying
// that would compound the growth. From scale (-1, 1) with a radius of 3 and a time of 0.5, the
// factor at 0.25 seconds is 2 and the scale (-2, 2), so the facing survives.
Routine STMonsterSporespike::ISwell(Vec3 startScale) {
    const float from = m_currentExplodeRadius;
    float elapsed = 0;
    while (elapsed < m_explodeTime) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
        const float t = m_explodeTime > 0 ? std::min(elapsed / m_explodeTime, 1.f) : 1.f;
        m_currentExplodeRadius = from + (m_explodeRadius - from) * t;
        transform().SetLocalScale(
            Vec3(startScale.x * m_currentExplodeRadius, startScale.y * m_currentExplodeRadius, startScale.z));
    }
    // Sets the exact final size, which is also the whole swelling when m_explodeTime is zero or
    // less and the loop never runs.
    m_currentExplodeRadius = m_explodeRadius;
    transform().SetLocalScale(
        Vec3(startScale.x * m_explodeRadius, startScale.y * m_explodeRadius, startScale.z));
    if (CircleCollider2D* hitter = m_boxHitter.Get())
        hitter->SetEnabled(true);
}
