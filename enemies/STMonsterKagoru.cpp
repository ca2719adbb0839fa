/*
 * Moves hopping enemies by tweening their rigidbody, with animation callbacks setting the rhythm.
 * The base class offers wall and ledge probes, the hop itself and flags set by the range triggers;
 * the two derived classes read these in FixedUpdate() and choose between moving and attacking. The
 * start of a jump clip launches the hop, and the end of an attack clip clears m_attackLock, which
 * StepActive() checks before each step. The parent releases children and listens to their
 * deadEvent, and the first death it hears of enrages it.
 */
#include "enemies/STMonsterKagoru.h"

#include <cmath>

#include "core/GameExtension.h"
#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

// ---- The shared hopping kit

void STMonsterKagoru::VisitFields(FieldVisitor& v) {
    STMonsterWalker::VisitFields(v);
    v.Field("m_moveSpeed", m_moveSpeed);
    v.Field("m_jumpDuration", m_jumpDuration);
    v.Field("m_jumpDelay", m_jumpDelay);
    v.Field("m_jumpHeight", m_jumpHeight);
    v.Field("m_attackAreaSize", m_attackAreaSize);
    v.Field("m_followAreaSize", m_followAreaSize);
    v.Field("m_attackRange", m_attackRange);
    v.Field("m_followRange", m_followRange);
}

void STMonsterKagoru::Awake() {
    STMonsterWalker::Awake();
    if (BoxCollider2D* area = m_attackRange.Get()) {
        area->SetSize(m_attackAreaSize);
        area->gameObject().SetActive(true);
    }
    if (BoxCollider2D* area = m_followRange.Get()) {
        area->SetSize(m_followAreaSize);
        area->gameObject().SetActive(true);
    }
    if (SkeletonAnimation* anim = skeleton.Get()) {
        // The dead check sits in these three listeners, so the handlers in the derived classes
        // needn't repeat it.
        Listen(anim->onStart, [this](TrackEntry& e) {
            if (!isDead())
                OnAnimStart(e);
        });
        Listen(anim->onComplete, [this](TrackEntry& e) {
            if (!isDead())
                OnAnimComplete(e);
        });
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent& ev) {
            if (!isDead())
                OnAnimEvent(e, ev.name);
        });
    }
}

Vec2 STMonsterKagoru::WallRayOrigin() const {
    return CurrentBounds().center;
}

bool STMonsterKagoru::WallAhead() const {
    const Vec2 side(m_direction <= 0 ? -1.f : 1.f, 0);
    // m_moveSpeed is the length of one hop, so the ray covers the whole next hop plus a margin.
    // With a half-width of 0.5 and a hop of 2 it reaches 2.8 from the origin.
    return bool(Physics2D::Raycast(WallRayOrigin(), side, m_bounds.extents.x + 0.3f + m_moveSpeed,
                                   m_wallLayer.value));
}

bool STMonsterKagoru::LedgeAhead() const {
    const Bounds2D b = CurrentBounds();
    const float side = m_direction <= 0 ? -1.f : 1.f;
    // The landing point of the next hop.
    const Vec2 origin(b.center.x + (m_bounds.extents.x + m_moveSpeed) * side, b.center.y);
    // The ray ends 0.2 below the bottom of the bounds, so a shallow step down still counts as
    // ground and a deeper drop as a ledge.
    return !Physics2D::Raycast(origin, Vec2(0, -1), m_bounds.extents.y + 0.2f, m_groundLayer.value);
}

void STMonsterKagoru::FacePlayer() {
    if (const STPlayerStats* hero = Player())
        UpdateDirection(hero->transform().position().x > transform().position().x ? 1 : -1);
}

bool STMonsterKagoru::StepActive() {
    // Being airborne also fails this test, so no decision is taken in the middle of a hop.
    return !isDead() && startBehaviour && CheckGrounded() && !m_attackLock;
}

void STMonsterKagoru::Hop(bool landingSound) {
    Rigidbody2D* body = myRigidbody.Get();
    if (!body || !CheckGrounded() || !std::isfinite(m_moveSpeed))
        return;
    // Only one tween may write the position; a leftover hop would pull the body towards its old
    // target.
    m_jumpSeq.Kill();
    const Vec2 from = body->position();
    // The hop ends at the height it began. From x = 5 with a hop of 2 and direction -1 it lands at
    // x = 3.
    const Vec3 to(from.x + m_moveSpeed * float(m_direction), from.y, 0);
    Ref<Rigidbody2D> b(body);
    Ref<STMonsterKagoru> self(this);
    // The callbacks hold references that turn null when the object goes, so a tween that outlives
    // the body does nothing.
    m_jumpSeq = Tweens::Jump([b] { return b ? Vec3(b->position().x, b->position().y, 0) : Vec3(); },
                             [b](Vec3 p) {
                                 if (Rigidbody2D* r = b.Get()) {
                                     r->SetPosition(p.xy());
                                     // The tween alone moves the body during a hop. Without this
                                     // reset, speed gathered from gravity would add to the path
                                     // and show up after landing.
                                     r->SetVelocity(Vec2());
                                 }
                             },
                             to, m_jumpHeight, 1, m_jumpDuration)
                    .SetEase(Ease::Linear)
                    .SetDelay(m_jumpDelay)
                    .SetTarget(gameObject().GetInstanceID())
                    .OnComplete([self, landingSound] {
                        STMonsterKagoru* s = self.Get();
                        // Checked again at landing, since the hopper may have died or been
                        // destroyed during the hop.
                        if (s && landingSound && !s->isDead() && !s->m_audioWalk.empty())
                            SoundManager::PlaySound3D(s->m_audioWalk.address, SOUND_DISTANCE, false,
                                                      s->transform().position().xy());
                    });
}

void STMonsterKagoru::StopHop() {
    m_jumpSeq.Kill();
}

void STMonsterKagoru::Halt() {
    StopMove();
    StopHop();
}

void STMonsterKagoru::Loop(const char* animation) {
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, animation, true);
}

bool STMonsterKagoru::Playing(const char* animation) const {
    const SkeletonAnimation* anim = skeleton.Get();
    // False also when there is no skeleton, so callers treat the clip as not running.
    return anim && anim->CurrentAnimationName(0) == animation;
}

void STMonsterKagoru::PlayerInRange(const Ref<Collider2D>&) {
    // Only the flag changes here; FixedUpdate() in the derived classes acts on it in its next
    // active step.
    m_playerInAttackRange = true;
}

void STMonsterKagoru::PlayerOutRange(const Ref<Collider2D>&) {
    m_playerInAttackRange = false;
}

void STMonsterKagoru::FollowPlayer() {
    m_lookAtPlayer = true;
}

void STMonsterKagoru::UnFollowPlayer() {
    m_lookAtPlayer = false;
    if (bodyState != State::Attacking)
        UpdateDirection(m_direction);
}

void STMonsterKagoru::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    // A hop would carry it on through the knockback.
    StopHop();
    STObjectMonster::OnHit(attackerInfor);
}

void STMonsterKagoru::PauseBehaviour() {
    // Out of the simulation the body neither falls nor collides. The child is held this way from
    // SetUp() until its "ready" event.
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetSimulated(false);
    startBehaviour = false;
}

void STMonsterKagoru::Dead() {
    STMonsterWalker::Dead(); // hides the body with its damage and stops every routine
    StopHop();
    // Raised last, so listeners find the hopper already stopped.
    deadEvent.Raise();
}

// ---- The pouch hopper

void STMonsterKagoruParent::VisitFields(FieldVisitor& v) {
    STMonsterKagoru::VisitFields(v);
    v.Field("m_attackCooldownTime", m_attackCooldownTime);
    v.Field("m_maxChildCount", m_maxChildCount);
    v.Field("m_childPrefab", m_childPrefab);
    v.Field("m_childStartPos", m_childStartPos);
}

void STMonsterKagoruParent::Awake() {
    STMonsterKagoru::Awake();
    ShowSkin(true);
}

void STMonsterKagoruParent::ShowSkin(bool withChild) {
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim)
        return;
    if (withChild)
        GameExtension::SetMixSkin(*anim, currentSkin(), m_childSkin);
    else
        GameExtension::SetSkin(*anim, currentSkin());
    // Records the skin on show; with a child in the pouch it is the two names joined by "+".
    m_shownSkin = withChild ? currentSkin() + "+" + m_childSkin : currentSkin();
}

Vec2 STMonsterKagoruParent::WallRayOrigin() const {
    return center ? center->position().xy() : CurrentBounds().center;
}

void STMonsterKagoruParent::FixedUpdate(float) {
    if (!StepActive())
        return;
    // Releasing comes before moving. It needs the hero in range, no cooldown running and a child
    // left to release.
    if (m_playerInAttackRange && !m_attackCooldown && m_childCount < m_maxChildCount) {
        Release();
        return;
    }
    if (m_lookAtPlayer)
        FacePlayer();
    // A calm hopper stands still while the hero is in attack range; an enraged one keeps hopping.
    if (!m_playerInAttackRange || m_enrage)
        Move();
    else
        StandStill();
}

void STMonsterKagoruParent::Move() {
    if (WallAhead() || LedgeAhead())
        UpdateDirection(-m_direction);
    const char* hop = m_enrage ? ANIM_JUMP_FAST : ANIM_JUMP;
    // One hop at a time: queued only when none is playing or already waiting behind the current entry.
    if (Playing(hop) || m_hopQueued)
        return;
    if (SkeletonAnimation* anim = skeleton.Get())
        if (anim->AddAnimation(0, hop, false, 0).Get())
            m_hopQueued = true;
}

void STMonsterKagoruParent::StandStill() {
    Halt();
    // This can run on every physics step, so the loop is set only once; setting it each time would
    // hold the idle clip on its first frame.
    if (!Playing(ANIM_IDLE)) {
        Loop(ANIM_IDLE);
        // Setting the idle loop drops whatever was waiting on the track, a queued hop included.
        m_hopQueued = false;
    }
}

void STMonsterKagoruParent::OnAnimStart(TrackEntry& e) {
    const std::string& name = e.AnimationName();
    if (name == ANIM_JUMP || name == ANIM_JUMP_FAST) {
        m_hopQueued = false;
        // The hop belongs to the start of the clip; m_jumpDelay then leaves time for the crouch
        // before the body moves.
        Hop(true);
    }
}

void STMonsterKagoruParent::OnAnimComplete(TrackEntry& e) {
    const std::string& name = e.AnimationName();
    if (name == ANIM_JUMP || name == ANIM_JUMP_FAST) {
        if (SkeletonAnimation* anim = skeleton.Get())
            anim->AddAnimation(0, ANIM_IDLE, true, 0);
    } else if (name == ANIM_RELEASE) {
        // The release never set the attacking state, so completing it only unlocks.
        STObjectMonster::AttackComplete();
        m_attackLock = false;
        Loop(ANIM_IDLE);
        m_hopQueued = false;
    }
}

void STMonsterKagoruParent::Release() {
    // Stops a running hop first, so the hopper stays put while the child comes out.
    StandStill();
    // Holds FixedUpdate() back until the release clip ends; SpawnChild() lifts it at once if there
    // is no such clip.
    m_attackLock = true;
    m_attackCooldown = true;
    FacePlayer();
    SpawnChild();
    StartCoroutine(IAttackCoolDown());
}

void STMonsterKagoruParent::SpawnChild() {
    // Counted before spawning and not lowered when a child dies, so m_maxChildCount limits the
    // total released and not the number alive. With a maximum of 2, the third release never
    // happens.
    ++m_childCount;
    ShowSkin(false);
    GameObject* child = EnemySpawn::At(m_childPrefab, LevelRoot(), transform().position(), Quat());
    SkeletonAnimation* anim = skeleton.Get();
    if (anim) {
        anim->SetAnimation(0, ANIM_RELEASE, false);
        m_hopQueued = false;
    }
    if (!anim || !anim->HasAnimation(ANIM_RELEASE)) {
        m_attackLock = false; // nothing would end the release
    }
    if (!child)
        return;
    auto* kid = child->GetComponent<STMonsterKagoruChild>();
    if (!kid)
        return;
    const Vec3 start = m_childStartPos ? m_childStartPos->position() : transform().position();
    // The running count becomes the child's sorting order, which gives each child its own layer.
    kid->SetUp(start, m_direction, m_childCount);
    // Scoped to this hopper: a hopper gone first no longer hears its children.
    Listen(kid->deadEvent, [this] { OnChildDied(); });
}

Routine STMonsterKagoruParent::IAttackCoolDown() {
    m_attackCooldown = true;
    ShowSkin(false);
    // Runs after each release and also from StartBehaviour(), so a hopper that has just been
    // started can't release at once.
    co_await Seconds(m_attackCooldownTime);
    m_attackCooldown = false;
    // The pouch is shown full again only if another child may still come out.
    if (m_childCount < m_maxChildCount)
        ShowSkin(true);
}

void STMonsterKagoruParent::OnChildDied() {
    // Only the first death counts, so the ratio below is applied once and hops don't keep changing
    // with every lost child.
    if (m_enrage || isDead())
        return;
    m_enrage = true;
    if (SkeletonAnimation* anim = skeleton.Get()) {
        // During a release the angry clip is queued. Cutting the release short would lose the
        // completion that clears m_attackLock, and the hopper would stay frozen.
        if (m_attackLock)
            anim->AddAnimation(0, ANIM_ANGRY, false, 0);
        else
            anim->SetAnimation(0, ANIM_ANGRY, false);
        m_hopQueued = false;
    }
    // Only the timing changes; the length and height of a hop stay the same.
    m_jumpDuration *= ENRAGE_RATIO;
    m_jumpDelay *= ENRAGE_RATIO;
    ShowSkin(false);
}

void STMonsterKagoruParent::StartBehaviour() {
    STObjectMonster::StartBehaviour();
    StartCoroutine(IAttackCoolDown());
    for (BoxCollider2D* area : {m_attackRange.Get(), m_followRange.Get()})
        if (area)
            area->gameObject().SetActive(true);
}

void STMonsterKagoruParent::Dead() {
    STMonsterKagoru::Dead();
}

// ---- The child

void STMonsterKagoruChild::VisitFields(FieldVisitor& v) {
    STMonsterKagoru::VisitFields(v);
    v.Field("m_punchDamage", m_punchDamage);
    v.Field("m_attackCooldownTime", m_attackCooldownTime);
    v.Field("m_attackForwardDistance", m_attackForwardDistance);
    v.Field("m_hitCollider", m_hitCollider);
    v.Field("m_fistDamageDealer", m_fistDamageDealer);
    v.Field("m_audioAttack", m_audioAttack);
}

void STMonsterKagoruChild::Awake() {
    STMonsterKagoru::Awake();
    if (STObjectDealDamage* dealer = m_fistDamageDealer.Get())
        dealer->UpdateDamage(m_punchDamage);
}

void STMonsterKagoruChild::OnDestroy(DestroyReason reason) {
    STMonsterKagoru::OnDestroy(reason);
    // Both tweens move this object's transform, so they must not outlive it.
    m_dropTween.Kill();
    m_punchTween.Kill();
}

void STMonsterKagoruChild::SetUp(Vec3 startPos, int direction, int layerOrder) {
    m_startPos = startPos;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->sortingOrder = layerOrder;
    UpdateDirection(direction);
    // The child stays paused while it drops out: its "spawn" event slides it to the stored x, and
    // "ready" starts its behaviour.
    PauseBehaviour();
}

void STMonsterKagoruChild::FixedUpdate(float) {
    if (!StepActive())
        return;
    if (m_playerInAttackRange && !m_attackCooldown)
        Punch();
    else
        Move();
}

void STMonsterKagoruChild::Move() {
    if (m_lookAtPlayer)
        FacePlayer();
    if (WallAhead() || LedgeAhead()) {
        // Unlike its parent, the child cuts the running hop before turning, so the old hop doesn't
        // carry it on into the wall or over the edge.
        Halt();
        UpdateDirection(-m_direction);
    }
    // The start callback comes once for each entry and not for each loop. OnAnimComplete()
    // therefore switches to idle after each jump, and setting the jump again here launches the
    // next hop.
    if (!Playing(ANIM_JUMP))
        Loop(ANIM_JUMP);
}

void STMonsterKagoruChild::OnAnimStart(TrackEntry& e) {
    if (e.AnimationName() == ANIM_JUMP)
        Hop(false);
}

void STMonsterKagoruChild::OnAnimComplete(TrackEntry& e) {
    const std::string& name = e.AnimationName();
    if (name == ANIM_JUMP) {
        Loop(ANIM_IDLE);
    } else if (name == ANIM_PUNCH) {
        AttackComplete();
        m_attackLock = false;
        Loop(ANIM_IDLE);
        // The cooldown is timed from the end of the punch, so the gap between two punches is the
        // clip's length plus m_attackCooldownTime.
        StartCoroutine(IAttackCoolDown());
    }
}

void STMonsterKagoruChild::OnAnimEvent(TrackEntry&, const std::string& name) {
    if (name == "spawn") {
        m_dropTween.Kill();
        // Only x is tweened; the height is left to the rest of the drop.
        m_dropTween = TransformTweens::MoveX(transform(), m_startPos.x, DROP_SECONDS);
    } else if (name == "ready") {
        STObjectMonster::StartBehaviour();
    } else if (name == "attack") {
        Strike();
    }
}

void STMonsterKagoruChild::Punch() {
    Halt();
    m_attackLock = true;
    // Set here because the timer starts only after the punch; the flag covers the time in between.
    m_attackCooldown = true;
    FacePlayer();
    SkeletonAnimation* anim = skeleton.Get();
    // With no clip there is no "attack" event and no end, so the strike, the unlock and the
    // cooldown all happen here.
    if (!anim || !anim->SetAnimation(0, ANIM_PUNCH, false)) {
        Strike();
        m_attackLock = false;
        StartCoroutine(IAttackCoolDown());
    }
}

void STMonsterKagoruChild::Strike() {
    Collider2D* fist = m_hitCollider.Get();
    if (fist)
        fist->gameObject().SetActive(true);
    // While the previous attack sound still exists, no second one is laid over it.
    if (!m_soundAttack && !isDead() && !m_audioAttack.empty())
        m_soundAttack = SoundManager::PlaySound3D(m_audioAttack.address, SOUND_DISTANCE, false,
                                                  transform().position().xy());
    Ref<Collider2D> hitBox(fist);
    m_punchTween.Kill();
    // The lunge is relative to where the child stands: from a local x of 3 with a distance of 1.5
    // and direction -1 it ends at 1.5. The fist is active only for the length of this tween.
    m_punchTween = TransformTweens::LocalMoveX(transform(),
                                               transform().localPosition().x +
                                                   m_attackForwardDistance * float(m_direction),
                                               PUNCH_SECONDS)
                       .OnComplete([hitBox] {
                           // The fist may be destroyed during the lunge, so it is looked up again
                           // through the reference.
                           if (Collider2D* c = hitBox.Get())
                               c->gameObject().SetActive(false);
                       });
}

Routine STMonsterKagoruChild::IAttackCoolDown() {
    m_attackCooldown = true;
    co_await Seconds(m_attackCooldownTime);
    m_attackCooldown = false;
}
