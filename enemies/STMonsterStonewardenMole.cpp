/*
 * Runs a cycle of burrowing, tracking and erupting. PlayerInRange starts Move; the burrow
 * animation puts the mole under at its "ready" event and starts the tracking when it completes.
 * FixedUpdate then steers toward the hero's x until ITrackTimer runs out, and after a further
 * delay Attack throws the mole upward. m_isUnderground, m_moving and m_canDetect hold the phase,
 * and m_canDetect is set again last, by IDelayDetect. Where an animation cannot be played, Move
 * and Attack carry the phase on themselves.
 */
#include "enemies/STMonsterStonewardenMole.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {
constexpr const char* BURROW = "skill_chuidat";
constexpr const char* ERUPT = "skill_2_2";

WalkForm MoleForm() {
    WalkForm f;
    f.guarded = false;
    return f;
}
} // namespace

STMonsterStonewardenMole::STMonsterStonewardenMole() : STMonsterBurrower(MoleForm()) {}

void STMonsterStonewardenMole::VisitFields(FieldVisitor& v) {
    STMonsterBurrower::VisitFields(v);
    v.Field("m_activeRangeSize", m_activeRangeSize);
    v.Field("m_activeRangeOffset", m_activeRangeOffset);
    v.Field("m_detectDelay", m_detectDelay);
    v.Field("m_trackTime", m_trackTime);
    v.Field("m_attackDelay", m_attackDelay);
    v.Field("m_maxTrackSpeed", m_maxTrackSpeed);
    v.Field("m_trackAccel", m_trackAccel);
    v.Field("m_attackJumpForce", m_attackJumpForce);
    v.Field("m_boxHitter", m_boxHitter);
    v.Field("m_objectEarth", m_objectEarth);
    v.Field("m_earthSpine", m_earthSpine);
    v.Field("m_activeRangeCollider", m_activeRangeCollider);
    v.Field("m_audioBurrow", m_audioBurrow);
    v.Field("m_audioAttack", m_audioAttack);
}

GameObject* STMonsterStonewardenMole::StandingArea() const {
    BoxCollider2D* range = m_activeRangeCollider.Get();
    return range ? &range->gameObject() : nullptr;
}

void STMonsterStonewardenMole::Awake() {
    STMonsterBurrower::Awake();
    ShapeArea(m_activeRangeCollider.Get(), m_activeRangeSize, m_activeRangeOffset);
    m_canDetect = true;
    LeaveAreaInPlace();
    if (SkeletonAnimation* anim = skeleton.Get()) {
        // The "ready" events switch the colliders in the middle of an animation, while the
        // completions below move the cycle on. The mole is therefore already under before it
        // starts tracking, and can be hit again before the eruption has finished playing.
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent& ev) {
            if (isDead() || ev.name != "ready")
                return;
            if (e.AnimationName() == BURROW) {
                PlayClip(m_audioBurrow);
                SpawnEarthEffect(true);
                SetAboveGround(false);
            } else if (e.AnimationName() == ERUPT) {
                SetAboveGround(true);
            }
        });
        Listen(anim->onComplete, [this](TrackEntry& e) {
            if (isDead())
                return;
            if (e.AnimationName() == BURROW) {
                m_moving = true;
                if (SkeletonAnimation* a = skeleton.Get())
                    a->SetAnimation(0, "move", true);
                bodyState = State::Attacking;
                canBeKnockback = true;
                StartCoroutine(ITrackTimer());
            } else if (e.AnimationName() == ERUPT) {
                AttackComplete();
                StartCoroutine(IDelayDetect());
            }
        });
    }
    if (SkeletonAnimation* earth = m_earthSpine.Get())
        Listen(earth->onComplete, [this](TrackEntry&) { DestroyEarth(); });
}

void STMonsterStonewardenMole::Idle() {
    m_moving = false;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "idle", true);
}

// The body, the hitter and the underground flag change together here. OnHit goes by the flag, so
// switching the objects alone would leave the mole ignoring hits above ground or taking them below
// it.
void STMonsterStonewardenMole::SetAboveGround(bool on) {
    if (GameObject* body = m_body.Get())
        body->SetActive(on);
    if (GameObject* hitter = m_boxHitter.Get())
        hitter->SetActive(on);
    m_isUnderground = !on;
}

void STMonsterStonewardenMole::PlayerInRange(const Ref<Collider2D>&) {
    if (isDead() || !startBehaviour || !m_canDetect)
        return;
    // Taken at once, so the hero coming in again during the cycle does not start a second burrow.
    m_canDetect = false;
    if (bodyState != State::Attacking)
        Move();
}

void STMonsterStonewardenMole::Move() {
    if (isDead())
        return;
    canBeKnockback = false;
    FaceHero();
    // Each chase starts from rest; otherwise the speed left from the previous one would carry
    // over.
    m_currentSpeed = 0;
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim || !anim->SetAnimation(0, BURROW, false)) {
        // Without the burrow animation it goes straight under and tracks.
        SetAboveGround(false);
        m_moving = true;
        bodyState = State::Attacking;
        canBeKnockback = true;
        StartCoroutine(ITrackTimer());
    }
}

void STMonsterStonewardenMole::FixedUpdate(float dt) {
    // m_moving is true only between the end of the burrow and the end of the tracking, so outside
    // that phase this method leaves the velocity alone.
    if (isDead() || !startBehaviour || !m_moving)
        return;
    if (!CheckGrounded())
        return;
    const STPlayerStats* hero = Player();
    Rigidbody2D* body = myRigidbody.Get();
    if (!hero || !body)
        return;
    const float heroX = hero->transform().position().x;
    const float x = transform().position().x;
    // The facing is kept while underground: only the steering side changes.
    m_direction = x < heroX ? 1 : -1;
    const float d = std::fabs(x - heroX);
    // The pull grows with the distance, like a spring: from rest, with a dt of 0.02, an
    // acceleration of 10 and the hero 5 to the right, the speed becomes 1. Since speed builds up,
    // the mole can overshoot and swing back; the clamp limits it both ways.
    float speed = std::clamp(m_currentSpeed + dt * m_trackAccel * d * float(m_direction), -m_maxTrackSpeed,
                             m_maxTrackSpeed);
    // Bleeds off speed close to the hero, so that it settles under him rather than swinging from
    // side to side.
    if (d < DAMP_DISTANCE)
        speed *= DAMPING;
    // Checked before it is stored: the next speed is built on m_currentSpeed, so one bad value
    // would spoil every later step.
    if (!std::isfinite(speed))
        return;
    m_currentSpeed = speed;
    body->SetVelocity(Vec2(m_currentSpeed, 0));
    // A wall ends the chase but not the timer, so the eruption still comes at its usual moment,
    // from beside the wall.
    if (CheckWall()) {
        body->SetVelocity(Vec2());
        m_moving = false;
    }
}

Routine STMonsterStonewardenMole::ITrackTimer() {
    co_await Seconds(m_trackTime);
    m_moving = false;
    StartCoroutine(IDelayAttack());
}

Routine STMonsterStonewardenMole::IDelayAttack() {
    co_await Seconds(m_attackDelay);
    Attack();
}

void STMonsterStonewardenMole::Attack() {
    if (isDead())
        return;
    STMonsterBurrower::Attack();
    FaceHero();
    SkeletonAnimation* anim = skeleton.Get();
    // The result is kept because the jump and the earth effect happen either way; only the
    // surfacing and the finish depend on whether an animation will report them.
    const bool animated = anim && anim->SetAnimation(0, ERUPT, false);
    PlayClip(m_audioAttack);
    m_moving = false;
    if (Rigidbody2D* body = myRigidbody.Get()) {
        // Clearing the velocity first makes the jump straight up and equally strong whatever the
        // tracking speed was.
        body->SetVelocity(Vec2());
        if (std::isfinite(m_attackJumpForce))
            body->AddForce(Vec2(0, m_attackJumpForce), ForceMode2D::Impulse);
    }
    SpawnEarthEffect(false);
    if (!animated) {
        SetAboveGround(true);
        AttackComplete();
        StartCoroutine(IDelayDetect());
    }
}

void STMonsterStonewardenMole::AttackComplete() {
    if (isDead())
        return;
    STMonsterBurrower::AttackComplete();
    Idle();
}

Routine STMonsterStonewardenMole::IDelayDetect() {
    // Waits for the landing after the jump. The ground check has to be made here, because
    // FixedUpdate returns before its own check while m_moving is false. Only then does
    // m_detectDelay begin to count.
    while (!m_isGrounded) {
        CheckGrounded();
        co_await NextFrame();
    }
    co_await Seconds(m_detectDelay);
    m_canDetect = true;
}

void STMonsterStonewardenMole::DestroyEarth() {
    if (GameObject* fx = m_effect.Get())
        Destroy(fx);
    m_effect = nullptr;
}

void STMonsterStonewardenMole::SpawnEarthEffect(bool onBurrow) {
    if (isDead())
        return;
    // At most one earth effect is tracked at a time, so the eruption's replaces whatever is left
    // of the burrow's.
    DestroyEarth();
    const Bounds2D b = CurrentBounds();
    // The effect is placed where a ray straight down meets the ground, not at the mole's own
    // height; with no ground within EARTH_RAY there is no effect.
    const RaycastHit2D hit = Physics2D::Raycast(b.center, Vec2(0, -1), EARTH_RAY, m_groundLayer.value);
    if (!hit)
        return;
    GameObject* fx = EnemySpawn::At(m_objectEarth, LevelRoot(), Vec3(hit.point.x, hit.point.y, 0), Quat());
    if (!fx)
        return;
    m_effect = fx;
    if (auto* spray = fx->GetComponentInChildren<SkeletonAnimation>(true)) {
        Ref<STMonsterStonewardenMole> self(this);
        // The effect may be destroyed early by DestroyEarth, so its completion callback goes
        // through a reference and does nothing once the object is gone.
        Ref<GameObject> live(fx);
        TrackEntryHandle entry = spray->SetAnimation(0, onBurrow ? BURROW : ERUPT, false);
        if (TrackEntry* e = entry.Get())
            e->onComplete = [self, live](TrackEntry&) {
                if (GameObject* g = live.Get())
                    Destroy(g);
            };
    }
}

void STMonsterStonewardenMole::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    // Underground the hit is dropped without a trace: no damage, no number, no sound.
    if (m_isUnderground)
        return;
    STMonsterBurrower::OnHit(attackerInfor);
}

void STMonsterStonewardenMole::Dead() {
    STMonsterBurrower::Dead();
    DestroyEarth();
    // The detection area is destroyed on its own here, so it does not depend on the mole's object
    // being removed.
    if (GameObject* range = StandingArea())
        Destroy(range);
}
