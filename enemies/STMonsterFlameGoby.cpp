/*
 * Makes a hopper leap, land with two bullets and rest, as one attack spread over animation
 * callbacks and a coroutine. Attack turns to the hero and plays the crouch; its end calls Leap,
 * which sets the velocity and starts IEJumpToPlayer. That routine follows the body up and down,
 * calls Land, and then times the rest. m_playerInRange and m_isAtkAvaliable together decide
 * whether AttackComplete begins another attack.
 */
#include "enemies/STMonsterFlameGoby.h"

#include "core/SoundManager.h"
#include "enemies/EnemyShots.h"
#include "hero/STPlayerStats.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"

using namespace platform;

namespace {
WalkForm HopperForm() {
    WalkForm f;
    f.guarded = false;
    f.sound = WalkForm::Sound::Stays;
    return f;
}
} // namespace

STMonsterFlameGoby::STMonsterFlameGoby() : STMonsterWalker(HopperForm()) {}

void STMonsterFlameGoby::VisitFields(FieldVisitor& v) {
    STMonsterWalker::VisitFields(v);
    // The run sound is the walker's movement sound.
    v.Field("m_audioRun", m_audioWalk);
    v.Field("m_bulletDamage", m_bulletDamage);
    v.Field("m_bulletHeight", m_bulletHeight);
    v.Field("m_bulletDistance", m_bulletDistance);
    v.Field("m_jumpDistance", m_jumpDistance);
    v.Field("m_jumpForce", m_jumpForce);
    v.Field("m_attackCooldown", m_attackCooldown);
    v.Field("m_activeRangeSize", m_activeRangeSize);
    v.Field("m_activeRangeOffset", m_activeRangeOffset);
    v.Field("m_shakeCameraDistance", m_shakeCameraDistance);
    v.Field("m_activeRangeCollider", m_activeRangeCollider);
    v.Field("m_bullet", m_bullet);
    v.Field("m_shotPoint", m_shotPoint);
    v.Field("m_audioHitWall", m_audioHitWall);
    v.Field("m_audioLanding", m_audioLanding);
    v.Field("m_animReadyAtk", m_animReadyAtk);
    v.Field("m_animUp", m_animUp);
    v.Field("m_animDown", m_animDown);
    v.Field("m_animAtkEnd", m_animAtkEnd);
    v.Field("m_animHit", m_animHit);
    v.Field("m_animIdle", m_animIdle);
}

void STMonsterFlameGoby::Awake() {
    STMonsterWalker::Awake();
    ShapeArea(m_activeRangeCollider.Get(), m_activeRangeSize, m_activeRangeOffset);
    if (SkeletonAnimation* anim = skeleton.Get())
        Listen(anim->onComplete, [this](TrackEntry& e) {
            // The animation name fields start out empty, so an entry without a name would match
            // one that was left unset.
            if (!isDead() && !e.AnimationName().empty())
                OnAnimComplete(e);
        });
}

void STMonsterFlameGoby::Play(const std::string& animation, bool loop) {
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, animation, loop);
}

void STMonsterFlameGoby::SetRangeActive(bool on) {
    if (BoxCollider2D* range = m_activeRangeCollider.Get())
        range->gameObject().SetActive(on);
}

// A turn made here during the crouch also changes the leap, because LeapDirection reads
// m_direction at take-off.
void STMonsterFlameGoby::FixedUpdate(float) {
    if (isDead() || !startBehaviour)
        return;
    // No walking of its own: it moves by its leaps only, turning where a wall or a ledge faces it.
    if (CheckGrounded() && (CheckWall() || CheckAbyss()))
        UpdateDirection(-m_direction);
}

void STMonsterFlameGoby::PlayerInRange(const Ref<Collider2D>&) {
    if (isDead())
        return;
    m_playerInRange = true;
    // If he enters during the rest, the flag is kept and the AttackComplete at the end of the rest
    // starts the leap.
    if (bodyState != State::Attacking && m_isAtkAvaliable)
        Attack();
}

void STMonsterFlameGoby::PlayerOutRange(const Ref<Collider2D>&) {
    m_playerInRange = false;
}

void STMonsterFlameGoby::Attack() {
    if (isDead())
        return;
    STMonsterWalker::Attack();
    if (const STPlayerStats* hero = Player())
        UpdateDirection(transform().position().x > hero->transform().position().x ? -1 : 1);
    SkeletonAnimation* anim = skeleton.Get();
    const bool animated = anim && anim->SetAnimation(0, m_animReadyAtk, false);
    // Must come before the fallback Leap, whose velocity it would otherwise wipe out.
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
    if (!animated)
        Leap(); // nothing would end the crouch: leap at once
}

void STMonsterFlameGoby::Leap() {
    // The draw is 0, 1 or 2, and 2 reverses the facing. Facing left with a draw of 0, the default
    // velocity is (-3, 30).
    const int dir = LeapDirection(Random::RangeInt(0, 3));
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2(dir > 0 ? m_jumpDistance : -m_jumpDistance, m_jumpForce));
    if (bodyState == State::Attacking) {
        // Two routines running together would each land and time a rest, so the earlier one is
        // stopped.
        m_jumpCoroutine.Stop();
        m_jumpCoroutine = StartCoroutine(IEJumpToPlayer());
    } else {
        StopSoundWalk();
        PlaySoundWalk();
    }
}

void STMonsterFlameGoby::OnAnimComplete(TrackEntry& entry) {
    const std::string& name = entry.AnimationName();
    if (name == m_animReadyAtk)
        Leap();
    else if (name == m_animHit)
        AttackComplete();
    else if (name == m_animAtkEnd || name == m_animDown)
        Play(m_animIdle, true);
}

// Looks for a wall at the two moments the jump routine calls it: just after take-off and at the
// start of the fall. A hit clears the upward speed too, so the hopper drops from where it struck.
void STMonsterFlameGoby::WallTest() {
    if (!CheckWall())
        return;
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
    Play(m_animHit, false);
    PlayClip(m_audioHitWall);
    const STPlayerStats* hero = Player();
    if (hero && Vec3::Distance(hero->transform().position(), transform().position()) <= m_shakeCameraDistance)
        GameController::ShakeCamera();
}

Routine STMonsterFlameGoby::IEJumpToPlayer() {
    // The leap begins on the ground, so the routine waits until the body has left it before it
    // tests for rising or for a wall.
    co_await Until([this] { return !m_isGrounded; });
    if (myRigidbody && myRigidbody->velocity().y > 0)
        Play(m_animUp, false);
    WallTest();
    co_await Until([this] { return !m_isGrounded && myRigidbody && myRigidbody->velocity().y < 0; });
    Play(m_animDown, false);
    WallTest();
    co_await Until([this] { return m_isGrounded; });
    Land();
    // Cleared before AttackComplete; otherwise a hero still in the area would be attacked again at
    // once, with no rest. The second AttackComplete, after the cooldown, finds the flag set and
    // may attack.
    m_isAtkAvaliable = false;
    AttackComplete();
    co_await Seconds(m_attackCooldown);
    m_isAtkAvaliable = true;
    AttackComplete();
}

void STMonsterFlameGoby::Land() {
    Play(m_animAtkEnd, false);
    GameController::ShakeCameraWeak();
    PlayClip(m_audioLanding);
    const Vec3 at = m_shotPoint ? m_shotPoint->position() : transform().position();
    const Vec2 from = transform().position().xy();
    // One bullet to each side whatever the facing; the left one goes first and carries the turning flag.
    for (int i = 0; i < 2; ++i) {
        // For a hopper at x 10 with the default distance of 3, the bullets are aimed at x 7 and x
        // 13, both at the height of the shot point.
        const float side = i == 0 ? -m_bulletDistance : m_bulletDistance;
        EnemyShots::Lob(m_bullet, LevelRoot(), at, from, Vec2(from.x + side, at.y), m_bulletHeight,
                        m_bulletDamage, i == 0, gameObject().name());
    }
}

void STMonsterFlameGoby::AttackComplete() {
    if (isDead())
        return;
    STMonsterWalker::AttackComplete();
    if (m_playerInRange && m_isAtkAvaliable)
        Attack();
}

void STMonsterFlameGoby::StartBehaviour() {
    STMonsterWalker::StartBehaviour();
    SetRangeActive(true);
}

// The area is switched off along with the behaviour, and StartBehaviour switches it on again.
void STMonsterFlameGoby::PauseBehaviour() {
    STMonsterWalker::PauseBehaviour();
    SetRangeActive(false);
}
