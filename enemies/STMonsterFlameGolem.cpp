/*
 * Moves a golem along a looping path tween and interrupts it for boulder attacks. Patrol plays the
 * tween and Attack pauses it, so the path resumes from the place where it stopped. The attack
 * animation's event drops the boulder, and its end calls AttackComplete, which either waits in
 * IEDelayAttack for another attack or returns to Patrol. The tween belongs to this object and is
 * killed both at death and on destruction.
 */
#include "enemies/STMonsterFlameGolem.h"

#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "enemies/STEnemyPhysicBoulder.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

namespace {
WalkForm GolemForm() {
    WalkForm f;
    f.guarded = false;
    f.groundMargin = 0.3f;
    return f;
}
} // namespace

STMonsterFlameGolem::STMonsterFlameGolem() : STMonsterWalker(GolemForm()) {}

void STMonsterFlameGolem::VisitFields(FieldVisitor& v) {
    STMonsterWalker::VisitFields(v);
    v.Field("m_patrolTimescale", m_patrolTimescale);
    v.Field("m_moveTime", m_moveTime);
    v.Field("m_atkDelayTime", m_atkDelayTime);
    v.Field("m_activeRangeSize", m_activeRangeSize);
    v.Field("m_activeRangeOffset", m_activeRangeOffset);
    v.Field("m_path", m_path);
    v.Field("m_activeRangeCollider", m_activeRangeCollider);
    v.Field("m_bullet", m_bullet);
    v.Field("m_shotPoint", m_shotPoint);
    v.Field("m_audioAttack", m_audioAttack);
    v.Field("m_animAtk2", m_animAtk2);
    v.Field("m_animIdle", m_animIdle);
}

// Replaces an existing waypoint and can't add one: with 3 waypoints, indices 0 to 2 are accepted
// and others ignored.
void STMonsterFlameGolem::UpdatePath(Vec3 value, int index) {
    if (index >= 0 && index < int(m_path.size()))
        m_path[size_t(index)] = value;
}

void STMonsterFlameGolem::Awake() {
    STMonsterWalker::Awake();
    m_lastPosX = transform().position().x;
    ShapeArea(m_activeRangeCollider.Get(), m_activeRangeSize, m_activeRangeOffset);
    m_lastDirection = m_direction;
    // Without waypoints no tween is made, and Patrol then just plays the idle animation and the
    // movement sound where the golem stands.
    if (!m_path.empty()) {
        transform().SetPosition(m_path.front());
        m_lastPosX = m_path.front().x;
        m_moveTweener = TransformTweens::Path(transform(), m_path, m_moveTime, PathType::Linear);
        // The callback holds a Ref rather than a bare pointer, so it can tell when the golem is
        // gone.
        Ref<STMonsterFlameGolem> self(this);
        m_moveTweener.SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::Linear)
            .SetAutoKill(false)
            .OnWaypointChange([self](int) {
                STMonsterFlameGolem* g = self.Get();
                if (!g || g->isDead())
                    return;
                // It turns back at each waypoint: away from the way it came. A waypoint passed without moving
                // since the last one (the turn of the loop reports the end point again) keeps the facing.
                const float x = g->transform().position().x;
                // Arriving at x 6 from x 2 sets the direction to -1, and coming back to 2 sets it
                // to 1. A second report at 6.03 differs by 0.03, less than 0.05, and changes
                // nothing.
                if (std::fabs(x - g->m_lastPosX) < SAME_PLACE)
                    return;
                g->UpdateDirection(x > g->m_lastPosX ? -1 : 1);
                g->m_lastPosX = x;
            });
        // The tween waits for Patrol, which sets its time scale and plays it.
        m_moveTweener.Pause();
    }
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent&) {
            if (!isDead() && e.AnimationName() == m_animAtk2)
                DropFireBoulder();
        });
        Listen(anim->onComplete, [this](TrackEntry& e) {
            if (!isDead() && e.AnimationName() == m_animAtk2)
                AttackComplete();
        });
    }
}

// Acts on the first enabling alone. If the body isn't simulated by then, the patrol waits for
// StartBehaviour.
void STMonsterFlameGolem::OnEnable() {
    if (m_enabledOnce)
        return;
    m_enabledOnce = true;
    if (BodySimulated())
        Patrol();
}

void STMonsterFlameGolem::OnDestroy(DestroyReason reason) {
    KillPath();
    STMonsterWalker::OnDestroy(reason);
}

void STMonsterFlameGolem::KillPath() {
    m_moveTweener.Kill(false);
    // An empty handle makes Patrol skip the tween, so a killed path isn't played again.
    m_moveTweener = TweenHandle();
}

void STMonsterFlameGolem::SetRangeActive(bool on) {
    if (BoxCollider2D* range = m_activeRangeCollider.Get())
        range->gameObject().SetActive(on);
}

void STMonsterFlameGolem::Patrol() {
    if (m_moveTweener) {
        m_moveTweener.SetTimeScale(m_patrolTimescale);
        m_moveTweener.Play();
    }
    m_moving = true;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, m_animIdle, true);
    // Patrol can be called while already patrolling, so the old sound is stopped before a new one
    // starts.
    StopSoundWalk();
    PlaySoundWalk();
}

void STMonsterFlameGolem::PlayerInRange(const Ref<Collider2D>&) {
    if (isDead())
        return;
    m_playerInRange = true;
    if (bodyState != State::Attacking)
        Attack();
}

void STMonsterFlameGolem::PlayerOutRange(const Ref<Collider2D>&) {
    if (!isDead())
        m_playerInRange = false;
}

void STMonsterFlameGolem::Attack() {
    if (isDead())
        return;
    STMonsterWalker::Attack();
    if (const STPlayerStats* hero = Player())
        UpdateDirection(transform().position().x > hero->transform().position().x ? -1 : 1);
    // While the tween plays it goes on moving the transform, so it has to pause for the golem to
    // stand still.
    m_moveTweener.Pause();
    m_moving = false;
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim || !anim->SetAnimation(0, m_animAtk2, false)) {
        // Without the attack animation: one boulder, and the attack ends now.
        DropFireBoulder();
        AttackComplete();
    }
}

void STMonsterFlameGolem::DropFireBoulder() {
    if (!m_audioAttack.empty())
        SoundManager::PlaySound3D(m_audioAttack.address, ATTACK_SOUND_DISTANCE, false,
                                  transform().position().xy());
    const Vec3 at = m_shotPoint ? m_shotPoint->position() : transform().position();
    GameObject* boulder = EnemySpawn::At(m_bullet, LevelRoot(), at, Quat());
    if (!boulder)
        return;
    const Vec2 direction(m_direction == 1 ? 1.f : -1.f, 0);
    // Multiplying by the mass gives each boulder the same change of speed: a mass of 20 gets an
    // impulse of 20, which is 1 metre per second.
    if (Rigidbody2D* body = boulder->GetComponent<Rigidbody2D>())
        body->AddForce(direction * (BOULDER_NUDGE * body->mass()), ForceMode2D::Impulse);
    if (auto* roll = boulder->GetComponent<STEnemyPhysicBoulder>())
        roll->Init(direction, BOULDER_SPEED);
}

void STMonsterFlameGolem::AttackComplete() {
    if (isDead())
        return;
    STMonsterWalker::AttackComplete();
    if (m_playerInRange) {
        // With the hero still in the area the path stays paused and the next attack is put on a
        // timer.
        StartCoroutine(IEDelayAttack());
        return;
    }
    Patrol();
    // Attack turned the golem to the hero. The facing recorded in Awake is put back, and the next
    // waypoint sets it anew.
    UpdateDirection(m_lastDirection);
}

Routine STMonsterFlameGolem::IEDelayAttack() {
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, m_animIdle, true);
    m_moveTweener.Pause();
    co_await Seconds(m_atkDelayTime);
    Attack();
}

void STMonsterFlameGolem::Dead() {
    // A second call does nothing, so the death sequence runs once.
    if (m_deadCoroutine)
        return;
    m_deadCoroutine = true;
    StopAllCoroutines();
    // The path goes before the body turns dynamic; a live tween would keep pulling the golem back
    // while it falls.
    KillPath();
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "idle", true);
    // Out of its path it falls as a dynamic body.
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetBodyType(BodyType::Dynamic);
    // The walker's death: body hidden, movement sound gone, the monster's death and its sound.
    STMonsterWalker::Dead();
}

void STMonsterFlameGolem::StartBehaviour() {
    STMonsterWalker::StartBehaviour();
    Patrol();
    SetRangeActive(true);
}

void STMonsterFlameGolem::PauseBehaviour() {
    STMonsterWalker::PauseBehaviour();
    SetRangeActive(false);
}
