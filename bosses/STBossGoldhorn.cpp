/*
 * Runs the boss as a chain of animations: starting a clip begins a skill, its events deal the
 * damage and its completion picks the next clip. The first phase cycles through run-in, shove,
 * idle and stamp; once isNextPhase holds at the end of a shove, the chain goes through jump,
 * landing and dash before the next run-in. A walk is a destination plus a callback, set by MoveTo,
 * advanced by FixedUpdate and ended by arrival, OnWall or StopMove. Init has to come before the
 * entrance and the fight, because it records the scales, ground height and dash ends they use.
 */
#include "bosses/STBossGoldhorn.h"

#include <cmath>

#include "bosses/BossHelpers.h"
#include "enemies/EnemySpawn.h"
#include "enemies/STObjectDealDamageTrail.h"
#include "hero/STGameController.h"
#include "hero/STObjectDealDamage.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

namespace {
const Vec3 VIBRATION(0.3f, 0.3f, 0);
constexpr float VIBRATION_SECONDS = 0.5f;
constexpr float WALL_RAY = 100, WALL_SHORT = 2, WALL_FALLBACK = 20;
} // namespace

void STBossGoldhorn::VisitFields(FieldVisitor& v) {
    STObjectBoss::VisitFields(v);
    v.Field("m_nextPhaseRatio", m_nextPhaseRatio);
    v.Field("m_runSpeed", m_runSpeed);
    v.Field("m_goresSpeed", m_goresSpeed);
    v.Field("m_bodyDamage", m_bodyDamage);
    v.Field("m_trailDamage", m_trailDamage);
    v.Field("m_timeJump", m_timeJump);
    v.Field("m_rangeJump", m_rangeJump);
    v.Field("m_jumpPower", m_jumpPower);
    v.Field("m_effectTrail", m_effectTrail);
    v.Field("m_attackArea", m_attackArea);
    v.Field("m_targetContactFilter", m_targetContactFilter);
    v.Field("m_layerObstacle", m_layerObstacle);
    v.Field("m_audioAppear", m_audioAppear);
    v.Field("m_audioFootsteps", m_audioFootsteps);
    v.Field("m_audioGeneralImpact", m_audioGeneralImpact);
    v.Field("m_audioSkillAttackVoice1", m_audioSkillAttackVoice1);
    v.Field("m_audioSkillAttackVoice2", m_audioSkillAttackVoice2);
    v.Field("m_audioSkillChargeImpact", m_audioSkillChargeImpact);
    v.Field("m_audioSkillChargeVoice", m_audioSkillChargeVoice);
    v.Field("m_audioSkillSlamImpact", m_audioSkillSlamImpact);
    v.Field("m_audioSkillSlamVoice", m_audioSkillSlamVoice);
    v.Field("m_hitAudio", m_hitAudio);
    v.Field("m_audioDie", m_audioDie);
}

void STBossGoldhorn::Reflect(TypeBuilder<STBossGoldhorn>& t) {
    // Registered under its name so that the level's contact relay can reach it; the string has to
    // stay in step with the relay.
    t.Method("OnWall", &STBossGoldhorn::OnWall);
}

void STBossGoldhorn::Awake() {
    STObjectBoss::Awake();
    // m_baseSpeed is the speed in force. FirstSkill and FourSkill switch it between running and
    // goring, leaving the two tuning fields untouched.
    m_baseSpeed = m_runSpeed;
    if (GameObject* body = gameObject().FindChild("body")) {
        m_body = body;
        // The contact damage lives on the child's dealer, so m_bodyDamage takes effect there only
        // after being handed over.
        if (auto* dealer = body->GetComponent<STObjectDealDamage>())
            dealer->UpdateDamage(m_bodyDamage);
    }
    m_collider = GetComponent<Collider2D>();
}

void STBossGoldhorn::Init() {
    // Both scales are recorded before LookAtPlayer mirrors the boss and IVisible shrinks the
    // skeleton to zero; read later, they would hold those altered values.
    m_baseScale = transform().localScale();
    if (GameObject* s = SkeletonObject())
        m_skeletonScale = s->transform().localScale();
    // A positive authored width counts as facing left (-1), which is why LookAtPlayer multiplies
    // the width by -m_direction.
    m_direction = m_baseScale.x > 0 ? -1 : 1;
    // Set ahead of the two WallPoint calls, which hand m_lastY on as the fallback height.
    m_lastY = transform().position().y;
    // Measured once from the starting place. The gore dash runs to these stored ends, whereas
    // trails and jumps probe the wall anew from where the boss stands.
    m_dirLeft = WallPoint(-1);
    m_dirRight = WallPoint(1);
    if (SkeletonAnimation* anim = skeleton.Get()) {
        Listen(anim->onStart, [this](TrackEntry& e) { OnAnimStart(e); });
        Listen(anim->onComplete, [this](TrackEntry& e) { OnAnimComplete(e); });
        Listen(anim->onEvent, [this](TrackEntry& e, const AnimationEvent& ev) { OnAnimEvent(e, ev); });
    }
    if (GameObject* s = SkeletonObject())
        s->SetActive(false);
}

// d is the side to probe, -1 for left and 1 for right. The probe starts one unit above the boss's
// position.
Vec2 STBossGoldhorn::WallPoint(int d) const {
    const Vec3 p = transform().position();
    const Vec2 wall = BossMotion::WallPoint(Vec2(p.x, p.y + 1), d, m_layerObstacle, WALL_RAY, WALL_SHORT,
                                            WALL_FALLBACK, m_lastY);
    // Without a wall the fallback stands at the boss's own height.
    return wall;
}

void STBossGoldhorn::LookAtPlayer() {
    // A hero at exactly the same x counts as being on the right. With a width of 2 and the hero on
    // the left, the direction is -1 and the scale 2 * 1 = 2; on the right it becomes -2.
    m_direction = transform().position().x > HeroPosition().x ? -1 : 1;
    transform().SetLocalScale(Vec3(m_baseScale.x * float(-m_direction), m_baseScale.y, 1));
}

void STBossGoldhorn::SetBodyOn(bool on) {
    SwitchBody(m_body.Get(), m_collider.Get(), on);
}

// ---- Entrance

void STBossGoldhorn::OnAppear() {
    StartCoroutine(IVisible());
}

Routine STBossGoldhorn::IVisible() {
    SetVirtualCamera(true);
    // Shrunk to nothing for the one-second wait; RevealSkeleton receives the size recorded in
    // Init.
    if (GameObject* s = SkeletonObject())
        s->transform().SetLocalScale(Vec3(0, 0, 0));
    co_await Seconds(1);
    // Without the entrance animation nothing would end the entrance.
    RevealSkeleton(ANIM_APPEAR, m_skeletonScale, [this] { StartCoroutine(IDelayReady(ANIM_IDLE, 1)); });
    Sound(m_audioAppear, 50);
}

void STBossGoldhorn::StartBoss() {
    m_start = true;
    FirstSkill();
}

// ---- Movement

void STBossGoldhorn::MoveTo(std::optional<Vec2> destination, bool quiet, std::function<void()> onComplete) {
    // Destination and callback are replaced together, so an order that is overtaken never runs its
    // callback. An empty destination clears both and leaves the facing and the animation alone.
    m_destination = destination;
    onCompleted = std::move(onComplete);
    if (!destination)
        return;
    m_moveDirection = BossMotion::Direction(transform().position().xy(), *destination);
    // A quiet move neither turns the boss nor starts the run clip. The dash needs this, since it
    // keeps its direction and plays a clip of its own.
    if (!quiet) {
        LookAtPlayer();
        // A boss already in the Move state keeps its current clip instead of restarting the run.
        if (m_bodyState != BodyState::Move)
            Play(ANIM_RUN, true);
    }
}

void STBossGoldhorn::StopMove() {
    MoveTo(std::nullopt, true, nullptr);
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
}

void STBossGoldhorn::FixedUpdate(float dt) {
    if (isDead() || !m_start || !m_destination)
        return;
    if (!BossMotion::MoveBody(myRigidbody.Get(), transform(), *m_destination, m_baseSpeed, dt,
                              ARRIVE_DISTANCE))
        return;
    // Taken out before StopMove, which clears onCompleted. It is called last because it may order
    // a new move, and a StopMove after it would wipe that order out.
    std::function<void()> done = std::move(onCompleted);
    StopMove();
    if (done)
        done();
}

void STBossGoldhorn::OnWall(const Ref<Collider2D>&) {
    // Walls matter during a run or a dash; contacts during a shove, jump or idle are ignored. A
    // wall counts as arrival, so a blocked run-in still goes on to its shove and a dash to its
    // impact.
    if (isDead() || m_bodyState != BodyState::Move)
        return;
    std::function<void()> done = std::move(onCompleted);
    StopMove();
    if (done)
        done();
}

// ---- Skills

void STBossGoldhorn::FirstSkill() {
    if (isDead())
        return;
    LookAtPlayer();
    // Restores the running speed after a gore dash.
    m_baseSpeed = m_runSpeed;
    const Vec2 hero = HeroPosition();
    // The goal lies on the boss's side of the hero: with the hero at x = 10, a boss coming from
    // the left aims for 10 - 3 = 7 and one from the right for 10 + 3 = 13. The height stays at
    // m_lastY, so a jumping hero does not lift the goal.
    MoveTo(Vec2(hero.x - float(m_direction) * M_RANGE_ATTACK, m_lastY), false,
           [this] { Play(ANIM_ATTACK1, false); });
}

Routine STBossGoldhorn::IPush() {
    const Vec2 push(knockbackDirectionOffset.x * float(m_direction), knockbackDirectionOffset.y);
    for (int i = 0; i < PUSH_FRAMES; ++i) {
        co_await EndOfFrame();
        // The velocity is written again on each of the PUSH_FRAMES frames, so whatever changes it
        // in between does not end the shove early.
        if (Rigidbody2D* body = myRigidbody.Get())
            body->SetVelocity(push);
    }
    // The hit is tested once, where the shove ends, and not along the way.
    HitHeroInArea(m_attackArea.Get(), m_targetContactFilter, m_bodyDamage);
    StopMove();
}

void STBossGoldhorn::Stamp() {
    Sound(m_audioSkillSlamImpact, 50);
    GameController::VibrateCustom(VIBRATION, VIBRATION_SECONDS);
    auto record = std::make_shared<DamageDealerInfo>();
    record->damage = m_trailDamage;
    record->attacker = &transform();
    SpawnTrail(record);
}

void STBossGoldhorn::SpawnTrail(const std::shared_ptr<DamageDealerInfo>& record) {
    const Vec3 p = transform().position();
    // The wall is looked up from the current position, so the trail's length fits the place of the
    // stamp.
    const Vec2 wall = WallPoint(m_direction);
    const float d = float(m_direction);
    GameObject* trail = EnemySpawn::At(m_effectTrail, gameObject().parent(), Vec3(p.x + d, p.y, 0), Quat());
    if (!trail)
        return;
    trail->SetActive(true);
    const Vec2 from(p.x - d, p.y);
    const Vec2 gap = wall - from;
    const float length = std::sqrt(gap.x * gap.x + gap.y * gap.y);
    // Whole pieces only: standing at x = 0 and facing a wall at x = 11 on the same height, the
    // measure starts at -1, the length is 12 and 12 / 1.5 gives 8 pieces. A length that is not
    // finite gives 0, because converting it to int would be undefined.
    const int count = std::isfinite(length) ? std::max(0, int(length / M_EFFECT_DISTANCE)) : 0;
    if (auto* pieces = trail->GetComponent<STObjectDealDamageTrail>())
        pieces->Init(m_targetContactFilter, record, count, m_direction);
}

// The callback is taken by value, so it lives in the coroutine's own frame until the wait is over.
Routine STBossGoldhorn::IIdleThen(std::function<void()> next) {
    Play(ANIM_IDLE, false);
    co_await Seconds(Length(ANIM_IDLE));
    if (!isDead())
        next();
}

void STBossGoldhorn::ThirdSkill() {
    if (isDead())
        return;
    LookAtPlayer();
    const Vec3 p = transform().position();
    const Vec2 wall = WallPoint(m_direction);
    // The leap stops at the wall if that is nearer than the range: with a range of 3, a wall 10
    // away gives 3 and a wall 2 away gives 2.
    const float distance = std::min(std::fabs(wall.x - p.x), m_rangeJump);
    const Vec3 end(p.x + distance * float(m_direction), p.y, p.z);
    m_jumping = true;
    m_falling = false;
    // Seeds the comparison in Update with the take-off height.
    m_jumpLastY = p.y;
    Play(ANIM_ATTACK3_JUMP_UP, false);
    // The tween's callback holds a Ref instead of this, so it can tell when the boss is gone by
    // the time of landing.
    Ref<STBossGoldhorn> self(this);
    TransformTweens::Jump(transform(), end, m_jumpPower, 1, m_timeJump)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            STBossGoldhorn* s = self.Get();
            if (!s || s->isDead())
                return;
            s->m_jumping = false;
            // Undoes the switch-off made by Update on the way down, before the landing clip whose
            // attack event stamps.
            s->SetBodyOn(true);
            s->Play(ANIM_ATTACK3_END, false);
        });
}

// Compares the height with that of the previous frame; heights of 4.0, 4.6 and 4.5 start the fall
// at 4.5. m_falling then keeps the downward clip from being restarted in every later frame.
void STBossGoldhorn::Update(float) {
    if (!m_jumping || isDead())
        return;
    const float y = transform().position().y;
    if (!m_falling && y <= m_jumpLastY) {
        // The top of the jump: it comes down untouchable.
        m_falling = true;
        Play(ANIM_ATTACK3_JUMP_DOWN, false);
        SetBodyOn(false);
    }
    m_jumpLastY = y;
}

void STBossGoldhorn::FourSkill() {
    if (isDead())
        return;
    m_baseSpeed = m_goresSpeed;
    // The side was fixed when the landing clip ended, so a hero who crosses over during the
    // wind-up is not followed.
    MoveTo(m_direction == 1 ? m_dirRight : m_dirLeft, true, [this] {
        Sound(m_audioSkillChargeImpact, 30);
        GameController::VibrateCustom(VIBRATION, VIBRATION_SECONDS);
        StartCoroutine(IIdleThen([this] { FirstSkill(); }));
    });
    Play(ANIM_ATTACK4_RUN, true);
}

// ---- Animation callbacks

void STBossGoldhorn::OnAnimStart(TrackEntry& e) {
    // Clips on other tracks are left out, so that they cannot change the state of the skill on
    // track 0.
    if (isDead() || e.TrackIndex() != 0)
        return;
    const std::string& name = e.AnimationName();
    if (name == ANIM_ATTACK1) {
        m_bodyState = BodyState::Attack;
        // Each shove clip starts its count anew, and its attack events then alternate the voices:
        // 0 takes the first, 1 the second, 2 the first again.
        m_attackIndex = 0;
    } else if (name == ANIM_RUN || name == ANIM_ATTACK4_RUN) {
        m_bodyState = BodyState::Move;
    } else if (name == ANIM_ATTACK3_JUMP_UP || name == ANIM_ATTACK3_JUMP_DOWN || name == ANIM_ATTACK3_END) {
        m_bodyState = BodyState::Jump;
    } else if (name == ANIM_ATTACK4_READY || name == ANIM_ATTACK3_READY || name == ANIM_APPEAR ||
               name == ANIM_IDLE) {
        m_bodyState = BodyState::Idle;
    }
}

void STBossGoldhorn::OnAnimEvent(TrackEntry& e, const AnimationEvent& ev) {
    if (isDead())
        return;
    const std::string& name = e.AnimationName();
    // Footsteps are handled before the clip's name is looked at, so any clip with a step event
    // makes them.
    if (ev.name == EVENT_STEP) {
        Sound(m_audioFootsteps, 5);
        GameController::ShakeCameraWeak();
        return;
    }
    if (name == ANIM_APPEAR) {
        if (ev.name == EVENT_SHAKE)
            GameController::ShakeCameraLoop(1);
        else if (ev.name == EVENT_LAND)
            GameController::VibrateCustom(VIBRATION, VIBRATION_SECONDS);
        return;
    }
    if (ev.name != EVENT_ATTACK)
        return;
    if (name == ANIM_ATTACK1) {
        GameController::ShakeCameraWeak();
        // A new shove stops the one still pushing, which then ends without its hit test.
        m_pushRotinue.Stop();
        m_pushRotinue = StartCoroutine(IPush());
        Sound(m_attackIndex % 2 == 0 ? m_audioSkillAttackVoice1 : m_audioSkillAttackVoice2, 10);
        ++m_attackIndex;
    } else if (name == ANIM_ATTACK2 || name == ANIM_ATTACK3_END) {
        Stamp();
    }
}

void STBossGoldhorn::OnAnimComplete(TrackEntry& e) {
    if (isDead() || e.TrackIndex() != 0)
        return;
    const std::string& name = e.AnimationName();
    if (name == ANIM_APPEAR) {
        StartCoroutine(IDelayReady(ANIM_IDLE, 1));
    } else if (name == ANIM_ATTACK1) {
        LookAtPlayer();
        // The phase is judged here, once per shove, so a loss of health during another skill takes
        // effect after the next shove.
        if (isNextPhase()) {
            Sound(m_audioSkillSlamVoice, 10);
            Play(ANIM_ATTACK3_READY, false);
        } else {
            StartCoroutine(IIdleThen([this] {
                LookAtPlayer();
                Play(ANIM_ATTACK2, false);
            }));
        }
    } else if (name == ANIM_ATTACK2) {
        FirstSkill();
    } else if (name == ANIM_ATTACK3_READY) {
        GameController::VibrateCustom(VIBRATION, VIBRATION_SECONDS);
        ThirdSkill();
    } else if (name == ANIM_ATTACK3_END) {
        LookAtPlayer();
        Sound(m_audioSkillChargeVoice, 10);
        Play(ANIM_ATTACK4_READY, false);
        // The lambda captures nothing and receives the boss and the wait as parameters. Parameters
        // are copied into the coroutine's frame, while captures would vanish with the temporary
        // lambda at the end of this statement.
        StartCoroutine([](STBossGoldhorn* self, float wait) -> Routine {
            co_await Seconds(wait);
            self->FourSkill();
        }(this, Length(ANIM_ATTACK4_READY)));
    }
}

// ---- Hits and death

void STBossGoldhorn::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    STObjectBoss::OnHit(attackerInfor);
    Sound(m_hitAudio, 10);
    // Checked after the base handling, so a hit that leaves the boss dead does not make it flinch.
    if (!isDead())
        Flinch(ANIM_HIT);
}

void STBossGoldhorn::Dead() {
    STObjectBoss::Dead();
    Sound(m_audioDie, 20);
    // Drops the pending callback along with the velocity, so no arrival can start another skill.
    StopMove();
    m_jumping = false;
    // The leap is a tween on the transform, which neither StopMove nor StopAllCoroutines ends;
    // left running, it would carry the dead boss on to its landing point.
    Tweens::KillTarget(TransformTweens::Key(transform()));
    SetBodyOn(false);
    StopAllCoroutines();
}

void STBossGoldhorn::OnDeadFinish() {
    STObjectBoss::OnDeadFinish();
    Destroy(&gameObject());
}
