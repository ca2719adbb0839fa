/*
 * Drives a stationary shooter through a cycle of attack, burrow, wait and rise, with the animation
 * callbacks set up in Awake() linking the steps. Events inside the clips fire the shot and switch
 * whether the worm can be hit, while the clip ends choose the next step. Attack(), Burrow() and
 * Rise() each do that work directly when their clip can't be played, so the cycle doesn't stall.
 * m_idle says whether an arriving hero may be attacked at once, and m_playerInRange is read again
 * when the worm has risen.
 */
#include "enemies/STMonsterForestWorm.h"

#include "core/SoundManager.h"
#include "enemies/EnemyShots.h"
#include "enemies/STEnemyBullet.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"

using namespace platform;

void STMonsterForestWorm::VisitFields(FieldVisitor& v) {
    STMonsterBurrower::VisitFields(v);
    v.Field("m_riseDelay", m_riseDelay);
    v.Field("m_burrowDelay", m_burrowDelay);
    v.Field("m_bulletSpeed", m_bulletSpeed);
    v.Field("m_bulletDamage", m_bulletDamage);
    v.Field("m_rangeRadius", m_rangeRadius);
    v.Field("m_riseZoneSize", m_riseZoneSize);
    v.Field("m_riseZoneOffset", m_riseZoneOffset);
    v.Field("m_shootPos", m_shootPos);
    v.Field("m_rangeCollider", m_rangeCollider);
    v.Field("m_riseZoneCollider", m_riseZoneCollider);
    v.Field("m_bullet", m_bullet);
    v.Field("m_audioAttack", m_audioAttack);
    v.Field("m_audioRise", m_audioRise);
    v.Field("m_audioBurrow", m_audioBurrow);
}

// The rise zone's object serves as the standing area; null when no zone is assigned.
GameObject* STMonsterForestWorm::StandingArea() const {
    BoxCollider2D* zone = m_riseZoneCollider.Get();
    return zone ? &zone->gameObject() : nullptr;
}

void STMonsterForestWorm::Awake() {
    STMonsterBurrower::Awake();
    if (CircleCollider2D* range = m_rangeCollider.Get())
        range->SetRadius(m_rangeRadius);
    if (BoxCollider2D* zone = m_riseZoneCollider.Get()) {
        zone->SetOffset(Vec2(m_riseZoneOffset, 0));
        // The default half-width of 3 gives a box 6 wide, the same span from which Rise() picks
        // its points.
        zone->SetSize(Vec2(2 * m_riseZoneSize, RISE_ZONE_HEIGHT));
    }
    // Rise() measures its points from the zone and then moves the worm, so a zone that travelled
    // along would drift with each rise.
    LeaveAreaInPlace();
    SetInteractable(true, false);
    // The bar stays upright however the worm is placed.
    if (GameObject* group = HealthBarGroup())
        group->transform().SetRotation(Quat());
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent& ev) {
            if (isDead())
                return;
            // The "ready" events change this partway through "up" and "down", at the moment set in
            // the clip and not at its start or end.
            const std::string& name = e.AnimationName();
            if (name == "attack" && ev.name == "attack")
                Shoot();
            else if (name == "up" && ev.name == "ready")
                SetInteractable(true, false);
            else if (name == "down" && ev.name == "ready")
                SetInteractable(false, false);
        });
        Listen(anim->onComplete, [this](TrackEntry& e) {
            if (isDead())
                return;
            const std::string& name = e.AnimationName();
            if (name == "attack" && bodyState == State::Attacking) {
                // One attack shoots once: the first end of the loop closes it.
                Idle();
                // Idle() has just set m_idle, so a hero arriving during this wait can set off
                // another attack; if that attack ends first, the wait starts again from the
                // beginning.
                m_burrowRoutine.Stop();
                m_burrowRoutine = StartCoroutine(IScheduleBurrow());
            } else if (name == "down") {
                StartCoroutine(IScheduleRise());
            } else if (name == "up") {
                // The hero may have come or gone while the worm was underground, so the choice is
                // made only now.
                if (m_playerInRange)
                    Attack();
                else
                    Idle();
            }
        });
    }
}

void STMonsterForestWorm::Idle() {
    bodyState = State::Normal;
    m_idle = true;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "idle", true);
}

void STMonsterForestWorm::PlayerInRange(const Ref<Collider2D>&) {
    if (isDead() || m_playerInRange || bodyState == State::Attacking)
        return;
    m_playerInRange = true;
    FaceHero();
    // While the worm is going down, waiting below or rising, m_idle is false and only the flag is
    // recorded; the end of "up" then starts the attack.
    if (m_idle)
        Attack();
}

void STMonsterForestWorm::PlayerOutRange(const Ref<Collider2D>&) {
    if (!isDead())
        m_playerInRange = false;
}

void STMonsterForestWorm::Attack() {
    if (isDead())
        return;
    STMonsterBurrower::Attack();
    m_idle = false;
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim || !anim->SetAnimation(0, "attack", true)) {
        // Without the attack animation: shoot once and go on to the burrow.
        Shoot();
        Idle();
        m_burrowRoutine.Stop();
        m_burrowRoutine = StartCoroutine(IScheduleBurrow());
    }
}

void STMonsterForestWorm::Shoot() {
    const STPlayerStats* hero = Player();
    if (!hero)
        return;
    const Vec2 own = transform().position().xy();
    // The aim is one unit above the hero's origin. For a worm at (0, 0) and a hero at (4, 0) the
    // offset is (4, 1), which turns the bullet by about 14 degrees.
    const Vec2 direction =
        STEnemyBullet::FlightDirection(hero->transform().position().xy() + Vec2(0, 1) - own);
    const Quat turn = Quat::Euler(0, 0, Math::SignedAngle(Vec2(1, 0), direction));
    const Vec3 at = m_shootPos ? m_shootPos->position() : transform().position();
    GameObject* parent = LevelRoot();
    // The sound depends on the result, so a shot that wasn't fired stays silent.
    if (EnemyShots::Fire(m_bullet, parent, at, turn, direction, m_bulletSpeed, m_bulletDamage))
        PlayClip(m_audioAttack);
}

Routine STMonsterForestWorm::IScheduleBurrow() {
    co_await Seconds(m_burrowDelay);
    Burrow();
}

void STMonsterForestWorm::Burrow() {
    if (isDead())
        return;
    bodyState = State::Normal;
    // Keeps PlayerInRange() from starting an attack while the worm is on its way down or below.
    m_idle = false;
    PlayClip(m_audioBurrow);
    SkeletonAnimation* anim = skeleton.Get();
    // Without the clip neither its "ready" event nor its end would arrive, so both of their
    // effects are applied here.
    if (!anim || !anim->SetAnimation(0, "down", false)) {
        SetInteractable(false, false);
        StartCoroutine(IScheduleRise());
    }
}

Routine STMonsterForestWorm::IScheduleRise() {
    co_await Seconds(m_riseDelay);
    Rise();
}

Vec2 STMonsterForestWorm::RiseZoneCentre() const {
    const BoxCollider2D* zone = m_riseZoneCollider.Get();
    if (!zone)
        return transform().position().xy();
    const Transform& t = zone->transform();
    // The offset goes through the zone's transform, so its position, rotation and scale all count.
    // Without a zone the worm's own position is the centre.
    return t.TransformPoint(Vec3(zone->offset().x, zone->offset().y, 0)).xy();
}

Vec2 STMonsterForestWorm::RiseZoneAxis() const {
    const BoxCollider2D* zone = m_riseZoneCollider.Get();
    if (!zone)
        return Vec2(1, 0);
    // The axis follows the zone's rotation, so on a tilted zone the worm's rising points run along
    // the slope instead of level.
    const Vec3 right = zone->transform().rotation() * Vec3(1, 0, 0);
    return STEnemyBullet::FlightDirection(right.xy());
}

Vec2 STMonsterForestWorm::PointOnGround(float r) const {
    // With a level zone centred at (10, 2), a half-width of 3 and r = -0.5, the point is (8.5, 2).
    return RiseZoneCentre() + RiseZoneAxis() * (r * m_riseZoneSize);
}

void STMonsterForestWorm::Rise() {
    if (isDead())
        return;
    PlayClip(m_audioRise);
    const Vec2 p = PointOnGround(Random::RangeFloat(-1, 1));
    const float depth = transform().position().z;
    // The transform and the rigidbody get the same point, so physics doesn't carry on from the old
    // hole. The depth is kept because the point is only two-dimensional.
    transform().SetPosition(Vec3(p.x, p.y, depth));
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetPosition(p);
    // Comes after the move, since the new hole may lie on the other side of the hero.
    FaceHero();
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim || !anim->SetAnimation(0, "up", false)) {
        SetInteractable(true, false);
        if (m_playerInRange)
            Attack();
        else
            Idle();
    }
}

void STMonsterForestWorm::Dead() {
    STMonsterBurrower::Dead();
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetBodyType(BodyType::Dynamic);
}

void STMonsterForestWorm::OnDeadFinish() {
    // The range and the zone are separate objects and are removed explicitly, before the base
    // class finishes the death.
    if (CircleCollider2D* range = m_rangeCollider.Get())
        Destroy(&range->gameObject());
    if (GameObject* zone = StandingArea())
        Destroy(zone);
    STMonsterBurrower::OnDeadFinish();
}

void STMonsterForestWorm::StartBehaviour() {
    STMonsterBurrower::StartBehaviour();
    // m_idle starts false, so until this call an arriving hero is only recorded and not attacked.
    Idle();
}
