/*
 * Runs a flying enemy as a loop of animations joined by timed waits. A hero entering the range
 * starts "appear"; its end switches the colliders on and begins the chase, and m_flyTime later
 * "disappear" plays, whose end switches them off and returns to Idle(). Idle() schedules the next
 * round only while m_playerInRange is set. FixedUpdate() steers only while m_flying is set, so the
 * animation callbacks decide when the skull moves. PlayerOutRange() and Dead() break the loop by
 * stopping the pending waits.
 */
#include "enemies/STMonsterFlameSkull.h"

#include "core/SoundManager.h"
#include "hero/STObjectDealDamage.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {} // namespace

void STMonsterFlameSkull::VisitFields(FieldVisitor& v) {
    STMonsterAirborne::VisitFields(v);
    v.Field("m_horizontalSpeed", m_horizontalSpeed);
    v.Field("m_verticalSpeed", m_verticalSpeed);
    v.Field("m_flyTime", m_flyTime);
    v.Field("m_hideTime", m_hideTime);
    v.Field("m_followRange", m_followRange);
    v.Field("m_unfollowRange", m_unfollowRange);
    v.Field("m_followRangeOffset", m_followRangeOffset);
    v.Field("m_followArea", m_followArea);
    v.Field("m_unFollowArea", m_unFollowArea);
    v.Field("m_audioAppear", m_audioAppear);
    v.Field("m_audioDisappear", m_audioDisappear);
}

void STMonsterFlameSkull::Awake() {
    STMonsterAirborne::Awake();
    // The radii come from the fields, replacing whatever the colliders held. With the defaults of
    // 10 and 20 and no offset, a hero 15 away neither starts nor ends the haunting, so small steps
    // at the edge don't make it flicker.
    if (CircleCollider2D* follow = m_followArea.Get()) {
        follow->SetRadius(m_followRange);
        follow->SetOffset(Vec2(m_followRangeOffset.x, m_followRangeOffset.y));
    }
    if (CircleCollider2D* unfollow = m_unFollowArea.Get())
        unfollow->SetRadius(m_unfollowRange);
    if (SkeletonAnimation* anim = skeleton.Get())
        Listen(anim->onComplete, [this](TrackEntry& e) {
            if (!isDead())
                OnAnimComplete(e);
        });
}

bool STMonsterFlameSkull::interactable() const {
    const Collider2D* own = GetComponent<Collider2D>();
    return own && own->enabled();
}

// The damage dealer and the skull's own collider switch together, so it can't hurt the hero during
// a phase in which it can't be hit.
void STMonsterFlameSkull::ToggleInteractable(bool on) {
    if (STObjectDealDamage* dealer = m_bodyDamageDealer.Get())
        dealer->gameObject().SetActive(on);
    if (Collider2D* own = GetComponent<Collider2D>())
        own->SetEnabled(on);
}

void STMonsterFlameSkull::Idle() {
    // With the hero gone nothing is scheduled, and the skull waits here until PlayerInRange()
    // calls Appear() directly.
    if (m_playerInRange)
        StartCoroutine(IScheduleAppear());
    m_idle = true;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "idle_visible", true);
    StopSoundFly();
}

Routine STMonsterFlameSkull::IScheduleAppear() {
    co_await Seconds(m_hideTime);
    Appear();
}

void STMonsterFlameSkull::Appear() {
    // Cleared before the animation ends, so a hero who leaves halfway through "appear" still makes
    // PlayerOutRange() call Disappear().
    m_idle = false;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "appear", false);
    PlayClip(m_audioAppear);
}

void STMonsterFlameSkull::FollowPlayer() {
    // The chase timer starts when "appear" has ended, so m_flyTime doesn't include the fade-in.
    StartCoroutine(IScheduleHide());
    m_flying = true;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "fly", true);
    PlaySoundFly();
}

Routine STMonsterFlameSkull::IScheduleHide() {
    co_await Seconds(m_flyTime);
    Disappear();
}

void STMonsterFlameSkull::Disappear() {
    // Cleared along with the flight, or the next FixedUpdate() would steer it again during the
    // fade. The fly sound runs on until Idle().
    m_flying = false;
    StopFlight();
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "disappear", false);
    PlayClip(m_audioDisappear);
}

// Only the two one-shot clips move the cycle on; completions of the looping "idle_visible" and
// "fly" fall through.
void STMonsterFlameSkull::OnAnimComplete(TrackEntry& entry) {
    const std::string& name = entry.AnimationName();
    if (name == "appear") {
        ToggleInteractable(true);
        FollowPlayer();
    } else if (name == "disappear") {
        ToggleInteractable(false);
        Idle();
    }
}

void STMonsterFlameSkull::FixedUpdate(float) {
    if (isDead() || !startBehaviour || !m_flying || m_hitting)
        return;
    Vec2 hero;
    if (!HeroPosition(hero))
        return;
    const Vec2 own = myRigidbody ? myRigidbody->position() : transform().position().xy();
    const Vec2 d = Toward(own, hero + Vec2(0, 1));
    SteerTo(hero + Vec2(0, 1), Vec2(m_horizontalSpeed, m_verticalSpeed));
    // Inside this band the skull keeps its facing, so it doesn't flip back and forth while
    // hovering almost straight above the hero.
    if (std::abs(own.x - hero.x) > FACING_BAND)
        UpdateDirection(d.x > 0 ? 1 : -1);
}

void STMonsterFlameSkull::PlayerInRange(const Ref<Collider2D>& other) {
    // The m_playerInRange test makes a repeated entry harmless: a second one would otherwise
    // restart "appear" in the middle of a chase.
    if (!IsHeroBody(other) || isDead() || m_playerInRange)
        return;
    m_playerInRange = true;
    Appear();
}

void STMonsterFlameSkull::PlayerOutRange(const Ref<Collider2D>& other) {
    if (!IsHeroBody(other) || isDead() || !m_playerInRange)
        return;
    m_playerInRange = false;
    // Both waits must go first: a pending appear would bring the skull back with the hero gone,
    // and a pending hide would play "disappear" a second time.
    StopRoutines();
    if (!m_idle)
        Disappear();
}

void STMonsterFlameSkull::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    if (isDead() || !attackerInfor)
        return;
    // Critical hits land on the skull as ordinary ones.
    auto plain = std::make_shared<DamageDealerInfo>();
    // Only damage and attacker are carried over; every other field of the hit keeps its default.
    plain->damage = attackerInfor->damage;
    plain->attacker = attackerInfor->attacker;
    StopFlight();
    STMonsterAirborne::OnHit(plain);
    StartHitPause();
}

void STMonsterFlameSkull::Dead() {
    STMonsterAirborne::Dead();
    StopRoutines();
    FallDead();
    PlayClip(m_audioDead);
    // The loop otherwise ends in Idle(), which the dead checks no longer let the animation
    // callbacks reach.
    StopSoundFly();
}
